// The file picker behind one call: Qt's own file dialog asking for a name to
// open or to save under.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

namespace OpenDlg {

// Mode 1 open (full path), 2 save (full path), 3 open (bare name), 4 save
// (bare name); any other mode gives "" without a dialog. Filter holds pairs
// "description\0pattern\0" ended by one more NUL; empty means the style file
// list. A chosen name without an extension gets ".CTS" when the first pair
// was left selected, ".TXT" when the second. Cancel gives "".
QString ShowFileDlg(QWidget* Owner, int16_t Mode, const QString& Filter);

// The pieces of ShowFileDlg that need no dialog.
struct FilterPair {
    QString Description;
    QString Pattern;
};
QList<FilterPair> ParseFilter(const QString& Filter);
QString WithDefaultExtension(const QString& name, int pairIndex);

} // namespace OpenDlg
