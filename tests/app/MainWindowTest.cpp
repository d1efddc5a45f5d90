// The main window as a user meets it: start-up state, style switching,
// hover and tool tip, keys, clicks, column drag, wheel, layout and closing,
// all through the real widgets on the offscreen platform.
#include "MainWindowFixture.h"

#include "app/AppInfo.h"
#include "app/RowEditDialog.h"
#include "colorlist/engine/StyleTesting.h"
#include "colorlist/platform/PagePrinter.h"
#include "tests/support/FakeSurface.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

using namespace colorlist;

using apptest::ESC;
using apptest::MainWindowFixture;
using apptest::WhenShown;

namespace {

// Row i as the start-up writes it: five values, each followed by the separator, the last one
// included. Only the first value depends on i.
std::string SampleRow(int i)
{
    return "РЯД:" + std::to_string(i) + ESC + "КОЛОНКА:2" + ESC + "КОЛОНКА:3" + ESC + "КОЛОНКА_4" +
           ESC + "КОЛОНКА_5" + ESC;
}

// Takes widget coordinates and scales them to the image's own pixels. The result has red in the
// lowest byte, like the engine's colours, so the green band reads 0x00FF00.
KXGRID::Color ImagePixel(const colorlist::PictureBox& box, int x, int y)
{
    const QImage& image = box.PersistentImage();
    const double ratio = image.devicePixelRatio();
    const QRgb rgb = image.pixel(int(x * ratio), int(y * ratio));
    return KXGRID::Color(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace

using MainWindowStartUp = MainWindowFixture;

// The order matters as much as the texts: choosing entry i in the drop-down makes style i current,
// so a swapped name would label the wrong style.
TEST_F(MainWindowStartUp, HoldsSevenStylesNamedPositionForPosition)
{
    const QStringList expected = {
        "3 колонки в один ряд",
        "3 колонки в 2 ряда с шагом линий 2",
        "3 колонки (с табуляцией) в 1 ряд, шаг линий = 4",
        "4 колонки в 3 ряда, шаг линий = 4",
        "4 колонки в 1 ряд, шаг линий = 4 (числовое)",
        "4 колонки в 4 ряда, шаг линий = 1",
        "KX ZERAN",
    };
    // A shorter list ends the test here, before entries that do not exist are read.
    ASSERT_EQ(form->Combo1->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(form->Combo1->itemText(i), expected[i]) << "entry " << i;
    EXPECT_EQ(KXGRID::StylesCount(), 7);
    EXPECT_EQ(form->Combo1->currentIndex(), 0);
    EXPECT_EQ(form->MyList.CurrentStyle(), 0);
    EXPECT_EQ(form->EditStyle, -1);
}

TEST_F(MainWindowStartUp, FillsThreeHundredAndTwoSampleRowsEndingWithTheSeparator)
{
    ASSERT_EQ(form->Rows.size(), 302u);
    EXPECT_EQ(form->Rows[0], SampleRow(0));
    EXPECT_EQ(form->Rows[17], SampleRow(17));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // row begins with its own number.
    EXPECT_EQ(form->Rows[301].rfind("РЯД:301" + ESC, 0), 0u);
    EXPECT_EQ(form->Rows[301].back(), '\x1b');
    EXPECT_EQ(form->MyList.ColsSeparator(), ESC);
}

// ListWnd and ScrollWnd belong to the program and not to one list, so they must name this window's
// widgets while it is open.
TEST_F(MainWindowStartUp, BindsTheListStartsItAndHooksTheWheel)
{
    EXPECT_EQ(KXGRID::ListWnd, form->Picture1->hWnd());
    EXPECT_EQ(KXGRID::ScrollWnd, form->VScroll1->hWnd());
    // Start sets the range to the last row's index, not to the style's steps.
    EXPECT_EQ(scrollBar().Max(), 301);
    EXPECT_TRUE(form->Picture1->AutoRedraw());
    EXPECT_EQ(surface().ScaleMode(), KXGRID::ScalePixels);
    // Style 0 is drawn: its first-group band at the top, white below.
    EXPECT_EQ(ImagePixel(*form->Picture1, 2, 2), 0x00FF00);
}

TEST_F(MainWindowStartUp, ShowsItsControlsUnderTheirNamesWithPicturesAndToolTips)
{
    EXPECT_EQ(form->windowTitle(), AppInfo::Title());
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->findChild<QLabel*>("Label1")->text(), "Стили");
    EXPECT_EQ(form->findChild<QComboBox*>("Combo1"), form->Combo1);
    EXPECT_EQ(form->findChild<colorlist::PictureBox*>("Picture1"), form->Picture1);
    EXPECT_EQ(form->findChild<colorlist::VScrollBar*>("VScroll1"), form->VScroll1);
    // The buttons carry pictures and no text, so the tool tip is where the user reads what a
    // button does and which shortcut it has.
    const std::vector<std::pair<const char*, QString>> buttons = {
        {"Command1", "Новый стиль (Ctrl+N)"},     {"Command5", "Изменить текущий стиль (Ctrl+E)"},
        {"Command2", "Загрузить стиль (Ctrl+O)"}, {"Command3", "Сохранить стиль (Ctrl+S)"},
        {"Command4", "Печать таблицы (Ctrl+P)"},  {"Command6", "Справка (F1)"},
    };
    for (const auto& [name, tip] : buttons) {
        auto* button = form->findChild<QPushButton*>(name);
        // Stops before the missing button is used in the checks below.
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), tip) << name;
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    EXPECT_EQ(form->Picture1->font().pointSizeF(), AppInfo::ListFont().pointSizeF());

    // The designed client area, in the middle of the screen.
    EXPECT_EQ(form->width(), AppInfo::Twips(5985, form.get()));
    EXPECT_EQ(form->height(), AppInfo::Twips(4545, form.get()));
    const QRect screen = form->screen()->availableGeometry();
    // Compares the gap on the left with the one on the right. An odd remainder cannot be halved: a
    // 399 pixel window on an 800 pixel screen leaves 200 and 201, hence the tolerance of 1.
    EXPECT_NEAR(form->x() - screen.left(), screen.right() - (form->x() + form->width() - 1), 1);
    EXPECT_NEAR(form->y() - screen.top(), screen.bottom() - (form->y() + form->height() - 1), 1);
}

// A screen reader finds the rows as the list shows them, and each button by
// what its tool tip says, with the shortcut as its description.
// The window shows first and prepares what only use needs right after: the
// window icon in every size and the printer. A printer set meanwhile stays,
// and a command given before the first frame finds both ready.
TEST(MainWindowFirstFrame, TheFullIconAndThePrinterComeAfterTheFirstFrameOrWithTheFirstCommand)
{
    // The width of the largest picture in the window's icon, or 0 if there is none. It tells the
    // small start-up icon from the full one, which reaches 256.
    const auto iconSides = [](const QWidget& w) {
        int largest = 0;
        for (const QSize& s : w.windowIcon().availableSizes())
            largest = std::max(largest, s.width());
        return largest;
    };
    // This test runs without the fixture, so it empties the style table itself before each of its
    // three windows.
    KXGRID::ResetStylesForTesting();
    {
        Form1 form;
        EXPECT_EQ(KXGRID::CurrentPrinter(), nullptr) << "no print system asked before the first frame";
        EXPECT_FALSE(form.windowIcon().isNull());
        EXPECT_LT(iconSides(form), 256);
        form.show();
        // The preparation runs from the event loop after the first frame. The loop stops as soon
        // as the printer is there and gives up after 20 rounds.
        for (int i = 0; i < 20 && !KXGRID::CurrentPrinter(); ++i)
            QApplication::processEvents();
        EXPECT_NE(dynamic_cast<colorlist::PagePrinter*>(KXGRID::CurrentPrinter()), nullptr);
        EXPECT_EQ(iconSides(form), 256);
    }
    EXPECT_EQ(KXGRID::CurrentPrinter(), nullptr) << "the window takes its printer with it";

    KXGRID::ResetStylesForTesting();
    {
        // Declared before the window, so it is destroyed after it and the window never outlives
        // the printer it may use.
        fakes::FakePrinter own;
        Form1 form;
        // Set between construction and the first frame, the moment at which the later preparation
        // could replace it.
        KXGRID::SetPrinter(&own);
        form.show();
        // All 20 rounds run, unlike above: the point is to give the preparation every chance to
        // replace the printer.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(KXGRID::CurrentPrinter(), &own) << "a printer set before the first frame stays";
        // The current printer is a plain pointer held by the program, so it is cleared before the
        // fake goes out of scope.
        KXGRID::SetPrinter(nullptr);
    }

    KXGRID::ResetStylesForTesting();
    {
        // Without a first frame the delayed preparation has not run, so the command itself must
        // bring the printer and the full icon.
        Form1 form; // never shown
        // Armed before the click, because the dialog is modal and click() returns only after it
        // has been rejected.
        WhenShown<QDialog> pageCount([](QDialog& d) { d.reject(); });
        form.Command4->click();
        EXPECT_TRUE(pageCount.ran());
        EXPECT_NE(KXGRID::CurrentPrinter(), nullptr) << "the print command before the first frame";
        EXPECT_EQ(iconSides(form), 256);
    }
}

// The start-up lays the window out before it draws the first page, and the
// show does not draw it again: what is shown must still be the page in the
// shown size, exactly as a fresh redraw and a resize give it.
TEST_F(MainWindowStartUp, ShowsTheFirstPageInItsShownSizeAsARedrawAndAResizeWouldDrawIt)
{
    // A copy: QImage shares its pixels until one side is painted on, so later redraws leave this
    // first page as it was.
    const QImage shown = form->Picture1->PersistentImage();
    // The image is kept in device pixels: a list of 300 by 200 at a ratio of 2 needs 600 by 400.
    EXPECT_EQ(shown.size(), form->Picture1->size() * shown.devicePixelRatio());
    const int32_t page = scrollBar().LargeChange();

    form->MyList.Refresh();
    QApplication::processEvents();
    EXPECT_TRUE(form->Picture1->PersistentImage() == shown) << "a fresh redraw";

    const QSize size = form->size();
    // Growing by 40 pixels and shrinking back makes the window lay itself out twice and end in the
    // size it started with, so page scroll and picture must both match the start.
    form->resize(size.width(), size.height() + 40);
    QApplication::processEvents();
    form->resize(size);
    QApplication::processEvents();
    EXPECT_EQ(scrollBar().LargeChange(), page) << "the page scroll a resize gives";
    EXPECT_TRUE(form->Picture1->PersistentImage() == shown) << "after a resize and back";
}

TEST_F(MainWindowStartUp, ExposesTheShownRowsAndNamedButtonsToAssistiveTechnology)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form->Picture1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Ends the test before child 0 is used if the list exposes no rows.
    ASSERT_GT(list->childCount(), 10);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(),
              form->MyList.ShownItemText(0));
    EXPECT_NE(list->child(0)->text(QAccessible::Name).indexOf(QStringLiteral("РЯД")), -1);

    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(form->findChild<QPushButton*>("Command1"));
    ASSERT_NE(button, nullptr);
    // The name leaves out the shortcut, which the description keeps, so a screen reader can say
    // the short form first.
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Новый стиль"));
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Новый стиль (Ctrl+N)"));

