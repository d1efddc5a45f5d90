/*
 * Tries the folders in list order and stops at the first that loads, so a translation beside the
 * program wins over an installed one.
 */
#include "ComponentTranslation.h"

#include <QDir>
#include <QLocale>

namespace colorlist {

QStringList ComponentTranslationFolders(const QString& programFolder)
{
    // For a program in /opt/x/bin the second folder comes out as
    // /opt/x/share/colorlist/translations, cleanPath having removed the "..".
    const QDir program(programFolder);
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/colorlist/translations")))};
}

bool LoadComponentTranslation(QTranslator& translator, const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (translator.load(QLocale(QLocale::Russian), QStringLiteral("colorlist"), QStringLiteral("_"), folder))
            return true;
    }
    return false;
}

} // namespace colorlist
