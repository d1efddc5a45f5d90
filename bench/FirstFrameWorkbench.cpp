// The workbench's start as the user waits for it: what app/main.cpp does
// before the event loop (private settings, the application, its names and
// icon, Qt's Russian texts, the main window), and then the loop until the
// list's picture box has been painted on the window.
//
//   bench_first_frame_workbench      (QT_QPA_PLATFORM picks offscreen or xcb)
#include "FirstFrame.h"

#include "app/ButtonPictures.h"
#include "app/MainWindow.h"
#include "app/PrivateSettings.h"
#include "colorlist/platform/PictureBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    const bench::FrameClock::time_point started = bench::FrameClock::now();
    colorlist::PrivateSettings::Install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("colorlist-workbench"));
    QGuiApplication::setDesktopFileName(QStringLiteral("colorlist-workbench"));
    QApplication::setWindowIcon(ButtonPictures::TitleBarIcon());
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    Form1 window;
    bench::FirstPaint seen(*window.Picture1);
    window.show();
    return bench::ReportFirstFrame(seen, started, "bench_first_frame_workbench");
}
