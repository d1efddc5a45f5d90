#include "ListFixture.h"

#include "colorlist/engine/KXGRID.h"

#include <algorithm>
#include <functional>

using namespace colorlist;

using namespace listtest;
using Log = std::vector<std::string>;

namespace {

class ColorListInput : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        ShowList(302, 4);
        RecordEvents();
    }

    int32_t TabStop(int column) const { return KXGRID::StyleAt(list.CurrentStyle()).Columns[size_t(column)].TabStop; }

    // Text runs of the given column's values, by their text prefix.
    std::vector<fakes::TextRun> RunsStartingWith(const std::string& prefix) const
    {
        std::vector<fakes::TextRun> out;
        for (const auto& r : pic.runs)
            if (r.text.rfind(prefix, 0) == 0)
                out.push_back(r);
        return out;
    }
};

TEST_F(ColorListInput, KeyDownMovesTheSelectionAndReportsTheSelectedItem)
{
    struct Case {
        const char* name;
        int32_t value;   // scroll value before the key
        int slot;        // slot the pointer selected before the key
        int16_t key;
        int32_t valueAfter, slotAfter;
        Log events;
    };
    const Case cases[] = {
        {"a letter moves nothing", 0, 2, 'A', 0, 2, {"KeyDown 2"}},
        {"down within the page", 0, 2, 40, 0, 3, {"KeyDown 3"}},
        {"down on the last slot that fits scrolls first", 0, 19, 40, 1, 19, {"Scroll 4", "KeyDown 23"}},
        {"up within the page", 1, 5, 38, 1, 4, {"KeyDown 8"}},
        {"up at the top of a scrolled list", 2, 0, 38, 1, 0, {"Scroll 4", "KeyDown 4"}},
        {"up at the very top", 0, 0, 38, 0, 0, {"KeyDown 0"}},
        {"down on the last item", 75, 1, 40, 75, 1, {"KeyDown 301"}},
        // The page keys. 20 slots fit on the page.
        {"page down", 0, 2, 34, 1, 18, {"Scroll 4", "KeyDown 22"}},
        {"page down within the page", 71, 2, 34, 71, 17, {"KeyDown 301"}},
        {"page up", 1, 5, 33, 0, 0, {"Scroll 0", "KeyDown 0"}},
        {"end", 0, 2, 35, 71, 17, {"Scroll 284", "KeyDown 301"}},
        {"home", 3, 5, 36, 0, 0, {"Scroll 0", "KeyDown 0"}},
        // Every key is reported, whatever its code (VK_OEM_1, VK_PACKET ...).
        {"a key without a code of its own", 0, 2, 255, 0, 2, {"KeyDown 2"}},
        {"a punctuation key", 0, 2, 186, 0, 2, {"KeyDown 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.CurrentStyle(0); // forget the previous case's highlight
        bar.Value(c.value);
        Hover(c.slot);
        log.clear();
        const int drawsBefore = pic.clsCount;

        Key(c.key);

        EXPECT_EQ(log, c.events);
        EXPECT_EQ(bar.value, c.valueAfter);
        EXPECT_EQ(list.SelectedSlot(), c.slotAfter);
        const bool scrolled = c.valueAfter != c.value;
        EXPECT_EQ(pic.clsCount, drawsBefore + (scrolled ? 1 : 0));
        if ((c.key >= 33 && c.key <= 36) || c.key == 38 || c.key == 40) {
            // The highlight lies on the repainted list, in the selected slot.
            const int y = c.slotAfter * LineHeight + 8;
            EXPECT_EQ(pic.ImagePixel(300, y), Sel);
            EXPECT_EQ(KXGRID::HighlightItem, 4 * c.valueAfter + c.slotAfter);
        }
    }
}

TEST_F(ColorListInput, EnterAndSpaceReportTheSelectedItemWhileItExists)
{
    struct Case {
        int rowCount;
        int slot;
        int32_t value;
        int16_t ch;
        Log events;
    };
    const Case cases[] = {
        {302, 3, 0, 13, {"KeyPress 3"}},
        {302, 3, 2, 32, {"KeyPress 11"}},
        {302, 3, 0, 'a', {}},
        {302, 3, 0, 10, {}},
        {10, 5, 1, 13, {"KeyPress 9"}}, // the last item
        {10, 6, 1, 13, {}},             // item 10 of 10: just past the end
        {10, 5, 2, 13, {}},
        {10, 5, 2, 32, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowCount << " rows, slot " << c.slot << ", value "
                                        << c.value << ", character " << c.ch);
        rows = MakeRows(c.rowCount);
        bar.Value(0);
        Hover(c.slot);
        bar.Value(c.value); // scrolling keeps the selected slot
        log.clear();

        Type(c.ch);

        EXPECT_EQ(log, c.events);
    }
}

TEST_F(ColorListInput, HoverReportsEachNewItemOnce)
{
    struct Step {
        float y;
        Log events;
        int32_t slot;
    };
    // Item height 13: y = 13 still belongs to item 0, 26 to no item.
    const Step steps[] = {
        {5, {"MouseMove 0"}, 0},  {12, {}, 0}, {13, {}, 0},
        {14, {"MouseMove 1"}, 1}, {20, {}, 1}, {26, {}, 1},
        {27, {"MouseMove 2"}, 2}, {5, {"MouseMove 0"}, 0},
        {25.5f, {}, 0},              // 25.5 rounds to 26, between items
        {38.5f, {"MouseMove 2"}, 2}, // 38.5 rounds to 38, not to 39
        {40.5f, {"MouseMove 3"}, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "y " << s.y);
        log.clear();
        Move(0, 300, s.y);
        EXPECT_EQ(log, s.events);
        EXPECT_EQ(list.SelectedSlot(), s.slot);
    }
}

TEST_F(ColorListInput, HoverOnAScrolledListSelectsRelativeToTheTopItem)
{
    bar.Value(2);
    log.clear();
    Move(0, 300, 20);
    EXPECT_EQ(log, (Log{"MouseMove 9"}));
    EXPECT_EQ(list.SelectedSlot(), 1);

    // Below the last item there is nothing to highlight.
    rows.resize(10);
    log.clear();
    Move(0, 300, 40);
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(list.SelectedSlot(), 1);
}

TEST_F(ColorListInput, LeftButtonReleaseClicksTheItemAndColumnUnderThePointer)
{
    struct Case {
        int32_t value;
        int16_t button;
        float x, y;
        Log events;
    };
    // Columns start at 20, 100 and 200; the last reaches to the far right.
    const Case cases[] = {
        {0, 1, 150, 20, {"Click 1 2"}},
        {0, 1, 250, 5, {"Click 0 3"}},
        {0, 1, 20, 5, {"Click 0 1"}},
        {0, 1, 10, 20, {"Click 1 0"}},   // left of the first column
        {0, 1, 19.5f, 5, {"Click 0 1"}}, // 19.5 rounds to 20
        {0, 1, 18.5f, 5, {"Click 0 0"}}, // 18.5 rounds to 18
        {0, 1, 150, 26, {}},             // between two items
        // Only an item that is shown can be clicked.
        {0, 1, 150, 259, {"Click 19 2"}}, // the surface's last pixel row
        {0, 1, 150, 260, {}},             // below the surface, where item 20 is not shown
        {0, 1, 150, 377, {}},             // further below: item 29
        {0, 1, 399, 20, {"Click 1 3"}},   // the surface's last pixel column
        {0, 1, 400, 20, {}},              // right of the surface
        {0, 1, -1, 20, {}},               // left of it
        {0, 1, 150, 24.5f, {"Click 1 2"}},
        {2, 1, 150, 20, {"Click 9 2"}},
        {75, 1, 150, 30, {}}, // below the last item
        {75, 1, 150, 14, {"Click 301 2"}},
        {0, 2, 150, 20, {}},
        {0, 4, 150, 20, {}},
        {0, 3, 150, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", button " << c.button << " at ("
                                        << c.x << ", " << c.y << ")");
        bar.Value(c.value);
        Hover(0);
        const int32_t slot = list.SelectedSlot();
        const int32_t highlighted = KXGRID::HighlightItem;
        log.clear();

        Press(c.button, c.x, c.y);
        Release(c.button, c.x, c.y);

        EXPECT_EQ(log, c.events);
        EXPECT_EQ(list.SelectedSlot(), slot);
        EXPECT_EQ(KXGRID::HighlightItem, highlighted);
    }
}

TEST_F(ColorListInput, PointerShowsTheSizingArrowOverABoundaryGrip)
{
    struct Case {
        float x;
        int16_t shape;
    };
    // The grip of the boundary at 100 covers pixels 98 to 101.
    const Case cases[] = {{97, 0}, {98, 9}, {99, 9}, {100, 9}, {101, 9}, {102, 0},
                          {101.5f, 0}, {97.5f, 9}, {18, 9}, {150, 0}};
    for (const Case& c : cases) {
        Move(0, c.x, 5);
        EXPECT_EQ(pic.mousePointer, c.shape) << "x " << c.x;
    }
}

TEST_F(ColorListInput, DraggingABoundaryMovesItLiveAndSettlesAtTheReleaseIntoThePersistentImage)
{
    list.Refresh(); // the list in the persistent image
    // Press on the boundary at 100: the drag starts with the first move.
    Press(1, 100, 30);
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(list.DragColumn(), 1);
    log.clear();

    // The boundary follows the pointer, drawn on the screen only.
    pic.ClearRecords();
    Move(1, 130, 60);
    EXPECT_TRUE(list.Dragging());
    EXPECT_EQ(TabStop(1), 130);
    const auto live = RunsStartingWith("name");
    ASSERT_FALSE(live.empty());
    EXPECT_TRUE(std::all_of(live.begin(), live.end(), [](const fakes::TextRun& r) {
        return r.x == 130 && !r.autoRedraw;
    }));
    EXPECT_EQ(pic.ImagePixel(98, 30), Line1);
    EXPECT_NE(pic.ImagePixel(128, 30), Line1);
    EXPECT_TRUE(pic.autoRedraw);

    // The release ends the drag, where it is, and is no click.
    pic.ClearRecords();
    Release(1, 140, 60);
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(list.DragColumn(), -1);
    EXPECT_EQ(TabStop(1), 140);
    const auto settled = RunsStartingWith("name");
    ASSERT_FALSE(settled.empty());
    EXPECT_TRUE(std::all_of(settled.begin(), settled.end(), [](const fakes::TextRun& r) {
        return r.x == 140 && r.autoRedraw;
    }));
    EXPECT_EQ(pic.ImagePixel(138, 30), Line1);
    EXPECT_EQ(pic.ImagePixel(139, 30), Line2);
    EXPECT_EQ(pic.ImagePixel(98, 30), Hdr);
    EXPECT_EQ(pic.Pixel(138, 30), Line1);

    // Neither the moves over other items nor the release raised anything.
    EXPECT_EQ(log, Log{});

    // Idle again: hover and clicks work at once, the same item too.
    Move(0, 140, 60);
    EXPECT_EQ(TabStop(1), 140);
    Press(1, 300, 60);
    Release(1, 300, 60);
    EXPECT_EQ(log, (Log{"MouseMove 4", "Click 4 3"}));
}

// A quick drag's first motion already lies far past the four-pixel grip.
TEST_F(ColorListInput, AQuickDragStartsFromThePressWhereverItsFirstMoveLands)
{
    Press(1, 100, 30);
    Move(1, 160, 30);
    EXPECT_TRUE(list.Dragging());
    EXPECT_EQ(TabStop(1), 160);
    Release(1, 160, 30);
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(TabStop(1), 160);
    EXPECT_EQ(log, Log{}) << "a drag never clicks";

    // A press on the grip released without a move is a click, as designed.
    Press(1, 160, 30);
    Release(1, 160, 30);
    EXPECT_EQ(log, (Log{"Click 2 1"}));
    EXPECT_EQ(TabStop(1), 160);
}

// A line moves by as much as the pointer does, wherever in its four-pixel
// grip it was taken.
TEST_F(ColorListInput, AGrabbedBoundaryKeepsTheGrabOffset)
{
    struct Case {
        float press;
        float by;
        int32_t stop;
    };
    const Case cases[] = {{101, 0, 100}, {101, 28, 128}, {98, 0, 100}, {98, 30, 130},
                          {100, -40, 60}, {99, 2, 102}, {101, -2, 98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press " << c.press << " by " << c.by);
        KXGRID::SetTabStop(1, 100, list.CurrentStyle());
        list.Refresh();
        Press(1, c.press, 30);
        Move(1, c.press + c.by / 2, 30); // live, on the way
        EXPECT_EQ(TabStop(1), 100 + int32_t(c.by / 2));
        Move(1, c.press + c.by, 30);
        Release(1, c.press + c.by, 30);
        EXPECT_EQ(TabStop(1), c.stop);
        EXPECT_FALSE(list.Dragging());
    }
    EXPECT_EQ(log, Log{}) << "a drag never clicks";
}

// As in Qt's item views, a click is a press and a release on one item.
TEST_F(ColorListInput, AClickNeedsThePressAndTheReleaseOnTheSameItem)
{
    struct Case {
        const char* what;
        std::function<void()> hands;
        Log events;
    };
    const Case cases[] = {
        {"press and release on row 2, apart", [this] { Press(1, 150, 28); Release(1, 300, 38); }, {"Click 2 3"}},
        {"press on row 1, release on row 3", [this] { Press(1, 150, 15); Release(1, 150, 41); }, {}},
        {"press on row 3, release on row 1", [this] { Press(1, 150, 41); Release(1, 150, 15); }, {}},
        {"press below the rows, release on one", [this] { Press(1, 150, 270); Release(1, 150, 15); }, {}},
        {"release without a press", [this] { Release(1, 150, 15); }, {}},
        {"right press, left release", [this] { Press(2, 150, 15); Release(1, 150, 15); }, {}},
        {"a second release after a click", [this] { Press(1, 150, 15); Release(1, 150, 15); Release(1, 150, 15); },
         {"Click 1 2"}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.hands();
        EXPECT_EQ(log, c.events) << c.what;
    }
}

TEST_F(ColorListInput, ADragReleasedOutsideTheSurfaceEndsThereClampedToIt)
{
    struct Case {
        float x, y;
        int32_t tabStop;
    };
    // The surface is 400 x 260.
    const Case cases[] = {{1000, 60, 399}, {-50, 60, 0}, {250, 1000, 250}, {250, -40, 250}, {399.4f, 60, 399}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "released at (" << c.x << ", " << c.y << ")");
        KXGRID::SetTabStop(1, Tab1, list.CurrentStyle());
        list.Refresh();
        Press(1, 100, 30);
        Move(1, c.x, c.y);
        log.clear();
        Release(1, c.x, c.y);
        EXPECT_FALSE(list.Dragging());
        EXPECT_EQ(TabStop(1), c.tabStop);
        if (c.tabStop >= 2) {
            EXPECT_EQ(pic.ImagePixel(c.tabStop - 2, 30), Line1);
            EXPECT_EQ(pic.ImagePixel(c.tabStop - 1, 30), Line2);
        }
        // Hover works again at once, and the pointer coming back moves
        // nothing.
        Move(0, 300, 90);
        EXPECT_EQ(TabStop(1), c.tabStop);
        EXPECT_EQ(log, (Log{"MouseMove 6"}));
        Hover(0);
    }
}

TEST_F(ColorListInput, OnlyALeftButtonPressWithinAGripStartsADrag)
{
    struct Case {
        int16_t button;
        float pressX;
    };
    const Case cases[] = {{2, 100}, {4, 100}, {3, 100}, {1, 150}, {1, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " at " << c.pressX);
        const int draws = pic.clsCount;
        Press(c.button, c.pressX, 30);
        // Moving over a grip with the button held starts nothing either.
        for (float x : {130.0f, 100.0f, 130.0f})
            Move(c.button, x, 30);
        Release(c.button, 130, 30);
        Move(0, 130, 30);
        EXPECT_FALSE(list.Dragging());
        EXPECT_EQ(TabStop(1), Tab1);
        EXPECT_EQ(pic.clsCount, draws);
    }
    // Nor does a move with the button held but no press.
    Move(1, 100, 30);
    Move(1, 130, 30);
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(TabStop(1), Tab1);
}

// The pointer need not visit another item first after a repaint.
TEST_F(ColorListInput, AfterARedrawThePointerOnTheSameItemHighlightsItAgain)
{
    const int y = 3 * LineHeight + 1;
    const std::function<void()> redraws[] = {
        [this] { list.Refresh(); },
        [this] { list.CurrentStyle(list.CurrentStyle()); },
        [this] { Press(1, 100, 5); Move(1, 110, 5); Release(1, 110, 5); },
    };
    for (const auto& redraw : redraws) {
        Move(0, 300, float(y));
        ASSERT_EQ(pic.ImagePixel(300, y + 7), Sel);
        redraw();
        EXPECT_NE(pic.ImagePixel(300, y + 7), Sel);
        log.clear();
        Move(0, 300, float(y)); // a move of no distance, as after a row edit
        EXPECT_EQ(log, (Log{"MouseMove 3"}));
        EXPECT_EQ(pic.ImagePixel(300, y + 7), Sel);
        Move(0, 300, float(y));
        EXPECT_EQ(log, (Log{"MouseMove 3"})) << "once there, not again";
    }
}

TEST_F(ColorListInput, ScrollBarChangesAndThumbDragsRedrawAndReportTheTopItem)
{
    struct Step {
        bool thumb;
        int32_t value;
        const char* firstRun;
        Log events;
    };
    const Step steps[] = {
        {true, 1, "r4", {"Scroll 4"}},  {true, 2, "r8", {"Scroll 8"}},
        {true, 2, "r8", {"Scroll 8"}},  {false, 5, "r20", {"Scroll 20"}},
        {false, 0, "r0", {"Scroll 0"}}, {true, 75, "r300", {"Scroll 300"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.thumb ? "thumb " : "value ") << s.value);
        log.clear();
        pic.ClearRecords();
        if (s.thumb)
            bar.DragThumb(s.value);
        else
            bar.Value(s.value);
        EXPECT_EQ(log, s.events);
        EXPECT_EQ(pic.RunsAt(0).at(0).text, s.firstRun);
    }
}

TEST_F(ColorListInput, ResizeSetsThePageSizeToTheWholeGroupsThatFit)
{
    struct Case {
        int height;
        int32_t largeChange;
    };
    // Groups of four one-line items are 52 pixels high.
    const Case cases[] = {{520, 10}, {104, 2}, {103, 1}, {40, 1}, {51, 1}, {260, 5}, {30, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        pic.ClearRecords();
        pic.AutoRedraw(false);
        pic.Resize(400, c.height);
        EXPECT_EQ(bar.largeChange, c.largeChange);
        EXPECT_TRUE(pic.autoRedraw);
        EXPECT_EQ(pic.RunsAt(0).at(0).text, "r0");
    }
}

TEST_F(ColorListInput, ReceiversMayCallTheControlFromWithinAnEvent)
{
    // The workbench's click handler replaces the row and refreshes.
    int clicks = 0;
    const std::string edited = "edited";
    list.Click = [&clicks, this, edited](int32_t index, uint8_t) {
        ++clicks;
        list.Click = nullptr; // even the running receiver may go, captures and all
        EXPECT_EQ(list.ColsSeparator(), Sep);
        rows[size_t(index)] = edited + list.ColsSeparator() + "x" + Sep + "1";
        rows.resize(rows.size() + 5000); // the array may move
        list.Refresh();
    };
    pic.ClearRecords();
    Press(1, 150, 20);
    Release(1, 150, 20);
    Press(1, 150, 20);
    Release(1, 150, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pic.RunsAt(LineHeight).at(0).text, "edited");

    // A scroll in the middle of an arrow key: the receiver grows the rows and
    // switches the style; the key still ends on the repainted list.
    list.Scroll = [&](int32_t) {
        rows.resize(rows.size() + 100000);
        list.CurrentStyle(list.CurrentStyle());
    };
    list.KeyDown = [&](int32_t index) { log.push_back("KeyDown " + std::to_string(index)); };
    Hover(19);
    log.clear();
    Key(40);
    EXPECT_EQ(log, (Log{"KeyDown 23"}));
    EXPECT_EQ(pic.ImagePixel(300, 19 * LineHeight + 8), Sel);
}

TEST_F(ColorListInput, AnEventWithoutReceiverIsSkipped)
{
    list.KeyPress = nullptr;
    list.KeyDown = nullptr;
    list.Click = nullptr;
    list.MouseMove = nullptr;
    list.Scroll = nullptr;
    Hover(19);
    Key(40);
    Type(13);
    Press(1, 150, 20);
    Release(1, 150, 20);
    bar.DragThumb(3);
    EXPECT_EQ(list.TopItem(), 12);
    EXPECT_EQ(log, Log{});
}

} // namespace
