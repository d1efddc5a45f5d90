/*
 * Pins down the byte format that StyleFile writes and reads, and the rule by which it knows a
 * style file by its name. Encode turns a ListStyle into 256 column entries and a 22-byte tail;
 * Decode turns the bytes back, and the tests compare records, sizes, errors and counts. An entry
 * with empty texts takes 21 bytes, so the smallest record has 256 * 21 + 22 = 5398. A bracket text
 * adds its length in code page bytes and moves all that is stored after it.
 */
#include "colorlist/files/StyleFile.h"

#include "DemoStyleRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace colorlist;

namespace {

using Bytes = std::vector<uint8_t>;
using KXGRID::ListStyle;

StyleFile::DecodeResult DecodeAll(const Bytes& b) { return StyleFile::Decode(b.data(), b.size()); }

// The range must lie within b, as nothing here checks it.
Bytes Slice(const Bytes& b, size_t from, size_t count)
{
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// A style that uses what the demo styles leave alone: texts with Cyrillic
// letters, a tab and the unassigned byte, values the workbench never sets,
// and entries beyond ColsCount.
ListStyle OddStyle()
{
    ListStyle s = DemoStyleRecords::Style(0, 0, static_cast<KXGRID::Color>(0x80000005), -1, 0x7FFFFFFF,
                                          static_cast<KXGRID::Color>(0x80000000), 42);
    // C2 98 is the UTF-8 form of U+0098 and becomes the single byte 0x98. The flags 1, 5 and -1
    // must come back as those numbers.
    s.Columns[0] = DemoStyleRecords::Column(1, -2, 5, -1, 0, "\tЗначение: ", "ё\xC2\x98»", -5, 255);
    s.Columns[255] = DemoStyleRecords::Column(-1, 0x123456, 0, 0, -1, "", "Конец", 2147483647, 7);
    return s;
}

TEST(StyleFile, DemoStyle2IsLaidOutByteForByte)
{
    const Bytes b = StyleFile::Encode(DemoStyleRecords::Style2());
    ASSERT_EQ(b.size(), 5398u);
    // Numbers go low byte first: two bytes for SubRow, four for the colour 65280, two each for
    // bold, italic and underline (FF FF is -1), two for each text length, four for tab stop 5, one
    // for the type.
    const Bytes firstEntry = {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Slice(b, 0, 21), firstEntry);
    // One byte for ColsCount 3, four for each of the five colours, one for GridLineStep 4. The
    // colour 8421376 is 0x808000, hence 00 80 80 00.
    const Bytes tail = {0x03, 0x00, 0x80, 0x80, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0x80,
                        0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x04};
    EXPECT_EQ(Slice(b, 5376, 22), tail);
    // Column 2 starts at 42: underlined, tab stop 230.
    EXPECT_EQ(Slice(b, 42 + 10, 2), (Bytes{0xFF, 0xFF}));
    // The offset 42 = 2 * 21 holds only because the two columns before have no bracket texts.
    EXPECT_EQ(Slice(b, 42 + 16, 4), (Bytes{230, 0, 0, 0}));
}

TEST(StyleFile, SizeGrowsByTheBracketBytes)
{
    EXPECT_EQ(StyleFile::Encode(DemoStyleRecords::Style0()).size(), 5403u);
    EXPECT_EQ(StyleFile::Encode(DemoStyleRecords::Style4()).size(), 5418u);
    EXPECT_EQ(StyleFile::Encode(ListStyle{}).size(), 5398u);
}

TEST(StyleFile, TextsAreStoredInTheCodePageWithTheirByteLength)
{
    ListStyle s;
    s.Columns[0].LeftBracket = "Знач";
    s.Columns[0].RightBracket = "a日";
    size_t replaced = 99;
    const Bytes b = StyleFile::Encode(s, &replaced);
    EXPECT_EQ(replaced, 1u);
    // The left length sits at 12, and its 4 bytes of text push the right length from 14 to 18.
    // Lengths count converted bytes: the four Cyrillic letters take 8 bytes in UTF-8 but 4 here.
    EXPECT_EQ(Slice(b, 12, 2 + 4 + 2 + 2), (Bytes{4, 0, 0xC7, 0xED, 0xE0, 0xF7, 2, 0, 'a', '?'}));
    const auto back = DecodeAll(b);
    ASSERT_TRUE(back.style);
    EXPECT_EQ(back.style->Columns[0].LeftBracket, "Знач");
    EXPECT_EQ(back.style->Columns[0].RightBracket, "a?");
}

TEST(StyleFile, RecordAndBytesSurviveTheRoundTrip)
{
    const struct {
        const char* name;
        ListStyle style;
    } cases[] = {
        {"demo 0", DemoStyleRecords::Style0()},
        {"demo 2", DemoStyleRecords::Style2()},
        {"demo 4", DemoStyleRecords::Style4()},
        {"odd values", OddStyle()},
        {"empty", ListStyle{}},
    };
    for (const auto& c : cases) {
        size_t replaced = 99;
        const Bytes b = StyleFile::Encode(c.style, &replaced);
        EXPECT_EQ(replaced, 0u) << c.name;
        const auto decoded = DecodeAll(b);
        ASSERT_TRUE(decoded.style) << c.name << ": " << StyleFile::DefaultText(decoded);
        EXPECT_EQ(decoded.error, StyleFile::DecodeError::None) << c.name;
        EXPECT_EQ(*decoded.style, c.style) << c.name;
        // Encoding the decoded record again must give the same bytes, so Decode may not tidy a
        // value, such as the flag 5 into -1.
        EXPECT_EQ(StyleFile::Encode(*decoded.style), b) << c.name;
    }
}

TEST(StyleFile, BytesAfterTheRecordAreIgnored)
{
    // This style has texts, so the end of the record follows from the lengths read, not from the
    // fixed 5398 bytes.
    Bytes b = StyleFile::Encode(OddStyle());
    b.insert(b.end(), {'m', 'o', 'r', 'e', 0, 0xFF});
    const auto decoded = DecodeAll(b);
    ASSERT_TRUE(decoded.style) << StyleFile::DefaultText(decoded);
    EXPECT_EQ(*decoded.style, OddStyle());
}

// Wherever a file is cut (in a fixed field, in a length, inside a text), it
// is the same fault to the user: one kind of error, and the English default
// text lower-case first and without a full stop, to fit into a message.
TEST(StyleFile, EveryCutShortFileIsRefusedAsOneKindOfError)
{
    const std::string reason = "the file ends before the style record does (it holds ";
    for (const ListStyle& style : {DemoStyleRecords::Style0(), OddStyle()}) {
        const Bytes whole = StyleFile::Encode(style);
        for (size_t n = 0; n < whole.size(); ++n) {
            const auto decoded = StyleFile::Decode(whole.data(), n);
            EXPECT_FALSE(decoded.style) << "length " << n;
            EXPECT_EQ(decoded.error, StyleFile::DecodeError::EndsBeforeRecord) << "length " << n;
            EXPECT_EQ(decoded.fileBytes, n);
            EXPECT_GT(decoded.leastRecordBytes, n);
            const std::string text = StyleFile::DefaultText(decoded);
            // With position 0, rfind can match only at the start: a prefix test.
            EXPECT_EQ(text.rfind(reason, 0), 0u) << "length " << n << ": " << text;
            EXPECT_EQ(text.back(), ')') << text;
        }
    }
}

TEST(StyleFile, ACutNamesTheFileSizeAndTheLeastRecordSize)
{
    ListStyle longText;
    longText.Columns[0].LeftBracket = std::string(100, 'x');
    const Bytes longFile = StyleFile::Encode(longText); // 5498 bytes
    const Bytes demo2 = StyleFile::Encode(DemoStyleRecords::Style2());

    // Column 7 starts at 147, and the file ends after 100 of the 255 bytes its length promises:
    // 147 + 14 + 100 = 261. The record then needs at least 5398 + 255 = 5653.
    Bytes badLeft = demo2;
    badLeft[7 * 21 + 12] = 0xFF; // left text length of column 7: 255 bytes
    badLeft.resize(7 * 21 + 14 + 100);
    // This length field ends at 255 * 21 + 16 = 5371, which leaves 27 bytes for a text of 32. The
    // least size is 5398 + 32 = 5430.
    Bytes badRight = demo2;
    badRight[255 * 21 + 14] = 0x20; // right text length of column 255: 32 bytes

    // The least size is 5398 plus the text lengths read before the cut. Cuts at 13 and 15 split a
    // length field, and 22 is one byte into column 1. The late cuts in longFile come after its
    // 100-byte text, hence 5498.
    const struct {
        const char* name;
        Bytes bytes;
        size_t fileBytes, leastRecordBytes;
    } cases[] = {
        {"empty file", {}, 0, 5398},
        {"one byte", Slice(demo2, 0, 1), 1, 5398},
        {"cut at 13", Slice(demo2, 0, 13), 13, 5398},
        {"cut at 14", Slice(demo2, 0, 14), 14, 5398},
        {"cut at 15", Slice(demo2, 0, 15), 15, 5398},
        {"cut at 16", Slice(demo2, 0, 16), 16, 5398},
        {"cut at 22", Slice(demo2, 0, 22), 22, 5398},
        {"left text past the end", badLeft, 261, 5653},
        {"right text past the end", badRight, 5398, 5430},
        {"cut in a later column", Slice(longFile, 0, 5450), 5450, 5498},
        {"cut in the tail", Slice(longFile, 0, 5492), 5492, 5498},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeAll(c.bytes);
        EXPECT_FALSE(decoded.style) << c.name;
        EXPECT_EQ(decoded.error, StyleFile::DecodeError::EndsBeforeRecord) << c.name;
        EXPECT_EQ(decoded.fileBytes, c.fileBytes) << c.name;
        EXPECT_EQ(decoded.leastRecordBytes, c.leastRecordBytes) << c.name;
    }
    EXPECT_EQ(StyleFile::DefaultText(DecodeAll(Slice(demo2, 0, 1))),
              "the file ends before the style record does (it holds 1 byte, the record takes at least 5398 bytes)");
}

TEST(StyleFile, TheLargestRecordHoldsEveryTextAtItsLongest)
{
    // A two-byte length allows 65535 at most, and 256 columns hold 512 texts: 33559318 bytes in
    // all.
    ListStyle s;
    for (auto& column : s.Columns) {
        column.LeftBracket = std::string(65535, 'l');
        column.RightBracket = std::string(65535, 'r');
    }
    size_t replaced = 9;
    size_t cut = 9;
    const Bytes b = StyleFile::Encode(s, &replaced, &cut);
    EXPECT_EQ(b.size(), StyleFile::LargestRecordBytes);
    EXPECT_EQ(StyleFile::LargestRecordBytes, 5398u + 512u * 65535u);
    EXPECT_EQ(replaced, 0u);
    EXPECT_EQ(cut, 0u);
    const auto decoded = DecodeAll(b);
    ASSERT_TRUE(decoded.style);
    EXPECT_EQ(*decoded.style, s);
}

TEST(StyleFile, TextBeyondTheLengthFieldIsCutAndCounted)
{
    ListStyle s;
    // 65533 letters and two я fill the 65535 bytes, so the three Ж are dropped. The limit counts
    // code page bytes, where я takes one, not two as in UTF-8.
    s.Columns[3].RightBracket = std::string(65535 - 2, 'a') + "яя" + "ЖЖЖ";
    s.Columns[3].LeftBracket = "字"; // not in the code page: replaced, not cut
    size_t replaced = 0;
    size_t cut = 0;
    const Bytes b = StyleFile::Encode(s, &replaced, &cut);
    EXPECT_EQ(replaced, 1u);
    EXPECT_EQ(cut, 3u);
    EXPECT_EQ(b.size(), 5398u + 1u + 65535u);
    size_t both = 0;
    EXPECT_EQ(StyleFile::Encode(s, &both), b); // asked for one count only, it holds both
    // 1 replaced and 3 cut.
    EXPECT_EQ(both, 4u);
    const auto decoded = DecodeAll(b);
    ASSERT_TRUE(decoded.style) << StyleFile::DefaultText(decoded);
    EXPECT_EQ(decoded.style->Columns[3].RightBracket, std::string(65535 - 2, 'a') + "яя");
    EXPECT_EQ(decoded.style->Columns[3].LeftBracket, "?");
}

TEST(StyleFile, StyleFileNamesEndInCtsInAnyCase)
{
    // Spaces around the name are ignored, but a tab inside the ending is not. The ending must
    // follow a dot and close the name: .cts alone passes, cts does not.
    const struct {
        const char* name;
        bool styleFile;
    } cases[] = {
        {"style.CTS", true},
        {"style.cts", true},
        {"C:\\Стили\\мой.cTs", true},
        {"  style.Cts  ", true},
        {".cts", true},
        {"style.cts.txt", false},
        {"style.TXT", false},
        {"style", false},
        {"cts", false},
        {"", false},
        {"    ", false},
        {"style.ctsx", false},
        {"style.cts ы", false},
        {"style.\xD0\xA1TS", false}, // a Cyrillic С is not a C
        {"style._cts", false},
        {"style.\tcts", false},
        {"я.cts", true},
    };
    for (const auto& c : cases) EXPECT_EQ(StyleFile::IsStyleFileName(c.name), c.styleFile) << '"' << c.name << '"';
}

} // namespace
