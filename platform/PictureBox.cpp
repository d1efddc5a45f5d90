#include "colorlist/platform/PictureBox.h"

#include "colorlist/platform/PictureRecording.h"

#include "colorlist/platform/Colors.h"
#include "colorlist/platform/InputState.h"
#include "colorlist/platform/KeyCodes.h"
#include "colorlist/platform/TabbedText.h"
#include "colorlist/platform/WheelHook.h"

#include "colorlist/platform/ListFont.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Wheel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QStaticText>
#include <QHash>
#include <QKeyEvent>
#include <QTextLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <tuple>
#include <string>
#include <unordered_map>
#include <vector>

namespace colorlist {

namespace {

constexpr float TwipsPerInch = 1440.0f;
constexpr double MetresPerInch = 0.0254;


// A text at a far-off tab stop (near the 32-bit limit) lies beyond any
// image. Its pixel positions are kept within a quarter of the int range, so
// that they, and the sums of a few of them, stay representable and out of
// sight. Rounded down or up without the library calls the compiler makes of
// std::floor and std::ceil for a plain x86-64 build: they come several times
// with every printed text.
int FloorPixel(qreal position)
{
    constexpr qreal Far = qreal(std::numeric_limits<int>::max() / 4);
    const qreal p = std::clamp(position, -Far, Far);
    const int truncated = int(p);
    return truncated - (qreal(truncated) > p);
}

int CeilPixel(qreal position)
{
    constexpr qreal Far = qreal(std::numeric_limits<int>::max() / 4);
    const qreal p = std::clamp(position, -Far, Far);
    const int truncated = int(p);
    return truncated + (qreal(truncated) < p);
}

QRect BoxBetween(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

// A list prints the same few texts (brackets, labels, values) over and over,
// and Qt shapes a text anew on every drawText and every width measure. The
// face keeps, per print font, the metrics and the shaped glyphs of the texts
// it has printed, so that a redraw mostly blits cached glyphs.
struct PictureBox::Face {
    // Most rows of a long list are printed once, as a page is passed: a
    // text printed for the first time is drawn from its layout; printed
    // again, it takes its glyph runs out of the layout (a third of the work
    // of a new text) and lets the layout go; printed a third time, it is
    // prepared as a static text, which keeps Qt's own text items, where a
    // glyph run is made into one on every draw. Preparing shapes the text
    // once more, which only a text that keeps coming back repays.
    struct Shaped : PictureRecording::Piece {
        std::unique_ptr<QTextLayout> layout; // until printed again
        int prints = 0;
        QList<QGlyphRun> runs; // from the second print to the third
        QString source;
        QStaticText text; // from the third print on
        bool prepared = false;
        bool ink = false;     // any glyph shows: a text of blanks draws nothing
        qreal lineAscent = 0; // the glyphs' baseline below their origin
        qreal advance = 0;    // how far the print position moves

        void TakeRuns()
        {
            runs = layout->glyphRuns();
            source = layout->text();
            layout.reset();
            for (QGlyphRun& run : runs) {
                run.setUnderline(false);
                // The font's boxes of the glyphs' pixels: blanks have none.
                const QRawFont raw = run.rawFont();
                for (const quint32 glyph : run.glyphIndexes())
                    ink = ink || !raw.boundingRect(glyph).isEmpty();
            }
        }

        // plain: the face's font without the underline, which the face draws.
        void Prepare(const QFont& plain)
        {
            text.setText(source);
            text.setTextFormat(Qt::PlainText);
            text.setPerformanceHint(QStaticText::AggressiveCaching);
            text.prepare(QTransform(), plain);
            prepared = true;
            runs.clear();
            source.clear();
        }

        // Moves the text on to what its number of prints repays.
        void CountPrint(const QFont& plain)
        {
            prints = std::min(prints + 1, 3);
            if (layout && prints == 1)
                return;
            if (layout)
                TakeRuns();
            else if (!prepared && prints == 3)
                Prepare(plain);
        }

        // In the painter's pen; a static text also in its font, the face's
        // plain one.
        void DrawAt(QPainter& painter, const QPointF& origin) const override
        {
            if (layout)
                layout->draw(&painter, origin);
            else if (ink && prepared)
                painter.drawStaticText(origin, text);
            else if (ink)
                for (const QGlyphRun& run : runs)
                    painter.drawGlyphRun(origin, run);
        }
    };
    using ShapedPtr = std::shared_ptr<Shaped>;

    Face(const QFont& f, const QPaintDevice* device)
        : font(f), plain(WithoutUnderline(f)), metrics(f, device), ascent(QFontMetrics(f, device).ascent()),
          height(QFontMetrics(f, device).height()), tab(TabWidth(f, device)),
          underlineOffset(UnderlineOffset(metrics)), underlinePen(Qt::black, metrics.lineWidth(), Qt::SolidLine, Qt::FlatCap)
    {
    }

    static QFont WithoutUnderline(QFont f)
    {
        f.setUnderline(false);
        return f;
    }

    // Where Qt puts the underline of a text item below its baseline: the
    // font's underline position rounded up to the pixel centre below, kept
    // within the descent.
    static qreal UnderlineOffset(const QFontMetricsF& m)
    {
        qreal offset = std::ceil(m.underlinePos()) + 0.5;
        if (m.underlinePos() <= m.descent())
            offset = std::min(offset, m.descent() - 0.5);
        return offset;
    }

    // The underline as Qt draws it under a text item of that width. Drawn
    // here rather than by the glyph runs, which end it at the last glyph's
    // ink, take the slow way through a pen of their own each time, and on a
    // high-dpi image put it at twice its place.
    void Underline(QPainter& painter, qreal x, qreal width, qreal baseline, const QColor& color)
    {
        const qreal y = baseline + underlineOffset;
        if (painter.device()->devicePixelRatioF() != 1) {
            // Through a scaling painter Qt strokes the line smoothly over the
            // device pixels it partly covers; so must this, to look the same.
            underlinePen.setColor(color);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(underlinePen);
            painter.drawLine(QLineF(std::floor(x), y, std::floor(x + width), y));
            painter.restore();
            return;
        }
        const QRect box = UnderlineBox(x, width, baseline);
        if (!box.isEmpty())
            painter.fillRect(box, color);
    }

    // The underline's pixels on an image of the widget's own pixels.
    QRect UnderlineBox(qreal x, qreal width, qreal baseline) const
    {
        const qreal y = baseline + underlineOffset;
        const qreal half = std::max(underlinePen.widthF(), qreal(1)) / 2;
        const int top = int(std::ceil(y - half - 0.5));
        const int bottom = int(std::ceil(y + half - 0.5));
        const int left = FloorPixel(x);
        const int right = FloorPixel(x + width);
        if (right <= left || bottom <= top)
            return QRect();
        return QRect(left, top, right - left, bottom - top);
    }

    ShapedPtr ShapedText(const QString& piece, QPaintDevice* device)
    {
        if (auto it = shaped.constFind(piece); it != shaped.constEnd())
            return *it;
        // Rows are many and mostly distinct: the cache must not grow with
        // the list.
        if (shaped.size() >= MaxShaped)
            shaped.clear();
        auto s = std::make_shared<Shaped>();
        s->layout = std::make_unique<QTextLayout>(piece, font, device);
        QTextLayout& layout = *s->layout;
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        s->lineAscent = line.ascent();
        // The line's advance is the width QFontMetricsF measures, from the
        // same shaping: measuring again would shape the text a second time.
        s->advance = line.horizontalAdvance();
        // A layout draws its font's underline; the face draws its own.
        if (font.underline())
            s->TakeRuns();
        return *shaped.insert(piece, std::move(s));
    }

    // A printed text as it came, cut at its tabs: the pieces shaped, a tab
    // as no glyphs. Found by its own UTF-8 bytes, so that a text printed
    // before costs neither a conversion nor a copy.
    struct Segment {
        bool tab = false;
        ShapedPtr piece; // shared with the texts that have the same piece
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Printed = std::vector<Segment>;

    const Printed& PrintedText(std::string_view text, QPaintDevice* device)
    {
        if (auto it = printed.find(text); it != printed.end())
            return it->second;
        if (printed.size() >= size_t(MaxShaped))
            printed.clear();
        const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
        Printed segments;
        for (qsizetype start = 0;;) {
            qsizetype end = s.indexOf(QLatin1Char('\t'), start);
            if (end < 0)
                end = s.size();
            if (end > start)
                segments.push_back({false, ShapedText(s.mid(start, end - start), device)});
            if (end == s.size())
                break;
            segments.push_back({true, {}});
            start = end + 1;
        }
        return printed.emplace(std::string(text), std::move(segments)).first->second;
    }

    static constexpr qsizetype MaxShaped = 4096;
    std::unordered_map<std::string, Printed, StringHash, std::equal_to<>> printed;
    QFont font;
    QFont plain; // what the static texts are drawn in
    QFontMetricsF metrics;
    int ascent;
    int height;
    qreal tab;
    qreal underlineOffset;
    QPen underlinePen;
    QHash<QString, ShapedPtr> shaped;
};

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), recording_(std::make_unique<PictureRecording>())
{
    // Hover highlighting needs moves without a button; the arrow keys must
    // come here rather than move the focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(ListFont());
    persistent_ = NewImage(size());
}

PictureBox::~PictureBox()
{
    // The receiver forgets this surface before any of it goes.
    Relink(events_, nullptr);
    // The engine must not keep a hook on a window that is gone.
    if (KXGRID::ListWnd == this)
        KXGRID::UnhookList(this);
    if (KXGRID::ScrollWnd == this)
        KXGRID::UnhookScroll(this);
}

// ---- units ---------------------------------------------------------------

float PictureBox::TwipsPerPixelX() const { return TwipsPerInch / float(logicalDpiX()); }
float PictureBox::TwipsPerPixelY() const { return TwipsPerInch / float(logicalDpiY()); }

float PictureBox::UnitsPerPixelX() const { return scaleMode_ == KXGRID::ScaleTwips ? TwipsPerPixelX() : 1.0f; }
float PictureBox::UnitsPerPixelY() const { return scaleMode_ == KXGRID::ScaleTwips ? TwipsPerPixelY() : 1.0f; }

int PictureBox::PixelX(float units) const { return KXGRID::RoundToInt32(double(units) / double(UnitsPerPixelX())); }
int PictureBox::PixelY(float units) const { return KXGRID::RoundToInt32(double(units) / double(UnitsPerPixelY())); }

int16_t PictureBox::ScaleMode() const { return scaleMode_; }

void PictureBox::ScaleMode(int16_t mode)
{
    if (mode == KXGRID::ScaleTwips || mode == KXGRID::ScalePixels)
        scaleMode_ = mode;
}

float PictureBox::ScaleWidth() const { return float(width()) * UnitsPerPixelX(); }
float PictureBox::ScaleHeight() const { return float(height()) * UnitsPerPixelY(); }

float PictureBox::CurrentX() const { return x_ * UnitsPerPixelX(); }
void PictureBox::CurrentX(float x) { x_ = x / UnitsPerPixelX(); }
float PictureBox::CurrentY() const { return y_ * UnitsPerPixelY(); }
void PictureBox::CurrentY(float y) { y_ = y / UnitsPerPixelY(); }

// ---- text ----------------------------------------------------------------

PictureBox::Face& PictureBox::CurrentFace() const
{
    // Asked for several times per printed text: the last one answers at once
    // while the flags and the image stay.
    const int flags = (bold_ ? 1 : 0) | (italic_ ? 2 : 0) | (underline_ ? 4 : 0);
    if (currentFace_ && currentFaceFlags_ == flags && facesFitImage_)
        return *currentFace_;
    // Measured on the image: a new resolution needs new faces.
    if (!facesFitImage_) {
        if (persistent_.dotsPerMeterX() != facesDpm_.width() || persistent_.dotsPerMeterY() != facesDpm_.height()) {
            ForgetFaces();
            facesDpm_ = QSize(persistent_.dotsPerMeterX(), persistent_.dotsPerMeterY());
        }
        facesFitImage_ = true;
    }
    auto& face = faces_[size_t(flags)];
    if (!face) {
        QFont f = font();
        f.setBold(bold_);
        f.setItalic(italic_);
        f.setUnderline(underline_);
        face = std::make_unique<Face>(f, &persistent_);
    }
    currentFace_ = face.get();
    currentFaceFlags_ = flags;
    return *face;
}

void PictureBox::ForgetFaces() const
{
    painterFace_ = nullptr; // a new face may come at the same address
    currentFace_ = nullptr;
    for (auto& face : faces_)
        face.reset();
}

QFont PictureBox::PrintFont() const { return CurrentFace().font; }

float PictureBox::TextHeight(std::string_view text) const
{
    return float(CurrentFace().height * TextLineCount(text)) * UnitsPerPixelY();
}

void PictureBox::Print(std::string_view text)
{
    if (text.empty())
        return;
    if (Recording()) {
        PrintTabbed(text, nullptr);
        return;
    }
    QPainter& painter = TargetPainter(); // may refit the images, so before the face
    Face& face = CurrentFace();
    SetPainterColor(ToQColor(foreColor_));
    // A static text drawn in another font than it was prepared in is laid
    // out anew: the painter holds the face's.
    if (painterFace_ != &face) {
        painter.setFont(face.plain);
        painterFace_ = &face;
    }
    PrintTabbed(text, &painter);
}

// Tabs as in DrawTabbedText, with the glyphs from the face; into the
// painter, or, without one, into the recording.
void PictureBox::PrintTabbed(std::string_view text, QPainter* painter)
{
    Face& face = CurrentFace();
    const QColor color = ToQColor(foreColor_);
    const qreal baseline = qreal(y_) + face.ascent;
    const int h = face.height;
    const int top = FloorPixel(y_) - h;
    qreal x = x_;
    for (const Face::Segment& segment : face.PrintedText(text, &persistent_)) {
        if (segment.tab) {
            x = NextTabStop(x, face.tab);
            continue;
        }
        Face::Shaped& piece = *segment.piece;
        const QPointF origin(x, baseline - piece.lineAscent);
        piece.CountPrint(face.plain);
        if (painter) {
            piece.DrawAt(*painter, origin);
            if (underline_)
                face.Underline(*painter, x, piece.advance, baseline, color);
        } else {
            if (piece.layout || piece.ink) {
                // The ink may reach beyond the advance and the line
                // (italics, accents).
                const int left = FloorPixel(x) - h;
                const QRect area(left, top, CeilPixel(x + piece.advance) + 2 * h - left, 3 * h);
                recording_->Text(segment.piece, origin, area, color, &face, face.plain, clip_);
            }
            if (underline_)
                if (const QRect box = face.UnderlineBox(x, piece.advance, baseline); !box.isEmpty())
                    recording_->Fill(box, color, clip_);
        }
        x += piece.advance;
    }
    const int left = FloorPixel(std::min(qreal(x_), x)) - h;
    Drawn(QRect(left, top, CeilPixel(x) + 2 * h - left, 3 * h));
    x_ = float(x);
}

void PictureBox::NewLine()
{
    x_ = 0;
    y_ += float(CurrentFace().height);
}

void PictureBox::ForeColor(KXGRID::Color color) { foreColor_ = color; }
void PictureBox::FontBold(int16_t on) { bold_ = on != 0; }
void PictureBox::FontItalic(int16_t on) { italic_ = on != 0; }
void PictureBox::FontUnderline(int16_t on) { underline_ = on != 0; }

// ---- lines and boxes -----------------------------------------------------

void PictureBox::Line(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    const int px1 = PixelX(x1), py1 = PixelY(y1), px2 = PixelX(x2), py2 = PixelY(y2);
    if (Recording()) {
        if (px1 == px2 || py1 == py2)
            recording_->Fill(BoxBetween(px1, py1, px2, py2), ToQColor(color), clip_);
        else
            recording_->Line(QLine(px1, py1, px2, py2), ToQColor(color), clip_);
        Drawn(BoxBetween(px1, py1, px2, py2));
        return;
    }
    QPainter& painter = TargetPainter();
    if (px1 == px2 || py1 == py2) {
        // Straight lines as one-pixel boxes: exact on any device pixel ratio.
        painter.fillRect(BoxBetween(px1, py1, px2, py2), ToQColor(color));
    } else {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(ToQColor(color), 1));
        painter.drawLine(px1, py1, px2, py2);
        painter.restore();
    }
    Drawn(BoxBetween(px1, py1, px2, py2));
}

void PictureBox::FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color)
{
    const QRect box = BoxBetween(PixelX(x1), PixelY(y1), PixelX(x2), PixelY(y2));
    if (Recording())
        recording_->Fill(box, ToQColor(color), clip_);
    else
        TargetPainter().fillRect(box, ToQColor(color));
    Drawn(box);
}

void PictureBox::Cls()
{
    x_ = 0;
    y_ = 0;
    if (!clip_.isNull()) {
        if (Recording())
            recording_->FillClip(clip_, ToQColor(backColor_));
        else
            TargetPainter().fillRect(clip_, ToQColor(backColor_));
        Drawn(clip_);
        return;
    }
    EndPainting();
    FitImagesToWidget();
    if (!autoRedraw_) {
        Flatten();
        screen_.fill(ToQColor(backColor_));
        DrawnAll();
        return;
    }
    if (!BandsFitImage()) {
        // Kept as drawn only where a row of the image is a row of the widget.
        Flatten();
        persistent_.fill(ToQColor(backColor_));
        drawnBands_.clear();
        drawnThin_.clear();
        DrawnAll();
        return;
    }
    // A whole new picture: recorded, and drawn into the image only when its
    // pixels are asked for. What the image shows now stays described by its
    // bands, so that it is then refilled where it was drawn on only.
    if (!recording_->Active()) {
        imageBands_.swap(drawnBands_);
        imageThin_.swap(drawnThin_);
        imageClearedColor_ = clearedColor_;
    }
    recording_->Begin(ToQColor(backColor_).rgba());
    recordedSize_ = size();
    DrawnAll();
    // Nothing drawn: an empty span that any drawn one replaces.
    drawnBands_.assign(BandCount(persistent_.height()),
                       {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()});
    drawnThin_.clear();
    clearedColor_ = backColor_;
}

bool PictureBox::BandsFitImage() const
{
    return persistent_.depth() == 32 && persistent_.devicePixelRatio() == 1 && persistent_.width() == width();
}

bool PictureBox::Recording()
{
    if (!recording_->Active())
        return false;
    // A new size or too many calls: on in the image.
    if (recordedSize_ != size() || recording_->Full()) {
        Flatten();
        return false;
    }
    return true;
}

// The kept image is drawn when its pixels are first asked for: refilled
// where the picture before was drawn on, then the recorded calls.
void PictureBox::Flatten() const
{
    if (!recording_->Active())
        return;
    auto& self = const_cast<PictureBox&>(*this);
    QImage& image = self.persistent_;
    const QRgb back = recording_->Background();
    if (imageBands_.size() == BandCount(image.height()) && ToQColor(imageClearedColor_).rgba() == back
        && BandsFitImage())
        self.RefillDrawn(image, back, imageBands_, imageThin_, recording_->ThinFills(ThinPixels, rect()));
    else
        image.fill(QColor::fromRgb(back));
    {
        QPainter painter(&image);
        recording_->Replay(painter, image.rect());
    }
    recording_->Stop();
    self.imageBands_.clear();
    self.imageThin_.clear();
}

size_t PictureBox::BandCount(int imageHeight)
{
    return size_t((imageHeight + DrawnBandRows - 1) / DrawnBandRows);
}

void PictureBox::RecordDrawn(const QRect& logicalRect)
{
    // The rectangle lies within the widget, whose rows are the image's.
    if ((logicalRect.height() <= ThinPixels || logicalRect.width() <= ThinPixels)
        && drawnThin_.size() < MaxThinKept) {
        drawnThin_.push_back(logicalRect);
        return;
    }
    const int last = std::min(logicalRect.bottom() / DrawnBandRows, int(drawnBands_.size()) - 1);
    const int l = logicalRect.left(), r = logicalRect.right() + 1;
    for (int band = logicalRect.top() / DrawnBandRows; band <= last; ++band) {
        auto& [left, right] = drawnBands_[size_t(band)];
        left = std::min(left, l);
        right = std::max(right, r);
    }
}

void PictureBox::RefillDrawn(QImage& image, uint pixel, const std::vector<std::pair<int, int>>& bands,
                             const std::vector<QRect>& thin, const std::vector<QRect>& drawnAgain)
{
    // Copied from one cleared row: the C library's copy is as fast as a fill
    // gets, whatever the compiler made of a loop here.
    if (clearRow_.size() != size_t(image.width()) || (!clearRow_.empty() && clearRow_.front() != pixel))
        clearRow_.assign(size_t(image.width()), pixel);
    // The image's rows found once: each scanLine call checks the image for
    // sharing, a twentieth of a redraw when asked for every row.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto refill = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            std::memcpy(reinterpret_cast<uint*>(bits + y * stride) + left, clearRow_.data(),
                        size_t(right - left) * sizeof(uint));
    };
    for (size_t band = 0; band < bands.size(); ++band) {
        const auto [left, right] = bands[band];
        if (left < right) {
            const int top = int(band) * DrawnBandRows;
            refill(top, std::min(top + DrawnBandRows, image.height()), left, right);
        }
    }
    for (const QRect& r : thin) {
        // A separator or tab-stop line where the new picture has one too.
        if (std::binary_search(drawnAgain.begin(), drawnAgain.end(), r, PictureRecording::ThinBefore))
            continue;
        const QRect within = r & image.rect();
        refill(within.top(), within.bottom() + 1, within.left(), within.right() + 1);
    }
}

