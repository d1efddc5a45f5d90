/*
 * Sets up a window with a picture box and a scroll bar side by side, binds a list to both, and
 * turns calls into the Qt events and bar changes the list answers to. The constructor shows the
 * window and runs the event loop once before it returns, so later calls meet real sizes. Slot
 * positions follow from the current style's item height, so they must be asked for again after
 * ShowStyle.
 */
#include "ListOnPicture.h"

#include "SampleRows.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

using namespace colorlist;

namespace bench {

ListOnPicture::ListOnPicture(std::vector<std::string> rows, QSize surfaceSize)
    : picture_(new colorlist::PictureBox(&host_)),
      scrollBar_(new colorlist::VScrollBar(&host_)),
      rows_(std::move(rows))
{
    // The bar lies outside the surface behind a one-pixel gap: a width of 1920 puts the picture at
    // x 0 to 1919 and the bar at 1921.
    const int barWidth = scrollBar_->sizeHint().width();
    host_.resize(surfaceSize.width() + 1 + barWidth, surfaceSize.height());
    picture_->setGeometry(0, 0, surfaceSize.width(), surfaceSize.height());
    scrollBar_->setGeometry(surfaceSize.width() + 1, 0, barWidth, surfaceSize.height());

    list_.ColsSeparator(Separator);
    list_.SetObjects(*picture_, *scrollBar_);
    list_.SetArray(rows_);
    list_.MouseMove = [this](int32_t) { ++MouseMoves; };
    list_.Scroll = [this](int32_t) { ++Scrolls; };
    list_.CurrentStyle(0);
    list_.Start();
    // paints_ is declared before host_, so it outlives the picture box it filters.
    picture_->installEventFilter(&paints_);
    // Shown (offscreen) so that sizes, resize handling and input are real.
    host_.show();
    QApplication::processEvents();
}

void ListOnPicture::ShowStyle(int32_t StyleIndex, int32_t scrollValue)
{
    list_.CurrentStyle(StyleIndex);
    ScrollTo(scrollValue);
}

void ListOnPicture::ScrollTo(int32_t value)
{
    if (scrollBar_->Value() != value)
        scrollBar_->Value(value);
}

void ListOnPicture::MoveMouseTo(int x, int y)
{
    const QPointF local(x, y);
    QMouseEvent move(QEvent::MouseMove, local, picture_->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture_, &move);
}

void ListOnPicture::PressKey(int qtKey)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(picture_, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(picture_, &release);
}

bool ListOnPicture::PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++count;
    return false;
}

void ListOnPicture::PaintPending()
{
    // A child's update request is posted to its top-level window, so host_ is the receiver here.
    QCoreApplication::sendPostedEvents(&host_, QEvent::UpdateRequest);
}

void ListOnPicture::RepaintPicture()
{
    picture_->repaint();
}

int ListOnPicture::TextHeight()
{
    // Measures the first row, so rows_ must not be empty.
    return KXGRID::RoundToInt32(picture_->TextHeight(rows_.front()));
}

int ListOnPicture::ItemHeight()
{
    return KXGRID::RoundToInt32(double(KXGRID::ItemLines(list_.CurrentStyle())) * TextHeight());
}

int ListOnPicture::SlotY(int32_t slot)
{
    return int(slot) * ItemHeight() + 1;
}

int32_t ListOnPicture::LastWholeSlot()
{
    // With items of 32 pixels on a height of 1080, 33 fit; counted from 0, the last is slot 32.
    return picture_->height() / ItemHeight() - 1;
}

} // namespace bench
