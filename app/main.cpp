// The workbench starts here: one main window, which builds the demo styles
// and the sample rows and shows the list.
#include "AppInfo.h"
#include "ApplicationStart.h"
#include "GuardedApplication.h"
#include "MainWindow.h"
#include "PrivateSettings.h"

using namespace colorlist;

int main(int argc, char** argv)
{
    // Before anything could read or write settings: Qt's dialogs must not
    // leave theirs in the user's folder.
    PrivateSettings::Install();
    GuardedApplication app(argc, argv);
    app.SetReport([](const QString& sentence) { GuardedApplication::ShowWarning(AppInfo::Title(), sentence); });
    const ApplicationStart start(QApplication::applicationDirPath());

    Form1 window;
    window.show();
    return app.exec();
}
