#include "colorlist/platform/PrinterDocument.h"

#include <QPrinter>

#include <gtest/gtest.h>

using namespace colorlist;

// A document that cannot begin says which and where, as the page printer's
// errors do, so that the program words it for its user; its later pages
// land nowhere and are not tried.
TEST(PrinterDocument, ADocumentThatCannotBeginTellsItsKindAndTarget)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString nowhere = QStringLiteral("/proc/no-such-folder/list.pdf");
    printer.setOutputFileName(nowhere);
    PrinterDocument document(printer, QFont());
    document.NewPage();
    document.Print("a");
    document.NewPage();
    EXPECT_FALSE(document.Finish());
    ASSERT_TRUE(document.Error().has_value());
    EXPECT_EQ(document.Error()->kind, PrintError::Kind::CannotStartJob);
    EXPECT_TRUE(document.Error()->toPdfFile);
    EXPECT_EQ(document.Error()->target, nowhere);
    EXPECT_EQ(document.PagesDrawn(), 0);
    EXPECT_EQ(document.PagesLaidOut(), 2);
}

// Pages a range leaves out are laid out but not drawn; leaving all of them
// out is no failure.
TEST(PrinterDocument, APageRangeThatLeavesEveryPageOutIsNoFailure)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/proc/no-such-folder/list.pdf"));
    PrinterDocument document(printer, QFont(), [](int) { return false; });
    document.NewPage();
    document.NewPage();
    document.Finish();
    EXPECT_FALSE(document.Error().has_value());
    EXPECT_EQ(document.PagesDrawn(), 0);
    EXPECT_EQ(document.PagesLaidOut(), 2);
}
