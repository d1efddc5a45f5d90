#include "files/RowFile.h"

#include "files/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

Rows ParsedInPieces(std::string_view bytes, size_t chunkBytes, unsigned threads)
{
    Rows rows = {"old row"};
    RowFile::Parse(bytes, rows, chunkBytes, threads);
    return rows;
}

// Pieces of every size up to a little past the longest item, so that a cut
// falls after every comma and line end, and the whole file as one piece;
// each on one thread and on several.
void ExpectSameInPieces(std::string_view bytes, const Rows& whole)
{
    const size_t largest = std::min<size_t>(bytes.size(), 40);
    for (unsigned threads : {1u, 3u}) {
        for (size_t chunk = 1; chunk <= largest; ++chunk)
            EXPECT_EQ(ParsedInPieces(bytes, chunk, threads), whole)
                << chunk << "-byte pieces, " << threads << " threads";
        EXPECT_EQ(ParsedInPieces(bytes, bytes.size() + 1, threads), whole) << "one piece, " << threads << " threads";
    }
}

// Small files are read in one pass; every reading in pieces must agree
// (large ones are tested in pieces of their own).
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

TEST(RowFile, EncodingIsUtf8OnlyWhenTheWholeFileIsValidUtf8)
{
    const struct {
        const char* name;
        std::string bytes;
        Rows rows;
    } cases[] = {
        {"UTF-8", "Привет,мир\r\nёж", {"Привет", "мир", "ёж"}},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBFПривет\r\n", {"Привет"}},
        {"byte order mark alone", "\xEF\xBB\xBF", {""}},
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2,\xEC\xE8\xF0\r\n\xB8\xE6", {"Привет", "мир", "ёж"}},
        {"Windows-1251 quoted", "\"\xC0, \xC1\"", {"А, Б"}},
        // One byte that is not UTF-8 makes the whole file Windows-1251, also
        // the part that would have been valid UTF-8.
        {"mostly UTF-8", "\xD0\x9F\r\n\xFF", {"Рџ", "я"}},
        {"overlong form is not UTF-8", "\xC0\xAF", {"АЇ"}},
        {"surrogate is not UTF-8", "\xED\xA0\x80", {"н\u00A0Ђ"}},
        {"unassigned byte kept", "\x98", {"\xC2\x98"}},
        {"byte order mark, then an empty item", "\xEF\xBB\xBF,a", {"", "a"}},
        {"byte order mark of a Windows-1251 file is text", "\xEF\xBB\xBF" "a\r\n\xFF", {"п»їa", "я"}},
        {"the only byte that is not UTF-8 comes last", "ж\r\nжж,ж\r\nж\r\n\xFF",
         {"Р¶", "Р¶Р¶", "Р¶", "Р¶", "я"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(ParsedInPieces(file.bytes, 4096, 5), file.rows);
        EXPECT_EQ(ParsedInPieces(file.bytes, 100, 2), file.rows);
    }
}

// The whole file decides both the encoding and whether it can be cut: one
// byte at the very end changes how every earlier row reads.
TEST(RowFile, LargeFileIsReadAsOneWhole)
{
    BigFile file = MakeBigFile(false);
    const BigFile plain = file;

    file.bytes += "\xFF";
    Rows asCp1251;
    for (const std::string& row : plain.rows) asCp1251.push_back(Cp1251::ToUtf8(row));
    asCp1251.push_back("я");
    EXPECT_EQ(Parsed(file.bytes), asCp1251) << "one byte that is not UTF-8 at the end";

    // A quote opened before the first line and closed after the last makes
    // the whole file one row, its line ends spaces.
    file.bytes = "\"" + plain.bytes + "\"tail";
    std::string joined;
    for (size_t i = 0; i < plain.bytes.size(); ++i) {
        const char c = plain.bytes[i];
        if (c == '\r' && i + 1 < plain.bytes.size() && plain.bytes[i + 1] == '\n') continue;
        joined += c == '\r' || c == '\n' ? ' ' : c;
    }
    EXPECT_EQ(Parsed(file.bytes), Rows{joined}) << "a quote around the whole file";
}

} // namespace
