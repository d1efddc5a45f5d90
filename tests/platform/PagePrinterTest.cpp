/*
 * Checks how PagePrinter turns print calls into jobs, mostly with PDF files in a temporary folder
 * as output. NewPage opens a job, or adds a page to an open one; the drawing calls work on the
 * current page and EndDoc closes the job. Finished files and failures gather in WrittenFiles and
 * Errors until ClearReports empties them, and the tests look there and in the folder. Page text is
 * read back with pdftotext where it is installed. The last test uses the real print system and
 * runs only when its environment variable is set.
 */
#include "colorlist/platform/PagePrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace colorlist;

using colorlist::PagePrinter;

namespace {

// The text of a PDF file by poppler's pdftotext, or nothing when it is not
// installed.
std::optional<QString> PdfText(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    // The final dash sends the text to standard output instead of into a file.
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::string Joined(const std::vector<PrintError>& errors)
{
    std::string all;
    for (const PrintError& e : errors)
        all += e.DefaultText().toStdString() + "\n";
    return all;
}

bool IsPdf(const QString& path)
{
    QFile f(path);
    // read takes at most 5 bytes, so a file that is missing or shorter simply gives false.
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// Gives each test its own folder and a printer that writes there. The folder is declared before
// the printer, so the printer is destroyed first and can still finish an open job while the folder
// exists.
class PagePrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        printer.SetPdfFolder(dir.path());
    }
    QStringList FilesInFolder() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    PagePrinter printer{PagePrinter::Output::PdfFiles};
};

TEST_F(PagePrinterTest, EachJobBecomesOnePdfFileInPrintOrder)
{
    ASSERT_TRUE(printer.WritesPdfFiles());
    for (const char* text : {"первое задание", "второе задание"}) {
        printer.NewPage();
        ASSERT_TRUE(printer.JobOpen());
        printer.Print(text);
        printer.EndDoc();
        EXPECT_FALSE(printer.JobOpen());
    }
    EXPECT_TRUE(printer.Errors().empty()) << Joined(printer.Errors());
    ASSERT_EQ(printer.WrittenFiles().size(), 2u);

    const QStringList names = FilesInFolder();
    ASSERT_EQ(names.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString& written = printer.WrittenFiles()[size_t(i)];
        EXPECT_EQ(QFileInfo(written).fileName(), names[i]) << "names sort in print order";
        EXPECT_TRUE(names[i].startsWith(QStringLiteral("ColorList-"))) << names[i].toStdString();
        EXPECT_TRUE(IsPdf(written));
    }
    // Without pdftotext the checks on the text are left out, and the test rests on the file names
    // and the PDF header.
    if (auto first = PdfText(printer.WrittenFiles()[0])) {
        EXPECT_TRUE(first->contains(QStringLiteral("первое задание"))) << first->toStdString();
        EXPECT_FALSE(first->contains(QStringLiteral("второе")));
        // Dereferenced without a check, as the tool was already found for the first file.
        EXPECT_TRUE(PdfText(printer.WrittenFiles()[1])->contains(QStringLiteral("второе задание")));
    }

    printer.ClearReports();
    EXPECT_TRUE(printer.WrittenFiles().empty());
}

TEST_F(PagePrinterTest, NewPageInsideAJobAddsAPageAndEndDocClosesOnce)
{
    printer.NewPage();
    printer.Print("страница один");
    // Moves away from the corner, so that the zeros below can only come from the new page.
    printer.CurrentX(500);
    printer.CurrentY(700);
    printer.NewPage();
    EXPECT_EQ(printer.CurrentX(), 0) << "a fresh page starts at its top-left corner";
    EXPECT_EQ(printer.CurrentY(), 0);
    printer.Print("страница два");
    printer.EndDoc();
    printer.EndDoc(); // nothing open any more

    // The second EndDoc neither writes another file nor reports an error.
    ASSERT_EQ(printer.WrittenFiles().size(), 1u);
    EXPECT_TRUE(printer.Errors().empty());
    if (auto text = PdfText(printer.WrittenFiles()[0])) {
        EXPECT_TRUE(text->contains(QStringLiteral("страница один")));
        EXPECT_TRUE(text->contains(QStringLiteral("страница два")));
        EXPECT_EQ(text->count(QLatin1Char('\f')), 2) << "two pages, each ended by a form feed";
    }
}

TEST_F(PagePrinterTest, DrawingWithoutAJobDrawsNothing)
{
    // No NewPage came first, so the drawing calls and EndDoc do nothing and report nothing. A
    // caller whose job failed to start can therefore go on with its calls.
    printer.Print("потеряно");
    printer.Line(0, 0, 1000, 0, 0);
    printer.FilledBox(0, 0, 1000, 1000, 0xFF);
    printer.NewLine();
    printer.EndDoc();
    EXPECT_TRUE(FilesInFolder().isEmpty());
    EXPECT_TRUE(printer.WrittenFiles().empty());
    EXPECT_TRUE(printer.Errors().empty());
}

TEST_F(PagePrinterTest, UnitsAreTwipsOverThePrintersResolution)
{
    const int resolution = printer.Resolution();
    ASSERT_GT(resolution, 0);
    // A twip is 1/1440 inch: at 600 dots per inch, for example, a pixel would be 1440 / 600 = 2.4
    // twips.
    EXPECT_FLOAT_EQ(printer.TwipsPerPixelX(), 1440.0f / float(resolution));
    EXPECT_FLOAT_EQ(printer.TwipsPerPixelY(), 1440.0f / float(resolution));

    // A sheet of A4 or Letter less its margins.
    EXPECT_GT(printer.ScaleWidth(), 6.0f * 1440);
    // In twips the width lies between 8640 and 12240, the height between 12960 and 16848.
    EXPECT_LT(printer.ScaleWidth(), 8.5f * 1440);
    EXPECT_GT(printer.ScaleHeight(), 9.0f * 1440);
    EXPECT_LT(printer.ScaleHeight(), 11.7f * 1440);

    // Text heights are whole printer pixels, a line per line break, and the
    // same before a job as in one (the engine measures the page first).
    const float line = printer.TextHeight("Строка");
    EXPECT_GT(line, 0);
    const float pixels = line / printer.TwipsPerPixelY();
    // EXPECT_FLOAT_EQ forgives the rounding of the division but not a real fraction of a pixel.
    EXPECT_FLOAT_EQ(pixels, std::round(pixels));
    EXPECT_FLOAT_EQ(printer.TextHeight("a\nb"), 2 * line);
    printer.NewPage();
    EXPECT_FLOAT_EQ(printer.TextHeight("Строка"), line);
    printer.NewLine();
    // Nothing was printed on this page yet, so one NewLine from 0 gives exactly one line height.
    EXPECT_FLOAT_EQ(printer.CurrentY(), line);
    EXPECT_EQ(printer.CurrentX(), 0);
    printer.CurrentX(100);
    printer.Print("ab");
    EXPECT_GT(printer.CurrentX(), 100) << "Print advances by the text width";
    const float afterText = printer.CurrentX();
    printer.Print("\t");
    EXPECT_GT(printer.CurrentX(), afterText) << "a tab moves on to the next stop";
    printer.EndDoc();
}

TEST_F(PagePrinterTest, AJobThatCannotStartIsReportedAndTheNextCanStill)
{
    // A folder below a plain file cannot be made, not even by root.
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    printer.SetPdfFolder(dir.filePath(QStringLiteral("not-a-folder/pdf")));

    printer.NewPage();
    // JobOpen is where a caller sees whether the job started.
    EXPECT_FALSE(printer.JobOpen());
    printer.Print("никуда");
    printer.FilledBox(0, 0, 100, 100, 0);
    printer.EndDoc();
    EXPECT_TRUE(printer.WrittenFiles().empty());
    // One error for the job, though Print, FilledBox and EndDoc followed the failed start.
    ASSERT_EQ(printer.Errors().size(), 1u);
    const PrintError& error = printer.Errors()[0];
    EXPECT_EQ(error.kind, PrintError::Kind::CannotMakePdfFolder);
    EXPECT_TRUE(error.target.endsWith(QStringLiteral("not-a-folder/pdf"))) << error.target.toStdString();
    EXPECT_EQ(error.systemError, ENOTDIR) << "the system's reason travels with the error";
    EXPECT_EQ(error.DefaultText(), QStringLiteral("Could not create the folder “%1” for PDF files.").arg(error.target));

    // The old error would otherwise stay in the list and fail the check of Errors below.
    printer.ClearReports();
    // The same printer recovers: the new folder applies to the next job.
    printer.SetPdfFolder(dir.path());
    printer.NewPage();
    printer.Print("снова");
    printer.EndDoc();
    EXPECT_TRUE(printer.Errors().empty());
    EXPECT_EQ(printer.WrittenFiles().size(), 1u);
}

TEST_F(PagePrinterTest, AFileThatCannotBeWrittenIsReported)
{
    // A folder beneath a plain file can be made or written by no user, root
    // included, so the job's file cannot be opened.
    QFile occupied(dir.filePath(QStringLiteral("occupied")));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
    occupied.close();
    printer.SetPdfFolder(dir.filePath(QStringLiteral("occupied/pdf")));
    printer.NewPage();
    printer.Print("lost?");
    printer.EndDoc();
    EXPECT_TRUE(printer.WrittenFiles().empty());
    ASSERT_EQ(printer.Errors().size(), 1u);
    // The file in the way must not have been replaced by a folder.
    EXPECT_TRUE(QFileInfo(occupied.fileName()).isFile());
}

TEST_F(PagePrinterTest, AnOpenJobIsFinishedWhenThePrinterGoes)
{
    QString file;
    {
        // A separate printer is needed, as the fixture's lives on until the test body is over. It
        // leaves its block without EndDoc, so its destructor has to finish the job.
        PagePrinter leaving(PagePrinter::Output::PdfFiles);
        leaving.SetPdfFolder(dir.path());
        leaving.NewPage();
        leaving.Print("не потеряно");
    }
    const QStringList names = FilesInFolder();
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(IsPdf(dir.filePath(names[0])));
}

// A job through CUPS for real, on the private print system that the test
// scripts start (scripts/start-cups.sh): its cups-pdf queue is the default
// printer there and COLORLIST_CUPS_PDF_OUT names the folder it writes to.
// Without that variable the test stays away from the print system: the
// machine's default printer may be one with paper.
TEST(PagePrinterSystem, PrintsThroughTheDefaultPdfQueue)
{
    const QString outDir = qEnvironmentVariable("COLORLIST_CUPS_PDF_OUT");
    if (outDir.isEmpty())
        GTEST_SKIP() << "no private print system (COLORLIST_CUPS_PDF_OUT is not set)";
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    // This check and the next come before any printing, so nothing is sent to a queue that is
    // missing or does not name itself a PDF printer.
    ASSERT_FALSE(system.isNull()) << "the private print system has no default printer";
    ASSERT_TRUE(system.makeAndModel().contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
        << "the default printer " << system.printerName().toStdString() << " is not cups-pdf";

    // The folder may hold files of earlier jobs, so the test checks that their number grows.
    const QStringList before = QDir(outDir).entryList({"*.pdf"}, QDir::Files);

    // Without an Output argument the printer takes the system's default queue.
    PagePrinter printer;
    ASSERT_FALSE(printer.WritesPdfFiles());
    EXPECT_EQ(printer.PrinterName(), system.printerName());
    printer.NewPage();
    ASSERT_TRUE(printer.JobOpen()) << Joined(printer.Errors());
    printer.Print("задание через CUPS");
    printer.EndDoc();
    EXPECT_TRUE(printer.Errors().empty()) << Joined(printer.Errors());
    EXPECT_TRUE(printer.WrittenFiles().empty()) << "a printer job is no file of ours";

    // cups-pdf writes its file a moment after the job is handed over; wait
    // for it rather than assert how soon.
    QStringList after;
    // Up to 300 rounds of 100 ms, so at most about 30 seconds of waiting, cut short when a file
    // appears.
    for (int i = 0; i < 300; ++i) {
        after = QDir(outDir).entryList({"*.pdf"}, QDir::Files);
        if (after.size() > before.size())
            break;
        QThread::msleep(100);
    }
    EXPECT_GT(after.size(), before.size()) << "cups-pdf wrote no file into " << outDir.toStdString();
}

} // namespace
