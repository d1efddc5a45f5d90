// Any bytes given to the row file reader, in both encodings: the bytes as
// they come (UTF-8 when valid) and the same bytes forced to be read as
// Windows-1251 by a trailing byte that is never valid UTF-8. The fast reader
// must agree with a plain byte-by-byte reading of the same rules, and so
// must its reading in pieces on several threads, with pieces as small as one
// item and of a size the input picks.
#include "FuzzCheck.h"
#include "files/Cp1251.h"
#include "files/RowFile.h"
#include "files/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over a comma or line end at i (CR LF as one).
size_t SkipEnd(std::string_view b, size_t i)
{
    if (i >= b.size()) return i;
    if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') return i + 2;
    return i + 1;
}

std::vector<std::string> SlowParse(std::string_view b)
{
    const bool utf8 = Utf8::IsValid(b);
    if (utf8 && b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    std::vector<std::string> raw(1);
    size_t i = 0;
    while (i < b.size()) {
        std::string item;
        while (i < b.size() && b[i] == ' ') ++i;
        if (i < b.size() && b[i] == '"') {
            ++i;
            while (i < b.size() && b[i] != '"') {
                if (IsLineEnd(b[i])) {
                    item += ' ';
                    i = SkipEnd(b, i);
                } else {
                    item += b[i++];
                }
            }
            if (i < b.size()) ++i; // the closing quote
            while (i < b.size() && b[i] != ',' && !IsLineEnd(b[i])) ++i;
        } else {
            while (i < b.size() && b[i] != ',' && !IsLineEnd(b[i])) item += b[i++];
        }
        i = SkipEnd(b, i);
        raw.back() = item;
        raw.emplace_back();
    }
    if (raw.size() > 1) raw.pop_back();
    if (!utf8)
        for (std::string& r : raw) r = Cp1251::ToUtf8(r);
    return raw;
}

// The codecs under the reader: the word-at-a-time check agrees with
// decoding one character after another, the two ways of converting
// Windows-1251 agree, and it comes back from UTF-8 byte for byte.
void CheckCodecs(std::string_view bytes)
{
    bool valid = true;
    for (size_t i = 0; i < bytes.size() && valid;) {
        const Utf8::Char c = Utf8::DecodeFirst(bytes.substr(i));
        valid = c.ok;
        i += c.length;
    }
    FUZZ_CHECK(Utf8::IsValid(bytes) == valid);

    std::string written(Cp1251::Utf8Room(bytes.size()), '\0');
    written.resize(Cp1251::WriteUtf8(written.data(), bytes));
    FUZZ_CHECK(written == Cp1251::ToUtf8(bytes));

    size_t replaced = 1;
    FUZZ_CHECK(Cp1251::FromUtf8(Cp1251::ToUtf8(bytes), &replaced) == bytes);
    FUZZ_CHECK(replaced == 0);
}

void CheckInPieces(std::string_view bytes, const std::vector<std::string>& expected)
{
    const size_t picked = bytes.empty() ? 1 : 1 + (static_cast<unsigned char>(bytes[0]) + bytes.size()) % 64;
    const struct {
        size_t chunkBytes;
        unsigned threads;
    } readings[] = {{1, 1}, {2, 1}, {picked, 1}, {1, 3}, {picked, 4}};
    for (const auto& r : readings) {
        std::vector<std::string> rows = {"old"};
        RowFile::Parse(bytes, rows, r.chunkBytes, r.threads);
        FUZZ_CHECK(rows == expected);
    }
}

void Check(std::string_view bytes)
{
    std::vector<std::string> rows = {"old"};
    RowFile::Parse(bytes, rows);
    const std::vector<std::string> expected = SlowParse(bytes);
    FUZZ_CHECK(rows == expected);
    for (const std::string& row : rows) {
        FUZZ_CHECK(row.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(Utf8::IsValid(row));
    }
    CheckInPieces(bytes, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckCodecs(bytes);
    Check(bytes);
    std::string forced(bytes);
    forced += '\xFF';
    Check(forced);
    return 0;
}
