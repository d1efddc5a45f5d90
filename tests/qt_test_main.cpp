// Runs the Qt tests inside a QApplication on the offscreen platform, with no
// platform theme, so that no native dialog can appear and hang a test. What
// Qt's dialogs remember goes to a temporary folder, as in the workbench, so a
// test run leaves nothing in the user's configuration folder. An exception
// that escapes an event handler fails the test that caused it, as the
// workbench would tell it, instead of ending the whole test program.
#include "app/GuardedApplication.h"
#include "app/PrivateSettings.h"

#include <gtest/gtest.h>

using namespace colorlist;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    PrivateSettings::Install();
    GuardedApplication app(argc, argv);
    app.SetReport([](const QString& sentence) { ADD_FAILURE() << sentence.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
