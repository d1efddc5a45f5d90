// A form from Qt Designer: planets.ui places the ColorList widget and a
// label, sets the separator and switches the scroll bar's wheel off; uic
// (AUTOUIC) turns it into Ui::PlanetsForm, which makes the program's own
// colorlist::ColorListWidget. The program adds the style and the rows.
//
// Run with --smoke to check that the form's properties reached the list and
// that a chosen row reaches the label, exiting with 0 when they did.
#include "ui_planets.h"

#include <colorlist/widget/StyleDefinition.h>

#include <QApplication>
#include <QWidget>

namespace {

int PlanetStyle()
{
    colorlist::ColumnDefinition name;
    name.bold = true;
    colorlist::ColumnDefinition distance;
    distance.tabStop = 140;
    distance.textAfter = QStringLiteral(" AU");
    colorlist::StyleDefinition planets;
    planets.background = Qt::white;
    planets.firstGroupBackground = QColor(255, 240, 224);
    planets.highlight = Qt::cyan;
    planets.groupLine = Qt::gray;
    planets.columnLine = Qt::lightGray;
    planets.columns = {name, distance};
    return colorlist::addStyle(planets);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    Ui::PlanetsForm form;
    form.setupUi(&window);

    form.planets->setCurrentStyle(PlanetStyle());
    form.planets->setRows({"Mercury|0.39", "Venus|0.72", "Earth|1", "Mars|1.52"});
    QObject::connect(form.planets, &colorlist::ColorListWidget::currentRowChanged, [&](int row) {
        if (row >= 0)
            form.chosen->setText(QString::fromStdString(form.planets->rows()[size_t(row)]));
    });
    window.show();
    if (!app.arguments().contains(QStringLiteral("--smoke")))
        return app.exec();

    form.planets->setCurrentRow(2);
    const bool ok = form.planets->separator() == QStringLiteral("|") && !form.planets->isScrollBarWheelEnabled()
        && form.chosen->text() == QStringLiteral("Earth|1");
    return ok ? 0 : 1;
}
