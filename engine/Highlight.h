/// \file
/// The highlighted item: following the pointer and the arrow keys.
#pragma once

#include "colorlist/engine/RowSource.h"
#include "colorlist/engine/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace colorlist::KXGRID {

/// @name Key codes MoveByKey understands
/// Windows virtual key codes, as the surface reports key downs.
/// @{
inline constexpr int16_t VK_PRIOR = 33; ///< PageUp
inline constexpr int16_t VK_NEXT = 34;  ///< PageDown
inline constexpr int16_t VK_END = 35;   ///< End
inline constexpr int16_t VK_HOME = 36;  ///< Home
inline constexpr int16_t VK_UP = 38;    ///< Up
inline constexpr int16_t VK_DOWN = 40;  ///< Down
/// @}

/// @brief True when HighlightItem and HighlightSlot describe surface: the
/// band was last drawn there, or on no surface that still exists.
///
/// The highlight is one for the whole program, and it knows the list it is
/// on: only that list's redraw forgets it, and only that list's pointer
/// resting on the highlighted item leaves it alone.
bool HighlightIsOn(const Surface& surface);

/// @brief Moves the highlight band to the item under y (pixels) at scroll
/// value v, repainting the slot it leaves; returns the newly highlighted
/// item's index, or -1 when nothing changed (no row there, v below 0, or
/// the item already highlighted in that slot of this surface).
///
/// A band shown on another surface is painted back there first, with the
/// row, style and colours it was drawn with: there is one band for the
/// whole program.
int32_t HighlightAt(Surface& surface, int32_t y, RowsView rows,
                    const std::string& separator, int32_t StyleIndex, int32_t v);
/// @brief Moves the selected slot by a key: Up and Down one item, PageUp and
/// PageDown one visible page, Home and End to the first and the last item.
///
/// The list scrolls by whole groups, through scrollBar, where the highlight
/// would leave the page (the scroll bar's Change runs before this returns).
/// Other keys change nothing.
void MoveByKey(Surface& surface, ScrollBar& scrollBar, int16_t KeyCode, int32_t& SelectedSlot,
               RowsView rows, const std::string& separator,
               int32_t StyleIndex);

} // namespace colorlist::KXGRID
