// "Печать…": Qt's print preview of exactly the pages the print command
// prints, from the top row shown, reached by Ctrl+Shift+P and from the print
// button's menu; the pages compared as text, page for page.
#include "MainWindowFixture.h"

#include "colorlist/platform/PagePrinter.h"

#include <QDir>
#include <QMenu>
#include <QPageRanges>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace colorlist;

using apptest::MainWindowFixture;
using apptest::WhenShown;

namespace {

// Asks pdftotext for a single page by giving the same number as first and last, and takes the text
// from standard output. Trimming drops the blank space around it. If the tool does not start or
// prints nothing, the result is an empty string.
QString PdfText(const QString& file, int page)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), QStringLiteral("-layout"), file,
                                            QStringLiteral("-")});
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

class PrintPreview : public MainWindowFixture {
protected:
    // The print command's pages from the top row shown, one PDF per job.
    QStringList PrintedJobs(int32_t pages)
    {
        // The printer lives on this function's stack, so the previous one must be put back before
        // returning, or a pointer to a dead object would stay installed.
        PagePrinter pdf(PagePrinter::Output::PdfFiles);
        pdf.SetFont(form->Picture1->font());
        pdf.SetPdfFolder(QDir(dir.path()).filePath(QStringLiteral("jobs")));
        KXGRID::Printer* previous = KXGRID::CurrentPrinter();
        KXGRID::SetPrinter(&pdf);
        int32_t top = form->MyList.TopItem();
        form->MyList.PrintPages(top, pages);
        KXGRID::SetPrinter(previous);
        return QStringList(pdf.WrittenFiles().begin(), pdf.WrittenFiles().end());
    }

    // The preview's document, rendered into one PDF.
    QString PreviewDocument(const QPageRanges& ranges = {})
    {
        // Each call writes the same preview.pdf, so a later call replaces the earlier document.
        // Empty ranges mean all pages.
        QPrinter target(QPrinter::ScreenResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        const QString file = QDir(dir.path()).filePath(QStringLiteral("preview.pdf"));
        target.setOutputFileName(file);
        target.setPageRanges(ranges);
        form->PaintPages(target);
        return file;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintPreview, ShowsExactlyThePagesThePrintCommandPrintsFromTheTopRowShown)
{
    ASSERT_TRUE(dir.isValid());
    // Scrolling away from row 0 makes a preview that starts at the list's first row fail.
    scrollBar().Value(7);
    QApplication::processEvents();
    const int32_t top = form->MyList.TopItem();
    ASSERT_GT(top, 0);

    const QString preview = PreviewDocument();
    // Read before anything is painted again, since the second preview below changes this count.
    const int pages = form->PreviewPagesDrawn;
    ASSERT_GT(pages, 1);
    const QStringList jobs = PrintedJobs(pages);
    // Each page is a job of its own, so page 3 of the preview is compared with page 1 of jobs[2].
    ASSERT_EQ(jobs.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString printed = PdfText(jobs[page - 1], 1);
        // Two empty texts would compare equal, so the printed one must hold something.
        EXPECT_FALSE(printed.isEmpty()) << "page " << page;
        EXPECT_EQ(PdfText(preview, page), printed) << "page " << page;
    }
    EXPECT_TRUE(PdfText(preview, 1).startsWith(QStringLiteral("РЯД:%1").arg(top)))
        << PdfText(preview, 1).left(40).toStdString();
    // The last page holds the last row, and no page follows it.
    EXPECT_TRUE(PdfText(preview, pages).contains(QStringLiteral("РЯД:%1").arg(form->Rows.size() - 1)));

    // A page range of the print dialog draws only those pages.
    PreviewDocument(QPageRanges::fromString(QStringLiteral("2")));
    // Page 2 is now the only page in the file, so it is read as page 1 but compared with the
    // second job.
    EXPECT_EQ(form->PreviewPagesDrawn, 1);
    EXPECT_EQ(PdfText(QDir(dir.path()).filePath(QStringLiteral("preview.pdf")), 1), PdfText(jobs[1], 1));
    EXPECT_EQ(KXGRID::CurrentPrinter() != nullptr, true) << "the print command's printer is back";
}

TEST_F(PrintPreview, CtrlShiftPAndThePrintButtonsMenuOpenIt)
{
    // Stays -1 if no preview widget is found, which fails the checks below.
    int shownPages = -1;
    auto look = [&shownPages](QPrintPreviewDialog& d) {
        QApplication::processEvents();
        if (auto* widget = d.findChild<QPrintPreviewWidget*>())
            shownPages = widget->pageCount();
        // Closes the dialog so that the test can go on.
        d.reject();
    };
    {
        WhenShown<QPrintPreviewDialog> preview(look);
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(preview.ran());
    }
    EXPECT_GT(shownPages, 1);
    EXPECT_EQ(shownPages, form->PreviewPagesDrawn);
    EXPECT_TRUE(messages.empty());

    // Reset so that the count from the shortcut cannot pass for the menu's.
    shownPages = -1;
    QStringList entries;
    // Both watchers must be armed before the signal: the menu's callback triggers its second
    // entry, which opens the preview.
    WhenShown<QPrintPreviewDialog> preview(look);
    WhenShown<QMenu> menu([&](QMenu& m) {
        for (QAction* a : m.actions())
            entries << a->text();
        m.actions().at(1)->trigger();
        m.close();
    });
    emit form->Command4->customContextMenuRequested(QPoint(4, 4));
    QApplication::processEvents();
    EXPECT_TRUE(menu.ran());
    EXPECT_TRUE(preview.ran());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Печать"), QStringLiteral("Печать…")}));
    EXPECT_GT(shownPages, 1);
}
