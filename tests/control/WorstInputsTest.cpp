// The list control under the worst inputs its owner, a style file and a user
// can give it: styles at the limits of their fields, pointer positions far
// off the surface or not numbers at all, scroll values at the ends of 32
// bits, a surface of no size, and rows that the owner changes between calls
// and from within the control's own events.

#include "ListFixture.h"
#include "colorlist/engine/StyleTesting.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace colorlist;

using namespace listtest;

namespace {

// A style built through the control's own members, plus what only the
// engine's field setter can store.
struct WorstControlStyle {
    const char* name;
    void (*build)(ColorList& list);
};

void Colors(ColorList& list) { list.AddStyleColors(Grid, Hdr, Sel, Line1, Line2); }

const WorstControlStyle WorstStyles[] = {
    {"NoColumns", [](ColorList& l) { l.CreateStyle(4, 0); Colors(l); }},
    {"AllColumns",
     [](ColorList& l) {
         l.CreateStyle(4, 255);
         Colors(l);
         for (int i = 0; i < 256; ++i)
             l.AddItemStyle(uint8_t(i), false, 0, i % 2 == 0, false, false, "(", ")", 5 + 2 * i,
                            uint8_t(i % 6));
     }},
    {"NoGroups",
     [](ColorList& l) {
         l.CreateStyle(0, 3);
         Colors(l);
         l.AddItemStyle(1, false, 0, false, false, false, {}, {}, Tab1);
     }},
    {"WidestGroups",
     [](ColorList& l) {
         l.CreateStyle(255, 3);
         Colors(l);
         l.AddItemStyle(1, false, 0, false, false, false, {}, {}, Tab1);
     }},
    {"TabStopsAtTheIntegerLimits",
     [](ColorList& l) {
         l.CreateStyle(4, 3);
         Colors(l);
         l.AddItemStyle(0, false, 0, false, false, false, {}, {}, INT32_MIN, 255);
         l.AddItemStyle(1, false, 0, false, false, false, {}, {}, INT32_MAX, 2);
         l.AddItemStyle(3, false, 0, false, false, false, {}, {}, INT32_MAX);
     }},
    {"ItemLinesWrapToZero",
     [](ColorList& l) {
         l.CreateStyle(1, 255);
         Colors(l);
         for (int i = 0; i < 255; ++i)
             l.AddItemStyle(uint8_t(i), true, 0, false, false, false);
     }},
    {"GroupLinesWrapToZero",
     [](ColorList& l) {
         l.CreateStyle(16, 16);
         Colors(l);
         for (int i = 1; i < 16; ++i)
             l.AddItemStyle(uint8_t(i), true, 0, false, false, false, {}, {}, 40, 3);
     }},
    {"NewLinesThatItemLinesDoesNotCount",
     [](ColorList& l) {
         l.CreateStyle(4, 255);
         Colors(l);
         for (int i = 0; i < 255; ++i)
             KXGRID::SetColumnStyle(uint8_t(i), int16_t(i % 2 == 0 ? 1 : INT16_MIN), 0, 0, 0, 0, "", "",
                                    0, 0);
     }},
};

const float Nan = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();
const float ExtremePositions[] = {-Inf, -1e30f, -2147483648.0f, -14.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f,
                                  13.0f, 13.5f, 14.0f, 99.0f, 100.0f, 259.0f, 260.0f, 261.0f,
                                  2147483648.0f, 1e30f, Inf, Nan};

class WorstControlFixture : public ListFixture {
protected:
    // Binds and starts the list in one worst style, with every event checked
    // against the rows as they are when it is raised.
    void ShowIn(const WorstControlStyle& worst, int count = 302)
    {
        list.ColsSeparator(Sep);
        list.SetObjects(pic, bar);
        list.SetArray(rows);
        rows = MakeRows(count);
        worst.build(list);
        list.CurrentStyle(list.CurrentStyle());
        list.Start();
        CheckEvents();
    }

