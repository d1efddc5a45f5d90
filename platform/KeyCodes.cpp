#include "KeyCodes.h"

#include <QChar>

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr int16_t NoKey = 0;

// Keys whose virtual key code is not their character.
constexpr std::array<std::pair<int, int16_t>, 38> NamedKeys{{
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},      {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},  {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},      {Qt::Key_Left, 37},     {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},     {Qt::Key_Down, 40},     {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},   {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},      {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},  {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},    {Qt::Key_Period, 190},  {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
}};

// The number pad's own codes, for keys Qt reports with the keypad modifier.
constexpr std::array<std::pair<int, int16_t>, 6> KeypadKeys{{
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
}};

// On the Russian layout Qt reports the Cyrillic letter; Windows reports the
// key under it, which is the letter of the Latin layout at that place.
constexpr std::array<std::pair<char16_t, int16_t>, 33> CyrillicKeys{{
    {u'Й', 'Q'}, {u'Ц', 'W'}, {u'У', 'E'}, {u'К', 'R'}, {u'Е', 'T'}, {u'Н', 'Y'},
    {u'Г', 'U'}, {u'Ш', 'I'}, {u'Щ', 'O'}, {u'З', 'P'}, {u'Х', 219}, {u'Ъ', 221},
    {u'Ф', 'A'}, {u'Ы', 'S'}, {u'В', 'D'}, {u'А', 'F'}, {u'П', 'G'}, {u'Р', 'H'},
    {u'О', 'J'}, {u'Л', 'K'}, {u'Д', 'L'}, {u'Ж', 186}, {u'Э', 222}, {u'Я', 'Z'},
    {u'Ч', 'X'}, {u'С', 'C'}, {u'М', 'V'}, {u'И', 'B'}, {u'Т', 'N'}, {u'Ь', 'M'},
    {u'Б', 188}, {u'Ю', 190}, {u'Ё', 192},
}};

template <typename Table, typename Key>
int16_t Lookup(const Table& table, Key key)
{
    for (const auto& [from, code] : table)
        if (from == key)
            return code;
    return NoKey;
}

int16_t CyrillicKeyCode(int qtKey)
{
    if (qtKey < 0 || qtKey > 0xFFFF)
        return NoKey;
    const char16_t upper = QChar(char16_t(qtKey)).toUpper().unicode();
    return Lookup(CyrillicKeys, upper);
}

} // namespace

int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return int16_t(96 + (qtKey - Qt::Key_0));
    if (keypad) {
        if (const int16_t code = Lookup(KeypadKeys, qtKey); code != NoKey)
            return code;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return int16_t(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return int16_t(112 + (qtKey - Qt::Key_F1));
    if (const int16_t code = Lookup(NamedKeys, qtKey); code != NoKey)
        return code;
    return CyrillicKeyCode(qtKey);
}

int16_t TypedCharCode(int qtKey, const QString& text)
{
    // These keys type their control character whatever text the platform
    // attaches (synthetic and some native events carry none).
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Delete:
        return -1; // deletes, types nothing
    default:
        break;
    }
    if (text.size() != 1)
        return -1;
    const char16_t c = text.at(0).unicode();
    if (c >= 256 || c == 0x7F)
        return -1;
    return int16_t(c);
}

} // namespace platform
