/// \file
/// Cutting a row into its column values at the separator.
#pragma once

#include <string_view>
#include <vector>

namespace colorlist::KXGRID {

/// @brief Replaces parts by the pieces of row between occurrences of
/// separator (exact byte match of the whole separator).
///
/// An empty row gives no pieces, an empty separator leaves the row whole.
/// The pieces view into row, which must outlive them.
void SplitRow(std::string_view row, std::string_view separator,
              std::vector<std::string_view>& parts);

} // namespace colorlist::KXGRID
