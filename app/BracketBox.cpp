#include "BracketBox.h"

#include <QPainter>

namespace {

// More marks than a box can show are never needed.
constexpr int MostMarks = 64;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString MarkFor(QChar c) { return c == u'\t' ? QStringLiteral("\u2192") : QStringLiteral("\u00B7"); }

} // namespace

BracketBox::BracketBox(QWidget* parent)
    : QLineEdit(parent)
{
}

// The box tells which character boundary lies nearest to a point; the
// middle of a character is where that answer steps from its start to its end.
QList<int> BracketBox::LeadingBlankCentres()
{
    QList<int> centres;
    const QString shown = text();
    int blanks = 0;
    while (blanks < shown.size() && blanks < MostMarks && IsBlank(shown[blanks]))
        ++blanks;
    if (blanks == 0 || echoMode() != QLineEdit::Normal)
        return centres;
    const int y = height() / 2;
    int before = cursorPositionAt(QPoint(0, y));
    for (int x = 1; x < width() && int(centres.size()) < blanks; ++x) {
        const int now = cursorPositionAt(QPoint(x, y));
        for (int k = before; k < now && k < blanks; ++k)
            centres << x;
        before = now;
    }
    return centres;
}

void BracketBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    const QList<int> centres = LeadingBlankCentres();
    if (centres.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::PlaceholderText));
    const QFontMetrics metrics(font());
    const QString shown = text();
    for (int k = 0; k < centres.size(); ++k) {
        const QString mark = MarkFor(shown[k]);
        const int w = metrics.horizontalAdvance(mark);
        const QRect box(centres[k] - w / 2, 0, w, height());
        painter.drawText(box, Qt::AlignCenter, mark);
    }
}
