/*
 * Prints lists to PDF files and checks the text read back from them by the pdftotext program.
 * ShowStyle gives a list its style, PdfPrinterPath points a QPrinter at a file in a temporary
 * folder, and PdfText turns the written file into text that can be split into pages. The lists are
 * printed without being shown on screen first.
 */
#include "colorlist/widget/ColorListWidget.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace colorlist;

namespace {

// The text of a PDF file as poppler reads it, pages cut by form feeds.
QString PdfText(const QString& path)
{
    // The "-" sends the text to standard output instead of a file. A tool that fails to start
    // leaves the output empty, and the text checks then fail.
    QProcess pdftotext;
    pdftotext.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Sets separator, colours and two columns, the second with " км" after its value. It does not show
// the widget.
void ShowStyle(ColorListWidget& view)
{
    ColorList& list = view.list();
    list.ColsSeparator("|");
    list.CreateStyle(2, 2);
    list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    list.AddItemStyle(0, false, 0x800000, true, false, false);
    list.AddItemStyle(1, false, 0x000080, false, false, false, "", " км", 200);
}

class ColorListWidgetPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXGRID::ResetStylesForTesting();
        // A fatal failure here makes googletest skip the test body, so a machine lacking the tool
        // reports this one cause.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "poppler-utils is one of the test packages";
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }

    // Switches the printer to PDF output and returns the full path, which the caller needs to read
    // the file back. The file appears only when something is printed.
    QString PdfPrinterPath(QPrinter& printer, const QString& name)
    {
        const QString path = folder.filePath(name);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return path;
    }

    // Each test has its own fixture object and so its own folder, deleted with its files when that
    // object goes.
    QTemporaryDir folder;
};

} // namespace

// Every row lands in one file, page after page, and the program's printer
// is the same afterwards.
TEST_F(ColorListWidgetPrint, EveryRowGoesIntoOneDocumentOnTheGivenPrinter)
{
    ColorListWidget view;
    ShowStyle(view);
    std::vector<std::string> rows;
    // Row 149 reads "Город 149|1490"; its value is looked for below together with the column's "
    // км".
    for (int i = 0; i < 150; ++i)
        rows.push_back("Город " + std::to_string(i) + "|" + std::to_string(i * 10));
    view.setRows(rows);
    // Kept to show that print() puts the program's current printer back after using the one it was
    // given.
    KXGRID::Printer* const programs = KXGRID::CurrentPrinter();

    QPrinter printer(QPrinter::ScreenResolution);
    const QString path = PdfPrinterPath(printer, QStringLiteral("list.pdf"));
    ASSERT_TRUE(view.print(printer));
    EXPECT_EQ(KXGRID::CurrentPrinter(), programs);

    const QString text = PdfText(path);
    // pdftotext ends each page with a form feed, the last one too, so the empty piece after it has
    // to be skipped.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_GT(pages.size(), 2) << "150 rows fill more than two pages";
    for (int i : {0, 1, 75, 149})
        EXPECT_TRUE(text.contains(QStringLiteral("Город %1").arg(i))) << i;
    EXPECT_TRUE(text.contains(QStringLiteral("1490 км")));
    // The first and last rows are looked for on their own pages, which shows that the order runs
    // on across the page breaks.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Город 0")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Город 149")));
    EXPECT_FALSE(pages.first().contains(QStringLiteral("Город 149")));

    // A print dialog's page range: only those pages, each as in the whole.
    QPrinter ranged(QPrinter::ScreenResolution);
    const QString rangedPath = PdfPrinterPath(ranged, QStringLiteral("pages-2-3.pdf"));
    QPageRanges two;
    two.addRange(2, 3);
    ranged.setPageRanges(two);
    ASSERT_TRUE(view.print(ranged));
    const QStringList printed = PdfText(rangedPath).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Fatal on a wrong count, because the next lines index both pages. Page numbers start at 1 and
    // the list at 0, so pages 2 and 3 are at(1) and at(2).
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed.at(0), pages.at(1));
    EXPECT_EQ(printed.at(1), pages.at(2));
}

// Rows from a model print as they show; nothing to print writes no file.
TEST_F(ColorListWidgetPrint, AModelPrintsAndAnEmptyListPrintsNothing)
{
    ColorListWidget view;
    ShowStyle(view);
    QPrinter empty(QPrinter::ScreenResolution);
    const QString none = PdfPrinterPath(empty, QStringLiteral("none.pdf"));
    // The list has a style but no rows. print() must return false and do so before the printer
    // creates its file.
    EXPECT_FALSE(view.print(empty));
    EXPECT_FALSE(QFile::exists(none));

    QStringListModel model({QStringLiteral("Тверь|420"), QStringLiteral("Псков|190")});
    view.setModel(&model);
    QPrinter printer; // the printer's own high resolution
    const QString path = PdfPrinterPath(printer, QStringLiteral("model.pdf"));
    ASSERT_TRUE(view.print(printer));
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Тверь"))) << text.toStdString();
    // The model holds only "190"; the unit comes from the style, so the printout goes through the
    // same column formatting as the screen.
    EXPECT_TRUE(text.contains(QStringLiteral("190 км")));
}
