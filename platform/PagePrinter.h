/// \file
/// The printer the list is printed on: the engine's Printer on QPrinter and
/// QPainter, in twips.
#pragma once

#include "colorlist/engine/Surface.h"
#include "colorlist/platform/PrintError.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>
#include <vector>

class QPrinter;

namespace colorlist {
class PrinterPen;
}

namespace colorlist {

/**
 * @brief The printer the list is printed on: the engine's Printer on
 * QPrinter and QPainter, in twips (1440 to the inch).
 * @headerfile PagePrinter.h <colorlist/platform/PagePrinter.h>
 *
 * A job runs from the first NewPage to EndDoc and goes to the print
 * system's default printer. When the system has no printer at all, or the
 * owner asks for it, each job becomes a PDF file in a folder (the user's
 * documents by default) named so that the files sort in print order; the
 * owner reads WrittenFiles() to tell the user where they are. A job that
 * cannot start, a page that cannot begin and a job that cannot be finished
 * are reported in Errors() as PrintError values (the owner words them for
 * its user), never dropped silently; drawing while no job is
 * open draws nothing.
 *
 * The printer's device pixel is the screen's logical pixel (1/96 inch on a
 * usual screen): column positions counted in printer pixels then land where
 * they do on the screen beside the same font, and the one-pixel separator
 * lines stay visible on paper. The output stays vector (text and lines), so
 * nothing is lost in sharpness.
 *
 * It prints only while it is the engine's printer (KXGRID::SetPrinter);
 * keep it alive while it is set.
 * @code
 * colorlist::PagePrinter printer(colorlist::PagePrinter::Output::PdfFiles);
 * printer.SetPdfFolder(QDir::tempPath());
 * colorlist::KXGRID::SetPrinter(&printer);
 * int32_t top = 0;
 * list.PrintPages(top);                      // one page, one PDF file
 * colorlist::KXGRID::SetPrinter(nullptr);    // before printer goes
 * for (const QString& file : printer.WrittenFiles())
 *     qDebug() << file;
 * @endcode
 */
class PagePrinter : public KXGRID::Printer {
public:
    /// @brief Where jobs go.
    enum class Output {
        DefaultPrinter, ///< the print system's default printer; PDF files when it has none
        PdfFiles,       ///< always PDF files
    };

    /// @brief A printer with no job open, in the list font (ListFont()).
    explicit PagePrinter(Output output = Output::DefaultPrinter);
    /// @brief A job left open is ended first (EndDoc), so it still reaches
    /// paper, or its file, in full.
    ~PagePrinter() override;
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    /// @name Canvas, in twips
    /// @{
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    float TextHeight(std::string_view text) const override;
    float CurrentX() const override;
    void CurrentX(float x) override;
    float CurrentY() const override;
    void CurrentY(float y) override;
    void Print(std::string_view text) override;
    void NewLine() override;
    void Line(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void ForeColor(KXGRID::Color color) override;
    void FontBold(int16_t on) override;
    void FontItalic(int16_t on) override;
    void FontUnderline(int16_t on) override;
    /// @}

    /// @name Printer
    /// @{
    void NewPage() override;
    void EndDoc() override;
    float TwipsPerPixelX() const override;
    float TwipsPerPixelY() const override;
    /// @}

    /// @brief The list's font; bold, italic and underline come from the Font* calls.
    void SetFont(const QFont& font);
    /// @brief The font set with SetFont.
    const QFont& Font() const;
    /// @brief Where PDF files go; the user's documents folder when empty.
    void SetPdfFolder(const QString& folder);
    /// @brief The folder PDF files go to now: the one set, or the user's
    /// documents folder.
    QString PdfFolder() const;

    /// @brief Whether the next job becomes a PDF file, and the print queue
    /// otherwise.
    bool WritesPdfFiles() const { return pdf_; }
    /// @brief The print queue's name; empty when jobs become PDF files.
    QString PrinterName() const;
    /// @brief The device's dots per inch.
    int Resolution() const;
    /// @brief True between the first NewPage of a job and its EndDoc.
    bool JobOpen() const { return jobOpen_; }

    /// @brief The PDF files finished since the last ClearReports, in order.
    const std::vector<QString>& WrittenFiles() const { return written_; }
    /// @brief The failures since the last ClearReports, in order.
    const std::vector<PrintError>& Errors() const { return errors_; }
    /// @brief Empties WrittenFiles and Errors.
    void ClearReports();

private:
    void ChooseOutput();
    void OpenJob();
    QString NextPdfPath(const QString& folder) const;
    QString JobTarget() const;
    void Report(PrintError::Kind kind, const QString& target, int systemError);

    const Output output_;
    bool pdf_ = false;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool jobOpen_ = false;
    QString jobFile_;
    QString pdfFolder_;
    std::unique_ptr<PrinterPen> pen_; // what the jobs draw with, shared with PrinterDocument
    std::vector<QString> written_;
    std::vector<PrintError> errors_;
};

} // namespace colorlist
