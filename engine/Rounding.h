// The one rounding rule of the system: to the nearest whole number, halves
// to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
#pragma once

#include <cstdint>

namespace KXGRID {

double RoundHalfEven(double value);
// Rounded and brought into the signed 32-bit range (saturating; NaN gives 0).
int32_t RoundToInt32(double value);

} // namespace KXGRID
