/*
 * Checks what the members of a ColorList do to the style table, the scroll bar and the drawn page,
 * using a fake surface, bar and printer. The style table lives in the engine and is shared by all
 * lists, so the fixture empties it before each test, and tests that loop over cases empty it again
 * per case. Most tests bind objects and rows, build styles, select one and start the list, then
 * move the bar or refresh and read back recorded text runs, pixels and bar fields. The last tests
 * break that order on purpose, or rebind and destroy a list to see that its event links go with
 * it.
 */
#include "ListFixture.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"

#include <memory>

using namespace colorlist;

using namespace listtest;
using KXGRID::StyleAt;

namespace {

class ColorListMembers : public ListFixture {};

TEST_F(ColorListMembers, NewControlReadsStyleZeroOnAnEmptyTable)
{
    // Index 0 is reported although the table holds no style, so a current index does not prove
    // that a style exists.
    EXPECT_EQ(list.CurrentStyle(), 0);
    EXPECT_EQ(list.StyleCount(), 0);
    EXPECT_EQ(list.ColsSeparator(), "");
    EXPECT_EQ(list.SelectedSlot(), 0);
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(list.TopItem(), 0);
}

TEST_F(ColorListMembers, CreateStyleMakesTheNewStyleCurrentWithoutDrawing)
{
    list.SetObjects(pic, bar);
    rows = MakeRows(302);
    list.SetArray(rows);
    // Odd values put in by hand, so that any write to the bar by CreateStyle would show in the
    // last two expectations.
    bar.max = 500;
    bar.largeChange = 7;

    list.CreateStyle(4, 3);
    list.CreateStyle(2, 5);

    EXPECT_EQ(list.CurrentStyle(), 1);
    EXPECT_EQ(list.StyleCount(), 2);
    EXPECT_EQ(StyleAt(1).GridLineStep, 2);
    EXPECT_EQ(StyleAt(1).ColsCount, 5);
    EXPECT_EQ(pic.clsCount, 0);
    EXPECT_TRUE(pic.runs.empty());
    EXPECT_EQ(bar.max, 500);
    EXPECT_EQ(bar.largeChange, 7);
}

TEST_F(ColorListMembers, StyleBuildingWritesTheLastStyleWhateverIsCurrent)
{
    list.SetObjects(pic, bar);
    rows = MakeRows(5);
    list.SetArray(rows);
    list.CreateStyle(4, 3);
    list.CreateStyle(4, 3);
    // Selecting the older style separates "current" from "last": the two building calls below must
    // still land in style 1.
    list.CurrentStyle(0);

    list.AddStyleColors(1, 2, 3, 4, 5);
    list.AddItemStyle(2, true, 0x123456, false, true, false, "<", ">", 77, 2);

    // Taken as a copy, while the last style is bound by reference; nothing changes the table after
    // this point, so both read the same state.
    const KXGRID::ListStyle untouched = StyleAt(0);
    EXPECT_EQ(untouched.GridBackColor, 0);
    EXPECT_EQ(untouched.Columns[2], KXGRID::ColumnStyle{});
    const KXGRID::ListStyle& last = StyleAt(1);
    EXPECT_EQ(last.GridBackColor, 1);
    EXPECT_EQ(last.HdrBackColor, 2);
    EXPECT_EQ(last.SelectionBackColor, 3);
    EXPECT_EQ(last.Line1_Color, 4);
    EXPECT_EQ(last.Line2_Color, 5);
    // Truth values are stored as -1 and 0: nextLine true gives the leading -1, then bold, italic
    // and underline (false, true, false) give 0, -1, 0 after the colour.
    EXPECT_EQ(last.Columns[2],
              (KXGRID::ColumnStyle{-1, 0x123456, 0, -1, 0, "<", ">", 77, 2}));
}

TEST_F(ColorListMembers, AddItemStyleStoresTruthValuesAndDefaults)
{
    struct Case {
        bool nextLine, bold, italic, underline;
        KXGRID::ColumnStyle expected;
    };
    const Case cases[] = {
        {false, false, false, false, {0, 0x445566, 0, 0, 0, "", "", 0, 0}},
        {true, true, true, true, {-1, 0x445566, -1, -1, -1, "", "", 0, 0}},
        {false, true, false, true, {0, 0x445566, -1, 0, -1, "", "", 0, 0}},
    };
    list.CreateStyle(1, 4);
    for (const Case& c : cases) {
        // The same column is written again in every round, so the third case also proves that a
        // stored -1 goes back to 0 and that nothing is merged with the earlier call.
        list.AddItemStyle(3, c.nextLine, 0x445566, c.bold, c.italic, c.underline);
        EXPECT_EQ(StyleAt(0).Columns[3], c.expected);
    }
}

TEST_F(ColorListMembers, CurrentStyleSetsScrollRangeAndPageSize)
{
    // 260 pixels high, 13 per text line.
    struct Case {
        int rowCount;
        uint8_t step;
        bool secondLine;
        int32_t max, largeChange;
    };
    // The maximum is the last row index divided by the step, rounded up: 10 rows give 9 / 4, so 3,
    // while 9 rows give 8 / 4, exactly 2. The page size is the number of whole groups that fit:
    // 260 / 52 is 5 and 260 / 104 is 2. A group of 30 lines needs 390 pixels, so none fits and the
    // 7 set beforehand stays.
    const Case cases[] = {
        {302, 4, false, 76, 5},   // 52-pixel groups
        {302, 1, false, 301, 20}, // one item per group
        {302, 4, true, 76, 2},    // two-line items: 104-pixel groups
        {302, 30, false, 11, 7},  // a group taller than the surface keeps the page size
        {302, 0, false, 0, 7},    // no groups: no steps, page size kept
        {10, 4, false, 3, 5},
        {9, 4, false, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowCount << " rows, step " << int(c.step));
        // Without this, CurrentStyle(0) would select the style left by the first case, since each
        // new style is appended to the table.
        KXGRID::ResetStylesForTesting();
        // Differs from every expected maximum, so even the expected 0 has to be written by the
        // call under test.
        bar.max = 32767;
        bar.largeChange = 7;
        list.ColsSeparator(Sep);
        list.SetObjects(pic, bar);
        list.SetArray(rows);
        rows = MakeRows(c.rowCount);
        AddThreeColumnStyle(c.step, c.secondLine);

        list.CurrentStyle(0);

        EXPECT_EQ(bar.max, c.max);
        EXPECT_EQ(bar.largeChange, c.largeChange);
    }
}

// The last row's index as the maximum would let a program's scroll bar run
// into empty space.
TEST_F(ColorListMembers, StartSetsTheMaximumToTheStepCountOfTheCurrentStyle)
{
    ShowList(302, 4);
    EXPECT_EQ(bar.max, 76);
    EXPECT_TRUE(pic.autoRedraw);
    EXPECT_EQ(pic.scaleMode, KXGRID::ScalePixels);

    // Rows added before Start are all reachable, and no further.
    rows = MakeRows(3000);
    // The row count is taken anew here: the last index 2999 over a step of 4 is 749.75, rounded up
    // to 750.
    list.Start();
    EXPECT_EQ(bar.max, 750);
}

TEST_F(ColorListMembers, RefreshAfterTheOwnerChangedTheRowCountSetsTheStepCount)
{
    ShowList(1000, 4);
    ASSERT_EQ(bar.max, 250);
    rows = MakeRows(3000);
    list.Refresh();
    EXPECT_EQ(bar.max, 750);
    pic.ClearRecords();
    // Group 749 starts at row 749 * 4 = 2996, so row 2999 stands in slot 3, three text lines down.
    bar.Value(749);
    EXPECT_EQ(pic.RunsAt(3 * LineHeight).at(0).text, "r2999") << "the last row is reachable";

    // Fewer rows: the bar comes back within their range.
    rows = MakeRows(1000);
    list.Refresh();
    EXPECT_EQ(bar.max, 250);
    EXPECT_EQ(bar.value, 250);

    // The same count: a range the owner set stays.
    bar.Max(100);
    // Refresh sets the maximum when the number of rows has changed, not on every call; the edited
    // row text below leaves the count at 1000 and so leaves the 100 alone too.
    list.Refresh();
    EXPECT_EQ(bar.max, 100);
    rows[5] = "changed";
    list.Refresh();
    EXPECT_EQ(bar.max, 100);
}

TEST_F(ColorListMembers, ALongListScrollsToItsEnd)
{
    // More groups than a 16-bit scroll bar could hold.
    ShowList(1000000, 1);
    EXPECT_EQ(bar.max, 999999);
    list.CurrentStyle(0);
    EXPECT_EQ(bar.max, 999999);
    pic.ClearRecords();
    bar.Value(999990);
    EXPECT_EQ(list.TopItem(), 999990);
    EXPECT_EQ(pic.RunsAt(0).at(0).text, "r999990");
}

TEST_F(ColorListMembers, CurrentStyleClearsInTheGridColourAndDrawsFromTheTop)
{
    ShowList(302, 4);
    list.AddStyleColors(0x010203, 0x040506, Sel, Line1, Line2);
    pic.ClearRecords();

    // Style 0 is current already. Selecting it again must still clear and redraw, which is how the
    // colours changed above reach the surface.
    list.CurrentStyle(0);

    EXPECT_EQ(pic.backColor, 0x010203);
    // Groups are 52 pixels high, so y 10 lies in the first group and y 60 in the second, which has
    // no band.
    EXPECT_EQ(pic.ImagePixel(300, 10), 0x040506); // band of the first group
    EXPECT_EQ(pic.ImagePixel(300, 60), 0x010203);
    const auto top = pic.RunsAt(0);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].text, "r0");
    EXPECT_EQ(top[0].x, Tab0);
    EXPECT_EQ(top[1].x, Tab1);
}

