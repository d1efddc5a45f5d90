/// \file
/// What went wrong while printing: a kind, what it happened to, and the
/// system's error number where there is one.
#pragma once

#include <QString>

namespace colorlist {

/**
 * @brief One failure of a print job, as PagePrinter reports it.
 * @headerfile PrintError.h <colorlist/platform/PrintError.h>
 *
 * The program that shows it words it for its user; DefaultText() gives a
 * wording of its own, in English unless a translation of the component
 * (colorlist_<language>.qm) is installed in the application.
 * @code
 * for (const colorlist::PrintError& error : view->printer().Errors()) {
 *     if (error.kind == colorlist::PrintError::Kind::CannotStartJob && error.toPdfFile)
 *         qWarning() << "no PDF file at" << error.target;
 *     else
 *         qWarning() << error.DefaultText();
 * }
 * view->printer().ClearReports();
 * @endcode
 */
struct PrintError {
    /// @brief What failed.
    enum class Kind {
        CannotMakePdfFolder, ///< the folder for PDF files could not be made (target is the folder)
        CannotStartJob,      ///< the job could not start
        CannotStartPage,     ///< a new page of an open job could not begin
        CannotFinishJob,     ///< the job could not be finished
    };

    Kind kind = Kind::CannotStartJob; ///< what failed
    /// @brief The folder for PDF files, the PDF file of the job, or the print
    /// queue's name; paths with the system's separators.
    QString target;
    bool toPdfFile = false; ///< the job goes to a PDF file, not a print queue
    int systemError = 0;    ///< the system's error number (errno) where it told one, else 0

    /// @brief A sentence for the user, through the component's translation:
    /// "Could not start printing to the file “/home/a/x.pdf”."
    QString DefaultText() const;
};

} // namespace colorlist