    // All rows, a window, and descriptions without the tool tips' markup.
    EXPECT_EQ(list->childCount(), int(form->Rows.size()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(form->Combo1);
    EXPECT_EQ(combo->text(QAccessible::Description), form->Combo1->currentText());
    // Sets the text through the engine's interface, as the list does. The description must give it
    // back as typed, with neither the escaping nor the tags of the widget's own tool tip.
    static_cast<KXGRID::Surface*>(form->Picture1)->ToolTipText("a <b>b</b>");
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("a <b>b</b>"));
}

// The window's own message box (every load, save and print message goes
// through it) shows a file name that looks like markup as it is, so the
// reason after it stays visible.
TEST_F(MainWindowStartUp, ItsMessageBoxShowsAFileNameLiterally)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No such file exists, so the load fails. Shown as markup, the name would turn bold and its
    // open comment would swallow the reason that follows.
    const QString name = dir.filePath(QStringLiteral("<b>ok<!--.CTS"));
    // The fixture replaces ShowMessage only in its own form, so this second window still opens a
    // real message box.
    Form1 own; // with the message box it shows to the user
    own.AskFileName = [&](int16_t) { return name; };
    // Starts with a value other than the expected one, so the check cannot pass unless the box was
    // really read.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    WhenShown<QMessageBox> box([&](QMessageBox& b) {
        format = b.textFormat();
        text = b.text();
        b.accept();
    });
    own.Command2_Click();
    ASSERT_TRUE(box.ran());
    // text() returns the string as it was set, whatever the format, so only the format proves that
    // the user sees the name literally.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_NE(text.indexOf(QStringLiteral("<b>ok<!--.CTS")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QStringLiteral("не загружен")), -1) << text.toStdString();
}