bool PictureBox::ScrollPicture(float dy)
{
    const int logical = PixelY(dy);
    const qreal ratio = devicePixelRatioF();
    const qreal device = logical * ratio;
    if (!autoRedraw_ || logical == 0 || device != std::floor(device) || std::abs(logical) >= height())
        return false;
    EndPainting();
    FitImagesToWidget();
    Flatten();
    drawnBands_.clear(); // the moved rows and the ones left behind: a full clear next
    const int shift = int(device);
    const qsizetype line = persistent_.bytesPerLine();
    const int kept = persistent_.height() - std::abs(shift);
    uchar* bits = persistent_.bits();
    if (shift < 0)
        std::memmove(bits, bits + line * -shift, size_t(line * kept));
    else
        std::memmove(bits + line * shift, bits, size_t(line * kept));
    // The window moves its pixels too and repaints only what that uncovers;
    // a paint still to come would no longer cover what it was asked for.
    if (pendingUpdate_.isEmpty()) {
        scroll(0, logical);
    } else {
        update();
        pendingUpdate_ = rect();
        pendingIsBox_ = true;
        pendingBox_ = rect();
    }
    return true;
}

void PictureBox::ClipRows(float top, float bottom)
{
    const int t = PixelY(top), b = PixelY(bottom);
    clip_ = QRect(0, t, width(), std::max(b - t, 0));
    if (clip_.isNull())
        clip_ = QRect(0, t, 0, 0);
    if (!Recording())
        TargetPainter().setClipRect(clip_);
}

