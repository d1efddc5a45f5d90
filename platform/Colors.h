/// \file
/// Converts between the engine's 0xBBGGRR colours and Qt colours.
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

/// @brief The engine colour of a QColor: red in the low byte, blue in the
/// third; alpha is dropped.
inline KXGRID::Color FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return KXGRID::Color(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

} // namespace colorlist
