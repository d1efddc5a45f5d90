// The list from its designed parts: a PictureBox and a VScrollBar in the
// program's own layout, a ColorList bound to them, a printer, the wheel
// switched on and off again before the window goes.
//
// Run with --smoke to move the highlight with a wheel notch and exit with 0
// when KeyDown named the second row.
#include <colorlist/control/ColorList.h>
#include <colorlist/engine/KXGRID.h>
#include <colorlist/platform/PagePrinter.h>
#include <colorlist/platform/PictureBox.h>
#include <colorlist/platform/VScrollBar.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));

    QWidget window;
    auto* picture = new colorlist::PictureBox;
    auto* scroll = new colorlist::VScrollBar;
    auto* row = new QHBoxLayout(&window);
    row->setSpacing(1);
    row->addWidget(picture, 1);
    row->addWidget(scroll);
    window.resize(300, 160);

    std::vector<std::string> rows = {"Ceres|2.77", "Pluto|39.5", "Eris|67.7", "Makemake|45.8"};
    colorlist::PagePrinter printer;
    printer.SetFont(picture->font());
    colorlist::KXGRID::SetPrinter(&printer);

    int32_t lastKeyDown = -1;
    {
        colorlist::ColorList list;
        list.ColsSeparator("|");
        list.SetObjects(*picture, *scroll);
        list.SetArray(rows);
        list.CreateStyle(1, 2);
        list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
        list.AddItemStyle(0, false, 0x800000, true, false, false);
        list.AddItemStyle(1, false, 0x000000, false, false, false, "", " AU", 120);
        list.Start();
        list.CurrentStyle(0);
        list.List_MouseWheel(true);
        list.ScrollBar_MouseWheel(true);
        list.KeyDown = [&](int32_t index) { lastKeyDown = index; };

        window.show();
        if (smoke) {
            QTimer::singleShot(0, [&] {
                const QPointF at(10, 5);
                QWheelEvent notch(at, picture->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(picture, &notch);
                app.exit(lastKeyDown == 1 ? 0 : 1);
            });
        }
        const int result = app.exec();
        list.List_MouseWheel(false);
        list.ScrollBar_MouseWheel(false);
        colorlist::KXGRID::SetPrinter(nullptr);
        if (smoke || result != 0)
            return result;
    }
    return 0;
}
