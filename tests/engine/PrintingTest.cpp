/*
 * Checks the list printing functions against a FakePrinter, which records each print job as a list
 * of text, line and box operations for the tests to read back. A test adds a style, attaches a
 * printer with chosen page and text heights, then calls PrintListPages, PrintRange or
 * ItemsPerPage. The style has to be added before its colours and columns are set, because those
 * setters write into the style added last. HighlightSlot is state shared with the engine; where a
 * test checks that printing resets it to -1, it first sets another value.
 */
#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/Printing.h"
#include "colorlist/engine/Style.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace colorlist;

using namespace KXGRID;
using fakes::FakePrinter;
using fakes::PrintOp;

namespace {

// Separates the fields of a row. The numbered rows contain none, so each of them is a single
// field.
const std::string Sep = "\x1b";
// The colours differ so that an operation can be told by its colour alone; ItemsBeforeSeparators
// finds the upper line of a pair this way.
constexpr Color Header = 0x123456;
constexpr Color Upper = 0x0000AA;
constexpr Color Lower = 0x00BB00;

// Row i holds the text of i, so a printed text names the index of the row it came from.
std::vector<std::string> NumberedRows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(std::to_string(i));
    return rows;
}

// One text column, groups of `step` items.
int32_t OneColumnStyle(uint8_t step)
{
    const int32_t index = AddStyle(step, 1);
    SetStyleColors(0xFFFFFF, Header, 0xEEEEEE, Upper, Lower);
    // Tab stop 0 and empty brackets leave one text run per row, at x 0, so printed texts can be
    // compared with whole rows.
    SetColumnStyle(0, 0, 0, 0, 0, 0, "", "", 0, 0);
    return index;
}

// Keeps the print order, so runs and line pairs can be checked by position. at() throws for a job
// index that does not exist.
std::vector<PrintOp> OpsOf(const FakePrinter& printer, size_t job, PrintOp::Kind kind)
{
    std::vector<PrintOp> out;
    for (const auto& op : printer.jobs.at(job))
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// The text printed last before each upper separator line of a job.
std::vector<std::string> ItemsBeforeSeparators(const FakePrinter& printer, size_t job)
{
    std::vector<std::string> out;
    // Stays empty until a text is printed, so a separator ahead of the first item would show up as
    // an empty string.
    std::string last;
    for (const auto& op : printer.jobs.at(job)) {
        // Only the upper line adds an entry, so a pair counts once; the lower line and the band
        // box are passed over.
        if (op.kind == PrintOp::Text)
            last = op.text;
        else if (op.kind == PrintOp::Line && op.color == Upper)
            out.push_back(last);
    }
    return out;
}

// Gives each test an empty style table and a printer of its own, which the engine does not know
// until UsePrinter is called.
class Printing : public ::testing::Test {
protected:
    void SetUp() override { ResetStylesForTesting(); }
    // The engine holds the address of a member, so it is withdrawn before the fixture goes away.
    void TearDown() override { SetPrinter(nullptr); }

    // 30 items of 200 twips fit on the 6000 twips of a page.
    FakePrinter& UsePrinter(float height = 6000, float textHeight = 200)
    {
        // Assigning into the member drops the jobs recorded so far, so a test can call this once
        // per case. The page is 11520 twips wide and a printer pixel measures 2.4 twips.
        printer = FakePrinter(11520, height, textHeight, 2.4f);
        SetPrinter(&printer);
        return printer;
    }

    FakePrinter printer;
};

} // namespace

