// The floor of a list redraw: the same pixels the list draws, drawn the
// cheapest way Qt offers. What DrawList puts on a picture box is recorded
// once (the boxes, the lines, every printed text with its place, font and
// colour); a drawing is then a fill, the boxes and lines, and one cached
// QStaticText per text, all through one painter.
#pragma once

#include "colorlist/platform/PictureBox.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStaticText>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

using namespace colorlist;

namespace bench {

class DrawingFloor {
public:
    // Records the page of the rows at scroll value v in the style, as the
    // list draws it on the box (whose font, size and resolution it takes).
    DrawingFloor(const colorlist::PictureBox& box, const std::vector<std::string>& rows,
                 const std::string& separator, int32_t StyleIndex, int32_t v);

    // An image of the box's size, format and resolution.
    QImage NewImage() const;
    // The whole page into the image.
    void Draw(QImage& image) const;
    // The page's boxes, lines and texts through the painter, no fill.
    void Paint(QPainter& painter) const;
    QColor Background() const { return back_; }
    int Texts() const { return int(texts_.size()); }

    struct Box {
        QRect rect;
        QColor color;
    };
    struct Text {
        QStaticText text;
        QPointF topLeft;
        int font; // index into fonts_
        QColor color;
    };
    struct Step {
        bool isText;
        int index;
    };

private:
    friend class FloorRecorder;
    QImage prototype_;
    QColor back_;
    std::vector<QFont> fonts_;
    std::vector<Box> boxes_;
    std::vector<Text> texts_;
    std::vector<Step> steps_; // the boxes and texts in drawing order
};

// The floor put on screen the way the list's image is: a widget whose paint
// shows its image.
class FloorWidget : public QWidget {
public:
    FloorWidget(const DrawingFloor& floor, QSize size);
    // Draws the page into the image and paints it to the window now.
    void RedrawOnScreen();
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DrawingFloor& floor_;
    QImage image_;
};

// The floor painted straight into the window's backing store, with no image
// of its own: what a view that keeps no picture does on every paint.
class DirectFloorWidget : public QWidget {
public:
    DirectFloorWidget(const DrawingFloor& floor, QSize size);
    // The whole page painted to the window now.
    void RedrawOnScreen() { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DrawingFloor& floor_;
};

} // namespace bench
