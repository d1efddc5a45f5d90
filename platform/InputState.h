/// \file
/// Qt's mouse buttons and modifier keys as the list control counts them.
#pragma once

#include <Qt>

#include <cstdint>

namespace colorlist {

/// @brief 1 left, 2 right, 4 middle, summed when several are down; other
/// buttons count nothing.
int16_t ButtonCode(Qt::MouseButtons buttons);

/// @brief 1 Shift, 2 Ctrl, 4 Alt, summed.
int16_t ShiftState(Qt::KeyboardModifiers modifiers);

} // namespace colorlist