void PictureBox::Unclip()
{
    clip_ = QRect();
    if (painter_.isActive())
        painter_.setClipping(false);
}

void PictureBox::BackColor(KXGRID::Color color) { backColor_ = color; }

// ---- persistent and screen images ----------------------------------------

void PictureBox::AutoRedraw(bool on)
{
    if (on == autoRedraw_)
        return;
    EndPainting();
    if (on) {
        // What was drawn with AutoRedraw off reaches the screen now, before
        // the persistent image takes over for the paints to come.
        if (screenDrawn_ && isVisible())
            repaint();
        autoRedraw_ = true;
        screen_ = QImage();
        screenDrawn_ = false;
    } else {
        Flatten();
        screen_ = persistent_.copy();
        screenDrawn_ = false;
        autoRedraw_ = false;
    }
}

const QImage& PictureBox::PersistentImage() const
{
    EndPainting();
    Flatten();
    return persistent_;
}

const QImage& PictureBox::ShownImage() const
{
    EndPainting();
    Flatten();
    return autoRedraw_ ? persistent_ : screen_;
}

QPainter& PictureBox::TargetPainter()
{
    // Within one drawing only a resize can change the image, and asking the
    // screen for its pixel ratio on every call costs more than the drawing.
    if (painter_.isActive() && painterSize_ == size())
        return painter_;
    Flatten();
    QImage& image = Target();
    if (!painter_.isActive()) {
        painter_.begin(&image);
        painterColor_ = QColor();
        painterFace_ = nullptr;
        painterSize_ = size();
        if (!clip_.isNull())
            painter_.setClipRect(clip_);
    }
    return painter_;
}

