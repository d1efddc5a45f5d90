/*
 * Keeps drawing calls as data and puts them through a painter later, as often as asked. Fill, Line
 * and Text append to one list, each with the area it may touch after its clip; Replay walks that
 * list in order, since later calls paint over earlier ones. Texts refer to their fonts by index,
 * so the font list may only be emptied together with the calls.
 */
#include "colorlist/platform/PictureRecording.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <utility>

namespace colorlist {

void PictureRecording::Begin(QRgb background)
{
    ForgetAll();
    active_ = true;
    background_ = background;
}

void PictureRecording::Stop()
{
    ForgetAll();
    active_ = false;
}

void PictureRecording::ForgetAll()
{
    // The capacity stays: the next page records as many calls again.
    calls_.clear();
    fonts_.clear();
    fontKey_ = nullptr;
}

void PictureRecording::Fill(const QRect& rect, const QColor& color, const QRect& clip)
{
    // The fill keeps its whole rectangle, and the clip is applied at replay; only the area is
    // trimmed. A fill of rows 0 to 99 under a clip of rows 20 to 39 has an area of rows 20 to 39.
    Call call{Kind::Fill, color, -1, clip, Within(rect, clip), rect, {}, {}, {}};
    calls_.push_back(std::move(call));
}

void PictureRecording::FillClip(const QRect& clip, const QColor& color)
{
    // This must come first: the new fill's area is the clip itself, so forgetting afterwards would
    // drop it too.
    Forget(clip);
    Fill(clip, color, clip);
}

void PictureRecording::Forget(const QRect& covered)
{
    // An opaque fill hides whatever lies wholly beneath it.
    std::erase_if(calls_, [&covered](const Call& call) { return covered.contains(call.area); });
}

void PictureRecording::Line(const QLine& line, const QColor& color, const QRect& clip)
{
    // The margin keeps the pixels at the line's ends inside the area Replay tests: (2,3) to (10,7)
    // gives columns 1 to 11 and rows 2 to 8.
    const QRect area = QRect(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1);
    Call call{Kind::Line, color, -1, clip, Within(area, clip), {}, line, {}, {}};
    calls_.push_back(std::move(call));
}

void PictureRecording::Text(std::shared_ptr<const Piece> piece, const QPointF& origin, const QRect& area,
                            const QColor& color, const void* fontKey, const QFont& font, const QRect& clip)
{
    // Only the last key is compared, so texts with keys A, A, B, A get the font indices 0, 0, 1,
    // 2. The test for an empty list makes the first text store its font even when its key is null.
    if (fontKey != fontKey_ || fonts_.empty()) {
        fonts_.push_back(font);
        fontKey_ = fontKey;
    }
    Call call{Kind::Text, color, int(fonts_.size()) - 1, clip, Within(area, clip), {}, {}, origin, std::move(piece)};
    calls_.push_back(std::move(call));
}

std::vector<QRect> PictureRecording::ThinFills(int thinPixels, const QRect& bounds) const
{
    std::vector<QRect> thin;
    for (const Call& call : calls_)
        if (call.kind == Kind::Fill && call.clip.isNull() && call.color.alpha() == 255
            && (call.rect.width() <= thinPixels || call.rect.height() <= thinPixels))
            thin.push_back(Intersection(call.rect, bounds));
    std::sort(thin.begin(), thin.end(), ThinBefore);
    return thin;
}

void PictureRecording::Replay(QPainter& painter, const QRect& within) const
{
    QRect clip;
    bool clipping = false;
    int font = -1;
    QColor pen;
    bool penSet = false;
    for (const Call& call : calls_) {
        // QRect's own test is a library call: this runs for every call.
        const QRect& a = call.area;
        // The edges are inclusive, and an empty area means the clip left nothing to draw.
        if (a.left() > within.right() || a.right() < within.left() || a.top() > within.bottom()
            || a.bottom() < within.top() || a.isEmpty())
            continue;
        // Until the first clipped call the clip the caller set stays in force; from then on it is
        // replaced or switched off.
        if (call.clip != clip || (!call.clip.isNull() && !clipping)) {
            clip = call.clip;
            clipping = !clip.isNull();
            if (clipping)
                painter.setClipRect(clip);
            else
                painter.setClipping(false);
        }
        switch (call.kind) {
        case Kind::Fill:
            painter.fillRect(call.rect, call.color);
            break;
        case Kind::Line:
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(call.color, 1));
            painter.drawLine(call.line);
            painter.restore();
            // The restore brought back the pen from before the line, so the next text sets its own
            // again.
            penSet = false;
            break;
        case Kind::Text:
            if (call.font != font) {
                painter.setFont(fonts_[size_t(call.font)]);
                font = call.font;
            }
            if (!penSet || call.color != pen) {
                painter.setPen(call.color);
                pen = call.color;
                penSet = true;
            }
            call.piece->DrawAt(painter, call.origin);
            break;
        }
    }
}

} // namespace colorlist
