// The first row-file load of a fresh workbench, as the user waits for it:
// the main window is made offscreen, the load command (Command2, the picker
// answered with the file) reads the 1,000,000-line file, and the time runs
// until the list's picture box has been painted with the new rows. Prints
// one JSON object: the rows shown then (a large file's rows found so far:
// it is shown while it is indexed), the time from the command, and from the
// start of main.
//
//   bench_rowfile_first_load PATH
#include "app/MainWindow.h"
#include "colorlist/platform/PictureBox.h"

#include <QApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes when the picture box has handled a paint event.
class PaintSeen : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The paint is handled after the filter: let it run, then note it.
            static_cast<QWidget*>(watched)->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            painted = true;
            return true;
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point started = Clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_rowfile_first_load PATH\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);

    Form1 workbench;
    bool failed = false;
    workbench.AskFileName = [&](int16_t) { return path; };
    workbench.ShowMessage = [&](QMessageBox::Icon, const QString& text) {
        std::fprintf(stderr, "bench_rowfile_first_load: %s\n", text.toLocal8Bit().constData());
        failed = true;
    };
    workbench.show();
    QApplication::processEvents();

    PaintSeen seen;
    workbench.Picture1->installEventFilter(&seen);
    const auto rowsBefore = workbench.MyList.RowsRead().Id();
    const Clock::time_point command = Clock::now();
    workbench.Command2_Click();
    // A large file is shown while it is indexed: a paint before its first
    // rows were found does not count.
    const auto showsTheFile = [&] {
        return workbench.MyList.ItemCount() > 0 && !(workbench.MyList.RowsRead().Id() == rowsBefore);
    };
    for (;;) {
        while (!seen.painted && !failed) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (failed || showsTheFile()) break;
        seen.painted = false;
        workbench.Picture1->installEventFilter(&seen);
    }
    const Clock::time_point painted = Clock::now();
    if (failed) return 1;
    std::printf("{\"rows\": %d, \"from_command_ms\": %.3f, \"from_main_ms\": %.3f}\n", workbench.MyList.ItemCount(),
                MsBetween(command, painted), MsBetween(started, painted));
    return 0;
}
