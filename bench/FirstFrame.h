// What the first-frame programs share: the clock from the start of main, and
// the moment the first frame that shows a given widget is done.
//
// A frame is done when the window's expose or update request that painted
// the widget has been handled: Qt paints every widget of the window into its
// backing store and flushes it to the screen within that one event. The time
// is taken, and the JSON line written, right then. Whatever either program
// does after its first frame (the workbench finishes its start-up in the
// next turn of the event loop) is not part of the frame, and the event loop
// may or may not reach it before it next returns, which would otherwise
// make it count in some starts and not in others.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace bench {

using FrameClock = std::chrono::steady_clock;

class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& watched, FrameClock::time_point started)
        : watched_(watched)
        , started_(started)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool done = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (done)
            return false;
        if (receiver == &watched_ && event->type() == QEvent::Paint)
            painted_ = true;
        if (handlingFrame_ || !PaintsTheWindow(receiver, event))
            return false;
        // Handle the frame here, then look whether it showed the widget.
        handlingFrame_ = true;
        QCoreApplication::sendEvent(receiver, event);
        handlingFrame_ = false;
        if (painted_)
            Report();
        return true;
    }

private:
    bool PaintsTheWindow(QObject* receiver, QEvent* event) const
    {
        if (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest)
            return false;
        QWidget* window = watched_.window();
        return receiver == window || receiver == window->windowHandle();
    }

    void Report()
    {
        const double ms = std::chrono::duration<double, std::milli>(FrameClock::now() - started_).count();
        std::printf("{\"from_main_ms\": %.3f}\n", ms);
        std::fflush(stdout);
        done = true;
        QCoreApplication::instance()->removeEventFilter(this);
    }

    QWidget& watched_;
    const FrameClock::time_point started_;
    bool painted_ = false;
    bool handlingFrame_ = false;
};

// Runs the event loop until the frame has been reported.
inline int WaitForFirstFrame(const FirstFrame& frame, const char* program)
{
    const auto deadline = FrameClock::now() + std::chrono::seconds(30);
    while (!frame.done && FrameClock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!frame.done) {
        std::fprintf(stderr, "%s: no frame painted within 30 s\n", program);
        return 1;
    }
    return 0;
}

} // namespace bench
