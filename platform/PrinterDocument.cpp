/*
 * Gathers the pages of separate print jobs into one document on the caller's printer. NewPage
 * decides whether a page is drawn and opens the painter or adds a page; the drawing calls then go
 * through the shared pen, which keeps position, colour and font flags. NewPage has to come before
 * a page's drawing, and Finish closes the document. After a failure pages are still laid out, but
 * none is drawn.
 */
#include "colorlist/platform/PrinterDocument.h"

#include "colorlist/platform/PrinterPen.h"

#include <QFontMetrics>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace colorlist {

PrinterDocument::PrinterDocument(QPrinter& printer, const QFont& font, std::function<bool(int)> wanted)
    : printer_(printer), pen_(std::make_unique<PrinterPen>(font)), wanted_(std::move(wanted))
{
}

PrinterDocument::~PrinterDocument() { Finish(); }

float PrinterDocument::TwipsPerPixelX() const { return PrinterPen::TwipsPerPixel(printer_); }
float PrinterDocument::TwipsPerPixelY() const { return PrinterPen::TwipsPerPixel(printer_); }
// The printer's width is in device pixels: at 600 dpi a pixel is 2.4 twips, so 4800 pixels give
// 11520 twips, or 8 inches.
float PrinterDocument::ScaleWidth() const { return float(printer_.width()) * TwipsPerPixelX(); }
float PrinterDocument::ScaleHeight() const { return float(printer_.height()) * TwipsPerPixelY(); }

float PrinterDocument::CurrentX() const { return pen_->x; }
void PrinterDocument::CurrentX(float x) { pen_->x = x; }
float PrinterDocument::CurrentY() const { return pen_->y; }
void PrinterDocument::CurrentY(float y) { pen_->y = y; }

float PrinterDocument::TextHeight(std::string_view text) const { return pen_->TextHeight(printer_, text); }

// A page left out is laid out all the same, so that the pages after it
// begin where they would.
void PrinterDocument::Print(std::string_view text) { pen_->Print(Drawing() ? &painter_ : nullptr, printer_, text); }

void PrinterDocument::NewLine() { pen_->NewLine(printer_); }

void PrinterDocument::ForeColor(KXGRID::Color color) { pen_->foreColor = color; }
void PrinterDocument::FontBold(int16_t on) { pen_->bold = on != 0; }
void PrinterDocument::FontItalic(int16_t on) { pen_->italic = on != 0; }
void PrinterDocument::FontUnderline(int16_t on) { pen_->underline = on != 0; }

void PrinterDocument::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    // Lines and boxes do not move the print position, so unlike Print they can be skipped outright
    // on a page that is not drawn.
    if (Drawing())
        PrinterPen::Line(painter_, printer_, x1, y1, x2, y2, color);
}

void PrinterDocument::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (Drawing())
        PrinterPen::FilledBox(painter_, printer_, x1, y1, x2, y2, color);
}

// A document that could not begin stays failed: its later pages would land
// nowhere.
void PrinterDocument::NewPage()
{
    pen_->x = 0;
    pen_->y = 0;
    // The number is taken before any test, so pages left out count too and wanted_ sees
    // consecutive numbers from 0.
    const int page = laidOut_++;
    drawing_ = !failed_ && (!wanted_ || wanted_(page));
    if (!drawing_)
        return;
    // This asks for the first page drawn, not the first laid out. If only pages 2 and 3 are
    // wanted, page 2 begins the document and page 3 adds to it, with no blank pages before them.
    if (drawn_ == 0) {
        if (!painter_.begin(&printer_)) {
            Fail(PrintError::Kind::CannotStartJob);
            return;
        }
    } else if (!printer_.newPage()) {
        Fail(PrintError::Kind::CannotStartPage);
        painter_.end();
        return;
    }
    // Counted only once the page is open, so a document that could not begin leaves this at 0.
    ++drawn_;
}

// The first failure is the one told: what follows it only follows from it.
void PrinterDocument::Fail(PrintError::Kind kind)
{
    failed_ = true;
    drawing_ = false;
    if (error_)
        return;
    PrintError error;
    error.kind = kind;
    error.toPdfFile = !printer_.outputFileName().isEmpty();
    error.target = error.toPdfFile ? printer_.outputFileName() : printer_.printerName();
    error_ = error;
}

void PrinterDocument::EndDoc() {}

// A second call, such as the destructor's, finds the painter inactive and gives the same answer.
// The result is also false when no page was drawn, though Error() then holds nothing.
bool PrinterDocument::Finish()
{
    if (painter_.isActive() && !painter_.end())
        Fail(PrintError::Kind::CannotFinishJob);
    return !failed_ && drawn_ > 0;
}

} // namespace colorlist
