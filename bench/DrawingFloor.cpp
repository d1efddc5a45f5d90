/*
 * Runs DrawList once against a recording surface, which turns printed texts, lines and boxes into
 * entries in the floor's lists, with steps_ keeping their common order. Later drawings replay
 * steps_ through one painter, so the measuring is done only while recording. One widget shows the
 * replay by way of an image, the other replays straight into its window. Both hold the floor by
 * reference, so it must outlive them.
 */
#include "DrawingFloor.h"

#include "colorlist/engine/Drawing.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Style.h"
#include "colorlist/platform/Colors.h"
#include "colorlist/platform/TabbedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace colorlist;

namespace bench {

// A surface that draws nothing: it measures as the picture box does and
// writes down what the list asks to be drawn.
class FloorRecorder : public KXGRID::Surface {
public:
    FloorRecorder(DrawingFloor& floor, const colorlist::PictureBox& box)
        : floor_(floor), device_(box.PersistentImage()), base_(box.font()),
          width_(float(box.width())), height_(float(box.height()))
    {
    }

    float ScaleWidth() const override { return width_; }
    float ScaleHeight() const override { return height_; }
    float TextHeight(std::string_view text) const override
    {
        return float(QFontMetrics(CurrentFont(), &device_).height() * colorlist::TextLineCount(text));
    }
    float CurrentX() const override { return x_; }
    void CurrentX(float x) override { x_ = x; }
    float CurrentY() const override { return y_; }
    void CurrentY(float y) override { y_ = y; }

    void Print(std::string_view text) override
    {
        const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
        const QFont font = CurrentFont();
        // The underline is recorded as a box of its own, so it is taken off the font here; left
        // on, it would be drawn twice.
        QFont plain = font;
        plain.setUnderline(false);
        const QFontMetricsF metrics(font, &device_);
        const qreal baseline = qreal(y_) + QFontMetrics(font, &device_).ascent();
        const qreal tab = colorlist::TabWidth(font, &device_);
        qreal x = x_;
        // Each round records the piece up to the next tab, then jumps to the tab stop. Empty
        // pieces record nothing but the jump still counts: "a\t\tb" records two texts with two
        // jumps between them, and a trailing tab moves x too.
        for (qsizetype start = 0;;) {
            qsizetype end = s.indexOf(QLatin1Char('\t'), start);
            if (end < 0)
                end = s.size();
            if (end > start) {
                const QString piece = s.mid(start, end - start);
                const qreal advance = metrics.horizontalAdvance(piece);
                // A static text is placed by its top left corner, not its baseline, so the ascent
                // of the laid-out line is taken off to bring the glyphs down onto the shared
                // baseline.
                AddText(piece, plain, QPointF(x, baseline - LineAscent(piece, font)));
                if (underline_)
                    AddUnderline(metrics, x, advance, baseline);
                x += advance;
            }
            if (end == s.size())
                break;
            x = colorlist::NextTabStop(x, tab);
            start = end + 1;
        }
        // Only x moves on, so the next Print continues on the same line until NewLine.
        x_ = float(x);
    }
    void NewLine() override
    {
        x_ = 0;
        y_ += float(QFontMetrics(CurrentFont(), &device_).height());
    }
    void Line(float x1, float y1, float x2, float y2, KXGRID::Color color) override
    {
        // The list draws only straight lines, as one-pixel boxes.
        FilledBox(x1, y1, x2, y2, color);
    }
    void FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color) override
    {
        const int px1 = KXGRID::RoundToInt32(x1), py1 = KXGRID::RoundToInt32(y1);
        const int px2 = KXGRID::RoundToInt32(x2), py2 = KXGRID::RoundToInt32(y2);
        // The corners may come in either order, and a QRect made of two points includes both: (2,
        // 5) to (2, 9) is 1 pixel wide and 5 high.
        AddBox(QRect(QPoint(std::min(px1, px2), std::min(py1, py2)), QPoint(std::max(px1, px2), std::max(py1, py2))),
               colorlist::ToQColor(color));
    }
    void ForeColor(KXGRID::Color color) override { color_ = color; }
    void FontBold(int16_t on) override { bold_ = on != 0; }
    void FontItalic(int16_t on) override { italic_ = on != 0; }
    void FontUnderline(int16_t on) override { underline_ = on != 0; }

    int16_t ScaleMode() const override { return KXGRID::ScalePixels; }
    void ScaleMode(int16_t) override {}
    void Cls() override
    {
        // Records no step; the background fill belongs to the drawing.
        x_ = y_ = 0;
    }
    void BackColor(KXGRID::Color) override {}
    void AutoRedraw(bool) override {}
    void MousePointer(int16_t) override {}
    void ToolTipText(const std::string&) override {}
    void SetFocus() override {}
    KXGRID::WheelWindow* hWnd() override { return nullptr; }
    void SetEvents(KXGRID::SurfaceEvents*) override {}

private:
    QFont CurrentFont() const
    {
        // Starts from the box's font each time, so switching a property off brings back a plain
        // font.
        QFont f = base_;
        f.setBold(bold_);
        f.setItalic(italic_);
        f.setUnderline(underline_);
        return f;
    }

