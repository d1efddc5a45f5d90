/*
 * Drives the row edit dialog as its owner would and checks the row it hands back, its layout and
 * its keys. A RowEditRun describes one session; EditRow fills the boxes from it, lets the user
 * function edit them, closes the dialog in the chosen way and returns the string the dialog was
 * given by reference. The action for WhenShown has to be armed before exec(), which does not
 * return until that action has closed the dialog. The layout and focus tests build the dialog
 * directly and read its widgets.
 */
#include "app/AppInfo.h"
#include "app/RowEditDialog.h"
#include "ModalDriver.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string Sep = "\x1b";

// The separator goes before each piece but the first, so an empty last piece leaves a trailing
// separator: {"a", ""} gives "a" and one Sep. No pieces give an empty string.
std::string Join(const std::vector<std::string>& pieces, const std::string& sep = Sep)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i)
        out += (i ? sep : "") + pieces[i];
    return out;
}

// The ways out are kept apart because they differ in what they leave in EditedRow: Cancel and Esc
// empty it, while the close box does not touch it.
enum class Close { Ok, Cancel, Esc, CloseBox };

// The main window's side of a row edit: SetCols, then every piece into its
// box (enabled below the style's column count), EditedRow emptied, the
// dialog shown; the user edits and closes it one way or another.
struct RowEditRun {
    RowEditRun(std::string row_, std::string separator_ = Sep, int styleColumns_ = 10,
               std::function<void(RowEdit&)> user_ = [](RowEdit&) {})
        : row(std::move(row_)), separator(std::move(separator_)), styleColumns(styleColumns_),
          user(std::move(user_))
    {
    }
    std::string row;
    std::string separator;
    int styleColumns;
    std::function<void(RowEdit&)> user;
    Close close = Close::Ok;
    std::string editedBefore; // what EditedRow holds when the dialog opens
};

void FillLikeTheMainWindow(RowEdit& d, const RowEditRun& run)
{
    d.SetCols(run.row, run.separator);
    std::vector<std::string> pieces;
    // An empty row has no pieces at all, not one empty piece, so no box is enabled for it.
    if (!run.row.empty()) {
        size_t from = 0;
        // With "<>", the row "a<>b<><>c" is cut at 1, 4 and 6 into "a", "b", "" and "c". The
        // separator must not be empty, or the search would never move on.
        for (size_t at; (at = run.row.find(run.separator, from)) != std::string::npos;
             from = at + run.separator.size())
            pieces.push_back(run.row.substr(from, at - from));
        pieces.push_back(run.row.substr(from));
    }
    // Pieces past the tenth get no box. A piece at or above the style's column count is shown, but
    // its box stays disabled.
    for (size_t i = 0; i < pieces.size() && i < 10; ++i) {
        d.Text1[i]->setText(QString::fromStdString(pieces[i]));
        if (int(i) < run.styleColumns)
            d.Text1[i]->setEnabled(true);
    }
}

std::string EditRow(const RowEditRun& run)
{
    std::string edited;
    // The dialog writes its result into this string, which is declared first so that it outlives
    // the dialog.
    RowEdit d(nullptr, edited);
    FillLikeTheMainWindow(d, run);
    // Set last, so that this is what the string holds when the dialog opens, whatever came before.
    edited = run.editedBefore;
    WhenShown<RowEdit>([&](RowEdit* shown) {
        run.user(*shown);
        switch (run.close) {
        case Close::Ok: shown->Command1->click(); break;
        case Close::Cancel: shown->Command2->click(); break;
        case Close::Esc: {
            // Sent to a text box and not to the dialog, as the key would arrive while the user is
            // typing; an event the box does not accept passes on to its parent.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(shown->Text1[0], &esc);
            break;
        }
        case Close::CloseBox: shown->close(); break;
        }
    });
    d.exec();
    return edited;
}

// Replaces the whole text of the box. It works on a disabled box too, which lets a case put text
// where there is no piece.
void Type(RowEdit& d, int box, const char* text) { d.Text1[box]->setText(QString::fromUtf8(text)); }

