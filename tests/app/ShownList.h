// One list on its own window, bound as the workbench binds it, driven by
// real Qt input and looked at as the window shows it: shared by the tests
// of what the list puts on screen.
#pragma once

#include "colorlist/control/ColorList.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/engine/Style.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

namespace shown_list {

using namespace colorlist;

inline std::vector<std::string> Rows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("РЯД:" + std::to_string(i) + "\x1b" + std::to_string(i * 37) +
                       "\x1bКОЛОНКА:3\x1b" + std::to_string(i % 11) + "\x1bКОЛОНКА_5\x1b");
    return rows;
}

// One list on its own window, as the workbench binds it.
template <class Box = colorlist::PictureBox>
struct ShownListOf {
    explicit ShownListOf(int StyleIndex, QSize size) : rows(Rows(400))
    {
        picture = new Box(&host);
        bar = new colorlist::VScrollBar(&host);
        host.resize(size.width() + 20, size.height());
        picture->setGeometry(0, 0, size.width(), size.height());
        bar->setGeometry(size.width() + 2, 0, 18, size.height());
        list.ColsSeparator("\x1b");
        list.SetObjects(*picture, *bar);
        list.SetArray(rows);
        list.CurrentStyle(StyleIndex);
        list.Start();
        host.show();
        QApplication::processEvents();
    }

    int ItemHeight()
    {
        const int H = KXGRID::RoundToInt32(picture->TextHeight(rows.front()));
        return KXGRID::RoundToInt32(double(KXGRID::ItemLines(list.CurrentStyle())) * H);
    }
    int LastWholeSlot() { return picture->height() / ItemHeight() - 1; }
    void PointAtSlot(int slot)
    {
        const QPointF p(40, slot * ItemHeight() + 1);
        QMouseEvent move(QEvent::MouseMove, p, picture->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
    }
    void Press(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
    }
    // What the window shows of the picture box, once pending paints are done.
    QImage OnScreen()
    {
        QCoreApplication::sendPostedEvents(&host, QEvent::UpdateRequest);
        return host.screen()->grabWindow(host.winId(), 0, 0, picture->width(), picture->height()).toImage();
    }

    QWidget host;
    Box* picture;
    colorlist::VScrollBar* bar;
    std::vector<std::string> rows;
    ColorList list;
};

} // namespace shown_list
