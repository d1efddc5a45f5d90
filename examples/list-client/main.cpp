// A small program that shows a list with the ColorList component: it builds
// one style through CreateStyle, AddStyleColors and AddItemStyle, shows a few
// rows and reports clicks on them.
//
// Run with --smoke to click the first row by program and exit with 0 when the
// Click event arrived (used by the project's checks).
#include "control/ColorList.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace {

const std::string Sep = "|";

std::vector<std::string> Planets()
{
    return {"Mercury|0.39|88", "Venus|0.72|225", "Earth|1|365", "Mars|1.52|687",
            "Jupiter|5.2|4333", "Saturn|9.58|10759", "Uranus|19.2|30687", "Neptune|30.05|60190"};
}

void BuildStyle(ColorList& list)
{
    // Two items per group, three columns on one line.
    list.CreateStyle(2, 3);
    list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    list.AddItemStyle(0, false, 0x800000, true, false, false, " ", "", 0);
    list.AddItemStyle(1, false, 0x008000, false, true, false, "", " AU", 110);
    list.AddItemStyle(2, false, 0x000080, false, false, true, "", " days", 200);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("ColorList client"));
    auto* picture = new platform::PictureBox;
    auto* scroll = new platform::VScrollBar;
    auto* status = new QLabel(QStringLiteral("Click a planet"));
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->addWidget(picture, 1);
    row->addWidget(scroll);
    auto* column = new QVBoxLayout(&window);
    column->addLayout(row, 1);
    column->addWidget(status);
    window.resize(360, 220);

    std::vector<std::string> rows = Planets();
    ColorList list;
    list.ColsSeparator(Sep);
    list.SetObjects(*picture, *scroll);
    list.SetArray(rows);
    BuildStyle(list);
    list.CurrentStyle(0);
    list.Start();

    bool clicked = false;
    list.Click = [&](int32_t index, uint8_t column) {
        clicked = true;
        status->setText(QStringLiteral("%1, column %2")
                            .arg(QString::fromStdString(rows[size_t(index)]))
                            .arg(column));
    };

    window.show();
    if (!smoke)
        return app.exec();

    QTimer::singleShot(0, [&] {
        const QPointF at(20, 5);
        QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
        app.exit(clicked ? 0 : 1);
    });
    return app.exec();
}
