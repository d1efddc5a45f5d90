/*
 * Turns drawing calls given in twips into painting on a QPrinter, keeping position, font flags and
 * colour between calls. The painter starts with the first wanted page, not at construction; text
 * on skipped pages is still measured, so the position moves as if it were drawn. The first failure
 * is kept, and no page is begun after it.
 */
#include "DocumentPrinter.h"

#include "colorlist/engine/Rounding.h"
#include "colorlist/platform/Colors.h"
#include "colorlist/platform/TabbedText.h"

#include <QFontMetrics>
#include <QPrinter>

#include <algorithm>
#include <utility>

using namespace colorlist;

namespace {

constexpr float TwipsPerInch = 1440.0f;

// A QRect made from two points includes both corners, so equal coordinates still give one pixel: x
// from 10 to 10 is 1 wide, from 10 to 12 is 3.
QRect BoxBetween(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

DocumentPrinter::DocumentPrinter(QPrinter& printer, const QFont& font, std::function<bool(int)> Wanted)
    : printer_(printer), font_(font), wanted_(std::move(Wanted))
{
}

// The printer is held by reference and must outlive this object, since the document may end only
// here.
DocumentPrinter::~DocumentPrinter() { Finish(); }

float DocumentPrinter::TwipsPerPixelX() const { return TwipsPerInch / float(printer_.resolution()); }
float DocumentPrinter::TwipsPerPixelY() const { return TwipsPerPixelX(); }
float DocumentPrinter::ScaleWidth() const { return float(printer_.width()) * TwipsPerPixelX(); }
float DocumentPrinter::ScaleHeight() const { return float(printer_.height()) * TwipsPerPixelY(); }

// At 600 dots per inch a pixel is 2.4 twips, so 1440 twips become pixel 600.
int DocumentPrinter::DeviceX(float twips) const
{
    return KXGRID::RoundToInt32(double(twips) / double(TwipsPerPixelX()));
}
int DocumentPrinter::DeviceY(float twips) const
{
    return KXGRID::RoundToInt32(double(twips) / double(TwipsPerPixelY()));
}

QFont DocumentPrinter::CurrentFont() const
{
    QFont f = font_;
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    return f;
}

float DocumentPrinter::TextHeight(std::string_view text) const
{
    const QFontMetrics metrics(CurrentFont(), &printer_);
    return float(metrics.height() * TextLineCount(text)) * TwipsPerPixelY();
}

void DocumentPrinter::Print(std::string_view text)
{
    if (text.empty())
        return;
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFont f = CurrentFont();
    QPainter* painter = Drawing() ? &painter_ : nullptr;
    if (painter) {
        painter->setFont(f);
        painter->setPen(ToQColor(foreColor_));
    }
    const qreal endX =
        DrawTabbedText(painter, f, &printer_, qreal(x_ / TwipsPerPixelX()), qreal(y_ / TwipsPerPixelY()), s);
    x_ = float(endX) * TwipsPerPixelX();
}

void DocumentPrinter::NewLine()
{
    x_ = 0;
    y_ += TextHeight({});
}

void DocumentPrinter::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (!Drawing())
        return;
    const int px1 = DeviceX(x1), py1 = DeviceY(y1), px2 = DeviceX(x2), py2 = DeviceY(y2);
    // Tested on the rounded pixels, so a line whose ends fall into one row or column becomes a
    // one-pixel bar.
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

void DocumentPrinter::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (Drawing())
        painter_.fillRect(BoxBetween(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2)), ToQColor(color));
}

// Each page of the print command is a job that opens with NewPage and ends
// with EndDoc; here each becomes the next page of one document.
void DocumentPrinter::NewPage()
{
    x_ = 0;
    y_ = 0;
    // Skipped pages use up a number too, so wanted_ is asked about positions in the whole list.
    const int page = pages_++;
    pageWanted_ = !wanted_ || wanted_(page);
    if (!pageWanted_ || !failure_.isEmpty())
        return;
    // Beginning to paint opens the first page itself; newPage is called only from the second drawn
    // page on, so skipped pages leave no blank sheets.
    if (!painter_.isActive()) {
        if (!painter_.begin(&printer_)) {
            failure_ = QStringLiteral("Не удалось начать печать.");
            return;
        }
    } else if (!printer_.newPage()) {
        failure_ = QStringLiteral("Не удалось начать новую страницу.");
        return;
    }
    ++drawn_;
}

void DocumentPrinter::EndDoc() { pageWanted_ = false; }

bool DocumentPrinter::Finish()
{
    // A second call finds the painter inactive and repeats the result, so the destructor may
    // follow an explicit call.
    if (painter_.isActive() && !painter_.end() && failure_.isEmpty())
        failure_ = QStringLiteral("Не удалось завершить печать.");
    return failure_.isEmpty();
}
