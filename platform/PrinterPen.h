// What the Qt printers of the engine's interface draw with, in twips on one
// printer: the list font with its bold, italic and underline, the text
// colour and the print position. PagePrinter (one job a page) and
// PrinterDocument (one document for all pages) both draw through it, so
// that a job and a document come out alike.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QFont>

#include <string_view>

class QPainter;
class QPrinter;

namespace colorlist {

class PrinterPen {
public:
    explicit PrinterPen(const QFont& font) : font_(font) {}

    void SetFont(const QFont& font) { font_ = font; }
    const QFont& Font() const { return font_; }
    // The list font with the styles set for the next text.
    QFont CurrentFont() const;

    // Twips per device pixel of the printer (1440 to the inch).
    static float TwipsPerPixel(const QPrinter& printer);
    float TextHeight(const QPrinter& printer, std::string_view text) const;

    // Prints the text at the print position and moves on by its width; with
    // no painter (a page left out) it only moves on.
    void Print(QPainter* painter, const QPrinter& printer, std::string_view text);
    void NewLine(const QPrinter& printer);
    static void Line(QPainter& painter, const QPrinter& printer, float x1, float y1, float x2, float y2,
                     KXGRID::Color color);
    static void FilledBox(QPainter& painter, const QPrinter& printer, float x1, float y1, float x2, float y2,
                          KXGRID::Color color);

    float x = 0, y = 0; // the print position, in twips
    KXGRID::Color foreColor = 0;
    bool bold = false, italic = false, underline = false;

private:
    QFont font_;
};

} // namespace colorlist
