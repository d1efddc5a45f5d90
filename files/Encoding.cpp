#include "colorlist/files/Encoding.h"

#include "colorlist/files/Cp1251.h"
#include "colorlist/files/Utf8.h"

#include <bitset>
#include <cstring>
#include <string>

namespace colorlist::Encoding {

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

// IsUsual of every code point of a two-byte form, looked up once.
const std::bitset<0x800>& UsualTwoByte()
{
    static const std::bitset<0x800> usual = [] {
        std::bitset<0x800> bits;
        for (char32_t code = 0x80; code < 0x800; ++code) bits[code] = IsUsual(code);
        return bits;
    }();
    return usual;
}

// The second byte of a two-byte sequence that, read as Windows-1251, is an
// opening quote mark. Run into the word before it, a space lost in typing
// ("ООО«Ромашка»"), it is the one symbol Russian text puts right after a
// capital letter. A closing quote after a capital ("«ТОР»") needs an opening
// one before it, which is a stray byte unless it too follows a capital.
bool IsQuoteAfterCapital(unsigned char second) { return second == 0xABu; }

} // namespace

Evidence& Evidence::operator+=(const Evidence& other)
{
    validSequences += other.validSequences;
    usualCharacters += other.usualCharacters;
    tellingSequences += other.tellingSequences;
    invalidBytes += other.invalidBytes;
    byteOrderMark = byteOrderMark || other.byteOrderMark;
    return *this;
}

bool StartsWithByteOrderMark(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

Evidence Survey(std::string_view text)
{
    Evidence evidence;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        // Most of a row file is ASCII: skip it a word at a time.
        while (size - i >= 8) {
            uint64_t w;
            std::memcpy(&w, data + i, sizeof w);
            if (w & HighBits) break;
            i += 8;
        }
        if (i >= size) break;
        const unsigned char lead = data[i];
        if (lead < 0x80u) {
            ++i;
        } else if (lead < 0xC2u) {
            // A continuation byte with no lead, or the lead of an overlong form.
            ++evidence.invalidBytes;
            ++i;
        } else if (lead < 0xE0u) {
            // Two-byte forms, Cyrillic among them, decided here: most
            // non-ASCII bytes of a Russian file, in either encoding, end up
            // in this branch.
            if (i + 1 < size && (data[i + 1] & 0xC0u) == 0x80u) {
                ++evidence.validSequences;
                const char32_t code = static_cast<char32_t>(((lead & 0x1Fu) << 6) | (data[i + 1] & 0x3Fu));
                if (UsualTwoByte()[code]) {
                    ++evidence.usualCharacters;
                    if (!IsQuoteAfterCapital(data[i + 1])) ++evidence.tellingSequences;
                }
                i += 2;
            } else {
                ++evidence.invalidBytes;
                ++i;
            }
        } else {
            const Utf8::Char c = Utf8::DecodeFirst(text.substr(i));
            if (c.ok) {
                ++evidence.validSequences;
                ++evidence.tellingSequences; // a small letter and two or three symbols
                if (IsUsual(c.code)) ++evidence.usualCharacters;
            } else {
                ++evidence.invalidBytes;
            }
            i += c.length;
        }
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

bool DecidedWhatever(const Evidence& evidence, uint64_t bytesLeft)
{
    if (evidence.byteOrderMark) return true;
    // Every two bytes left could at best be one more valid sequence.
    const uint64_t mostValid = evidence.validSequences + bytesLeft / 2;
    return evidence.invalidBytes * ValidPerInvalid > mostValid;
}

Kind Decide(const Evidence& evidence)
{
    if (evidence.byteOrderMark) return Kind::Utf8;
    const bool nearlyAllValid = evidence.invalidBytes * ValidPerInvalid <= evidence.validSequences;
    const bool enough =
        evidence.usualCharacters >= UsualNeeded || evidence.tellingSequences >= TellingNeeded;
    return nearlyAllValid && enough ? Kind::Utf8 : Kind::Windows1251;
}

} // namespace colorlist::Encoding