void PictureBox::SetPainterColor(const QColor& color)
{
    if (color == painterColor_)
        return;
    // A kept pen: setPen with a colour allocates a new pen on every call.
    painterPen_.setColor(color);
    painter_.setPen(painterPen_);
    painterColor_ = color;
}

void PictureBox::EndPainting() const
{
    if (painter_.isActive())
        painter_.end();
}

QImage& PictureBox::Target()
{
    // A hidden widget hears of its new size only when shown; drawing before
    // that must already cover the new size.
    FitImagesToWidget();
    return autoRedraw_ ? persistent_ : screen_;
}

void PictureBox::Drawn(const QRect& drawnRect)
{
    // Within the widget, so that a whole-widget paint covers every later one.
    const QRect logicalRect = Intersection(clip_.isNull() ? drawnRect : Intersection(drawnRect, clip_), rect());
    if (logicalRect.isEmpty())
        return;
    if (!autoRedraw_)
        screenDrawn_ = true;
    else if (!drawnBands_.empty())
        RecordDrawn(logicalRect);
    // A paint already asked for covers it; asking Qt again costs more than
    // a short text takes to draw. After a clear that is the whole widget,
    // for every text of the page: told without asking the region.
    const QRect& box = pendingBox_;
    if (pendingIsBox_ && logicalRect.left() >= box.left() && logicalRect.right() <= box.right()
        && logicalRect.top() >= box.top() && logicalRect.bottom() <= box.bottom())
        return;
    if (pendingUpdate_.boundingRect().contains(logicalRect)
        && (pendingUpdate_.rectCount() == 1 || QRegion(logicalRect).subtracted(pendingUpdate_).isEmpty()))
        return;
    pendingUpdate_ += logicalRect;
    pendingIsBox_ = pendingUpdate_.rectCount() == 1;
    pendingBox_ = pendingUpdate_.boundingRect();
    update(logicalRect);
}

