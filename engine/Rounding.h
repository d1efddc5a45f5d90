/// \file
/// The one rounding rule of the system: to the nearest whole number, halves
/// to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
#pragma once

#include <cstdint>

namespace colorlist::KXGRID {

/// @brief value to the nearest whole number, halves to the even neighbour
/// (2.5 gives 2, 3.5 gives 4, -2.5 gives -2); infinities and NaN stay as
/// they are.
double RoundHalfEven(double value);
/// @brief Rounded as RoundHalfEven and brought into the signed 32-bit range
/// (saturating; NaN gives 0).
int32_t RoundToInt32(double value);

} // namespace colorlist::KXGRID
