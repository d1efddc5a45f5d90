// One ColorList on its own picture box and scroll bar, bound to its own rows,
// set up in the order the main window uses, and driven through real Qt
// input events so that a benchmark measures the path a user's mouse and keys
// take.
#pragma once

#include "colorlist/control/ColorList.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"

#include <QSize>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

using namespace colorlist;

namespace bench {

class ListOnPicture {
public:
    ListOnPicture(std::vector<std::string> rows, QSize surfaceSize);
    ListOnPicture(const ListOnPicture&) = delete;
    ListOnPicture& operator=(const ListOnPicture&) = delete;

    // Makes the style current (clears, sets the scroll range, draws) and
    // scrolls to the value.
    void ShowStyle(int32_t StyleIndex, int32_t scrollValue);
    void ScrollTo(int32_t value);

    // Sends a mouse move without buttons to the picture box.
    void MoveMouseTo(int x, int y);
    // Sends a key press (and its release) to the picture box.
    void PressKey(int qtKey);
    // Paints to the window what waits to be painted, as the event loop would
    // on its next turn; the full redraw of the picture box to the window.
    void PaintPending();
    void RepaintPicture();
    // The kept image's pixels: a picture box records a page and draws it
    // into its image only when asked, so a figure into the image asks.
    void TakePixels() { picture_->PersistentImage(); }
    // The full redraw into the image.
    void RedrawIntoImage()
    {
        list_.Refresh();
        TakePixels();
    }
    // Paint events the picture box has had.
    int64_t Paints() const { return paints_.count; }

    // Text height and item height of the current style, in pixels.
    int TextHeight();
    int ItemHeight();
    // The top pixel row of a slot, plus one: a point inside that slot.
    int SlotY(int32_t slot);
    // The last slot that fits wholly on the surface.
    int32_t LastWholeSlot();

    ColorList& List() { return list_; }
    colorlist::PictureBox& Picture() { return *picture_; }
    colorlist::VScrollBar& ScrollBar() { return *scrollBar_; }
    const std::vector<std::string>& Rows() const { return rows_; }

    // How often the list raised its MouseMove and Scroll events.
    int64_t MouseMoves = 0;
    int64_t Scrolls = 0;

private:
    struct PaintCounter : QObject {
        int64_t count = 0;
        bool eventFilter(QObject*, QEvent* event) override;
    };
    PaintCounter paints_;
    QWidget host_;
    colorlist::PictureBox* picture_;
    colorlist::VScrollBar* scrollBar_;
    std::vector<std::string> rows_;
    ColorList list_;
};

} // namespace bench
