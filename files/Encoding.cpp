#include "files/Encoding.h"

#include "files/Cp1251.h"
#include "files/Utf8.h"

#include <cstring>
#include <string>

namespace Encoding {

namespace {

constexpr uint64_t HighBits = 0x8080808080808080ull;

// Characters that Windows-1251 holds above ASCII (its unassigned byte,
// read as the control U+0098, aside): what Russian text in UTF-8 is made of.
bool IsUsual(char32_t code)
{
    if (code < 0xA0u) return false;
    std::string text;
    Utf8::Append(text, code);
    return Cp1251::FirstCharCode(text) >= 0x80;
}

} // namespace

Evidence& Evidence::operator+=(const Evidence& other)
{
    validSequences += other.validSequences;
    usualCharacters += other.usualCharacters;
    invalidBytes += other.invalidBytes;
    byteOrderMark = byteOrderMark || other.byteOrderMark;
    return *this;
}

bool StartsWithByteOrderMark(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

Evidence Survey(std::string_view text)
{
    Evidence evidence;
    size_t i = 0;
    while (i < text.size()) {
        // Most of a row file is ASCII: skip it a word at a time.
        while (text.size() - i >= 8) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, sizeof w);
            if (w & HighBits) break;
            i += 8;
        }
        if (i >= text.size()) break;
        if (static_cast<unsigned char>(text[i]) < 0x80u) {
            ++i;
            continue;
        }
        const Utf8::Char c = Utf8::DecodeFirst(text.substr(i));
        if (c.ok) {
            ++evidence.validSequences;
            // Cyrillic letters are nearly all a Russian file holds: no
            // table look-up for them.
            if ((c.code >= 0x0410u && c.code <= 0x044Fu) || IsUsual(c.code)) ++evidence.usualCharacters;
        } else {
            ++evidence.invalidBytes;
        }
        i += c.length;
    }
    return evidence;
}

Evidence SurveyFile(std::string_view text)
{
    const bool mark = StartsWithByteOrderMark(text);
    Evidence evidence = Survey(mark ? text.substr(3) : text);
    evidence.byteOrderMark = mark;
    return evidence;
}

Kind Decide(const Evidence& evidence)
{
    if (evidence.byteOrderMark) return Kind::Utf8;
    const bool nearlyAllValid = evidence.invalidBytes * ValidPerInvalid <= evidence.validSequences;
    const bool enough = evidence.usualCharacters >= UsualNeeded;
    return nearlyAllValid && enough ? Kind::Utf8 : Kind::Windows1251;
}

} // namespace Encoding