TEST_F(Printing, TwoPagesFromTheTopAreTwoJobsWithTheBandOnTheFirst)
{
    const int32_t style = OneColumnStyle(4);
    UsePrinter();
    const auto rows = NumberedRows(100);
    ASSERT_EQ(ItemsPerPage(style, rows), 30);
    HighlightSlot = 3;

    int32_t pages = 2, top = 0;
    PrintListPages(pages, top, style, rows, Sep);

    // Both arguments are changed by the call: pages counts down to 0, and top moves on by whole
    // pages, 0 + 2 x 30 = 60.
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(top, 60);
    EXPECT_EQ(HighlightSlot, -1);
    // An ASSERT, because the lines below index both jobs.
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_FALSE(printer.jobOpen);
    const auto all = NumberedRows(60);
    // Rows 0 to 29 and 30 to 59: no row is repeated or skipped at the page break.
    EXPECT_EQ(printer.Texts(0), std::vector<std::string>(all.begin(), all.begin() + 30));
    EXPECT_EQ(printer.Texts(1), std::vector<std::string>(all.begin() + 30, all.end()));

    // The band covers the first group (4 items of 200 twips) and comes first.
    ASSERT_FALSE(printer.jobs[0].empty());
    const PrintOp& band = printer.jobs[0].front();
    EXPECT_EQ(band.kind, PrintOp::Box);
    EXPECT_EQ(band.color, Header);
    EXPECT_EQ(band.x1, 0);
    EXPECT_EQ(band.y1, 0);
    EXPECT_EQ(band.x2, 11520);
    EXPECT_EQ(band.y2, 800);
    EXPECT_EQ(OpsOf(printer, 0, PrintOp::Box).size(), 1u);
    // The band belongs to the top of the list, so the page that starts at row 30 has none.
    EXPECT_TRUE(OpsOf(printer, 1, PrintOp::Box).empty());

    // Items stack one text line apart from the top of each page.
    for (size_t job : {0u, 1u}) {
        const auto texts = OpsOf(printer, job, PrintOp::Text);
        for (size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].x1, 0);
            // Multiples of 200 in this range are exact in a float, so plain equality holds.
            EXPECT_EQ(texts[k].y1, 200.0f * float(k)) << "job " << job << " item " << k;
        }
    }
}

TEST_F(Printing, SeparatorPairsCountFromEachPagesFirstItem)
{
    const int32_t style = OneColumnStyle(4);
    UsePrinter();
    const auto rows = NumberedRows(100);
    int32_t pages = 2, top = 0;
    PrintListPages(pages, top, style, rows, Sep);
    ASSERT_EQ(printer.jobs.size(), 2u);

    // 30 rows in groups of 4 make 7 whole groups; rows 28 and 29 are left over and get no pair.
    const std::vector<std::string> first = {"3", "7", "11", "15", "19", "23", "27"};
    // The group count restarts with row 30, so the first group is rows 30 to 33. Counted from row
    // 0, the first pair on this page would follow row 31.
    const std::vector<std::string> second = {"33", "37", "41", "45", "49", "53", "57"};
    EXPECT_EQ(ItemsBeforeSeparators(printer, 0), first);
    EXPECT_EQ(ItemsBeforeSeparators(printer, 1), second);

    // Each pair: the upper line where the next item starts, the lower one a
    // printer pixel (2.4 twips) below, both across the page.
    const auto lines = OpsOf(printer, 1, PrintOp::Line);
    ASSERT_EQ(lines.size(), 2 * second.size());
    for (size_t k = 0; k < second.size(); ++k) {
        // A pair is recorded as upper line, then lower line, so pair k sits at 2k and 2k + 1.
        const PrintOp& up = lines[2 * k];
        const PrintOp& down = lines[2 * k + 1];
        // A group is 4 x 200 = 800 twips high, which puts the first pair at 800 and the seventh at
        // 5600.
        const float y = 800.0f * float(k + 1);
        EXPECT_EQ(up.color, Upper);
        EXPECT_EQ(down.color, Lower);
        EXPECT_EQ(up.y1, y);
        EXPECT_EQ(up.y2, y);
        // Adding 2.4 is not exact in a float, so the lower line is compared with a small
        // tolerance.
        EXPECT_FLOAT_EQ(down.y1, y + 2.4f);
        EXPECT_FLOAT_EQ(down.y2, y + 2.4f);
        EXPECT_EQ(up.x1, 0);
        EXPECT_EQ(up.x2, 11520);
        EXPECT_EQ(down.x2, 11520);
    }
}

