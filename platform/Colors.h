/// \file
/// Converts the engine's 0xBBGGRR colours into Qt colours.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QColor>

namespace colorlist {

/// @brief The opaque QColor of an engine colour: red from the low byte,
/// blue from the third; the top byte is ignored.
inline QColor ToQColor(KXGRID::Color color)
{
    const auto bits = uint32_t(color);
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

} // namespace colorlist
