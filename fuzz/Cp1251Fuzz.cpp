// Any bytes, read as UTF-8, written in Windows-1251. A strict decoder and
// the code page's table of its own, checked against the system's iconv at
// start, say what every character must become: its byte when the code page
// holds it, else one "?" that is counted. An invalid byte is one "?" too.
// Every code-page character must come back from the way back unchanged.
#include "FuzzCheck.h"
#include "colorlist/files/Cp1251.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <string>
#include <string_view>

using namespace colorlist;

namespace {

// Bytes 0x80 to 0xBF of the code page; 0x98 has no character there and the
// workbench keeps it as U+0098 so that files survive a read and a write.
constexpr std::array<char32_t, 64> Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char32_t CharOf(unsigned byte)
{
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return Upper[byte - 0x80];
}

int ByteOf(char32_t c)
{
    for (unsigned b = 0; b < 256; ++b)
        if (CharOf(b) == c) return int(b);
    return -1;
}

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF. The
// length of the character at i, or 0 when the byte at i starts none.
size_t Decode(std::string_view s, size_t i, char32_t& c)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned b = at(i);
    if (b < 0x80) { c = b; return 1; }
    size_t n;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) { n = 2; c = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 3; c = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 4; c = b & 0x07; min = 0x10000; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (at(i + k) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

void Append(std::string& out, char32_t c)
{
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
    }
}

// The table above agrees with the system's converter on every assigned byte.
void CheckTableAgainstIconv()
{
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    FUZZ_CHECK(cd != iconv_t(-1));
    for (unsigned b = 0; b < 256; ++b) {
        if (b == 0x98) continue;
        char in = char(b);
        char32_t out = 0;
        char* ip = &in;
        char* op = reinterpret_cast<char*>(&out);
        size_t il = 1, ol = sizeof out;
        FUZZ_CHECK(iconv(cd, &ip, &il, &op, &ol) != size_t(-1));
        FUZZ_CHECK(out == CharOf(b));
    }
    iconv_close(cd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CheckTableAgainstIconv();
    for (unsigned b = 0; b < 256; ++b) FUZZ_CHECK(Cp1251::ToUnicode(static_cast<unsigned char>(b)) == CharOf(b));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    std::string expected;
    std::string keptUtf8; // the input as it reads back: what the code page lacks is "?"
    size_t expectedReplaced = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const size_t n = Decode(utf8, i, c);
        const int byte = n ? ByteOf(c) : -1;
        if (byte < 0) {
            expected += '?';
            keptUtf8 += '?';
            ++expectedReplaced;
        } else {
            expected += char(byte);
            Append(keptUtf8, c);
        }
        i += n ? n : 1;
    }

    size_t replaced = size_t(-1);
    const std::string written = Cp1251::FromUtf8(utf8, &replaced);
    FUZZ_CHECK(written == expected);
    FUZZ_CHECK(replaced == expectedReplaced);
    FUZZ_CHECK(Cp1251::FromUtf8(utf8) == written);

    // The way back: every code-page character returns as it went in.
    const std::string back = Cp1251::ToUtf8(written);
    FUZZ_CHECK(back == keptUtf8);
    size_t again = size_t(-1);
    FUZZ_CHECK(Cp1251::FromUtf8(back, &again) == written);
    FUZZ_CHECK(again == 0);

    const int first = Cp1251::FirstCharCode(utf8);
    if (utf8.empty()) FUZZ_CHECK(first == -1);
    else {
        char32_t c = 0;
        const size_t n = Decode(utf8, 0, c);
        FUZZ_CHECK(first == (n ? ByteOf(c) : -1));
    }
    return 0;
}
