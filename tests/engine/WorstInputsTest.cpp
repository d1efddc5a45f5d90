// The engine under the worst inputs a style file, an owner or a user can give
// it: styles at the limits of their fields, rows of any size and bytes,
// scroll values and points at the limits of 32 bits. Each test pins what is
// defined there; everything also runs under the sanitizers.

#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/Highlight.h"
#include "colorlist/engine/HitTest.h"
#include "colorlist/engine/Printing.h"
#include "colorlist/engine/Style.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

using namespace colorlist;

using namespace KXGRID;
using fakes::FakePrinter;
using fakes::FakeScrollBar;
using fakes::FakeSurface;
using fakes::PrintOp;

namespace {

constexpr Color Grid = 0x101010, Hdr = 0x202020, Sel = 0x303030, Line1 = 0x404040, Line2 = 0x505050;
const std::string Sep = "\x1b";
constexpr int RowCount = 302;

std::vector<std::string> SampleRows(int count)
{
    std::vector<std::string> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back("r" + n + Sep + "name" + n + Sep + n + Sep);
    }
    return rows;
}

void Colors() { SetStyleColors(Grid, Hdr, Sel, Line1, Line2); }

void ThreeColumns(uint8_t step, uint8_t typeFlag = 0, const std::string& before = {},
                  const std::string& after = {})
{
    AddStyle(step, 3);
    Colors();
    SetColumnStyle(0, 0, 0x80, 0, 0, 0, before, after, 20, typeFlag);
    SetColumnStyle(1, 0, 0x80, -1, 0, 0, before, after, 100, typeFlag);
    SetColumnStyle(2, 0, 0x80, 0, -1, 0, before, after, 200, typeFlag);
}

// Styles at the edges of what the fields hold. Each builder appends one style.
struct WorstStyle {
    const char* name;
    void (*build)();
};

const WorstStyle WorstStyles[] = {
    {"NoColumns", [] { AddStyle(4, 0); Colors(); }},
    {"AllColumns",
     [] {
         AddStyle(4, 255);
         Colors();
         // Entry 255, the right edge of the last column, carries a tab stop too.
         for (int i = 0; i < ColumnEntries; ++i)
             SetColumnStyle(uint8_t(i), 0, 0, 0, 0, 0, "[", "]", 10 + 3 * i, uint8_t(i % 5));
     }},
    {"NoGroups", [] { ThreeColumns(0); }},
    {"WidestGroups", [] { ThreeColumns(255); }},
    {"NoValueShown", [] { ThreeColumns(4, 255, "<", ">"); }},
    {"TabStopsAtTheIntegerLimits",
     [] {
         AddStyle(4, 3);
         Colors();
         SetColumnStyle(0, 0, 0, 0, 0, 0, "", "", INT32_MIN, 0);
         SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", INT32_MAX, 0);
         SetColumnStyle(2, 0, 0, 0, 0, 0, "", "", INT32_MIN, 1);
         SetColumnStyle(3, 0, 0, 0, 0, 0, "", "", INT32_MAX, 0);
     }},
    {"ItemLinesWrapToZero",
     [] {
         // Every one of 255 columns starts a line: 256 item lines in 8 bits.
         AddStyle(1, 255);
         Colors();
         for (int i = 0; i < 255; ++i)
             SetColumnStyle(uint8_t(i), -1, 0, 0, 0, 0, "", "", 0, 0);
     }},
    {"GroupLinesWrapToZero",
     [] {
         // 16 lines an item, 16 items a group: 256 group lines in 8 bits.
         AddStyle(16, 16);
         Colors();
         for (int i = 1; i < 16; ++i)
             SetColumnStyle(uint8_t(i), -1, 0, 0, 0, 0, "", "", 0, 2);
     }},
    {"GroupLinesWrapPartly",
     [] {
         // 3 lines an item, 100 items a group: 300 group lines keep 44.
         AddStyle(100, 3);
         Colors();
         SetColumnStyle(1, -1, 0, 0, 0, 0, "", "", 50, 3);
         SetColumnStyle(2, -1, 0, 0, 0, 0, "", "", 0, 4);
     }},
    {"NewLinesThatItemLinesDoesNotCount",
     [] {
         AddStyle(4, 255);
         Colors();
         const int16_t odd[] = {1, 0x7FFF, -2, INT16_MIN};
         for (int i = 0; i < 255; ++i)
             SetColumnStyle(uint8_t(i), odd[i % 4], 0, 0, 0, 0, "", "", 0, 0);
     }},
};

