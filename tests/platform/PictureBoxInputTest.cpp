#include "PlatformTestSupport.h"

#include "platform/InputState.h"
#include "platform/KeyCodes.h"
#include "platform/PictureBox.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::PictureBox;
using Calls = std::vector<std::string>;

namespace {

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
        {0x0142 /* ł */, {}, 'L'},    {0x03BB /* λ */, {}, platform::VkPacket},
        {Qt::Key_section, {}, platform::VkPacket}, {Qt::Key_VolumeUp, {}, 175},
        {Qt::Key_MediaPlay, {}, 179}, {Qt::Key_Super_L, {}, 91}, {Qt::Key_AltGr, {}, 18},
        {Qt::Key_Dead_Circumflex, {}, platform::VkNoName}, {Qt::Key_unknown, {}, platform::VkNoName},
        {0, {}, platform::VkNoName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::VirtualKeyCode(c.key, c.modifiers), c.code) << "Qt key 0x" << std::hex << c.key;
    // A key of code 0 that types a character is that character's key.
    EXPECT_EQ(platform::VirtualKeyCode(0, {}, QStringLiteral("ä")), 222);
    EXPECT_EQ(platform::VirtualKeyCode(Qt::Key_unknown, {}, QStringLiteral("!")), '1');
    EXPECT_EQ(platform::VirtualKeyCode(0, {}, QStringLiteral("\U0001F600")), platform::VkPacket);
}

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
        EXPECT_EQ(platform::TypedCharCode(c.key, c.text), c.code) << c.text.toStdString();
}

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
        EXPECT_EQ(platform::ButtonCode(c.buttons), c.code) << int(c.buttons);

    EXPECT_EQ(platform::ShiftState(Qt::NoModifier), 0);
    EXPECT_EQ(platform::ShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(platform::ShiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

class PictureBoxInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        box = new PictureBox;
        other = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(other);
        window.resize(300, 300);
        window.show();
        box->SetEvents(&log);
    }

    QWidget window;
    PictureBox* box = nullptr;
    QLineEdit* other = nullptr;
    platform_test::SurfaceLog log;
};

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
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    box->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    log.calls.clear();
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
        platform_test::SendKey(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(log.calls, (Calls{"down 40 0", "down 38 0", "down 40 0"}));
}

TEST_F(PictureBoxInput, SentKeyDownsArriveBeforeTheSendReturns)
{
    log.calls.clear();
    box->SendKeyDown(40);
    EXPECT_EQ(log.calls, Calls{"down 40 0"});
}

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
    EXPECT_EQ(log.calls, (Calls{"move 0 0 10 20", "move 1 0 12 21", "move 3 0 13 21", "up 2 0 13 21",
                                "up 1 2 14 22"}));

    log.calls.clear();
    box->ScaleMode(KXGRID::ScaleTwips);
    const int tpp = 1440 / box->logicalDpiX();
    SendMouse(box, QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(log.calls, Calls{"move 0 0 " + std::to_string(10 * tpp) + " " + std::to_string(20 * tpp)});
}

TEST_F(PictureBoxInput, WithoutAReceiverInputIsDropped)
{
    box->SetEvents(nullptr);
    log.calls.clear();
    platform_test::SendKey(box, Qt::Key_Down);
    platform_test::SendMouse(box, QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    box->SendKeyDown(38);
    box->resize(50, 50);
    EXPECT_TRUE(log.calls.empty());
}

} // namespace
