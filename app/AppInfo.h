// What the whole workbench shares: its title, the list font and the twip
// layout of its windows.
#pragma once

#include "colorlist/platform/ListFont.h"

#include <QFont>
#include <QString>
#include <QWidget>

using namespace colorlist;

namespace AppInfo {

inline QString Title() { return QStringLiteral("ColorList — мастерская стилей"); }

// The list text and the dialogs' labels: the list's own font, in place of
// the designed "MS Sans Serif".
inline QFont ListFont() { return colorlist::ListFont(); }

// Windows are laid out in twips: 15 to a pixel at 96 dpi, scaled with the
// screen's logical dpi.
inline int Twips(int twips, const QWidget* w)
{
    const double dpi = w ? w->logicalDpiX() : 96.0;
    return int(twips * dpi / 1440.0 + 0.5);
}

} // namespace AppInfo
