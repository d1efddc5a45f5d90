/*
 * Runs print jobs on a QPrinter and passes text, position and measuring to one pen that outlives
 * the jobs. Opening a job picks the device anew, names the file if the output is PDF, then starts
 * the painter; only when all of that works does jobOpen_ turn true, and text, lines and boxes
 * reach the painter only while it is. Failures and finished PDF paths pile up until the owner
 * clears them.
 */
#include "colorlist/platform/PagePrinter.h"

#include "colorlist/platform/Colors.h"
#include "colorlist/platform/PrinterPen.h"

#include "colorlist/platform/ListFont.h"
#include "colorlist/engine/Rounding.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

namespace colorlist {

namespace {

// Jobs of the whole program count on from one another, so that PDF files of
// one run sort in the order they were printed even within one second.
int pdfJobCounter = 0;


} // namespace

// The device is chosen at once because units and page size are read from printer_ even before a
// job opens.
PagePrinter::PagePrinter(Output output) : output_(output), pen_(std::make_unique<PrinterPen>(ListFont()))
{
    ChooseOutput();
}

PagePrinter::~PagePrinter()
{
    // A job left open still reaches paper (or its file) in full.
    if (jobOpen_)
        EndDoc();
}

void PagePrinter::ChooseOutput()
{
    // A default-constructed QPrinterInfo is null, so a wish for PDF files and a system without a
    // printer take the same path below.
    const QPrinterInfo system = output_ == Output::PdfFiles ? QPrinterInfo() : QPrinterInfo::defaultPrinter();
    const bool wantPdf = system.isNull();
    // The present QPrinter stays while it still fits: PDF remains PDF, or the default printer
    // keeps its name. Otherwise a new one replaces it.
    if (printer_ && wantPdf == pdf_ && (pdf_ || printer_->printerName() == system.printerName()))
        return;
    pdf_ = wantPdf;
    if (pdf_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer_ = std::make_unique<QPrinter>(system, QPrinter::ScreenResolution);
    }
    printer_->setDocName(QStringLiteral("ColorList"));
}

// ---- units ---------------------------------------------------------------

int PagePrinter::Resolution() const { return printer_->resolution(); }

float PagePrinter::TwipsPerPixelX() const { return PrinterPen::TwipsPerPixel(*printer_); }
float PagePrinter::TwipsPerPixelY() const { return PrinterPen::TwipsPerPixel(*printer_); }

float PagePrinter::ScaleWidth() const { return float(printer_->width()) * TwipsPerPixelX(); }
float PagePrinter::ScaleHeight() const { return float(printer_->height()) * TwipsPerPixelY(); }

float PagePrinter::CurrentX() const { return pen_->x; }
void PagePrinter::CurrentX(float x) { pen_->x = x; }
float PagePrinter::CurrentY() const { return pen_->y; }
void PagePrinter::CurrentY(float y) { pen_->y = y; }

// ---- text ----------------------------------------------------------------

void PagePrinter::SetFont(const QFont& font) { pen_->SetFont(font); }
const QFont& PagePrinter::Font() const { return pen_->Font(); }

float PagePrinter::TextHeight(std::string_view text) const { return pen_->TextHeight(*printer_, text); }

// A null painter stands for no open job; the printer still goes along as the device.
void PagePrinter::Print(std::string_view text) { pen_->Print(jobOpen_ ? &painter_ : nullptr, *printer_, text); }

void PagePrinter::NewLine() { pen_->NewLine(*printer_); }

void PagePrinter::ForeColor(KXGRID::Color color) { pen_->foreColor = color; }
void PagePrinter::FontBold(int16_t on) { pen_->bold = on != 0; }
void PagePrinter::FontItalic(int16_t on) { pen_->italic = on != 0; }
void PagePrinter::FontUnderline(int16_t on) { pen_->underline = on != 0; }

// ---- lines and boxes -----------------------------------------------------

void PagePrinter::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (jobOpen_)
        PrinterPen::Line(painter_, *printer_, x1, y1, x2, y2, color);
}

void PagePrinter::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (jobOpen_)
        PrinterPen::FilledBox(painter_, *printer_, x1, y1, x2, y2, color);
}

// ---- jobs ----------------------------------------------------------------

void PagePrinter::SetPdfFolder(const QString& folder) { pdfFolder_ = folder; }

QString PagePrinter::PdfFolder() const
{
    if (!pdfFolder_.isEmpty())
        return pdfFolder_;
    // Qt may find no such location and return an empty string, which OpenJob reports as a folder
    // it cannot make.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString PagePrinter::PrinterName() const { return pdf_ ? QString() : printer_->printerName(); }

QString PagePrinter::NextPdfPath(const QString& folder) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path;
    do {
        // Counting before each try skips names already on disk: with the counter at 4 the name
        // ends in 005, and if that file exists, in 006.
        ++pdfJobCounter;
        path = QDir(folder).filePath(
            QStringLiteral("ColorList-%1-%2.pdf").arg(stamp).arg(pdfJobCounter, 3, 10, QLatin1Char('0')));
    } while (QFileInfo::exists(path));
    return path;
}

QString PagePrinter::JobTarget() const
{
    return pdf_ ? QDir::toNativeSeparators(jobFile_) : printer_->printerName();
}

void PagePrinter::Report(PrintError::Kind kind, const QString& target, int systemError)
{
    PrintError error;
    error.kind = kind;
    error.target = target;
    error.toPdfFile = pdf_;
    error.systemError = systemError;
    errors_.push_back(error);
}

void PagePrinter::ClearReports()
{
    written_.clear();
    errors_.clear();
}

void PagePrinter::OpenJob()
{
    // The device may change only here, between jobs, since an open painter still draws on the old
    // one.
    ChooseOutput();
    jobFile_.clear();
    if (pdf_) {
        const QString folder = PdfFolder();
        // Qt says only that it failed; the system's reason is left in errno.
        errno = 0;
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            Report(PrintError::Kind::CannotMakePdfFolder, QDir::toNativeSeparators(folder), errno);
            return;
        }
        jobFile_ = NextPdfPath(folder);
        printer_->setOutputFileName(jobFile_);
    }
    // Cleared again, as making the folder or looking for a free name may have left a value behind.
    errno = 0;
    if (!painter_.begin(printer_.get())) {
        Report(PrintError::Kind::CannotStartJob, JobTarget(), errno);
        return;
    }
    jobOpen_ = true;
}

void PagePrinter::NewPage()
{
    pen_->x = 0;
    pen_->y = 0;
    if (!jobOpen_) {
        // Starting the painter already provides the first page, so calling newPage as well would
        // put a blank one in front. After a failed start jobOpen_ stays false, and the next
        // NewPage tries again.
        OpenJob();
        return;
    }
    // A failed page leaves the job open, so EndDoc still has to end it.
    if (!printer_->newPage())
        Report(PrintError::Kind::CannotStartPage, JobTarget(), 0);
}

void PagePrinter::EndDoc()
{
    if (!jobOpen_)
        return;
    jobOpen_ = false;
    errno = 0;
    const bool ended = painter_.end();
    // Success from end() is not enough: a printer in its error state or a PDF absent from disk
    // also fails the job, which keeps its path out of written_.
    const bool failed = !ended || printer_->printerState() == QPrinter::Error
        || (pdf_ && !QFileInfo::exists(jobFile_));
    if (failed)
        Report(PrintError::Kind::CannotFinishJob, JobTarget(), errno);
    else if (pdf_)
        written_.push_back(jobFile_);
}

} // namespace colorlist
