/*
 * Turns Qt's button and modifier flag sets into small bit sums by testing each known flag
 * separately, so left and middle held together give 1 + 4 = 5.
 */
#include "colorlist/platform/InputState.h"

namespace colorlist {

int16_t ButtonCode(Qt::MouseButtons buttons)
{
    int16_t code = 0;
    if (buttons & Qt::LeftButton)
        code += 1;
    if (buttons & Qt::RightButton)
        code += 2;
    if (buttons & Qt::MiddleButton)
        code += 4;
    return code;
}

int16_t ShiftState(Qt::KeyboardModifiers modifiers)
{
    int16_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state += 1;
    if (modifiers & Qt::ControlModifier)
        state += 2;
    if (modifiers & Qt::AltModifier)
        state += 4;
    return state;
}

} // namespace colorlist
