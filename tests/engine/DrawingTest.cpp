/*
 * Checks what DrawList and ClearList leave on a 400 by 260 pixel fake surface, reading pixels for
 * bands and lines and recorded print runs for text. A test fills a style, draws rows with it and
 * then inspects the surface. The fake's characters are 7 pixels wide and 13 high, so text line i
 * starts at y 13 * i. The style table, HighlightItem and HighlightSlot are shared state: the
 * fixture empties the table before a test, and the last two tests pin which highlight value a
 * repaint and a clear reset.
 */
#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/Style.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

using namespace colorlist;

using namespace KXGRID;
using fakes::FakeSurface;

namespace {

// The values differ, so one pixel tells which part of the list painted it, and their three bytes
// are equal, so channel order cannot matter.
constexpr Color Grid = 0x101010, Hdr = 0x202020, Sel = 0x303030, Line1 = 0x404040, Line2 = 0x505050;

// Row i is "ri|ci", so a printed run names both its item and its column.
std::vector<std::string> NumberedRows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("r" + std::to_string(i) + "|c" + std::to_string(i));
    return rows;
}

// Two plain columns, the second at x 100.
int32_t TwoColumnStyle(uint8_t step)
{
    // The setters take no style index, so they must follow the AddStyle call whose style they
    // fill.
    const int32_t index = AddStyle(step, 2);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(0, 0, 0, 0, 0, 0, "", "", 0, 0);
    SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", 100, 0);
    return index;
}

// Every run as "x,y:text", in print order.
std::string Runs(const FakeSurface& surface)
{
    std::ostringstream out;
    for (const auto& run : surface.runs)
        out << (out.tellp() > 0 ? " " : "") << run.x << ',' << run.y << ':' << run.text;
    return out.str();
}

// The colour of every pixel row at x, from y0 to y1 inclusive, must be c.
void ExpectColumnOfPixels(const FakeSurface& surface, int x, int y0, int y1, Color c)
{
    // A failed ASSERT leaves only this helper, not the calling test, so a wrong stretch gives one
    // message instead of one per row.
    for (int y = y0; y <= y1; ++y)
        ASSERT_EQ(surface.Pixel(x, y), c) << "at (" << x << ", " << y << ")";
}

class ListDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStylesForTesting();
        // The back colour has to be set before Cls, which fills the surface with it.
        surface.BackColor(Grid);
        surface.Cls();
    }
    FakeSurface surface{400, 260};
};

} // namespace

TEST_F(ListDrawing, FirstGroupGetsTheBandAndEveryGroupItsSeparatorPair)
{
    const int32_t style = TwoColumnStyle(4);
    const auto rows = NumberedRows(30);
    ASSERT_EQ(surface.ScaleMode(), ScaleTwips);
    DrawList(0, rows, "|", style, surface);

    // Band: four text lines from the top, both corners included.
    ExpectColumnOfPixels(surface, 10, 0, 51, Hdr);
    // Pairs on the first two rows of the line after items 3, 7 and 11.
    for (int top : {52, 104, 156}) {
        EXPECT_EQ(surface.Pixel(10, top), Line1) << top;
        EXPECT_EQ(surface.Pixel(399, top), Line1) << top;
        EXPECT_EQ(surface.Pixel(10, top + 1), Line2) << top;
        EXPECT_EQ(surface.Pixel(10, top + 2), Grid) << top;
    }
    ExpectColumnOfPixels(surface, 10, 54, 103, Grid);
    // Item i on text line i; the item on the bottom edge is drawn, none below.
    EXPECT_EQ(surface.runs.front().text, "r0");
    ASSERT_EQ(surface.RunsAt(11 * 13).size(), 2u);
    EXPECT_EQ(surface.RunsAt(11 * 13)[1].text, "c11");
    EXPECT_EQ(surface.RunsAt(11 * 13)[1].x, 100);
    // 20 * 13 = 260 is one past the last pixel row, 259, and item 20 is still printed there.
    ASSERT_EQ(surface.RunsAt(260).size(), 2u);
    EXPECT_EQ(surface.RunsAt(260)[0].text, "r20");
    EXPECT_TRUE(surface.RunsAt(273).empty());
    // Drawn in pixels, handed back in the caller's unit.
    EXPECT_EQ(surface.ScaleMode(), ScaleTwips);
}

