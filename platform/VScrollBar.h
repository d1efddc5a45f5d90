/// \file
/// The vertical scroll bar beside the list: the engine's ScrollBar and the
/// wheel hook's WheelWindow on a QScrollBar.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QScrollBar>

#include <memory>

namespace colorlist {

class WheelHook;

/**
 * @brief The vertical scroll bar beside the list: the engine's ScrollBar and
 * the wheel hook's WheelWindow on a QScrollBar.
 * @headerfile VScrollBar.h <colorlist/platform/VScrollBar.h>
 *
 * Every new value raises Change before the write that caused it returns
 * (Qt's valueChanged is synchronous); while the user drags the thumb each
 * new position raises Scroll instead, once. The range is 32-bit; it starts
 * at 0 to 32767.
 * @code
 * auto* bar = new colorlist::VScrollBar(window);
 * bar->Max(70'000);                          // a 32-bit range
 * QObject::connect(bar, &QScrollBar::valueChanged, [](int groups) { (void)groups; }); // the list moved
 * @endcode
 */
class VScrollBar : public QScrollBar, public KXGRID::ScrollBar, public KXGRID::WheelWindow {
    Q_OBJECT
public:
    /// @brief A vertical bar from 0 to 32767 at 0, reporting to no receiver.
    explicit VScrollBar(QWidget* parent = nullptr);
    /// @brief Tells its receiver (OnScrollBarGone) and drops its wheel hook.
    ~VScrollBar() override;

    /// @name ScrollBar
    /// A Max below Min is kept as given; the value then stays at Min, where a
    /// bar with nothing to scroll belongs.
    /// @{
    int32_t Min() const override;
    void Min(int32_t v) override;
    int32_t Max() const override;
    void Max(int32_t v) override;
    int32_t Value() const override;
    /// @brief Brought into the range first; a new value raises Change before
    /// this returns.
    void Value(int32_t v) override;
    int32_t LargeChange() const override;
    void LargeChange(int32_t v) override;
    KXGRID::WheelWindow* hWnd() override;
    void SetEvents(KXGRID::ScrollBarEvents* events) override;
    /// @}

    /// @name WheelWindow
    /// @{
    void InstallWheelHook() override;
    void RemoveWheelHook() override;
    /// @brief Keys the bar itself understands move it as they would with
    /// focus: Up and Down one line, PageUp and PageDown one page, Home and
    /// End; other keys do nothing.
    void SendKeyDown(int16_t keyCode) override;
    /// @brief 0 one line up, 1 one line down; other requests do nothing.
    void SendLineScroll(int16_t request) override;

    /// @}

    /// @brief True while the wheel hook is installed on this bar.
    bool WheelHooked() const { return hook_ != nullptr; }

private:
    void ApplyRange();
    void ValueMoved();

    int32_t min_ = 0, max_ = 32767;
    KXGRID::ScrollBarEvents* events_ = nullptr;
    std::unique_ptr<WheelHook> hook_;
};

} // namespace colorlist
