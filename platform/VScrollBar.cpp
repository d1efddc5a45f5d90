#include "colorlist/platform/VScrollBar.h"

#include "colorlist/platform/WheelHook.h"

#include "colorlist/engine/Wheel.h"

#include <algorithm>

namespace colorlist {

namespace {
constexpr int16_t LineUp = 0;
constexpr int16_t LineDown = 1;

// Virtual key codes of the keys a scroll bar answers.
constexpr int16_t KeyUp = 38, KeyDown = 40, KeyPageUp = 33, KeyPageDown = 34, KeyHome = 36, KeyEnd = 35;
} // namespace

VScrollBar::VScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setSingleStep(1);
    setPageStep(1);
    ApplyRange();
    connect(this, &QAbstractSlider::valueChanged, this, &VScrollBar::ValueMoved);
}

VScrollBar::~VScrollBar()
{
    // The receiver forgets this bar before any of it goes.
    Relink(events_, nullptr);
    // The engine must not keep a hook on a window that is gone.
    if (KXGRID::ScrollWnd == this)
        KXGRID::UnhookScroll(this);
    if (KXGRID::ListWnd == this)
        KXGRID::UnhookList(this);
}

void VScrollBar::ApplyRange()
{
    // Qt would drag Min along with a Max below it; the bar keeps Min.
    setRange(min_, std::max(min_, max_));
}

void VScrollBar::ValueMoved()
{
    if (!events_)
        return;
    if (isSliderDown())
        events_->OnScroll();
    else
        events_->OnChange();
}

int32_t VScrollBar::Min() const { return min_; }

void VScrollBar::Min(int32_t v)
{
    min_ = v;
    ApplyRange();
}

int32_t VScrollBar::Max() const { return max_; }

void VScrollBar::Max(int32_t v)
{
    max_ = v;
    ApplyRange();
}

int32_t VScrollBar::Value() const { return value(); }
void VScrollBar::Value(int32_t v) { setValue(v); }

int32_t VScrollBar::LargeChange() const { return pageStep(); }
void VScrollBar::LargeChange(int32_t v) { setPageStep(v); }

KXGRID::WheelWindow* VScrollBar::hWnd() { return this; }

void VScrollBar::SetEvents(KXGRID::ScrollBarEvents* events) { Relink(events_, events); }

void VScrollBar::InstallWheelHook()
{
    // While hooked, a notch moves exactly the one line the wheel procedure
    // asks for: the bar's own wheel scrolling never runs on top of it.
    if (!hook_)
        hook_ = std::make_unique<WheelHook>(this, this, WheelHook::OwnWheel::NeverRuns);
}

void VScrollBar::RemoveWheelHook() { hook_.reset(); }

void VScrollBar::SendKeyDown(int16_t keyCode)
{
    switch (keyCode) {
    case KeyUp: triggerAction(SliderSingleStepSub); break;
    case KeyDown: triggerAction(SliderSingleStepAdd); break;
    case KeyPageUp: triggerAction(SliderPageStepSub); break;
    case KeyPageDown: triggerAction(SliderPageStepAdd); break;
    case KeyHome: triggerAction(SliderToMinimum); break;
    case KeyEnd: triggerAction(SliderToMaximum); break;
    default: break;
    }
}

void VScrollBar::SendLineScroll(int16_t request)
{
    if (request == LineUp)
        triggerAction(SliderSingleStepSub);
    else if (request == LineDown)
        triggerAction(SliderSingleStepAdd);
}

} // namespace colorlist
