// The workbench starts here: one main window, which builds the demo styles
// and the sample rows and shows the list.
#include "AppInfo.h"
#include "ButtonPictures.h"
#include "ComponentTranslation.h"
#include "GuardedApplication.h"
#include "MainWindow.h"
#include "PrivateSettings.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace colorlist;

int main(int argc, char** argv)
{
    // Before anything could read or write settings: Qt's dialogs must not
    // leave theirs in the user's folder.
    PrivateSettings::Install();
    GuardedApplication app(argc, argv);
    app.SetReport([](const QString& sentence) { GuardedApplication::ShowWarning(AppInfo::Title(), sentence); });
    QApplication::setApplicationName(QStringLiteral("colorlist-workbench"));
    // Lets the desktop match the window with its menu entry and icon: the
    // Wayland app id. On X11 the window class is already the program's name,
    // which the entry names as its StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("colorlist-workbench"));
    // Every size of it once the main window's first frame is up (Form1).
    QApplication::setWindowIcon(ButtonPictures::TitleBarIcon());

    // The interface speaks Russian, so Qt's own dialogs (file and colour
    // pickers, standard buttons) should too. Without the translation files
    // they stay in English, which is no reason not to start.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QTranslator componentTexts;
    if (LoadComponentTranslation(componentTexts, ComponentTranslationFolders(QApplication::applicationDirPath())))
        QApplication::installTranslator(&componentTexts);

    Form1 window;
    window.show();
    return app.exec();
}
