/// \file
/// Which item, column or column boundary lies under a point of the surface.
#pragma once

#include "colorlist/engine/RowSource.h"
#include "colorlist/engine/Surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace colorlist::KXGRID {

/// @brief Item height on the surface, in its unit: ItemLines x text height
/// of row 0, rounded; 0 without rows.
int32_t ItemHeight(Surface& surface, RowsView rows, int32_t StyleIndex);
/// @brief The slot (item position from the top of the surface, from 0)
/// under y for item height E; nothing when no item lies there (E of 0 or
/// less, or y above the surface).
std::optional<int32_t> SlotAt(int32_t y, int32_t E);

/// @brief The item under y (pixels) at scroll value v: its index in decimal
/// when AsIndex is nonzero, else its row text; empty when no item is there
/// (also for v below 0).
std::string ItemAt(Surface& surface, int32_t y, RowsView rows,
                   int32_t StyleIndex, int32_t v, int16_t AsIndex);
/// @brief The column (from 0) whose span holds x (pixels), or -1.
///
/// Columns with a tab stop span from it to the next later tab stop (to the
/// right end when none follows); a column without one is found only where it
/// begins at the left edge.
int32_t ColumnAt(int32_t x, int32_t StyleIndex);
/// @brief The column whose tab stop lies at x (pixels, from 2 left of it to
/// 1 right of it): the boundary the pointer can drag; -1 where none is.
int32_t BoundaryAt(int32_t x, int32_t StyleIndex);

} // namespace colorlist::KXGRID
