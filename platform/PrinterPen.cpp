/*
 * Draws text, lines and boxes on a printer page, turning twips into device pixels by the printer's
 * resolution. Print moves x to the end of the text and NewLine moves to the start of the next
 * line, while lines and boxes leave the position alone. Text can be laid out without a painter,
 * since measuring needs only the font and the printer.
 */
#include "colorlist/platform/PrinterPen.h"

#include "colorlist/engine/Rounding.h"
#include "colorlist/platform/Colors.h"
#include "colorlist/platform/TabbedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace colorlist {

namespace {

constexpr float TwipsPerInch = 1440.0f;

int Device(const QPrinter& printer, float twips)
{
    return KXGRID::RoundToInt32(double(twips) / double(PrinterPen::TwipsPerPixel(printer)));
}

// Both corners belong to the box, so equal coordinates still give one pixel: (5,10) to (105,10) is
// 101 wide and 1 high.
QRect BoxBetween(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

float PrinterPen::TwipsPerPixel(const QPrinter& printer) { return TwipsPerInch / float(printer.resolution()); }

QFont PrinterPen::CurrentFont() const
{
    // The flags override whatever weight, slant or underline the given font came with.
    QFont f = font_;
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

float PrinterPen::TextHeight(const QPrinter& printer, std::string_view text) const
{
    // Measured for the printer, as the screen's resolution would give other heights.
    const QFontMetrics metrics(CurrentFont(), &printer);
    return float(metrics.height() * TextLineCount(text)) * TwipsPerPixel(printer);
}

void PrinterPen::Print(QPainter* painter, const QPrinter& printer, std::string_view text)
{
    if (text.empty())
        return;
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFont f = CurrentFont();
    if (painter) {
        painter->setFont(f);
        painter->setPen(ToQColor(foreColor));
    }
    const float perPixel = TwipsPerPixel(printer);
    // The position goes in unrounded and the end comes back in device pixels, so texts printed one
    // after another gather no rounding to whole pixels here.
    const qreal endX = DrawTabbedText(painter, f, &printer, qreal(x / perPixel), qreal(y / perPixel), s);
    x = float(endX) * perPixel;
}

void PrinterPen::NewLine(const QPrinter& printer)
{
    x = 0;
    // The step is the line height under the flags set now, not those the line was printed with.
    y += TextHeight(printer, {});
}

// A level or upright line is a box a pixel wide, so that it covers the same
// device pixels at every resolution; only a slanted one is stroked.
void PrinterPen::Line(QPainter& painter, const QPrinter& printer, float x1, float y1, float x2, float y2,
                      KXGRID::Color color)
{
    const int px1 = Device(printer, x1), py1 = Device(printer, y1), px2 = Device(printer, x2),
              py2 = Device(printer, y2);
    // Compared after rounding: at 600 dpi, ends 1 twip apart in height fall on the same pixel row
    // and are filled as a level line.
    if (px1 == px2 || py1 == py2) {
        painter.fillRect(BoxBetween(px1, py1, px2, py2), ToQColor(color));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(color), 1));
    painter.drawLine(px1, py1, px2, py2);
    painter.restore();
}

void PrinterPen::FilledBox(QPainter& painter, const QPrinter& printer, float x1, float y1, float x2, float y2,
                           KXGRID::Color color)
{
    // The far edge is included: at 600 dpi, 0 to 240 twips covers pixels 0 to 100, which is 101 of
    // them.
    painter.fillRect(BoxBetween(Device(printer, x1), Device(printer, y1), Device(printer, x2), Device(printer, y2)),
                     ToQColor(color));
}

} // namespace colorlist
