// The wheel hook of one widget: an event filter that hands every wheel
// event to the engine's wheel procedure first. Installing the filter is
// hooking the window; removing it gives the widget its own wheel handling
// back unchanged.
#pragma once

#include "../engine/Surface.h"

#include <QObject>
#include <QPoint>

namespace platform {

class WheelHook : public QObject {
    Q_OBJECT
public:
    enum class OwnWheel {
        RunsUnlessSwallowed, // the widget's own handling follows unless the procedure says no
        NeverRuns,           // the procedure's translation is all the widget does with a wheel
    };

    // Filters the events of target on behalf of window (usually the same
    // object seen through the engine's interface). The target owns the hook
    // and destroys it before itself.
    WheelHook(QObject* target, KXGRID::WheelWindow* window, OwnWheel ownWheel);
    ~WheelHook() override;

    // The vertical wheel delta as the 16-bit value a wheel message carries.
    static int16_t MessageDelta(int angleDeltaY);
    // The vertical delta of a Qt wheel event in eighths of a degree, 120 a
    // notch: its angle delta, or, when it brings only pixels (some
    // touchpads), its pixel delta at PixelUnits a pixel.
    static int AngleDelta(QPoint angleDelta, QPoint pixelDelta);
    static constexpr int PixelUnits = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* target_;
    KXGRID::WheelWindow* window_;
    OwnWheel ownWheel_;
};

} // namespace platform
