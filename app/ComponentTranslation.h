// The list component's own texts in Russian (colorlist_ru.qm), which the
// component ships beside its libraries: the workbench words the component's
// errors itself, but whatever the component shows by itself is Russian too.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace colorlist {

// Where the translation is looked for, in order: beside the program (the
// build folder), then the installed share/colorlist/translations.
QStringList ComponentTranslationFolders(const QString& programFolder);

// Loads colorlist_ru.qm from the first folder that has it into translator.
// False when none has it: the component's texts then stay in English, which
// is no reason not to start.
bool LoadComponentTranslation(QTranslator& translator, const QStringList& folders);

} // namespace colorlist
