#include "PrivateSettings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace colorlist::PrivateSettings {

namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

// Runs at exit, after the dialogs' global data, which Qt writes back when it
// is destroyed: exit functions registered earlier run later.
void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

} // namespace

void Install()
{
    if (!Folder().empty())
        return;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/colorlist-settings-XXXXXX"));
    if (!dir.isValid())
        return;
    dir.setAutoRemove(false);
    Folder() = QFile::encodeName(dir.path()).toStdString();
    std::atexit(RemoveFolder);
    // On Unix the native format is the ini format; both are set so that no
    // path of either leads back to the user's folder.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path());
}

} // namespace colorlist::PrivateSettings