using MainWindowInput = MainWindowFixture;

TEST_F(MainWindowInput, ChoosingAnEntrySwitchesToItsStyleAndRedraws)
{
    // Goes through the drop-down's index change, the same way a user's choice arrives, and not
    // through the list directly.
    selectStyle(3);
    EXPECT_EQ(form->MyList.CurrentStyle(), 3);
    // Style 3's first-group band is grey.
    EXPECT_EQ(ImagePixel(*form->Picture1, 2, 2), 0x808080);
    // Four items of one group: 76 scroll steps over 302 rows.
    EXPECT_EQ(scrollBar().Max(), 76);

    // Going back shows that the switch depends on nothing left over from style 3.
    selectStyle(0);
    EXPECT_EQ(form->MyList.CurrentStyle(), 0);
    EXPECT_EQ(ImagePixel(*form->Picture1, 2, 2), 0x00FF00);
}

TEST_F(MainWindowInput, HoverRaisesMouseMoveOncePerNewItemAndShowsTheWholeRow)
{
    std::vector<int32_t> moves;
    // The window's own handler is kept and called from the replacement, because the tool tip
    // checked below depends on it.
    auto original = form->MyList.MouseMove;
    form->MyList.MouseMove = [&](int32_t i) {
        moves.push_back(i);
        original(i);
    };

    moveTo(slotCentre(3));
    moveTo(slotCentre(3, 80)); // the same item again
    moveTo(slotCentre(5));

    // The second move stays on item 3 and only changes x, so it adds nothing. The list is not
    // scrolled, so slots 3 and 5 are items 3 and 5.
    EXPECT_EQ(moves, (std::vector<int32_t>{3, 5}));
    // The whole row, each separator a visible mark.
    EXPECT_EQ(form->Picture1->ToolTipPlainText().toStdString(),
              "РЯД:5 │ КОЛОНКА:2 │ КОЛОНКА:3 │ КОЛОНКА_4 │ КОЛОНКА_5 │ ");
}

