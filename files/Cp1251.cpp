#include "colorlist/files/Cp1251.h"

#include "colorlist/files/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace colorlist::Cp1251 {

namespace {

// Bytes 0x80 to 0xBF; 0xC0 to 0xFF are the 64 letters А..я in Unicode order.
// 0x98 is unassigned in the code page: it stands for U+0098 so that reading
// and writing a file gives back every byte it held.
constexpr std::array<char16_t, 64> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr char32_t FirstLetter = 0x0410; // А, byte 0xC0
constexpr char32_t LastLetter = 0x044F;  // я, byte 0xFF

// The UTF-8 form of every byte as one little-endian word (first byte lowest)
// and its length, so that converting is one table load and one store per
// byte, with no branch on the length.
struct PackedForm {
    uint32_t word;
    uint32_t length;
};

constexpr PackedForm Pack(char32_t code)
{
    if (code < 0x80) return {code, 1};
    if (code < 0x800) return {(0xC0u | (code >> 6)) | ((0x80u | (code & 0x3Fu)) << 8), 2};
    return {(0xE0u | (code >> 12)) | ((0x80u | ((code >> 6) & 0x3Fu)) << 8) | ((0x80u | (code & 0x3Fu)) << 16), 3};
}

constexpr char32_t CodeOf(unsigned byte)
{
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return FirstLetter + (byte - 0xC0u);
    return UpperHalf[byte - 0x80u];
}

constexpr std::array<PackedForm, 256> MakePackedForms()
{
    std::array<PackedForm, 256> forms{};
    for (unsigned b = 0; b < 256; ++b) forms[b] = Pack(CodeOf(b));
    return forms;
}

constexpr std::array<PackedForm, 256> PackedForms = MakePackedForms();
static_assert(std::endian::native == std::endian::little, "a packed form is stored first byte first");

constexpr uint64_t HighBits = 0x8080808080808080ull;

// Code points of 0x80..0xBF sorted, with their bytes, for the way back.
using Reverse = std::array<std::pair<char16_t, unsigned char>, 64>;

Reverse MakeReverse()
{
    Reverse r{};
    for (size_t i = 0; i < UpperHalf.size(); ++i)
        r[i] = {UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(r.begin(), r.end());
    return r;
}

// The byte for a code point, or -1 when the code page has none.
int ByteFor(char32_t code)
{
    if (code < 0x80) return static_cast<int>(code);
    if (code >= FirstLetter && code <= LastLetter) return static_cast<int>(0xC0 + (code - FirstLetter));
    if (code > 0xFFFF) return -1;
    static const Reverse reverse = MakeReverse();
    const auto key = static_cast<char16_t>(code);
    const auto it = std::lower_bound(reverse.begin(), reverse.end(), key,
                                     [](const auto& entry, char16_t k) { return entry.first < k; });
    if (it == reverse.end() || it->first != key) return -1;
    return it->second;
}

} // namespace

char32_t ToUnicode(unsigned char byte) { return CodeOf(byte); }

std::string FromUtf8(std::string_view utf8, size_t* replaced)
{
    std::string out;
    out.reserve(utf8.size());
    size_t unmapped = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        const Utf8::Char c = Utf8::DecodeFirst(utf8.substr(i));
        const int mapped = c.ok ? ByteFor(c.code) : -1;
        if (mapped < 0) {
            out += '?';
            ++unmapped;
        } else {
            out += static_cast<char>(mapped);
        }
        i += c.length;
    }
    if (replaced) *replaced = unmapped;
    return out;
}

void AppendUtf8(std::string& out, std::string_view cp1251)
{
    size_t length = 0;
    for (const char ch : cp1251) length += PackedForms[static_cast<unsigned char>(ch)].length;

    const size_t start = out.size();
    out.resize(start + length);
    char* p = out.data() + start;
    for (const char ch : cp1251) {
        const PackedForm& f = PackedForms[static_cast<unsigned char>(ch)];
        for (uint32_t k = 0; k < f.length; ++k) *p++ = static_cast<char>(f.word >> (8 * k));
    }
}

size_t WriteUtf8(char* out, std::string_view cp1251)
{
    const char* in = cp1251.data();
    const size_t n = cp1251.size();
    char* p = out;
    size_t i = 0;
    // Eight bytes at a time: copied as they are when all are ASCII. Else
    // two characters (six bytes at most) are joined into one word and
    // stored at once: Cyrillic text mixes one- and two-byte forms, and the
    // output position, which every store waits for, then moves once per pair
    // instead of once per character. A byte at input position i starts at
    // most at output 3 i, so every store stays inside Utf8Room(n).
    for (; n - i >= 8; i += 8) {
        uint64_t w;
        std::memcpy(&w, in + i, sizeof w);
        if (!(w & HighBits)) {
            std::memcpy(p, &w, sizeof w);
            p += 8;
            continue;
        }
        for (size_t k = 0; k < 8; k += 2) {
            const PackedForm& a = PackedForms[static_cast<unsigned char>(in[i + k])];
            const PackedForm& b = PackedForms[static_cast<unsigned char>(in[i + k + 1])];
            const uint64_t pair = uint64_t{a.word} | (uint64_t{b.word} << (8 * a.length));
            std::memcpy(p, &pair, sizeof pair);
            p += a.length + b.length;
        }
    }
    for (; i < n; ++i) {
        const PackedForm& f = PackedForms[static_cast<unsigned char>(in[i])];
        std::memcpy(p, &f.word, sizeof f.word);
        p += f.length;
    }
    return static_cast<size_t>(p - out);
}

std::string ToUtf8(std::string_view cp1251)
{
    std::string out;
    AppendUtf8(out, cp1251);
    return out;
}

int FirstCharCode(std::string_view utf8)
{
    if (utf8.empty()) return -1;
    const Utf8::Char c = Utf8::DecodeFirst(utf8);
    return c.ok ? ByteFor(c.code) : -1;
}

} // namespace colorlist::Cp1251
