/*
 * Passes one target's wheel events to the engine as WM_MOUSEWHEEL calls and then decides whether
 * the target still gets them. The delta goes through AngleDelta and MessageDelta into wParam.
 */
#include "colorlist/platform/WheelHook.h"

#include "colorlist/engine/Wheel.h"

#include <QEvent>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace colorlist {

WheelHook::WheelHook(QObject* target, KXGRID::WheelWindow* window, OwnWheel ownWheel)
    : target_(target), window_(window), ownWheel_(ownWheel)
{
    target_->installEventFilter(this);
}

WheelHook::~WheelHook()
{
    target_->removeEventFilter(this);
}

int16_t WheelHook::MessageDelta(int angleDeltaY)
{
    // A bare cast would wrap 40000 to -25536 and reverse the direction; clamping gives 32767.
    return int16_t(std::clamp(angleDeltaY, int(std::numeric_limits<int16_t>::min()),
                              int(std::numeric_limits<int16_t>::max())));
}

int WheelHook::AngleDelta(QPoint angleDelta, QPoint pixelDelta)
{
    if (angleDelta.y() != 0 || pixelDelta.y() == 0)
        return angleDelta.y();
    // Only pixels: as far as a notch scrolls a view, three lines of about
    // twenty pixels, counts as a notch.
    const long long units = (long long)pixelDelta.y() * PixelUnits;
    // Multiplied in 64 bits, so a huge pixel delta is clamped, not overflowed; 60 pixels give 120,
    // one notch.
    return int(std::clamp<long long>(units, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool WheelHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_ || event->type() != QEvent::Wheel)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int32_t wParam =
        KXGRID::MakeLong(0, MessageDelta(AngleDelta(wheel->angleDelta(), wheel->pixelDelta())));
    const int32_t result = KXGRID::WheelProc(window_, KXGRID::WM_MOUSEWHEEL, wParam, 0);
    if (ownWheel_ == OwnWheel::NeverRuns) {
        // Returning true keeps the event from the target; accepting it also keeps Qt from offering
        // it to the parent widget.
        event->accept();
        return true;
    }
    return result != 0;
}

} // namespace colorlist
