// The vertical scroll bar beside the list: the engine's ScrollBar and the
// wheel hook's WheelWindow on a QScrollBar.
//
// Every new value raises Change before the write that caused it returns
// (Qt's valueChanged is synchronous); while the user drags the thumb each
// new position raises Scroll instead, once. The range is 32-bit.
#pragma once

#include "../engine/Surface.h"

#include <QScrollBar>

#include <memory>

namespace platform {

class WheelHook;

class VScrollBar : public QScrollBar, public KXGRID::ScrollBar, public KXGRID::WheelWindow {
    Q_OBJECT
public:
    explicit VScrollBar(QWidget* parent = nullptr);
    ~VScrollBar() override;

    // ScrollBar. A Max below Min is kept as given; the value then stays at
    // Min, where a bar with nothing to scroll belongs.
    int32_t Min() const override;
    void Min(int32_t v) override;
    int32_t Max() const override;
    void Max(int32_t v) override;
    int32_t Value() const override;
    // Brought into the range first.
    void Value(int32_t v) override;
    int32_t LargeChange() const override;
    void LargeChange(int32_t v) override;
    KXGRID::WheelWindow* hWnd() override;
    void SetEvents(KXGRID::ScrollBarEvents* events) override;

    // WheelWindow
    void InstallWheelHook() override;
    void RemoveWheelHook() override;
    // Keys the bar itself understands move it as they would with focus:
    // Up and Down one line, PageUp and PageDown one page, Home and End.
    void SendKeyDown(int16_t keyCode) override;
    // 0 one line up, 1 one line down.
    void SendLineScroll(int16_t request) override;

    bool WheelHooked() const { return hook_ != nullptr; }

private:
    void ApplyRange();
    void ValueMoved();

    int32_t min_ = 0, max_ = 32767;
    KXGRID::ScrollBarEvents* events_ = nullptr;
    std::unique_ptr<WheelHook> hook_;
};

} // namespace platform
