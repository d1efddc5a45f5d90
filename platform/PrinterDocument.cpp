#include "colorlist/platform/PrinterDocument.h"

#include "colorlist/engine/Rounding.h"
#include "colorlist/platform/Colors.h"
#include "colorlist/platform/TabbedText.h"

#include <QFontMetrics>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace colorlist {

namespace {

constexpr float TwipsPerInch = 1440.0f;

QRect BoxBetween(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

PrinterDocument::PrinterDocument(QPrinter& printer, const QFont& font, std::function<bool(int)> wanted)
    : printer_(printer), font_(font), wanted_(std::move(wanted))
{
}

PrinterDocument::~PrinterDocument() { Finish(); }

float PrinterDocument::TwipsPerPixelX() const { return TwipsPerInch / float(printer_.resolution()); }
float PrinterDocument::TwipsPerPixelY() const { return TwipsPerPixelX(); }
float PrinterDocument::ScaleWidth() const { return float(printer_.width()) * TwipsPerPixelX(); }
float PrinterDocument::ScaleHeight() const { return float(printer_.height()) * TwipsPerPixelY(); }

int PrinterDocument::DeviceX(float twips) const
{
    return KXGRID::RoundToInt32(double(twips) / double(TwipsPerPixelX()));
}

int PrinterDocument::DeviceY(float twips) const
{
    return KXGRID::RoundToInt32(double(twips) / double(TwipsPerPixelY()));
}

QFont PrinterDocument::CurrentFont() const
{
    QFont f = font_;
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    return f;
}

float PrinterDocument::TextHeight(std::string_view text) const
{
    const QFontMetrics metrics(CurrentFont(), &printer_);
    return float(metrics.height() * TextLineCount(text)) * TwipsPerPixelY();
}

void PrinterDocument::Print(std::string_view text)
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

void PrinterDocument::NewLine()
{
    x_ = 0;
    y_ += TextHeight({});
}

void PrinterDocument::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (!Drawing())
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

void PrinterDocument::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    if (Drawing())
        painter_.fillRect(BoxBetween(DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2)), ToQColor(color));
}

// A document that could not begin stays failed: its later pages would land
// nowhere.
void PrinterDocument::NewPage()
{
    x_ = 0;
    y_ = 0;
    const int page = laidOut_++;
    drawing_ = !failed_ && (!wanted_ || wanted_(page));
    if (!drawing_)
        return;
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

bool PrinterDocument::Finish()
{
    if (painter_.isActive() && !painter_.end())
        Fail(PrintError::Kind::CannotFinishJob);
    return !failed_ && drawn_ > 0;
}

} // namespace colorlist
