#include "colorlist/engine/Wheel.h"

#include "colorlist/engine/Highlight.h"

namespace colorlist::KXGRID {

WheelWindow* ListWnd = nullptr;
WheelWindow* ScrollWnd = nullptr;

namespace {

constexpr int16_t NotchAway = 120;
constexpr int16_t NotchTowards = -120;

constexpr int16_t LineUp = 0;
constexpr int16_t LineDown = 1;

// What fine-grained wheels (touchpads, high-resolution wheels) have sent of
// a notch not yet translated, per hooked window. A new hook starts from 0.
int32_t ListRest = 0;
int32_t ScrollRest = 0;

// The notches one wheel message stands for: +1 away from the user, -1
// towards, 0 none. A single notch acts at once. Smaller deltas add up, and
// each full notch they reach acts as one; turning the other way starts them
// anew. Several notches in one message are not translated, as designed.
int Notches(int32_t& rest, int16_t delta)
{
    if (delta == 0)
        return 0;
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0))
        rest = 0;
    if (delta == NotchAway || delta == NotchTowards)
        return delta > 0 ? 1 : -1;
    if (delta > NotchAway || delta < NotchTowards)
        return 0;
    rest += delta;
    if (rest >= NotchAway) {
        rest -= NotchAway;
        return 1;
    }
    if (rest <= NotchTowards) {
        rest -= NotchTowards;
        return -1;
    }
    return 0;
}

// One hook of each kind at a time. Hooking another window first gives the
// old one its own handling back, so no window is left pointing at a hook
// that no longer answers for it; hooking the same window again changes
// nothing.
void Hook(WheelWindow*& hooked, int32_t& rest, WheelWindow* window)
{
    if (!window || window == hooked)
        return;
    if (hooked)
        hooked->RemoveWheelHook();
    window->InstallWheelHook();
    hooked = window;
    rest = 0;
}

// Only the hooked window itself can be unhooked: another list's request to
// switch its wheel off must not take the hook away from the window that
// has it.
void Unhook(WheelWindow*& hooked, int32_t& rest, WheelWindow* window)
{
    if (!hooked || window != hooked)
        return;
    hooked->RemoveWheelHook();
    hooked = nullptr;
    rest = 0;
}

} // namespace

void HookList(WheelWindow* window) { Hook(ListWnd, ListRest, window); }
void UnhookList(WheelWindow* window) { Unhook(ListWnd, ListRest, window); }
void HookScroll(WheelWindow* window) { Hook(ScrollWnd, ScrollRest, window); }
void UnhookScroll(WheelWindow* window) { Unhook(ScrollWnd, ScrollRest, window); }

int32_t WheelProc(WheelWindow* window, uint32_t message, int32_t wParam, int32_t lParam)
{
    (void)lParam;
    if (!window || message != WM_MOUSEWHEEL)
        return 0;
    const int16_t delta = HiWord(wParam);
    if (window == ListWnd) {
        const int notches = Notches(ListRest, delta);
        if (notches < 0)
            window->SendKeyDown(VK_DOWN);
        else if (notches > 0)
            window->SendKeyDown(VK_UP);
        // The surface's own wheel handling still sees the message.
        return 0;
    }
    if (window == ScrollWnd) {
        const int notches = Notches(ScrollRest, delta);
        if (notches < 0)
            window->SendLineScroll(LineDown);
        else if (notches > 0)
            window->SendLineScroll(LineUp);
        // The bar's own wheel scrolling would add its steps to the one line
        // just moved (or move it for a delta left untranslated): swallow it.
        return 1;
    }
    return 0;
}

int16_t HiWord(int32_t value) { return int16_t(uint16_t(uint32_t(value) >> 16)); }

// high x 65536 + low, wrapped to 32 bits where the sum leaves the range
// (only for a high word of -32768 with a negative low word).
int32_t MakeLong(int16_t low, int16_t high) { return int32_t(int64_t(high) * 65536 + low); }

} // namespace colorlist::KXGRID
