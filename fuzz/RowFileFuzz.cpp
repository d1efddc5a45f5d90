// Any bytes given to the row file reader, as they come and behind a UTF-8
// byte order mark. The fast reader must agree with a plain byte-by-byte
// reading of the same rules, whose encoding is decided again with a decoder
// of its own, and so must its reading in pieces, with buffers and chunks as
// small as one item and of a size the input picks.
#include "FuzzCheck.h"
#include "colorlist/files/Cp1251.h"
#include "colorlist/files/Encoding.h"
#include "colorlist/files/RowFile.h"
#include "colorlist/files/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace colorlist;

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over a comma or line end at i (CR LF as one).
size_t SkipEnd(std::string_view b, size_t i)
{
    if (i >= b.size()) return i;
    if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') return i + 2;
    return i + 1;
}

// An independent UTF-8 decoder: takes any lead byte's bit pattern at its
// word, then refuses by the decoded value (overlong, surrogate, too high),
// where the reader's decoder refuses by the second byte's range.
struct Decoded {
    bool ok;
    size_t length;
    char32_t code;
};

Decoded DecodeByValue(std::string_view b, size_t i)
{
    const auto lead = static_cast<unsigned char>(b[i]);
    size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {false, 1, 0};
    }
    if (b.size() - i < length) return {false, 1, 0};
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(b[i + k]);
        if ((c & 0xC0u) != 0x80u) return {false, 1, 0};
        code = (code << 6) | (c & 0x3Fu);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {false, 1, 0};
    return {true, length, code};
}

// The decision made again from that decoder's counts.
bool IsUtf8ByValue(std::string_view b)
{
    uint64_t valid = 0, usual = 0, telling = 0, invalid = 0;
    for (size_t i = 0; i < b.size();) {
        if (static_cast<unsigned char>(b[i]) < 0x80u) {
            ++i;
            continue;
        }
        const Decoded d = DecodeByValue(b, i);
        if (d.ok) {
            ++valid;
            size_t replaced = 0;
            const std::string back = Cp1251::FromUtf8(b.substr(i, d.length), &replaced);
            const bool isUsual = replaced == 0 && d.code >= 0xA0;
            if (isUsual) ++usual;
            // Read as Windows-1251: a capital and a symbol or foreign letter
            // (an opening quote aside), or a small letter and two or three of them.
            const auto second = static_cast<unsigned char>(b[i + 1]);
            if (d.length > 2 || (isUsual && second != 0xAB)) ++telling;
        } else {
            ++invalid;
        }
        i += d.length;
    }
    return invalid * 64 <= valid && (usual >= 2 || telling >= 1);
}

std::string ReplaceByValue(std::string_view b)
{
    std::string out;
    for (size_t i = 0; i < b.size();) {
        if (static_cast<unsigned char>(b[i]) < 0x80u) {
            out += b[i++];
            continue;
        }
        const Decoded d = DecodeByValue(b, i);
        out += d.ok ? std::string(b.substr(i, d.length)) : std::string("\xEF\xBF\xBD");
        i += d.length;
    }
    return out;
}

std::vector<std::string> SlowParse(std::string_view b, Encoding::Kind& kind)
{
    const bool mark = b.substr(0, 3) == "\xEF\xBB\xBF";
    if (mark) b.remove_prefix(3);
    const bool utf8 = mark || IsUtf8ByValue(b);
    kind = utf8 ? Encoding::Kind::Utf8 : Encoding::Kind::Windows1251;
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
    for (std::string& r : raw) r = utf8 ? ReplaceByValue(r) : Cp1251::ToUtf8(r);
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

// Pieces of one item and of a size the input picks, for the buffer and for
// its chunks; all on the calling thread, so no thread is started per input.
void CheckInPieces(std::string_view bytes, const std::vector<std::string>& expected)
{
    const size_t picked = bytes.empty() ? 1 : 1 + (static_cast<unsigned char>(bytes[0]) + bytes.size()) % 64;
    const size_t readings[][2] = {{0, 1}, {1, 1}, {2, 0}, {picked, 0}, {0, picked}, {picked, 1}};
    for (const auto& reading : readings) {
        RowFile::Pieces pieces;
        pieces.bufferBytes = reading[0];
        pieces.chunkBytes = reading[1];
        pieces.threads = 1;
        std::vector<std::string> rows = {"old"};
        RowFile::Parse(bytes, rows, pieces);
        FUZZ_CHECK(rows == expected);
    }
}

void Check(std::string_view bytes)
{
    std::vector<std::string> rows = {"old"};
    const RowFile::Result result = RowFile::Parse(bytes, rows);
    Encoding::Kind kind{};
    const std::vector<std::string> expected = SlowParse(bytes, kind);
    FUZZ_CHECK(result.encoding == kind);
    FUZZ_CHECK(Encoding::Decide(Encoding::SurveyFile(bytes)) == kind);
    FUZZ_CHECK(rows == expected);
    uint64_t replacements = 0;
    for (const std::string& row : rows) {
        FUZZ_CHECK(row.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(Utf8::IsValid(row));
        for (size_t at = row.find("\xEF\xBF\xBD"); at != std::string::npos; at = row.find("\xEF\xBF\xBD", at + 3))
            ++replacements;
    }
    // Every replaced byte is one U+FFFD in the rows (unless it stood where
    // the reader skips, after a closing quote), and none came from nowhere.
    if (kind == Encoding::Kind::Windows1251) FUZZ_CHECK(result.replacedBytes == 0);
    FUZZ_CHECK(result.replacedBytes <= replacements);
    CheckInPieces(bytes, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckCodecs(bytes);
    Check(bytes);
    // The same behind a byte order mark: read as UTF-8 whatever the rest.
    Check("\xEF\xBB\xBF" + std::string(bytes));
    return 0;
}