TEST_F(MainWindowInput, RowThatLooksLikeMarkupIsShownLiterallyInTheToolTip)
{
    // This row has no separator at its end, so the expected text ends in x and not in a mark as
    // the sample rows do.
    const std::string row = "<b>жирный</b> & <i>курсив</i>" + ESC + "x";
    form->Rows[2] = row;
    form->MyList.Refresh();

    moveTo(slotCentre(2));

    EXPECT_EQ(form->Picture1->ToolTipPlainText().toStdString(),
              "<b>жирный</b> & <i>курсив</i> │ x");
    // The widget's own string is markup with the row escaped inside it. An unescaped tag here
    // would be carried out instead of shown.
    EXPECT_FALSE(form->Picture1->toolTip().contains("<b>"));
    EXPECT_TRUE(form->Picture1->toolTip().contains("&lt;b&gt;"));
}

TEST_F(MainWindowInput, DownOnTheLastVisibleSlotScrollsOneGroupBeforeKeyDown)
{
    std::vector<std::string> log;
    // Both handlers write into one log, which is what makes the order of Scroll and KeyDown
    // visible.
    form->MyList.KeyDown = [&](int32_t i) { log.push_back("KeyDown " + std::to_string(i)); };
    form->MyList.Scroll = [&](int32_t top) { log.push_back("Scroll " + std::to_string(top)); };

    // Walk down until the list scrolls; every earlier Down only moves the
    // highlight one slot.
    int presses = 0;
    // The number of slots depends on the font and the window's height, so the presses are counted,
    // not assumed. The limit of 100 ends the loop if the list never scrolls.
    while (scrollBar().Value() == 0 && presses < 100) {
        apptest::MainWindowFixture::sendKey(form->Picture1, Qt::Key_Down);
        ++presses;
    }
    ASSERT_EQ(scrollBar().Value(), 1) << "the list never scrolled";
    ASSERT_GE(log.size(), 2u);
    // Leaves out the last two entries, which belong to the press that scrolled. With 12 presses
    // the log holds KeyDown 1 to 11, then Scroll 1, then KeyDown 12.
    for (size_t i = 0; i + 2 < log.size(); ++i)
        EXPECT_EQ(log[i], "KeyDown " + std::to_string(i + 1));
    EXPECT_EQ(log[log.size() - 2], "Scroll 1");
    EXPECT_EQ(log.back(), "KeyDown " + std::to_string(presses));
    // Style 0 has one item in each group, so scrolling by one group moves the top from item 0 to
    // item 1.
    EXPECT_EQ(form->MyList.TopItem(), 1);
}

