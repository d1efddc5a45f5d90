/*
 * Drives HighlightAt with pointer positions and MoveByKey with key codes over drawn lists and
 * checks the selection band they leave. HighlightAt turns y into a slot and the slot into an item,
 * paints the old band back, paints the new one and returns the item, or -1 when nothing changes.
 * MoveByKey picks a new slot and, at the edges, a new scroll value; the bar's change event redraws
 * the list before the band goes on top. The one band, kept in HighlightItem and HighlightSlot, is
 * shared between surfaces, and redrawing the list it is on forgets it.
 */
#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/Highlight.h"
#include "colorlist/engine/Style.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace colorlist;

using namespace KXGRID;
using fakes::FakeScrollBar;
using fakes::FakeSurface;

namespace {

constexpr Color Grid = 0x101010, Hdr = 0x202020, Sel = 0x303030, Line1 = 0x404040, Line2 = 0x505050;
constexpr int E = 13; // one line per item in the fake's text height
constexpr int16_t VK_LEFT = 37;

std::vector<std::string> NumberedRows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("r" + std::to_string(i) + "|c" + std::to_string(i));
    return rows;
}

// Slot 3 covers y 39 to 51. A boundary row between two slots finds no item, which is why InSlot
// steps one row in and gives 40, not 39.
int SlotTop(int slot) { return slot * E; }
// A pointer position inside the slot, clear of its edges.
int32_t InSlot(int slot) { return SlotTop(slot) + 1; }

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
        // The value is read from the bar here, so the bar must already hold the new one when it
        // raises the event. Cls removes the old picture, band included, before the new rows go on.
        surface.Cls();
        DrawList(bar.Value(), rows, "|", style, surface);
    }
    void OnScroll() override {}
};

// The style has four items a group, so a slot shows item 4 * v + slot, and the surface fits 20
// slots of 13 pixels.
class HighlightMovement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStylesForTesting();
        // Four items a group, a second column at x 100.
        style = AddStyle(4, 2);
        SetStyleColors(Grid, Hdr, Sel, Line1, Line2);
        SetColumnStyle(1, 0, 0, 0, 0, 0, "", "", 100, 0);
        surface.ScaleMode(ScalePixels);
    }

    void Show(int32_t v)
    {
        // ClearList forgets a band on this surface, item included, so the next pointer position
        // counts as new.
        ClearList(surface, style);
        DrawList(v, rows, "|", style, surface);
    }

    // The slot's band rows below its two top rows (all of slot 0) at x.
    void ExpectBand(int slot, Color c, int x = 10)
    {
        // Slot 3 gives y 41 to 51, slot 0 gives 0 to 12. The two rows left out may hold a
        // separator pair, which the band must not cover.
        const int top = SlotTop(slot) + (slot != 0 ? 2 : 0);
        for (int y = top; y < SlotTop(slot) + E; ++y)
            ASSERT_EQ(surface.Pixel(x, y), c) << "slot " << slot << " y " << y;
    }

    void ExpectTabStopLinesThrough(int slot)
    {
        // The first row past the slot is checked too, except below slot 19, where 247 + 13 = 260
        // is off the surface.
        for (int y = SlotTop(slot); y <= SlotTop(slot) + E && y < surface.height; ++y) {
            ASSERT_EQ(surface.Pixel(98, y), Line1) << y;
            ASSERT_EQ(surface.Pixel(99, y), Line2) << y;
        }
    }

    int32_t style = 0;
    std::vector<std::string> rows = NumberedRows(40);
    FakeSurface surface{400, 260};
};

} // namespace

TEST_F(HighlightMovement, PointerWithinTheHighlightedItemPaintsNothing)
{
    Show(0);
    ASSERT_EQ(HighlightAt(surface, InSlot(3), rows, "|", style, 0), 3);
    const auto screen = surface.screen;
    const auto runs = surface.runs.size();

    // Y 44 and 51 both lie in slot 3, so -1 means no change here rather than no item.
    for (int32_t y : {SlotTop(3) + 5, SlotTop(3) + 12})
        EXPECT_EQ(HighlightAt(surface, y, rows, "|", style, 0), -1) << y;
    EXPECT_EQ(surface.screen, screen);
    EXPECT_EQ(surface.runs.size(), runs);
    EXPECT_EQ(HighlightItem, 3);
    EXPECT_EQ(HighlightSlot, 3);
}

