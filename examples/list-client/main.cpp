// A small program that shows a list with the ColorList widget: one style of
// three columns, a few rows, and the clicked row in a label.
//
// Run with --smoke to click the fourth row with a real mouse press and release and
// exit with 0 when clicked(row, column) named it (used by the project's
// checks).
#include <colorlist/ColorListWidget.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Planets()
{
    return {"Mercury|0.39|88", "Venus|0.72|225", "Earth|1|365", "Mars|1.52|687",
            "Jupiter|5.2|4333", "Saturn|9.58|10759", "Uranus|19.2|30687", "Neptune|30.05|60190"};
}

void BuildStyle(colorlist::ColorList& list)
{
    // Two items per group, three columns on one line.
    list.CreateStyle(2, 3);
    list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    list.AddItemStyle(0, false, 0x800000, true, false, false, " ", "", 0);
    list.AddItemStyle(1, false, 0x008000, false, true, false, "", " AU", 110);
    list.AddItemStyle(2, false, 0x000080, false, false, true, "", " days", 200);
}

// A left-button press and release in the middle of a row, as the mouse
// makes a click: the list clicks only when both land on the same row.
void ClickRow(colorlist::ColorListWidget& view, int row)
{
    const int height = int(view.list().ShownItemHeight());
    const QPointF at(20, (row - view.list().TopItem()) * height + height / 2);
    QWidget& surface = view.surface();
    QMouseEvent press(QEvent::MouseButtonPress, at, surface.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, surface.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&surface, &release);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("ColorList client"));
    auto* view = new colorlist::ColorListWidget;
    auto* status = new QLabel(QStringLiteral("Click a planet"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(view, 1);
    column->addWidget(status);

    view->list().ColsSeparator("|");
    BuildStyle(view->list());
    view->setRows(Planets());

    int clickedRow = -1;
    QObject::connect(view, &colorlist::ColorListWidget::clicked, [&](int row, int columnIndex) {
        clickedRow = row;
        status->setText(QStringLiteral("%1, column %2")
                            .arg(QString::fromStdString(view->rows()[size_t(row)]))
                            .arg(columnIndex));
    });

    window.resize(360, 220);
    window.show();
    if (!smoke)
        return app.exec();

    QTimer::singleShot(0, [&] {
        ClickRow(*view, 3);
        app.exit(clickedRow == 3 ? 0 : 1);
    });
    return app.exec();
}
