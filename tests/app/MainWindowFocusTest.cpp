// The main window under the user's hands: where the keyboard is, the
// shortcuts, the focus frame, the tool tip as shown, what the list shows
// after rows were replaced, and messages that quote names as typed.
#include "MainWindowFixture.h"

#include "app/HelpWindow.h"
#include "app/RowEditDialog.h"
#include "app/StyleDialog.h"
#include "colorlist/engine/StyleTesting.h"

#include <QCursor>
#include <QFile>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

using apptest::ESC;
using apptest::MainWindowFixture;
using apptest::WhenShown;

namespace {

// Turns a point in widget coordinates into one in the image, which holds more pixels on a scaled
// screen: at a ratio of 1.5 the point (10, 20) is read at (15, 30).
QColor PixelAt(const QImage& image, QPoint logical)
{
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * ratio), int(logical.y() * ratio));
}

// Packs the pixel the way the engine stores colours, red lowest, so it can be compared with a
// style's field directly: pure blue becomes 0xFF0000.
KXGRID::Color ImagePixel(const colorlist::PictureBox& box, QPoint p)
{
    const QColor c = PixelAt(box.PersistentImage(), p);
    return KXGRID::Color(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Adds an active window to the fixture, because keyboard focus and window shortcuts in Qt depend
// on which window is active.
class MainWindowFocus : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form->activateWindow();
        // The offscreen platform has no user to activate the window, so the application is told
        // directly; the events that follow from it are processed before the test body starts.
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The tool tip belongs to the application and not to the window, so destroying the window
        // would not be enough to take it down.
        QToolTip::hideText();
        MainWindowFixture::TearDown();
    }

    // The window's keyboard holder: when a modal dialog closes, the window
    // is active again only once the window system says so.
    QWidget* focused() const { return form->focusWidget(); }

    // Both events go straight to the button and are handled before the call returns. A command
    // that opens a modal dialog therefore blocks in here, and whatever answers that dialog must be
    // armed beforehand.
    void clickButton(QPushButton* b)
    {
        const QPoint centre = b->rect().center();
        sendMouse(b, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        sendMouse(b, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }

    // The fixture's sendKey has no modifiers; this one carries them for both the press and the
    // release.
    static void sendChord(QWidget* w, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(w, &up);
    }
};

// The next dialog that opens is cancelled; none may be left waiting.
void CancelNextDialog()
{
    // The timer lives on the heap because this function returns before the dialog opens. It
    // deletes itself once a dialog is cancelled or after 500 polls of 10 ms, about five seconds.
    auto* timer = new QTimer;
    // Shared, so that the count survives from one poll to the next although the lambda captures by
    // value.
    auto polls = std::make_shared<int>(500);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, polls] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Message boxes and input dialogs are QDialogs as well, so any command's dialog is
            // caught. Arm this only for a command that does open one, or it will cancel a later
            // dialog.
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                timer->stop();
                // The timer is still emitting the signal that runs this lambda, so it may only be
                // deleted later, from the event loop.
                timer->deleteLater();
                d->reject();
                return;
            }
        }
        if (--*polls == 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Each command is started with the focus on the drop-down, so finding it on the list afterwards
// proves that the command moved it there.
TEST_F(MainWindowFocus, TheListHasTheKeyboardAtStartAndAfterEveryCommand)
{
    EXPECT_EQ(focused(), form->Picture1);
    // The first Down moves in the list; it does not switch the style.
    sendKey(focused(), Qt::Key_Down);
    sendKey(focused(), Qt::Key_Down);
    // Had the drop-down received the two Down keys, they would have chosen another entry and the
    // index would no longer be 0.
    EXPECT_EQ(form->Combo1->currentIndex(), 0);
    EXPECT_GE(KXGRID::HighlightItem, 0);

    // An empty name is what a cancelled file dialog returns, so load and save end without touching
    // a file.
    form->AskFileName = [](int16_t) { return QString(); };
    for (QPushButton* b : {form->Command1, form->Command5, form->Command2, form->Command3,
                           form->Command4, form->Command6}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // A button without a focus policy cannot take the keyboard when clicked, so it never has
        // to be won back from the button itself.
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        // Even when the keyboard was elsewhere (Tab reaches the drop-down).
        form->Combo1->setFocus(Qt::TabFocusReason);
        // Without this the check after the click could pass merely because the focus had never
        // left the list.
        ASSERT_EQ(focused(), form->Combo1);
        // Load and save ask for a name, which is cancelled; the others open a dialog.
        if (b != form->Command2 && b != form->Command3)
            CancelNextDialog();
        clickButton(b);
        QApplication::processEvents();
        EXPECT_EQ(focused(), form->Picture1);
    }
    // Space after a command is the list's, which opens the row editor.
    bool editorShown = false;
    // Must be armed before Space is sent: the editor is modal and sendKey does not return until it
    // closes.
    WhenShown<RowEdit> edit([&](RowEdit& d) {
        editorShown = true;
        d.reject();
    });
    // Puts the highlight on a row, so that Space has a row to open.
    sendKey(focused(), Qt::Key_Down);
    sendKey(focused(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(focused(), form->Picture1);
}

TEST_F(MainWindowFocus, AMessageGivesTheKeyboardBackToTheList)
{
    // The window's own message box, not the fixture's recorder.
    form.reset();
    // The new window builds its seven styles again, so the table the fixture's window filled has
    // to be emptied first.
    KXGRID::ResetStylesForTesting();
    auto real = std::make_unique<Form1>();
    real->show();
    QApplication::setActiveWindow(real.get());
    QApplication::processEvents();
    QTemporaryDir dir;
    // The directory is new and empty, so loading this name is bound to fail and bring up the
    // message.
    const QString missing = dir.filePath(QStringLiteral("нет такого.txt"));
    real->AskFileName = [&](int16_t) { return missing; };
    bool shown = false;
    WhenShown<QMessageBox> answer([&](QMessageBox& box) {
        shown = true;
        box.accept();
    });
    clickButton(real->Command2);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    // Asked of this window directly, since focused() reads the fixture's form, which is gone by
    // now.
    EXPECT_EQ(real->focusWidget(), real->Picture1);
}

TEST_F(MainWindowFocus, ShortcutsRunTheirCommands)
{
    // Collects the modes over all cases and is not cleared between them, which is why Ctrl+S
    // expects 1 and 2: the 1 comes from Ctrl+O just before. Reordering these two cases would break
    // them.
    std::vector<int16_t> asked;
    form->AskFileName = [&](int16_t mode) {
        asked.push_back(mode);
        return QString();
    };
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Evaluated after the key was sent. It captures by reference and so sees what the dialog
        // watcher or AskFileName has recorded by then.
        std::function<bool()> ran;
    };
    QString seenDialog;
    // Clears the last result first, so that a shortcut which opens nothing cannot pass on the
    // dialog of the case before.
    const auto watchFor = [&] {
        seenDialog.clear();
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, &seenDialog] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    // Class and title together, because Ctrl+N and Ctrl+E both open a Form2 and
                    // differ only in the title.
                    seenDialog = QString::fromLatin1(d->metaObject()->className()) + u':' +
                                 d->windowTitle();
                    d->reject();
                    return;
                }
            }
        });
        timer->start();
    };
    const std::vector<Case> cases = {
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, [&] { return seenDialog == "Form2:Новый стиль"; }},
        {"Ctrl+E", Qt::Key_E, Qt::ControlModifier,
         [&] { return seenDialog == "Form2:Изменить стиль"; }},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, [&] { return seenDialog == "QInputDialog:Печать"; }},
        {"F1", Qt::Key_F1, Qt::NoModifier, [&] { return seenDialog == "Form3:Справка"; }},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier,
         [&] { return asked == std::vector<int16_t>{1}; }},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier,
         [&] { return asked == std::vector<int16_t>{1, 2}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open and save go through the replaced AskFileName and show no dialog, so there is
        // nothing to watch for.
        const bool opensDialog = c.key != Qt::Key_O && c.key != Qt::Key_S;
        if (opensDialog)
            watchFor();
        // As a window manager does when a dialog has closed.
        QApplication::setActiveWindow(form.get());
        sendChord(focused(), c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(c.ran()) << seenDialog.toStdString();
        EXPECT_EQ(focused(), form->Picture1);
    }
    EXPECT_EQ(form->Combo1->currentIndex(), 0) << "no key reached the drop-down";

    QApplication::setActiveWindow(form.get());
    // Comes last because it closes the window; the form object itself stays until TearDown and can
    // still be asked whether it is visible.
    sendChord(focused(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(KXGRID::ListWnd, nullptr) << "quitting closes as the close box does";
}

TEST_F(MainWindowFocus, TheFocusFrameLiesAroundTheListAndLeavesItsPixelsAlone)
{
    ASSERT_EQ(focused(), form->Picture1);
    // The two grabs differ only in where the focus is, so any difference between them comes from
    // the focus.
    const QImage withFocus = form->grab().toImage();
    form->Combo1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage withoutFocus = form->grab().toImage();

    const QRect list = form->Picture1->geometry();
    const QColor frame = form->palette().color(QPalette::Highlight);
    // One point just outside the middle of each side. QRect's right() and bottom() are the last
    // pixels inside, so adding 1 gives the first pixel beyond the list.
    const std::vector<QPoint> frameSides = {
        {list.left() - 1, list.center().y()},
        {list.right() + 1, list.center().y()},
        {list.center().x(), list.top() - 1},
        {list.center().x(), list.bottom() + 1},
    };
    for (const QPoint p : frameSides) {
        SCOPED_TRACE(testing::Message() << p.x() << ',' << p.y());
        EXPECT_EQ(PixelAt(withFocus, p), frame);
        EXPECT_NE(PixelAt(withoutFocus, p), frame);
    }
    // Every pixel of the rows is the same with and without the focus.
    const double ratio = withFocus.devicePixelRatio();
    // QImage::copy counts in image pixels, so the list's rectangle is scaled first: at a ratio of
    // 2, a left edge of 2 becomes 4.
    const QRect device(QPoint(int(list.left() * ratio), int(list.top() * ratio)),
                       QSize(int(list.width() * ratio), int(list.height() * ratio)));
    EXPECT_EQ(withFocus.copy(device), withoutFocus.copy(device));
}

TEST_F(MainWindowFocus, TheToolTipMarksSeparatorsAndShowsTheRowOnOneLine)
{
    // Values with blanks, where a wrapping tip would break one in two.
    std::string row;
    for (int i = 1; i <= 6; ++i)
        row += "значение номер " + std::to_string(i) + ESC;
    form->Rows[4] = row;
    // The row was written into the data directly, so the list has to be told to read it again.
    form->MyList.Refresh();
    const QPoint at = slotCentre(4);
    moveTo(at);
    // Asks for the tip at once instead of waiting for the pointer to rest; the move before it has
    // already set the text for row 4.
    QHelpEvent help(QEvent::ToolTip, at, form->Picture1->mapToGlobal(at));
    QApplication::sendEvent(form->Picture1, &help);

    QLabel* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Qt shows its tip in a top-level label of its own, which can be found only by this object
        // name.
        if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible())
            tip = qobject_cast<QLabel*>(w);
    }
    ASSERT_NE(tip, nullptr);
    QTextDocument shown;
    // The label holds markup, so it is rendered to plain text. Its no-break blanks then become
    // ordinary ones, to compare with the row as typed.
    shown.setHtml(tip->text());
    const QString text = shown.toPlainText().replace(QChar::Nbsp, u' ');
    EXPECT_FALSE(text.contains(QChar(0x1b)));
    EXPECT_TRUE(text.startsWith(QStringLiteral("значение номер 1 │ значение номер 2 │ ")))
        << text.toStdString();
    // Less than two line spacings high means the text was not wrapped: with a spacing of 16 the
    // tip must stay under 32.
    EXPECT_LT(tip->height(), 2 * tip->fontMetrics().lineSpacing()) << "one line";
}