void PictureBox::DrawnAll()
{
    Drawn(rect());
}

QSize PictureBox::NewImageSize(const QSize& logicalSize, qreal ratio)
{
    return QSize(std::max(1, int(std::ceil(logicalSize.width() * ratio))),
                 std::max(1, int(std::ceil(logicalSize.height() * ratio))));
}

QImage PictureBox::NewImage(const QSize& logicalSize) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(NewImageSize(logicalSize, ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Text drawn into the image must measure as it does on the widget.
    image.setDotsPerMeterX(int(std::lround(logicalDpiX() / MetresPerInch)));
    image.setDotsPerMeterY(int(std::lround(logicalDpiY() / MetresPerInch)));
    image.fill(ToQColor(backColor_));
    return image;
}

void PictureBox::FitImagesToWidget()
{
    const qreal ratio = devicePixelRatioF();
    const QSize wanted = NewImageSize(size(), ratio);
    if (persistent_.size() == wanted && persistent_.devicePixelRatio() == ratio
        && (screen_.isNull() || screen_.size() == wanted))
        return;
    EndPainting();
    Flatten();
    drawnBands_.clear();
    const QImage fresh = NewImage(size());
    auto refit = [&fresh](QImage& image) {
        if (image.isNull() || (image.size() == fresh.size() && image.devicePixelRatio() == fresh.devicePixelRatio()))
            return;
        QImage grown = fresh;
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), image);
        painter.end();
        image = grown;
    };
    refit(persistent_);
    refit(screen_);
    facesFitImage_ = false; // the image's resolution may be another
}

void PictureBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        ForgetFaces();
    QWidget::changeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    // An exception must not leave a paint event: Qt would end the program
    // with every unsaved style of the user. Memory running out while the
    // pending drawing is flushed leaves the picture as the last paint showed
    // it, and the next paint tries again.
    try {
        FitImagesToWidget(); // also after a move to a screen of another pixel ratio
        EndPainting();
        pendingUpdate_ = QRegion();
        pendingIsBox_ = false;
        if (autoRedraw_ && recording_->Active()) {
            // A few rows at a time (a highlight moving, a tool tip gone) are
            // copied from the image sooner than every call is looked at:
            // the page is drawn into it once, and later paints copy.
            const QRect asked = event->region().boundingRect();
            if (qint64(asked.width()) * asked.height() * 2 >= qint64(width()) * height()) {
                PaintRecording(event->region());
                return;
            }
            Flatten();
        }
        // Only what was asked for: after a scroll that is a few strips.
        const QImage& image = ShownImage();
        const qreal ratio = image.devicePixelRatio();
        QPainter painter(this);
        if (autoRedraw_ && DrawnKnown()) {
            PaintFromDrawn(painter, event->region());
            return;
        }
        for (const QRect& r : event->region())
            painter.drawImage(r, image, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    } catch (const std::exception&) {
    }
}

