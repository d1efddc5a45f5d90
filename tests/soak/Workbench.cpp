/*
 * Plays random user actions on the real main window and checks after each one that the window
 * agrees with a model kept here. Run clears the expectation, OneAction picks an action by weight,
 * the action notes what should follow and sends events or clicks buttons, and CheckAfterAction
 * compares the result and takes it over into the model, which is styles_ and rows_. Dialogs are
 * answered by Answer from a ModalScope timer inside their own event loop, so a failure there waits
 * in ModalScope::Pending until RethrowPending throws it outside. Chance comes from dice_ alone, so
 * adding, removing or reordering draws changes what a known seed plays.
 */
#include "Workbench.h"

#include "ModalScope.h"

#include "app/HelpWindow.h"
#include "app/RowEditDialog.h"
#include "app/StyleDialog.h"
#include "colorlist/control/ColorList.h"
#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/files/Cp1251.h"
#include "colorlist/files/RowFile.h"
#include "colorlist/files/StyleFile.h"
#include "colorlist/files/StyleReport.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"
#include "colorlist/engine/StyleTesting.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace colorlist;

namespace soak {

namespace {

// The character that divides a row into its column pieces; a row without it is one piece.
const std::string Separator = "\x1b";
constexpr size_t RecentKept = 12;
// CheckAfterAction looks closely at the styles an action may touch. Comparing the whole table is
// left to one action in fifty, and to the end of the run.
constexpr uint64_t FullTableCheckEvery = 50;

// The reverse of Joined: joining the pieces gives the row back byte for byte. An empty row has no
// pieces, while a separator at the end adds an empty last piece, so "a", separator gives "a" and
// "".
std::vector<std::string> Pieces(const std::string& row)
{
    std::vector<std::string> out;
    if (row.empty()) return out;
    size_t from = 0;
    while (true) {
        const size_t at = row.find(Separator, from);
        out.push_back(row.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + Separator.size();
    }
}

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += Separator;
        out += pieces[i];
    }
    return out;
}

// A file that cannot be opened reads as empty bytes; the callers notice it when they compare the
// result with the bytes they expect.
QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Throws Failure directly, because Fail is a member that adds the action and its messages. A short
// write counts as a failure too, since the expectations are worked out from the full bytes.
void WriteAll(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw Failure("the soak run cannot write its own file " + name.toStdString());
}

QByteArray ToBytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }
QByteArray ToBytes(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Gives a style as one line for failure messages. Columns equal to a default column are left out,
// and long texts are cut to 40 bytes with their full size in front, so that texts differing
// further on still show a difference in size.
std::string Describe(const KXGRID::ListStyle& s)
{
    std::ostringstream os;
    // The int casts make the stream print the byte-sized fields as numbers instead of characters.
    os << "{cols " << int(s.ColsCount) << " step " << int(s.GridLineStep) << " colours " << s.GridBackColor << ' '
       << s.HdrBackColor << ' ' << s.SelectionBackColor << ' ' << s.Line1_Color << ' ' << s.Line2_Color;
    for (size_t i = 0; i < s.Columns.size(); ++i) {
        const KXGRID::ColumnStyle& c = s.Columns[i];
        if (c == KXGRID::ColumnStyle{}) continue;
        os << "; [" << i << "] sub " << c.SubRow << " fore " << c.ForeColor << " b/i/u " << c.Bold << '/' << c.Italic
           << '/' << c.UnderLine << " left(" << c.LeftBracket.size() << ")'" << c.LeftBracket.substr(0, 40)
           << "' right(" << c.RightBracket.size() << ")'" << c.RightBracket.substr(0, 40) << "' tab " << c.TabStop
           << " type " << int(c.TypeFlag);
    }
    return os.str() + "}";
}

// Names the sizes and the first row that differs within the common length. When one list merely
// continues the other, the sizes alone tell the difference.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::ostringstream os;
    os << "sizes " << a.size() << " and " << b.size();
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            os << "; first difference at row " << i << ": '" << a[i].substr(0, 80) << "' (" << a[i].size()
               << " bytes) against '" << b[i].substr(0, 80) << "' (" << b[i].size() << " bytes)";
            break;
        }
    return os.str();
}

// Equal but for the TabStop of at most one column: what a boundary drag does.
bool EqualButOneTabStop(const KXGRID::ListStyle& a, const KXGRID::ListStyle& b)
{
    // Works on a copy of a: wherever a TabStop differs, b's value is copied in and counted. If the
    // copy then equals b, nothing but TabStops differed. Equal styles pass as well, with a count
    // of 0.
    KXGRID::ListStyle x = a;
    int moved = 0;
    for (size_t i = 0; i < x.Columns.size(); ++i)
        if (x.Columns[i].TabStop != b.Columns[i].TabStop) {
            ++moved;
            x.Columns[i].TabStop = b.Columns[i].TabStop;
        }
    return moved <= 1 && x == b;
}

// A text of characters the code page holds, as the style file stores it.
std::string CodePageText(Dice& d, size_t length)
{
    // The length counts bytes of the code page. The UTF-8 text returned can be longer, as a
    // Cyrillic letter takes two bytes there.
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
        // Half the characters are printable ASCII, four in ten come from the range of the Cyrillic
        // letters, and one in ten is anything below that range, control characters included.
        const int64_t kind = d.Int(0, 9);
        if (kind < 5) bytes += char(d.Int(0x20, 0x7E));
        else if (kind < 9) bytes += char(d.Int(0xC0, 0xFF));
        else bytes += char(d.Int(0x00, 0xBF));
    }
    return Cp1251::ToUtf8(bytes);
}

// Makes a style that the file format can hold but a user would seldom build. The two flags keep
// out long texts and far columns when the run is told to skip them.
KXGRID::ListStyle RandomStyle(Dice& d, bool longTexts, bool farColumns)
{
    KXGRID::ListStyle s;
    // One time in ten the count sits at an end of the byte's range, 0, 254 or 255, where
    // off-by-one mistakes show; otherwise it is an ordinary 1 to 12.
    s.ColsCount = uint8_t(d.Chance(0.1) ? d.Pick(std::vector<int64_t>{0, 254, 255}) : d.Int(1, 12));
    s.GridLineStep = uint8_t(d.Chance(0.1) ? d.Pick(std::vector<int64_t>{0, 254, 255}) : d.Int(1, 6));
    s.GridBackColor = int32_t(d.Bits());
    s.HdrBackColor = int32_t(d.Bits() & 0xFFFFFF);
    s.SelectionBackColor = int32_t(d.Bits() & 0xFFFFFF);
    s.Line1_Color = int32_t(d.Bits());
    s.Line2_Color = int32_t(d.Bits() & 0xFFFFFF);
    // Truth values are mostly -1 or 0. One in ten is any 16-bit number, because a file may hold
    // values that are neither, and these must survive a save and a load.
    const auto truth = [&] { return int16_t(d.Chance(0.1) ? int16_t(d.Bits()) : d.Chance(0.5) ? -1 : 0); };
    const size_t filled = size_t(d.Int(0, 16));
    for (size_t i = 0; i < filled; ++i) {
        // The same column may be drawn twice; the later values then overwrite the earlier ones, so
        // up to 16 columns are filled, not exactly as many as were drawn.
        KXGRID::ColumnStyle& c = s.Columns[size_t(d.Int(0, 255))];
        c.SubRow = truth();
        c.ForeColor = int32_t(d.Bits());
        c.Bold = truth();
        c.Italic = truth();
        c.UnderLine = truth();
        const auto length = [&]() -> size_t {
            // One text in fifty is long: 32767 characters is what a line edit holds, and with long
            // texts allowed it may go beyond that, up to 65535.
            if (d.Chance(0.02)) return size_t(longTexts ? d.Pick(std::vector<int64_t>{32767, 40000, 65535}) : 32767);
            return size_t(d.Int(0, 12));
        };
        c.LeftBracket = CodePageText(d, length());
        c.RightBracket = CodePageText(d, length());
        c.TabStop = d.Chance(0.1) && farColumns ? int32_t(d.Bits()) : int32_t(d.Int(-50, 600));
        // 0 to 4 are the types EditStyleDialog picks in the drop-down. One time in ten the value
        // lies above them, as a file may bring it.
        c.TypeFlag = uint8_t(d.Chance(0.1) ? d.Int(5, 255) : d.Int(0, 4));
    }
    return s;
}