TEST_F(ListDrawing, ScrolledListStartsAtItsGroupWithoutBand)
{
    // The scroll value counts groups, not rows: 2 with four items a group starts at item 8. The
    // band belongs to group 0 alone, while the first separator pair still follows four text lines,
    // at y 52.
    const int32_t style = TwoColumnStyle(4);
    DrawList(2, NumberedRows(30), "|", style, surface);

    EXPECT_EQ(surface.runs.front().text, "r8");
    EXPECT_EQ(surface.runs.front().y, 0);
    for (int y = 0; y < 260; ++y)
        ASSERT_NE(surface.Pixel(10, y), Hdr) << y;
    EXPECT_EQ(surface.Pixel(10, 52), Line1);
    EXPECT_EQ(surface.Pixel(10, 53), Line2);
    EXPECT_EQ(surface.Pixel(10, 51), Grid);
}

TEST_F(ListDrawing, ScrollValuesOutsideTheRowsDrawOnlyTheTabStopLines)
{
    const int32_t style = TwoColumnStyle(4);
    // 30 rows in groups of four make groups 0 to 7, the last with two items; value 8 would start
    // at item 32.
    const auto rows = NumberedRows(30);
    // 8 is just past the last group; the big ones overflow 32 bits when
    // multiplied by the group size; before the first group there is nothing.
    for (int32_t v : {8, 1000, INT32_MAX, -1, INT32_MIN}) {
        SCOPED_TRACE(v);
        surface.Cls();
        surface.ClearRecords();
        DrawList(v, rows, "|", style, surface);
        EXPECT_TRUE(surface.runs.empty());
        EXPECT_EQ(surface.Pixel(10, 0), Grid);
        EXPECT_EQ(surface.Pixel(98, 130), Line1);
        EXPECT_EQ(surface.Pixel(99, 130), Line2);
    }
}

TEST_F(ListDrawing, TabStopLinesLieLeftOfEachStopOverTheFullHeight)
{
    // A stop at x gives lines at x - 2 and x - 1. The entry one past the column count still counts
    // as an edge, so this two-column style gets a pair for the stop at 200 but none for the one at
    // 300.
    const int32_t style = AddStyle(4, 2);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", 100, 0);
    SetColumnStyle(2, 0, 0, 0, 0, 0, "", "", 200, 0); // right edge of the last column
    SetColumnStyle(3, 0, 0, 0, 0, 0, "", "", 300, 0); // beyond it: not a boundary
    SetColumnStyle(0, 0, 0, 0, 0, 0, "", "", -5, 0);  // no tab stop
    DrawList(0, NumberedRows(30), "|", style, surface);

    ExpectColumnOfPixels(surface, 98, 0, 259, Line1);
    ExpectColumnOfPixels(surface, 99, 0, 259, Line2);
    ExpectColumnOfPixels(surface, 198, 0, 259, Line1);
    ExpectColumnOfPixels(surface, 199, 0, 259, Line2);
    EXPECT_EQ(surface.Pixel(100, 130), Grid);
    EXPECT_EQ(surface.Pixel(298, 130), Grid);
    EXPECT_EQ(surface.Pixel(299, 130), Grid);
    // The vertical lines come last and lie over the band and the separators.
    EXPECT_EQ(surface.Pixel(98, 10), Line1);
    EXPECT_EQ(surface.Pixel(99, 53), Line2);
}