    void CheckEvents()
    {
        const auto inRows = [this](int32_t i, const char* event) {
            EXPECT_GE(i, 0) << event;
            EXPECT_LT(int64_t(i), int64_t(rows.size())) << event;
            ++events;
        };
        list.KeyPress = [=](int32_t i) { inRows(i, "KeyPress"); };
        list.MouseMove = [=](int32_t i) { inRows(i, "MouseMove"); };
        list.Click = [=, this](int32_t i, uint8_t column) {
            inRows(i, "Click");
            EXPECT_LE(column, KXGRID::StyleColumns(list.CurrentStyle()));
        };
        list.Scroll = [this](int32_t) {
            EXPECT_GE(bar.value, bar.min);
            EXPECT_LE(bar.value, bar.max);
            ++events;
        };
        list.KeyDown = [this](int32_t) { ++events; };
    }

    // Everything a user can do to the list, at every extreme position.
    void UseEverything()
    {
        for (float x : ExtremePositions) {
            for (float y : {-1e30f, -1.0f, 0.0f, 13.0f, 14.0f, 259.0f, 1e30f, Nan}) {
                for (int16_t button : {int16_t(0), int16_t(1), int16_t(2), int16_t(0), int16_t(3)}) {
                    Press(button, x, y);
                    Move(button, x, y);
                    Release(button, x, y);
                }
            }
        }
        for (int i = 0; i < 100; ++i)
            Key(i % 3 == 0 ? KXGRID::VK_UP : KXGRID::VK_DOWN);
        for (int16_t code : {int16_t(0), int16_t(-1), int16_t(INT16_MAX), int16_t(INT16_MIN), int16_t(65)})
            Key(code);
        for (int16_t ch : {int16_t(13), int16_t(32), int16_t(0), int16_t(-1)})
            Type(ch);
        list.List_MouseWheel(true);
        list.ScrollBar_MouseWheel(true);
        for (int delta : {-120, -120, 120, -240, 1, 32767, -32768, 0, 120})
            for (int i = 0; i < 20; ++i) {
                pic.Wheel(delta);
                bar.Wheel(delta);
            }
        for (int32_t v : {INT32_MAX, INT32_MIN, -1, 0, bar.max})
            bar.DragThumb(v);
        list.Refresh();
    }

    int events = 0;
};

class WorstStyleControl : public WorstControlFixture,
                          public ::testing::WithParamInterface<WorstControlStyle> {};

std::string StyleName(const ::testing::TestParamInfo<WorstControlStyle>& info) { return info.param.name; }

// Named in failure messages instead of dumped as bytes.
void PrintTo(const WorstControlStyle& style, std::ostream* out) { *out << style.name; }

} // namespace

TEST_P(WorstStyleControl, EveryInputRaisesOnlyEventsForExistingItems)
{
    ShowIn(GetParam());
    const auto steps = KXGRID::StepCount(list.CurrentStyle(), 301);
    EXPECT_EQ(bar.max, steps.value_or(0)); // Start sets the style's step count
    list.CurrentStyle(list.CurrentStyle());
    EXPECT_EQ(bar.max, steps.value_or(0));
    UseEverything();
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {2000, 5}, {5, 2000}}) {
        pic.Resize(w, h);
        UseEverything();
    }
    EXPECT_GT(events, 0);
}

