// The main window's commands driven through their real dialogs: row edit,
// new and changed styles, printing with the page-count box, and help.
#include "MainWindowFixture.h"

#include "app/HelpWindow.h"
#include "app/PrintAnswer.h"
#include "app/RowEditDialog.h"
#include "app/StyleDialog.h"
#include "colorlist/platform/PagePrinter.h"
#include "tests/support/FakeSurface.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace colorlist;

using apptest::ESC;
using apptest::MainWindowFixture;
using apptest::WhenShown;

namespace {

// The value PageCount gives for answers too large for its result type.
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// The first row text a print job holds.
std::string FirstRowPrinted(const fakes::FakePrinter& printer, size_t job)
{
    // rfind with position 0 tests only the start of the text, so a heading or a later column that
    // contains the word does not count. With no match the result is empty, and the caller's
    // comparison fails.
    for (const std::string& text : printer.Texts(job))
        if (text.rfind("РЯД:", 0) == 0)
            return text;
    return {};
}

// Takes logical coordinates and scales them by the image's device pixel ratio: at ratio 2, point
// (110, 105) reads pixel (220, 210). The result has red in the low byte, so pure red is 0x0000FF,
// where QRgb would hold it as 0xFFFF0000.
KXGRID::Color ImagePixel(const colorlist::PictureBox& box, int x, int y)
{
    const QImage& image = box.PersistentImage();
    const double ratio = image.devicePixelRatio();
    const QRgb rgb = image.pixel(int(x * ratio), int(y * ratio));
    return KXGRID::Color(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace

using RowEditCommand = MainWindowFixture;

// Row 5 ends with a separator, so its five texts are followed by a sixth, empty piece. The dialog
// has ten boxes; those past the pieces are empty, and only the first three are enabled.
TEST_F(RowEditCommand, ClickOnRowFiveShowsSixPiecesOfWhichTheStyleColumnsAreEditable)
{
    const std::string before = form->Rows[5];
    std::vector<QString> texts;
    std::vector<bool> enabled;
    WhenShown<RowEdit> editor([&](RowEdit& d) {
        for (QLineEdit* box : d.Text1) {
            texts.push_back(box->text());
            enabled.push_back(box->isEnabled());
        }
        d.Command1->click(); // "Ok" without changes
    });

    // The click opens the editor modally and returns only after it closes, so the callback has to
    // be in place beforehand.
    click(slotCentre(5));

    ASSERT_TRUE(editor.ran());
    const std::vector<QString> wantTexts = {"РЯД:5",     "КОЛОНКА:2", "КОЛОНКА:3", "КОЛОНКА_4",
                                            "КОЛОНКА_5", "",          "",          "",
                                            "",          ""};
    EXPECT_EQ(texts, wantTexts);
    const std::vector<bool> wantEnabled = {true,  true,  true,  false, false,
                                           false, false, false, false, false};
    EXPECT_EQ(enabled, wantEnabled);
    // Ok without changes must rebuild the row exactly, its trailing separator included.
    EXPECT_EQ(form->Rows[5], before);
    EXPECT_EQ(form->focusWidget(), form->Picture1);
}

TEST_F(RowEditCommand, OkWritesTheEditedPieceBackAndCancelKeepsTheRow)
{
    struct Case {
        const char* name;
        bool ok;
        std::string expected;
    };
    // The final ESC stands for the empty sixth piece, which has to survive the edit of the second
    // one.
    const std::string changed = "РЯД:5" + ESC + "x" + ESC + "КОЛОНКА:3" + ESC + "КОЛОНКА_4" + ESC +
                                "КОЛОНКА_5" + ESC;
    const std::string original = form->Rows[5];
    // Cancel goes first: it expects the original row, which the Ok case replaces.
    const std::vector<Case> cases = {{"cancel", false, original}, {"ok", true, changed}};
    for (const Case& c : cases) {
        WhenShown<RowEdit> editor([&](RowEdit& d) {
            d.Text1[1]->setText("x");
            if (c.ok)
                d.Command1->click();
            else
                d.Command2->click();
        });
        click(slotCentre(5));
        ASSERT_TRUE(editor.ran()) << c.name;
        EXPECT_EQ(form->Rows[5], c.expected) << c.name;
    }
}

TEST_F(RowEditCommand, RowOfMoreThanTenPiecesShowsTenAndGivesEveryPieceBack)
{
    // Builds p0 to p11 with separators between them and none at the end, two pieces more than
    // there are boxes.
    std::string row;
    for (int i = 0; i < 12; ++i)
        row += "p" + std::to_string(i) + (i < 11 ? ESC : "");
    // The row is changed directly in the array, so the list is told to redraw before it is
    // clicked.
    form->Rows[1] = row;
    form->MyList.Refresh();

    QString lastBox;
    WhenShown<RowEdit> editor([&](RowEdit& d) {
        lastBox = d.Text1[9]->text();
        d.Text1[0]->setText("first");
        d.Command1->click();
    });
    click(slotCentre(1));

    ASSERT_TRUE(editor.ran());
    EXPECT_EQ(lastBox, "p9");
    // substr(2) drops "p0" and keeps the rest, so p10 and p11, which no box showed, must come back
    // unchanged.
    EXPECT_EQ(form->Rows[1], "first" + row.substr(2));
}

// A byte order mark at the start of a piece is part of the user's text: the
// box shows it, and an edit elsewhere in the box keeps it.
TEST_F(RowEditCommand, APieceStartingWithAByteOrderMarkKeepsItThroughAnEdit)
{
    // The UTF-8 form of U+FEFF. A conversion to QString that treats it as an encoding mark would
    // drop it, and the row would lose it on Ok.
    const std::string bom = "\xEF\xBB\xBF";
    form->Rows[1] = "p0" + ESC + bom + "значение";
    form->MyList.Refresh();

    QString shown;
    WhenShown<RowEdit> editor([&](RowEdit& d) {
        shown = d.Text1[1]->text();
        d.Text1[1]->setText(d.Text1[1]->text() + "!");
        d.Command1->click();
    });
    click(slotCentre(1));

    ASSERT_TRUE(editor.ran());
    EXPECT_EQ(shown, QString(QChar(0xFEFF)) + QStringLiteral("значение"));
    EXPECT_EQ(form->Rows[1], "p0" + ESC + bom + "значение!");
}

using StyleCommands = MainWindowFixture;

// The seven demo styles have indexes 0 to 6, so the new one gets 7 and the count becomes 8. In
// Form2, Command8 commits and Command7 cancels.
TEST_F(StyleCommands, CommittingANewStyleAddsEntrySevenAndShowsIt)
{
    WhenShown<Form2> dialog([](Form2& d) {
        EXPECT_EQ(d.windowTitle(), "Новый стиль");
        d.Command8->click();
    });
    form->Command1->click();

    ASSERT_TRUE(dialog.ran());
    ASSERT_EQ(form->Combo1->count(), 8);
    EXPECT_EQ(form->Combo1->itemText(7), "Новый стиль 7");
    EXPECT_EQ(form->Combo1->currentIndex(), 7);
    EXPECT_EQ(KXGRID::StylesCount(), 8);
    EXPECT_EQ(form->MyList.CurrentStyle(), 7);
    // -1 means that no style is being changed; while the change dialog is open the field holds
    // that style's index.
    EXPECT_EQ(form->EditStyle, -1);
}

TEST_F(StyleCommands, CancellingAChangeStillRedrawsAndEndsTheChange)
{
    selectStyle(3);
    // A copy, so that the comparison after the command does not look at the same object twice.
    const KXGRID::ListStyle before = KXGRID::StyleAt(3);
    // Scribble on the list and spoil the scroll range; the command must put
    // both right even though nothing was changed.
    surface().FilledBox(100, 100, 120, 110, 0x0000FF);
    scrollBar().Max(5);

    // Starts at a value that is neither an index nor the idle -1, so the check below can pass only
    // if the callback stored something.
    int32_t editStyleInDialog = -2;
    WhenShown<Form2> dialog([&](Form2& d) {
        editStyleInDialog = form->EditStyle;
        EXPECT_EQ(d.windowTitle(), "Изменить стиль");
        d.Command7->click();
    });
    form->Command5->click();

    ASSERT_TRUE(dialog.ran());
    EXPECT_EQ(editStyleInDialog, 3);
    EXPECT_EQ(form->EditStyle, -1);
    EXPECT_EQ(KXGRID::StyleAt(3), before);
    EXPECT_EQ(scrollBar().Max(), 76);
    // (110, 105) is the centre of the box scribbled above, so red here would mean that the list
    // was not redrawn.
    EXPECT_NE(ImagePixel(*form->Picture1, 110, 105), 0x0000FF);
    EXPECT_EQ(form->Combo1->count(), 7);
}

TEST_F(StyleCommands, CommittedChangeReplacesTheStyleAndResizesTheScrollRange)
{
    selectStyle(0);
    WhenShown<Form2> dialog([](Form2& d) {
        d.Combo2->setCurrentIndex(3); // GridLineStep 4
        d.Command8->click();
    });
    form->Command5->click();

    ASSERT_TRUE(dialog.ran());
    EXPECT_EQ(KXGRID::StyleAt(0).GridLineStep, 4);
    // 302 rows in groups of four fill 75 groups and leave two rows, which makes 76.
    EXPECT_EQ(scrollBar().Max(), 76);
    EXPECT_EQ(form->Combo1->count(), 7);
    EXPECT_EQ(form->EditStyle, -1);
}

TEST_F(StyleCommands, HelpOpensTheHelpWindowModally)
{
    WhenShown<Form3> help([](Form3& d) {
        EXPECT_TRUE(d.isModal());
        // Without this the click on Command6 would not return, because the modal dialog would stay
        // open.
        d.close();
    });
    form->Command6->click();
    EXPECT_TRUE(help.ran());
}

// Replaces the printer with a fake that records the output. Each printed page is a job of its own,
// so the tests count pages by the size of jobs.
class PrintCommand : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        KXGRID::SetPrinter(&printer);
    }

    // Answers the page-count box with the text, or cancels it when null;
    // gives back what the box offered first.
    QString answer(const char* text)
    {
        QString preset;
        // The callback captures locals by reference. That holds because the click below does not
        // return until the box is accepted or rejected.
        WhenShown<QInputDialog> box([&](QInputDialog& d) {
            // Read before the answer is filled in, so it is what the command itself offered.
            preset = d.textValue();
            EXPECT_EQ(d.windowTitle(), "Печать");
            EXPECT_EQ(d.labelText(), "Количество страниц:");
            if (text) {
                d.setTextValue(QString::fromUtf8(text));
                d.accept();
            } else {
                d.reject();
            }
        });
        form->Command4->click();
        EXPECT_TRUE(box.ran());
        return preset;
    }

    fakes::FakePrinter printer; // 76 one-line items to a page
};

TEST_F(PrintCommand, PrintsTheAnsweredNumberOfPagesRoundedHalfToEven)
{
    struct Case {
        const char* answer; // null: Cancel
        size_t jobs;
    };
    // 2.5 and 3.5 lie halfway and go to the even neighbours 2 and 4. Zero, negative, non-numeric,
    // empty and cancelled answers print nothing, and no message appears for them.
    const std::vector<Case> cases = {
        {"2.5", 2}, {"3.5", 4}, {"0.4", 0}, {"слово", 0}, {"0", 0}, {"-2", 0}, {"", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        // The fake keeps jobs from one print to the next, so without this the counts would add up
        // over the cases.
        printer.jobs.clear();
        answer(c.answer);
        EXPECT_EQ(printer.jobs.size(), c.jobs) << (c.answer ? c.answer : "cancel");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintCommand, EveryPrintStartsFromThePresetZeroAndTheFirstRowShown)
{
    EXPECT_EQ(answer("1"), "0");
    // Asked again after an answer of 1: a box that remembered its last answer would offer "1"
    // here.
    EXPECT_EQ(answer("1"), "0");
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(FirstRowPrinted(printer, 0), "РЯД:0");
    EXPECT_EQ(FirstRowPrinted(printer, 1), "РЯД:0");

    scrollBar().Value(10);
    printer.jobs.clear();
    answer("1");
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(FirstRowPrinted(printer, 0), "РЯД:10");
    EXPECT_EQ(form->MyList.TopItem(), 10) << "the list's own position is not moved";
}

TEST_F(PrintCommand, MorePagesThanTheListFillsPrintsTheListOnceAndSaysSo)
{
    // A billion still fits in int32_t, so it is the length of the list that limits the print:
    // three full pages take 228 rows and the fourth takes the other 74.
    answer("1e9");
    // 302 rows at 76 to a page.
    EXPECT_EQ(printer.jobs.size(), 4u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(messages[0].text.contains("4")) << messages[0].text.toStdString();
}

// Where the system has no printer the pages become PDF files; the user is
// told which, and a job that could not be made is reported, not hidden.
TEST_F(PrintCommand, PdfFilesAreNamedToTheUserAndFailedJobsAreReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    colorlist::PagePrinter pdf(colorlist::PagePrinter::Output::PdfFiles);
    pdf.SetFont(form->Picture1->font());
    KXGRID::SetPrinter(&pdf);

    // The folder does not exist yet; the print has to create it.
    pdf.SetPdfFolder(dir.filePath("pages"));
    answer("2");
    ASSERT_EQ(QDir(dir.filePath("pages")).entryList({"*.pdf"}, QDir::Files).size(), 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    for (const QString& file : QDir(dir.filePath("pages")).entryList({"*.pdf"}, QDir::Files))
        EXPECT_TRUE(messages[0].text.contains(file)) << messages[0].text.toStdString();

    // A file where the folder should be: no job can start.
    QFile blocker(dir.filePath("blocked"));
    // A plain file under that name blocks creating the folder whatever rights the test runs with,
    // which removing permissions would not do for root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    pdf.SetPdfFolder(dir.filePath("blocked"));
    messages.clear();
    answer("1");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].text, QStringLiteral("Печать не удалась.\nНе удалось создать папку «%1» для файлов PDF.")
                                    .arg(QDir::toNativeSeparators(dir.filePath("blocked"))));
    // pdf is destroyed when the test ends, so the global pointer to it is dropped first.
    KXGRID::SetPrinter(nullptr);
}

// The number is the longest valid start of the answer after white space. A comma or letter ends
// it, and an exponent without digits is ignored, so "1e+" gives 1. The result is rounded half to
// even and held within int32_t. Negative numbers are passed on as they are; it is the print
// command that prints nothing for them.
TEST(PrintAnswerPageCount, ReadsTheNumberAtTheStartOfTheAnswer)
{
    struct Case {
        const char* answer;
        int32_t pages;
    };
    const std::vector<Case> cases = {
        {"2", 2},          {"2.5", 2},        {"3.5", 4},        {"0.4", 0},
        {"  7", 7},        {"\t3", 3},        {"4 страницы", 4}, {"5abc", 5},
        {"1,5", 1},        {".5", 0},         {"1.", 1},         {"слово", 0},
        {"", 0},           {".", 0},          {"+2", 2},         {"-3", -3},
        {"2.5e1", 25},     {"1e", 1},         {"1e+", 1},        {"3E2", 300},
        {"1e-400", 0},     {"1e400", Int32Max}, {"99999999999", Int32Max},
        {"-1e400", std::numeric_limits<int32_t>::min()},
    };
    // Out of a double's range, the digits and the exponent decide together.
    const std::string huge = "1" + std::string(400, '0');
    // 400 zeros and then a 1 after the point: 10 to the power -401, below the smallest double,
    // just as huge, 10 to the power 400, is above the largest.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // Neither part may be judged alone. huge with e-1 is 10^399, and huge.5 with e-90 is about
    // 10^310, both still too large for a double. tiny with e2 is 10^-399 and gives 0, but with
    // e500 it is 10^99, far above Int32Max. An exponent of twenty digits overflows 64 bits, and a
    // zero stays 0 under any exponent.
    const std::vector<std::pair<std::string, int32_t>> farOff = {
        {huge + "e-1", Int32Max}, {huge + ".5e-90", Int32Max}, {tiny + "e2", 0},
        {tiny + "e500", Int32Max}, {"0.0001e-400", 0}, {"1e-99999999999999999999", 0},
        {"0e99999", 0},
    };
    // Only the first 12 characters and the length are printed on failure, since some of these
    // answers run to over 400 characters.
    for (const auto& [answer, pages] : farOff)
        EXPECT_EQ(PrintAnswer::PageCount(answer), pages) << answer.substr(0, 12) << "… (" << answer.size() << ')';
    for (const Case& c : cases)
        EXPECT_EQ(PrintAnswer::PageCount(c.answer), c.pages) << '"' << c.answer << '"';
}

// A print that fails with an exception midway (the print system's code or
// memory running out) is told; the list, its rows and styles stay as they were.
TEST_F(PrintCommand, AnExceptionWhilePrintingIsToldAndChangesNothing)
{
    class FailingPrinter : public fakes::FakePrinter {
    public:
        std::function<void()> fail;
        void NewPage() override
        {
            // Throws when exactly one job is on record, so a print of three pages breaks off
            // midway. The test for an empty function matters because calling one throws
            // std::bad_function_call.
            if (jobs.size() == 1 && fail)
                fail();
            FakePrinter::NewPage();
        }
    };
    FailingPrinter failing;
    KXGRID::SetPrinter(&failing);
    // Running out of memory has a cause text of its own. The other exception gets the general one,
    // and its own text, "driver", does not reach the user.
    const struct {
        const char* name;
        std::function<void()> fail;
        QString cause;
    } cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, QStringLiteral("не хватает памяти")},
        {"runtime_error", [] { throw std::runtime_error("driver"); }, QStringLiteral("непредвиденная ошибка в программе")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure is triggered by the number of jobs, so jobs left from the case before would
        // make it come at the wrong page or not at all.
        failing.jobs.clear();
        failing.fail = c.fail;
        messages.clear();
        const int32_t styles = KXGRID::StylesCount();
        // Copied by value before the print, so that a change to the rows would show in the
        // comparison.
        const std::vector<std::string> rows = form->Rows;
        const int32_t top = form->MyList.TopItem();
        answer("3");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages[0].text, QStringLiteral("Печать не удалась: %1.").arg(c.cause));
        EXPECT_EQ(KXGRID::StylesCount(), styles);
        EXPECT_EQ(form->Rows, rows);
        EXPECT_EQ(form->MyList.TopItem(), top);
    }
    // failing is local to this test, so the fixture's printer is put back before it goes out of
    // scope.
    KXGRID::SetPrinter(&printer);
}