TEST_F(MainWindowInput, EnterAndSpaceOnTheHighlightedRowOpenTheRowEditor)
{
    const std::vector<std::pair<int, QString>> keys = {{Qt::Key_Return, "\r"},
                                                       {Qt::Key_Space, " "}};
    for (const auto& [key, text] : keys) {
        // Done again for each key, so that both start from the same highlighted row.
        moveTo(slotCentre(4)); // highlight row 4
        QString shownFirst;
        // One watcher for each key, since a watcher stops for good after the first dialog it has
        // handled.
        WhenShown<RowEdit> editor([&](RowEdit& d) {
            shownFirst = d.Text1[0]->text();
            d.reject();
        });
        sendKey(form->Picture1, key, text);
        EXPECT_TRUE(editor.ran()) << text.toStdString();
        EXPECT_EQ(shownFirst, "РЯД:4") << text.toStdString();
        // Leaving the editor with reject must not write anything back to the row.
        EXPECT_EQ(form->Rows[4], SampleRow(4));
    }
}

TEST_F(MainWindowInput, DraggingABoundaryMovesItAndRaisesNoClick)
{
    selectStyle(2); // tab stops 5, 100, 230
    int clicks = 0;
    // Replaces the window's handler as well, so a click raised by mistake is counted and does not
    // open the modal editor.
    form->MyList.Click = [&](int32_t, uint8_t) { ++clicks; };
    const int y = slotCentre(1).y();

    // Taken one pixel right of the line, the line keeps that offset.
    press(QPoint(101, y));
    // The press alone is not enough; the drag begins with the first move while the button is down.
    moveTo(QPoint(101, y), Qt::LeftButton); // grabs the boundary of column 1
    EXPECT_TRUE(form->MyList.Dragging());
    EXPECT_EQ(KXGRID::StyleAt(2).Columns[1].TabStop, 100) << "a move of no distance moves nothing";
    moveTo(QPoint(150, y), Qt::LeftButton);
    // The line was taken at 101 while it stood at 100, and that one pixel is kept: 150 - 1 = 149.
    EXPECT_EQ(KXGRID::StyleAt(2).Columns[1].TabStop, 149);
    release(QPoint(150, y));
    EXPECT_FALSE(form->MyList.Dragging()) << "the drag ends at the release";
    // The button is up, so this move must leave the line alone. Were the drag still going, the
    // stop would become 151.
    moveTo(QPoint(152, y));

    EXPECT_FALSE(form->MyList.Dragging());
    EXPECT_EQ(KXGRID::StyleAt(2).Columns[1].TabStop, 149);
    // The neighbours keep their stops: dragging one boundary does not push the others along.
    EXPECT_EQ(KXGRID::StyleAt(2).Columns[0].TabStop, 5);
    EXPECT_EQ(KXGRID::StyleAt(2).Columns[2].TabStop, 230);
    EXPECT_EQ(clicks, 0);
}

TEST_F(MainWindowInput, ClickReportsTheItemAndTheColumnCountedFromOne)
{
    selectStyle(2); // tab stops 5, 100, 230
    struct Case {
        int x;
        uint8_t column;
    };
    // Column n begins at its tab stop: 2 lies left of the first stop at 5 and gives 0, 50 lies
    // between 5 and 100 and gives 1, 160 lies before 230 and gives 2, and 300 gives 3.
    const std::vector<Case> cases = {{2, 0}, {50, 1}, {160, 2}, {300, 3}};
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, uint8_t>> clicks;
        // Takes the place of the handler that opens the row editor, so the click returns at once
        // with its arguments recorded.
        form->MyList.Click = [&](int32_t i, uint8_t col) { clicks.push_back({i, col}); };
        click(slotCentre(1, c.x));
        ASSERT_EQ(clicks.size(), 1u) << "x " << c.x;
        EXPECT_EQ(clicks[0].first, 1) << "x " << c.x;
        EXPECT_EQ(clicks[0].second, c.column) << "x " << c.x;
    }
}

TEST_F(MainWindowInput, ClickOnARowOpensTheRowEditorOnThatRow)
{
    QString shownFirst;
    // The editor is modal, so the click below returns only after this has read the first field and
    // rejected the dialog.
    WhenShown<RowEdit> editor([&](RowEdit& d) {
        shownFirst = d.Text1[0]->text();
        d.reject();
    });
    click(slotCentre(2));
    EXPECT_TRUE(editor.ran());
    EXPECT_EQ(shownFirst, "РЯД:2");
}

