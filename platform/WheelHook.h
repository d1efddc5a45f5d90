/// \file
/// The wheel hook of one widget: an event filter in front of the engine's
/// wheel procedure.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QObject>
#include <QPoint>

namespace colorlist {

/**
 * @brief The wheel hook of one widget: an event filter that hands every
 * wheel event to the engine's wheel procedure (KXGRID::WheelProc) first.
 *
 * Installing the filter is hooking the window; removing it gives the widget
 * its own wheel handling back unchanged. PictureBox and VScrollBar make one
 * in their InstallWheelHook.
 */
class WheelHook : public QObject {
    Q_OBJECT
public:
    /// @brief Whether the widget's own wheel handling runs after the
    /// procedure.
    enum class OwnWheel {
        RunsUnlessSwallowed, ///< the widget's own handling follows unless the procedure says no
        NeverRuns,           ///< the procedure's translation is all the widget does with a wheel
    };

    /// @brief Filters the events of target on behalf of window (usually the
    /// same object seen through the engine's interface). The target owns the
    /// hook and destroys it before itself.
    WheelHook(QObject* target, KXGRID::WheelWindow* window, OwnWheel ownWheel);
    /// @brief Removes the filter from the target.
    ~WheelHook() override;

    /// @brief The vertical wheel delta as the 16-bit value a wheel message
    /// carries (saturated to the 16-bit range).
    static int16_t MessageDelta(int angleDeltaY);
    /// @brief The vertical delta of a Qt wheel event in eighths of a degree,
    /// 120 a notch: its angle delta, or, when it brings only pixels (some
    /// touchpads), its pixel delta at PixelUnits a pixel.
    static int AngleDelta(QPoint angleDelta, QPoint pixelDelta);
    /// @brief Eighths of a degree counted for one pixel of a pixel delta.
    static constexpr int PixelUnits = 2;

protected:
    /// @brief Hands wheel events of the target to KXGRID::WheelProc; other
    /// events pass untouched.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* target_;
    KXGRID::WheelWindow* window_;
    OwnWheel ownWheel_;
};

} // namespace colorlist
