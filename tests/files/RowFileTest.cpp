#include "colorlist/files/RowFile.h"

#include "colorlist/files/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

using Rows = std::vector<std::string>;

RowFile::Pieces In(size_t bufferBytes, size_t chunkBytes, unsigned threads)
{
    RowFile::Pieces pieces;
    pieces.bufferBytes = bufferBytes;
    pieces.chunkBytes = chunkBytes;
    pieces.threads = threads;
    return pieces;
}

Rows ParsedInPieces(std::string_view bytes, const RowFile::Pieces& pieces)
{
    Rows rows = {"old row"};
    RowFile::Parse(bytes, rows, pieces);
    return rows;
}

// Buffers and chunks of every size up to a little past the longest item, so
// that a cut falls after every comma and line end, and the whole file as
// one piece; each on one thread and on several.
void ExpectSameInPieces(std::string_view bytes, const Rows& whole)
{
    const size_t largest = std::min<size_t>(bytes.size(), 40);
    const size_t all = bytes.size() + 1;
    for (unsigned threads : {1u, 3u}) {
        for (size_t size = 1; size <= largest; ++size) {
            EXPECT_EQ(ParsedInPieces(bytes, In(all, size, threads)), whole)
                << size << "-byte chunks, " << threads << " threads";
            EXPECT_EQ(ParsedInPieces(bytes, In(size, size, threads)), whole)
                << size << "-byte buffer, " << threads << " threads";
        }
        EXPECT_EQ(ParsedInPieces(bytes, In(all, all, threads)), whole) << "one piece, " << threads << " threads";
    }
}

// Small files are read in one piece by default; every other cutting must
// agree (large ones are tested in pieces of their own).
Rows Parsed(std::string_view bytes)
{
    Rows rows = {"old row 1", "old row 2"};
    RowFile::Parse(bytes, rows);
    if (bytes.size() < 4096) ExpectSameInPieces(bytes, rows);
    return rows;
}