// The items must equal 4 * v plus their slot. The previous background is the header colour only
// for a slot in the first group of an unscrolled list.
struct RepaintCase {
    const char* name;
    int32_t v;
    int fromSlot, toSlot;
    int32_t fromItem, toItem;
    Color previousBackground;
};
void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class HighlightRepaint : public HighlightMovement, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(HighlightRepaint, PreviousSlotGetsItsBackgroundBackAndTheNewOneTheSelection)
{
    const RepaintCase& c = GetParam();
    Show(c.v);
    // Kept to compare the slots' top rows later; pixels are stored row by row, 400 to a row, hence
    // the index y * 400 + 10.
    const auto drawn = surface.screen;
    ASSERT_EQ(HighlightAt(surface, InSlot(c.fromSlot), rows, "|", style, c.v), c.fromItem);
    ExpectBand(c.fromSlot, Sel);
    // Leaves only the second move's runs to count: two columns for each of two items.
    surface.ClearRecords();

    ASSERT_EQ(HighlightAt(surface, InSlot(c.toSlot), rows, "|", style, c.v), c.toItem);

    ExpectBand(c.fromSlot, c.previousBackground);
    ExpectBand(c.toSlot, Sel);
    ExpectBand(c.toSlot, Sel, 399);
    // The two top rows of a slot keep what the list drew there.
    for (int slot : {c.fromSlot, c.toSlot})
        for (int y = SlotTop(slot); y < SlotTop(slot) + (slot != 0 ? 2 : 0); ++y)
            EXPECT_EQ(surface.Pixel(10, y), drawn[size_t(y) * 400 + 10]) << "slot " << slot << " y " << y;
    // The band runs across x 98 and 99, so the tab stop lines must be standing again on both slots
    // afterwards.
    ExpectTabStopLinesThrough(c.fromSlot);
    ExpectTabStopLinesThrough(c.toSlot);
    // Both items printed again, the previous one first, from their slot's top.
    ASSERT_EQ(surface.runs.size(), 4u);
    const std::string from = std::to_string(c.fromItem), to = std::to_string(c.toItem);
    EXPECT_EQ(surface.runs[0].text, "r" + from);
    EXPECT_EQ(surface.runs[0].y, SlotTop(c.fromSlot));
    EXPECT_EQ(surface.runs[1].text, "c" + from);
    EXPECT_EQ(surface.runs[1].x, 100);
    EXPECT_EQ(surface.runs[2].text, "r" + to);
    EXPECT_EQ(surface.runs[2].x, 0);
    EXPECT_EQ(surface.runs[2].y, SlotTop(c.toSlot));
    EXPECT_EQ(HighlightItem, c.toItem);
    EXPECT_EQ(HighlightSlot, c.toSlot);
}

