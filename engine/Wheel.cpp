#include "Wheel.h"

#include "Highlight.h"

namespace KXGRID {

WheelWindow* ListWnd = nullptr;
WheelWindow* ScrollWnd = nullptr;

namespace {

constexpr int16_t NotchAway = 120;
constexpr int16_t NotchTowards = -120;

constexpr int16_t LineUp = 0;
constexpr int16_t LineDown = 1;

// One hook of each kind at a time. Hooking another window first gives the
// old one its own handling back, so no window is left pointing at a hook
// that no longer answers for it; hooking the same window again changes
// nothing.
void Hook(WheelWindow*& hooked, WheelWindow* window)
{
    if (!window || window == hooked)
        return;
    if (hooked)
        hooked->RemoveWheelHook();
    window->InstallWheelHook();
    hooked = window;
}

// Only the hooked window itself can be unhooked: another list's request to
// switch its wheel off must not take the hook away from the window that
// has it.
void Unhook(WheelWindow*& hooked, WheelWindow* window)
{
    if (!hooked || window != hooked)
        return;
    hooked->RemoveWheelHook();
    hooked = nullptr;
}

} // namespace

void HookList(WheelWindow* window) { Hook(ListWnd, window); }
void UnhookList(WheelWindow* window) { Unhook(ListWnd, window); }
void HookScroll(WheelWindow* window) { Hook(ScrollWnd, window); }
void UnhookScroll(WheelWindow* window) { Unhook(ScrollWnd, window); }

int32_t WheelProc(WheelWindow* window, uint32_t message, int32_t wParam, int32_t lParam)
{
    (void)lParam;
    if (!window || message != WM_MOUSEWHEEL)
        return 0;
    // Only single notches are translated; several at once or fractions of
    // one from fine-grained wheels move nothing.
    const int16_t delta = HiWord(wParam);
    if (window == ListWnd) {
        if (delta == NotchTowards)
            window->SendKeyDown(VK_DOWN);
        else if (delta == NotchAway)
            window->SendKeyDown(VK_UP);
        // The surface's own wheel handling still sees the message.
        return 0;
    }
    if (window == ScrollWnd) {
        if (delta == NotchTowards)
            window->SendLineScroll(LineDown);
        else if (delta == NotchAway)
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

} // namespace KXGRID