TEST_F(ColorListMembers, TopItemCountsWholeGroups)
{
    struct Case {
        uint8_t step;
        bool secondLine;
        int32_t value, top;
    };
    // The top item is the scroll value times the step, 3 * 4 = 12, whether an item takes one text
    // line or two. A step of 0 makes every value lead to item 0.
    const Case cases[] = {{4, false, 3, 12}, {4, true, 3, 12}, {1, false, 7, 7}, {0, false, 5, 0}};
    for (const Case& c : cases) {
        KXGRID::ResetStylesForTesting();
        ShowList(302, c.step, c.secondLine);
        bar.Value(c.value);
        EXPECT_EQ(list.TopItem(), c.top) << "step " << int(c.step);
    }
}

TEST_F(ColorListMembers, RowsBoundBeforeFillingAreReadAsTheyAreAtEachDraw)
{
    ShowList(302, 4);
    // Changes the bound vector in place without another SetArray; the list has to see the two new
    // rows and leave the third slot empty.
    rows.assign({"first" + Sep + "a" + Sep + "1", "second" + Sep + "b" + Sep + "2"});
    pic.ClearRecords();

    list.Refresh();

    EXPECT_EQ(pic.RunsAt(0).at(0).text, "first");
    EXPECT_EQ(pic.RunsAt(LineHeight).at(0).text, "second");
    EXPECT_TRUE(pic.RunsAt(2 * LineHeight).empty());
}

