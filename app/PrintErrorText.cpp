/*
 * Turns a print failure into one Russian sentence: the kind picks the wording, and the failures of
 * a running job share one ending that names the file or the printer.
 */
#include "PrintErrorText.h"

namespace colorlist {

namespace {

// Where the job went, as the sentences below end: "в файл «…»" or
// "на принтере «…»".
QString JobTarget(const PrintError& error)
{
    return error.toPdfFile ? QStringLiteral("в файл «%1»").arg(error.target)
                           : QStringLiteral("на принтере «%1»").arg(error.target);
}

} // namespace

QString PrintErrorText(const PrintError& error)
{
    switch (error.kind) {
    case PrintError::Kind::CannotMakePdfFolder:
        // Here the target is the folder itself, so it goes in without JobTarget's wording.
        return QStringLiteral("Не удалось создать папку «%1» для файлов PDF.").arg(error.target);
    case PrintError::Kind::CannotStartJob:
        return QStringLiteral("Не удалось начать печать %1.").arg(JobTarget(error));
    case PrintError::Kind::CannotStartPage:
        return QStringLiteral("Не удалось начать новую страницу при печати %1.").arg(JobTarget(error));
    case PrintError::Kind::CannotFinishJob:
        return QStringLiteral("Не удалось завершить печать %1.").arg(JobTarget(error));
    }
    // Reached only by a kind without a case above; with no default label, compilers can warn when
    // a new kind is left out.
    return error.DefaultText();
}

} // namespace colorlist
