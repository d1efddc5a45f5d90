// The workbench's start as the user waits for it: what app/main.cpp does
// before the event loop (private settings, the guarded application, its
// names, icon and Russian texts, the main window), and then the loop until
// the first frame that shows the list's picture box is done (see
// FirstFrame.h).
//
//   bench_first_frame_workbench      (QT_QPA_PLATFORM picks offscreen or xcb)
#include "FirstFrame.h"

#include "app/ApplicationStart.h"
#include "app/GuardedApplication.h"
#include "app/MainWindow.h"
#include "app/PrivateSettings.h"
#include "colorlist/platform/PictureBox.h"

#include <QDir>

int main(int argc, char** argv)
{
    const bench::FrameClock::time_point started = bench::FrameClock::now();
    colorlist::PrivateSettings::Install();
    colorlist::GuardedApplication app(argc, argv);
    // The workbench lies one folder up, in the build folder, and looks for
    // the component's translation beside itself.
    const colorlist::ApplicationStart start(
        QDir::cleanPath(QApplication::applicationDirPath() + QStringLiteral("/..")));

    Form1 window;
    bench::FirstFrame frame(*window.Picture1, started);
    window.show();
    return bench::WaitForFirstFrame(frame, "bench_first_frame_workbench");
}