// Named in failure messages instead of dumped as bytes.
void PrintTo(const WorstStyle& style, std::ostream* out) { *out << style.name; }

// Every run as "x,y:text", in print order.
std::string Runs(const FakeSurface& surface)
{
    std::ostringstream out;
    for (const auto& run : surface.runs)
        out << run.x << ',' << run.y << ':' << run.text << '\n';
    return out.str();
}

std::vector<std::string> Texts(const FakeSurface& surface)
{
    std::vector<std::string> out;
    for (const auto& run : surface.runs)
        out.push_back(run.text);
    return out;
}

// The item index ItemAt reports, or -1 for its empty text.
int64_t IndexOf(const std::string& s)
{
    if (s.empty())
        return -1;
    int64_t value = -2;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    EXPECT_EQ(result.ptr, s.data() + s.size()) << "not a decimal index: " << s;
    return value;
}

size_t TextOps(const FakePrinter& printer, size_t job)
{
    size_t n = 0;
    for (const auto& op : printer.jobs.at(job))
        n += op.kind == PrintOp::Text ? 1 : 0;
    return n;
}

// Repaints the list when the scroll bar moves, as the list control does.
struct RedrawOnChange : ScrollBarEvents {
    FakeSurface& surface;
    FakeScrollBar& bar;
    const std::vector<std::string>& rows;
    int32_t style;
    RedrawOnChange(FakeSurface& s, FakeScrollBar& b, const std::vector<std::string>& r, int32_t st)
        : surface(s), bar(b), rows(r), style(st)
    {
    }
    void OnChange() override
    {
        surface.Cls();
        DrawList(bar.Value(), rows, Sep, style, surface);
    }
    void OnScroll() override {}
};

const int32_t ExtremeYs[] = {INT32_MIN, -100000, -14, -13, -1, 0, 1, 12, 13, 14, 26, 27,
                             259, 260, 261, 100000, INT32_MAX - 1, INT32_MAX};
const int32_t ExtremeVs[] = {0, 1, 75, 76, INT32_MAX, -1, INT32_MIN};

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Appends the worst style of that name.
void BuildWorst(const std::string& name)
{
    for (const WorstStyle& w : WorstStyles)
        if (name == w.name)
            return w.build();
    ADD_FAILURE() << "no worst style " << name;
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStylesForTesting();
        // As at program start.
        HighlightItem = 0;
        HighlightSlot = 0;
        SetPrinter(&printer);
        // In pixels, as the list control's Start leaves it.
        surface.ScaleMode(ScalePixels);
        surface.BackColor(Grid);
        surface.Cls();
    }
    void TearDown() override { SetPrinter(nullptr); }

    FakeSurface surface{400, 260};
    FakeScrollBar bar;
    FakePrinter printer{11520, 6000, 200, 2.4f};
    std::vector<std::string> rows = SampleRows(RowCount);
};

class WorstStyleInput : public EngineFixture, public ::testing::WithParamInterface<WorstStyle> {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        GetParam().build();
        style = StylesCount() - 1;
    }
    int32_t style = 0;
};

} // namespace

TEST_P(WorstStyleInput, DrawingStopsAtTheSurfaceBottomWhateverTheRowCount)
{
    const auto many = SampleRows(100000);
    for (int32_t v : {0, 1}) {
        SCOPED_TRACE(v);
        surface.ScaleMode(ScaleTwips);
        surface.Cls();
        surface.ClearRecords();
        DrawList(v, rows, Sep, style, surface);
        const std::string fewRuns = Runs(surface);
        const auto fewPixels = surface.screen;
        // Any unit the caller used comes back, and no band is left to paint over.
        EXPECT_EQ(surface.ScaleMode(), ScaleTwips);
        EXPECT_EQ(HighlightSlot, -1);

        surface.Cls();
        surface.ClearRecords();
        DrawList(v, many, Sep, style, surface);
        EXPECT_EQ(Runs(surface), fewRuns);
        EXPECT_TRUE(surface.screen == fewPixels);
    }
    for (int32_t v : ExtremeVs) {
        SCOPED_TRACE(v);
        surface.Cls();
        DrawList(v, rows, Sep, style, surface);
        EXPECT_EQ(HighlightSlot, -1);
    }
}

