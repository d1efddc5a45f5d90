/*
 * Checks how wheel turns are translated while a window is hooked: a notch over the list becomes an
 * arrow key event, a notch over the scroll bar moves its value by one. Tests send deltas through
 * the fake windows or call WheelProc directly, then read the recorded keys, the bar value and the
 * install and remove counts. The engine holds at most one hooked window of each kind, in ListWnd
 * and ScrollWnd. Both outlive a test, so the fixture unhooks what is left at the end.
 */
#include "colorlist/engine/Wheel.h"
#include "tests/support/FakeSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace colorlist;

using namespace KXGRID;
using fakes::FakeScrollBar;
using fakes::FakeSurface;

namespace {

// Records each key code the surface reports. The onKey callback runs inside the event, which lets
// a test change the hook in the middle of a translation.
struct KeyRecorder : SurfaceEvents {
    std::vector<int16_t> keys;
    std::function<void()> onKey;
    void OnKeyDown(int16_t keyCode, int16_t) override
    {
        keys.push_back(keyCode);
        // Calling an empty std::function throws, and most tests set no callback.
        if (onKey)
            onKey();
    }
    void OnKeyPress(int16_t) override {}
    void OnMouseMove(int16_t, int16_t, float, float) override {}
    void OnMouseUp(int16_t, int16_t, float, float) override {}
    void OnResize() override {}
};

class Wheel : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.SetEvents(&recorder);
        bar.max = 10;
        // Starts in mid-range so that a notch can move the bar either way.
        bar.value = 5;
    }
    void TearDown() override
    {
        UnhookList(ListWnd);
        UnhookScroll(ScrollWnd);
    }

    FakeSurface surface;
    FakeScrollBar bar;
    KeyRecorder recorder;
};

// One notch is 120; the list holds one, two and half a notch each way, and zero.
const std::vector<int> AllDeltas = {-120, 120, 240, -240, 60, -60, 0};

} // namespace

