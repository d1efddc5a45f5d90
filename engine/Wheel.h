/// \file
/// The mouse-wheel hook: one list surface and one scroll bar at a time, for
/// the whole program, get their wheel notches translated into arrow keys and
/// line scrolls.
#pragma once

#include "colorlist/engine/Surface.h"

#include <cstdint>

namespace colorlist::KXGRID {

/// @name Window messages WheelProc knows
/// @{
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A; ///< a wheel turned over the window
inline constexpr uint32_t WM_KEYDOWN = 0x0100;    ///< a key went down
inline constexpr uint32_t WM_VSCROLL = 0x0115;    ///< a vertical scroll request
/// @}

/// @brief The hooked list surface, or nullptr when none is.
extern WheelWindow* ListWnd;
/// @brief The hooked scroll bar, or nullptr when none is.
extern WheelWindow* ScrollWnd;

/// @brief Hooks a list surface: its wheel notches become Up and Down key
/// downs (a notch away from the user Up). The surface hooked before, if
/// another, gets its own handling back first; nullptr or the window already
/// hooked changes nothing.
void HookList(WheelWindow* window);
/// @brief Unhooks the list surface, only when window is the one hooked:
/// another list switching its wheel off leaves the hook where it is.
void UnhookList(WheelWindow* window);
/// @brief Hooks a scroll bar, as HookList: its wheel notches become line
/// scrolls, one line per notch.
void HookScroll(WheelWindow* window);
/// @brief Unhooks the scroll bar, only when window is the one hooked.
void UnhookScroll(WheelWindow* window);

/// @brief The hooked windows' wheel procedure.
///
/// A wheel message carries the signed delta in the high half of wParam, 120
/// a notch: a delta of exactly one notch acts at once, smaller ones
/// (fine-grained wheels) add up per window until they make a notch, several
/// notches in one message act not at all. Returns nonzero when the window's
/// own wheel handling must not run as well (the scroll bar moves by exactly
/// one line per notch while hooked).
int32_t WheelProc(WheelWindow* window, uint32_t message, int32_t wParam, int32_t lParam);

/// @brief The signed high 16 bits of value.
int16_t HiWord(int32_t value);
/// @brief high x 65536 + low, as a wheel message's wParam is made.
int32_t MakeLong(int16_t low, int16_t high);

} // namespace colorlist::KXGRID
