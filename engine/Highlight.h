// The highlighted item: following the pointer and the arrow keys.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KXGRID {

inline constexpr int16_t VK_UP = 38;
inline constexpr int16_t VK_DOWN = 40;

int32_t HighlightAt(Surface& surface, int32_t y, const std::vector<std::string>& rows,
                    const std::string& separator, int32_t StyleIndex, int32_t v);
void MoveByKey(Surface& surface, ScrollBar& scrollBar, int16_t KeyCode, int32_t& SelectedSlot,
               const std::vector<std::string>& rows, const std::string& separator,
               int32_t StyleIndex);

} // namespace KXGRID