    // Where the glyphs' line begins above their baseline, as laid out.
    qreal LineAscent(const QString& piece, const QFont& font) const
    {
        QTextLayout layout(piece, font, const_cast<QImage*>(&device_));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Far wider than a printed piece, so the text stays on this one line.
        line.setLineWidth(1e6);
        layout.endLayout();
        return line.ascent();
    }

    void AddText(const QString& piece, const QFont& font, QPointF topLeft)
    {
        // A font not yet listed gets the index just past the end, which is where push_back then
        // puts it.
        int fontIndex = int(std::find(floor_.fonts_.begin(), floor_.fonts_.end(), font) - floor_.fonts_.begin());
        if (fontIndex == int(floor_.fonts_.size()))
            floor_.fonts_.push_back(font);
        QStaticText text(piece);
        // Without this Qt would guess the format, and a row holding markup could be drawn as rich
        // text.
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        // Does the layout while recording, so that the first drawing does not pay for it.
        text.prepare(QTransform(), font);
        // The step takes the list's size as its index, so it must be written before the text is
        // added.
        floor_.steps_.push_back({true, int(floor_.texts_.size())});
        floor_.texts_.push_back({std::move(text), topLeft, fontIndex, colorlist::ToQColor(color_)});
    }

    void AddBox(QRect rect, QColor color)
    {
        floor_.steps_.push_back({false, int(floor_.boxes_.size())});
        floor_.boxes_.push_back({rect, color});
    }

    // The underline the picture box draws under a text item.
    void AddUnderline(const QFontMetricsF& m, qreal x, qreal width, qreal baseline)
    {
        qreal offset = std::ceil(m.underlinePos()) + 0.5;
        // Keeps the line within the descent when the font's own underline position lies within it.
        if (m.underlinePos() <= m.descent())
            offset = std::min(offset, m.descent() - 0.5);
        const qreal y = baseline + offset;
        const qreal half = std::max(m.lineWidth(), qreal(1)) / 2;
        // With baseline 12, underline position 1.2, descent 4 and line width 0.8, offset is 2.5
        // and y 14.5; half is 0.5, so top is 14 and bottom 15, a line one pixel thick.
        const int top = int(std::ceil(y - half - 0.5)), bottom = int(std::ceil(y + half - 0.5));
        const int left = int(std::floor(x)), right = int(std::floor(x + width));
        if (right > left && bottom > top)
            AddBox(QRect(left, top, right - left, bottom - top), colorlist::ToQColor(color_));
    }

    DrawingFloor& floor_;
    const QImage& device_;
    QFont base_;
    float width_, height_;
    float x_ = 0, y_ = 0;
    KXGRID::Color color_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
};

DrawingFloor::DrawingFloor(const colorlist::PictureBox& box, const std::vector<std::string>& rows,
                           const std::string& separator, int32_t StyleIndex, int32_t v)
    : prototype_(box.PersistentImage()), back_(colorlist::ToQColor(KXGRID::StyleAt(StyleIndex).GridBackColor))
{
    // The recorder is needed only for this call; what it wrote stays in the floor's lists.
    FloorRecorder recorder(*this, box);
    KXGRID::DrawList(v, rows, separator, StyleIndex, recorder);
}

QImage DrawingFloor::NewImage() const
{
    // Copying the box's image carries over its size, format and resolution; the fill then replaces
    // its content.
    QImage image = prototype_.copy();
    image.fill(back_);
    return image;
}

void DrawingFloor::Draw(QImage& image) const
{
    image.fill(back_);
    QPainter painter(&image);
    Paint(painter);
}

void DrawingFloor::Paint(QPainter& painter) const
{
    // No text has font -1, and a default QColor is invalid and unequal to a valid one, so the
    // first text sets both. After that the painter is touched only on a change.
    int font = -1;
    QColor pen;
    for (const Step& step : steps_) {
        if (!step.isText) {
            painter.fillRect(boxes_[size_t(step.index)].rect, boxes_[size_t(step.index)].color);
            continue;
        }
        const Text& t = texts_[size_t(step.index)];
        if (t.font != font)
            painter.setFont(fonts_[size_t(font = t.font)]);
        if (t.color != pen)
            painter.setPen(pen = t.color);
        painter.drawStaticText(t.topLeft, t.text);
    }
}

FloorWidget::FloorWidget(const DrawingFloor& floor, QSize size) : floor_(floor), image_(floor.NewImage())
{
    // Qt then does not clear the widget before a paint, so paintEvent has to cover the area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(size);
}

void FloorWidget::RedrawOnScreen()
{
    floor_.Draw(image_);
    // Paints at once, where update() would only queue a paint, so the caller's timing includes it.
    repaint();
}

void FloorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

} // namespace bench

namespace bench {

DirectFloorWidget::DirectFloorWidget(const DrawingFloor& floor, QSize size) : floor_(floor)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(size);
}

void DirectFloorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Paint does no fill, and the opaque attribute keeps Qt from doing one, so without this line
    // old pixels would show between the texts.
    painter.fillRect(rect(), floor_.Background());
    floor_.Paint(painter);
}

} // namespace bench
