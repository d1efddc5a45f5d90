#include "RowEditDialog.h"

#include "AppInfo.h"
#include "DialogFont.h"
#include "colorlist/engine/Rows.h"
#include "RussianPlural.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <QGuiApplication>

#include <algorithm>
#include <limits>

using namespace colorlist;

namespace {

constexpr int BoxCount = 10;
constexpr int BoxWidth = 1215;
constexpr int BoxHeight = 285;
constexpr int BoxPitch = 1200;
constexpr int UpperRowTop = 240;
constexpr int LowerRowTop = 480;
// A value longer than this would cost an edit box hundreds of megabytes.
constexpr size_t LongestEditableValue = size_t(1) << 20;
// The dialog holds a copy of every piece of the row while it is open.
constexpr size_t LongestEditableRow = size_t(16) << 20;

// Boxes 0-4 run left to right along the upper row, 5-9 back right to left
// along the lower one, so that box 5 sits under box 4 and box 9 under box 0.
QPoint BoxPosition(int index)
{
    if (index < 5)
        return {index * BoxPitch, UpperRowTop};
    return {(9 - index) * BoxPitch, LowerRowTop};
}

} // namespace

RowEdit::RowEdit(QWidget* owner, std::string& editedRow)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      EditedRow(editedRow)
{
    setWindowTitle(QStringLiteral("Изменить значение"));
    setFont(DialogFont::Face());
    BuildControls();
    setFixedSize(AppInfo::Twips(6075, this), AppInfo::Twips(1110, this));
}

void RowEdit::BuildControls()
{
    auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(AppInfo::Twips(left, this), AppInfo::Twips(top, this),
                       AppInfo::Twips(width, this), AppInfo::Twips(height, this));
    };

    // The buttons come first so that the focus chain starts at "Ok".
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    place(Command1, 3840, 840, 1095, 255);
    connect(Command1, &QPushButton::clicked, this, &RowEdit::Command1_Click);

    Command2 = new QPushButton(QStringLiteral("Отмена"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Enter on a focused button presses that button; elsewhere it is "Ok".
    Command2->setAutoDefault(true);
    place(Command2, 4920, 840, 1095, 255);
    connect(Command2, &QPushButton::clicked, this, &RowEdit::Command2_Click);

    Label1 = new QLabel(QStringLiteral("Колонки"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(AppInfo::ListFont());
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    place(Label1, 0, 0, 6015, 255);

    QWidget* previous = Command2;
    setTabOrder(Command1, Command2);
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setAccessibleName(QStringLiteral("Колонка %1").arg(i + 1));
        box->setEnabled(false);
        // A piece has no length limit; Qt's default of 32767 would cut one.
        box->setMaxLength(std::numeric_limits<int>::max());
        const QPoint at = BoxPosition(i);
        place(box, at.x(), at.y(), BoxWidth, BoxHeight);
        connect(box, &QLineEdit::textChanged, this, [this, i] { Text1_Change(size_t(i)); });
        setTabOrder(previous, box);
        previous = box;
        Text1[i] = box;
    }
    Command1->setFocus();
}

QString RowEdit::RefusalFor(const std::string& Row, const std::string& Separator)
{
    if (Row.size() > LongestEditableRow) {
        const std::string length = colorlist::CountWithNoun(Row.size(), "байт", "байта", "байт");
        return QStringLiteral("Эту строку нельзя изменить в окне правки: её длина %1, "
                              "а окно правки вмещает строку не длиннее %2 байт. Строка не изменена.")
            .arg(QString::fromStdString(length))
            .arg(LongestEditableRow);
    }
    std::vector<std::string_view> parts;
    KXGRID::SplitRow(Row, Separator, parts);
    for (size_t i = 0; i < parts.size() && i < size_t(BoxCount); ++i) {
        if (parts[i].size() <= LongestEditableValue)
            continue;
        const std::string length = colorlist::CountWithNoun(parts[i].size(), "байт", "байта", "байт");
        return QStringLiteral("Эту строку нельзя изменить в окне правки: значение колонки %1 длиной %2, "
                              "а поле правки вмещает не больше %3 байт. Строка не изменена.")
            .arg(i + 1)
            .arg(QString::fromStdString(length))
            .arg(LongestEditableValue);
    }
    return QString();
}

void RowEdit::PlaceBeside(QWidget* list, const QRect& rowOnScreen)
{
    (void)list;
    rowOnScreen_ = rowOnScreen;
}

// Below the row when there is room, else above it, never over it; the
// screen's edges keep it whole.
void RowEdit::MoveBesideRow()
{
    if (rowOnScreen_.isEmpty())
        return;
    const QScreen* shown = QGuiApplication::screenAt(rowOnScreen_.center());
    if (!shown)
        shown = screen();
    const QRect room = shown->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint inset = pos() - frame.topLeft();
    constexpr int gap = 4;
    int top = rowOnScreen_.bottom() + 1 + gap;
    if (top + frame.height() > room.bottom() + 1)
        top = rowOnScreen_.top() - gap - frame.height();
    top = std::clamp(top, room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
    int left = rowOnScreen_.center().x() - frame.width() / 2;
    left = std::clamp(left, room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    move(QPoint(left, top) + inset);
}

void RowEdit::SetCols(const std::string& Row, const std::string& Separator)
{
    RowSeparator = Separator;
    std::vector<std::string_view> parts;
    KXGRID::SplitRow(Row, RowSeparator, parts);
    RowCols.assign(parts.begin(), parts.end());
}

void RowEdit::Text1_Change(size_t index)
{
    // A box the owner filled without a piece behind it has nowhere to store.
    if (index >= RowCols.size())
        return;
    // A box that shows its piece as it is keeps the piece's own bytes, which
    // a round trip through the box's text need not give back (bytes that are
    // not UTF-8, for one).
    const QString shown = Text1[index]->text();
    if (shown == QString::fromStdString(RowCols[index]))
        return;
    RowCols[index] = shown.toStdString();
}

void RowEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    MoveBesideRow();
    // A long value shows from its start, where its meaning usually is.
    for (QLineEdit* box : Text1)
        box->setCursorPosition(0);
}

void RowEdit::Command1_Click()
{
    for (size_t i = 0; i < RowCols.size(); ++i) {
        EditedRow += RowCols[i];
        if (i + 1 < RowCols.size())
            EditedRow += RowSeparator;
    }
    accept();
}

void RowEdit::Command2_Click()
{
    EditedRow.clear();
    reject();
}

void RowEdit::keyPressEvent(QKeyEvent* event)
{
    // Esc is the cancel button, which also empties EditedRow; the close box
    // only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
