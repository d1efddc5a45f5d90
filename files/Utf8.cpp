/*
 * Decodes, checks, repairs and writes UTF-8. DecodeFirst applies the strict rules: the lead byte
 * gives the length, the second byte is held to the range that lead allows, and later bytes need
 * only be continuations. IsValid and AppendReplacing walk a text with it, stepping by the returned
 * length, and pass over ASCII without decoding. Append goes the other way and checks nothing
 * itself.
 */
#include "colorlist/files/Utf8.h"

#include <cstring>

namespace colorlist::Utf8 {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Expected sequence length for a lead byte, 0 for bytes that never lead.
// C0 and C1 would only start overlong forms; F5 and up would exceed U+10FFFF.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80u) return 1;
    if (lead < 0xC2u) return 0;
    if (lead < 0xE0u) return 2;
    if (lead < 0xF0u) return 3;
    if (lead < 0xF5u) return 4;
    return 0;
}

// The second byte of a three- or four-byte form carries the limits against
// overlong forms, surrogates and code points above U+10FFFF.
bool SecondByteAllowed(unsigned char lead, unsigned char second)
{
    // Examples just outside the limits: E0 9F BF would be U+07FF, ED A0 80 the surrogate U+D800,
    // F0 8F BF BF U+FFFF and F4 90 80 80 U+110000.
    switch (lead) {
    case 0xE0u: return second >= 0xA0u && second <= 0xBFu;
    case 0xEDu: return second >= 0x80u && second <= 0x9Fu;
    case 0xF0u: return second >= 0x90u && second <= 0xBFu;
    case 0xF4u: return second >= 0x80u && second <= 0x8Fu;
    default: return IsContinuation(second);
    }
}

// The top bit of each of the eight bytes; the test is the same in either byte order.
constexpr uint64_t HighBits = 0x8080808080808080ull;

} // namespace

Char DecodeFirst(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = SequenceLength(lead);
    if (length == 1) return {lead, 1, true};
    // The default Char has length 1, so a sequence cut short loses only its lead byte here; E2 82
    // at the end of a text counts as two bad bytes.
    if (length == 0 || text.size() < length) return {};
    const auto second = static_cast<unsigned char>(text[1]);
    if (!SecondByteAllowed(lead, second)) return {};
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) return {};

    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. D0 97
    // gives 0x10, then 0x10 << 6 | 0x17 = U+0417.
    char32_t code = lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    return {code, length, true};
}

bool IsAscii(std::string_view text)
{
    const char* p = text.data();
    size_t n = text.size();
    uint64_t seen = 0;
    for (; n >= 32; p += 32, n -= 32) {
        uint64_t w[4];
        // Copied rather than read through a cast pointer, since p may have any alignment.
        std::memcpy(w, p, sizeof w);
        seen |= w[0] | w[1] | w[2] | w[3];
        if (seen & HighBits) return false;
    }
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        seen |= w;
    }
    // Covers the at most three words gathered by the loop above, which does not test them itself.
    if (seen & HighBits) return false;
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80u) return false;
    return true;
}

bool IsValid(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        // Skip runs of ASCII a word at a time: most of a row file is ASCII.
        while (text.size() - i >= 8) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, sizeof w);
            // i stays put: ASCII bytes before the high one are then stepped over singly below.
            if (w & HighBits) break;
            i += 8;
        }
        // The word loop can end exactly at the end of the text, where text[i] must not be read.
        if (i >= text.size()) break;
        if (static_cast<unsigned char>(text[i]) < 0x80u) {
            ++i;
            continue;
        }
        const Char c = DecodeFirst(text.substr(i));
        if (!c.ok) return false;
        i += c.length;
    }
    return true;
}

size_t AppendReplacing(std::string& out, std::string_view text)
{
    size_t replaced = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t run = i;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80u) ++run;
        // text must not view out's own buffer, which may move as out grows.
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= text.size()) break;
        const Char c = DecodeFirst(text.substr(i));
        if (c.ok) {
            out.append(text.data() + i, c.length);
        } else {
            Append(out, Replacement);
            ++replaced;
        }
        // One byte after a failure, so each bad byte gets its own three-byte U+FFFD.
        i += c.length;
    }
    return replaced;
}

void Append(std::string& out, char32_t code)
{
    // The limits are what 7, 11 and 16 payload bits can hold, so the shortest form is chosen;
    // U+20AC takes the third branch and becomes E2 82 AC.
    if (code < 0x80u) {
        out += static_cast<char>(code);
    } else if (code < 0x800u) {
        out += static_cast<char>(0xC0u | (code >> 6));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    } else if (code < 0x10000u) {
        out += static_cast<char>(0xE0u | (code >> 12));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (code >> 18));
        out += static_cast<char>(0x80u | ((code >> 12) & 0x3Fu));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    }
}

} // namespace colorlist::Utf8
