/// \file
/// The font the list is drawn and printed in unless the program sets another.
#pragma once

#include <QFont>
#include <QString>

namespace colorlist {

/// @brief The font the list is drawn and printed in unless the program sets
/// another: a sans-serif with Cyrillic glyphs (DejaVu Sans, else the
/// system's sans-serif) at 9.75 pt.
inline QFont ListFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9.75);
    return f;
}

} // namespace colorlist
