/*
 * Checks the engine's table of list styles: adding, writing and copying entries, and the line,
 * step and scroll counts that follow from them. The table outlives a single test, so the fixture
 * empties it first and indexes start at 0 again. The colour and column setters take no index and
 * write into the style added last, so each test adds a style before it sets fields.
 */
#include "colorlist/engine/Style.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

using namespace colorlist;

using namespace KXGRID;

class StyleTable : public ::testing::Test {
protected:
    void SetUp() override { ResetStylesForTesting(); }
};

TEST_F(StyleTable, StartsEmptyAndIndexesFromZero)
{
    EXPECT_EQ(StylesCount(), 0);
    EXPECT_EQ(AddStyle(4, 3), 0);
    EXPECT_EQ(StylesCount(), 1);
    EXPECT_EQ(AddStyle(1, 1), 1);
    EXPECT_EQ(AddStyle(0, 0), 2);
    EXPECT_EQ(StyleAt(2).GridLineStep, 0);
    EXPECT_EQ(StyleAt(2).ColsCount, 0);
}

TEST_F(StyleTable, FieldSettersWriteIntoTheLastStyleOnly)
{
    // The first two styles stay as added and later prove that the setters reached only the third.
    AddStyle(4, 3);
    AddStyle(4, 3);
    AddStyle(2, 3);
    SetStyleColors(1, 2, 3, 4, 5);
    SetColumnStyle(1, -1, 0xFF, -1, 0, -1, "<", ">", 80, 2);
    // Entries at and beyond the column count are stored too.
    SetColumnStyle(255, 0, 7, 0, 0, 0, "", "]", 300, 9);

    const ListStyle& last = StyleAt(2);
    EXPECT_EQ(last.GridBackColor, 1);
    EXPECT_EQ(last.Line2_Color, 5);
    EXPECT_EQ(last.Columns[1], (ColumnStyle{-1, 0xFF, -1, 0, -1, "<", ">", 80, 2}));
    EXPECT_EQ(last.Columns[255].RightBracket, "]");
    EXPECT_EQ(last.Columns[255].TabStop, 300);
    // Writing entry 255 does not raise the column count.
    EXPECT_EQ(StyleColumns(2), 3);
    // A new style is zero everywhere but its two counts.
    ListStyle fresh;
    fresh.GridLineStep = 4;
    fresh.ColsCount = 3;
    EXPECT_EQ(StyleAt(0), fresh);
    EXPECT_EQ(StyleAt(1), fresh);
}

TEST_F(StyleTable, WholeStylesAreCopiedInAndOutAsValues)
{
    AddStyle(4, 2);
    SetStyleColors(1, 2, 3, 4, 5);
    SetColumnStyle(0, 0, 9, 0, 0, 0, "[", "]", 0, 0);
    // Held by value, so it still shows the old state when the copy is changed below.
    const ListStyle original = StyleAt(0);

    ListStyle copy;
    GetStyle(copy, 0);
    EXPECT_EQ(copy, original);
    copy.Columns[0].LeftBracket = "{";
    copy.GridLineStep = 7;
    EXPECT_EQ(StyleAt(0), original); // not until it is put back

    AddStyleRecord(copy);
    EXPECT_EQ(StylesCount(), 2);
    EXPECT_EQ(StyleAt(1), copy);
    // The table keeps its own strings: entry 1 still has the brace after the variable it came from
    // changes.
    copy.Columns[0].LeftBracket = "(";
    EXPECT_EQ(StyleAt(1).Columns[0].LeftBracket, "{");

    PutStyle(copy, 0);
    EXPECT_EQ(StyleAt(0), copy);
    // Reading an entry out and putting it back leaves it equal and does not touch its neighbour.
    ListStyle again;
    GetStyle(again, 0);
    PutStyle(again, 0);
    EXPECT_EQ(StyleAt(0), copy);
    EXPECT_EQ(StyleAt(1).Columns[0].LeftBracket, "{");

    // A negative tab stop is stored as given, and only in style 1.
    SetTabStop(1, -5, 1);
    EXPECT_EQ(StyleAt(1).Columns[1].TabStop, -5);
    EXPECT_EQ(StyleAt(0).Columns[1].TabStop, 0);
}