TEST(RowFile, ItemsBecomeRowsInFileOrder)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
        Rows rows;
    } cases[] = {
        {"two lines, the second with a comma", "one\r\ntwo,three\r\n", {"one", "two", "three"}},
        {"two lines", "a\r\nb\r\n", {"a", "b"}},
        {"no line end at the end", "a\r\nb", {"a", "b"}},
        {"empty file", "", {""}},
        {"only a line end", "\r\n", {""}},
        {"only spaces", "   ", {""}},
        {"empty line between", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"empty last line", "a\r\n\r\n", {"a", ""}},
        {"nothing between commas", "a,,b", {"a", "", "b"}},
        {"comma before the line end", "a,\r\nb", {"a", "", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"spaces before an item skipped", "  a,   b\r\n c", {"a", "b", "c"}},
        {"spaces after an item kept", "a  ,b \r\n", {"a  ", "b "}},
        {"tabs kept", "\ta\t,b", {"\ta\t", "b"}},
        {"quoted commas", "\"a,b\",c\r\n\"d, e\"\r\n", {"a,b", "c", "d, e"}},
        {"spaces before a quote", "  \"x,y\"", {"x,y"}},
        {"empty quoted item", "\"\",a", {"", "a"}},
        {"text after the closing quote skipped", "\"a\" junk,b\r\n\"c\"d\r\ne", {"a", "b", "c", "e"}},
        {"quote inside an unquoted item", "a\"b,c\"", {"a\"b", "c\""}},
        {"quoted item across lines", "\"x\r\ny\nz\",w", {"x y z", "w"}},
        {"unclosed quote runs to the end", "\"a,b\r\nc,d", {"a,b c,d"}},
        {"column separators survive", "a\x1B" "b\x1B" "c\r\nd\x1B\x1B\r\n", {"a\x1B" "b\x1B" "c", "d\x1B\x1B"}},
        {"NUL bytes are text", "a\0b,c"s, {"a\0b"s, "c"}},
        {"a lone comma opens no second item", ",", {""}},
        {"two commas", ",,", {"", ""}},
        {"line ends only", "\r\r\n\n\r", {"", "", "", ""}},
        {"empty lines in a row", "x\r\n\r\n\r\ny", {"x", "", "", "y"}},
        {"CR before CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"spaces after the last line end", "a,b\r\n  ", {"a", "b", ""}},
        {"a quote after many plain lines", "a\r\nb\r\nc\r\n\"d\r\ne,f\"\r\ng", {"a", "b", "c", "d e,f", "g"}},
        {"a quote in the first item, line ends later", "x\"y\r\nz\r\n", {"x\"y", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parsed(c.bytes), c.rows);
    }
}

TEST(RowFile, EncodingIsDecidedOnTheWholeFile)
{
    using Encoding::Kind;
    const struct {
        const char* name;
        std::string bytes;
        Rows rows;
        Kind encoding;
        uint64_t replaced;
    } cases[] = {
        {"UTF-8", "Привет,мир\r\nёж", {"Привет", "мир", "ёж"}, Kind::Utf8, 0},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBFПривет\r\n", {"Привет"}, Kind::Utf8, 0},
        {"byte order mark alone", "\xEF\xBB\xBF", {""}, Kind::Utf8, 0},
        {"byte order mark, then an empty item", "\xEF\xBB\xBF,a", {"", "a"}, Kind::Utf8, 0},
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2,\xEC\xE8\xF0\r\n\xB8\xE6", {"Привет", "мир", "ёж"},
         Kind::Windows1251, 0},
        {"Windows-1251 quoted", "\"\xC0, \xC1\"", {"А, Б"}, Kind::Windows1251, 0},
        {"short Windows-1251 that is valid UTF-8: ЕЁ", "\xC5\xA8", {"ЕЁ"}, Kind::Windows1251, 0},
        {"short Windows-1251 that is valid UTF-8: Р«", "\xD0\xAB", {"Р«"}, Kind::Windows1251, 0},
        {"short Windows-1251 that is valid UTF-8: ВІ", "\xC2\xB2", {"ВІ"}, Kind::Windows1251, 0},
        {"one UTF-8 letter whose Windows-1251 reading (РЇ) Russian text never has", "\xD0\xAF", {"Я"},
         Kind::Utf8, 0},
        {"mostly UTF-8, too short to outweigh the stray byte", "\xD0\x9F\r\n\xFF", {"Рџ", "я"},
         Kind::Windows1251, 0},
        {"overlong form is not UTF-8", "\xC0\xAF", {"АЇ"}, Kind::Windows1251, 0},
        {"surrogate is not UTF-8", "\xED\xA0\x80", {"н\u00A0Ђ"}, Kind::Windows1251, 0},
        {"unassigned byte kept", "\x98", {"\xC2\x98"}, Kind::Windows1251, 0},
        {"byte order mark decides, a stray byte is replaced", "\xEF\xBB\xBF" "a\r\n\xFF", {"a", "\uFFFD"},
         Kind::Utf8, 1},
        {"stray bytes in long UTF-8 replaced one by one",
         std::string(20, 'x') + "," + [] { std::string t; for (int i = 0; i < 200; ++i) t += "ж"; return t; }() +
             "\r\n\x80\xC3(\"\xFFq\"",
         {std::string(20, 'x'), [] { std::string t; for (int i = 0; i < 200; ++i) t += "ж"; return t; }(),
          "\uFFFD\uFFFD(\"\uFFFDq\""},
         Kind::Utf8, 3},
        // Read in small pieces, the first one holds nothing but the stray
        // byte: what follows must still be weighed before the rest is taken
        // for Windows-1251.
        {"a stray byte first, then long UTF-8",
         "\x80\r\n" + [] { std::string t; for (int i = 0; i < 100; ++i) t += "ж"; return t; }(),
         {"\uFFFD", [] { std::string t; for (int i = 0; i < 100; ++i) t += "ж"; return t; }()}, Kind::Utf8, 1},
        {"stray byte inside a quoted UTF-8 item", "\xEF\xBB\xBF\"a\xFE\r\nb\",c", {"a\uFFFD b", "c"}, Kind::Utf8, 1},
        {"pure ASCII reads the same either way", "plain,text\r\n", {"plain", "text"}, Kind::Windows1251, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows = {"old"};
        const RowFile::Result result = RowFile::Parse(c.bytes, rows);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(result.encoding, c.encoding);
        EXPECT_EQ(result.replacedBytes, c.replaced);
        EXPECT_EQ(Parsed(c.bytes), c.rows);
    }
}

// Item ends at every position of an eight-byte scan, in both encodings.
TEST(RowFile, LongAndShortItemsSplitExactly)
{
    for (const char* letter : {"x", "\xE6"}) {
        Rows expected;
        std::string bytes;
        const char* ends[] = {",", "\r\n", "\n", "\r"};
        for (size_t n = 0; n < 70; ++n) {
            std::string item;
            for (size_t i = 0; i < n; ++i) item += (i % 9 == 8) ? std::string("\x1B") : std::string(letter);
            bytes += item + ends[n % 4];
            std::string shown = item;
            if (letter[0] != 'x') {
                shown.clear();
                for (size_t i = 0; i < n; ++i) shown += (i % 9 == 8) ? "\x1B" : "ж";
            }
            expected.push_back(shown);
        }
        EXPECT_EQ(Parsed(bytes), expected) << "letter " << letter;
    }
}

// Every byte that can stand in an item, at every offset from the start of
// the item, so that the eight-byte steps of the conversion meet each of them
// both inside a step and in the tail.
TEST(RowFile, EveryWindows1251ByteConvertsAtEveryOffset)
{
    std::string text;
    for (int b = 1; b < 256; ++b)
        if (b != ',' && b != '\r' && b != '\n' && b != '"' && b != ' ') text += static_cast<char>(b);
    text += '\xFF'; // never UTF-8: the file is read as Windows-1251
    for (size_t shift = 0; shift < 9; ++shift) {
        const std::string item = std::string(shift, 'a') + text;
        EXPECT_EQ(Parsed(item + "\r\n" + item), Rows(2, Cp1251::ToUtf8(item))) << "shifted by " << shift;
    }
}

// A file large enough to be read on several threads by default, with lines
// of every length and every kind of line end, each row known beforehand.
struct BigFile {
    std::string bytes;
    Rows rows;
};

BigFile MakeBigFile(bool cp1251)
{
    BigFile file;
    const char* ends[] = {"\r\n", ",", "\n", "\r", "\r\n", ",\r\n"};
    for (size_t i = 0; file.bytes.size() < (size_t{3} << 20) / 2; ++i) {
        std::string item = "РЯД:" + std::to_string(i) + "\x1B" + std::string(i % 23, 'x') + "\x1B" "ёж";
        if (i % 7 == 0) item.clear();
        file.rows.push_back(item);
        if (i % 5 == 0) file.bytes += "  ";
        file.bytes += cp1251 ? Cp1251::FromUtf8(item) : item;
        const std::string end = ends[i % 6];
        file.bytes += end;
        if (end == ",\r\n") file.rows.emplace_back();
    }
    return file;
}

TEST(RowFile, LargeFileGivesEveryRowInOrder)
{
    for (bool cp1251 : {true, false}) {
        SCOPED_TRACE(cp1251 ? "Windows-1251" : "UTF-8");
        const BigFile file = MakeBigFile(cp1251);
        EXPECT_EQ(Parsed(file.bytes), file.rows);
        EXPECT_EQ(ParsedInPieces(file.bytes, In(0, 4096, 5)), file.rows);
        EXPECT_EQ(ParsedInPieces(file.bytes, In(1000, 100, 2)), file.rows);
        EXPECT_EQ(ParsedInPieces(file.bytes, In(65536, 0, 4)), file.rows);
    }
}

Rows ReadAsWindows1251(const Rows& utf8Rows)
{
    Rows rows;
    for (const std::string& row : utf8Rows) rows.push_back(Cp1251::ToUtf8(row));
    return rows;
}

// The whole file decides the encoding, whatever its first pieces showed.
TEST(RowFile, LargeFileIsReadInTheEncodingOfTheWhole)
{
    const BigFile utf8 = MakeBigFile(false);
    const RowFile::Pieces smallBuffers = In(4096, 0, 3);

    // A stray byte at the very end of a long UTF-8 file is replaced; every
    // other row reads as UTF-8.
    {
        Rows expected = utf8.rows;
        expected.push_back("\uFFFD");
        for (const RowFile::Pieces& pieces : {RowFile::Pieces{}, smallBuffers}) {
            Rows rows = {"old"};
            const RowFile::Result result = RowFile::Parse(utf8.bytes + "\xFF", rows, pieces);
            EXPECT_EQ(rows, expected);
            EXPECT_EQ(result.encoding, Encoding::Kind::Utf8);
            EXPECT_EQ(result.replacedBytes, 1u);
        }
    }
    // The first piece looks like Windows-1251 (a stray byte and nothing
    // else), the rest is UTF-8: the file is read again as UTF-8.
    {
        Rows expected = {"\uFFFD"};
        expected.insert(expected.end(), utf8.rows.begin(), utf8.rows.end());
        Rows rows;
        const RowFile::Result result = RowFile::Parse("\xFF\r\n" + utf8.bytes, rows, smallBuffers);
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(result.encoding, Encoding::Kind::Utf8);
        EXPECT_EQ(result.replacedBytes, 1u);
    }
    // UTF-8 first, then more Windows-1251 than UTF-8 can excuse: all of it
    // is Windows-1251, the first rows too.
    {
        const BigFile cp1251 = MakeBigFile(true);
        Rows expected = ReadAsWindows1251(utf8.rows);
        expected.insert(expected.end(), cp1251.rows.begin(), cp1251.rows.end());
        Rows rows;
        const RowFile::Result result = RowFile::Parse(utf8.bytes + cp1251.bytes, rows, smallBuffers);
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(result.encoding, Encoding::Kind::Windows1251);
        EXPECT_EQ(result.replacedBytes, 0u);
    }
}

// Ten megabytes of Russian UTF-8 and one stray byte at the end.
TEST(RowFile, TenMegabytesOfUtf8WithOneBadByteAtTheEnd)
{
    const std::string line = "Строка списка: колонка\x1B" "значение,ещё одна\r\n";
    std::string bytes;
    size_t lines = 0;
    while (bytes.size() < (size_t{10} << 20)) {
        bytes += line;
        ++lines;
    }
    bytes += "\xC3";
    Rows rows;
    const RowFile::Result result = RowFile::Parse(bytes, rows);
    EXPECT_EQ(result.encoding, Encoding::Kind::Utf8);
    EXPECT_EQ(result.replacedBytes, 1u);
    ASSERT_EQ(rows.size(), 2 * lines + 1);
    EXPECT_EQ(rows[0], "Строка списка: колонка\x1B" "значение");
    EXPECT_EQ(rows[2 * lines - 1], "ещё одна");
    EXPECT_EQ(rows.back(), "\uFFFD");
}

// A quote opened before the first line and closed after the last makes the
// whole file one row, its line ends spaces, however small the buffer.
TEST(RowFile, QuotedItemLargerThanTheBuffer)
{
    const BigFile plain = MakeBigFile(false);
    const std::string bytes = "\"" + plain.bytes + "\"tail,next";
    std::string joined;
    for (size_t i = 0; i < plain.bytes.size(); ++i) {
        const char c = plain.bytes[i];
        if (c == '\r' && i + 1 < plain.bytes.size() && plain.bytes[i + 1] == '\n') continue;
        joined += c == '\r' || c == '\n' ? ' ' : c;
    }
    EXPECT_EQ(Parsed(bytes), (Rows{joined, "next"}));
    EXPECT_EQ(ParsedInPieces(bytes, In(4096, 0, 2)), (Rows{joined, "next"}));
}

// A source that fails part way, by a read error or by no memory, leaves the
// rows as they were.
TEST(RowFile, FailureLeavesTheRowsAsTheyWere)
{
    const BigFile file = MakeBigFile(true);
    const auto failingAfter = [&](uint64_t limit, auto failure) {
        return [&, limit, failure](uint64_t offset, char* into, size_t room) -> size_t {
            if (offset >= limit) throw failure;
            const size_t n = std::min<size_t>(room, std::min<uint64_t>(limit, file.bytes.size()) - offset);
            std::memcpy(into, file.bytes.data() + offset, n);
            return n;
        };
    };
    const Rows before = {"kept 1", "kept 2"};
    Rows rows = before;
    EXPECT_THROW(RowFile::Read(failingAfter(100'000, std::runtime_error("read")), file.bytes.size(), rows,
                               In(8192, 0, 3)),
                 std::runtime_error);
    EXPECT_EQ(rows, before);
    EXPECT_THROW(RowFile::Read(failingAfter(0, std::bad_alloc()), file.bytes.size(), rows), std::bad_alloc);
    EXPECT_EQ(rows, before);
}

} // namespace