TEST_F(ColorListMembers, RefreshRepaintsTheCurrentScrollPosition)
{
    ShowList(302, 4);
    bar.Value(2);
    // Taken before the records are cleared, because the check below compares totals and relies on
    // ClearRecords leaving clsCount as it is.
    const int before = pic.clsCount;
    pic.ClearRecords();

    list.Refresh();

    EXPECT_EQ(pic.clsCount, before + 1);
    EXPECT_EQ(pic.RunsAt(0).at(0).text, "r8");
    EXPECT_EQ(pic.ImagePixel(300, 10), Grid); // no first-group band away from the top
}

// Only the last style goes; a list showing it moves to the one now last and
// is drawn in it, while a list showing an older style is left alone.
TEST_F(ColorListMembers, RemoveLastStyleMovesTheListsShowingItToTheStyleNowLast)
{
    ShowList(302, 4);
    // The helper returns the current style, which is the new one because CreateStyle makes it
    // current.
    const int32_t second = AddThreeColumnStyle(2);
    const int32_t third = AddThreeColumnStyle(1, false, "<");
    // The style is current already, but building does not draw; this call paints the list with the
    // "<" that must be gone later.
    list.CurrentStyle(third);

    fakes::FakeSurface otherPic{400, 260};
    fakes::FakeScrollBar otherBar;
    // Declared after its surface and bar so that it is destroyed first, as it still clears their
    // event links on its way out.
    ColorList other;
    other.ColsSeparator(Sep);
    other.SetObjects(otherPic, otherBar);
    other.SetArray(rows);
    other.CurrentStyle(0);
    other.Start();

    list.RemoveLastStyle();
    EXPECT_EQ(list.StyleCount(), 2);
    EXPECT_EQ(list.CurrentStyle(), second);
    // Style 1 has a step of 2, so the bar must go from 301 steps to 151.
    EXPECT_EQ(bar.max, *KXGRID::StepCount(second, 302)); // the scroll range of the style it fell back to
    EXPECT_EQ(pic.RunsAt(0).at(0).text, "r0");           // drawn again, without the removed "<"
    EXPECT_EQ(other.CurrentStyle(), 0);

    // Takes away style 1, which the other list is not showing but the fixture's list is; the next
    // call empties the table.
    other.RemoveLastStyle(); // any list may take the last style away
    other.RemoveLastStyle();
    EXPECT_EQ(list.StyleCount(), 0);
    EXPECT_EQ(other.CurrentStyle(), 0); // nothing left: it keeps its index and shows nothing
    EXPECT_NO_THROW(other.Refresh());
    other.RemoveLastStyle(); // an empty table stays empty
    EXPECT_EQ(list.StyleCount(), 0);
}