// A picture recorded since its clear goes straight into the window, as a
// view that keeps no picture paints: no image drawn first and copied after.
void PictureBox::PaintRecording(const QRegion& region) const
{
    QPainter painter(const_cast<PictureBox*>(this));
    const QColor back = QColor::fromRgb(recording_->Background());
    for (const QRect& area : region)
        painter.fillRect(area, back);
    recording_->Replay(painter, region.boundingRect());
}

bool PictureBox::DrawnKnown() const
{
    return drawnBands_.size() == BandCount(persistent_.height()) && persistent_.devicePixelRatio() == 1
        && persistent_.width() == width();
}

// Beyond what was drawn since the last clear the picture is the clear's
// colour: filling the window with it and copying only what was drawn spares
// reading most of the 8 MB a copy of the whole picture reads.
void PictureBox::PaintFromDrawn(QPainter& painter, const QRegion& region) const
{
    // The bands and thin pieces, those one above the other with the same
    // left and right joined (a band's neighbours, a separator's pair).
    std::vector<QRect> drawn;
    drawn.reserve(drawnBands_.size() + drawnThin_.size());
    for (size_t band = 0; band < drawnBands_.size(); ++band) {
        const auto [left, right] = drawnBands_[band];
        if (left < right)
            drawn.emplace_back(left, int(band) * DrawnBandRows, right - left, DrawnBandRows);
    }
    drawn.insert(drawn.end(), drawnThin_.begin(), drawnThin_.end());
    std::sort(drawn.begin(), drawn.end(), [](const QRect& a, const QRect& b) {
        return std::tuple(a.left(), a.right(), a.top()) < std::tuple(b.left(), b.right(), b.top());
    });
    std::vector<QRect> joined;
    for (const QRect& r : drawn) {
        if (!joined.empty() && joined.back().left() == r.left() && joined.back().right() == r.right()
            && r.top() <= joined.back().bottom() + 1)
            joined.back().setBottom(std::max(joined.back().bottom(), r.bottom()));
        else
            joined.push_back(r);
    }
    const QColor back = ToQColor(clearedColor_);
    for (const QRect& area : region) {
        painter.fillRect(area, back);
        for (const QRect& r : joined) {
            const QRect part = r & area;
            if (!part.isEmpty())
                painter.drawImage(part.topLeft(), persistent_, part);
        }
    }
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    FitImagesToWidget();
    if (events_)
        events_->OnResize();
}

