/*
 * Lays out a line of text with tab stops counted from x = 0, for drawing or for measuring alone,
 * and counts the lines of a text. DrawTabbedText cuts at the tabs, and NextTabStop moves x on
 * between the pieces.
 */
#include "colorlist/platform/TabbedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>

#include <cmath>

namespace colorlist {

namespace {
constexpr int CharsPerTab = 8;
}

qreal TabWidth(const QFont& font, const QPaintDevice* device)
{
    // Whole pixels, so that tab stops fall on pixel boundaries.
    const QFontMetrics metrics(font, device);
    return qreal(CharsPerTab * metrics.averageCharWidth());
}

qreal NextTabStop(qreal x, qreal tabWidth)
{
    // The negated test also catches NaN, which would otherwise spread into the print position.
    if (!(tabWidth > 0))
        return x;
    // The + 1 moves even a position on a stop onward: with a width of 56, both 56 and 60 give 112.
    return (std::floor(x / tabWidth) + 1) * tabWidth;
}

qreal DrawTabbedText(QPainter* painter, const QFont& font, const QPaintDevice* device,
                     qreal x, qreal y, const QString& text)
{
    const QFontMetricsF metrics(font, device);
    const qreal baseline = y + QFontMetrics(font, device).ascent();
    const qreal tab = TabWidth(font, device);
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\t'), start);
        if (end < 0)
            end = text.size();
        const QString piece = text.mid(start, end - start);
        if (!piece.isEmpty()) {
            if (painter)
                painter->drawText(QPointF(x, baseline), piece);
            x += metrics.horizontalAdvance(piece);
        }
        if (end == text.size())
            break;
        x = NextTabStop(x, tab);
        start = end + 1;
    }
    return x;
}

int TextLineCount(std::string_view text)
{
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
        } else if (text[i] == '\r') {
            // A CR LF pair counts once, as its LF is skipped: "a\r\n\rb" has three lines.
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    return lines;
}

} // namespace colorlist
