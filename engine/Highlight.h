// The highlighted item: following the pointer and the arrow keys.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KXGRID {

inline constexpr int16_t VK_PRIOR = 33; // PageUp
inline constexpr int16_t VK_NEXT = 34;  // PageDown
inline constexpr int16_t VK_END = 35;
inline constexpr int16_t VK_HOME = 36;
inline constexpr int16_t VK_UP = 38;
inline constexpr int16_t VK_DOWN = 40;

int32_t HighlightAt(Surface& surface, int32_t y, const std::vector<std::string>& rows,
                    const std::string& separator, int32_t StyleIndex, int32_t v);
// Up and Down move the highlight one item, PageUp and PageDown one visible
// page, Home and End to the first and the last item; the list scrolls by
// whole groups where the highlight would leave the page (a mend of the
// design, which knows Up and Down only). Other keys change nothing.
void MoveByKey(Surface& surface, ScrollBar& scrollBar, int16_t KeyCode, int32_t& SelectedSlot,
               const std::vector<std::string>& rows, const std::string& separator,
               int32_t StyleIndex);

} // namespace KXGRID
