#include "colorlist/platform/PagePrinter.h"

#include "colorlist/platform/Colors.h"
#include "colorlist/platform/TabbedText.h"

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

constexpr float TwipsPerInch = 1440.0f;

// Jobs of the whole program count on from one another, so that PDF files of
// one run sort in the order they were printed even within one second.
int pdfJobCounter = 0;


QRect BoxBetween(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

PagePrinter::PagePrinter(Output output) : output_(output), font_(ListFont())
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
    const QPrinterInfo system = output_ == Output::PdfFiles ? QPrinterInfo() : QPrinterInfo::defaultPrinter();
    const bool wantPdf = system.isNull();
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

float PagePrinter::TwipsPerDevicePixel() const { return TwipsPerInch / float(printer_->resolution()); }
float PagePrinter::TwipsPerPixelX() const { return TwipsPerDevicePixel(); }
float PagePrinter::TwipsPerPixelY() const { return TwipsPerDevicePixel(); }

int PagePrinter::DeviceX(float twips) const { return KXGRID::RoundToInt32(double(twips) / double(TwipsPerPixelX())); }
int PagePrinter::DeviceY(float twips) const { return KXGRID::RoundToInt32(double(twips) / double(TwipsPerPixelY())); }

float PagePrinter::ScaleWidth() const { return float(printer_->width()) * TwipsPerPixelX(); }
float PagePrinter::ScaleHeight() const { return float(printer_->height()) * TwipsPerPixelY(); }

float PagePrinter::CurrentX() const { return x_; }
void PagePrinter::CurrentX(float x) { x_ = x; }
float PagePrinter::CurrentY() const { return y_; }
void PagePrinter::CurrentY(float y) { y_ = y; }

// ---- text ----------------------------------------------------------------

void PagePrinter::SetFont(const QFont& font) { font_ = font; }

QFont PagePrinter::CurrentFont() const
{
    QFont f = font_;
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    return f;
}

float PagePrinter::TextHeight(std::string_view text) const
{
    const QFontMetrics metrics(CurrentFont(), printer_.get());
    return float(metrics.height() * TextLineCount(text)) * TwipsPerPixelY();
}

void PagePrinter::Print(std::string_view text)
{
    if (text.empty())
        return;
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFont f = CurrentFont();
    QPainter* painter = jobOpen_ ? &painter_ : nullptr;
    if (painter) {
        painter->setFont(f);
        painter->setPen(ToQColor(foreColor_));
    }
    const qreal endX = DrawTabbedText(painter, f, printer_.get(), qreal(x_ / TwipsPerPixelX()),
                                      qreal(y_ / TwipsPerPixelY()), s);
    x_ = float(endX) * TwipsPerPixelX();
}

void PagePrinter::NewLine()
{
    x_ = 0;
    y_ += TextHeight({});
}

void PagePrinter::ForeColor(KXGRID::Color color) { foreColor_ = color; }
void PagePrinter::FontBold(int16_t on) { bold_ = on != 0; }
void PagePrinter::FontItalic(int16_t on) { italic_ = on != 0; }
void PagePrinter::FontUnderline(int16_t on) { underline_ = on != 0; }

// ---- lines and boxes -----------------------------------------------------

void PagePrinter::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (!jobOpen_)
        return;
    const int px1 = DeviceX(x1), py1 = DeviceY(y1), px2 = DeviceX(x2), py2 = DeviceY(y2);
    if (px1 == px2 || py1 == py2) {
        painter_.fillRect(BoxBetween(px1, py1, px2, py2), ToQColor(color));
        return;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(QPen(ToQColor(color), 1));
    painter_.drawLine(px1, py1, px2, py2);
    painter_.restore();
}

void PagePrinter::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (!jobOpen_)
        return;
    painter_.fillRect(BoxBetween(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2)), ToQColor(color));
}

// ---- jobs ----------------------------------------------------------------

void PagePrinter::SetPdfFolder(const QString& folder) { pdfFolder_ = folder; }

QString PagePrinter::PdfFolder() const
{
    if (!pdfFolder_.isEmpty())
        return pdfFolder_;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString PagePrinter::PrinterName() const { return pdf_ ? QString() : printer_->printerName(); }

QString PagePrinter::NextPdfPath(const QString& folder) const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path;
    do {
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
    errno = 0;
    if (!painter_.begin(printer_.get())) {
        Report(PrintError::Kind::CannotStartJob, JobTarget(), errno);
        return;
    }
    jobOpen_ = true;
}

void PagePrinter::NewPage()
{
    x_ = 0;
    y_ = 0;
    if (!jobOpen_) {
        OpenJob();
        return;
    }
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
    const bool failed = !ended || printer_->printerState() == QPrinter::Error
        || (pdf_ && !QFileInfo::exists(jobFile_));
    if (failed)
        Report(PrintError::Kind::CannotFinishJob, JobTarget(), errno);
    else if (pdf_)
        written_.push_back(jobFile_);
}

} // namespace colorlist
