#include "ApplicationStart.h"

#include "ButtonPictures.h"
#include "ComponentTranslation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace colorlist {

ApplicationStart::ApplicationStart(const QString& programFolder)
{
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
    if (qtTexts_.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts_);
    if (LoadComponentTranslation(componentTexts_, ComponentTranslationFolders(programFolder)))
        QApplication::installTranslator(&componentTexts_);
}

} // namespace colorlist
