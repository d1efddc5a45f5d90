#include "colorlist/platform/KeyCodes.h"

#include <QChar>

#include <utility>

namespace colorlist {

namespace {

constexpr int16_t NoKey = 0;

using Entry = std::pair<int, int16_t>;

// Keys whose virtual key code is not their character.
constexpr Entry NamedKeys[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},        {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},      {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},        {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},        {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},          {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},         {Qt::Key_Up, 38},           {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},         {Qt::Key_Select, 41},       {Qt::Key_Printer, 42},
    {Qt::Key_Execute, 43},      {Qt::Key_Print, 44},        {Qt::Key_SysReq, 44},
    {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},       {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},         {Qt::Key_Super_L, 91},      {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},         {Qt::Key_Sleep, 95},        {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},  {Qt::Key_Back, 166},        {Qt::Key_Forward, 167},
    {Qt::Key_Refresh, 168},     {Qt::Key_Stop, 169},        {Qt::Key_Search, 170},
    {Qt::Key_Favorites, 171},   {Qt::Key_HomePage, 172},    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},  {Qt::Key_VolumeUp, 175},    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177}, {Qt::Key_MediaStop, 178}, {Qt::Key_MediaPlay, 179},
    {Qt::Key_MediaPause, 179},  {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_LaunchMail, 180},  {Qt::Key_LaunchMedia, 181}, {Qt::Key_Launch0, 182},
    {Qt::Key_Launch1, 183},     {Qt::Key_Play, 250},        {Qt::Key_Zoom, 251},
    // Punctuation: the VK_OEM code of its key on the US layout, shifted or not.
    {Qt::Key_Semicolon, 186},   {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},        {Qt::Key_Comma, 188},       {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},       {Qt::Key_Underscore, 189},  {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},     {Qt::Key_Slash, 191},       {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},   {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},   {Qt::Key_Backslash, 220},   {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // The shifted digits: the digit's key.
    {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},      {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},   {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// The number pad's own codes, for keys Qt reports with the keypad modifier.
constexpr Entry KeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

// On the Russian layout Qt reports the Cyrillic letter; Windows reports the
// key under it, which is the letter of the Latin layout at that place.
constexpr std::pair<char16_t, int16_t> CyrillicKeys[] = {
    {u'Й', 'Q'}, {u'Ц', 'W'}, {u'У', 'E'}, {u'К', 'R'}, {u'Е', 'T'}, {u'Н', 'Y'},
    {u'Г', 'U'}, {u'Ш', 'I'}, {u'Щ', 'O'}, {u'З', 'P'}, {u'Х', 219}, {u'Ъ', 221},
    {u'Ф', 'A'}, {u'Ы', 'S'}, {u'В', 'D'}, {u'А', 'F'}, {u'П', 'G'}, {u'Р', 'H'},
    {u'О', 'J'}, {u'Л', 'K'}, {u'Д', 'L'}, {u'Ж', 186}, {u'Э', 222}, {u'Я', 'Z'},
    {u'Ч', 'X'}, {u'С', 'C'}, {u'М', 'V'}, {u'И', 'B'}, {u'Т', 'N'}, {u'Ь', 'M'},
    {u'Б', 188}, {u'Ю', 190}, {u'Ё', 192},
};

// Letters that have a key of their own on the German and Nordic layouts,
// with the code Windows gives that key there.
// Then letters with a stroke, which Unicode does not decompose: their
// letter's key.
constexpr std::pair<char16_t, int16_t> EuropeanKeys[] = {
    {u'Ä', 222}, {u'Ö', 192}, {u'Ü', 186}, {u'ß', 219}, {u'Å', 221}, {u'Æ', 222}, {u'Ø', 192},
    {u'Ł', 'L'}, {u'Đ', 'D'}, {u'Œ', 'O'}, {u'Ħ', 'H'},
};

template <typename Table, typename Key>
int16_t Lookup(const Table& table, Key key)
{
    for (const auto& [from, code] : table)
        if (from == key)
            return code;
    return NoKey;
}

// A key that stands for a character: its letter's key, or the key of the
// letter it is made from ("é" is an "e" with an accent).
int16_t CharacterKeyCode(char32_t c)
{
    if (c > 0xFFFF)
        return VkPacket;
    const QChar upper = QChar(char16_t(c)).toUpper();
    const char16_t u = upper.unicode();
    if (u >= 'A' && u <= 'Z')
        return int16_t(u);
    if (u >= '0' && u <= '9')
        return int16_t(u);
    if (const int16_t code = Lookup(CyrillicKeys, u); code != NoKey)
        return code;
    if (const int16_t code = Lookup(EuropeanKeys, u); code != NoKey)
        return code;
    if (upper.isLetter()) {
        const QString base = upper.decomposition();
        if (!base.isEmpty() && base.at(0).unicode() != u)
            return CharacterKeyCode(base.at(0).unicode());
    }
    return VkPacket;
}

} // namespace

int16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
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
    // Below Qt's own key range a key is the Unicode character it stands for.
    if (qtKey > 0 && qtKey < Qt::Key_Escape)
        return CharacterKeyCode(char32_t(qtKey));
    if ((qtKey == 0 || qtKey == Qt::Key_unknown) && !text.isEmpty()) {
        const char32_t c = text.at(0).isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : char32_t(text.at(0).unicode());
        if (c >= 0x20 && c != 0x7F)
            return VirtualKeyCode(int(QChar::toUpper(c)), modifiers);
    }
    return VkNoName;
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

} // namespace colorlist