TEST_P(WorstStyleControl, PrintingWritesBackWholePagesAndEndsEveryJob)
{
    ShowIn(GetParam());
    const int32_t perPage = KXGRID::ItemsPerPage(list.CurrentStyle(), rows);
    int32_t top = 0, pages = 3;
    list.PrintPages(top, pages);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(top, 3 * perPage);
    EXPECT_EQ(printer.jobs.size(), 3u);

    for (auto [first, count] : std::vector<std::pair<int32_t, int32_t>>{
             {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {301, INT32_MAX}, {0, INT32_MIN}}) {
        int32_t t = first, c = count;
        list.PrintLines(t, c);
        EXPECT_EQ(t, first); // only the style is written back
        EXPECT_EQ(c, count);
    }
    EXPECT_EQ(printer.jobs.size(), 7u);
    EXPECT_FALSE(printer.jobOpen);
}

INSTANTIATE_TEST_SUITE_P(Styles, WorstStyleControl, ::testing::ValuesIn(WorstStyles), StyleName);

// ---- Scroll values at the ends of the bar's range ----------------------

TEST_F(WorstControlFixture, ScrolledPastTheRowsTheListShowsAndReportsNoItem)
{
    ShowList();
    RecordEvents();
    struct Range {
        int32_t min, max, value;
    };
    for (const Range r : {Range{0, INT32_MAX, INT32_MAX}, Range{INT32_MIN, 0, INT32_MIN},
                          Range{-5, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " at " << r.value);
        log.clear();
        bar.min = r.min;
        bar.max = r.max;
        pic.ClearRecords();
        bar.Value(r.value); // the owner moves the bar; the change handling redraws
        EXPECT_TRUE(pic.runs.empty());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "Scroll " + std::to_string(list.TopItem()));

        log.clear();
        Press(1, 300, 1);
        Release(1, 300, 1);
        Hover(3);
        Type(13);
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

// ---- A surface of no size ----------------------------------------------

TEST_F(WorstControlFixture, ASurfaceOfNoSizeKeepsThePageSizeAndScrollsByGroups)
{
    ShowList();
    bar.largeChange = 7;
    pic.Resize(0, 0);
    EXPECT_EQ(bar.largeChange, 7);
    RecordEvents();
    // No slot fits wholly: every Down scrolls by one group.
    Key(KXGRID::VK_DOWN);
    Key(KXGRID::VK_DOWN);
    EXPECT_EQ(bar.value, 2);
    EXPECT_EQ(list.SelectedSlot(), 0);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Scroll 4");
    EXPECT_EQ(log[3], "KeyDown 8");
}

// ---- Column drags to positions beyond 32 bits ---------------------------

TEST_F(WorstControlFixture, ABoundaryDraggedFarOffTheSurfaceFollowsToTheIntegerLimitAndSettlesOnTheSurface)
{
    struct Drop {
        float to;
        int32_t live, tabStop;
        bool gripLeft;
    };
    // While dragged, the boundary follows the pointer anywhere; it settles
    // within the 400-pixel surface.
    for (const Drop d : {Drop{1e30f, INT32_MAX, 399, true}, Drop{-1e30f, INT32_MIN, 0, false},
                         Drop{-Inf, INT32_MIN, 0, false}, Drop{Nan, 0, 0, false}})
    for (const bool byRelease : {true, false}) {
        SCOPED_TRACE(testing::Message() << d.to << (byRelease ? ", released" : ", moved without button"));
        KXGRID::ResetStylesForTesting();
        ShowList();
        Press(1, float(Tab1), 5); // in the grip
        Move(1, d.to, 5);
        ASSERT_TRUE(list.Dragging());
        EXPECT_EQ(KXGRID::StyleAt(0).Columns[1].TabStop, d.live);
        pic.ClearRecords();
        if (byRelease)
            Release(1, d.to, 5);
        else
            Move(0, d.to, 5); // the release was not reported: the next move drops
        EXPECT_FALSE(list.Dragging());
        EXPECT_EQ(KXGRID::StyleAt(0).Columns[1].TabStop, d.tabStop);
        EXPECT_EQ(KXGRID::BoundaryAt(d.tabStop, 0) == 1, d.gripLeft);
        // Column 1 no longer starts at its old place.
        for (const auto& run : pic.RunsAt(0))
            EXPECT_NE(run.x, float(Tab1)) << run.text;
    }
}

// ---- Rows the owner changes between calls and within events -------------

TEST_F(WorstControlFixture, RowsShrunkAndGrownByTheOwnerAreReadAsTheyAreNow)
{
    ShowList();
    RecordEvents();
    Hover(15);
    ASSERT_EQ(log.back(), "MouseMove 15");

    rows.resize(3);
    log.clear();
    Type(13); // the selection lies past the rows now
    Key(KXGRID::VK_DOWN); // and cannot move further down
    Press(1, 300, 15 * LineHeight + 1);
    Release(1, 300, 15 * LineHeight + 1);
    EXPECT_EQ(list.SelectedSlot(), 15);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "KeyDown 15");

    log.clear();
    Hover(2);
    Type(32);
    Press(1, 300, 2 * LineHeight + 1);
    Release(1, 300, 2 * LineHeight + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseMove 2", "KeyPress 2", "Click 2 3"}));

    rows.clear();
    log.clear();
    list.Refresh();
    Hover(0);
    Key(KXGRID::VK_UP);
    Type(13);
    Press(1, 300, 1);
    Release(1, 300, 1);
    int32_t top = 0, pages = 1;
    list.PrintPages(top, pages);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(pages, 1); // nothing printed, nothing written back

    rows = MakeRows(1000);
    list.Refresh();
    Hover(4);
    EXPECT_EQ(log.back(), "MouseMove 4");
}

TEST_F(WorstControlFixture, ReceiversThatEmptyTheRowsMidKeyLeaveTheControlUsable)
{
    ShowList();
    RecordEvents();
    // Down on the last slot scrolls; the Scroll receiver empties the rows
    // while MoveByKey still has the highlight to paint.
    for (int i = 0; i < 19; ++i)
        Key(KXGRID::VK_DOWN);
    list.Scroll = [this](int32_t top) {
        log.push_back("Scroll " + std::to_string(top));
        rows.clear();
    };
    log.clear();
    Key(KXGRID::VK_DOWN);
    EXPECT_EQ(log, (std::vector<std::string>{"Scroll 4", "KeyDown 23"}));

    // A MouseMove receiver that shrinks the rows while a drag may begin.
    rows = MakeRows(302);
    list.Scroll = nullptr;
    list.MouseMove = [this](int32_t) { rows.resize(1); };
    bar.Value(0);
    Move(0, float(Tab1), 3 * LineHeight + 1);
    Press(1, float(Tab1), 3 * LineHeight + 1);
    Move(1, 150, 3 * LineHeight + 1);
    Release(1, 150, 3 * LineHeight + 1);
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(WorstControlFixture, HugeAndOddRowsAreShownClickedAndPrintedWhole)
{
    ShowList(10);
    RecordEvents();
    const std::string mega(1 << 20, 'm');
    std::string pieces;
    for (int i = 0; i < 10000; ++i)
        pieces += std::to_string(i) + Sep;
    rows[1] = mega + Sep + mega + Sep;
    rows[2] = pieces;
    rows[3] = std::string("\0\r\n\x1b\x7f", 5) + std::string(3, '\0');
    pic.ClearRecords();
    list.Refresh();
    // Compared whole, but not printed whole when they differ.
    EXPECT_TRUE(pic.RunsAt(LineHeight).at(0).text == mega);
    ASSERT_EQ(pic.RunsAt(2 * LineHeight).size(), 3u); // three columns of 10,000 pieces
    EXPECT_EQ(pic.RunsAt(2 * LineHeight)[2].text, "2");
    const auto odd = pic.RunsAt(3 * LineHeight);
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0].text, std::string("\0\r\n", 3));
    EXPECT_EQ(odd[1].text, std::string("\x7f\0\0\0", 4));

    for (int slot : {1, 2, 3}) {
        Hover(slot);
        Press(1, float(Tab0 + 1), float(slot * LineHeight + 1));
        Release(1, float(Tab0 + 1), float(slot * LineHeight + 1));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"MouseMove 1", "Click 1 1", "MouseMove 2", "Click 2 1",
                                             "MouseMove 3", "Click 3 1"}));
    int32_t top = 1, count = 2;
    list.PrintLines(top, count);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto texts = printer.Texts(0);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_TRUE(texts[0] == mega);
}
