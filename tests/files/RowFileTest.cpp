#include "files/RowFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

Rows Parsed(std::string_view bytes)
{
    Rows rows = {"old row 1", "old row 2"};
    RowFile::Parse(bytes, rows);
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
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.bytes), c.rows) << c.name;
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
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.bytes), c.rows) << c.name;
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

} // namespace
