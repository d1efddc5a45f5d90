// A run of the workbench leaves no settings behind: Qt's file and colour
// dialogs would write theirs into the user's configuration folder. The test
// runs the dialogs in a child process (this very program) under a private
// HOME, XDG_CONFIG_HOME and TMPDIR and looks at what is left after it has
// ended, normally or killed.
#include "app/ColorDlg.h"
#include "app/OpenDlg.h"
#include "app/PrivateSettings.h"
#include "ModalDriver.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace colorlist;

namespace {

const char* const ChildVariable = "COLORLIST_SETTINGS_CHILD";

// What the workbench's main does first.
void RunDialogsAsTheWorkbenchDoes()
{
    PrivateSettings::Install();
    WhenShown<QColorDialog>([](QColorDialog* d) {
        QColorDialog::setCustomColor(3, Qt::red);
        d->accept();
    });
    EXPECT_NE(ColorDlg::ShowColorDlg(nullptr, 0x00FF00), -1);
    WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 2, QString()), QString());
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

TEST(PrivateSettings, NoRunLeavesSettingsBehind)
{
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        RunDialogsAsTheWorkbenchDoes();
        // A killed process runs no exit code: nothing may depend on it.
        if (qEnvironmentVariable(ChildVariable) == QStringLiteral("kill"))
            std::raise(SIGKILL);
        return;
    }
    for (const char* ending : {"exit", "kill"}) {
        SCOPED_TRACE(ending);
        QTemporaryDir home;
        QTemporaryDir elsewhere; // caches and runtime files are no settings
        ASSERT_TRUE(home.isValid() && elsewhere.isValid());
        const QString temp = home.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temp));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QString::fromLatin1(ending));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), elsewhere.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), elsewhere.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PrivateSettings.NoRunLeavesSettingsBehind")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        if (QByteArray(ending) == "kill") {
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
        } else {
            ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
            ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        }
        EXPECT_FALSE(output.contains("QSettings")) << output.toStdString();

        EXPECT_EQ(FilesUnder(home.path()), QStringList());
        EXPECT_TRUE(QDir(temp).isEmpty()) << QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
    }
}

} // namespace