TEST_F(ListDrawing, WithoutGroupsOnlyTheTopBandRowIsDrawn)
{
    // A group size of 0 leaves a single band row at y 0 for scroll value 0; items, separators and
    // tab stop lines are left out. At value 3 even that row is missing.
    const int32_t style = AddStyle(0, 2);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", 100, 0);
    const auto rows = NumberedRows(30);

    DrawList(0, rows, "|", style, surface);
    EXPECT_EQ(surface.Pixel(10, 0), Hdr);
    EXPECT_EQ(surface.Pixel(10, 1), Grid);
    EXPECT_EQ(surface.Pixel(98, 5), Grid);
    EXPECT_TRUE(surface.runs.empty());
    EXPECT_EQ(surface.ScaleMode(), ScaleTwips);

    surface.Cls();
    DrawList(3, rows, "|", style, surface);
    EXPECT_EQ(surface.Pixel(10, 0), Grid);
    EXPECT_EQ(surface.Pixel(98, 5), Grid);
    EXPECT_TRUE(surface.runs.empty());
}

struct LayoutCase {
    const char* name;
    std::string row;
    std::string separator;
    std::string runs;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ItemLayout : public ListDrawing, public ::testing::WithParamInterface<LayoutCase> {};

// Three bracketed columns at x 0, 100 and 200; one row drawn at the top.
TEST_P(ItemLayout, PrintsTheColumnsItHasPartsForOnOneLine)
{
    const int32_t style = AddStyle(4, 3);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(0, 0, 0, 0, 0, 0, "[", "]", 0, 0);
    SetColumnStyle(1, 0, 0, 0, 0, 0, "<", ">", 100, 0);
    SetColumnStyle(2, 0, 0, 0, 0, 0, "(", ")", 200, 0);
    surface.ScaleMode(ScalePixels);

    // The second row follows the tested one, so a missing or extra newline would move the final y
    // away from 26. It has one part and prints "[", "z" and "]", the three runs dropped below.
    DrawList(0, {GetParam().row, "z"}, GetParam().separator, style, surface);

    surface.runs.erase(surface.runs.end() - 3, surface.runs.end()); // the "z" item
    EXPECT_EQ(Runs(surface), GetParam().runs);
    // Exactly one newline ends the item: the next one starts on line 2.
    EXPECT_EQ(surface.CurrentY(), 26);
    EXPECT_EQ(surface.CurrentX(), 0);
}

// With an empty separator "a|b|c" stays one part: "[" at 0, five characters at 7, "]" at 7 + 35 =
// 42. An empty part prints no run of its own, so "]" follows "[" at 7, whereas a column without a
// part loses its brackets too. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemLayout,
    ::testing::Values(
        LayoutCase{"MorePartsThanColumns", "a|b|c|d|e", "|",
                   "0,0:[ 7,0:a 14,0:] 100,0:< 107,0:b 114,0:> 200,0:( 207,0:c 214,0:)"},
        LayoutCase{"AsManyPartsAsColumns", "a|b|c", "|",
                   "0,0:[ 7,0:a 14,0:] 100,0:< 107,0:b 114,0:> 200,0:( 207,0:c 214,0:)"},
        LayoutCase{"TwoParts", "a|b", "|", "0,0:[ 7,0:a 14,0:] 100,0:< 107,0:b 114,0:>"},
        LayoutCase{"OnePart", "a", "|", "0,0:[ 7,0:a 14,0:]"},
        LayoutCase{"EmptyRowShowsColumnZerosBrackets", "", "|", "0,0:[ 7,0:]"},
        LayoutCase{"LeadingSeparatorGivesAnEmptyFirstPart", "|b|c", "|",
                   "0,0:[ 7,0:] 100,0:< 107,0:b 114,0:> 200,0:( 207,0:c 214,0:)"},
        LayoutCase{"EmptySeparatorKeepsTheRowWhole", "a|b|c", "", "0,0:[ 7,0:a|b|c 42,0:]"},
        LayoutCase{"SeparatorOfSeveralBytes", "a<>b<>c", "<>",
                   "0,0:[ 7,0:a 14,0:] 100,0:< 107,0:b 114,0:> 200,0:( 207,0:c 214,0:)"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ListDrawing, SubRowColumnsStartNewLinesAtTheirTabStop)
{
    const int32_t style = AddStyle(4, 3);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(0, 0, 0, 0, 0, 0, "", "", 30, 0);
    SetColumnStyle(1, -1, 0, 0, 0, 0, "", "", 0, 0); // new line, from x 0
    SetColumnStyle(2, 1, 0, 0, 0, 0, "", "", 50, 0); // any nonzero value starts a line
    surface.ScaleMode(ScalePixels);

    // Two of the three columns start a line, so an item takes three lines and "z" lands at 3 * 13
    // = 39, back at column 0's stop.
    DrawList(0, {"a|b|c", "z"}, "|", style, surface);

    EXPECT_EQ(Runs(surface), "30,0:a 0,13:b 50,26:c 30,39:z");
}

TEST_F(ListDrawing, ColumnsWithoutTabStopFollowTheTextBeforeThem)
{
    const int32_t style = AddStyle(4, 3);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    // The suffix tab is printed at 14 and moves the cursor to 56, eight characters of 7 pixels,
    // where "c" continues. Stops of 0 and -1 alike let a column go on where the text before it
    // ended.
    SetColumnStyle(0, 0, 0, 0, 0, 0, "", "\t", 0, 0);
    SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", 0, 0);
    SetColumnStyle(2, 0, 0, 0, 0, 0, "=", "", -1, 0);
    surface.ScaleMode(ScalePixels);

    DrawList(0, {"ab|c|d"}, "|", style, surface);

    EXPECT_EQ(Runs(surface), "0,0:ab 14,0:\t 56,0:c 63,0:= 70,0:d");
}

TEST_F(ListDrawing, ColumnFontsAndColoursAreSetPerColumnAndResetAfterIt)
{
    const int32_t style = AddStyle(4, 2);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(0, 0, 0x0000FF, -1, 0, 0, "<", ">", 0, 0);
    SetColumnStyle(1, 0, 0x00FF00, 0, 1, -1, "", "", 100, 0);

    DrawList(0, {"a|b"}, "|", style, surface);

    ASSERT_EQ(surface.runs.size(), 4u);
    for (size_t i = 0; i < 3; ++i) { // brackets and value alike
        EXPECT_EQ(surface.runs[i].color, 0x0000FF);
        EXPECT_TRUE(surface.runs[i].bold);
        EXPECT_FALSE(surface.runs[i].italic);
        EXPECT_FALSE(surface.runs[i].underline);
    }
    const auto& b = surface.runs[3];
    EXPECT_EQ(b.color, 0x00FF00);
    EXPECT_FALSE(b.bold);
    EXPECT_TRUE(b.italic);
    EXPECT_TRUE(b.underline);
    // Colour and font must be back to plain, or the last column's look would carry over to
    // whatever is printed next.
    EXPECT_EQ(surface.foreColor, 0);
    EXPECT_FALSE(surface.bold || surface.italic || surface.underline);
}

TEST_F(ListDrawing, ValuesAreShownInTheirColumnsNumberForm)
{
    const int32_t style = AddStyle(4, 4);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    // The last argument picks the number form: 0 prints the part as it is, 2 turns 255 into FF,
    // and 5 drops the value but keeps the brackets. The row ends in a separator, so column 3 gets
    // an empty part, which form 1 shows as 0.
    SetColumnStyle(0, 0, 0, 0, 0, 0, "", "", 0, 0);
    SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", 100, 2);
    SetColumnStyle(2, 0, 0, 0, 0, 0, "(", ")", 200, 5); // no value shown
    SetColumnStyle(3, 0, 0, 0, 0, 0, "", "", 300, 1);
    surface.ScaleMode(ScalePixels);

    DrawList(0, {"255|255|255|"}, "|", style, surface);

    EXPECT_EQ(Runs(surface), "0,0:255 100,0:FF 200,0:( 207,0:) 300,0:0");
}

TEST_F(ListDrawing, ItemsWithoutColumnsPrintNothingAndShareOneLine)
{
    const int32_t style = AddStyle(4, 0);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    surface.ScaleMode(ScalePixels);

    DrawList(0, NumberedRows(3), "|", style, surface); // not a whole group
    EXPECT_EQ(surface.Pixel(10, 0), Hdr);

    // Without columns no newline is printed, so the cursor never reaches the bottom edge, however
    // many rows there are. The separator pair of a full group then lands on rows 0 and 1, over the
    // band.
    DrawList(0, NumberedRows(100000), "|", style, surface);
    EXPECT_TRUE(surface.runs.empty());
    EXPECT_EQ(surface.CurrentY(), 0);
    EXPECT_EQ(surface.Pixel(10, 0), Line1);
    EXPECT_EQ(surface.Pixel(10, 1), Line2);
    EXPECT_EQ(surface.Pixel(10, 2), Hdr);
}

TEST_F(ListDrawing, StylesWhoseGroupLinesWrapStillDrawCrashFree)
{
    // Two lines per item and 128 items a group: 256 lines a group wrap to 0.
    const int32_t wrapped = AddStyle(128, 2);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    SetColumnStyle(1, -1, 0, 0, 0, 0, "", "", 0, 0);
    // 255 columns that all start a line: 256 item lines wrap to 0.
    const int32_t noLines = AddStyle(1, 255);
    SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
    for (int i = 0; i < 255; ++i)
        SetColumnStyle(uint8_t(i), -1, 0, 0, 0, 0, "", "", 0, 0);
    surface.ScaleMode(ScalePixels);

    for (int32_t style : {wrapped, noLines}) {
        for (int32_t v : {0, 1, 5}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " v " << v);
            surface.Cls();
            surface.ClearRecords();
            DrawList(v, NumberedRows(1000), "|", style, surface);
            EXPECT_EQ(surface.Pixel(10, 5), Grid); // no band: it is 0 lines high
            if (v == 0) {
                EXPECT_EQ(surface.runs.front().text, "r0");
            }
        }
    }
}

TEST_F(ListDrawing, EmptyRowsDrawNothing)
{
    const int32_t style = TwoColumnStyle(4);
    // Planted by hand to show that DrawList forgets the slot even with no rows. Unlike a scroll
    // value past the last group, an empty list gets no tab stop lines either.
    HighlightSlot = 3;
    DrawList(0, {}, "|", style, surface);
    EXPECT_TRUE(surface.runs.empty());
    EXPECT_EQ(surface.Pixel(10, 0), Grid);
    EXPECT_EQ(surface.Pixel(98, 0), Grid);
    EXPECT_EQ(surface.ScaleMode(), ScaleTwips);
    EXPECT_EQ(HighlightSlot, -1);
}

TEST_F(ListDrawing, RepaintForgetsTheBandAndClearingForgetsTheItem)
{
    const int32_t style = TwoColumnStyle(4);
    HighlightItem = 5;
    HighlightSlot = 2;
    DrawList(0, NumberedRows(10), "|", style, surface);
    EXPECT_EQ(HighlightSlot, -1);
    EXPECT_EQ(HighlightItem, 5);

    // The foreign back colour and the moved cursor show that ClearList fills with the style's own
    // grid colour and returns the cursor to the origin.
    surface.BackColor(0xABCDEF);
    surface.CurrentX(70);
    surface.CurrentY(70);
    ClearList(surface, style);
    EXPECT_EQ(HighlightItem, -1);
    EXPECT_EQ(surface.Pixel(10, 0), Grid);
    EXPECT_EQ(surface.Pixel(399, 259), Grid);
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_EQ(surface.CurrentY(), 0);
}
