// What the first-frame programs share: the clock from the start of main,
// and the wait until a widget's first paint has been handled, which for a
// window's content also means its backing store was flushed (Qt paints and
// flushes a window in one go).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace bench {

using FrameClock = std::chrono::steady_clock;

// Notes when the watched widget has handled its first paint event.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& watched) { watched.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painted)
            return false;
        // The paint is handled after the filter: let it run, then note it.
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        painted = true;
        return true;
    }
};

// Runs the event loop until the content has been painted, then prints one
// JSON object: the milliseconds from the start of main to the first frame.
inline int ReportFirstFrame(FirstPaint& seen, FrameClock::time_point started, const char* program)
{
    const auto deadline = FrameClock::now() + std::chrono::seconds(30);
    while (!seen.painted && FrameClock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!seen.painted) {
        std::fprintf(stderr, "%s: no frame painted within 30 s\n", program);
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(FrameClock::now() - started).count();
    std::printf("{\"from_main_ms\": %.3f}\n", ms);
    std::fflush(stdout);
    return 0;
}

} // namespace bench