TEST(RowEditDialog, OkRejoinsThePiecesWithTheSeparator)
{
    struct Case {
        const char* name;
        RowEditRun run;
        std::string expected;
    };
    const std::vector<std::string> twelve = {"0", "1", "2", "3", "4", "5",
                                             "6", "7", "8", "9", "10", "11"};
    // Only piece 3 changes; pieces 10 and 11 have no box and must still come back.
    std::vector<std::string> twelveEdited = twelve;
    twelveEdited[3] = "three";
    const Case cases[] = {
        {"unchanged row comes back identical",
         {Join({"РЯД:5", "КОЛОНКА:2", "КОЛОНКА:3", ""})}, Join({"РЯД:5", "КОЛОНКА:2", "КОЛОНКА:3", ""})},
        {"first of three pieces changed under two columns",
         {Join({"a", "b", "c"}), Sep, 2, [](RowEdit& d) { Type(d, 0, "x"); }},
         Join({"x", "b", "c"})},
        {"trailing separator is an empty last piece", {"a" + Sep + "b" + Sep}, "a" + Sep + "b" + Sep},
        {"emptying a single piece gives an empty row",
         {"solo", Sep, 3, [](RowEdit& d) { Type(d, 0, ""); }}, ""},
        {"empty row has no pieces", {""}, ""},
        {"several separator bytes, pieces kept exact",
         {"a<>b<><>c", "<>", 4, [](RowEdit& d) { Type(d, 3, "C"); }}, "a<>b<><>C"},
        {"more than ten pieces all come back",
         {Join(twelve), Sep, 10, [](RowEdit& d) { Type(d, 3, "three"); }}, Join(twelveEdited)},
        {"a box without a piece stores nowhere",
         {"only", Sep, 1, [](RowEdit& d) { Type(d, 4, "ghost"); }}, "only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditRow(c.run), c.expected);
    }
}

TEST(RowEditDialog, CancelAndEscEmptyEditedRowTheCloseBoxLeavesIt)
{
    struct Case {
        Close close;
        std::string expected;
    };
    for (const Case& c : {Case{Close::Cancel, ""}, Case{Close::Esc, ""},
                          Case{Close::CloseBox, "as the owner set it"}}) {
        RowEditRun run{Join({"a", "b"})};
        run.user = [](RowEdit& d) { Type(d, 1, "changed"); };
        run.close = c.close;
        // A text that is not empty tells a string the dialog emptied from one it left alone.
        run.editedBefore = "as the owner set it";
        EXPECT_EQ(EditRow(run), c.expected) << int(c.close);
    }
}

TEST(RowEditDialog, BoxesShowPiecesEnabledOnlyBelowTheColumnCount)
{
    std::string edited;
    RowEdit d(nullptr, edited);
    for (QLineEdit* box : d.Text1) {
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(box->isEnabled());
    }
    // Three pieces under two columns: box 2 shows "c" but stays disabled.
    FillLikeTheMainWindow(d, {Join({"a", "b", "c"}), Sep, 2});
    EXPECT_EQ(d.RowCols, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.RowSeparator, Sep);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QString expected = i < 3 ? QString(QChar(u'a' + i)) : QString();
        EXPECT_EQ(d.Text1[i]->text(), expected);
        EXPECT_EQ(d.Text1[i]->isEnabled(), i < 2);
        EXPECT_EQ(d.Text1[i]->objectName(), QStringLiteral("Text1_%1").arg(i));
    }
}

TEST(RowEditDialog, UpperRowRunsLeftToRightLowerRowBack)
{
    std::string edited;
    RowEdit d(nullptr, edited);
    const int upper = d.Text1[0]->y();
    const int lower = d.Text1[9]->y();
    EXPECT_LT(upper, lower);
    // Boxes i and 9 - i share a column: 9 lies under 0, and 5 under 4.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Text1[i]->y(), upper);
        EXPECT_EQ(d.Text1[9 - i]->y(), lower);
        EXPECT_EQ(d.Text1[9 - i]->x(), d.Text1[i]->x()) << "box " << 9 - i << " under box " << i;
        if (i > 0) {
            EXPECT_GT(d.Text1[i]->x(), d.Text1[i - 1]->x());
        }
    }
    EXPECT_EQ(d.Text1[5]->geometry().right(), d.Text1[4]->geometry().right());
    EXPECT_LE(d.Text1[4]->geometry().right(), d.width());
    EXPECT_LT(d.Text1[5]->geometry().bottom(), d.Command1->y());
}