// A style and the counts expected from it. An item has one line plus one for each drawn column
// whose SubRow is True16; a group has step times that many. Both counts are kept in 8 bits.
struct CountCase {
    const char* name;
    uint8_t step, cols;
    std::vector<std::pair<uint8_t, int16_t>> subRows; // column, SubRow
    uint8_t itemLines, stepLines;
    // The top item is v times stepLines / itemLines, so 3 x (8 / 2) = 12. It is 0 when itemLines
    // is 0 and stops at INT32_MAX.
    int32_t v, topItem;
};

TEST_F(StyleTable, LineCountsCountOnlyTrueSubRowsOfDrawnColumns)
{
    std::vector<std::pair<uint8_t, int16_t>> all255;
    for (int i = 0; i < 255; ++i)
        all255.emplace_back(uint8_t(i), True16);
    const CountCase cases[] = {
        {"OneLine", 4, 3, {}, 1, 4, 3, 12},
        {"SecondLine", 4, 3, {{2, True16}}, 2, 8, 3, 12},
        {"NonzeroButNotTrueIsNotCounted", 4, 3, {{1, 1}, {2, 2}}, 1, 4, 3, 12},
        {"BeyondTheColumnCountIsNotCounted", 4, 3, {{3, True16}, {200, True16}}, 1, 4, 3, 12},
        {"NoGroups", 0, 3, {{1, True16}}, 2, 0, 5, 0},
        // 2 x 128 = 256 wraps to 0 group lines: no items per scroll unit.
        {"GroupLinesWrapToZero", 128, 2, {{1, True16}}, 2, 0, 3, 0},
        // 2 x 200 = 400 wraps to 144: 72 items per scroll unit.
        {"GroupLinesWrap", 200, 2, {{1, True16}}, 2, 144, 1, 72},
        // 256 item lines wrap to 0; no division by zero anywhere.
        {"ItemLinesWrapToZero", 1, 255, all255, 0, 0, 3, 0},
        {"FarScrolledSaturates", 4, 1, {}, 1, 4, INT32_MAX, INT32_MAX},
    };
    for (const CountCase& c : cases) {
        // Styles pile up over the loop; the setter still finds the right one because it was added
        // last.
        const int32_t s = AddStyle(c.step, c.cols);
        for (auto [column, subRow] : c.subRows)
            SetColumnStyle(column, subRow, 0, 0, 0, 0, "", "", 0, 0);
        EXPECT_EQ(ItemLines(s), c.itemLines) << c.name;
        EXPECT_EQ(StepLines(s), c.stepLines) << c.name;
        EXPECT_EQ(TopItemFor(s, c.v), c.topItem) << c.name;
    }
}

TEST_F(StyleTable, StepCountRoundsTheLastIndexUpToWholeGroups)
{
    const int32_t four = AddStyle(4, 1);
    const int32_t one = AddStyle(1, 1);
    const int32_t none = AddStyle(0, 1);
    // The last index is divided by the group size and rounded up: 8 / 4 is 2 steps, 9 / 4 is 3.
    const std::pair<int32_t, int32_t> byFour[] = {{0, 0}, {1, 1}, {4, 1}, {8, 2}, {9, 3}, {12, 3}, {13, 4}};
    for (auto [n, steps] : byFour)
        EXPECT_EQ(StepCount(four, n), steps) << n;
    // With groups of one the index is the step count, and rounding up must not overflow at
    // INT32_MAX.
    for (int32_t n : {0, 1, 301, INT32_MAX})
        EXPECT_EQ(StepCount(one, n), n);
    // Groups of no items have no step count, so callers get an empty optional that they must check
    // before use.
    EXPECT_EQ(StepCount(none, 9), std::nullopt);
    // Ten rows: the last scroll value shows nothing; nine: the last row on top.
    EXPECT_EQ(TopItemFor(four, *StepCount(four, 9)), 12);
    EXPECT_EQ(TopItemFor(four, *StepCount(four, 8)), 8);
}
