/// \file
/// What was drawn on a picture box since its last full clear, kept as the
/// drawing calls themselves, so that a paint can put them straight into the
/// window and the kept image is drawn only when someone needs its pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QLine>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace colorlist {

// QRect's own & is a library call; this one comes with every drawing call.
inline QRect Intersection(const QRect& a, const QRect& b)
{
    const int left = a.left() > b.left() ? a.left() : b.left();
    const int top = a.top() > b.top() ? a.top() : b.top();
    const int right = a.right() < b.right() ? a.right() : b.right();
    const int bottom = a.bottom() < b.bottom() ? a.bottom() : b.bottom();
    if (left > right || top > bottom || a.isEmpty() || b.isEmpty())
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

class PictureRecording {
public:
    // A shaped text: drawn at the origin of its line, in the painter's pen
    // and font.
    struct Piece {
        virtual ~Piece() = default;
        virtual void DrawAt(QPainter& painter, const QPointF& origin) const = 0;
    };

    // Beyond this the calls cost more to keep and paint than the image; the
    // owner draws them into it and goes on there.
    static constexpr size_t MaxCalls = 16384;

    // Forgets every call: the picture is the background alone.
    void Begin(QRgb background);
    void Stop();
    bool Active() const { return active_; }
    bool Full() const { return calls_.size() >= MaxCalls; }
    QRgb Background() const { return background_; }

    // clip: the rows drawing is limited to, null for none. area: the pixels
    // the call may touch at most, before the clip.
    void Fill(const QRect& rect, const QColor& color, const QRect& clip);
    // A fill of the clip itself (a clear within clipped rows): every call it
    // covers whole is forgotten, so that a highlight moving over a list does
    // not pile up calls.
    void FillClip(const QRect& clip, const QColor& color);
    void Line(const QLine& line, const QColor& color, const QRect& clip);
    // fontKey: who owns the font (the same key, the same font), so that a
    // font is kept once for the many texts printed in it.
    void Text(std::shared_ptr<const Piece> piece, const QPointF& origin, const QRect& area, const QColor& color,
              const void* fontKey, const QFont& font, const QRect& clip);
    // The next text's font is kept anew, whatever its key: a key may come
    // back for another font.
    void ForgetFontKey() { fontKey_ = nullptr; }

    // The thin lines and boxes filled with no clip, within the bounds and
    // sorted by ThinBefore: a refill before the replay may skip those.
    std::vector<QRect> ThinFills(int thinPixels, const QRect& bounds) const;
    static bool ThinBefore(const QRect& a, const QRect& b)
    {
        if (a.top() != b.top())
            return a.top() < b.top();
        if (a.left() != b.left())
            return a.left() < b.left();
        if (a.bottom() != b.bottom())
            return a.bottom() < b.bottom();
        return a.right() < b.right();
    }

    // Every call, in order, through the painter; those wholly outside the
    // region are skipped. The painter's clip is the caller's and is changed.
    void Replay(QPainter& painter, const QRect& within) const;

private:
    enum class Kind : uint8_t { Fill, Line, Text };
    struct Call {
        Kind kind;
        QColor color;
        int font;     // Text: index into fonts_
        QRect clip;   // null: none
        QRect area;   // what it may touch, within its clip
        QRect rect;   // Fill
        QLine line;   // Line
        QPointF origin; // Text
        std::shared_ptr<const Piece> piece;
    };
    static QRect Within(const QRect& area, const QRect& clip)
    {
        return clip.isNull() ? area : Intersection(area, clip);
    }
    void Forget(const QRect& covered);
    void ForgetAll();

    bool active_ = false;
    QRgb background_ = 0;
    std::vector<Call> calls_;
    std::vector<QFont> fonts_;
    const void* fontKey_ = nullptr;
};

} // namespace colorlist
