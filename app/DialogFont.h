// The face of the workbench's dialogs. Their twip layout was made for the
// classic 8.25 pt dialog face; DejaVu Sans at that size keeps the texts inside
// the designed boxes where the larger list font would overflow them. Texts
// that the layout gives the list font (the row edit caption, the help page)
// use AppInfo::ListFont() instead.
#pragma once

#include "AppInfo.h"

#include <QFont>

using namespace colorlist;

namespace DialogFont {

inline QFont Face()
{
    QFont f = AppInfo::ListFont();
    f.setPointSizeF(8.25);
    return f;
}

} // namespace DialogFont
