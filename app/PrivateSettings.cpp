#include "PrivateSettings.h"

#include <QSettings>
#include <QString>

namespace colorlist::PrivateSettings {

void Install()
{
    // A folder inside /dev/null: no user, root included, can create it, so
    // every write fails quietly (QSettings only records an access error) and
    // nothing is left behind, however the process ends. A temporary folder
    // removed at exit stayed behind each time the workbench was killed.
    const QString nowhere = QStringLiteral("/dev/null/colorlist-settings");
    // On Unix the native format is the ini format; both are set so that no
    // path of either leads back to the user's folder.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}

} // namespace colorlist::PrivateSettings
