/// \file
/// A hook for tests of the style table, not installed: the program's table
/// lives as long as the program and never shrinks, so only a test that builds
/// a fresh table per case may empty it.
#pragma once

namespace colorlist::KXGRID {

/// @brief Empties the style table again.
void ResetStylesForTesting();

} // namespace colorlist::KXGRID