TEST_F(Wheel, OnlySingleNotchesOverTheHookedListBecomeArrowKeys)
{
    struct Case {
        bool hooked;
        int delta;
        std::vector<int16_t> keys;
    };
    // A negative delta, towards the user, gives 40, the down arrow; a positive one gives 38, the
    // up arrow.
    std::vector<Case> cases = {
        {true, -120, {40}},
        {true, 120, {38}},
    };
    for (int delta : AllDeltas) {
        if (delta != 120 && delta != -120)
            cases.push_back({true, delta, {}});
        cases.push_back({false, delta, {}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE("delta " + std::to_string(c.delta) + (c.hooked ? " hooked" : " unhooked"));
        recorder.keys.clear();
        if (c.hooked)
            HookList(surface.hWnd());
        surface.Wheel(c.delta);
        EXPECT_EQ(recorder.keys, c.keys);
        // Also drops the half notch that a delta of 60 leaves behind, so no case starts with a
        // remainder.
        UnhookList(surface.hWnd());
    }
}

TEST_F(Wheel, OnlySingleNotchesOverTheHookedScrollBarMoveItOneLine)
{
    struct Case {
        bool hooked;
        int32_t start;
        int delta;
        int32_t value;
    };
    // The bar moves against the sign of the delta: from 5, -120 leads to 6 and 120 to 4.
    std::vector<Case> cases = {
        {true, 5, -120, 6},
        {true, 5, 120, 4},
        {true, 0, 120, 0},   // already at the top
        {true, 10, -120, 10}, // already at the bottom
    };
    for (int delta : AllDeltas) {
        if (delta != 120 && delta != -120)
            cases.push_back({true, 5, delta, 5});
        cases.push_back({false, 5, delta, 5});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE("delta " + std::to_string(c.delta) + " from " + std::to_string(c.start) +
                     (c.hooked ? " hooked" : " unhooked"));
        bar.value = c.start;
        if (c.hooked)
            HookScroll(bar.hWnd());
        bar.Wheel(c.delta);
        EXPECT_EQ(bar.value, c.value);
        UnhookScroll(bar.hWnd());
    }
}

// Not only deltas of exactly one notch count: touchpads and high-resolution
// wheels send fractions of one.
TEST_F(Wheel, FractionsOfANotchAddUpAndEachWholeNotchActsOnce)
{
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int16_t> keys;
        int32_t value; // of the bar, from 5
    };
    // A remainder is kept per notch sent. Four times -90 gives -90, then -180, which sends a key
    // and leaves -60, then -150, which leaves -30, then -120, which leaves 0: three keys, and the
    // bar goes from 5 to 8. A change of direction drops the remainder, so 60, -60, -60 ends in a
    // whole notch, where a plain sum would stop at -60.
    const std::vector<Case> cases = {
        {"30 + 30 + 60 away", {30, 30, 60}, {38}, 4},
        {"15 eight times towards", std::vector<int>(8, -15), {40}, 6},
        {"seven times 15 is not yet a notch", std::vector<int>(7, -15), {}, 5},
        {"what is left over counts on", {-90, -90, -90, -90}, {40, 40, 40}, 8},
        {"turning the other way starts anew", {60, -60, -60}, {40}, 6},
        {"a whole notch acts at once and keeps the rest", {-60, -120, -60}, {40, 40}, 7},
        {"several notches at once: nothing, as designed", {-240, 360, -32768}, {}, 5},
        {"just under a notch", {-119, 0}, {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.keys.clear();
        bar.value = 5;
        HookList(surface.hWnd());
        HookScroll(bar.hWnd());
        for (int delta : c.deltas) {
            // Both windows are hooked and fed in turn, so the expected results hold only if each
            // keeps a remainder of its own.
            surface.Wheel(delta);
            bar.Wheel(delta);
        }
        EXPECT_EQ(recorder.keys, c.keys);
        EXPECT_EQ(bar.value, c.value);
        UnhookList(surface.hWnd());
        UnhookScroll(bar.hWnd());
    }

    // A new hook starts from nothing.
    recorder.keys.clear();
    HookList(surface.hWnd());
    // This half and the one after the second hook would make a whole notch if the remainder
    // survived unhooking.
    surface.Wheel(-60);
    UnhookList(surface.hWnd());
    HookList(surface.hWnd());
    surface.Wheel(-60);
    EXPECT_TRUE(recorder.keys.empty());
}

TEST_F(Wheel, TheHookedScrollBarKeepsItsOwnWheelScrollingOut)
{
    HookList(surface.hWnd());
    HookScroll(bar.hWnd());
    for (int delta : AllDeltas) {
        SCOPED_TRACE("delta " + std::to_string(delta));
        // The wheel delta travels in the high word of wParam. A nonzero result from WheelProc
        // keeps the message from the window; 0 lets it through.
        const int32_t wParam = MakeLong(0, int16_t(delta));
        // Swallowed on the bar, whatever the delta: an untranslated delta must
        // not move it either.
        EXPECT_NE(WheelProc(bar.hWnd(), WM_MOUSEWHEEL, wParam, 0), 0);
        // The surface still handles the wheel message itself.
        EXPECT_EQ(WheelProc(surface.hWnd(), WM_MOUSEWHEEL, wParam, 0), 0);
    }

    // Other messages pass untouched, even with a notch in their wParam, and
    // windows without a hook are not answered for.
    recorder.keys.clear();
    // The single notches above moved the bar, so it is put back before checking that nothing else
    // moves it.
    bar.value = 5;
    const int32_t notch = MakeLong(0, -120);
    FakeSurface other;
    for (uint32_t message : {WM_KEYDOWN, WM_VSCROLL, uint32_t(0x0200)}) {
        EXPECT_EQ(WheelProc(surface.hWnd(), message, notch, 0), 0);
        EXPECT_EQ(WheelProc(bar.hWnd(), message, notch, 0), 0);
    }
    EXPECT_EQ(WheelProc(other.hWnd(), WM_MOUSEWHEEL, notch, 0), 0);
    EXPECT_EQ(WheelProc(nullptr, WM_MOUSEWHEEL, notch, 0), 0);
    EXPECT_TRUE(recorder.keys.empty());
    EXPECT_EQ(bar.value, 5);
}

TEST_F(Wheel, UnhookingIsSafeWithoutAHookAndTwice)
{
    UnhookList(surface.hWnd());
    UnhookScroll(bar.hWnd());
    UnhookList(nullptr);
    // Unhooking a window that holds no hook must not reach the removal at all.
    EXPECT_EQ(surface.removes, 0);
    EXPECT_EQ(bar.removes, 0);

    HookList(nullptr);
    HookScroll(nullptr);
    EXPECT_EQ(ListWnd, nullptr);
    EXPECT_EQ(ScrollWnd, nullptr);

    HookList(surface.hWnd());
    HookScroll(bar.hWnd());
    EXPECT_TRUE(surface.hooked);
    EXPECT_TRUE(bar.hooked);
    EXPECT_EQ(ListWnd, surface.hWnd());
    EXPECT_EQ(ScrollWnd, bar.hWnd());

    // The two kinds are independent.
    UnhookList(surface.hWnd());
    EXPECT_FALSE(surface.hooked);
    EXPECT_TRUE(bar.hooked);
    // The repeated calls must not remove a second time, which the counts below show.
    UnhookList(surface.hWnd());
    UnhookScroll(bar.hWnd());
    UnhookScroll(bar.hWnd());
    EXPECT_EQ(surface.installs, 1);
    EXPECT_EQ(surface.removes, 1);
    EXPECT_EQ(bar.installs, 1);
    EXPECT_EQ(bar.removes, 1);
    EXPECT_EQ(ListWnd, nullptr);
    EXPECT_EQ(ScrollWnd, nullptr);

    // Afterwards the windows behave as before the hook.
    recorder.keys.clear();
    surface.Wheel(-120);
    bar.Wheel(-120);
    EXPECT_TRUE(recorder.keys.empty());
    EXPECT_EQ(bar.value, 5);
}

TEST_F(Wheel, OneHookOfAKindAtATime)
{
    FakeSurface second;
    KeyRecorder secondKeys;
    second.SetEvents(&secondKeys);

    HookList(surface.hWnd());
    HookList(surface.hWnd()); // the same window again changes nothing
    EXPECT_EQ(surface.installs, 1);
    EXPECT_EQ(surface.removes, 0);

    // Hooking another window first gives the old one its own handling back.
    HookList(second.hWnd());
    EXPECT_FALSE(surface.hooked);
    EXPECT_EQ(surface.removes, 1);
    EXPECT_TRUE(second.hooked);
    EXPECT_EQ(ListWnd, second.hWnd());

    // Switching off a window that does not hold the hook leaves the hook
    // where it is.
    UnhookList(surface.hWnd());
    EXPECT_TRUE(second.hooked);
    EXPECT_EQ(ListWnd, second.hWnd());

    second.Wheel(120);
    EXPECT_EQ(secondKeys.keys, std::vector<int16_t>{38});
    EXPECT_TRUE(recorder.keys.empty());
    // This window lives only inside the test and is destroyed before TearDown runs, so it is
    // unhooked here.
    UnhookList(second.hWnd());
    EXPECT_FALSE(second.hooked);
    EXPECT_EQ(ListWnd, nullptr);
}

TEST_F(Wheel, AHandlerMaySwitchTheHookOffWhileANotchIsTranslated)
{
    HookList(surface.hWnd());
    // Clears the hook while its own notch is still being handled. The key already sent stays the
    // only one.
    recorder.onKey = [this] { UnhookList(surface.hWnd()); };
    surface.Wheel(-120);
    EXPECT_EQ(recorder.keys, std::vector<int16_t>{40});
    EXPECT_FALSE(surface.hooked);
    // This notch meets a window without a hook, so the count stays at 1.
    surface.Wheel(-120);
    EXPECT_EQ(recorder.keys.size(), 1u);
}

TEST(WheelWords, HighWordAndMakeLong)
{
    struct Case {
        int16_t low, high;
        int32_t value;
    };
    // The value is high x 65536 + low with a signed low word, so -1 and 5 give 327680 - 1 =
    // 327679. Twice -32768 gives -2147516416, which wraps by 2^32 to 2147450880.
    const std::vector<Case> cases = {
        {0, 0, 0},
        {1, 0, 1},
        {0, 1, 65536},
        {0, -120, -7864320},
        {0, 120, 7864320},
        {32767, 32767, 2147450879},
        {0, -32768, -2147483647 - 1},
        {-1, 0, -1},
        {-1, 5, 327679},
        // Leaves the 32-bit range: wraps around instead of overflowing.
        {-32768, -32768, 2147450880},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeLong(c.low, c.high), c.value) << "low " << c.low << " high " << c.high;

    struct High {
        int32_t value;
        int16_t high;
    };
    // HiWord reads the upper 16 bits as a signed number and does not undo the borrow of a negative
    // low word: 327679, built from -1 and 5, gives 4.
    const std::vector<High> highs = {
        {-7864320, -120}, {7864320, 120}, {0x0000FFFF, 0}, {-1, -1},
        {0x7FFF0000, 32767}, {-2147483647 - 1, -32768}, {327679, 4},
    };
    for (const auto& h : highs)
        EXPECT_EQ(HiWord(h.value), h.high) << "value " << h.value;
}