// Callers may break the order of binding and building; the control then
// does nothing it cannot do rather than reading what is not there.
TEST_F(ColorListMembers, MembersDoNothingBeforeTheyHaveSomethingToWorkOn)
{
    struct Situation {
        const char* name;
        bool bind, bindRows;
        int rowCount;
        int styles;
        int32_t current;
    };
    // Each row leaves out one thing the control needs: objects, rows, a style, or a valid index.
    // The final two have everything bound and fail only on the index, above the range and below
    // it.
    const Situation situations[] = {
        {"nothing bound, no styles", false, false, 0, 0, 0},
        {"nothing bound, a style", false, false, 5, 1, 0},
        {"bound, no rows", true, false, 0, 1, 0},
        {"bound, empty rows", true, true, 0, 1, 0},
        {"bound with rows, no styles", true, true, 5, 0, 0},
        {"bound with rows, style out of range", true, true, 5, 1, 3},
        {"bound with rows, negative style", true, true, 5, 1, -2},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        KXGRID::ResetStylesForTesting();
        fakes::FakeSurface surface;
        fakes::FakeScrollBar scroll;
        fakes::FakePrinter paper;
        KXGRID::SetPrinter(&paper);
        std::vector<std::string> data = MakeRows(s.rowCount);
        // Created after the fakes and the rows, so that it goes before them at the end of each
        // round.
        auto control = std::make_unique<ColorList>();
        int clicks = 0, presses = 0;
        control->Click = [&](int32_t, uint8_t) { ++clicks; };
        control->KeyPress = [&](int32_t) { ++presses; };

        // Called while the table is still empty, so there is no last style to write to. The check
        // on column 0 at the end shows that the values were not kept for a style created later.
        control->AddStyleColors(1, 2, 3, 4, 5);
        control->AddItemStyle(0, true, 1, true, true, true);
        for (int i = 0; i < s.styles; ++i)
            control->CreateStyle(4, 3);
        if (s.bind)
            control->SetObjects(surface, scroll);
        if (s.bindRows)
            control->SetArray(data);
        control->CurrentStyle(s.current);
        control->Start();
        control->Refresh();
        EXPECT_EQ(control->TopItem(), 0);
        // The page count must come back as 2, since a call that prints nothing writes nothing
        // back.
        int32_t top = 0, pages = 2, count = 3, style = -1;
        control->PrintPages(top, pages);
        control->PrintLines(top, count, style);
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(top, 0);
        control->List_MouseWheel(true);
        control->ScrollBar_MouseWheel(true);
        control->List_MouseWheel(false);
        control->ScrollBar_MouseWheel(false);
        // Notifications go through the links that SetObjects sets, so they can be raised only when
        // the control was bound.
        if (s.bind) {
            surface.events->OnKeyDown(40, 0);
            surface.events->OnKeyPress(13);
            surface.events->OnMouseDown(1, 0, 99, 5);
            surface.events->OnMouseMove(1, 0, 99, 5);
            surface.events->OnMouseMove(1, 0, 150, 5);
            surface.events->OnMouseMove(0, 0, 150, 5);
            surface.events->OnMouseUp(1, 0, 150, 5);
            surface.Resize(300, 200);
            scroll.Value(3);
            scroll.DragThumb(1);
        }

        EXPECT_TRUE(surface.runs.empty());
        EXPECT_TRUE(paper.jobs.empty());
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(presses, 0);
        if (s.styles > 0) {
            EXPECT_EQ(StyleAt(0).Columns[0], KXGRID::ColumnStyle{});
        }
        // The engine keeps a pointer to the printer, so the fixture's one goes back in before the
        // local one is destroyed.
        KXGRID::SetPrinter(&printer);
    }
}

TEST_F(ColorListMembers, LetsGoOfObjectsItNoLongerServes)
{
    fakes::FakeSurface other;
    fakes::FakeScrollBar otherBar;
    {
        ColorList control;
        control.SetObjects(other, otherBar);
        // Binding a second pair has to clear the links in the first pair, or those objects would
        // go on notifying a control that no longer serves them.
        control.SetObjects(pic, bar);
        EXPECT_EQ(other.events, nullptr);
        EXPECT_EQ(otherBar.events, nullptr);
        EXPECT_NE(pic.events, nullptr);
        EXPECT_NE(bar.events, nullptr);
    }
    // The control's scope has ended, so its destructor must have cleared both links.
    EXPECT_EQ(pic.events, nullptr);
    EXPECT_EQ(bar.events, nullptr);
    pic.Resize(100, 100); // reaches no destroyed control
}

} // namespace