TEST_F(MainWindowFocus, ALoadedRowFileShowsFromItsFirstRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 37; ++i)
            f.write(QByteArray("row ") + QByteArray::number(i) + "\r\n");
    }
    // Scrolls far beyond the 37 rows about to be loaded, so a position kept from the old rows
    // would show up.
    scrollBar().Value(250);
    ASSERT_EQ(form->MyList.TopItem(), 250);
    form->AskFileName = [&](int16_t) { return path; };
    clickButton(form->Command2);
    // The file ends with a line break, and that must not count as a 38th row. On failure the
    // window's own message is printed.
    ASSERT_EQ(form->Rows.size(), 37u) << (messages.empty() ? "" : messages[0].text.toStdString());
    EXPECT_EQ(scrollBar().Value(), 0);
    EXPECT_EQ(form->MyList.TopItem(), 0);
    // 36 is the last index of 37 rows. If StepCount has no result, the -1 makes the comparison
    // fail instead of throwing.
    EXPECT_EQ(scrollBar().Max(), KXGRID::StepCount(0, 36).value_or(-1));
}

TEST_F(MainWindowFocus, TheRowUnderThePointerIsLitAgainAfterAnEditAndALoad)
{
    const KXGRID::Color lit = KXGRID::StyleAt(0).SelectionBackColor;
    const QPoint at = slotCentre(4);
    // moveTo only sends an event. The real pointer is placed on the same spot, for code that asks
    // where it is once the rows are replaced.
    QCursor::setPos(form->Picture1->mapToGlobal(at));
    moveTo(at);
    // Two pixels from the left edge the band's colour is read rather than the text. This must hold
    // first, or the later checks would say nothing about lighting the row again.
    ASSERT_EQ(ImagePixel(*form->Picture1, QPoint(2, at.y())), lit);

    WhenShown<RowEdit> edit([](RowEdit& d) {
        d.Text1[1]->setText(QStringLiteral("x"));
        d.Command1->click();
    });
    click(at);
    ASSERT_TRUE(edit.ran());
    // Only the second value changed; the other four and the closing separator are kept.
    EXPECT_EQ(form->Rows[4], "РЯД:4" + ESC + "x" + ESC + "КОЛОНКА:3" + ESC + "КОЛОНКА_4" + ESC +
                                 "КОЛОНКА_5" + ESC);
    EXPECT_EQ(ImagePixel(*form->Picture1, QPoint(2, at.y())), lit) << "after the edit";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Twenty rows, so that row 4 still exists under the pointer, this time with bare line
        // feeds as line ends.
        for (int i = 0; i < 20; ++i)
            f.write(QByteArray("row ") + QByteArray::number(i) + "\n");
    }
    form->AskFileName = [&](int16_t) { return path; };
    form->Command2_Click();
    ASSERT_EQ(form->Rows.size(), 20u);
    EXPECT_EQ(ImagePixel(*form->Picture1, QPoint(2, at.y())), lit) << "after the load";
    // The pointer outlives the window, so it is moved away from where the next test's window may
    // open.
    QCursor::setPos(0, 0);
}

} // namespace