TEST_F(Printing, SeparatorPairPutsThePrintPositionBackRounded)
{
    const int32_t style = OneColumnStyle(2);
    // The uneven text height makes the rounding visible: two items end at 390.6, where the upper
    // line is drawn, then the position goes back to 391, from which the lower line and the next
    // item are placed.
    UsePrinter(6000, 195.3f);
    const auto rows = NumberedRows(10);
    // Prints rows 1, 2 and 3. With groups of two the only pair follows row 2, which leaves row 3
    // to show where printing resumes.
    PrintRange(1, rows, Sep, style, 2);

    const auto lines = OpsOf(printer, 0, PrintOp::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].y1, 2 * 195.3f);
    EXPECT_FLOAT_EQ(lines[1].y1, 391.0f + 2.4f);
    const auto texts = OpsOf(printer, 0, PrintOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, "3");
    EXPECT_EQ(texts[2].y1, 391.0f);
}

TEST_F(Printing, ItemsPerPageDividesTheRoundedHeights)
{
    struct Case {
        const char* what;
        float pageHeight, textHeight;
        int subRows; // columns that start a new line of the item
        int32_t expected;
    };
    // Both heights are rounded to whole numbers, ties to even, before an integer division by the
    // height of an item: 100.5 becomes 100 and gives 60, where 101 would give 59. With two lines
    // an item it is 6000 / (2 x 200) = 15. A divisor of 0 gives 0 items.
    const std::vector<Case> cases = {
        {"one-line items", 6000, 200, 0, 30},
        {"two-line items", 6000, 200, 1, 15},
        {"partly filled last item is not counted", 6199, 200, 0, 30},
        {"text height rounded half to even", 6000, 100.5f, 0, 60},
        {"page height rounded half down to even", 2.5f, 1, 0, 2},
        {"page height rounded half up to even", 3.5f, 1, 0, 4},
        {"item taller than the page", 6000, 7000, 0, 0},
        {"text height rounding to zero", 6000, 0.4f, 0, 0},
        {"item-line count wrapped to zero", 6000, 200, 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStylesForTesting();
        // Only columns below the column count add item lines, so the count equals the number of
        // sub rows. With 255 of them an item has 1 + 255 = 256 lines, which is 0 in 8 bits.
        const int32_t style = AddStyle(1, uint8_t(c.subRows == 0 ? 1 : c.subRows));
        for (int i = 0; i < c.subRows; ++i)
            SetColumnStyle(uint8_t(i), True16, 0, 0, 0, 0, "", "", 0, 0);
        UsePrinter(c.pageHeight, c.textHeight);
        // Three rows suffice even where 60 is expected: the result is what a page can hold, not
        // how many rows there are.
        EXPECT_EQ(ItemsPerPage(style, NumberedRows(3)), c.expected);
    }
}

TEST_F(Printing, PagesThatHoldNoItemStayEmptyAndKeepTheTopItem)
{
    const int32_t style = OneColumnStyle(4);
    UsePrinter(6000, 7000);
    // Starting at 5 tells a top item that was kept from one that was set to 0. It moves by 3 pages
    // x 0 items.
    int32_t pages = 3, top = 5;
    PrintListPages(pages, top, style, NumberedRows(10), Sep);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(top, 5);
    ASSERT_EQ(printer.jobs.size(), 3u);
    for (size_t job = 0; job < 3; ++job)
        EXPECT_TRUE(printer.jobs[job].empty()) << "job " << job;
}

TEST_F(Printing, PagesBeyondTheLastIndexDoNotWrapAround)
{
    const int32_t style = OneColumnStyle(4);
    UsePrinter();
    const int32_t max = std::numeric_limits<int32_t>::max();
    // Two pages of 30 items would lead to max + 50, so the top item is held at max.
    int32_t pages = 2, top = max - 10;
    PrintListPages(pages, top, style, NumberedRows(10), Sep);
    EXPECT_EQ(top, max);
    EXPECT_EQ(printer.jobs.size(), 2u);
    EXPECT_TRUE(printer.Texts(0).empty());
    EXPECT_TRUE(printer.Texts(1).empty());
}

TEST_F(Printing, OneRangeIsOneJobOfTheItemsThatExist)
{
    struct Case {
        const char* what;
        // The last item asked for is top + count, so a range covers count + 1 items. For 18 + max
        // that sum no longer fits 32 bits, and the items from 18 on must still be printed.
        int32_t top, count;
        uint8_t step;
        std::vector<std::string> texts;
        // Expected for the ranges that start at item 0, even when groups of no items leave the
        // page without text.
        bool band;
    };
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    const std::vector<Case> cases = {
        {"count 0 prints exactly one item", 5, 0, 4, {"5"}, false},
        {"count 9 prints ten items", 2, 9, 4, {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, false},
        {"stops at the end of the rows", 17, 10, 4, {"17", "18", "19"}, false},
        {"from item 0 with the band", 0, 1, 4, {"0", "1"}, true},
        {"top beyond the rows", 20, 5, 4, {}, false},
        {"negative top", -3, 5, 4, {}, false},
        {"most negative top", min, max, 4, {}, false},
        {"top and count at the 32-bit limit", max, max, 4, {}, false},
        {"last item past the 32-bit limit", 18, max, 4, {"18", "19"}, false},
        {"negative count prints nothing", 3, -5, 4, {}, false},
        {"groups of no items print no item", 0, 5, 0, {}, true},
    };
    const auto rows = NumberedRows(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table and printer for each case make job 0 the job of that case.
        ResetStylesForTesting();
        const int32_t style = OneColumnStyle(c.step);
        UsePrinter();
        // Set again for each case, since printing leaves -1 behind even when no item is printed.
        HighlightSlot = 2;
        PrintRange(c.top, rows, Sep, style, c.count);
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_FALSE(printer.jobOpen);
        EXPECT_EQ(printer.Texts(0), c.texts);
        EXPECT_EQ(OpsOf(printer, 0, PrintOp::Box).size(), c.band ? 1u : 0u);
        EXPECT_EQ(HighlightSlot, -1);
    }
}

// A range fills the page further than ItemsPerPage counts: 1000 / 300 gives 3 whole items there,
// but 4 are printed here.
TEST_F(Printing, PageFillingStopsBeforeAnItemStartingBelowThePage)
{
    struct Case {
        float pageHeight;
        // A start equal to the page height still counts: height 900 admits the item at 900, height
        // 899 does not, and height 0 admits the one at 0.
        size_t printed;
    };
    // Items of 300 twips start at 0, 300, 600, 900, 1200: an item is printed
    // while its start is not below the page, and may run past the bottom.
    const std::vector<Case> cases = {{1000, 4}, {900, 4}, {899, 3}, {1200, 5}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("page height " + std::to_string(c.pageHeight));
        ResetStylesForTesting();
        const int32_t style = OneColumnStyle(1);
        UsePrinter(c.pageHeight, 300);
        // Asks for 16 items, more than fit in any case, so the page ends the printing and not the
        // range.
        PrintRange(1, NumberedRows(20), Sep, style, 15);
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.Texts(0).size(), c.printed);
    }
}

TEST_F(Printing, ItemColumnsFollowTheStyleInPrinterPixels)
{
    // Three columns: a bold red text, a hexadecimal value at tab stop 100 and
    // a third one on a new line of the item at tab stop 10.
    const int32_t style = AddStyle(8, 3);
    SetStyleColors(0xFFFFFF, Header, 0xEEEEEE, Upper, Lower);
    SetColumnStyle(0, 0, 0x0000FF, True16, 0, 0, "<", ">", 0, 0);
    // Type flag 2 shows the field in hexadecimal, so 16 is printed as 10. Tab stop 100 lies at 100
    // x 2.4 = 240 twips.
    SetColumnStyle(1, 0, 0x00FF00, 0, True16, 0, "[", "]", 100, 2);
    // The empty left bracket prints no run, so the new line begins with the value itself, at 10 x
    // 2.4 = 24 twips.
    SetColumnStyle(2, True16, 0xFF0000, 0, 0, True16, "", ";", 10, 0);
    UsePrinter();
    const std::vector<std::string> rows = {
        "a" + Sep + "255" + Sep + "c",            // exactly three fields
        "d" + Sep + "16",                         // fewer fields
        "e" + Sep + "1" + Sep + "f" + Sep + "xx", // more fields
        "",                                       // no fields
        "g",
    };
    // Starts at row 1, so the row with exactly three fields is not printed, and the count runs
    // past the last row without harm.
    PrintRange(1, rows, Sep, style, 10);
    ASSERT_EQ(printer.jobs.size(), 1u);

    struct Expected {
        std::string text;
        // A character is 105 twips wide on this printer: "10" starts at 345, so its right bracket
        // follows at 345 + 2 x 105 = 555.
        float x, y;
        Color color;
        bool bold, italic, underline;
    };
    const std::vector<Expected> expected = {
        // "d|16": stops after its last field, one line.
        {"<", 0, 0, 0x0000FF, true, false, false},
        {"d", 105, 0, 0x0000FF, true, false, false},
        {">", 210, 0, 0x0000FF, true, false, false},
        {"[", 240, 0, 0x00FF00, false, true, false},
        {"10", 345, 0, 0x00FF00, false, true, false},
        {"]", 555, 0, 0x00FF00, false, true, false},
        // "e|1|f|xx": the third column on the item's second line, "xx" left out.
        {"<", 0, 200, 0x0000FF, true, false, false},
        {"e", 105, 200, 0x0000FF, true, false, false},
        {">", 210, 200, 0x0000FF, true, false, false},
        {"[", 240, 200, 0x00FF00, false, true, false},
        {"1", 345, 200, 0x00FF00, false, true, false},
        {"]", 450, 200, 0x00FF00, false, true, false},
        {"f", 24, 400, 0xFF0000, false, false, true},
        {";", 129, 400, 0xFF0000, false, false, true},
        // "": the first column's brackets, one line.
        {"<", 0, 600, 0x0000FF, true, false, false},
        {">", 105, 600, 0x0000FF, true, false, false},
        // "g": one field, one line.
        {"<", 0, 800, 0x0000FF, true, false, false},
        {"g", 105, 800, 0x0000FF, true, false, false},
        {">", 210, 800, 0x0000FF, true, false, false},
    };
    const auto texts = OpsOf(printer, 0, PrintOp::Text);
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("run " + std::to_string(k) + " \"" + expected[k].text + "\"");
        EXPECT_EQ(texts[k].text, expected[k].text);
        EXPECT_FLOAT_EQ(texts[k].x1, expected[k].x);
        EXPECT_FLOAT_EQ(texts[k].y1, expected[k].y);
        EXPECT_EQ(texts[k].color, expected[k].color);
        EXPECT_EQ(texts[k].bold, expected[k].bold);
        EXPECT_EQ(texts[k].italic, expected[k].italic);
        EXPECT_EQ(texts[k].underline, expected[k].underline);
    }
    // The item ended with exactly one line break and plain black font.
    EXPECT_EQ(printer.CurrentY(), 1000);
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_EQ(printer.foreColor, 0);
    EXPECT_FALSE(printer.bold || printer.italic || printer.underline);
}

TEST_F(Printing, WithoutAPrinterNothingHappens)
{
    const int32_t style = OneColumnStyle(4);
    SetPrinter(nullptr);
    EXPECT_EQ(CurrentPrinter(), nullptr);
    int32_t pages = 2, top = 7;
    HighlightSlot = 4;
    PrintListPages(pages, top, style, NumberedRows(10), Sep);
    PrintRange(0, NumberedRows(10), Sep, style, 3);
    PrintItem({}, style);
    EXPECT_EQ(ItemsPerPage(style, NumberedRows(10)), 0);
    // Without a printer the page count is not run down, unlike for pages that merely hold no item.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(HighlightSlot, 4);

    UsePrinter();
    EXPECT_EQ(CurrentPrinter(), &printer);
}
