// A list of towns from a QStandardItemModel: a style built as a value,
// three model columns shown in the list's order, rows added while shown, the
// chosen town in a label, and the whole list printed to a PDF file.
//
// Run with --smoke to add a row, choose it with Enter, print to a PDF file
// in a temporary folder and exit with 0 when all of that worked (used by the
// project's checks).
#include <colorlist/ColorListWidget.h>
#include <colorlist/widget/StyleDefinition.h>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int TownStyle()
{
    colorlist::ColumnDefinition name;
    name.bold = true;
    name.color = QColor(0, 0, 128);
    colorlist::ColumnDefinition people;
    people.tabStop = 160;
    people.textAfter = QStringLiteral(" тыс.");
    colorlist::ColumnDefinition region;
    region.tabStop = 260;
    region.italic = true;
    region.color = QColor(0, 110, 0);

    colorlist::StyleDefinition towns;
    towns.background = Qt::white;
    towns.firstGroupBackground = QColor(224, 240, 255);
    towns.highlight = QColor(255, 255, 160);
    towns.groupLine = Qt::gray;
    towns.columnLine = Qt::lightGray;
    towns.groupSize = 2;
    towns.columns = {name, people, region};
    return colorlist::addStyle(towns);
}

void AddTown(QStandardItemModel& model, const QString& region, const QString& name, int people)
{
    // The model keeps its own column order; the list picks its own.
    model.appendRow({new QStandardItem(region), new QStandardItem(name), new QStandardItem(QString::number(people))});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));

    QStandardItemModel model;
    AddTown(model, QStringLiteral("Тверская обл."), QStringLiteral("Тверь"), 420);
    AddTown(model, QStringLiteral("Псковская обл."), QStringLiteral("Псков"), 190);
    AddTown(model, QStringLiteral("Татарстан"), QStringLiteral("Казань"), 1300);

    QWidget window;
    window.setWindowTitle(QStringLiteral("ColorList model client"));
    auto* view = new colorlist::ColorListWidget;
    auto* status = new QLabel(QStringLiteral("Enter or a double click chooses a town"));
    auto* print = new QPushButton(QStringLiteral("Print to towns.pdf"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(view, 1);
    column->addWidget(status);
    column->addWidget(print);

    view->setSeparator(QStringLiteral("|"));
    view->setCurrentStyle(TownStyle());
    view->setModel(&model, {1, 2, 0}); // name, people, region

    QObject::connect(view, &colorlist::ColorListWidget::activated, [&](int row) {
        status->setText(model.item(row, 1)->text());
    });
    QObject::connect(print, &QPushButton::clicked, [&] {
        QPrinter pdf(QPrinter::ScreenResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QStringLiteral("towns.pdf"));
        status->setText(view->print(pdf) ? QStringLiteral("Printed to towns.pdf") : QStringLiteral("Not printed"));
    });

    window.resize(420, 260);
    window.show();
    if (!smoke)
        return app.exec();

    QTimer::singleShot(0, [&] {
        AddTown(model, QStringLiteral("Коми"), QStringLiteral("Сыктывкар"), 220); // shown at once
        view->setCurrentRow(3);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&view->surface(), &enter);
        QTemporaryDir folder;
        QPrinter pdf(QPrinter::ScreenResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(folder.filePath(QStringLiteral("towns.pdf")));
        const bool printed = view->print(pdf) && QFileInfo(pdf.outputFileName()).size() > 0;
        const bool ok = view->rowCount() == 4 && status->text() == QStringLiteral("Сыктывкар") && printed;
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