TEST_F(MainWindowInput, APressOnOneRowAndAReleaseOnAnotherOpenNoEditor)
{
    bool opened = false;
    // Armed before the first press, so an editor opened by mistake is recorded and closed instead
    // of holding up the test. As none may open there, the same watcher is still waiting for the
    // real click at the end.
    WhenShown<RowEdit> editor([&](RowEdit& d) {
        opened = true;
        d.reject();
    });
    press(slotCentre(2));
    moveTo(slotCentre(4), Qt::LeftButton);
    release(slotCentre(4));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    // The same hands on one row do open it.
    press(slotCentre(4, 40));
    // The release is 160 pixels further right but on the same row, which still counts as a click
    // on that row.
    release(slotCentre(4, 200));
    EXPECT_TRUE(editor.ran());
}

TEST_F(MainWindowInput, WheelNotchesMoveTheListOnlyByWholeNotchesWhileHooked)
{
    struct Case {
        int delta;
        int slotMoves;  // highlight movement on the surface
        int valueMoves; // scroll bar movement
    };
    // Qt reports one wheel notch as 120, negative when turned towards the user. Two notches in one
    // event and half a notch both move nothing: only exactly one notch acts as an arrow key.
    const std::vector<Case> cases = {{-120, 1, 1}, {120, -1, -1}, {-240, 0, 0}, {-60, 0, 0}};
    for (const Case& c : cases) {
        // Slot 3 leaves room above and below, so a notch on the surface moves the highlight
        // without scrolling and the bar is still at 5 when its own turn comes.
        moveTo(slotCentre(3));
        // Away from 0, so that a notch upwards has somewhere to go.
        scrollBar().Value(5);
        const int32_t slot = form->MyList.SelectedSlot();
        int keyDowns = 0;
        form->MyList.KeyDown = [&](int32_t) { ++keyDowns; };

        sendWheel(form->Picture1, c.delta);
        EXPECT_EQ(form->MyList.SelectedSlot() - slot, c.slotMoves) << "surface, delta " << c.delta;
        // A wheel step on the list is reported like an arrow key, with one KeyDown, and an ignored
        // one is not reported at all.
        EXPECT_EQ(keyDowns, c.slotMoves != 0 ? 1 : 0) << "surface, delta " << c.delta;

        sendWheel(form->VScroll1, c.delta);
        EXPECT_EQ(scrollBar().Value() - 5, c.valueMoves) << "scroll bar, delta " << c.delta;
        // Back to the top, so that the next case hovers over the same rows.
        scrollBar().Value(0);
    }
}

TEST_F(MainWindowInput, UnhookedWheelNoLongerActsAsArrowKeys)
{
    // The list and its scroll bar are hooked separately, so both have to be switched off.
    form->MyList.List_MouseWheel(false);
    form->MyList.ScrollBar_MouseWheel(false);
    int keyDowns = 0;
    form->MyList.KeyDown = [&](int32_t) { ++keyDowns; };
    moveTo(slotCentre(3));
    const int32_t slot = form->MyList.SelectedSlot();

    // The same deltas as in the hooked test, so the two single notches that moved the highlight
    // there must do nothing here.
    for (int delta : {-120, 120, -240, -60})
        sendWheel(form->Picture1, delta);
    EXPECT_EQ(keyDowns, 0);
    EXPECT_EQ(form->MyList.SelectedSlot(), slot);

    // The scroll bar is back to its own wheel handling, which does not go
    // through the one-line translation.
    scrollBar().Value(10);
    sendWheel(form->VScroll1, -120);
    // Starting from 10, the hook would have given exactly 11, so any other value shows that it is
    // out of the way.
    EXPECT_NE(scrollBar().Value(), 11);
    form->MyList.List_MouseWheel(true);
    form->MyList.ScrollBar_MouseWheel(true);
}

using MainWindowLayout = MainWindowFixture;