// What a plain reader makes of a text report: one row per line and comma,
// spaces before each item skipped. Only for reports without quotes and
// without line ends of their own.
std::optional<std::vector<std::string>> PlainReportRows(const std::string& text)
{
    // An empty result means that this simple reader cannot judge the report, and LoadBackSaved
    // then makes no comparison. Quotes would need the real parser's rules, which this reader is
    // meant to be independent of.
    if (text.find('"') != std::string::npos) return std::nullopt;
    std::vector<std::string> rows;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        const std::string line = text.substr(from, end - from);
        if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
        size_t item = 0;
        while (true) {
            // Commas split a line into items and empty items count: "a, b,,c" gives the four rows
            // "a", "b", "" and "c".
            const size_t comma = line.find(',', item);
            std::string piece = line.substr(item, comma == std::string::npos ? std::string::npos : comma - item);
            // An item of nothing but spaces becomes empty; the test for npos picks the whole
            // length to erase in that case.
            piece.erase(0, piece.find_first_not_of(' ') == std::string::npos ? piece.size() : piece.find_first_not_of(' '));
            rows.push_back(piece);
            if (comma == std::string::npos) break;
            item = comma + 1;
        }
        from = end + 2;
    }
    return rows;
}

// Types the text key by key, as a keyboard of any layout would: each key
// press carries its character.
void TypeInto(QWidget* box, const QString& text)
{
    // The loop goes by UTF-16 units, so a character such as an emoji arrives as two key presses,
    // one for each half. Unlike setText, this takes the way through the widget's own key handling.
    for (const QChar ch : text) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &up);
    }
}

} // namespace

// ---- set-up --------------------------------------------------------------

Workbench::Workbench(const Options& options, const QString& folder)
    : options_(options), folder_(folder), dice_(options.seed)
{
    KXGRID::ResetStylesForTesting();
    form_ = std::make_unique<Form1>();
    // Messages are collected instead of shown, so no message box blocks the run, and CheckMessages
    // can look at their texts afterwards.
    form_->ShowMessage = [this](QMessageBox::Icon, const QString& text) { messages_.push_back(text); };
    // Hands out the prepared name once and leaves an empty one behind. RunLoad and RunSave see
    // from this that the name was asked for, and an empty name stands for a cancelled picker.
    form_->AskFileName = [this](int16_t) { return std::exchange(pickedName_, QString()); };
    // The row edit opens on the row the list reports; the model needs to
    // know which one that was.
    const auto click = form_->MyList.Click;
    // The row number is stored before the form's own handler runs, because that handler may open
    // the row edit, and AnswerRowEdit reads clickedRow_ while the handler has not returned yet.
    form_->MyList.Click = [this, click](int32_t index, uint8_t column) {
        clickedRow_ = index;
        click(index, column);
    };
    const auto keyPress = form_->MyList.KeyPress;
    // The same order for rows opened from the keyboard: first the row number, then the form's
    // handler.
    form_->MyList.KeyPress = [this, keyPress](int32_t index) {
        clickedRow_ = index;
        keyPress(index);
    };
    // Printing goes to a printer in memory: no job reaches a real queue.
    KXGRID::SetPrinter(&printer_);
    form_->show();
    QApplication::processEvents();

    // The model starts as a copy of what the form has set up, so the first action is checked
    // against the real starting state and not against an assumed one.
    for (int32_t i = 0; i < KXGRID::StylesCount(); ++i) {
        KXGRID::ListStyle s;
        KXGRID::GetStyle(s, i);
        styles_.push_back(s);
    }
    rows_ = form_->Rows;

    if (!options_.corpus.empty() && std::filesystem::is_directory(options_.corpus))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(options_.corpus))
            if (entry.is_regular_file()) corpus_.push_back(entry.path().string());
    // Directory iteration comes in no fixed order. Sorting makes the same draw pick the same file
    // again when a seed is replayed over the same corpus.
    std::sort(corpus_.begin(), corpus_.end());
}

// The form goes first, while the printer and the styles it was using are still in place. The
// printer pointer must be cleared before printer_ dies with the other members.
Workbench::~Workbench()
{
    form_.reset();
    KXGRID::SetPrinter(nullptr);
    KXGRID::ResetStylesForTesting();
}

double Workbench::Seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string Workbench::RecentActions() const
{
    std::string out;
    for (const std::string& a : recent_) out += "  " + a + "\n";
    return out;
}

// Plays whole actions: the time or count is tested between two actions, never inside one. A time
// limit above 0 takes the place of the action count.
void Workbench::Run()
{
    start_ = std::chrono::steady_clock::now();
    while (options_.seconds > 0 ? Seconds() < options_.seconds : done_ < options_.actions) {
        expect_ = Expect{};
        // Messages from this index on belong to the action about to run; older ones stay in the
        // list but are no longer looked at.
        messagesBefore_ = messages_.size();
        action_.clear();
        OneAction();
        // A failure kept from inside a dialog is thrown before any check, which would otherwise
        // report a consequence instead of the cause.
        RethrowPending();
        CheckAfterAction();
        // Counted after the checks have passed, so when something breaks done_ is the number of
        // the failing action, and a replay needs done_ + 1 actions to reach it.
        ++done_;
    }
    // Catches a change to a style that came after the last full comparison and was not in the
    // current style.
    CheckStyles();
}

// Called before the action is carried out, so a failure during it can name it. The first word is
// the kind that gets counted: "load corpus x" counts as "load".
void Workbench::Note(const std::string& what)
{
    action_ = what;
    ++counts_[what.substr(0, what.find(' '))];
    recent_.push_back("#" + std::to_string(done_) + " " + what);
    if (recent_.size() > RecentKept) recent_.pop_front();
}

// The text is copied before the reset, which destroys it. Without the reset the same failure would
// be thrown again by the next call.
void Workbench::RethrowPending()
{
    if (auto& pending = ModalScope::Pending()) {
        const std::string what = *pending;
        pending.reset();
        throw Failure(what);
    }
}

// Always throws, and callers rely on that: the code after a call may assume that the rule holds.
// The messages shown since messagesBefore_ are added, as they often tell why.
void Workbench::Fail(const std::string& what)
{
    std::string told;
    for (size_t i = messagesBefore_; i < messages_.size(); ++i) told += "\n  message: " + messages_[i].toStdString();
    throw Failure("after action #" + std::to_string(done_) + " (" + action_ + "): " + what + told);
}

// ---- choosing an action -------------------------------------------------

void Workbench::OneAction()
{
    struct Choice {
        int weight;
        void (Workbench::*run)();
    };
    static const Choice choices[] = {
        {20, &Workbench::PointerMove}, {6, &Workbench::Click},         {2, &Workbench::StrayRelease},
        {6, &Workbench::ScrollBarMouse}, {12, &Workbench::Key},        {2, &Workbench::ComboKey},
        {4, &Workbench::StyleSwitch},  {1, &Workbench::Resize},        {2, &Workbench::NewStyle},
        {2, &Workbench::ChangeStyle},  {1, &Workbench::Print},         {1, &Workbench::Help},
        {5, &Workbench::Load},         {4, &Workbench::Save},          {1, &Workbench::CancelledPicker},
    };
    // Drags and wheels take arguments; they get their own share.
    const int64_t special = dice_.Int(0, 99);
    // The draw of 0 to 99 gives drags 8 percent, quick drags 3, the wheel over the list 8 and over
    // the scroll bar 3. The remaining 78 percent go to the weighted table.
    if (special < 8) return Drag(false);
    if (special < 11) return Drag(true);
    if (special < 19) return Wheel(form_->Picture1);
    if (special < 22) return Wheel(form_->VScroll1);
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    // The weights add up to 69, so pick is 0 to 68. A pick of 27 loses 20 for the pointer move and
    // 6 for the click, and the 1 left falls within the stray release's weight of 2.
    int64_t pick = dice_.Int(0, total - 1);
    for (const Choice& c : choices) {
        if (pick < c.weight) return (this->*c.run)();
        pick -= c.weight;
    }
}

// ---- pointer, wheel and keys ---------------------------------------------

void Workbench::SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // As in Qt's own events, button is the one that caused the event and buttons are those held
    // afterwards: a move has no causing button, and a release no longer lists its own. The call
    // returns once the handlers are done, including a dialog they ran.
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// With mayLeave, one point in five may lie up to 3000 pixels outside the list, as when the mouse
// is dragged off it. The lower bound of 0 keeps the range valid for a list of no width or height.
QPoint Workbench::ListPoint(bool mayLeave)
{
    const QWidget* p = form_->Picture1;
    if (mayLeave && dice_.Chance(0.2))
        return QPoint(int(dice_.Int(-3000, p->width() + 3000)), int(dice_.Int(-3000, p->height() + 3000)));
    return QPoint(int(dice_.Int(0, std::max(0, p->width() - 1))), int(dice_.Int(0, std::max(0, p->height() - 1))));
}

// Near a column's left edge, where a drag moves the boundary.
QPoint Workbench::BoundaryPoint()
{
    const KXGRID::ListStyle& s = KXGRID::StyleAt(form_->MyList.CurrentStyle());
    // Edges come from the columns in use that have a position of their own. If there are none, the
    // point stays an ordinary one somewhere in the list.
    std::vector<int32_t> edges;
    for (int i = 0; i < s.ColsCount; ++i)
        if (s.Columns[size_t(i)].TabStop > 0) edges.push_back(s.Columns[size_t(i)].TabStop);
    QPoint p = ListPoint(false);
    // The sum is made in 64 bits, so a TabStop of 2147483647 plus 3 does not overflow; it is then
    // clamped to 100000, which fits a mouse position.
    if (!edges.empty()) p.setX(int(std::clamp<int64_t>(dice_.Pick(edges) + dice_.Int(-3, 3), -100000, 100000)));
    return p;
}

