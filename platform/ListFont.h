// The font the list is drawn and printed in unless the program sets another:
// a sans-serif with Cyrillic glyphs at 9.75 pt.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

inline QFont ListFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9.75);
    return f;
}

} // namespace platform