TEST_P(WorstStyleInput, HitTestsNameOnlyExistingItemsColumnsAndBoundaries)
{
    const ListStyle& s = StyleAt(style);
    for (int32_t v : ExtremeVs) {
        for (int32_t y : ExtremeYs) {
            SCOPED_TRACE(testing::Message() << "v " << v << " y " << y);
            const int64_t index = IndexOf(ItemAt(surface, y, rows, style, v, True16));
            const std::string text = ItemAt(surface, y, rows, style, v, False16);
            ASSERT_GE(index, -1);
            ASSERT_LT(index, RowCount);
            EXPECT_EQ(text, index < 0 ? std::string() : rows[size_t(index)]);
            // No item of the list lies above the surface or before the first group.
            if (y < 0 || v < 0) {
                EXPECT_EQ(index, -1);
            }
        }
    }
    for (int32_t x : ExtremeYs) {
        SCOPED_TRACE(x);
        const int32_t column = ColumnAt(x, style);
        EXPECT_GE(column, -1);
        EXPECT_LT(column, int32_t(s.ColsCount));
        // Columns start at pixel 1 at the earliest.
        if (x <= 0) {
            EXPECT_EQ(column, -1);
        }
        const int32_t boundary = BoundaryAt(x, style);
        ASSERT_GE(boundary, -1);
        ASSERT_LE(boundary, int32_t(s.ColsCount));
        if (boundary >= 0) {
            const int64_t T = s.Columns[size_t(boundary)].TabStop;
            EXPECT_TRUE(T - 2 <= x && x <= T + 1) << "tab stop " << T;
        }
    }
}

TEST_P(WorstStyleInput, HighlightAgreesWithTheHitTestAndIgnoresPointsOffTheList)
{
    for (int32_t v : ExtremeVs) {
        ClearList(surface, style);
        DrawList(v, rows, Sep, style, surface);
        for (int32_t y : ExtremeYs) {
            SCOPED_TRACE(testing::Message() << "v " << v << " y " << y);
            const int32_t item = HighlightAt(surface, y, rows, Sep, style, v);
            if (y < 0 || v < 0) {
                EXPECT_EQ(item, -1);
            }
            if (item < 0)
                continue;
            EXPECT_EQ(IndexOf(ItemAt(surface, y, rows, style, v, True16)), item);
            EXPECT_EQ(HighlightItem, item);
            // Resting on the item changes nothing more.
            EXPECT_EQ(HighlightAt(surface, y, rows, Sep, style, v), -1);
        }
    }
}

TEST_P(WorstStyleInput, ArrowKeysStayWithinTheScrollRangeAndUpAlwaysReturnsToTheTop)
{
    RedrawOnChange redraw(surface, bar, rows, style);
    bar.SetEvents(&redraw);
    bar.max = StepCount(style, RowCount - 1).value_or(0);
    ClearList(surface, style);
    DrawList(0, rows, Sep, style, surface);
    int32_t slot = 0;
    const int32_t perStep = TopItemFor(style, 1);
    for (int i = 0; i < 1000; ++i) {
        MoveByKey(surface, bar, VK_DOWN, slot, rows, Sep, style);
        ASSERT_GE(slot, 0);
        ASSERT_GE(bar.value, bar.min);
        ASSERT_LE(bar.value, bar.max);
    }
    // The last key that moved at all left the selection on the last item or,
    // scrolling a whole group, at most a group short of a group past it.
    EXPECT_LT(int64_t(TopItemFor(style, bar.value)) + slot, int64_t(RowCount) + std::max(perStep, 1));
    for (int i = 0; i < 2000; ++i)
        MoveByKey(surface, bar, VK_UP, slot, rows, Sep, style);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(bar.value, 0);
    bar.SetEvents(nullptr);
}

