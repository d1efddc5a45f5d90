// A file name as the messages show it: in guillemets, with the separators
// of the system the user knows.
#pragma once

#include <QDir>
#include <QString>

inline QString QuotedFileName(const QString& name)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(name));
}
