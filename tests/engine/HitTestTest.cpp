#include "colorlist/engine/HitTest.h"
#include "colorlist/engine/Style.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

using namespace colorlist;

using namespace KXGRID;
using fakes::FakeSurface;

namespace {

std::vector<std::string> NumberedRows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("row " + std::to_string(i));
    return rows;
}

// A style whose columns carry the given tab stops, entry by entry; entries
// past the list keep 0.
int32_t StyleWithTabStops(uint8_t colsCount, std::initializer_list<int32_t> tabStops)
{
    const int32_t index = AddStyle(4, colsCount);
    uint8_t entry = 0;
    for (int32_t T : tabStops)
        SetColumnStyle(entry++, 0, 0, 0, 0, 0, "", "", T, 0);
    return index;
}

struct Range {
    int32_t from, to; // both included
    int32_t expected;
};

class HitTesting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStylesForTesting();
        surface.ScaleMode(ScalePixels);
    }
    FakeSurface surface{400, 260};
};

} // namespace

TEST(SlotRule, MultiplesOfTheItemHeightBelongToNoItemButTheFirst)
{
    constexpr int32_t none = -1;
    const Range ranges[] = {
        {0, 13, 0}, {14, 25, 1}, {26, 26, none}, {27, 38, 2}, {39, 39, none}, {40, 51, 3},
        // Above the surface no item lies.
        {-40, -1, none},
    };
    for (const Range& r : ranges)
        for (int32_t y = r.from; y <= r.to; ++y)
            EXPECT_EQ(SlotAt(y, 13).value_or(none), r.expected) << "y " << y;
    EXPECT_EQ(SlotAt(26 * 1000, 26).value_or(none), none);
    EXPECT_EQ(SlotAt(26 * 1000 + 1, 26), 1000);
    EXPECT_EQ(SlotAt(INT32_MAX, 13), INT32_MAX / 13);
    EXPECT_EQ(SlotAt(INT32_MIN, 13), std::nullopt);
}

TEST(SlotRule, WithoutItemHeightNoSlotExists)
{
    for (int32_t E : {0, -13})
        for (int32_t y : {0, 1, 13, 100})
            EXPECT_EQ(SlotAt(y, E), std::nullopt) << "E " << E << " y " << y;
}

TEST_F(HitTesting, ItemHeightIsItemLinesTimesTheTextHeight)
{
    const int32_t one = AddStyle(4, 2);
    const int32_t three = AddStyle(4, 3);
    SetColumnStyle(1, -1, 0, 0, 0, 0, "", "", 0, 0);
    SetColumnStyle(2, -1, 0, 0, 0, 0, "", "", 0, 0);
    EXPECT_EQ(ItemHeight(surface, NumberedRows(2), one), 13);
    EXPECT_EQ(ItemHeight(surface, NumberedRows(2), three), 39);
    // Row 0 is measured: a text with a line break measures two lines.
    EXPECT_EQ(ItemHeight(surface, {"a\nb"}, one), 26);
    EXPECT_EQ(ItemHeight(surface, {}, one), 0);
}

struct ItemCase {
    int32_t y;
    int32_t v;
    std::string expected;
};

