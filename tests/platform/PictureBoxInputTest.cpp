/*
 * Sends key, mouse and wheel events to real Qt widgets and checks what reaches the code behind
 * them. The first tests take the pure conversions, from Qt keys, texts, buttons and modifiers to
 * small integer codes. The next ones attach a log to a picture box and compare the lines it
 * gathers, in order, with the expected ones. The later ones put a ColorList on a picture box and a
 * scroll bar and read its callbacks, its tab stops and the pixels of the kept image. Styles and
 * the highlighted item live in globals of KXGRID, so the list tests reset the styles around their
 * work. The last tests destroy list and widgets in either order, which must leave neither calling
 * the other.
 */
#include "PlatformTestSupport.h"

#include "colorlist/control/ColorList.h"
#include "colorlist/engine/KXGRID.h"
#include "colorlist/platform/InputState.h"
#include "colorlist/platform/KeyCodes.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"
#include "colorlist/engine/StyleTesting.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

using namespace colorlist;

using colorlist::PictureBox;
using Calls = std::vector<std::string>;

namespace {

// The keypad modifier gives some keys another code: 5 becomes 96 + 5 = 101 and minus 109 instead
// of 189, while an arrow keeps 38. Shift leaves a letter's code as it is. A Cyrillic character
// stands for the key it sits on in the Russian layout, in either case: Й is Q, ф is A.
TEST(KeyCodes, QtKeysBecomeWindowsVirtualKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int16_t code;
    } cases[] = {
        {Qt::Key_Up, {}, 38},         {Qt::Key_Down, {}, 40},      {Qt::Key_Left, {}, 37},
        {Qt::Key_Right, {}, 39},      {Qt::Key_PageUp, {}, 33},    {Qt::Key_PageDown, {}, 34},
        {Qt::Key_Home, {}, 36},       {Qt::Key_End, {}, 35},       {Qt::Key_Return, {}, 13},
        {Qt::Key_Enter, {}, 13},      {Qt::Key_Space, {}, 32},     {Qt::Key_Escape, {}, 27},
        {Qt::Key_Tab, {}, 9},         {Qt::Key_Backspace, {}, 8},  {Qt::Key_Delete, {}, 46},
        {Qt::Key_A, {}, 'A'},         {Qt::Key_Z, {}, 'Z'},        {Qt::Key_A, Qt::ShiftModifier, 'A'},
        {Qt::Key_0, {}, '0'},         {Qt::Key_9, {}, '9'},        {Qt::Key_F1, {}, 112},
        {Qt::Key_F12, {}, 123},       {Qt::Key_Shift, {}, 16},     {Qt::Key_Control, {}, 17},
        {Qt::Key_Up, Qt::KeypadModifier, 38}, {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Minus, {}, 189},     {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {0x0419 /* Й */, {}, 'Q'},    {0x0444 /* ф */, {}, 'A'},   {0x0416 /* Ж */, {}, 186},
        // Every key has a code: punctuation, shifted or not, its key's VK_OEM
        // code on the US layout; letters with diacritics their key on the
        // German and Nordic layouts or their letter's; media keys theirs.
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'}, {Qt::Key_Less, {}, 188}, {Qt::Key_Greater, {}, 190},
        {Qt::Key_Question, {}, 191},  {Qt::Key_Colon, {}, 186},    {Qt::Key_QuoteDbl, {}, 222},
        {Qt::Key_Asterisk, {}, '8'},  {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Adiaeresis, {}, 222}, {Qt::Key_Odiaeresis, {}, 192}, {Qt::Key_Udiaeresis, {}, 186},
        {Qt::Key_ssharp, {}, 219},    {Qt::Key_Eacute, {}, 'E'},   {Qt::Key_Ccedilla, {}, 'C'},
        {0x0142 /* ł */, {}, 'L'},    {0x03BB /* λ */, {}, colorlist::VkPacket},
        {Qt::Key_section, {}, colorlist::VkPacket}, {Qt::Key_VolumeUp, {}, 175},
        {Qt::Key_MediaPlay, {}, 179}, {Qt::Key_Super_L, {}, 91}, {Qt::Key_AltGr, {}, 18},
        {Qt::Key_Dead_Circumflex, {}, colorlist::VkNoName}, {Qt::Key_unknown, {}, colorlist::VkNoName},
        {0, {}, colorlist::VkNoName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorlist::VirtualKeyCode(c.key, c.modifiers), c.code) << "Qt key 0x" << std::hex << c.key;
    // A key of code 0 that types a character is that character's key.
    EXPECT_EQ(colorlist::VirtualKeyCode(0, {}, QStringLiteral("ä")), 222);
    // The text decides for Key_unknown just as for 0, and a shifted character leads back to its
    // key's unshifted code: "!" to the key of 1.
    EXPECT_EQ(colorlist::VirtualKeyCode(Qt::Key_unknown, {}, QStringLiteral("!")), '1');
    // This character takes two UTF-16 units and has no key on a layout, so it ends at the same
    // code as λ and § above.
    EXPECT_EQ(colorlist::VirtualKeyCode(0, {}, QStringLiteral("\U0001F600")), colorlist::VkPacket);
}

// A result of -1 means that the key types nothing to report. Having text is not enough: Delete
// brings "\x7f" and still gives -1, and so does ж, whereas é gives 0xE9. The other way round,
// Enter, Space, Escape and Backspace give their character even when Qt sends no text.
TEST(KeyCodes, TypedCharacters)
{
    struct Case {
        int key;
        QString text;
        int16_t code;
    } cases[] = {
        {Qt::Key_Return, QStringLiteral("\r"), 13}, {Qt::Key_Enter, QString(), 13},
        {Qt::Key_Space, QString(), 32},             {Qt::Key_Space, QStringLiteral(" "), 32},
        {Qt::Key_A, QStringLiteral("a"), 'a'},      {Qt::Key_A, QStringLiteral("A"), 'A'},
        {Qt::Key_Escape, QString(), 27},            {Qt::Key_Backspace, QString(), 8},
        {Qt::Key_1, QStringLiteral("!"), '!'},      {0xC9, QStringLiteral("é"), 0xE9},
        {Qt::Key_Up, QString(), -1},                {Qt::Key_Delete, QStringLiteral("\x7f"), -1},
        {0x0416, QStringLiteral("ж"), -1},          {Qt::Key_F1, QString(), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorlist::TypedCharCode(c.key, c.text), c.code) << c.text.toStdString();
}

// Both codes are sums of bits, so a combination stays readable: left 1, right 2 and middle 4 make
// 7 together. A button outside these three adds nothing.
TEST(InputState, ButtonsAndShiftAreSummed)
{
    struct Case {
        Qt::MouseButtons buttons;
        int16_t code;
    } buttons[] = {
        {Qt::NoButton, 0},
        {Qt::LeftButton, 1},
        {Qt::RightButton, 2},
        {Qt::MiddleButton, 4},
        {Qt::LeftButton | Qt::RightButton, 3},
        {Qt::LeftButton | Qt::MiddleButton | Qt::RightButton, 7},
        {Qt::BackButton, 0},
    };
    for (const auto& c : buttons)
        EXPECT_EQ(colorlist::ButtonCode(c.buttons), c.code) << int(c.buttons);

    // Shift counts 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5. The keypad modifier adds
    // nothing, which leaves 2 for Ctrl with it.
    EXPECT_EQ(colorlist::ShiftState(Qt::NoModifier), 0);
    EXPECT_EQ(colorlist::ShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(colorlist::ShiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

// The surface's notifications with the presses among them.
struct InputLog : platform_test::SurfaceLog {
    // Typed characters are logged with the word "press" too. The two are told apart by their
    // numbers: a character has one, as in "press 13", a mouse press has four, button, shift, x and
    // y, as in "press 1 0 10 20".
    void OnMouseDown(int16_t button, int16_t shift, float x, float y) override
    {
        calls.push_back("press " + std::to_string(button) + " " + std::to_string(shift) + " " +
                        platform_test::Num(x) + " " + platform_test::Num(y));
    }
    // Lets a test see that the surface has let go of this receiver, either because it was
    // destroyed or because another receiver took its place.
    void OnSurfaceGone(KXGRID::Surface&) override { calls.push_back("gone"); }
};

// The line edit gives the focus somewhere else to go, without which the arrow key test would prove
// nothing. Members are destroyed from the last to the first, so the log goes before the window and
// its picture box; the box must cope with that at the end of each test.
class PictureBoxInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        box = new PictureBox;
        other = new QLineEdit;
        // Adding a widget to the layout makes it a child of the window, which then deletes it. The
        // pointers box and other own nothing.
        layout->addWidget(box);
        layout->addWidget(other);
        window.resize(300, 300);
        window.show();
        // The log is attached after the window is shown, and the tests still clear it before they
        // act, so that their expectations hold nothing but what they caused.
        box->SetEvents(&log);
    }

    QWidget window;
    PictureBox* box = nullptr;
    QLineEdit* other = nullptr;
    InputLog log;
};

// The key-down carries the key's code and the shift state, the press the character: the A key
// gives 65 first and then 97 for "a". Arrows type nothing and so have no press line.
TEST_F(PictureBoxInput, KeysGiveKeyDownThenTheTypedCharacter)
{
    log.calls.clear();
    platform_test::SendKey(box, Qt::Key_Down);
    platform_test::SendKey(box, Qt::Key_Up, {}, Qt::ShiftModifier);
    platform_test::SendKey(box, Qt::Key_Return, QStringLiteral("\r"));
    platform_test::SendKey(box, Qt::Key_Space, QStringLiteral(" "));
    platform_test::SendKey(box, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(log.calls, (Calls{"down 40 0", "down 38 1", "down 13 0", "press 13", "down 32 0", "press 32",
                                "down 65 0", "press 97"}));
}

TEST_F(PictureBoxInput, ArrowKeysStayWithTheList)
{
    // Qt reports a focus widget only within the active window, so the window is made active before
    // the focus is set and asserted.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    box->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    log.calls.clear();
    // The focus widget is asked for anew before each key. Had an arrow moved the focus to the line
    // edit, the following keys would go there and be absent from the log.
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
        platform_test::SendKey(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(log.calls, (Calls{"down 40 0", "down 38 0", "down 40 0"}));
}

// No event loop runs between the call and the check, so a posted event would still be waiting and
// the log would be empty.
TEST_F(PictureBoxInput, SentKeyDownsArriveBeforeTheSendReturns)
{
    log.calls.clear();
    box->SendKeyDown(40);
    EXPECT_EQ(log.calls, Calls{"down 40 0"});
}

// A move reports the sum of the buttons held, hence 3 with left and right down. A press or a
// release reports the one button that changed, whatever else is held.
TEST_F(PictureBoxInput, MouseReportsButtonsAndPositionsInTheScaleUnit)
{
    log.calls.clear();
    box->ScaleMode(KXGRID::ScalePixels);
    using platform_test::SendMouse;
    SendMouse(box, QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    SendMouse(box, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, {12, 21}, Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, {13, 21}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    // Releasing the right button while the left stays down reports the right one.
    SendMouse(box, QEvent::MouseButtonRelease, {13, 21}, Qt::RightButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {14, 22}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(log.calls, (Calls{"move 0 0 10 20", "press 1 0 10 20", "move 1 0 12 21", "move 3 0 13 21",
                                "up 2 0 13 21", "up 1 2 14 22"}));

    // Qt gives the release of a press made here to this widget even outside.
    log.calls.clear();
    SendMouse(box, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {-30, 900}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log.calls, (Calls{"press 1 0 10 20", "up 1 0 -30 900"}));

    log.calls.clear();
    box->ScaleMode(KXGRID::ScaleTwips);
    // An inch has 1440 twips. At 96 dots per inch that makes 15 to the pixel, so the move to 10,20
    // is logged as 150,300. The division is whole, so expected positions are multiples of a whole
    // number.
    const int tpp = 1440 / box->logicalDpiX();
    SendMouse(box, QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(log.calls, Calls{"move 0 0 " + std::to_string(10 * tpp) + " " + std::to_string(20 * tpp)});
}

// A key-down is reported even where no character follows. The key of ж comes with code 0 and is
// found by its text as 186, but has no press line; the volume key has no text at all. "ä" has
// both, 222 and then 228.
TEST_F(PictureBoxInput, EveryKeyGoesDown)
{
    log.calls.clear();
    platform_test::SendKey(box, Qt::Key_Exclam, QStringLiteral("!"), Qt::ShiftModifier);
    platform_test::SendKey(box, Qt::Key_Less, QStringLiteral("<"), Qt::ShiftModifier);
    platform_test::SendKey(box, Qt::Key_Adiaeresis, QStringLiteral("ä"));
    platform_test::SendKey(box, 0, QStringLiteral("ж"));
    platform_test::SendKey(box, Qt::Key_VolumeUp);
    EXPECT_EQ(log.calls, (Calls{"down 49 1", "press 33", "down 188 1", "press 60", "down 222 0", "press 228",
                                "down 186 0", "down 175 0"}));
}

TEST_F(PictureBoxInput, WithoutAReceiverInputIsDropped)
{
    box->SetEvents(nullptr);
    // Cleared after detaching, so that whatever the log hears at the parting does not count.
    log.calls.clear();
    platform_test::SendKey(box, Qt::Key_Down);
    platform_test::SendMouse(box, QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    box->SendKeyDown(38);
    box->resize(50, 50);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(PictureBoxInput, AReceiverAndItsSurfaceMayGoInEitherOrder)
{
    log.calls.clear();
    // The receiver goes first: the surface lets go of it by itself.
    {
        // Attaching first replaces log as the receiver. At the closing brace first is destroyed
        // while still attached, and the input sent next would call a dead object if the box had
        // kept its pointer.
        InputLog first;
        box->SetEvents(&first);
    }
    platform_test::SendKey(box, Qt::Key_Down);
    platform_test::SendMouse(box, QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);

    // Another receiver takes over: the one before is told.
    InputLog second;
    box->SetEvents(&second);
    // The single line comes from first taking the place of log. Neither the input sent since nor
    // the arrival of second may add another.
    EXPECT_EQ(log.calls, Calls{"gone"});
    // The surface goes first: its receiver is told, and hears nothing more.
    second.calls.clear();
    // Deleting a child takes it out of its parent, so the window does not delete it a second time.
    // The pointer is cleared to keep the fixture from holding a dead one.
    delete box;
    box = nullptr;
    EXPECT_EQ(second.calls, Calls{"gone"});
}

// ---- The list on the real widgets ----------------------------------------

// A ColorList on a real picture box and scroll bar, with Qt's own events:
// three columns at 20, 100 and 200, groups of four one-line items.
class ListOnWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Styles and the highlighted item are global and outlive a test, so they are set back
        // before the list builds its own.
        KXGRID::ResetStylesForTesting();
        KXGRID::HighlightItem = -1;
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        box = new colorlist::PictureBox;
        bar = new colorlist::VScrollBar;
        layout->addWidget(box);
        layout->addWidget(bar);
        window.resize(420, 300);
        window.show();

        for (int i = 0; i < 302; ++i)
            rows.push_back("r" + std::to_string(i) + Sep + "name" + std::to_string(i) + Sep + std::to_string(i));
        list.ColsSeparator(Sep);
        list.SetObjects(*box, *bar);
        // The list goes on reading this very vector: tests change rows and then call no more than
        // Refresh or Start.
        list.SetArray(rows);
        list.CreateStyle(4, 3);
        list.AddStyleColors(Grid, Hdr, Sel, 0x808080, 0x404040);
        list.AddItemStyle(0, false, 0, false, false, false, {}, {}, 20);
        list.AddItemStyle(1, false, 0, false, false, false, {}, {}, 100);
        list.AddItemStyle(2, false, 0, false, false, false, {}, {}, 200);
        list.CurrentStyle(0);
        list.Start();
        list.Refresh();
        // The callbacks are set after the first Start and Refresh, so events is still empty when a
        // test begins.
        list.Click = [this](int32_t i, uint8_t c) { events.push_back("Click " + std::to_string(i) + " " + std::to_string(c)); };
        list.KeyDown = [this](int32_t i) { events.push_back("KeyDown " + std::to_string(i)); };
        list.MouseMove = [this](int32_t i) { events.push_back("MouseMove " + std::to_string(i)); };
        list.Scroll = [this](int32_t i) { events.push_back("Scroll " + std::to_string(i)); };
        // Measured from the font in use, so it differs between machines; tests derive their rows
        // from it. It must be above zero because a test divides by it.
        E = int(KXGRID::ItemHeight(*box, rows, 0));
        ASSERT_GT(E, 0);
    }
    // Runs while the list and the widgets are still alive, since the members are destroyed after
    // it.
    void TearDown() override
    {
        list.List_MouseWheel(false);
        list.ScrollBar_MouseWheel(false);
    }

    int32_t TabStop(int column) const { return KXGRID::StyleAt(0).Columns[size_t(column)].TabStop; }
    // The middle of a slot, away from its edges: with E = 16, slot 2 gives 2 * 16 + 8 = 40.
    int SlotY(int slot) const { return slot * E + E / 2; }
    // Reads the kept image and not the screen, so it sees what has been settled into the picture.
    KXGRID::Color Shown(int x, int y) const { return platform_test::PixelAt(box->PersistentImage(), x, y); }

    // These four follow Qt's rule for the two button arguments, the one that changed and those
    // held afterwards. A press names its button in both, a release no longer lists it as held, and
    // a move names no change; Drag and Hover differ just in the held left button.
    void Press(QPoint p) { platform_test::SendMouse(box, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void Drag(QPoint p) { platform_test::SendMouse(box, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint p) { platform_test::SendMouse(box, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    void Hover(QPoint p) { platform_test::SendMouse(box, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }

    static constexpr KXGRID::Color Grid = 0xEEEEEE, Hdr = 0xDDDDDD, Sel = 0x00FFFF;
    const std::string Sep = "\x1b";
    QWidget window;
    colorlist::PictureBox* box = nullptr;
    colorlist::VScrollBar* bar = nullptr;
    // rows and events stand above list so that they outlive it: the list reads the one, and its
    // callbacks write to the other.
    std::vector<std::string> rows;
    std::vector<std::string> events;
    int E = 0;
    ColorList list; // last: goes first, as in a window that owns its list
};

// The boundary of column 1 starts at 100. The press alone must pick it up, as the first motion is
// already far from it. The line is drawn two pixels left of the tab stop, so a stop at 160 shows
// at 158.
TEST_F(ListOnWidgets, AQuickDragTakesTheGripAtThePressAndEndsAtTheRelease)
{
    const int y = SlotY(2);
    Press({100, y});
    Drag({160, y}); // the first motion already 60 pixels past the grip
    EXPECT_TRUE(list.Dragging());
    EXPECT_EQ(TabStop(1), 160);
    Release({160, y});
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(TabStop(1), 160);
    EXPECT_EQ(Shown(158, y), 0x808080) << "settled into the persistent image";
    EXPECT_TRUE(events.empty()) << "a drag is no click";

    // A press away from the grips never drags.
    Press({130, y});
    // Both motions stay on item 2, so MouseMove comes once. The click's column is the number of
    // tab stops at or left of the pointer: at 60 that is the stop at 20 alone, hence 1.
    Drag({101, y});
    Drag({60, y});
    Release({60, y});
    EXPECT_EQ(TabStop(1), 160);
    EXPECT_EQ(TabStop(0), 20);
    EXPECT_EQ(events, (std::vector<std::string>{"MouseMove 2", "Click 2 1"})) << "hover, as designed";
}

TEST_F(ListOnWidgets, ADragReleasedOutsideEndsThereClampedAndHoverWorksAtOnce)
{
    const int y = SlotY(3);
    // One pixel beside the boundary at 100 still takes the grip. The drag then runs past the right
    // edge, where the stop is held at the last pixel, width - 1, and its line shows two pixels
    // before that.
    Press({101, y});
    Drag({600, y});
    Release({600, y + 400});
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(TabStop(1), box->width() - 1);
    EXPECT_EQ(Shown(box->width() - 3, SlotY(5)), 0x808080);
    EXPECT_TRUE(events.empty());

    // Back over the list the boundary stays, and the row under the pointer
    // lights up.
    Hover({50, SlotY(5)});
    EXPECT_EQ(TabStop(1), box->width() - 1);
    EXPECT_EQ(events, std::vector<std::string>{"MouseMove 5"});
    EXPECT_EQ(Shown(50, SlotY(5)), Sel);

    Press({201, y});
    Drag({150, y});
    // The last motion was at 150, so the 0 comes from the position of the release itself, clamped
    // at the left edge. Boundaries do not hold each other back: column 2 ends at 0 although column
    // 1 stands at the far right.
    Release({-40, y});
    EXPECT_EQ(TabStop(2), 0);
}

TEST_F(ListOnWidgets, OnlyAReleaseOnAShownItemClicks)
{
    // Pixels run from 0 to height - 1 and width - 1, so the points at exactly height() and width()
    // are the first ones outside.
    const int below = box->height() + 10;
    const std::vector<QPoint> outside = {{150, below}, {150, box->height()}, {box->width(), SlotY(1)},
                                         {box->width() + 30, SlotY(1)}, {-1, SlotY(1)}, {150, -5}};
    for (const QPoint p : outside) {
        Press({150, SlotY(1)});
        Release(p);
    }
    EXPECT_TRUE(events.empty());
    // The same press with a release on the item does click, which shows that the silence before
    // was not a deaf list. At 150 the stops 20 and 100 are passed, hence column 2.
    Press({150, SlotY(1)});
    Release({150, SlotY(1)});
    EXPECT_EQ(events, std::vector<std::string>{"Click 1 2"});
}

TEST_F(ListOnWidgets, PageKeysAndEveryOtherKey)
{
    box->setFocus();
    // With E = 16 and a box 300 high, 18 slots fit. Page Down then reports item 18, End the last
    // item, 301, and Page Up 301 - 18 = 283.
    const int page = box->height() / E; // the slots that fit wholly
    using platform_test::SendKey;
    SendKey(box, Qt::Key_PageDown);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "KeyDown " + std::to_string(page));
    SendKey(box, Qt::Key_End);
    EXPECT_EQ(events.back(), "KeyDown 301");
    // The list has scrolled by now, so the row is found through the selected slot and not the
    // item's number.
    EXPECT_EQ(Shown(300, (list.SelectedSlot()) * E + E / 2), Sel);
    SendKey(box, Qt::Key_PageUp);
    EXPECT_EQ(events.back(), "KeyDown " + std::to_string(301 - page));
    SendKey(box, Qt::Key_Home);
    EXPECT_EQ(events.back(), "KeyDown 0");
    EXPECT_EQ(bar->Value(), 0);

    // Keys that do not move the selection still raise KeyDown, each time with the selected item,
    // here 0.
    events.clear();
    SendKey(box, Qt::Key_Exclam, QStringLiteral("!"), Qt::ShiftModifier);
    SendKey(box, Qt::Key_Less, QStringLiteral("<"), Qt::ShiftModifier);
    SendKey(box, Qt::Key_Adiaeresis, QStringLiteral("ä"));
    EXPECT_EQ(events, (std::vector<std::string>{"KeyDown 0", "KeyDown 0", "KeyDown 0"}));
}

// Refresh draws the rows without the highlight. A list that ignored a move to the position it
// already knew would leave the row dark, so the second Hover must both report and light it.
TEST_F(ListOnWidgets, AfterARedrawAMoveOfNoDistanceLightsTheRowAgain)
{
    const QPoint at(300, SlotY(4));
    Hover(at);
    ASSERT_EQ(Shown(at.x(), at.y()), Sel);
    rows[4] = "edited" + Sep + "x" + Sep + "1";
    list.Refresh();
    EXPECT_NE(Shown(at.x(), at.y()), Sel);
    events.clear();
    Hover(at);
    EXPECT_EQ(events, std::vector<std::string>{"MouseMove 4"});
    EXPECT_EQ(Shown(at.x(), at.y()), Sel);
}

TEST_F(ListOnWidgets, AClickOnAColumnAfterABoundaryDraggedBelowZeroReportsThatColumn)
{
    // A drag stops at 0, so the negative stop is set directly. The stops are then out of order, 5,
    // -3 and 230, and a click at 260 must still find the third column.
    KXGRID::SetTabStop(0, 5, 0);
    KXGRID::SetTabStop(1, -3, 0);
    KXGRID::SetTabStop(2, 230, 0);
    list.Refresh();
    Press({260, SlotY(1)});
    Release({260, SlotY(1)});
    EXPECT_EQ(events, std::vector<std::string>{"Click 1 3"});
}

// Items come in groups of four rows, so 1000 rows give a maximum of 250 and 3000 rows 750. The
// range must follow after Refresh alone as well as after Start, and Qt's own maximum must agree
// with Max.
TEST_F(ListOnWidgets, TheScrollRangeFollowsTheRowsForPrograms)
{
    const std::string row = rows[5];
    rows.resize(1000, row);
    list.Start();
    EXPECT_EQ(bar->Max(), 250);
    rows.resize(3000, row);
    list.Refresh();
    EXPECT_EQ(bar->Max(), 750);
    EXPECT_EQ(bar->maximum(), 750);
}

// ---- Lifetimes -----------------------------------------------------------

// The natural order of a main(): the list declared before the widgets, so
// that the widgets go first.
TEST(ListLifetime, TheWidgetsMayGoFirst)
{
    std::vector<std::string> rows = {"a|1", "b|2"};
    ColorList list;
    int clicks = 0;
    list.Click = [&](int32_t, uint8_t) { ++clicks; };
    {
        // The window owns both widgets, so the end of this block destroys them while the list is
        // still bound and both wheel hooks are on.
        QWidget window;
        auto* box = new colorlist::PictureBox(&window);
        auto* bar = new colorlist::VScrollBar(&window);
        box->resize(200, 100);
        list.ColsSeparator("|");
        list.SetObjects(*box, *bar);
        list.SetArray(rows);
        KXGRID::ResetStylesForTesting();
        list.CreateStyle(1, 2);
        list.CurrentStyle(0);
        list.Start();
        list.List_MouseWheel(true);
        list.ScrollBar_MouseWheel(true);
        window.show();
        platform_test::SendMouse(box, QEvent::MouseButtonPress, {50, 5}, Qt::LeftButton, Qt::LeftButton);
        platform_test::SendMouse(box, QEvent::MouseButtonRelease, {50, 5}, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(clicks, 1);
    }
    // Destroying the widgets must also clear the global window handles, or the hooks would go on
    // pointing at windows that are gone.
    EXPECT_EQ(KXGRID::ListWnd, nullptr);
    EXPECT_EQ(KXGRID::ScrollWnd, nullptr);
    // Without them the list does nothing, and nothing it does reaches them.
    list.Refresh();
    list.Start();
    list.CurrentStyle(0);
    list.List_MouseWheel(false);
    list.ScrollBar_MouseWheel(false);
    EXPECT_EQ(list.TopItem(), 0);

    // Bound anew, it works again.
    colorlist::PictureBox box;
    colorlist::VScrollBar bar;
    box.resize(200, 100);
    list.SetObjects(box, bar);
    // Style 0 is still in the global table, as nothing has reset it since; it needs choosing again
    // but not creating.
    list.CurrentStyle(0);
    list.Start();
    platform_test::SendMouse(&box, QEvent::MouseButtonPress, {50, 5}, Qt::LeftButton, Qt::LeftButton);
    platform_test::SendMouse(&box, QEvent::MouseButtonRelease, {50, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 2);
    // Leaves no style behind for the tests that run after this one.
    KXGRID::ResetStylesForTesting();
} // the widgets go first again

// Nothing is compared here: the test passes if none of the input, scroll and resize calls after
// the inner block reaches the destroyed list. The hooks are left on in the block so that the
// list's own end has to deal with them.
TEST(ListLifetime, TheListMayGoFirst)
{
    std::vector<std::string> rows = {"a|1", "b|2"};
    QWidget window;
    auto* box = new colorlist::PictureBox(&window);
    auto* bar = new colorlist::VScrollBar(&window);
    box->resize(200, 100);
    window.show();
    {
        ColorList list;
        list.SetObjects(*box, *bar);
        list.SetArray(rows);
        KXGRID::ResetStylesForTesting();
        list.CreateStyle(1, 2);
        list.CurrentStyle(0);
        list.Start();
        list.List_MouseWheel(true);
        list.ScrollBar_MouseWheel(true);
    }
    // The widgets report to no one, hooked or not.
    using platform_test::SendMouse;
    SendMouse(box, QEvent::MouseButtonPress, {100, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, {100, 5}, Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {100, 5}, Qt::LeftButton, Qt::NoButton);
    platform_test::SendKey(box, Qt::Key_Down);
    platform_test::SendWheel(box, -120);
    platform_test::SendWheel(bar, -120);
    bar->Value(1);
    box->resize(150, 80);
    KXGRID::UnhookList(box->hWnd());
    KXGRID::UnhookScroll(bar->hWnd());
    KXGRID::ResetStylesForTesting();
}

} // namespace