void Workbench::PointerMove()
{
    const QPoint p = ListPoint(true);
    const bool held = dice_.Chance(0.15);
    Note("move " + std::to_string(p.x()) + "," + std::to_string(p.y()) + (held ? " with button" : ""));
    // A held button may carry on a drag a former action began.
    expect_.boundaryDrag = true;
    SendMouse(form_->Picture1, QEvent::MouseMove, p, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
}

// A full click: the pointer arrives, then the button goes down and up at the same place. The scope
// has to stand before the press, because the row edit may open from within these events.
void Workbench::Click()
{
    const QPoint p = ListPoint(false);
    Note("click " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    expect_.boundaryDrag = true;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    SendMouse(form_->Picture1, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    SendMouse(form_->Picture1, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendMouse(form_->Picture1, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void Workbench::Drag(bool quick)
{
    // Seven drags in ten start near a column edge, where they can move a boundary; the others
    // start anywhere in the list.
    const QPoint from = dice_.Chance(0.7) ? BoundaryPoint() : ListPoint(false);
    Note(std::string(quick ? "quickdrag" : "drag") + " from " + std::to_string(from.x()) + "," +
         std::to_string(from.y()));
    expect_.boundaryDrag = true;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    QWidget* list = form_->Picture1;
    SendMouse(list, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    SendMouse(list, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QPoint at = from;
    const int64_t steps = quick ? 1 : dice_.Int(1, 12);
    for (int64_t i = 0; i < steps; ++i) {
        // A slow drag mostly wanders in steps of up to 30 pixels sideways, with a jump one time in
        // five. A quick drag makes a single jump.
        at = quick || dice_.Chance(0.2) ? ListPoint(true) : at + QPoint(int(dice_.Int(-30, 30)), int(dice_.Int(-5, 5)));
        SendMouse(list, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    // The quick release lies left of the list, where no move event has been before, so the release
    // itself brings a new position.
    if (quick) at = QPoint(int(dice_.Int(-500, -1)), int(dice_.Int(-500, list->height() + 500)));
    SendMouse(list, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // Three times in ten no move follows the release, so the next action meets the list just as
    // the release left it.
    if (dice_.Chance(0.7)) SendMouse(list, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void Workbench::StrayRelease()
{
    // A release without a press in this action. It may end a drag that is still under way, so a
    // moved boundary is allowed; one release in five is of the right button.
    const QPoint p = ListPoint(true);
    Note("release " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    expect_.boundaryDrag = true;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    const Qt::MouseButton button = dice_.Chance(0.8) ? Qt::LeftButton : Qt::RightButton;
    SendMouse(form_->Picture1, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

// Presses, drags and releases on the scroll bar. No expectation is set, so styles and rows have to
// come out of it unchanged.
void Workbench::ScrollBarMouse()
{
    QWidget* bar = form_->VScroll1;
    const auto point = [&](bool mayLeave) {
        if (mayLeave && dice_.Chance(0.2)) return QPoint(int(dice_.Int(-200, 200)), int(dice_.Int(-500, bar->height() + 500)));
        return QPoint(int(dice_.Int(0, std::max(0, bar->width() - 1))), int(dice_.Int(0, std::max(0, bar->height() - 1))));
    };
    QPoint p = point(false);
    Note("scrollbar " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    SendMouse(bar, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    const int64_t moves = dice_.Int(0, 6);
    for (int64_t i = 0; i < moves; ++i) {
        p = point(true);
        SendMouse(bar, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(bar, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void Workbench::Wheel(QWidget* target)
{
    // Whole notches, several notches at once, fractions such as 57 and 1, a zero turn, and both
    // ends of the 16-bit range, where a delta gets clamped.
    static const std::vector<int64_t> deltas = {120, -120, 240, -240, 360, -1200, 30, -30, 1, -1, 57, -57, 119, 0, 32767, -32768};
    const int delta = int(dice_.Pick(deltas));
    const bool pixels = dice_.Chance(0.2);
    Note(std::string(target == form_->Picture1 ? "wheel " : "scrollwheel ") + std::to_string(delta));
    // Turning the wheel over the list moves the highlight, with the button
    // still held from a drag too.
    expect_.boundaryDrag = true;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    const QPointF at(double(dice_.Int(0, std::max(1, target->width() - 1))), double(dice_.Int(0, std::max(1, target->height() - 1))));
    // One wheel event in five also carries pixels, a quarter of the angle: 120 comes with 30
    // pixels, while 1 comes with 0. A sideways part is added one time in twenty.
    QWheelEvent e(at, QPointF(target->mapToGlobal(at.toPoint())), pixels ? QPoint(0, delta / 4) : QPoint(),
                  QPoint(dice_.Chance(0.05) ? delta : 0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

void Workbench::Key()
{
    // Up and Down are listed twice, and no modifier three times out of six, so plain movement
    // through the rows comes up more often than the other keys.
    static const std::vector<int64_t> keys = {
        Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
        Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Tab,
        Qt::Key_Escape, Qt::Key_A, Qt::Key_F1, Qt::Key_Delete,
    };
    static const std::vector<int64_t> modifiers = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                                   Qt::ControlModifier, Qt::AltModifier};
    const auto key = Qt::Key(dice_.Pick(keys));
    const auto mods = Qt::KeyboardModifiers(int(dice_.Pick(modifiers)));
    Note("key " + QKeySequence(key | mods).toString().toStdString());
    expect_.boundaryDrag = true;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    // The event has to carry the character a real keyboard would send with the key, because code
    // that reads the typed text rather than the key code would otherwise see nothing.
    QString text;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
    else if (key == Qt::Key_Space) text = QStringLiteral(" ");
    else if (key == Qt::Key_A) text = QStringLiteral("a");
    else if (key == Qt::Key_Tab) text = QStringLiteral("\t");
    else if (key == Qt::Key_Escape) text = QStringLiteral("\x1b");
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(form_->Picture1, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(form_->Picture1, &up);
}

// Changes the selected style by keyboard. CheckAfterAction then wants the list to show the style
// that the drop-down selects, whatever the key did.
void Workbench::ComboKey()
{
    const auto key = Qt::Key(dice_.Pick(std::vector<int64_t>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown}));
    Note("combokey " + QKeySequence(key).toString().toStdString());
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form_->Combo1, &down);
}

void Workbench::StyleSwitch()
{
    const int index = int(dice_.Int(0, form_->Combo1->count() - 1));
    Note("style " + std::to_string(index));
    form_->Combo1->setCurrentIndex(index);
}

void Workbench::Resize()
{
    const QSize size(int(dice_.Int(1, 1400)), int(dice_.Int(1, 1000)));
    Note("resize " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
    form_->resize(size);
    // Lets the events that the resize left in the queue run now, so that they belong to this
    // action and not to the next.
    QApplication::processEvents();
}

// The click returns after the dialog has closed. Answered tells whether a modal window came up at
// all, and the expectation for a committed style has been set by AnswerStyleDialog by then.
void Workbench::NewStyle()
{
    Note("newstyle");
    ModalScope scope([this](QWidget* w) { Answer(w); });
    form_->Command1->click();
    RethrowPending();
    if (!scope.Answered()) Fail("the new style command opened no dialog");
}

void Workbench::ChangeStyle()
{
    Note("changestyle " + std::to_string(form_->Combo1->currentIndex()));
    ModalScope scope([this](QWidget* w) { Answer(w); });
    form_->Command5->click();
    RethrowPending();
    if (!scope.Answered()) Fail("the change style command opened no dialog");
}

void Workbench::Print()
{
    Note("print");
    ModalScope scope([this](QWidget* w) { Answer(w); });
    form_->Command4->click();
    // Jobs printed to the printer in memory are dropped, so they do not pile up over a long run.
    printer_.jobs.clear();
    RethrowPending();
    if (!scope.Answered()) Fail("the print command asked nothing");
}

void Workbench::Help()
{
    Note("help");
    ModalScope scope([this](QWidget* w) { Answer(w); });
    form_->Command6->click();
    RethrowPending();
    if (!scope.Answered()) Fail("the help command opened no window");
}

void Workbench::CancelledPicker()
{
    const bool load = dice_.Chance(0.5);
    Note(load ? "cancel load" : "cancel save");
    // An empty name stands for a cancelled picker. No expectation is set, so any change to styles
    // or rows fails the action.
    pickedName_.clear();
    (load ? form_->Command2 : form_->Command3)->click();
}

// ---- dialogs ---------------------------------------------------------------

void Workbench::Answer(QWidget* modal)
{
    // Counts the window under its class name, so the summary at the end shows which dialogs the
    // run really reached.
    ++counts_[std::string("answered:") + modal->metaObject()->className()];
    if (auto* d = qobject_cast<Form2*>(modal)) return AnswerStyleDialog(d);
    if (auto* d = qobject_cast<RowEdit*>(modal)) return AnswerRowEdit(d);
    if (auto* d = qobject_cast<QColorDialog*>(modal)) return AnswerColour(d);
    if (auto* d = qobject_cast<QInputDialog*>(modal)) return AnswerPrint(d);
    if (auto* d = qobject_cast<Form3*>(modal)) {
        CloseDialog(d, nullptr, nullptr);
        return;
    }
    // Anything else is a window the soak run does not know: it is closed,
    // and the run fails, since the commands it plays open no other.
    const std::string kind = modal->metaObject()->className();
    // The window is closed before the failure is thrown, because the command that opened it is
    // still waiting inside the window's event loop.
    modal->close();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    Fail("an unexpected modal window opened: " + kind + " '" + modal->windowTitle().toStdString() + "'");
}

// Ends a dialog in one of the ways a user has and returns the code of its finished signal, or -1
// if no signal came. Without a commit or cancel button the dialog's own accept or reject is
// called.
int Workbench::CloseDialog(QDialog* d, QWidget* commit, QWidget* cancel)
{
    int result = -1;
    const auto connection = QObject::connect(d, &QDialog::finished, [&result](int r) { result = r; });
    QWidget* focus = d->focusWidget() ? d->focusWidget() : d;
    // Two draws in six commit. Enter, the cancel button, Escape and the window's close button have
    // one each.
    switch (dice_.Int(0, 5)) {
    case 0:
    case 1:
        if (auto* b = qobject_cast<QPushButton*>(commit)) b->click();
        else d->accept();
        break;
    // The dialog is passed as the outer window, since it is still the active modal one; otherwise
    // the nested scope would answer this dialog again instead of the picker.
    case 2: {
        // Enter on a focused button presses it, and a colour button opens its
        // picker over the dialog: that one is answered too.
        ModalScope nested([this](QWidget* w) { Answer(w); }, d);
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    }
    case 3:
        if (auto* b = qobject_cast<QPushButton*>(cancel)) b->click();
        else d->reject();
        break;
    case 4:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    default:
        d->close();
        break;
    }
    // Enter in some box may be taken by the box; the user then cancels.
    if (d->isVisible()) {
        // A dialog still open here is cancelled, so a colour picked through that Enter is dropped
        // together with the other edits.
        if (auto* b = qobject_cast<QPushButton*>(cancel)) b->click();
        else d->reject();
    }
    // The handler writes to a local variable by reference, so it must be cut off before this
    // method returns.
    QObject::disconnect(connection);
    if (d->isVisible()) Fail(std::string(d->metaObject()->className()) + " stays open after it was closed");
    return result;
}

// Tells EditStyleDialog through colourAccepted_ whether a colour was taken. It is cleared first,
// so an answer from an earlier picker cannot count for this one.
void Workbench::AnswerColour(QColorDialog* d)
{
    colourAccepted_ = false;
    // In three cases of ten the picker is closed in a random way, which may accept it too; its
    // result then decides, not the way it was closed.
    if (dice_.Chance(0.3)) {
        CloseDialog(d, nullptr, nullptr);
        colourAccepted_ = d->result() == QDialog::Accepted;
        return;
    }
    d->setCurrentColor(QColor(int(dice_.Int(0, 255)), int(dice_.Int(0, 255)), int(dice_.Int(0, 255))));
    d->accept();
    colourAccepted_ = true;
}

void Workbench::AnswerPrint(QInputDialog* d)
{
    static const std::vector<QString> answers = {
        QStringLiteral("0"),   QStringLiteral("1"),     QStringLiteral("2.5"),  QStringLiteral("3.5"),
        QStringLiteral("-1"),  QStringLiteral("страниц"), QStringLiteral("1e9"), QStringLiteral("99999999999"),
        QStringLiteral(""),    QStringLiteral(" 2"),    QStringLiteral("0.4"),  QStringLiteral("1e400"),
        QStringLiteral("nan"), QStringLiteral("0x10"),  QStringLiteral("3 страницы"),
    };
    // Checked before the text is replaced, as the preset value can no longer be seen afterwards.
    // The answers include fractions, overflowing numbers and plain words.
    if (d->textValue() != QStringLiteral("0")) Fail("the page count is not preset to 0");
    d->setTextValue(dice_.Pick(answers));
    CloseDialog(d, nullptr, nullptr);
}

void Workbench::AnswerRowEdit(RowEdit* d)
{
    const int32_t index = clickedRow_;
    // clickedRow_ comes from the wrapped handlers of the constructor. An index outside the model's
    // rows would mean that the dialog and the list disagree about which row is edited.
    if (index < 0 || size_t(index) >= rows_.size()) Fail("the row edit opened for no row of the list");
    const std::string original = rows_[size_t(index)];
    std::vector<std::string> pieces = Pieces(original);
    const size_t editable = KXGRID::StyleColumns(form_->MyList.CurrentStyle());
    // The dialog has ten boxes, while generated rows have up to 14 pieces. Pieces from the
    // eleventh on have no box, stay in the list of pieces, and must come back unchanged in the
    // joined row.
    for (size_t i = 0; i < 10; ++i) {
        QLineEdit* box = d->Text1[i];
        if (i < pieces.size()) {
            // Qt reads a leading U+FEFF as a byte order mark and drops it; the
            // character is invisible, and the piece comes back whole on "Ok".
            if (box->text() != QString::fromUtf8(pieces[i].data(), qsizetype(pieces[i].size())))
                Fail("box " + std::to_string(i) + " shows '" + box->text().left(60).toStdString() + "' (" +
                     std::to_string(box->text().size()) + " characters) for the piece '" + pieces[i].substr(0, 60) +
                     "' (" + std::to_string(pieces[i].size()) + " bytes)");
            // A box with a piece can be edited just when the current style has that column; a
            // piece beyond the style's columns is shown but locked.
            if (box->isEnabled() != (i < editable)) Fail("box " + std::to_string(i) + " is wrongly enabled or not");
        } else if (!box->text().isEmpty() || box->isEnabled()) {
            Fail("box " + std::to_string(i) + " has no piece but shows text or is enabled");
        }
    }

    const int64_t edits = dice_.Int(0, 3);
    for (int64_t e = 0; e < edits; ++e) {
        const size_t i = size_t(dice_.Int(0, 9));
        QLineEdit* box = d->Text1[i];
        if (!box->isEnabled()) continue;
        const int64_t how = dice_.Int(0, 9);
        // One edit in ten clears the box, two type up to 12 characters key by key, and seven set a
        // whole text at once.
        if (how == 0) box->clear();
        else if (how < 3) TypeInto(box, RandomText(dice_, false).left(12));
        else box->setText(RandomText(dice_, !options_.Skips("longtexts")));
        if (i >= pieces.size()) Fail("an enabled box without a piece");
        // Read back from the box instead of taken from the text sent, because the box may hold
        // less, for example when the text is longer than a line edit takes.
        pieces[i] = box->text().toStdString();
    }

    const int result = CloseDialog(d, d->Command1, d->Command2);
    const std::string edited = Joined(pieces);
    // An accepted edit that leaves nothing keeps the old row: clearing the row "a" changes
    // nothing. Clearing both pieces of a two-piece row still leaves the separator, so that row is
    // replaced.
    const bool replaces = result == QDialog::Accepted && !edited.empty();
    if (replaces && edited != original) ++counts_["edited:rows"];
    // Set for a cancelled dialog too, then with the original text, so CheckRows demands that the
    // row is unchanged.
    expect_.editedRow = {index, replaces ? edited : original};
}

// Compares the dialog's controls with its WorkStyle. samplesShown says which of the five colour
// samples can be relied on: all of them when a style is changed, and in a new style those whose
// colour has been picked since.
void Workbench::CheckStyleDialogShows(Form2* d, const bool (&samplesShown)[5])
{
    const KXGRID::ListStyle& w = d->WorkStyle;
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) Fail("the style dialog shows another " + what + " than it holds: " + Describe(w));
    };
    // Drop-down entries start at 1, so index 0 means one column and index 253 means 254. An index
    // of -1 means nothing is chosen and there is nothing to compare.
    if (const int i = d->Combo1->currentIndex(); i >= 0) {
        check(w.ColsCount == i + 1, "column count");
        check(d->List1->count() == w.ColsCount, "column list");
    }
    if (const int i = d->Combo2->currentIndex(); i >= 0) check(w.GridLineStep == i + 1, "line step");
    // The order of these labels has to match the colours on the next line and the first five
    // buttons in EditStyleDialog, because samplesShown is indexed by the same k.
    QLabel* const samples[5] = {d->Label4, d->Label2, d->Label3, d->Label5, d->Label6};
    const KXGRID::Color colours[5] = {w.GridBackColor, w.HdrBackColor, w.SelectionBackColor, w.Line1_Color, w.Line2_Color};
    for (int k = 0; k < 5; ++k)
        if (samplesShown[k]) check(Form2::SampleColor(samples[k]) == colours[k], "colour sample " + std::to_string(k));

    const QListWidgetItem* item = d->List1->currentItem();
    // Without a selected column the controls below belong to none, so they are not compared.
    if (!item || !item->isSelected()) return;
    const int column = d->List1->row(item);
    const KXGRID::ColumnStyle& c = w.Columns[size_t(column)];
    const std::string at = " of column " + std::to_string(column);
    check(d->Check1->isChecked() == (c.SubRow != 0), "sub-row flag" + at);
    check(d->Check2->isChecked() == (c.Bold != 0), "bold flag" + at);
    check(d->Check3->isChecked() == (c.Italic != 0), "italic flag" + at);
    check(d->Check4->isChecked() == (c.UnderLine != 0), "underline flag" + at);
    check(Form2::SampleColor(d->Label8) == c.ForeColor, "font colour" + at);
    check(d->Text1->text().toStdString() == c.LeftBracket,
          "left text" + at + " (" + std::to_string(d->Text1->text().size()) + " characters shown, " +
              std::to_string(c.LeftBracket.size()) + " bytes held)");
    check(d->Text2->text().toStdString() == c.RightBracket,
          "right text" + at + " (" + std::to_string(d->Text2->text().size()) + " characters shown, " +
              std::to_string(c.RightBracket.size()) + " bytes held)");
    if (const int t = d->Combo3->currentIndex(); t >= 0) check(c.TypeFlag == t, "display type" + at);
    check(d->Text3->isEnabled() == d->Check5->isChecked(), "indent box state" + at);
    // The typed text is turned into a number the way the program does it, so malformed or
    // overflowing indents have a definite expected value. With the box unchecked, a TabStop of 0
    // or less stands for no position of its own.
    if (d->Check5->isChecked())
        check(c.TabStop == KXGRID::RoundToInt32(KXGRID::ReadNumber(d->Text3->text().toStdString())), "indent" + at);
    else
        check(c.TabStop <= 0, "indent" + at);
}

void Workbench::EditStyleDialog(Form2* d, bool (&samplesShown)[5])
{
    const bool longTexts = !options_.Skips("longtexts");
    // Mostly an index of 0 to 11, and one time in five the first or the index 253, which stands
    // for 254.
    const auto count = [&]() { return int(dice_.Chance(0.2) ? dice_.Pick(std::vector<int64_t>{0, 253}) : dice_.Int(0, 11)); };
    // Only what a user can reach: a disabled control takes no input.
    const auto usable = [](QWidget* w) { return w->isEnabled(); };
    switch (dice_.Int(0, 11)) {
    case 0:
        if (usable(d->Combo1)) d->Combo1->setCurrentIndex(count());
        break;
    case 1:
        if (usable(d->Combo2)) d->Combo2->setCurrentIndex(count());
        break;
    case 2:
    case 3:
        if (!usable(d->List1)) break;
        if (d->List1->count() > 0 && dice_.Chance(0.9)) d->List1->setCurrentRow(int(dice_.Int(0, d->List1->count() - 1)));
        else d->List1->clearSelection();
        break;
    // No test for enabled is needed with the check boxes: click() does nothing on a disabled
    // button.
    case 4: d->Check1->click(); break;
    // The first chance takes a third, the second halves the rest, so the three font flags come up
    // about equally often.
    case 5: (dice_.Chance(0.33) ? d->Check2 : dice_.Chance(0.5) ? d->Check3 : d->Check4)->click(); break;
    case 6: d->Check5->click(); break;
    case 7:
        if (usable(d->Combo3)) d->Combo3->setCurrentIndex(int(dice_.Int(0, 4)));
        break;
    case 8:
        if (d->Text3->isEnabled()) {
            QString indent = RandomNumberText(dice_);
            // When far columns are skipped, a number beyond a million either way is swapped for
            // 100 before it reaches the box.
            if (options_.Skips("farcolumns") && std::abs(KXGRID::ReadNumber(indent.toStdString())) > 1e6)
                indent = QStringLiteral("100");
            d->Text3->setText(indent);
        }
        break;
    case 9:
    case 10: {
        QLineEdit* box = dice_.Chance(0.5) ? d->Text1 : d->Text2;
        if (!usable(box)) break;
        if (dice_.Chance(0.3)) TypeInto(box, RandomText(dice_, false).left(10));
        else box->setText(RandomText(dice_, longTexts));
        break;
    }
    default: {
        QPushButton* const buttons[6] = {d->Command3, d->Command1, d->Command2, d->Command4, d->Command5, d->Command6};
        const int k = int(dice_.Int(0, 5));
        if (!buttons[k]->isEnabled()) break; // a user cannot press it
        colourAccepted_ = false;
        {
            ModalScope scope([this](QWidget* w) { Answer(w); }, d);
            buttons[k]->click();
            // Thrown without clearing Pending. This code itself runs inside the answer to the
            // style dialog, whose scope catches the exception and keeps the first failure, so the
            // cause stays on record until the command returns.
            if (ModalScope::Pending()) throw Failure(*ModalScope::Pending());
            if (!scope.Answered()) Fail("a colour button opened no colour picker");
        }
        // From now on this sample has to show the colour the style holds. The sixth button, k of
        // 5, has no entry among the five samples.
        if (k < 5 && colourAccepted_) samplesShown[k] = true;
        break;
    }
    }
}

void Workbench::AnswerStyleDialog(Form2* d)
{
    // EditStyle tells the two uses of the dialog apart: 0 or more is the style being changed, and
    // a negative value means a new one.
    const int32_t editing = form_->EditStyle;
    const bool change = editing >= 0;
    if (change && editing >= int32_t(styles_.size())) Fail("the change dialog opened on a style the table lacks");
    if (change && d->WorkStyle != styles_[size_t(editing)]) Fail("the change dialog opened on another style");
    bool samplesShown[5] = {change, change, change, change, change};
    CheckStyleDialogShows(d, samplesShown);

    const int64_t edits = dice_.Int(0, 10);
    for (int64_t e = 0; e < edits; ++e) {
        EditStyleDialog(d, samplesShown);
        // Checked after each single edit, so a failure points at the edit that broke the dialog
        // and not at the sum of up to ten.
        CheckStyleDialogShows(d, samplesShown);
    }

    // Copied before the dialog closes: what it held at that moment is what the table must hold
    // after a commit.
    const KXGRID::ListStyle shown = d->WorkStyle;
    // Counted before the commit adds an entry, because the new entry's name carries the old count:
    // with 3 entries the next one ends in 3.
    const int entriesBefore = form_->Combo1->count();
    // Any other ending sets no expectation, so CheckAfterAction insists that neither the table nor
    // the drop-down has changed.
    if (CloseDialog(d, d->Command8, d->Command7) != QDialog::Accepted) return;
    ++counts_[change ? "committed:changes" : "committed:new"];
    if (change) {
        expect_.replaced = {editing, shown};
    } else {
        expect_.appended.push_back(shown);
        expect_.appendedEntries.push_back(QStringLiteral("Новый стиль %1").arg(entriesBefore));
    }
}

// ---- loads -----------------------------------------------------------------

QString Workbench::Extension()
{
    // The ending decides whether a file is treated as a style or as rows, and the mixed case,
    // double and absent endings try that decision from several sides.
    return dice_.Pick(std::vector<QString>{QStringLiteral(".CTS"), QStringLiteral(".cts"), QStringLiteral(".Cts"),
                                          QStringLiteral(".txt"), QStringLiteral(".TXT"), QString(),
                                          QStringLiteral(".cts.txt")});
}

QString Workbench::FreshName(const QString& stem, const QString& extension)
{
    // The counter grows with each name and is never set back, so a name cannot meet a file that an
    // earlier action left in the folder.
    return folder_ + QLatin1Char('/') + stem + QString::number(++names_) + extension;
}

// Leaves the name for AskFileName to take and presses the load button. The caller sets the
// expectation; the result is compared later by CheckAfterAction. A name still waiting afterwards
// means the command never asked for one.
void Workbench::RunLoad(const QString& name)
{
    pickedName_ = name;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    form_->Command2->click();
    RethrowPending();
    if (!pickedName_.isEmpty()) Fail("the load command asked for no file name");
}

// Expects at least one message holding the file's bare name. The caller must expect no new style
// or rows besides, which CheckAfterAction enforces.
void Workbench::ExpectFailure(const QString& name)
{
    expect_.messageRequired = true;
    expect_.messageNames = QFileInfo(name).fileName();
}

// Asks the program's own decoder what the bytes hold: a style becomes the expected new entry under
// the full file name, and no style means a refusal. It shows that the window follows the decoder,
// not that the decoder is right.
void Workbench::ExpectStyleLoad(const QString& name, const QByteArray& bytes)
{
    const StyleFile::DecodeResult decoded =
        StyleFile::Decode(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!decoded.style) return ExpectFailure(name);
    expect_.appended.push_back(*decoded.style);
    expect_.appendedEntries.push_back(name);
}

void Workbench::ExpectRowLoad(const QByteArray& bytes)
{
    std::vector<std::string> rows;
    RowFile::Parse(std::string_view(bytes.constData(), size_t(bytes.size())), rows);
    // A file without rows still has to leave one empty row, because the list may not be without a
    // row 0.
    if (rows.empty()) rows.emplace_back();
    expect_.rows = std::move(rows);
}

void Workbench::LoadCorpusFile()
{
    if (corpus_.empty()) return LoadGeneratedRows();
    const std::string& source = dice_.Pick(corpus_);
    // The same bytes get a random ending, so each seed may be read as a style one time and as rows
    // another.
    const QString name = FreshName(QStringLiteral("corpus"), Extension());
    Note("load corpus " + std::filesystem::path(source).filename().string() + " as " + QFileInfo(name).fileName().toStdString());
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search starts at position 1, so a byte order mark at the very beginning does not count.
    // Such a file is passed over without a load, yet it still counts as an action.
    if (options_.Skips("bompieces") && !StyleFile::IsStyleFileName(name.toStdString()) &&
        bytes.find("\xEF\xBB\xBF", 1) != std::string::npos)
        return;
    WriteAll(name, ToBytes(bytes));
    if (StyleFile::IsStyleFileName(name.toStdString())) ExpectStyleLoad(name, ToBytes(bytes));
    else ExpectRowLoad(ToBytes(bytes));
    RunLoad(name);
    QFile::remove(name);
}

void Workbench::LoadGeneratedStyle(bool cut)
{
    const KXGRID::ListStyle style = RandomStyle(dice_, !options_.Skips("longtexts"), !options_.Skips("farcolumns"));
    size_t replaced = 0;
    QByteArray bytes = ToBytes(StyleFile::Encode(style, &replaced));
    // The texts were built from code page characters, so encoding must not have to replace any of
    // them.
    if (replaced != 0) Fail("a style of code-page texts within the limits did not encode whole");
    const qsizetype whole = bytes.size();
    // An uncut file gets 1 to 100 extra bytes in three cases of ten, and still has to load as the
    // same style.
    if (cut) bytes.truncate(qsizetype(dice_.Chance(0.5) ? dice_.Int(0, 5400) : dice_.Int(0, whole - 1)));
    else if (dice_.Chance(0.3)) bytes += QByteArray(qsizetype(dice_.Int(1, 100)), char(dice_.Int(0, 255)));
    const QString name = FreshName(cut ? QStringLiteral("cut") : QStringLiteral("style"), QStringLiteral(".CTS"));
    Note(std::string(cut ? "load cut" : "load style") + " " + std::to_string(bytes.size()) + " of " + std::to_string(whole) + " bytes");
    WriteAll(name, bytes);
    if (cut) {
        // Shorter than its record: refused, whatever the bytes.
        ExpectFailure(name);
    } else {
        // Expects the style that was encoded, not what the decoder makes of the bytes, so encoding
        // and decoding are tested against each other.
        expect_.appended.push_back(style);
        expect_.appendedEntries.push_back(name);
    }
    RunLoad(name);
    QFile::remove(name);
}

void Workbench::LoadGeneratedRows()
{
    const bool longTexts = !options_.Skips("longtexts");
    const bool utf8 = dice_.Chance(0.5);
    std::string text = utf8 && dice_.Chance(0.3) ? "\xEF\xBB\xBF" : "";
    const int64_t items = dice_.Int(0, 400);
    for (int64_t i = 0; i < items; ++i) {
        std::string item;
        // Up to 14 pieces, so that some rows have more than the ten boxes of the row edit.
        const int64_t columns = dice_.Int(1, 14);
        for (int64_t c = 0; c < columns; ++c) {
            if (c) item += Separator;
            // Quotes inside the texts become apostrophes, so that quotes appear just where the
            // next step puts them on purpose.
            item += RandomText(dice_, longTexts && dice_.Chance(0.05)).replace(QLatin1Char('"'), QLatin1Char('\'')).toStdString();
        }
        // One item in ten is put in quotes with a comma and a line end inside, which must stay
        // part of the row. The space before the quote tries the skipping of leading spaces.
        if (dice_.Chance(0.1)) item = " \"" + item + ",\r\n" + "\"";
        text += item;
        text += dice_.Pick(std::vector<std::string>{"\r\n", "\n", "\r", ",", "\r\n"});
    }
    const QByteArray bytes = ToBytes(utf8 ? text : Cp1251::FromUtf8(text));
    const QString name = FreshName(QStringLiteral("rows"), dice_.Pick(std::vector<QString>{QStringLiteral(".txt"), QString(), QStringLiteral(".csv")}));
    Note("load rows " + std::to_string(items) + (utf8 ? " utf-8" : " cp1251"));
    WriteAll(name, bytes);
    // The expectation is taken from the bytes as written, after the conversion to the code page,
    // since characters the code page lacks are no longer the same there.
    ExpectRowLoad(bytes);
    RunLoad(name);
    QFile::remove(name);
}

void Workbench::LoadSpecial()
{
    // Skipped kinds change the length of this list and with it what a draw picks, so a replay
    // needs the same --skip as the run it repeats.
    std::vector<std::string> kinds = {"missing"};
    if (!options_.Skips("folders")) kinds.push_back("folder");
    if (!options_.Skips("fifo")) kinds.push_back("fifo");
    if (!options_.Skips("devzero")) kinds.push_back("devzero");
    if (!options_.Skips("devices")) kinds.push_back("devnull");
    if (!options_.Skips("huge")) kinds.push_back("huge");
    if (!options_.Skips("places")) kinds.push_back("dangling");
    const std::string kind = dice_.Pick(kinds);
    const QString name = FreshName(QString::fromStdString(kind), kind == "huge" ? QStringLiteral(".CTS") : Extension());
    const std::string path = QFile::encodeName(name).toStdString();
    Note("load " + kind + " " + QFileInfo(name).fileName().toStdString());
    if (kind == "folder") QDir().mkpath(name);
    else if (kind == "fifo" && mkfifo(path.c_str(), 0600) != 0) Fail("cannot make a named pipe");
    else if (kind == "devzero" && symlink("/dev/zero", path.c_str()) != 0) Fail("cannot link /dev/zero");
    else if (kind == "devnull" && symlink("/dev/null", path.c_str()) != 0) Fail("cannot link /dev/null");
    else if (kind == "dangling" && symlink("nothing here", path.c_str()) != 0) Fail("cannot make a dangling link");

    if (kind == "huge") {
        // A whole record at the start, then gigabytes of nothing: the load
        // reads no further than one record can reach.
        const KXGRID::ListStyle style = RandomStyle(dice_, false, !options_.Skips("farcolumns"));
        const QByteArray record = ToBytes(StyleFile::Encode(style));
        WriteAll(name, record);
        // Makes the file 5 GiB long without writing the rest, which reads as zeros and takes up
        // next to no disk space.
        if (truncate(path.c_str(), off_t(5) << 30) != 0) Fail("cannot make a sparse file");
        expect_.appended.push_back(style);
        expect_.appendedEntries.push_back(name);
    } else {
        // Besides the huge file each kind here has to be refused with a message, and without the
        // load hanging on the pipe or on the endless device.
        ExpectFailure(name);
    }
    RunLoad(name);
    // Removing a link takes away the link itself and leaves the device it points to alone.
    if (kind == "folder") QDir(name).removeRecursively();
    else QFile::remove(name);
}

void Workbench::Load()
{
    // Of ten loads three come from the corpus, two are whole styles, one is a cut style, two are
    // rows and two are special files.
    const int64_t kind = dice_.Int(0, 9);
    if (kind < 3) LoadCorpusFile();
    else if (kind < 5) LoadGeneratedStyle(false);
    else if (kind < 6) LoadGeneratedStyle(true);
    else if (kind < 8) LoadGeneratedRows();
    else LoadSpecial();
}

// ---- saves -----------------------------------------------------------------

void Workbench::RunSave(const QString& name)
{
    // The same exchange as in RunLoad: the name is laid out, the command has to take it, and a
    // name left over means that it was not asked for.
    pickedName_ = name;
    ModalScope scope([this](QWidget* w) { Answer(w); });
    form_->Command3->click();
    RethrowPending();
    if (!pickedName_.isEmpty()) Fail("the save command asked for no file name");
}

void Workbench::Save()
{
    // Keeps the folder small in a long run: beyond 40 remembered files the oldest is deleted
    // before the next save.
    if (saved_.size() > 40) {
        QFile::remove(saved_.front());
        saved_.erase(saved_.begin());
    }
    const int index = form_->Combo1->currentIndex();
    // Taken from the model, not from the program's table, so the saved bytes are checked against
    // what the style should be.
    const KXGRID::ListStyle style = styles_.at(size_t(index));

    std::vector<std::string> kinds = {"plain", "plain", "plain", "cyrillic", "markup", "spaces", "over", "toolong"};
    if (!options_.Skips("folders")) {
        kinds.push_back("nofolder");
        kinds.push_back("onfolder");
    }
    if (!options_.Skips("devices")) kinds.push_back("devfull");
    if (!options_.Skips("fifo")) kinds.push_back("fifo");
    if (!options_.Skips("places")) {
        for (const char* place : {"hardlink", "dangling", "sticky", "unwritable", "readonly"}) kinds.push_back(place);
        // Only the superuser can give a file to someone else.
        if (geteuid() == 0) kinds.push_back("otherowner");
    }
    const std::string kind = dice_.Pick(kinds);
    QByteArray old;
    // An empty name means that the kind is no special place, and the ordinary way below goes on.
    if (const QString place = PrepareSavePlace(kind, old); !place.isEmpty()) {
        const bool styleFile = StyleFile::IsStyleFileName(place.toStdString());
        const QByteArray bytes = styleFile ? ToBytes(StyleFile::Encode(style)) : ToBytes(StyleReport::Bytes(style));
        Note("save " + kind + " style " + std::to_string(index) + " as " + QFileInfo(place).fileName().toStdString());
        if (kind == "readonly") ExpectFailure(place);
        RunSave(place);
        if (kind == "readonly") CheckMessages();
        else if (styleFile) ExpectStyleLoad(place, bytes); // checked below, loaded back
        CheckSavePlace(kind, place, bytes, old);
        if (kind != "readonly" && styleFile) {
            // CheckSavePlace has already loaded the file back and checked it, which took the style
            // over into the model. The expectation is cleared so that Run's own check does not
            // count it twice.
            expect_ = Expect{};
            messagesBefore_ = messages_.size();
        }
        return;
    }

    QString name;
    if (kind == "plain") name = FreshName(QStringLiteral("saved"), Extension());
    else if (kind == "cyrillic") name = FreshName(QStringLiteral("Стиль №"), Extension());
    else if (kind == "markup") name = FreshName(QStringLiteral("<b>ok<!--"), Extension());
    else if (kind == "spaces") name = FreshName(QStringLiteral(" saved"), Extension() + QStringLiteral(" "));
    else if (kind == "over") name = saved_.empty() ? FreshName(QStringLiteral("saved"), Extension()) : dice_.Pick(saved_);
    else if (kind == "toolong") name = FreshName(QString(300, QLatin1Char('n')), QStringLiteral(".CTS"));
    else if (kind == "nofolder") name = FreshName(QStringLiteral("missing/"), Extension());
    else name = FreshName(QString::fromStdString(kind), Extension());
    const std::string path = QFile::encodeName(name).toStdString();
    Note("save " + kind + " style " + std::to_string(index) + " as " + QFileInfo(name).fileName().left(40).toStdString());

    if (kind == "onfolder") QDir().mkpath(name);
    else if (kind == "devfull" && symlink("/dev/full", path.c_str()) != 0) Fail("cannot link /dev/full");
    else if (kind == "fifo" && mkfifo(path.c_str(), 0600) != 0) Fail("cannot make a named pipe");

    const bool styleFile = StyleFile::IsStyleFileName(name.toStdString());
    size_t replaced = 0;
    const QByteArray bytes = styleFile ? ToBytes(StyleFile::Encode(style, &replaced)) : ToBytes(StyleReport::Bytes(style, &replaced));
    // In each of these cases nothing can be written to the place as asked, so the user must get a
    // message with the file's name.
    const bool fails = kind == "toolong" || kind == "nofolder" || kind == "onfolder" || kind == "devfull" || kind == "fifo";
    if (fails) ExpectFailure(name);
    RunSave(name);

    if (fails) {
        // Checked at once, while the expectation stands, and before the clean-up below removes the
        // traces. CheckMessages changes nothing, so it may run again after the action.
        CheckMessages();
        if (kind == "onfolder" && !QFileInfo(name).isDir()) Fail("saving onto a folder removed the folder");
        if ((kind == "toolong" || kind == "nofolder") && QFileInfo::exists(name)) Fail("a failed save left a file");
        if (kind == "onfolder") QDir(name).removeRecursively();
        else if (kind == "devfull" || kind == "fifo") QFile::remove(name);
        return;
    }
    const QByteArray written = ReadAll(name);
    if (written != bytes)
        Fail("the saved file holds " + std::to_string(written.size()) + " bytes, not the " + std::to_string(bytes.size()) +
             " of the style");
    // Characters the code page lacks are lost in the file, so a save that replaced any must say
    // so.
    if (replaced > 0 && messages_.size() == messagesBefore_) Fail("characters were replaced on saving and nobody was told");
    CheckNothingLeftBeside(name);
    if (std::find(saved_.begin(), saved_.end(), name) == saved_.end()) saved_.push_back(name);
    // Style files are always read back, text reports three times in ten.
    if (styleFile || dice_.Chance(0.3)) LoadBackSaved(name, style, styleFile, replaced);
}

// The files and folders a user's save can meet besides ordinary ones: a
// file with a second hard link, a link to a file not made yet, a file in a
// sticky or an unwritable folder, a write-protected file and another
// user's. Gives the name to save under and what the file held before.
QString Workbench::PrepareSavePlace(const std::string& kind, QByteArray& old)
{
    const std::vector<std::string> places = {"hardlink", "dangling", "sticky", "unwritable", "readonly", "otherowner"};
    if (std::find(places.begin(), places.end(), kind) == places.end()) return {};
    // Up to 3000 copies of one character, so old content may be shorter or longer than what the
    // save writes over it.
    old = ToBytes(std::string(size_t(dice_.Int(0, 3000)), char(dice_.Int(0x20, 0x7E))));
    const QString extension = Extension();
    if (kind == "dangling") {
        const QString link = FreshName(QStringLiteral("dangling"), extension);
        // The target is a bare name, so the link points into its own folder. The target is not
        // made here: the save has to create it.
        const QString target = QFileInfo(link).fileName() + QStringLiteral(" target");
        if (symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0)
            Fail("cannot make a dangling link");
        return link;
    }
    QString name;
    if (kind == "sticky" || kind == "unwritable") {
        const QString folder = folder_ + QLatin1Char('/') + QString::fromStdString(kind);
        QDir().mkpath(folder);
        // The folder is reused, and the last save may have left it unwritable. It is opened first,
        // so that the old file can be written; the special permissions come last, below.
        chmod(QFile::encodeName(folder).constData(), 0755);
        name = folder + QStringLiteral("/saved") + QString::number(++names_) + extension;
    } else {
        name = FreshName(QString::fromStdString(kind), extension);
    }
    WriteAll(name, old);
    const QByteArray path = QFile::encodeName(name);
    if (kind == "hardlink" && link(path.constData(), (path + " second").constData()) != 0) Fail("cannot make a hard link");
    if (kind == "readonly") chmod(path.constData(), 0444);
    if (kind == "otherowner" && (chown(path.constData(), 47111, 47112) != 0 || chmod(path.constData(), 0664) != 0))
        Fail("cannot give a file to another user");
    if (kind == "sticky") chmod(QFile::encodeName(QFileInfo(name).path()).constData(), 01777);
    if (kind == "unwritable") chmod(QFile::encodeName(QFileInfo(name).path()).constData(), 0555);
    return name;
}

void Workbench::CheckSavePlace(const std::string& kind, const QString& name, const QByteArray& bytes, const QByteArray& old)
{
    const QByteArray path = QFile::encodeName(name);
    // A write-protected file must still hold its old bytes, any other place the new ones.
    const QByteArray expected = kind == "readonly" ? old : bytes;
    if (ReadAll(name) != expected)
        Fail(kind == "readonly" ? "a refused save changed the write-protected file" : "the saved file does not hold the style's bytes");
    struct stat info {};
    if (kind == "hardlink") {
        struct stat second {};
        if (ReadAll(name + QStringLiteral(" second")) != bytes) Fail("the other hard link does not show the saved bytes");
        // The same inode number under both names means that the save wrote into the existing file.
        // A save that swapped in a new file would leave the second name with the old one.
        if (stat(path.constData(), &info) != 0 || stat((path + " second").constData(), &second) != 0 ||
            info.st_ino != second.st_ino)
            Fail("saving split the hard links");
        QFile::remove(name + QStringLiteral(" second"));
    }
    if (kind == "dangling") {
        // lstat looks at the link itself, where stat would follow it to the target and miss that
        // the link was replaced.
        if (lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) Fail("saving replaced the link by a file");
    }
    if (kind == "otherowner" && (stat(path.constData(), &info) != 0 || info.st_uid != 47111 || info.st_gid != 47112 ||
                                 (info.st_mode & 07777) != 0664))
        Fail("saving did not keep the file's owner, group and permissions");
    CheckNothingLeftBeside(name);
    if (kind != "readonly" && StyleFile::IsStyleFileName(name.toStdString())) {
        // Needs the expectation that Save set just before. The file is loaded while its folder
        // still has the special permissions.
        RunLoad(name);
        RethrowPending();
        CheckAfterAction();
    }
    const QString folder = QFileInfo(name).path();
    // Opened again so that the file can be deleted from an unwritable folder; the last step puts
    // the folder's permissions back.
    chmod(QFile::encodeName(folder).constData(), 0755);
    // The target goes before the link, because its name can be read just as long as the link
    // exists.
    if (kind == "dangling") QFile::remove(QFileInfo(name).symLinkTarget());
    QFile::remove(name);
    if (folder != folder_) chmod(QFile::encodeName(folder).constData(), kind == "sticky" ? 01777 : 0555);
}

// A save leaves no file of its own making beside the file, nor a copy of the
// old bytes in the cache folder.
void Workbench::CheckNothingLeftBeside(const QString& name)
{
    // The temporary files are known by ".colorlist-" in their names. A cache folder that does not
    // exist lists as empty and passes.
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/colorlist-workbench");
    for (const QString& folder : {QFileInfo(name).path(), cache})
        for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (entry.contains(QLatin1String(".colorlist-")))
                Fail("a save left " + entry.toStdString() + " in " + folder.toStdString());
}

void Workbench::LoadBackSaved(const QString& name, const KXGRID::ListStyle& style, bool styleFile, size_t replaced)
{
    // The load back is part of the same action: the style table and the
    // rows follow from it, checked against the model as any load.
    CheckAfterAction();
    // The save has been checked by now. The load back starts with a clean expectation of its own,
    // which Run's check after the action settles.
    expect_ = Expect{};
    messagesBefore_ = messages_.size();
    action_ += ", loaded back";
    const QByteArray bytes = ReadAll(name);
    if (styleFile) {
        // If nothing was replaced, the very style that was saved must come back. Otherwise the
        // file differs from it, and the decoder's reading of the bytes is what counts.
        if (replaced == 0) {
            expect_.appended.push_back(style);
            expect_.appendedEntries.push_back(name);
        } else {
            ExpectStyleLoad(name, bytes);
        }
    } else {
        ExpectRowLoad(bytes);
        // The report is Windows-1251 and must read so.
        if (replaced == 0)
            if (const auto plain = PlainReportRows(StyleReport::Text(style)); plain && *plain != *expect_.rows)
                Fail("the text report reads back as other rows than its lines: " + FirstDifference(*expect_.rows, *plain));
    }
    RunLoad(name);
    RethrowPending();
}

// ---- rules -----------------------------------------------------------------

void Workbench::CheckNoDialogOpen()
{
    // Looks for an active modal window first, then for any visible dialog besides the main window,
    // so that one left open without being modal is found as well.
    if (QWidget* modal = QApplication::activeModalWidget())
        Fail(std::string("a modal window is left open: ") + modal->metaObject()->className());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != form_.get() && (qobject_cast<QDialog*>(w) || w->isModal()))
            Fail(std::string("a dialog is left open: ") + w->metaObject()->className());
}

void Workbench::CheckMessages()
{
    for (size_t i = messagesBefore_; i < messages_.size(); ++i)
        if (messages_[i].trimmed().isEmpty()) Fail("an empty message was shown");
    if (!expect_.messageRequired) return;
    if (messages_.size() == messagesBefore_) Fail("a failure was not told to the user");
    bool named = false;
    // One message with the file's name is enough; others may stand beside it.
    for (size_t i = messagesBefore_; i < messages_.size(); ++i)
        named = named || messages_[i].contains(expect_.messageNames);
    if (!named)
        Fail("the failure message does not name the file '" + expect_.messageNames.toStdString() +
             "': " + messages_.back().toStdString());
}

// Compares the whole table with the model, so it finds a change in styles that the last actions
// had no business with.
void Workbench::CheckStyles()
{
    const int32_t count = KXGRID::StylesCount();
    if (count != int32_t(styles_.size())) Fail("the style table holds " + std::to_string(count) + " styles, not " + std::to_string(styles_.size()));
    for (int32_t i = 0; i < count; ++i)
        if (KXGRID::StyleAt(i) != styles_[size_t(i)])
            Fail("style " + std::to_string(i) + " changed unasked: " + Describe(KXGRID::StyleAt(i)) + " instead of " +
                 Describe(styles_[size_t(i)]));
}

void Workbench::CheckRows()
{
    const std::vector<std::string>& actual = form_->Rows;
    // Loaded rows replace the model as a whole. Otherwise the model takes just the one edited row,
    // if any, and must then equal the form's rows exactly.
    if (expect_.rows) {
        if (actual != *expect_.rows) Fail("the rows loaded are not the file's rows: " + FirstDifference(actual, *expect_.rows));
        rows_ = actual;
        return;
    }
    if (expect_.editedRow) {
        const auto& [index, text] = *expect_.editedRow;
        rows_[size_t(index)] = text;
    }
    if (actual != rows_) Fail("the rows changed unasked: " + FirstDifference(actual, rows_));
}

// Compares the window with the expectation, takes the changes over into the model and clears the
// expectation. It can therefore run in the middle of an action too, as after a save that is loaded
// back.
void Workbench::CheckAfterAction()
{
    RethrowPending();
    CheckNoDialogOpen();
    // Must be back at -1 once no dialog is open, or the next new style would be taken for a change
    // of an old one.
    if (form_->EditStyle != -1) Fail("EditStyle is left at " + std::to_string(form_->EditStyle));
    CheckMessages();
    if (expect_.messageRequired && (!expect_.appended.empty() || expect_.rows))
        Fail("the soak run expected a failure and a change at once");

    // The table only grows, by the styles this action appended.
    const int32_t count = KXGRID::StylesCount();
    // Worked out before the model grows below: with 5 known styles and 1 appended, the table must
    // hold 6, and the new one has index 5.
    const size_t expected = styles_.size() + expect_.appended.size();
    if (size_t(count) != expected)
        Fail("the style table holds " + std::to_string(count) + " styles where " + std::to_string(expected) +
             " were expected");
    for (size_t k = 0; k < expect_.appended.size(); ++k) {
        const int32_t index = int32_t(styles_.size() + k);
        if (KXGRID::StyleAt(index) != expect_.appended[k])
            Fail("style " + std::to_string(index) + " is not the style committed or loaded: " +
                 Describe(KXGRID::StyleAt(index)) + " instead of " + Describe(expect_.appended[k]));
        if (form_->Combo1->itemText(index) != expect_.appendedEntries[k])
            Fail("the drop-down entry of style " + std::to_string(index) + " reads '" +
                 form_->Combo1->itemText(index).toStdString() + "', not '" + expect_.appendedEntries[k].toStdString() + "'");
    }
    for (const KXGRID::ListStyle& s : expect_.appended) styles_.push_back(s);
    // After a new or loaded style, the drop-down has to stand on the last entry.
    if (!expect_.appended.empty() && form_->Combo1->currentIndex() != count - 1)
        Fail("the style appended is not the one selected");
    if (expect_.replaced) {
        const auto& [index, style] = *expect_.replaced;
        if (KXGRID::StyleAt(index) != style)
            Fail("the changed style is not what the dialog showed: " + Describe(KXGRID::StyleAt(index)) + " instead of " +
                 Describe(style));
        styles_[size_t(index)] = style;
    }
    if (form_->Combo1->count() != count)
        Fail("the drop-down holds " + std::to_string(form_->Combo1->count()) + " entries for " + std::to_string(count) + " styles");
    const int32_t current = form_->MyList.CurrentStyle();
    if (current != form_->Combo1->currentIndex())
        Fail("the list shows style " + std::to_string(current) + " while the drop-down selects " +
             std::to_string(form_->Combo1->currentIndex()));
    // A column boundary dragged in the current style moves one TabStop.
    if (current >= 0 && current < count && KXGRID::StyleAt(current) != styles_[size_t(current)]) {
        // A difference in the current style is accepted when the action allows a drag and a single
        // TabStop moved. The model then takes over the new position, so the next action starts
        // from it.
        if (!expect_.boundaryDrag || !EqualButOneTabStop(KXGRID::StyleAt(current), styles_[size_t(current)]))
            Fail("the current style changed unasked: " + Describe(KXGRID::StyleAt(current)) + " instead of " +
                 Describe(styles_[size_t(current)]));
        styles_[size_t(current)] = KXGRID::StyleAt(current);
    }
    if (done_ % FullTableCheckEvery == 0) CheckStyles();

    CheckRows();
    if (form_->Rows.empty()) Fail("the list has no row 0");
    expect_ = Expect{};
    messagesBefore_ = messages_.size();
}

} // namespace soak
