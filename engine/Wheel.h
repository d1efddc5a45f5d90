// The mouse-wheel hook: one list surface and one scroll bar at a time, for
// the whole program, get their wheel notches translated into arrow keys and
// line scrolls.
#pragma once

#include "Surface.h"

#include <cstdint>

namespace KXGRID {

inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_VSCROLL = 0x0115;

extern WheelWindow* ListWnd;
extern WheelWindow* ScrollWnd;

void HookList(WheelWindow* window);
void UnhookList(WheelWindow* window);
void HookScroll(WheelWindow* window);
void UnhookScroll(WheelWindow* window);

// The hooked windows' wheel procedure. A wheel message carries the signed
// delta in the high half of wParam, 120 a notch: a delta of exactly one
// notch acts at once, smaller ones (fine-grained wheels) add up per window
// until they make a notch, several notches in one message act not at all. Returns nonzero when the window's own
// wheel handling must not run as well (the scroll bar moves by exactly one
// line per notch while hooked).
int32_t WheelProc(WheelWindow* window, uint32_t message, int32_t wParam, int32_t lParam);

int16_t HiWord(int32_t value);
int32_t MakeLong(int16_t low, int16_t high);

} // namespace KXGRID