TEST_F(MainWindowLayout, FollowsTheDesignedStepsInPixels)
{
    const int cw = form->width();
    const int ch = form->height();
    // The buttons stand in one column with 2 pixels to the right of them. The scroll bar and the
    // list are then placed leftwards from this edge.
    const int commandLeft = cw - (form->Command1->width() + 2);
    for (QPushButton* b : {form->Command1, form->Command2, form->Command3, form->Command4,
                           form->Command5, form->Command6})
        EXPECT_EQ(b->x(), commandLeft) << b->objectName().toStdString();
    // Two pixels of room for the focus frame on the left, as below.
    EXPECT_EQ(form->Picture1->x(), 2);
    EXPECT_EQ(form->Picture1->y(), form->Combo1->y() + form->Combo1->height() + 3);
    EXPECT_EQ(form->VScroll1->y(), form->Picture1->y());
    EXPECT_EQ(form->VScroll1->x(), commandLeft - (form->VScroll1->width() + 3));
    // With commandLeft at 370 and a scroll bar 17 wide, the bar starts at 370 - 20 = 350 and the
    // list is 370 - 25 = 345 wide. Starting at 2 it ends before 347, which leaves the gap of 3
    // checked at the end.
    EXPECT_EQ(form->Picture1->width(),
              commandLeft - (2 * form->Picture1->x() + form->VScroll1->width() + 4));
    // The 2 pixels left below the list are the room for the focus frame on that side.
    EXPECT_EQ(form->Picture1->height(), ch - form->Picture1->y() - 2);
    EXPECT_EQ(form->VScroll1->height(), form->Picture1->height());
    EXPECT_EQ(form->Combo1->x(), form->Label1->x() + form->Label1->width() + 4);
    EXPECT_EQ(form->Combo1->width(), form->Picture1->width() - form->Combo1->x());
    // Between the list and its scroll bar: the frame and a one-pixel gap.
    EXPECT_EQ(form->VScroll1->x() - (form->Picture1->x() + form->Picture1->width()), 3);
}

TEST_F(MainWindowLayout, WideningByAHundredPixelsMovesTheRightSide)
{
    // The positions are taken before the resize, so the checks compare differences and do not
    // depend on the font or the style of the platform.
    const QRect picture = form->Picture1->geometry();
    const QRect scroll = form->VScroll1->geometry();
    const QRect combo = form->Combo1->geometry();
    const int commandLeft = form->Command4->x();
    const int commandTop = form->Command4->y();

    form->resize(form->width() + 100, form->height());
    QApplication::processEvents();

    EXPECT_EQ(form->Command4->x(), commandLeft + 100);
    EXPECT_EQ(form->Command4->y(), commandTop);
    EXPECT_EQ(form->VScroll1->geometry(), scroll.translated(100, 0));
    // Only the right edge moves: the list takes up all the added width, while the scroll bar and
    // the buttons keep their size and shift.
    EXPECT_EQ(form->Picture1->geometry(), picture.adjusted(0, 0, 100, 0));
    EXPECT_EQ(form->Combo1->geometry(), combo.adjusted(0, 0, 100, 0));
    EXPECT_EQ(form->Combo1->x(), form->Label1->x() + form->Label1->width() + 4);
}

TEST_F(MainWindowLayout, TooSmallAClientAreaGivesEmptySizesAndNoCrash)
{
    // Both sizes leave less width than the fixed parts need, so the plain subtraction for the
    // list's width would fall below zero.
    for (QSize size : {QSize(30, 20), QSize(1, 1)}) {
        form->resize(size);
        QApplication::processEvents();
        EXPECT_GE(form->Picture1->width(), 0);
        EXPECT_GE(form->Picture1->height(), 0);
        EXPECT_GE(form->Combo1->width(), 0);
    }
    // Growing again must bring back a list that is drawn, not merely one that has a size: the
    // green band of style 0 has to be there.
    form->resize(500, 400);
    QApplication::processEvents();
    EXPECT_GT(form->Picture1->height(), 0);
    EXPECT_EQ(ImagePixel(*form->Picture1, 2, 2), 0x00FF00);
}

TEST_F(MainWindowLayout, ClosingSwitchesBothWheelHooksOff)
{
    // Checked first, so the null handles below are the work of closing and not of a list that was
    // never bound.
    ASSERT_NE(KXGRID::ListWnd, nullptr);
    // Closing hides the window but leaves the form object to the fixture, so its list can still be
    // asked about the hook.
    form->close();
    EXPECT_EQ(KXGRID::ListWnd, nullptr);
    EXPECT_EQ(KXGRID::ScrollWnd, nullptr);
    EXPECT_FALSE(form->Picture1->WheelHooked());
}
