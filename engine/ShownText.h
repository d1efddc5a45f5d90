/// \file
/// The text of an item as the list shows it, in one string: what a screen
/// reader reads for the item. Columns are laid out exactly as the drawing
/// lays them out, only the positions become separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace colorlist::KXGRID {

/// @brief The columns of row in style StyleIndex, each with its brackets and
/// its value in the column's number form (ValueText), as one UTF-8 text.
///
/// Columns on one line are joined by a space, a column that starts a new
/// line of the item by a line feed. As on the screen, the item ends after its
/// last part, and parts beyond the style's columns are left out. A style
/// index that names no style gives the empty text.
std::string ShownText(std::string_view row, std::string_view separator, int32_t StyleIndex);

} // namespace colorlist::KXGRID
