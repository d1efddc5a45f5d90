#include "colorlist/engine/Rounding.h"

#include <cmath>
#include <limits>

namespace colorlist::KXGRID {

double RoundHalfEven(double value)
{
    // nearbyint rounds in the current rounding mode, which is to nearest,
    // ties to even, unless someone changed it; do it explicitly instead.
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5)
        return floor + 1.0;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int32_t RoundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    double r = RoundHalfEven(value);
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

} // namespace colorlist::KXGRID