// With v 2, slot 19 is item 2 * 4 + 19 = 27 and ends on the surface's last row, 259. Slot 4 starts
// at the separator pair on rows 52 and 53, which has to survive both highlighting and painting
// back.
INSTANTIATE_TEST_SUITE_P(
    Moves, HighlightRepaint,
    ::testing::Values(RepaintCase{"WithinTheFirstGroupAtTheTop", 0, 3, 5, 3, 5, Hdr},
                      RepaintCase{"SecondGroupAtTheTopKeepsItsSeparatorRows", 0, 4, 6, 4, 6, Grid},
                      RepaintCase{"SlotZeroOfAScrolledList", 1, 0, 1, 4, 5, Grid},
                      RepaintCase{"UpToSlotZero", 0, 5, 0, 5, 0, Grid},
                      RepaintCase{"LastSlotOnTheSurface", 2, 19, 18, 27, 26, Grid}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The pointer need not visit another item first.
TEST_F(HighlightMovement, ARepaintForgetsTheBandAndThePointerOnTheSameItemBringsItBack)
{
    Show(1);
    ASSERT_EQ(HighlightAt(surface, InSlot(2), rows, "|", style, 1), 6);

    surface.Cls(); // a repaint without style change
    // DrawList resets the slot but keeps the item, so HighlightAt cannot go by the item alone: 6
    // is still recorded, yet its band must be painted anew.
    DrawList(1, rows, "|", style, surface);
    ExpectBand(2, Grid);
    surface.ClearRecords();
    EXPECT_EQ(HighlightAt(surface, InSlot(2), rows, "|", style, 1), 6);
    ExpectBand(2, Sel);
    // No band on the surface to paint back, only the new one.
    ASSERT_EQ(surface.runs.size(), 2u);
    EXPECT_EQ(surface.runs[0].text, "r6");
    EXPECT_EQ(HighlightAt(surface, InSlot(2) + 3, rows, "|", style, 1), -1) << "now it is there";

    // Another item after a repaint: likewise only the new band.
    surface.Cls();
    DrawList(1, rows, "|", style, surface);
    surface.ClearRecords();
    EXPECT_EQ(HighlightAt(surface, InSlot(6), rows, "|", style, 1), 10);
    ASSERT_EQ(surface.runs.size(), 2u);
    EXPECT_EQ(surface.runs[0].text, "r10");

    Show(1);
    EXPECT_EQ(HighlightAt(surface, InSlot(6), rows, "|", style, 1), 10);
    ExpectBand(6, Sel);
}

TEST_F(HighlightMovement, NoItemUnderThePointerChangesNothing)
{
    const int32_t noLines = AddStyle(1, 255); // 256 item lines wrap to 0
    for (int i = 0; i < 255; ++i)
        SetColumnStyle(uint8_t(i), -1, 0, 0, 0, 0, "", "", 0, 0);
    const std::vector<std::string> three = NumberedRows(3), none;
    struct Case {
        const char* name;
        int32_t y, v;
        const std::vector<std::string>& list;
        int32_t styleIndex;
    };
    // Y 26 is the first row of slot 2. Scroll value -1 would give -4 + 5 = 1, a real row index,
    // and still has to count as no item; INT32_MAX times 4 does not fit 32 bits. The last style's
    // item height is 0, so y cannot be divided into slots.
    const Case cases[] = {
        {"AboveTheSurface", -1, 0, rows, style},
        {"FarAbove", -1000, 0, rows, style},
        {"OnTheBoundaryRowOfTwoSlots", 2 * E, 0, rows, style},
        {"BeyondTheLastRow", InSlot(5), 0, three, style},
        {"BeforeTheFirstGroup", InSlot(5), -1, rows, style},
        {"FarBeyond", InSlot(1), INT32_MAX, rows, style},
        {"NoRows", InSlot(1), 0, none, style},
        {"NoItemHeight", InSlot(1), 0, rows, noLines},
    };
    Show(0);
    ASSERT_EQ(HighlightAt(surface, InSlot(1), rows, "|", style, 0), 1);
    const auto screen = surface.screen;
    for (const Case& c : cases) {
        EXPECT_EQ(HighlightAt(surface, c.y, c.list, "|", c.styleIndex, c.v), -1) << c.name;
        EXPECT_EQ(surface.screen, screen) << c.name;
        EXPECT_EQ(HighlightItem, 1) << c.name;
        EXPECT_EQ(HighlightSlot, 1) << c.name;
    }
}

// The first numbers set the scene before the key is pressed; the expected item is 4 *
// expectedValue + expectedSlot.
struct KeyCase {
    const char* name;
    int rowCount;
    int32_t v, max;
    int32_t slot;
    int16_t key;
    int32_t expectedSlot, expectedValue, expectedItem;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ArrowKeys : public HighlightMovement, public ::testing::WithParamInterface<KeyCase> {};

// The surface holds 20 slots (260 / 13): slot 19 is the last that fits.
TEST_P(ArrowKeys, MoveTheHighlightAndScrollByWholeGroupsAtTheEdges)
{
    const KeyCase& c = GetParam();
    rows = NumberedRows(c.rowCount);
    FakeScrollBar bar;
    bar.Max(c.max);
    bar.Value(c.v);
    RedrawOnChange redraw(surface, bar, rows, style);
    // Attached after the start value is set, so that setting it triggers no redraw.
    bar.SetEvents(&redraw);
    Show(c.v);
    ASSERT_EQ(HighlightAt(surface, InSlot(c.slot), rows, "|", style, c.v), 4 * c.v + c.slot);
    const auto screen = surface.screen;
    const int cls = surface.clsCount, changes = bar.changes;
    surface.ClearRecords();

    int32_t slot = c.slot;
    // The slot goes in as the current one and comes back as the new one.
    MoveByKey(surface, bar, c.key, slot, rows, "|", style);

    EXPECT_EQ(slot, c.expectedSlot);
    EXPECT_EQ(bar.Value(), c.expectedValue);
    EXPECT_EQ(HighlightItem, c.expectedItem);
    EXPECT_EQ(HighlightSlot, c.expectedSlot);
    // A scroll over many groups must still be one value change and one redraw: End goes from 0 to
    // 20 in a single step.
    const bool scrolled = c.expectedValue != c.v;
    EXPECT_EQ(bar.changes, changes + (scrolled ? 1 : 0));
    EXPECT_EQ(surface.clsCount, cls + (scrolled ? 1 : 0));
    if (scrolled) {
        // Redrawn at the new value first, then highlighted on top of it.
        EXPECT_EQ(surface.runs.front().text, "r" + std::to_string(4 * c.expectedValue));
        EXPECT_EQ(surface.runs.front().y, 0);
    }
    if (c.expectedItem == 4 * c.v + c.slot && !scrolled)
        EXPECT_EQ(surface.screen, screen);
    else
        ExpectBand(c.expectedSlot, Sel);
}

// Down on slot 19 scrolls one group and keeps the slot, so the highlight goes from item 19 to 4 +
// 19 = 23. Page Down from item 2 aims at 22; value 1, showing items 4 to 23, is the smallest that
// reaches it and puts it in slot 18. From item 30 the target 50 is cut to the last item, 39. With
// the maximum at 1, item 14 cannot reach 34 and ends on the page's last slot. End puts item 99 in
// slot 19 by scrolling to (99 - 19) / 4 = 20.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowKeys,
    ::testing::Values(KeyCase{"DownMovesOneSlot", 40, 0, 9, 2, VK_DOWN, 3, 0, 3},
                      KeyCase{"DownOnTheLastSlotThatFitsScrolls", 40, 0, 9, 19, VK_DOWN, 19, 1, 23},
                      KeyCase{"DownOnTheLastItemDoesNothing", 40, 5, 9, 19, VK_DOWN, 19, 5, 39},
                      KeyCase{"DownOnTheLastSlotAtTheMaximumStays", 100, 1, 1, 19, VK_DOWN, 19, 1, 23},
                      KeyCase{"UpMovesOneSlot", 40, 0, 9, 5, VK_UP, 4, 0, 4},
                      KeyCase{"UpInSlotZeroScrollsBack", 40, 2, 9, 0, VK_UP, 0, 1, 4},
                      KeyCase{"UpInSlotZeroAtTheMinimumStays", 40, 0, 9, 0, VK_UP, 0, 0, 0},
                      KeyCase{"LeftDoesNothing", 40, 0, 9, 5, VK_LEFT, 5, 0, 5},
                      KeyCase{"EnterDoesNothing", 40, 1, 9, 0, 13, 0, 1, 4},
                      // A page is the 20 slots that fit.
                      KeyCase{"PageDownScrollsTheFewestGroups", 100, 0, 24, 2, VK_NEXT, 18, 1, 22},
                      KeyCase{"PageDownFromTheLastSlot", 100, 0, 24, 19, VK_NEXT, 19, 5, 39},
                      KeyCase{"PageDownStopsAtTheLastItem", 40, 5, 9, 10, VK_NEXT, 19, 5, 39},
                      KeyCase{"PageDownAtTheMaximumStaysOnThePage", 100, 1, 1, 10, VK_NEXT, 19, 1, 23},
                      KeyCase{"PageUpScrollsBack", 100, 5, 24, 19, VK_PRIOR, 3, 4, 19},
                      KeyCase{"PageUpStopsAtTheFirstItem", 100, 5, 24, 3, VK_PRIOR, 3, 0, 3},
                      KeyCase{"PageUpWithinThePage", 100, 0, 24, 15, VK_PRIOR, 0, 0, 0},
                      KeyCase{"HomeGoesToTheFirstItem", 100, 5, 24, 7, VK_HOME, 0, 0, 0},
                      KeyCase{"HomeOnTheFirstItemStays", 40, 0, 9, 0, VK_HOME, 0, 0, 0},
                      KeyCase{"EndGoesToTheLastItem", 100, 0, 24, 2, VK_END, 19, 20, 99},
                      KeyCase{"EndOnAShortListStaysOnThePage", 10, 0, 2, 1, VK_END, 9, 0, 9}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(HighlightMovement, PreviousSlotOfAKeyMoveIsPaintedBack)
{
    Show(0);
    // No handler is attached because neither move scrolls: the slot goes 2, 3, 4. Slots 2 and 3
    // lie in the first group, so they get the header colour back.
    FakeScrollBar bar;
    int32_t slot = 2;
    ASSERT_EQ(HighlightAt(surface, InSlot(slot), rows, "|", style, 0), 2);
    MoveByKey(surface, bar, VK_DOWN, slot, rows, "|", style);
    MoveByKey(surface, bar, VK_DOWN, slot, rows, "|", style);
    EXPECT_EQ(slot, 4);
    ExpectBand(2, Hdr);
    ExpectBand(3, Hdr);
    ExpectBand(4, Sel);
}

TEST_F(HighlightMovement, KeysWithoutItemsOrItemHeightAreHarmless)
{
    const int32_t noLines = AddStyle(1, 255); // 256 item lines wrap to 0
    for (int i = 0; i < 255; ++i)
        SetColumnStyle(uint8_t(i), -1, 0, 0, 0, 0, "", "", 0, 0);
    const std::vector<std::string> none;
    struct Case {
        const char* name;
        const std::vector<std::string>& list;
        int32_t styleIndex;
        int16_t key;
        int32_t slot, v;
        int32_t expectedSlot, expectedValue;
    };
    // Down needs an item height to know the last slot; Up does not.
    const Case cases[] = {
        {"NoItemHeightDown", rows, noLines, VK_DOWN, 3, 2, 3, 2},
        {"NoItemHeightUpAtSlotZero", rows, noLines, VK_UP, 0, 2, 0, 1},
        {"NoRowsDown", none, style, VK_DOWN, 3, 2, 3, 2},
        {"NoRowsUp", none, style, VK_UP, 3, 2, 2, 2},
    };
    Show(0);
    // Planted by hand so that a stray write to the shared item would show; none of the cases has
    // an item to highlight.
    HighlightItem = 7;
    HighlightSlot = 7;
    const auto screen = surface.screen;
    for (const Case& c : cases) {
        // Without a handler a changed value redraws nothing, so the screen must stay the same even
        // where Up moves the bar from 2 to 1.
        FakeScrollBar bar;
        bar.Max(5);
        bar.Value(c.v);
        int32_t slot = c.slot;
        MoveByKey(surface, bar, c.key, slot, c.list, "|", c.styleIndex);
        EXPECT_EQ(slot, c.expectedSlot) << c.name;
        EXPECT_EQ(bar.Value(), c.expectedValue) << c.name;
        EXPECT_EQ(HighlightItem, 7) << c.name;
        EXPECT_EQ(surface.screen, screen) << c.name;
    }
}

// Three lists side by side share the one highlight. Every order of three
// moves over two items of each list: the band is where the pointer last
// found a new item, on that list alone, and only a move onto the item the
// band is on changes nothing.
TEST_F(HighlightMovement, TheOneBandFollowsThePointerAcrossListsInAnyOrder)
{
    FakeSurface lists[3];
    struct Spot {
        int list, slot;
        bool operator==(const Spot&) const = default;
    };
    // Six spots make 6 * 6 * 6 = 216 paths. Slots 5 and 6 lie in the second group, so without the
    // band they show the grid colour.
    std::vector<Spot> spots;
    for (int l = 0; l < 3; ++l)
        for (int slot : {5, 6})
            spots.push_back({l, slot});

    // Clearing the list that holds the band forgets it, so each path starts with no highlight
    // known.
    auto showAll = [&] {
        for (FakeSurface& list : lists) {
            list.ScaleMode(ScalePixels);
            ClearList(list, style);
            DrawList(0, rows, "|", style, list);
        }
    };
    auto expectBandOnlyAt = [&](const Spot& band, const std::string& path) {
        for (const Spot& s : spots) {
            const Color c = lists[s.list].Pixel(10, SlotTop(s.slot) + 5);
            EXPECT_EQ(c, s == band ? Sel : Grid) << path << ": list " << s.list << " slot " << s.slot;
        }
    };

    for (const Spot& a : spots)
        for (const Spot& b : spots)
            for (const Spot& c : spots) {
                showAll();
                std::optional<Spot> band;
                std::string path;
                for (const Spot& to : {a, b, c}) {
                    path += " -> " + std::to_string(to.list) + ":" + std::to_string(to.slot);
                    // An empty optional equals no spot, so the first move expects an item. At
                    // scroll value 0 the slot and the item are the same number.
                    const int32_t expected = band == to ? -1 : to.slot;
                    ASSERT_EQ(HighlightAt(lists[to.list], InSlot(to.slot), rows, "|", style, 0), expected)
                        << path;
                    band = to;
                    expectBandOnlyAt(to, path);
                }
            }
}

// A list that redraws forgets only a band of its own, and a band whose
// surface has gone is never painted back.
TEST_F(HighlightMovement, RedrawsAndGoneSurfacesTouchOnlyTheirOwnBand)
{
    FakeSurface left, right;
    for (FakeSurface* list : {&left, &right}) {
        list->ScaleMode(ScalePixels);
        ClearList(*list, style);
        DrawList(0, rows, "|", style, *list);
    }
    ASSERT_EQ(HighlightAt(left, InSlot(6), rows, "|", style, 0), 6);

    // The right list redraws and changes style: the left band stays known.
    ClearList(right, style);
    DrawList(0, rows, "|", style, right);
    EXPECT_EQ(HighlightItem, 6);
    EXPECT_EQ(HighlightSlot, 6);
    // Had the right list's redraw dropped the left band, this would return 6.
    EXPECT_EQ(HighlightAt(left, InSlot(6), rows, "|", style, 0), -1);
    // This move also paints the left band back, although the left surface is not passed in.
    ASSERT_EQ(HighlightAt(right, InSlot(5), rows, "|", style, 0), 5);
    EXPECT_EQ(left.Pixel(10, SlotTop(6) + 5), Grid);

    // The band's own list redraws: the item is highlighted again on return.
    DrawList(0, rows, "|", style, right);
    EXPECT_EQ(HighlightSlot, -1);
    EXPECT_EQ(HighlightAt(right, InSlot(5), rows, "|", style, 0), 5);

    {
        FakeSurface gone;
        gone.ScaleMode(ScalePixels);
        DrawList(0, rows, "|", style, gone);
        ASSERT_EQ(HighlightAt(gone, InSlot(3), rows, "|", style, 0), 3);
    }
    // The slot must be forgotten once the surface is destroyed, as painting its band back would
    // use a dead object.
    EXPECT_EQ(HighlightSlot, -1);
    // Item 3 was also the one on the destroyed surface, so comparing item numbers alone would
    // return -1 here.
    EXPECT_EQ(HighlightAt(left, InSlot(3), rows, "|", style, 0), 3);
    EXPECT_EQ(right.Pixel(10, SlotTop(5) + 5), Grid);
    EXPECT_EQ(left.Pixel(10, SlotTop(3) + 5), Sel);
}
