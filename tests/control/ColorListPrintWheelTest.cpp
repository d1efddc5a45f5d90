/*
 * Checks printing and mouse wheel handling of a ColorList against fakes that record print jobs,
 * hooks and events. The printing tests call PrintPages and PrintLines, which take their arguments
 * by reference, and compare both the recorded texts and the values written back. The wheel tests
 * switch the hooks on, send notches to the surface or the bar and compare the logged events. Both
 * fixtures start from 302 rows in groups of four, so a scroll step moves the top by four items.
 */
#include "ListFixture.h"

#include "colorlist/engine/KXGRID.h"

#include <algorithm>

using namespace listtest;
using Log = std::vector<std::string>;

namespace {

// The fake page holds 15000 twips with 195-twip lines: 76 one-line items.
constexpr int32_t PerPage = 76;

class ColorListPrinting : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        ShowList(302, 4);
        AddThreeColumnStyle(4, false, "<"); // style 1, with a bracket before column 0
        // Adding style 1 made it current, so style 0 is selected again as the starting point for
        // the tests.
        list.CurrentStyle(0);
    }

    // The first-column texts of a job: one per printed item.
    std::vector<std::string> Items(size_t job) const
    {
        std::vector<std::string> out;
        // Only first-column texts begin with "r" and a number; the others are "name5", "5" or the
        // bracket, so the filter counts items and not runs.
        for (const auto& t : printer.Texts(job))
            if (t.size() > 1 && t[0] == 'r')
                out.push_back(t);
        return out;
    }
};

TEST_F(ColorListPrinting, PrintPagesPrintsWholePagesAndWritesBackWhereItStopped)
{
    struct Case {
        int32_t top, pages;
        size_t jobs;
        int32_t topAfter, pagesAfter;
    };
    // The start moves on by 76 for each job even when the page is not full: from 300 only two rows
    // are left, yet 376 is written back. Counts of zero or less print nothing and come back
    // unchanged.
    const Case cases[] = {
        {0, 2, 2, 2 * PerPage, 0},
        {0, 1, 1, PerPage, 0},
        {10, 0, 0, 10, 0},
        {10, -3, 0, 10, -3},
        {300, 1, 1, 300 + PerPage, 0}, // past the end: a job with what is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.top << ", " << c.pages << " pages");
        printer.jobs.clear();
        int32_t top = c.top, pages = c.pages;

        list.PrintPages(top, pages);

        EXPECT_EQ(printer.jobs.size(), c.jobs);
        EXPECT_EQ(top, c.topAfter);
        EXPECT_EQ(pages, c.pagesAfter);
        for (size_t j = 0; j < printer.jobs.size(); ++j) {
            const auto items = Items(j);
            const int32_t first = c.top + int32_t(j) * PerPage;
            // The last job may be short: from row 300 it holds min(76, 302 - 300) = 2 items.
            const int32_t expected = std::min(PerPage, 302 - first);
            ASSERT_EQ(int32_t(items.size()), expected) << "job " << j;
            EXPECT_EQ(items.front(), "r" + std::to_string(first));
        }
    }
}

TEST_F(ColorListPrinting, PrintPagesWithoutACountPrintsOnePage)
{
    int32_t top = 76;
    list.PrintPages(top);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(Items(0).front(), "r76");
    EXPECT_EQ(top, 2 * PerPage);
}

TEST_F(ColorListPrinting, PrintLinesPrintsTheRangeInclusiveInTheChosenStyle)
{
    struct Case {
        int32_t top, count, style;
        int32_t styleAfter;
        const char* firstText;
        size_t items;
    };
    // The count is how many items follow the first, so 5 and 9 print rows 5 to 14, ten items. From
    // 298 the range would end at 307 but stops at row 301, giving four. A style of -1 stands for
    // the current one and is replaced by its index.
    const Case cases[] = {
        {5, 9, -1, 0, "r5", 10},  // the current style, written back
        {5, 9, 1, 1, "<", 10},    // another style
        {0, 0, -1, 0, "r0", 1},   // a count of 0 is one item
        {298, 9, -1, 0, "r298", 4}, // as far as the rows go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.top << ", count " << c.count);
        printer.jobs.clear();
        int32_t top = c.top, count = c.count, style = c.style;

        list.PrintLines(top, count, style);

        EXPECT_EQ(style, c.styleAfter);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(count, c.count);
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.Texts(0).front(), c.firstText);
        EXPECT_EQ(Items(0).size(), c.items);
        EXPECT_EQ(Items(0).front(), "r" + std::to_string(c.top));
    }
}

TEST_F(ColorListPrinting, PrintLinesWithoutAStyleUsesTheCurrentOne)
{
    // A current style other than 0 shows that the default follows the selection; its bracket must
    // come before each of the three rows.
    list.CurrentStyle(1);
    int32_t top = 5, count = 2;
    list.PrintLines(top, count);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.Texts(0), (std::vector<std::string>{"<", "r5", "name5", "5", "<", "r6",
                                                          "name6", "6", "<", "r7", "name7", "7"}));
}

class ColorListWheel : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        ShowList(302, 4);
        // Connected after the list has started, so events raised while it was being set up stay
        // out of the log.
        RecordEvents();
        // Puts the selection on slot 0, from which the notches below count.
        Hover(0);
    }
};

TEST_F(ColorListWheel, NotchesMoveTheSelectionOrTheScrollBarWhileHooked)
{
    struct Step {
        bool onList;
        int delta;
        Log events;
    };
    // The steps build on each other: the selection goes 1, 2, 1 and the bar goes to 1 and back to
    // 0. A delta of exactly 120 or -120 counts as a notch; 240, 60 and -119 do nothing and are not
    // added up.
    const Step steps[] = {
        {true, -120, {"KeyDown 1"}},
        {true, -120, {"KeyDown 2"}},
        {true, 120, {"KeyDown 1"}},
        {true, 240, {}},
        {true, 60, {}},
        {true, -119, {}},
        {false, -120, {"Scroll 4"}},
        {false, 120, {"Scroll 0"}},
        {false, 120, {}}, // at the top already
        {false, -240, {}},
    };
    list.List_MouseWheel(true);
    list.ScrollBar_MouseWheel(true);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.onList ? "list " : "bar ") << s.delta);
        log.clear();
        if (s.onList)
            pic.Wheel(s.delta);
        else
            bar.Wheel(s.delta);
        EXPECT_EQ(log, s.events);
    }

    list.List_MouseWheel(false);
    list.ScrollBar_MouseWheel(false);
    list.List_MouseWheel(false); // a second switch-off does nothing
    log.clear();
    pic.Wheel(-120);
    bar.Wheel(-120);
    EXPECT_EQ(log, Log{});
    EXPECT_FALSE(pic.hooked);
    EXPECT_FALSE(bar.hooked);
    // The list hook was switched off twice but must be removed once.
    EXPECT_EQ(pic.removes, 1);
    EXPECT_EQ(bar.removes, 1);
}

TEST_F(ColorListWheel, NotchOnTheLastVisibleSlotScrollsAGroup)
{
    list.List_MouseWheel(true);
    // Slot 19 is the last of the 20 that fit on the surface, so the selection cannot move down
    // without scrolling.
    Hover(19);
    log.clear();
    pic.Wheel(-120);
    // The bar goes to 1 and the top to item 4, while the selection stays in slot 19, which now
    // holds item 4 + 19 = 23. Scroll is raised before KeyDown, so a receiver of KeyDown sees the
    // new position.
    EXPECT_EQ(log, (Log{"Scroll 4", "KeyDown 23"}));
    EXPECT_EQ(bar.value, 1);
}

} // namespace