TEST_P(WorstStyleInput, EveryPageIsOneJobAndTheTopItemMovesByWholePages)
{
    const int32_t perPage = ItemsPerPage(style, rows);
    ASSERT_GE(perPage, 0);
    int32_t pages = 3, top = 0;
    PrintListPages(pages, top, style, rows, Sep);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(printer.jobs.size(), 3u);
    EXPECT_EQ(top, 3 * perPage);
    EXPECT_FALSE(printer.jobOpen);
    EXPECT_EQ(HighlightSlot, -1);

    struct Range {
        int32_t top, count;
        bool anyItem;
    };
    const bool itemsPrint = StyleAt(style).GridLineStep != 0 && StyleAt(style).ColsCount != 0;
    const Range ranges[] = {{INT32_MAX, INT32_MAX, false}, {INT32_MIN, 5, false},
                            {INT32_MIN, INT32_MAX, false}, {0, -1, false},
                            {0, INT32_MIN, false},         {RowCount, 0, false},
                            {RowCount - 1, INT32_MAX, itemsPrint}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.top << " + " << r.count);
        const size_t before = printer.jobs.size();
        PrintRange(r.top, rows, Sep, style, r.count);
        ASSERT_EQ(printer.jobs.size(), before + 1);
        EXPECT_FALSE(printer.jobOpen);
        if (r.anyItem) {
            EXPECT_GT(TextOps(printer, before), 0u);
        } else {
            EXPECT_EQ(TextOps(printer, before), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, WorstStyleInput, ::testing::ValuesIn(WorstStyles),
                         CaseName<WorstStyle>);

// ---- Styles whose limits have a defined picture -------------------------

TEST_F(EngineFixture, TabStopsAtTheIntegerLimitsNeitherWrapNorDrawLinesOnTheSurface)
{
    BuildWorst("TabStopsAtTheIntegerLimits");
    const int32_t style = 0;
    DrawList(0, rows, Sep, style, surface);

    // INT32_MIN is no tab stop: column 0 follows the line start. INT32_MAX
    // puts column 1 far right without wrapping to the left edge.
    const auto line0 = surface.RunsAt(0);
    ASSERT_GE(line0.size(), 3u);
    EXPECT_EQ(line0[0].x, 0);
    EXPECT_EQ(line0[0].text, "r0");
    EXPECT_GT(line0[1].x, 1e9f);
    // The far-right lines lie off the surface; none is drawn at a wrapped place.
    for (int x = 0; x < surface.width; ++x) {
        ASSERT_NE(surface.Pixel(x, 130), Line1) << x;
        ASSERT_NE(surface.Pixel(x, 130), Line2) << x;
    }
    // The grip of a boundary at the limit is reached without overflow.
    EXPECT_EQ(BoundaryAt(INT32_MAX, style), 1);
    EXPECT_EQ(BoundaryAt(INT32_MAX - 2, style), 1);
    EXPECT_EQ(BoundaryAt(INT32_MAX - 3, style), -1);
    EXPECT_EQ(BoundaryAt(INT32_MIN, style), -1);
    EXPECT_EQ(BoundaryAt(0, style), -1);
    // Column 0's stop lies below 0, so it is found nowhere; column 1, drawn
    // at INT32_MAX with its next boundary below 0, reaches to the next later
    // stop, INT32_MAX again, without overflow.
    EXPECT_EQ(ColumnAt(1, style), -1);
    EXPECT_EQ(ColumnAt(INT32_MAX - 1, style), -1);
    EXPECT_EQ(ColumnAt(INT32_MAX, style), 1);
    EXPECT_EQ(ColumnAt(INT32_MIN, style), -1);
}

TEST_F(EngineFixture, AllColumnsShowAndTheEdgeEntryOfTheLastIsABoundary)
{
    BuildWorst("AllColumns");
    const int32_t style = 0;
    // One row of 10,000 pieces: every column shows its piece and no more.
    std::string wide;
    for (int i = 0; i < 10000; ++i)
        wide += "7" + Sep;
    rows[0] = wide;
    DrawList(0, rows, Sep, style, surface);
    size_t values = 0;
    for (const auto& run : surface.RunsAt(0))
        values += run.text != "[" && run.text != "]" ? 1 : 0;
    EXPECT_EQ(values, 255u);
    EXPECT_TRUE(surface.RunsAt(13).size() > 0); // the next item on the next line

    const int32_t T255 = 10 + 3 * 255;
    EXPECT_EQ(BoundaryAt(T255, style), 255);
    EXPECT_EQ(ColumnAt(T255, style), 254);
    EXPECT_EQ(ColumnAt(T255 + 1, style), -1);
    EXPECT_EQ(ColumnAt(10, style), 0);
}

TEST_F(EngineFixture, ItemLinesThatWrapToZeroLeaveNothingToHitHighlightOrPrint)
{
    BuildWorst("ItemLinesWrapToZero");
    const int32_t style = 0;
    ASSERT_EQ(ItemLines(style), 0);
    DrawList(0, rows, Sep, style, surface);
    for (int32_t y : ExtremeYs) {
        EXPECT_EQ(ItemAt(surface, y, rows, style, 0, True16), "") << y;
        EXPECT_EQ(HighlightAt(surface, y, rows, Sep, style, 0), -1) << y;
    }
    int32_t slot = 0;
    bar.max = 100;
    for (int i = 0; i < 50; ++i)
        MoveByKey(surface, bar, VK_DOWN, slot, rows, Sep, style);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(TopItemFor(style, 1000), 0);

    EXPECT_EQ(ItemsPerPage(style, rows), 0);
    int32_t pages = 2, top = 7;
    PrintListPages(pages, top, style, rows, Sep);
    EXPECT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(TextOps(printer, 0) + TextOps(printer, 1), 0u);
    EXPECT_EQ(top, 7);
}

TEST_F(EngineFixture, ColumnsThatShowNoValueStillShowTheirBrackets)
{
    BuildWorst("NoValueShown");
    const int32_t style = 0;
    DrawList(0, rows, Sep, style, surface);
    ASSERT_FALSE(surface.runs.empty());
    for (const auto& text : Texts(surface))
        ASSERT_TRUE(text == "<" || text == ">") << text;
    PrintRange(0, rows, Sep, style, 3);
    for (const auto& text : printer.Texts(0))
        ASSERT_TRUE(text == "<" || text == ">") << text;
    EXPECT_EQ(printer.Texts(0).size(), 4u * 3u * 2u);
}

// ---- Rows of any size and any bytes ------------------------------------

namespace {

struct WorstRow {
    const char* name;
    std::string row;
    std::string separator;
    uint8_t typeFlag;
    std::vector<std::string> shown; // texts of the first line, in order
};

// A megabyte of row is no test name.
void PrintTo(const WorstRow& row, std::ostream* out) { *out << row.name; }

std::vector<WorstRow> WorstRowCases()
{
    const std::string mega(1 << 20, 'x');
    const std::string megaDigits(1 << 20, '9');
    return {
        {"OneMegabyteText", mega + Sep + "b", Sep, 0, {mega, "b"}},
        // A number far beyond double and int32 shows a short text.
        {"OneMegabyteNumber", megaDigits, Sep, 1, {"Inf"}},
        {"OneMegabyteHex", megaDigits, Sep, 2, {"7FFFFFFF"}},
        {"NulBytesInside", std::string("a\0b", 3) + Sep + std::string("\0", 1), Sep, 0,
         {std::string("a\0b", 3), std::string("\0", 1)}},
        {"NulAsSeparator", std::string("a\0b\0c", 5), std::string("\0", 1), 0, {"a", "b", "c"}},
        {"CarriageReturnsEscapesAndDelete", "\r" + Sep + "\x7f\x1b" + "\x01", Sep, 0, {"\r", "\x7f", "\x01"}},
        {"LineFeedIsPrintedAsItStands", "a\nb", Sep, 0, {"a\nb"}},
        {"OnlySeparators", Sep + Sep + Sep + Sep, Sep, 0, {}},
        {"SeparatorLongerThanTheRow", "ab", "abc", 0, {"ab"}},
    };
}

class WorstRowInput : public EngineFixture, public ::testing::WithParamInterface<WorstRow> {};

} // namespace

TEST_P(WorstRowInput, IsShownAndPrintedByteForByte)
{
    const WorstRow& c = GetParam();
    ThreeColumns(4, c.typeFlag);
    rows[1] = c.row; // not row 0, so that the line height stays one line
    DrawList(0, rows, c.separator, 0, surface);
    std::vector<std::string> shown;
    for (const auto& run : surface.RunsAt(13))
        shown.push_back(run.text);
    EXPECT_TRUE(shown == c.shown) << "shown " << shown.size() << " texts";
    EXPECT_EQ(ItemAt(surface, 14, rows, 0, 0, False16), c.row);

    PrintRange(1, rows, c.separator, 0, 0);
    EXPECT_TRUE(printer.Texts(0) == c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, WorstRowInput, ::testing::ValuesIn(WorstRowCases()),
                         CaseName<WorstRow>);

TEST_F(EngineFixture, LineBreaksInRowZeroMakeEveryItemAsTallAsTheyMeasure)
{
    ThreeColumns(4);
    rows[0] = "two\nlines";
    // Row 0 measures two lines: an item is 26 pixels high for the hit test.
    for (auto [y, item] : std::vector<std::pair<int32_t, std::string>>{
             {0, "0"}, {14, "0"}, {26, "0"}, {27, "1"}, {52, ""}, {53, "2"}}) {
        EXPECT_EQ(ItemAt(surface, y, rows, 0, 0, True16), item) << y;
    }
}

TEST_F(EngineFixture, AnEmptyRowArrayDrawsHitsAndHighlightsNothingButStillPrintsItsJobs)
{
    ThreeColumns(4);
    rows.clear();
    HighlightSlot = 2;
    DrawList(0, rows, Sep, 0, surface);
    EXPECT_TRUE(surface.runs.empty());
    EXPECT_EQ(HighlightSlot, -1);
    for (int32_t y : ExtremeYs) {
        EXPECT_EQ(ItemAt(surface, y, rows, 0, 0, True16), "");
        EXPECT_EQ(HighlightAt(surface, y, rows, Sep, 0, 0), -1);
    }
    int32_t slot = 3;
    bar.max = 10;
    bar.value = 5;
    MoveByKey(surface, bar, VK_DOWN, slot, rows, Sep, 0);
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(bar.value, 5);
    MoveByKey(surface, bar, VK_UP, slot, rows, Sep, 0);
    EXPECT_EQ(slot, 2);

    int32_t pages = 2, top = 0;
    PrintListPages(pages, top, 0, rows, Sep);
    EXPECT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(TextOps(printer, 0) + TextOps(printer, 1), 0u);
    EXPECT_FALSE(printer.jobOpen);
}

// ---- Scroll values and the owner's changes between calls ---------------

TEST_F(EngineFixture, ScrollingAtTheIntegerLimitsNeitherWrapsNorMovesPastTheBar)
{
    ThreeColumns(4);
    // The first item of a scroll value far past 32 bits is not a wrapped one.
    EXPECT_GE(TopItemFor(0, INT32_MAX), 0);
    EXPECT_LE(TopItemFor(0, INT32_MIN), 0);
    EXPECT_EQ(StepCount(0, INT32_MAX), INT32_MAX / 4 + 1);
    EXPECT_EQ(StepCount(0, INT32_MIN), INT32_MIN / 4);

    struct Bar {
        int32_t min, max, value;
    };
    for (const Bar b : {Bar{0, INT32_MAX, INT32_MAX}, Bar{INT32_MIN, 0, INT32_MIN},
                        Bar{INT32_MIN, INT32_MAX, 0}}) {
        SCOPED_TRACE(testing::Message() << b.min << ".." << b.max << " at " << b.value);
        bar.min = b.min;
        bar.max = b.max;
        bar.value = b.value;
        int32_t slot = 19;
        for (int i = 0; i < 5; ++i) {
            MoveByKey(surface, bar, VK_DOWN, slot, rows, Sep, 0);
            ASSERT_LE(bar.value, b.max);
        }
        slot = 0;
        for (int i = 0; i < 5; ++i) {
            MoveByKey(surface, bar, VK_UP, slot, rows, Sep, 0);
            ASSERT_GE(bar.value, b.min);
        }
    }
}

TEST_F(EngineFixture, RowsShrunkUnderTheHighlightAreNeitherPaintedBackNorRead)
{
    ThreeColumns(4);
    ClearList(surface, 0);
    DrawList(0, rows, Sep, 0, surface);
    ASSERT_EQ(HighlightAt(surface, 15 * 13 + 1, rows, Sep, 0, 0), 15);

    rows.resize(3);
    surface.ClearRecords();
    // The previous item is gone: only the new slot is painted.
    EXPECT_EQ(HighlightAt(surface, 2 * 13 + 1, rows, Sep, 0, 0), 2);
    for (const auto& run : surface.runs)
        EXPECT_EQ(run.y, 26) << run.text;
    // Beyond the rows nothing is hit, even where the highlight used to be.
    EXPECT_EQ(HighlightAt(surface, 15 * 13 + 1, rows, Sep, 0, 0), -1);
    EXPECT_EQ(ItemAt(surface, 15 * 13 + 1, rows, 0, 0, True16), "");

    // Keys with a selection past the shrunk rows do not move it further down.
    int32_t slot = 15;
    MoveByKey(surface, bar, VK_DOWN, slot, rows, Sep, 0);
    EXPECT_EQ(slot, 15);
    MoveByKey(surface, bar, VK_UP, slot, rows, Sep, 0);
    EXPECT_EQ(slot, 14);

    rows = SampleRows(40);
    EXPECT_EQ(HighlightAt(surface, 10 * 13 + 1, rows, Sep, 0, 0), 10);
}