TEST_F(HitTesting, ItemAtCountsSlotsFromTheFirstItemOfTheScrolledGroup)
{
    const int32_t style = AddStyle(4, 1);
    const auto rows = NumberedRows(100);
    const ItemCase cases[] = {
        {0, 0, "0"},  {13, 0, "0"},  {14, 0, "1"},  {25, 0, "1"}, {26, 0, ""}, {27, 0, "2"},
        {14, 2, "9"}, {1, 24, "96"}, {40, 24, "99"}, {53, 24, ""}, // beyond the last row
        {14, -1, ""}, {60, -1, ""},                                // before the first group
        {1, INT32_MAX, ""},                                        // far beyond
        {-1, 0, ""},                                               // above the surface
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(ItemAt(surface, c.y, rows, style, c.v, -1), c.expected) << "y " << c.y << " v " << c.v;
    // Any nonzero flag gives the index; zero gives the row's text.
    EXPECT_EQ(ItemAt(surface, 14, rows, style, 2, 1), "9");
    EXPECT_EQ(ItemAt(surface, 14, rows, style, 2, 0), "row 9");
}

TEST_F(HitTesting, ItemAtWithSeveralLinesPerItem)
{
    const int32_t style = AddStyle(4, 2);
    SetColumnStyle(1, -1, 0, 0, 0, 0, "", "", 0, 0);
    SetColumnStyle(0, 1, 0, 0, 0, 0, "", "", 0, 0); // not counted as a line
    const auto rows = NumberedRows(20);
    // E = 26; a group is 8 lines, 4 items.
    EXPECT_EQ(ItemAt(surface, 26, rows, style, 1, -1), "4");
    EXPECT_EQ(ItemAt(surface, 27, rows, style, 1, -1), "5");
    EXPECT_EQ(ItemAt(surface, 52, rows, style, 1, -1), "");
}

TEST_F(HitTesting, ItemAtFindsNothingWhereNoItemHeightExists)
{
    const int32_t noLines = AddStyle(1, 255); // 256 item lines wrap to 0
    for (int i = 0; i < 255; ++i)
        SetColumnStyle(uint8_t(i), -1, 0, 0, 0, 0, "", "", 0, 0);
    const int32_t plain = AddStyle(4, 1);
    ASSERT_EQ(ItemLines(noLines), 0);
    for (int32_t y : {0, 1, 14, 300}) {
        EXPECT_EQ(ItemAt(surface, y, NumberedRows(10), noLines, 0, -1), "") << y;
        EXPECT_EQ(ItemAt(surface, y, {}, plain, 0, -1), "") << y;
    }
}

struct ColumnCase {
    const char* name;
    uint8_t colsCount;
    std::initializer_list<int32_t> tabStops;
    std::vector<Range> ranges;
};

namespace {

// The list's rule for the column under x, step by step as it is written
// down for the list, without the mend for boundaries dragged below 0.
int32_t ColumnByTheRule(int32_t x, const std::vector<int32_t>& stops, size_t colsCount)
{
    auto stop = [&](size_t entry) { return entry < stops.size() ? stops[entry] : 0; };
    for (size_t i = 0; i < colsCount; ++i) {
        int32_t L = stop(i);
        int32_t R = stop(i + 1);
        if (L == 0 && R > 0)
            L = 1;
        if (L > 0) {
            if (R == 0)
                R = 32767;
            if (L <= x && x <= R)
                return int32_t(i);
        }
    }
    return -1;
}

int32_t StyleWithStops(uint8_t colsCount, const std::vector<int32_t>& stops)
{
    const int32_t index = AddStyle(4, colsCount);
    for (size_t entry = 0; entry < stops.size(); ++entry)
        SetColumnStyle(uint8_t(entry), 0, 0, 0, 0, 0, "", "", stops[entry], 0);
    return index;
}

} // namespace

TEST_F(HitTesting, ColumnAtReachesFromEachTabStopToTheNext)
{
    const ColumnCase cases[] = {
        {"StopsOnEveryColumn", 3, {5, 100, 230, 0},
         {{-10, 4, -1}, {5, 100, 0}, {101, 230, 1}, {231, 32767, 2}, {32768, 32800, -1}}},
        {"FirstColumnWithoutStopStartsAtOne", 3, {0, 100, 230},
         {{0, 0, -1}, {1, 100, 0}, {101, 230, 1}, {231, 32767, 2}}},
        {"RightEdgeInTheEntryAfterTheLast", 3, {5, 100, 230, 300},
         {{231, 300, 2}, {301, 32767, -1}}},
        {"NoTabStops", 3, {}, {{-5, 40000, -1}}},
        // A column without its own stop reaches from 1 to the next; the
        // lower column wins where two overlap.
        {"OverlapGoesToTheLowerColumn", 3, {50, 0, 100},
         {{0, 0, -1}, {1, 49, 1}, {50, 32767, 0}}},
        // A column before a stop of 0 reaches to the right end, over the
        // later columns.
        {"ZeroStopBetween", 5, {65, 0, 175, 21, 43},
         {{0, 0, -1}, {1, 64, 1}, {65, 32767, 0}}},
        {"ZeroStopsAndRisingStops", 5, {0, 43, 0, 185, 299},
         {{0, 0, -1}, {1, 43, 0}, {44, 32767, 1}}},
        {"RepeatedStops", 3, {100, 100, 100},
         {{99, 99, -1}, {100, 100, 0}, {101, 32767, 2}}},
        {"FallingStops", 3, {300, 200, 100},
         {{0, 99, -1}, {100, 32767, 2}}},
        // A column whose next boundary was dragged below 0 is drawn at its
        // own stop: where no other column is found it reaches to the next
        // later stop, not over it. The column with the negative stop itself
        // is found nowhere.
        {"DraggedBelowZero", 3, {5, -3, 230},
         {{-5, 4, -1}, {5, 229, 0}, {230, 32767, 2}}},
        // Where the rule finds a column, it stands: here column 2, without a
        // stop, reaches from 1 to column 3's.
        {"DraggedBelowZeroBeforeNoStop", 4, {5, -3, 0, 300},
         {{0, 0, -1}, {1, 300, 2}, {301, 32767, 3}}},
        {"DraggedBelowZeroAsTheLastBoundary", 2, {5, -3},
         {{0, 4, -1}, {5, 32767, 0}, {32768, 32768, -1}}},
        {"FirstStopBelowZero", 2, {-5, 100}, {{-10, 99, -1}, {100, 32767, 1}}},
        {"BelowZeroYieldsToTheRule", 4, {5, -3, 100, 50},
         {{0, 4, -1}, {5, 49, 0}, {50, 32767, 3}}},
        {"NoColumns", 0, {5, 100}, {{0, 200, -1}}},
    };
    for (const ColumnCase& c : cases) {
        const int32_t style = StyleWithTabStops(c.colsCount, c.tabStops);
        for (const Range& r : c.ranges)
            for (int32_t x = r.from; x <= r.to; ++x)
                ASSERT_EQ(ColumnAt(x, style), r.expected) << c.name << " x " << x;
    }
}

// Thousands of styles such as drags leave behind: stops of 0, repeated and
// out of order. Without a stop below 0 every point follows the rule; with
// one, only points where the rule finds no column may differ.
TEST_F(HitTesting, ColumnAtFollowsTheRuleWhereverItFindsAColumn)
{
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const int32_t pool[] = {0, 0, 1, 21, 43, 65, 100, 100, 175, 185, 230, 299, 32767, 40000};
    for (int round = 0; round < 4000; ++round) {
        const bool withNegative = round % 2 == 1;
        const auto colsCount = uint8_t(1 + next(6));
        std::vector<int32_t> stops(size_t(colsCount) + 1);
        for (int32_t& T : stops)
            T = pool[next(std::size(pool))];
        if (withNegative)
            stops[next(uint32_t(stops.size()))] = -int32_t(1 + next(50));
        ResetStylesForTesting();
        const int32_t style = StyleWithStops(colsCount, stops);
        for (int32_t x = -2; x <= 32770; x += (x < 320 ? 1 : 97)) {
            const int32_t expected = ColumnByTheRule(x, stops, colsCount);
            const int32_t got = ColumnAt(x, style);
            if (withNegative && expected < 0)
                continue;
            ASSERT_EQ(got, expected) << "round " << round << " x " << x;
        }
    }
}

TEST_F(HitTesting, BoundaryAtCoversTheTwoLinesAndTwoPixelsRightOfThem)
{
    const ColumnCase cases[] = {
        {"OneStop", 2, {0, 100}, {{96, 97, -1}, {98, 101, 1}, {102, 103, -1}}},
        {"StopsTwoApartGoToTheLowerEntry", 3, {0, 100, 102},
         {{97, 97, -1}, {98, 101, 1}, {102, 103, 2}, {104, 104, -1}}},
        {"EntryAfterTheLastColumnCounts", 2, {5, 100, 200}, {{198, 201, 2}}},
        {"EntryBeyondThatDoesNot", 1, {5, 100, 200}, {{98, 101, 1}, {198, 201, -1}}},
        {"NoTabStops", 3, {0, -5, 0}, {{-10, 200, -1}}},
        {"StopAtTheTopOfTheRange", 1, {INT32_MAX}, {{INT32_MAX - 3, INT32_MAX - 3, -1}, {INT32_MAX - 2, INT32_MAX, 0}}},
    };
    for (const ColumnCase& c : cases) {
        const int32_t style = StyleWithTabStops(c.colsCount, c.tabStops);
        for (const Range& r : c.ranges)
            for (int64_t x = r.from; x <= r.to; ++x)
                ASSERT_EQ(BoundaryAt(int32_t(x), style), r.expected) << c.name << " x " << x;
    }
}
