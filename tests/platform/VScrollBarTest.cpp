/*
 * Drives a VScrollBar by writes, line scroll requests and mouse events, and compares the
 * notifications it raises with expected lines of text. BarLog turns each notification into such a
 * line together with the bar's value at that moment, so one comparison covers kind, value and
 * order. The last test covers which of bar and receiver may be destroyed first.
 */
#include "PlatformTestSupport.h"

#include "colorlist/platform/VScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <memory>

using namespace colorlist;

using colorlist::VScrollBar;

namespace {

// Records each notification with the value the bar has at that moment.
struct BarLog : KXGRID::ScrollBarEvents {
    // Not owned, and must be set before the first notification, since both handlers read the value
    // through it.
    VScrollBar* bar = nullptr;
    std::vector<std::string> calls;
    void OnChange() override { calls.push_back("change " + std::to_string(bar->Value())); }
    void OnScroll() override { calls.push_back("scroll " + std::to_string(bar->Value())); }
};

using Calls = std::vector<std::string>;

// The bar with its thumb's place, to drag it with the mouse.
struct ProbedBar : VScrollBar {
    // initStyleOption is a protected member in Qt, hence the derived type. The style then works
    // out the rectangle from the bar's current range, value and size, so ask again after changing
    // any of them.
    QRect Thumb()
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    }
};

class VScrollBarTest : public ::testing::Test {
protected:
    // The range is set before the log is attached, so each test starts with an empty log and a
    // range of 0 to 100.
    void SetUp() override
    {
        bar.resize(20, 300);
        bar.Max(100);
        log.bar = &bar;
        bar.SetEvents(&log);
    }

    ProbedBar bar;
    // Declared after the bar and so destroyed before it; the bar has to bear its receiver going
    // first.
    BarLog log;
};

TEST_F(VScrollBarTest, WritingValueRaisesChangeBeforeTheWriteReturns)
{
    bar.Value(5);
    EXPECT_EQ(log.calls, Calls{"change 5"});
    bar.Value(5);
    EXPECT_EQ(log.calls, Calls{"change 5"}) << "the same value again is no change";
    // The value is limited before the notification goes out, so the log says 100 and not 500.
    bar.Value(500);
    EXPECT_EQ(bar.Value(), 100) << "brought into the range";
    EXPECT_EQ(log.calls, (Calls{"change 5", "change 100"}));
}

TEST_F(VScrollBarTest, ShrinkingTheRangeBelowTheValueMovesItAndRaisesChange)
{
    bar.Value(50);
    log.calls.clear();
    bar.Max(10);
    EXPECT_EQ(bar.Value(), 10);
    EXPECT_EQ(log.calls, Calls{"change 10"});

    // A Max below Min keeps Min where it is: an empty list's bar stays at 0.
    log.calls.clear();
    // The value goes from 10 to 0, while Max still reads back as the -1 that was written.
    bar.Max(-1);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), -1);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(log.calls, Calls{"change 0"});
}

TEST_F(VScrollBarTest, RangeAndPageAre32Bit)
{
    bar.Max(999999);
    bar.LargeChange(40000);
    bar.Value(999999);
    EXPECT_EQ(bar.Max(), 999999);
    EXPECT_EQ(bar.Value(), 999999);
    EXPECT_EQ(bar.LargeChange(), 40000);
    // Setting the range and the page raised nothing, as the value stayed within the range.
    EXPECT_EQ(log.calls, Calls{"change 999999"});
}

TEST_F(VScrollBarTest, LineScrollRequestsMoveOneStepWithinTheRange)
{
    // 1 steps towards Max and 0 towards Min. Five requests give four notifications, because the
    // last finds the value already at 0.
    bar.SendLineScroll(1);
    bar.SendLineScroll(1);
    bar.SendLineScroll(0);
    bar.SendLineScroll(0);
    bar.SendLineScroll(0); // already at Min
    EXPECT_EQ(log.calls, (Calls{"change 1", "change 2", "change 1", "change 0"}));
}

TEST_F(VScrollBarTest, DraggingTheThumbRaisesScrollOncePerPosition)
{
    bar.show();
    const QRect thumb = bar.Thumb();
    ASSERT_TRUE(thumb.isValid());
    const QPoint grip = thumb.center();
    using platform_test::SendMouse;
    SendMouse(&bar, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // The offsets count from the grip, not from the previous move, so the second 20 leaves the
    // thumb in place and must add no entry.
    for (int dy : {10, 20, 20, 40})
        SendMouse(&bar, QEvent::MouseMove, grip + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseButtonRelease, grip + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);

    ASSERT_FALSE(log.calls.empty());
    std::string previous;
    for (const auto& call : log.calls) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(call.rfind("scroll ", 0), 0u) << call << ": a drag raises Scroll, not Change";
        EXPECT_NE(call, previous) << "each position once";
        previous = call;
    }
    EXPECT_EQ(log.calls.back(), "scroll " + std::to_string(bar.Value()));
    EXPECT_GT(bar.Value(), 0);
}

TEST(VScrollBarLifetime, AReceiverAndItsBarMayGoInEitherOrder)
{
    struct GoneLog : BarLog {
        int gone = 0;
        void OnScrollBarGone(KXGRID::ScrollBar&) override { ++gone; }
    };
    auto bar = std::make_unique<VScrollBar>();
    bar->Max(10);
    {
        // Destroyed at the end of the block while still attached; the write that follows must not
        // call it.
        BarLog first;
        first.bar = bar.get();
        bar->SetEvents(&first);
    } // the receiver goes first
    bar->Value(3);

    GoneLog second;
    second.bar = bar.get();
    bar->SetEvents(&second);
    GoneLog third;
    third.bar = bar.get();
    bar->SetEvents(&third);
    EXPECT_EQ(second.gone, 1) << "told when another receiver takes over";
    bar->Value(4);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(third.calls, Calls{"change 4"});
    bar.reset(); // the bar goes first
    // The count is one, so the third receiver was told by the bar's end and not before.
    EXPECT_EQ(third.gone, 1);
}

} // namespace
