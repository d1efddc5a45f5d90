/*
 * Sends real Qt wheel events to a hooked picture box and a hooked scroll bar and compares what
 * comes out: logged arrow keys for the box, the value and change count for the bar. The tests hook
 * and unhook through the KXGRID functions, which take a window handle, and read the hook's state
 * back from the widget or from the globals ListWnd and ScrollWnd. Since those globals and any
 * leftover of a partial notch outlive a single event, the tests unhook or reset between runs.
 */
#include "PlatformTestSupport.h"

#include "colorlist/engine/Wheel.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"
#include "colorlist/platform/WheelHook.h"

#include <gtest/gtest.h>

using namespace colorlist;

using colorlist::PictureBox;
using colorlist::VScrollBar;
using Calls = std::vector<std::string>;

namespace {

struct BarLog : KXGRID::ScrollBarEvents {
    int changes = 0, scrolls = 0;
    void OnChange() override { ++changes; }
    void OnScroll() override { ++scrolls; }
};

TEST(WheelHook, DeltasBeyond16BitsAreClamped)
{
    // The range is that of a signed 16-bit number: 100000 comes back as 32767, not as its wrapped
    // low bits.
    EXPECT_EQ(colorlist::WheelHook::MessageDelta(-120), -120);
    EXPECT_EQ(colorlist::WheelHook::MessageDelta(100000), 32767);
    EXPECT_EQ(colorlist::WheelHook::MessageDelta(-100000), -32768);
}

TEST(WheelHook, HookedListGetsOneArrowKeyPerNotch)
{
    PictureBox box;
    box.resize(100, 100);
    platform_test::SurfaceLog log;
    box.SetEvents(&log);
    // Anything logged while the box was set up is dropped, so that the comparison below sees just
    // what the wheel causes.
    log.calls.clear();

    KXGRID::HookList(box.hWnd());
    ASSERT_TRUE(box.WheelHooked());
    // -120 gives key 40 and 120 gives key 38. 240 and -240 are two notches at once and give
    // nothing, 60 is half a notch, and the turn to -240 must not complete it.
    for (int delta : {-120, 120, 240, 60, -240, 0})
        platform_test::SendWheel(&box, delta);
    KXGRID::UnhookList(box.hWnd());
    EXPECT_EQ(log.calls, (Calls{"down 40 0", "down 38 0"})) << "only single notches are translated";

    EXPECT_FALSE(box.WheelHooked());
    log.calls.clear();
    platform_test::SendWheel(&box, -120);
    EXPECT_TRUE(log.calls.empty()) << "unhooked, the wheel is the widget's own again";
}

TEST(WheelHook, HookedScrollBarMovesExactlyOneLinePerNotch)
{
    VScrollBar bar;
    bar.resize(20, 200);
    bar.Max(100);
    bar.Value(50);
    BarLog log;
    bar.SetEvents(&log);

    KXGRID::HookScroll(bar.hWnd());
    struct Case {
        int delta;
        int32_t value;
    } cases[] = {{-120, 51}, {-120, 52}, {120, 51}, {240, 51}, {60, 51}, {-360, 51}, {0, 51}};
    // The bar keeps its value between cases, so each expected value builds on the one before: 50,
    // 51, 52, then back to 51, where the double, half, triple and zero deltas leave it.
    for (const auto& c : cases) {
        platform_test::SendWheel(&bar, c.delta);
        EXPECT_EQ(bar.Value(), c.value) << "delta " << c.delta;
    }
    // One change for each of the three single notches that moved the bar; the other four deltas
    // must not report a change.
    EXPECT_EQ(log.changes, 3);
    EXPECT_EQ(log.scrolls, 0);

    bar.Value(0);
    platform_test::SendWheel(&bar, 120);
    EXPECT_EQ(bar.Value(), 0) << "a notch up at the top stays at the top";
    KXGRID::UnhookScroll(bar.hWnd());

    // Unhooked, Qt's own wheel scrolling works again.
    EXPECT_FALSE(bar.WheelHooked());
    bar.Value(50);
    platform_test::SendWheel(&bar, -120);
    EXPECT_GT(bar.Value(), 50);
}

// One wheel message with only a pixel delta, as some touchpads send.
bool SendPixelWheel(QWidget* target, int pixelsY)
{
    // The event lands in the middle of the target. Its angle delta stays empty, so the hook has
    // just the pixels to go by.
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(0, pixelsY), QPoint(), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// Touchpads and fine wheels send fractions of a notch: they must add up.
TEST(WheelHook, FractionsOfANotchFromTouchpadsAndFineWheelsAddUp)
{
    PictureBox box;
    box.resize(100, 100);
    platform_test::SurfaceLog log;
    box.SetEvents(&log);
    VScrollBar bar;
    bar.resize(20, 200);
    bar.Max(100);
    bar.Value(50);
    KXGRID::HookList(box.hWnd());
    KXGRID::HookScroll(bar.hWnd());

    struct Case {
        const char* name;
        std::vector<int> deltas;
        Calls keys;
        int32_t value; // of the bar, from 50
    };
    const std::vector<Case> cases = {
        {"30 + 30 + 60", {30, 30, 60}, {"down 38 0"}, 49},
        {"15 eight times", std::vector<int>(8, -15), {"down 40 0"}, 51},
        {"one notch at once", {-120}, {"down 40 0"}, 51},
        {"two notches at once, as designed", {-240}, {}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        bar.Value(50);
        // Both widgets get the same deltas in turn, so the list's and the bar's fractions must be
        // summed apart: with 30, 30 and 60 each reaches 120 by itself.
        for (int delta : c.deltas) {
            platform_test::SendWheel(&box, delta);
            platform_test::SendWheel(&bar, delta);
        }
        EXPECT_EQ(log.calls, c.keys);
        EXPECT_EQ(bar.Value(), c.value);
    }

    // Pixels alone count too, PixelUnits to the pixel: 60 pixels a notch.
    log.calls.clear();
    bar.Value(50);
    // Three times 20 pixels make the 60 pixels of one notch, so the key and the step come with the
    // third event.
    for (int i = 0; i < 3; ++i) {
        SendPixelWheel(&box, -20);
        SendPixelWheel(&bar, -20);
    }
    EXPECT_EQ(log.calls, Calls{"down 40 0"});
    EXPECT_EQ(bar.Value(), 51);
    EXPECT_EQ(colorlist::WheelHook::AngleDelta(QPoint(0, 30), QPoint(0, 500)), 30) << "the angle first";

    KXGRID::UnhookList(box.hWnd());
    KXGRID::UnhookScroll(bar.hWnd());
}

// What is left of a partial notch counts on only for the same window and the
// same direction: turning the wheel back, or taking it to another list,
// starts again from nothing.
TEST(WheelHook, TheLeftoverOfAPartialNotchKeepsToItsDirectionAndItsList)
{
    PictureBox left, right;
    left.resize(100, 100);
    right.resize(100, 100);
    platform_test::SurfaceLog leftLog, rightLog;
    left.SetEvents(&leftLog);
    right.SetEvents(&rightLog);

    struct Step {
        PictureBox* over; // the list under the wheel, which takes the hook
        int delta;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Calls leftKeys, rightKeys;
    };
    const std::vector<Case> cases = {
        {"down, then up twice: the way back starts anew", {{&left, -60}, {&left, 60}, {&left, 60}}, {"down 38 0"}, {}},
        {"up, then down twice: the way back starts anew", {{&left, 60}, {&left, -60}, {&left, -60}}, {"down 40 0"}, {}},
        {"a half notch in one list, then one in the other", {{&left, -60}, {&right, -60}}, {}, {}},
        {"the other list makes its own notch", {{&left, -60}, {&right, -60}, {&right, -60}}, {}, {"down 40 0"}},
        {"back in the first list, its half is gone", {{&left, -60}, {&right, -60}, {&left, -60}}, {}, {}},
        {"and two halves there make a notch again",
         {{&left, -60}, {&right, -60}, {&left, -60}, {&left, -60}}, {"down 40 0"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KXGRID::UnhookList(KXGRID::ListWnd); // every case starts with no hook and nothing left
        leftLog.calls.clear();
        rightLog.calls.clear();
        for (const Step& step : c.steps) {
            // Hooking comes before each turn, even over the same list. The cases where two halves
            // in one list make a notch show that hooking the same window again must keep the
            // leftover.
            KXGRID::HookList(step.over->hWnd());
            platform_test::SendWheel(step.over, step.delta);
        }
        EXPECT_EQ(leftLog.calls, c.leftKeys);
        EXPECT_EQ(rightLog.calls, c.rightKeys);
    }
    KXGRID::UnhookList(KXGRID::ListWnd);
}

TEST(WheelHook, DestroyingAHookedWidgetReleasesTheHook)
{
    {
        PictureBox box;
        VScrollBar bar;
        KXGRID::HookList(box.hWnd());
        KXGRID::HookScroll(bar.hWnd());
    }
    // Neither widget was unhooked in the block above, so their destructors have to clear both
    // globals; otherwise they would point at dead windows.
    EXPECT_EQ(KXGRID::ListWnd, nullptr);
    EXPECT_EQ(KXGRID::ScrollWnd, nullptr);
}

} // namespace
