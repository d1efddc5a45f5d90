// The control and the widgets it draws on may go in either order: a program
// that declares the list before its window (so the list outlives the
// surface and the scroll bar), or one that drops the list while its window
// stays. Built against the installed package, and run under the sanitizers
// by the sanitizer suite, so that any access to freed memory fails it.
#include <colorlist/control/ColorList.h>
#include <colorlist/engine/KXGRID.h>
#include <colorlist/platform/PictureBox.h>
#include <colorlist/platform/VScrollBar.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> rows = {"Ceres|2.77", "Pluto|39.5", "Eris|67.7"};

void Bind(colorlist::ColorList& list, colorlist::PictureBox& picture, colorlist::VScrollBar& scroll)
{
    picture.resize(200, 100);
    scroll.resize(16, 100);
    list.ColsSeparator("|");
    list.SetObjects(picture, scroll);
    list.SetArray(rows);
    list.CreateStyle(1, 2);
    list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    list.AddItemStyle(0, false, 0x800000, true, false, false);
    list.AddItemStyle(1, false, 0x000000, false, false, false, "", " AU", 120);
    list.Start();
    list.CurrentStyle(list.StyleCount() - 1);
    list.List_MouseWheel(true);
    list.ScrollBar_MouseWheel(true);
}

void MoveOver(QWidget& widget)
{
    const QPointF at(20, 5);
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The list outlives its surface and scroll bar.
    {
        colorlist::ColorList list;
        {
            auto picture = std::make_unique<colorlist::PictureBox>();
            auto scroll = std::make_unique<colorlist::VScrollBar>();
            Bind(list, *picture, *scroll);
            MoveOver(*picture);
            list.List_MouseWheel(false);
            list.ScrollBar_MouseWheel(false);
        }
        // The widgets are gone: the list draws and reports nothing.
        list.Refresh();
        list.CurrentStyle(list.CurrentStyle());
    }

    // The surface and scroll bar outlive the list.
    {
        colorlist::PictureBox picture;
        colorlist::VScrollBar scroll;
        {
            colorlist::ColorList list;
            Bind(list, picture, scroll);
            MoveOver(picture);
            list.List_MouseWheel(false);
            list.ScrollBar_MouseWheel(false);
        }
        // No receiver any more: input and scrolling reach no freed list.
        MoveOver(picture);
        scroll.setValue(1);
        picture.resize(300, 120);
    }
    std::puts("lifetimes: either side went first, nothing touched freed memory");
    return 0;
}