// ---- pointer, tool tip, focus --------------------------------------------

void PictureBox::MousePointer(int16_t shape)
{
    const Qt::CursorShape wanted = shape == KXGRID::PointerSizeWE ? Qt::SizeHorCursor : Qt::ArrowCursor;
    if (cursor().shape() != wanted)
        setCursor(wanted);
}

void PictureBox::ToolTipText(const std::string& text)
{
    const QString plain = QString::fromStdString(text);
    if (plain == toolTipPlain_)
        return;
    toolTipPlain_ = plain;
    // Qt guesses whether a tool tip is rich text; a row such as "<b>5</b>"
    // must show as typed, so it goes in as escaped markup. Qt word-wraps rich
    // tips wherever it can; preformatted lines break only where the text has
    // its own line ends.
    if (plain.isEmpty()) {
        setToolTip(QString());
        return;
    }
    QStringList lines = plain.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    setToolTip(QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) +
               QStringLiteral("</p>"));
}

void PictureBox::SetFocus() { setFocus(Qt::OtherFocusReason); }

KXGRID::WheelWindow* PictureBox::hWnd() { return this; }

void PictureBox::SetEvents(KXGRID::SurfaceEvents* events) { Relink(events_, events); }

// ---- input ---------------------------------------------------------------

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const int16_t shift = ShiftState(event->modifiers());
    // Every key goes down, whether or not it has a key code of its own.
    if (events_)
        events_->OnKeyDown(VirtualKeyCode(event->key(), event->modifiers(), event->text()), shift);
    // The key down's receiver may have switched the events off.
    if (const int16_t typed = TypedCharCode(event->key(), event->text()); typed >= 0 && events_)
        events_->OnKeyPress(typed);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (!events_)
        return;
    const QPointF p = event->position();
    events_->OnMouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()),
                         float(p.x()) * UnitsPerPixelX(), float(p.y()) * UnitsPerPixelY());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!events_)
        return;
    const QPointF p = event->position();
    events_->OnMouseMove(ButtonCode(event->buttons()), ShiftState(event->modifiers()),
                         float(p.x()) * UnitsPerPixelX(), float(p.y()) * UnitsPerPixelY());
}

// Qt delivers the release of a press made here even when the pointer has
// left the widget meanwhile, at a position outside it.
void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!events_)
        return;
    const QPointF p = event->position();
    events_->OnMouseUp(ButtonCode(event->button()), ShiftState(event->modifiers()),
                       float(p.x()) * UnitsPerPixelX(), float(p.y()) * UnitsPerPixelY());
}

// ---- wheel hook ----------------------------------------------------------

void PictureBox::InstallWheelHook()
{
    if (!hook_)
        hook_ = std::make_unique<WheelHook>(this, this, WheelHook::OwnWheel::RunsUnlessSwallowed);
}

void PictureBox::RemoveWheelHook() { hook_.reset(); }

void PictureBox::SendKeyDown(int16_t keyCode)
{
    if (events_)
        events_->OnKeyDown(keyCode, 0);
}

void PictureBox::SendLineScroll(int16_t) {}

} // namespace colorlist