TEST(RowEditDialog, OpensFocusedOnOkAndTabsThroughButtonsThenBoxes)
{
    std::string edited;
    RowEdit d(nullptr, edited);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Изменить значение"));
    EXPECT_EQ(d.Command1->text(), QStringLiteral("Ok"));
    EXPECT_EQ(d.Command2->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Колонки"));
    EXPECT_TRUE(d.Command1->isDefault());
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.size(), QSize(AppInfo::Twips(6075, &d), AppInfo::Twips(1110, &d)));

    std::vector<QWidget*> expected{d.Command1, d.Command2};
    for (QLineEdit* box : d.Text1)
        expected.push_back(box);
    QWidget* w = d.Command1;
    for (size_t i = 1; i < expected.size(); ++i) {
        // The chain also holds widgets that take no focus, which are skipped. It is walked instead
        // of pressing Tab because the boxes are still disabled here and Tab would pass them by.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(w, expected[i]) << "tab stop " << i;
    }

    QWidget* focusedOnShow = nullptr;
    WhenShown<RowEdit>([&](RowEdit* shown) {
        focusedOnShow = shown->focusWidget();
        shown->close();
    });
    d.exec();
    EXPECT_EQ(focusedOnShow, d.Command1);

    QWidget owner;
    RowEdit owned(&owner, edited);
    EXPECT_LE(OffCentre(&owner, &owned), 1);
}

// Tab from the first stop ("Ok") the given number of times, then Enter, as
// the user's keys would; a key goes to whatever holds the focus.
void PressKey(int key)
{
    QWidget* target = QApplication::focusWidget();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "");
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

TEST(RowEditDialog, EnterPressesTheFocusedButtonAndOkElsewhere)
{
    struct Case {
        int tabs;
        const char* focusedName;
        int result;
        std::string edited;
    };
    // Enter in a box accepts because Ok is the default button, but on Cancel it presses Cancel.
    const Case cases[] = {
        {0, "Command1", QDialog::Accepted, "a" + Sep + "b"},
        {1, "Command2", QDialog::Rejected, ""},
        {2, "Text1_0", QDialog::Accepted, "a" + Sep + "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focusedName);
        std::string edited;
        RowEdit d(nullptr, edited);
        FillLikeTheMainWindow(d, {Join({"a", "b"}), Sep, 2});
        QString focusedName;
        WhenShown<RowEdit>([&](RowEdit* shown) {
            // Without an active window there is no application-wide focus widget for PressKey to
            // aim at.
            QApplication::setActiveWindow(shown);
            for (int t = 0; t < c.tabs; ++t)
                PressKey(Qt::Key_Tab);
            // Noted before Enter, which closes the dialog and with it moves the focus.
            focusedName = QApplication::focusWidget()->objectName();
            PressKey(Qt::Key_Return);
            if (shown->isVisible())
                shown->close(); // a wrong key must not hang the test
        });
        EXPECT_EQ(d.exec(), c.result);
        EXPECT_EQ(focusedName, QString::fromLatin1(c.focusedName));
        EXPECT_EQ(edited, c.edited);
    }
}

TEST(RowEditDialog, PiecesNotEditedComeBackByteForByteAtAnyLength)
{
    // 40000 characters, and the 50000 typed below, exceed QLineEdit's default limit of 32767, so a
    // box left at that limit would cut them.
    std::string longPiece;
    for (int i = 0; i < 40000; ++i)
        longPiece += "я";
    // These bytes are not valid UTF-8 and do not survive the way through a QString, so an unedited
    // piece has to come back from the stored bytes, not from its box.
    const std::string notUtf8 = "\xff\xfe-\xc3";
    const std::string typed(50000, 'x');
    RowEditRun run{Join({longPiece, notUtf8, "short", longPiece}), Sep, 4, [&](RowEdit& d) {
                       EXPECT_EQ(d.Text1[0]->cursorPosition(), 0) << "shows the start";
                       EXPECT_EQ(d.Text1[0]->text().size(), 40000);
                       d.Text1[2]->setText(QString::fromStdString(typed));
                   }};
    EXPECT_EQ(EditRow(run), Join({longPiece, notUtf8, typed, longPiece}));
}

} // namespace
