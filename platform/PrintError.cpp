/*
 * Builds the user's sentence from the failure's kind, its target and whether the job goes to a PDF
 * file, looking up the translation anew at each call.
 */
#include "colorlist/platform/PrintError.h"

#include <QCoreApplication>

namespace colorlist {

// Whole sentences for each kind and target, so that a translation can put
// the words in its own order.
QString PrintError::DefaultText() const
{
    // This must equal the context in the QT_TRANSLATE_NOOP marks below: they only mark the
    // sentences for extraction, and a lookup under another context would not find their
    // translations.
    const char* const context = "colorlist::PrintError";
    const char* text = nullptr;
    switch (kind) {
    case Kind::CannotMakePdfFolder:
        text = QT_TRANSLATE_NOOP("colorlist::PrintError", "Could not create the folder “%1” for PDF files.");
        break;
    case Kind::CannotStartJob:
        text = toPdfFile ? QT_TRANSLATE_NOOP("colorlist::PrintError", "Could not start printing to the file “%1”.")
                         : QT_TRANSLATE_NOOP("colorlist::PrintError", "Could not start printing on the printer “%1”.");
        break;
    case Kind::CannotStartPage:
        text = toPdfFile
            ? QT_TRANSLATE_NOOP("colorlist::PrintError", "Could not begin a new page while printing to the file “%1”.")
            : QT_TRANSLATE_NOOP("colorlist::PrintError",
                                "Could not begin a new page while printing on the printer “%1”.");
        break;
    case Kind::CannotFinishJob:
        text = toPdfFile ? QT_TRANSLATE_NOOP("colorlist::PrintError", "Could not finish printing to the file “%1”.")
                         : QT_TRANSLATE_NOOP("colorlist::PrintError", "Could not finish printing on the printer “%1”.");
        break;
    }
    // The target goes in after the lookup, because the sentence with its %1 is the key the
    // translation is found by.
    return QCoreApplication::translate(context, text).arg(target);
}

} // namespace colorlist
