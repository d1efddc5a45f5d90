// Which item, column or column boundary lies under a point of the surface.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KXGRID {

// Item height: ItemLines x text height of row 0, rounded.
int32_t ItemHeight(Surface& surface, const std::vector<std::string>& rows, int32_t StyleIndex);
// The slot under y for item height E; nothing when no item lies there.
std::optional<int32_t> SlotAt(int32_t y, int32_t E);

std::string ItemAt(Surface& surface, int32_t y, const std::vector<std::string>& rows,
                   int32_t StyleIndex, int32_t v, int16_t AsIndex);
int32_t ColumnAt(int32_t x, int32_t StyleIndex);
int32_t BoundaryAt(int32_t x, int32_t StyleIndex);

} // namespace KXGRID
