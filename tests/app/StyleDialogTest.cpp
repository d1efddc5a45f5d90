/*
 * Drives the style editor, Form2, through its own controls and checks where the results land: in
 * WorkStyle while editing, and in the shared style table and the owner's drop-down after a commit.
 * The integer handed to the dialog selects the mode: -1 adds a style, an index changes that
 * record. The fixture refills the table before each test, with a richly filled record at index 3.
 * Steps inside a modal window are registered through WhenShown before the call that opens it,
 * because that call returns only once the window has closed.
 */
#include "app/AppInfo.h"
#include "app/ColorDlg.h"
#include "app/StyleDialog.h"
#include "colorlist/engine/Style.h"
#include "ModalDriver.h"
#include "colorlist/engine/StyleTesting.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace colorlist;

using KXGRID::ColumnStyle;
using KXGRID::ListStyle;

namespace colorlist::KXGRID {
// A readable failure message: the counts, the colours and every column entry
// that is not all zero.
static void PrintTo(const ListStyle& s, std::ostream* os)
{
    *os << "{cols " << int(s.ColsCount) << ", step " << int(s.GridLineStep) << std::hex
        << ", colours " << s.GridBackColor << ' ' << s.HdrBackColor << ' ' << s.SelectionBackColor
        << ' ' << s.Line1_Color << ' ' << s.Line2_Color << std::dec;
    // The loop covers the whole array rather than stopping at ColsCount, so a difference in an
    // entry beyond the count is visible in the message too.
    for (size_t i = 0; i < s.Columns.size(); ++i) {
        const ColumnStyle& c = s.Columns[i];
        if (c == ColumnStyle{})
            continue;
        *os << "; [" << i << "] sub " << c.SubRow << " fore " << c.ForeColor << " b/i/u " << c.Bold
            << '/' << c.Italic << '/' << c.UnderLine << " '" << c.LeftBracket << "' '"
            << c.RightBracket << "' tab " << c.TabStop << " type " << int(c.TypeFlag);
    }
    *os << '}';
}
} // namespace colorlist::KXGRID

namespace {

// The switches subRow, bold, italic and under use -1 for on and 0 for off; tests that pass other
// numbers do so to get values the controls cannot show.
ColumnStyle Column(int16_t subRow, int32_t fore, int16_t bold, int16_t italic, int16_t under,
                   std::string left, std::string right, int32_t tab, uint8_t type)
{
    ColumnStyle c;
    c.SubRow = subRow;
    c.ForeColor = fore;
    c.Bold = bold;
    c.Italic = italic;
    c.UnderLine = under;
    c.LeftBracket = std::move(left);
    c.RightBracket = std::move(right);
    c.TabStop = tab;
    c.TypeFlag = type;
    return c;
}

// Every kind of value the controls show, plus an entry beyond the count that
// must travel along untouched.
ListStyle RichStyle()
{
    // The five style colours all differ, so a control wired to the wrong field shows up. Columns 1
    // and 2 hold tab stops of 0 and -5, neither of which counts as an indent, and the tabs in the
    // brackets must survive the text boxes.
    ListStyle s;
    s.ColsCount = 4;
    s.GridLineStep = 3;
    s.GridBackColor = 0x102030;
    s.HdrBackColor = 0x405060;
    s.SelectionBackColor = 0x708090;
    s.Line1_Color = 0xA0B0C0;
    s.Line2_Color = 0xD0E0F0;
    s.Columns[0] = Column(0, 0x123456, -1, 0, 0, "[\t", "]\t", 40, 1);
    s.Columns[1] = Column(-1, 0x0000FF, 0, -1, 0, "\t(", ")", 0, 2);
    s.Columns[2] = Column(0, 0x00FF00, 0, 0, -1, "Ряд: ", "", -5, 4);
    s.Columns[3] = Column(-1, 0xFF0000, -1, -1, -1, "<", ">", 250, 3);
    s.Columns[9] = Column(-1, 0x010203, -1, 0, 0, "beyond", "count", 77, 2);
    return s;
}

// Everything but the two counts keeps its default, which is also what a new style holds when it is
// committed without edits.
ListStyle PlainStyle(uint8_t cols, uint8_t step)
{
    ListStyle s;
    s.ColsCount = cols;
    s.GridLineStep = step;
    return s;
}

QStringList Entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList ComboEntries(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// A caption as the user reads it: the Alt-letter mark is drawn as an
// underline, not as a character.
QString Shown(QString caption) { return caption.remove(u'&'); }

// The picker as the user drives it: optionally checks what it opened on,
// then sets a colour and confirms, or cancels.
void PickInColourDialog(int32_t colour, int32_t* openedOn = nullptr)
{
    // The lambda runs after this function has returned, so it copies its captures. The variable
    // behind openedOn must therefore live until the picker closes, and this function must be
    // called before the click that opens the picker.
    WhenShown<QColorDialog>([=](QColorDialog* d) {
        if (openedOn)
            *openedOn = ColorDlg::FromQColor(d->currentColor());
        // A negative colour stands for cancelling, since real colours here are 0 or more.
        if (colour < 0) {
            d->reject();
            return;
        }
        d->setCurrentColor(ColorDlg::ToQColor(colour));
        d->accept();
    });
}

// The style table is shared by the whole process, so it is reset both before and after each test.
class StyleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXGRID::ResetStylesForTesting();
        for (int i = 0; i < 7; ++i) {
            // Every plain record has its own column count, 1 to 7 without 4, so reading or writing
            // the wrong record is noticed.
            KXGRID::AddStyleRecord(i == 3 ? RichStyle() : PlainStyle(uint8_t(i + 1), 1));
            combo.addItem(QStringLiteral("Стиль %1").arg(i));
        }
        // The drop-down starts on 3 so that tests can tell whether the dialog moved it: a new
        // style must select 7, a cancel must leave 3.
        combo.setCurrentIndex(3);
    }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }

    // Reads the record back from the table, so tests compare what was committed and not the
    // dialog's working copy.
    ListStyle Stored(int32_t index) const
    {
        ListStyle s;
        KXGRID::GetStyle(s, index);
        return s;
    }

    QComboBox combo;
    // Tests that change a style set this before they construct the dialog, because the controls
    // are filled on construction.
    int32_t editStyle = -1;
};

// Opens in add mode, then commits without touching anything: the record stored must match what the
// controls showed.
TEST_F(StyleDialogTest, NewModeOpensOnThreeEmptyColumnsAndCommitsThemAsTheNextEntry)
{
    Form2 f(nullptr, editStyle, &combo);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Новый стиль"));
    EXPECT_EQ(Shown(f.Command8->text()), QStringLiteral("Добавить"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("3"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f.Combo1->count(), 254);
    EXPECT_EQ(f.Combo2->count(), 254);
    // The drop-downs run from 1 to 254, so an entry's index is its value minus one; index 253
    // reads 254.
    EXPECT_EQ(f.Combo1->itemText(253), QStringLiteral("254"));
    EXPECT_EQ(Entries(f.List1),
              (QStringList{QStringLiteral("Колонка 1"), QStringLiteral("Колонка 2"),
                           QStringLiteral("Колонка 3")}));
    // In add mode no column is preselected, unlike change mode, which opens on the first.
    EXPECT_EQ(f.List1->currentRow(), -1);
    EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    // Every colour of a new style is 0, and the samples show what a commit
    // stores: black.
    for (const QLabel* sample : {f.Label4, f.Label2, f.Label3, f.Label5, f.Label6, f.Label8}) {
        EXPECT_EQ(Form2::SampleColor(sample), 0) << sample->objectName().toStdString();
        EXPECT_EQ(sample->palette().color(QPalette::Window), QColor(Qt::black)) << sample->objectName().toStdString();
    }
    EXPECT_FALSE(f.Text3->isEnabled());
    EXPECT_EQ(f.Text3->text(), QStringLiteral("0"));

    // Connected only after the dialog exists, so the list records what the commit does. Exactly
    // one entry is expected: the owner must be told of the new style once, and only after it can
    // be shown.
    std::vector<int> shownByOwner;
    QObject::connect(&combo, &QComboBox::currentIndexChanged,
                     [&](int i) { shownByOwner.push_back(i); });
    f.Command8->click();

    ASSERT_EQ(KXGRID::StylesCount(), 8);
    EXPECT_EQ(Stored(7), PlainStyle(3, 1));
    EXPECT_EQ(combo.count(), 8);
    // The number in the name is the new entry's index, 7, not the count of 8.
    EXPECT_EQ(combo.itemText(7), QStringLiteral("Новый стиль 7"));
    EXPECT_EQ(combo.currentIndex(), 7);
    EXPECT_EQ(shownByOwner, std::vector<int>{7});
    // Adding a style must not turn the caller's mode value into the new index.
    EXPECT_EQ(editStyle, -1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// Views every column and then commits without edits. Filling the controls from a column and
// storing them back must not alter any field, including the entry beyond the count.
TEST_F(StyleDialogTest, ChangeModeShowsTheStyleAndCommitsItUnchangedWhateverColumnsWereViewed)
{
    editStyle = 3;
    Form2 f(nullptr, editStyle, &combo);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Изменить стиль"));
    EXPECT_EQ(Shown(f.Command8->text()), QStringLiteral("Изменить"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("4"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("3"));
    EXPECT_EQ(f.List1->count(), 4);
    EXPECT_EQ(f.List1->item(3)->text(), QStringLiteral("Колонка 4"));
    EXPECT_EQ(f.List1->currentRow(), 0);
    EXPECT_EQ(Form2::SampleColor(f.Label4), 0x102030);
    EXPECT_EQ(Form2::SampleColor(f.Label2), 0x405060);
    EXPECT_EQ(Form2::SampleColor(f.Label3), 0x708090);
    EXPECT_EQ(Form2::SampleColor(f.Label5), 0xA0B0C0);
    EXPECT_EQ(Form2::SampleColor(f.Label6), 0xD0E0F0);

    // The frame shows column 0.
    EXPECT_TRUE(f.Check2->isChecked());
    EXPECT_FALSE(f.Check3->isChecked());
    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_EQ(f.Text1->text(), QStringLiteral("[\t"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("]\t"));
    // The check box has no field of its own: it is ticked because the tab stop, 40, is above zero.
    EXPECT_TRUE(f.Check5->isChecked());
    EXPECT_TRUE(f.Text3->isEnabled());
    EXPECT_EQ(f.Text3->text(), QStringLiteral("40"));
    EXPECT_EQ(f.Combo3->currentIndex(), 1);
    EXPECT_EQ(Form2::SampleColor(f.Label8), 0x123456);

    // A negative tab stop is shown but not offered as an indent.
    f.List1->setCurrentRow(2);
    EXPECT_EQ(f.Text3->text(), QStringLiteral("-5"));
    EXPECT_FALSE(f.Text3->isEnabled());
    EXPECT_FALSE(f.Check5->isChecked());
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Ряд: "));
    EXPECT_EQ(f.Combo3->currentIndex(), 4);
    f.List1->setCurrentRow(1);
    EXPECT_EQ(f.Text3->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.Text3->isEnabled());
    // Column 3 is the last one not yet viewed; going back to 0 then makes the frame refill from a
    // column it has shown before.
    f.List1->setCurrentRow(3);
    f.List1->setCurrentRow(0);

    f.Command8->click();
    EXPECT_EQ(KXGRID::StylesCount(), 7);
    // RichStyle() builds a fresh copy, so this compares all fields, the negative tab stop and
    // entry 9 among them.
    EXPECT_EQ(Stored(3), RichStyle());
    EXPECT_EQ(ComboEntries(&combo).size(), 7);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.itemText(3), QStringLiteral("Стиль 3"));
    EXPECT_EQ(editStyle, 3);
}

// Changing the count only hides or reveals entries. Four columns grow to six, shrink to two and
// grow to ten, and the data of each entry has to survive all three steps.
TEST_F(StyleDialogTest, ColumnCountGrowsAndShrinksTheColumnListButKeepsEveryColumnEntry)
{
    editStyle = 3;
    Form2 f(nullptr, editStyle, &combo);
    f.List1->setCurrentRow(3);

    f.Combo1->setCurrentIndex(5); // 6 columns
    EXPECT_EQ(f.WorkStyle.ColsCount, 6);
    EXPECT_EQ(f.List1->count(), 6);
    EXPECT_EQ(f.List1->item(4)->text(), QStringLiteral("Колонка 5"));
    EXPECT_EQ(f.List1->item(5)->text(), QStringLiteral("Колонка 6"));
    // Growing the list must keep the selection the user had.
    EXPECT_EQ(f.List1->currentRow(), 3);

    // Removing the selected entry leaves no selection, so a later change in
    // the frame is not recorded into some neighbouring column.
    f.Combo1->setCurrentIndex(1); // 2 columns
    EXPECT_EQ(f.WorkStyle.ColsCount, 2);
    EXPECT_EQ(Entries(f.List1),
              (QStringList{QStringLiteral("Колонка 1"), QStringLiteral("Колонка 2")}));
    EXPECT_EQ(f.List1->currentRow(), -1);
    EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    // A change in the frame now has no column to go to; the loop below checks that it reached
    // none, hidden entries included.
    f.Check2->click();
    for (int i = 0; i < KXGRID::ColumnEntries; ++i)
        EXPECT_EQ(f.WorkStyle.Columns[size_t(i)], RichStyle().Columns[size_t(i)]) << "column " << i;

    f.Combo1->setCurrentIndex(9); // 10 columns: the hidden entries come back as they were
    EXPECT_EQ(f.List1->count(), 10);
    // Entry 9 lay beyond the original count of 4 and was never shown, yet its texts and tab stop
    // appear as they were stored.
    f.List1->setCurrentRow(9);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("beyond"));
    EXPECT_EQ(f.Text3->text(), QStringLiteral("77"));

    f.Command8->click();
    ListStyle expected = RichStyle();
    // Ten columns is the only lasting difference from the original record.
    expected.ColsCount = 10;
    EXPECT_EQ(Stored(3), expected);
}

// Filling the controls makes them emit the same change signals as a user's edit, so the dialog
// must tell the two apart.
TEST_F(StyleDialogTest, SelectingAColumnStoresNothing)
{
    editStyle = 3;
    Form2 f(nullptr, editStyle, &combo);
    // Values the controls do not show yet: any store during filling would
    // mix them with what the frame still shows of the previous column.
    f.WorkStyle.Columns[1] = Column(0, 0x111111, -1, 0, -1, "a", "b", 12, 3);
    f.WorkStyle.Columns[2] = Column(-1, 0x222222, 0, -1, 0, "c", "d", 0, 0);
    const ListStyle before = f.WorkStyle;
    // The order goes forwards, backwards and over a jump, and ends on column 1, whose record was
    // changed behind the controls, so the last checks prove that the frame was refilled from
    // WorkStyle.
    for (int row : {1, 2, 0, 3, 1})
        f.List1->setCurrentRow(row);
    EXPECT_EQ(f.WorkStyle, before);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("a"));
    EXPECT_EQ(f.Combo3->currentIndex(), 3);
    EXPECT_EQ(f.Text3->text(), QStringLiteral("12"));
}

// Pairs a user action on one control with the single field that should differ from the original
// column afterwards.
struct ColumnEdit {
    const char* name;
    std::function<void(Form2&)> edit;
    std::function<void(ColumnStyle&)> expectedChange;
};

// Checks that a store writes the whole column from the controls. The starting values make each
// click flip its switch: sub-row and italic go from -1 to 0, bold and underline from 0 to -1, and
// the tab stop from 30 to 0.
TEST_F(StyleDialogTest, EachColumnControlStoresTheWholeSelectedColumn)
{
    const std::vector<ColumnEdit> edits = {
        {"Check1", [](Form2& f) { f.Check1->click(); }, [](ColumnStyle& c) { c.SubRow = 0; }},
        {"Check2", [](Form2& f) { f.Check2->click(); }, [](ColumnStyle& c) { c.Bold = -1; }},
        {"Check3", [](Form2& f) { f.Check3->click(); }, [](ColumnStyle& c) { c.Italic = 0; }},
        {"Check4", [](Form2& f) { f.Check4->click(); }, [](ColumnStyle& c) { c.UnderLine = -1; }},
        {"Check5", [](Form2& f) { f.Check5->click(); }, [](ColumnStyle& c) { c.TabStop = 0; }},
        {"Combo3", [](Form2& f) { f.Combo3->setCurrentIndex(3); },
         [](ColumnStyle& c) { c.TypeFlag = 3; }},
        {"Text1", [](Form2& f) { f.Text1->setText(QStringLiteral("«")); },
         [](ColumnStyle& c) { c.LeftBracket = "«"; }},
        {"Text2", [](Form2& f) { f.Text2->setText(QString()); },
         [](ColumnStyle& c) { c.RightBracket = ""; }},
        {"Text3", [](Form2& f) { f.Text3->setText(QStringLiteral("66")); },
         [](ColumnStyle& c) { c.TabStop = 66; }},
    };
    for (const ColumnEdit& e : edits) {
        SCOPED_TRACE(e.name);
        // A fresh table makes the record added below index 0, which is what editStyle then names.
        KXGRID::ResetStylesForTesting();
        ListStyle s = PlainStyle(3, 2);
        s.Columns[1] = Column(-1, 0x445566, 0, -1, 0, "{", "}", 30, 2);
        KXGRID::AddStyleRecord(s);
        editStyle = 0;
        Form2 f(nullptr, editStyle, &combo);
        // Fills the controls from the real column before the record is overwritten, so from here
        // on only the controls know the right values.
        f.List1->setCurrentRow(1);
        // Spoil the record behind the controls' back: a store must write
        // every field from the controls, not just the one that changed.
        f.WorkStyle.Columns[1] = Column(0, 0, 0, 0, 0, "stale", "stale", 0, 0);

        e.edit(f);
        // Starts from the original column, not the spoilt one, so every field except the edited
        // one must have come back from the controls, the font colour from its sample included.
        ColumnStyle expected = s.Columns[1];
        e.expectedChange(expected);
        EXPECT_EQ(f.WorkStyle.Columns[1], expected);
        // The neighbouring columns must stay empty.
        EXPECT_EQ(f.WorkStyle.Columns[0], ColumnStyle{});
        EXPECT_EQ(f.WorkStyle.Columns[2], ColumnStyle{});
    }
}

TEST_F(StyleDialogTest, WithNoColumnSelectedTheFrameRecordsNothing)
{
    Form2 f(nullptr, editStyle, &combo);
    const ListStyle before = f.WorkStyle;
    // Tabbing into the column list makes its first entry current without
    // selecting it; that is no selection.
    f.show();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.List1, &focusIn);
    EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    f.Check1->click();
    f.Check2->click();
    f.Check5->click();
    EXPECT_FALSE(f.Text3->isEnabled()) << "Check5 enables the indent only for a selected column";
    // click() does nothing on a disabled control, but setCurrentIndex and setText work regardless,
    // so these two lines do reach the change handlers and show that those ignore edits without a
    // selection.
    f.Combo3->setCurrentIndex(2);
    f.Text1->setText(QStringLiteral("x"));
    EXPECT_EQ(f.WorkStyle, before);
}

// Halves round to the even number: 12.5 gives 12, 13.5 gives 14 and -7.5 gives -8. Reading stops
// at the first character that does not fit, skips spaces, accepts &H as hexadecimal, gives 0 for
// no number and clamps to the 32-bit limits.
TEST_F(StyleDialogTest, IndentIsTheRoundedLenientNumberOnlyWhileCheck5IsChecked)
{
    struct Case {
        bool checked;
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {true, "12.5", 12},        {true, "13.5", 14},          {true, "12px", 12},
        {true, "abc", 0},          {true, " 1 2", 12},          {true, "&H10", 16},
        {true, "-7.5", -8},        {true, "1e99", INT32_MAX},   {true, "-99999999999", INT32_MIN},
        {false, "12.5", 0},        {false, "250", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Form2 f(nullptr, editStyle, &combo);
        f.List1->setCurrentRow(0);
        // Column 0 of a new style has no indent, so this click ticks the box and enables the text;
        // without it the text would not count.
        f.Check5->click();
        ASSERT_TRUE(f.Text3->isEnabled());
        f.Text3->setText(QString::fromUtf8(c.text));
        // Unticking stores 0 even though the text box still holds a number.
        if (!c.checked) {
            f.Check5->click();
            EXPECT_FALSE(f.Text3->isEnabled());
        }
        EXPECT_EQ(f.WorkStyle.Columns[0].TabStop, c.expected);
    }
}

// The expected codes are those of Windows-1251, not Unicode: А is 192, ё is 184 and € is 136. A
// character that page lacks is reported as 63, the question mark.
TEST_F(StyleDialogTest, BracketToolTipsNameTheFirstCharacterCodeInEveryCase)
{
    struct Case {
        const char* text;
        const char* tip;
    };
    const Case cases[] = {
        {"", "Пусто"},
        {"[", "Код первого символа: 91"},
        {"А", "Код первого символа: 192"},
        {"ёж", "Код первого символа: 184"},
        {"€ 5", "Код первого символа: 136"},
        {"漢", "Код первого символа: 63"},
    };
    // The tip must follow the text whether or not the edit is stored into a column.
    for (bool columnSelected : {false, true}) {
        Form2 f(nullptr, editStyle, &combo);
        if (columnSelected)
            f.List1->setCurrentRow(0);
        EXPECT_EQ(f.Text1->toolTip(), QStringLiteral("Пусто"));
        EXPECT_EQ(f.Text2->toolTip(), QStringLiteral("Пусто"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // Setting a line edit to the text it already has emits no change signal. The seed
            // makes each case a real change, the empty one in particular.
            f.Text1->setText(QStringLiteral("seed"));
            f.Text2->setText(QStringLiteral("seed"));
            f.Text1->setText(QString::fromUtf8(c.text));
            f.Text2->setText(QString::fromUtf8(c.text));
            EXPECT_EQ(f.Text1->toolTip(), QString::fromUtf8(c.tip));
            EXPECT_EQ(f.Text2->toolTip(), QString::fromUtf8(c.tip));
        }
    }

    // Filling from a column updates the tips too.
    editStyle = 3;
    Form2 f(nullptr, editStyle, &combo);
    EXPECT_EQ(f.Text1->toolTip(), QStringLiteral("Код первого символа: 91"));
    f.List1->setCurrentRow(2);
    // Column 2 begins with the Cyrillic letter Р, which is 208 in Windows-1251.
    EXPECT_EQ(f.Text1->toolTip(), QStringLiteral("Код первого символа: 208"));
    EXPECT_EQ(f.Text2->toolTip(), QStringLiteral("Пусто"));
}

TEST_F(StyleDialogTest, StyleColourButtonsSetTheirFieldAtOnceWithOrWithoutAColumn)
{
    struct Case {
        // Pointers to members let one loop drive all five button, sample and field triples, so a
        // button wired to another's field fails in its own case.
        QPushButton* Form2::*button;
        QLabel* Form2::*sample;
        int32_t ListStyle::*field;
    };
    const Case cases[] = {
        {&Form2::Command3, &Form2::Label4, &ListStyle::GridBackColor},
        {&Form2::Command1, &Form2::Label2, &ListStyle::HdrBackColor},
        {&Form2::Command2, &Form2::Label3, &ListStyle::SelectionBackColor},
        {&Form2::Command4, &Form2::Label5, &ListStyle::Line1_Color},
        {&Form2::Command5, &Form2::Label6, &ListStyle::Line2_Color},
    };
    for (const Case& c : cases) {
        Form2 f(nullptr, editStyle, &combo);
        SCOPED_TRACE((f.*c.button)->objectName().toStdString());
        // -2 is neither a colour nor the cancel value, so it remains visible if the picker never
        // opened.
        int32_t openedOn = -2;
        PickInColourDialog(0x3366CC, &openedOn);
        (f.*c.button)->click();
        EXPECT_EQ(openedOn, 0) << "the picker opens on what the sample shows: a new style's 0";
        EXPECT_EQ(f.WorkStyle.*c.field, 0x3366CC);
        EXPECT_EQ(Form2::SampleColor(f.*c.sample), 0x3366CC);

        // A second pick starts from the first one; cancelling it keeps it.
        PickInColourDialog(-1, &openedOn);
        (f.*c.button)->click();
        EXPECT_EQ(openedOn, 0x3366CC);
        EXPECT_EQ(f.WorkStyle.*c.field, 0x3366CC);
        EXPECT_EQ(Form2::SampleColor(f.*c.sample), 0x3366CC);

        f.Command8->click();
        // Each pass adds a record, so the one just committed is the last in the table.
        EXPECT_EQ(Stored(KXGRID::StylesCount() - 1).*c.field, 0x3366CC);
    }
}

TEST_F(StyleDialogTest, FontColourGoesIntoTheSelectedColumnOnly)
{
    Form2 f(nullptr, editStyle, &combo);
    // With no column selected the frame is disabled: its colour cannot be
    // picked into nowhere.
    EXPECT_FALSE(f.Command6->isEnabled());

    // Selecting a column enables the frame, and with it the font colour button.
    f.List1->setCurrentRow(2);
    EXPECT_EQ(Form2::SampleColor(f.Label8), 0) << "selecting shows the column's own colour";
    int32_t openedOn = -2;
    PickInColourDialog(0x00FF00, &openedOn);
    f.Command6->click();
    EXPECT_EQ(openedOn, 0);
    EXPECT_EQ(f.WorkStyle.Columns[2].ForeColor, 0x00FF00);
    EXPECT_EQ(f.WorkStyle.Columns[1].ForeColor, 0);

    // Cancelling must keep the picked green in both the record and the sample.
    PickInColourDialog(-1);
    f.Command6->click();
    EXPECT_EQ(f.WorkStyle.Columns[2].ForeColor, 0x00FF00);
    EXPECT_EQ(Form2::SampleColor(f.Label8), 0x00FF00);
}

// Makes edits of several kinds and then leaves by each way out, in both modes. The table, the
// drop-down and the caller's mode value must all be as before.
TEST_F(StyleDialogTest, CancellingInAnyWayLeavesTableAndDropDownAlone)
{
    const std::vector<std::pair<const char*, std::function<void(Form2*)>>> cancels = {
        {"Отмена", [](Form2* d) { d->Command7->click(); }},
        {"Esc",
         [](Form2* d) {
             // Sent to a button, not to the dialog: Qt passes a key press the button does not
             // handle up to its parent, as happens with real input.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d->Command8, &esc);
         }},
        {"close box", [](Form2* d) { d->close(); }},
    };
    for (int32_t mode : {-1, 3}) {
        for (const auto& [name, cancel] : cancels) {
            SCOPED_TRACE(std::string(name) + (mode < 0 ? " new" : " change"));
            editStyle = mode;
            Form2 f(nullptr, editStyle, &combo);
            bool shown = false;
            // A structured binding cannot be captured by name in C++17, hence the copy of cancel
            // made in the capture list.
            WhenShown<Form2>([&, cancel = cancel](Form2* d) {
                shown = true;
                d->Combo1->setCurrentIndex(7);
                d->Combo2->setCurrentIndex(4);
                d->List1->setCurrentRow(1);
                d->Check2->click();
                d->Text1->setText(QStringLiteral("edited"));
                d->Set_BackColors(1, 2, 3, 4, 5);
                cancel(d);
            });
            EXPECT_EQ(f.exec(), QDialog::Rejected);
            // Confirms that the scripted steps ran, since a Rejected result alone would not show
            // that anything had been edited.
            EXPECT_TRUE(shown);
            EXPECT_EQ(KXGRID::StylesCount(), 7);
            EXPECT_EQ(Stored(3), RichStyle());
            EXPECT_EQ(combo.count(), 7);
            EXPECT_EQ(combo.currentIndex(), 3);
            EXPECT_EQ(editStyle, mode);
        }
    }
}

TEST_F(StyleDialogTest, EnterCommits)
{
    Form2 f(nullptr, editStyle, &combo);
    WhenShown<Form2>([](Form2* d) {
        d->Combo2->setCurrentIndex(4);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return goes to the column list, which has no use for it, so the dialog's default button
        // must receive it.
        QApplication::sendEvent(d->List1, &enter);
    });
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    ASSERT_EQ(KXGRID::StylesCount(), 8);
    // Index 4 of the second drop-down means a step of 5; the 3 columns are the default of a new
    // style.
    EXPECT_EQ(Stored(7), PlainStyle(3, 5));
}

// The drop-downs offer 1 to 254, so counts of 0 and 255 have no entry to select. Such values must
// be kept in the record and not replaced by whatever the empty control suggests.
TEST_F(StyleDialogTest, AStyleTheControlsCannotShowOpensAndCommitsUnchanged)
{
    struct Case {
        uint8_t cols;
        uint8_t step;
    };
    for (const Case c : {Case{0, 0}, Case{255, 255}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << int(c.cols) << " columns, step " << int(c.step));
        KXGRID::ResetStylesForTesting();
        ListStyle odd = PlainStyle(c.cols, c.step);
        // Switches of 1 and 2 and types of 7 and 200 are valid in the record but have no
        // counterpart in the controls.
        odd.Columns[0] = Column(1, 0x0A0B0C, 2, 0, 0, "(", ")", 10, 7);
        odd.Columns[1] = Column(0, 0, 0, 0, 0, "", "", 0, 200);
        KXGRID::AddStyleRecord(odd);
        editStyle = 0;

        {
            Form2 f(nullptr, editStyle, &combo);
            // A count of 2 selects index 1, while 0 and 255 select nothing.
            EXPECT_EQ(f.Combo1->currentIndex(), c.cols >= 1 && c.cols <= 254 ? c.cols - 1 : -1);
            EXPECT_EQ(f.Combo2->currentIndex(), -1);
            EXPECT_EQ(f.List1->count(), int(c.cols));
            f.Command8->click();
            EXPECT_EQ(Stored(0), odd);
        }
        // The second half edits two columns, so the style with none is skipped.
        if (c.cols < 2)
            continue;

        // Touching one field of such a column stores that field and keeps
        // the values the controls could not show.
        Form2 f(nullptr, editStyle, &combo);
        EXPECT_EQ(f.Combo3->currentIndex(), -1);
        // Change mode opens with the first column selected, so this click edits column 0.
        f.Check3->click();
        f.List1->setCurrentRow(1);
        f.Text2->setText(QStringLiteral("!"));
        f.Command8->click();
        // Only the two touched fields may differ; the sub-row of 1, the bold value of 2 and the
        // unknown types must remain.
        ListStyle expected = odd;
        expected.Columns[0].Italic = -1;
        expected.Columns[1].RightBracket = "!";
        EXPECT_EQ(Stored(0), expected);
    }
}

void PressKey(int key, const QString& text = QString())
{
    // Looked up once so that the release goes to the same widget as the press, even if the press
    // moved the focus, as Tab does.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Tab, as the user does, until the wanted control holds the focus.
bool TabTo(QWidget* wanted)
{
    // The limit of 80 ends the search when the control cannot be reached by Tab; the comparison
    // below then returns false.
    for (int i = 0; i < 80 && QApplication::focusWidget() != wanted; ++i)
        PressKey(Qt::Key_Tab);
    return QApplication::focusWidget() == wanted;
}

// Return on a focused button must press that button, even though another is the default. Elsewhere
// it commits.
TEST_F(StyleDialogTest, EnterPressesTheFocusedButtonAndCommitsElsewhere)
{
    struct Case {
        const char* name;
        std::function<QWidget*(Form2*)> focus;
        bool opensPicker;
        int result;
    };
    const Case cases[] = {
        {"Отмена", [](Form2* d) -> QWidget* { return d->Command7; }, false, QDialog::Rejected},
        {"... of the table colour", [](Form2* d) -> QWidget* { return d->Command3; }, true,
         QDialog::Rejected},
        {"... of the font colour", [](Form2* d) -> QWidget* { return d->Command6; }, true,
         QDialog::Rejected},
        {"the left bracket box", [](Form2* d) -> QWidget* { return d->Text1; }, false,
         QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editStyle = 3;
        Form2 f(nullptr, editStyle, &combo);
        bool reached = false;
        bool pickerShown = false;
        bool stayedOpen = false;
        WhenShown<Form2>([&](Form2* d) {
            // Qt reports a focus widget only while one of the application's windows is active, and
            // PressKey depends on it.
            QApplication::setActiveWindow(d);
            reached = TabTo(c.focus(d));
            if (c.opensPicker) {
                // Registered before Return is pressed, because that press does not come back until
                // the picker has closed.
                WhenShown<QColorDialog>([&](QColorDialog* picker) {
                    pickerShown = true;
                    picker->reject();
                });
            }
            PressKey(Qt::Key_Return, QStringLiteral("\r"));
            // Read before the clean-up below. A dialog that is still open had only its picker
            // closed, and must then be rejected here or exec() would not return; that is why the
            // picker cases expect Rejected.
            stayedOpen = d->isVisible();
            if (d->isVisible())
                d->reject();
        });
        EXPECT_EQ(f.exec(), c.result);
        EXPECT_TRUE(reached);
        EXPECT_EQ(pickerShown, c.opensPicker);
        EXPECT_EQ(stayedOpen, c.opensPicker) << "a picked colour is no commit";
        // Holds for the committing case as well, as nothing was edited.
        EXPECT_EQ(Stored(3), RichStyle());
    }
}

// A click on the empty part of a list can clear its selection, which would disable the frame in
// the middle of an edit.
TEST_F(StyleDialogTest, AClickBesideTheColumnEntriesKeepsTheSelection)
{
    editStyle = 3;
    Form2 f(nullptr, editStyle, &combo);
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.List1->currentRow(), 0);
    f.List1->setCurrentRow(1);
    // A list view takes its mouse input on the viewport, and item rectangles are in viewport
    // coordinates too.
    QWidget* area = f.List1->viewport();
    const QRect last = f.List1->visualItemRect(f.List1->item(f.List1->count() - 1));
    const QPoint below(last.center().x(), last.bottom() + 20);
    // These two checks make sure that the point is really inside the list and not on an entry;
    // otherwise the test would pass without testing anything.
    ASSERT_LT(below.y(), area->height());
    ASSERT_FALSE(f.List1->indexAt(below).isValid());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(below), QPointF(area->mapToGlobal(below)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    ASSERT_EQ(f.List1->selectedItems().size(), 1);
    EXPECT_EQ(f.List1->currentRow(), 1);
    EXPECT_TRUE(f.Frame1->isEnabled());
    f.Check2->click();
    EXPECT_EQ(f.WorkStyle.Columns[1].Bold, -1) << "the edit lands in the column shown";
}

// The frame must follow the selection however it changes: by a row being chosen, by its entry
// being removed and by an explicit clear.
TEST_F(StyleDialogTest, TheColumnFrameTakesInputOnlyWhileAColumnIsSelected)
{
    Form2 f(nullptr, editStyle, &combo);
    EXPECT_FALSE(f.Frame1->isEnabled()) << "new mode, no column chosen yet";
    f.List1->setCurrentRow(0);
    EXPECT_TRUE(f.Frame1->isEnabled());
    f.Check2->click();
    EXPECT_EQ(f.WorkStyle.Columns[0].Bold, -1);

    // Lowering the count removes the selected entry: nothing is selected.
    f.List1->setCurrentRow(2);
    // Index 1 means two columns, so the selected third entry disappears.
    f.Combo1->setCurrentIndex(1);
    EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    EXPECT_FALSE(f.Frame1->isEnabled());
    f.List1->setCurrentRow(1);
    EXPECT_TRUE(f.Frame1->isEnabled());
    // Clears the selection but leaves the current row in place, so the frame has to follow the
    // selection and not the current row.
    f.List1->clearSelection();
    EXPECT_FALSE(f.Frame1->isEnabled());
}

TEST_F(StyleDialogTest, LongBracketTextsStayWholeAndShowTheirStart)
{
    ListStyle s = PlainStyle(2, 1);
    // Longer than the 32767 characters a QLineEdit accepts by default, so an unchanged limit would
    // cut the text.
    s.Columns[0].LeftBracket = std::string(65535, 'L');
    // The last byte is not valid UTF-8 and could not survive a trip through the text box, so the
    // stored text has to be kept as long as the box is not edited.
    s.Columns[0].RightBracket = std::string(70000, 'R') + "\xff"; // only a program makes these
    s.Columns[1].LeftBracket = "Начало длинного текста, который не помещается в поле";
    KXGRID::PutStyle(s, 0);
    editStyle = 0;
    Form2 f(nullptr, editStyle, &combo);
    f.show();
    EXPECT_EQ(f.Text1->text().size(), 65535);
    EXPECT_EQ(f.Text1->cursorPosition(), 0);
    EXPECT_EQ(f.Text2->cursorPosition(), 0);
    // Both edits store the whole column, brackets included, and must not replace the long texts
    // with what the boxes give back.
    f.Check2->click();
    f.Text3->setText(QStringLiteral("7"));
    EXPECT_EQ(f.WorkStyle.Columns[0].LeftBracket, s.Columns[0].LeftBracket);
    EXPECT_EQ(f.WorkStyle.Columns[0].RightBracket, s.Columns[0].RightBracket);

    f.List1->setCurrentRow(1);
    EXPECT_EQ(f.Text1->cursorPosition(), 0);
    // An edit of the box itself is stored as typed.
    f.Text1->setText(QStringLiteral("("));
    EXPECT_EQ(f.WorkStyle.Columns[1].LeftBracket, "(");
}

TEST(StyleDialogWindow, IsAFixedToolWindowOfTheDesignedClientSize)
{
    int32_t edit = -1;
    QComboBox combo;
    Form2 f(nullptr, edit, &combo);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_GE(f.width(), AppInfo::Twips(4560, &f)); // widened for the face, never narrowed
    EXPECT_GE(f.height(), AppInfo::Twips(4290, &f));
    EXPECT_EQ(f.windowType(), Qt::Tool);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(f.Command8->isDefault());
    EXPECT_EQ(Shown(f.findChild<QPushButton*>("Command7")->text()), QStringLiteral("Отмена"));
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"}) {
        auto* button = f.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), QStringLiteral("Выбрать цвет"));
    }
    EXPECT_EQ(Shown(f.findChild<QGroupBox*>("Frame1")->title()), QStringLiteral("Колонка"));
    EXPECT_EQ(f.Combo3->itemText(2), QStringLiteral("16-ричного"));
    EXPECT_EQ(f.Combo3->itemData(4).toInt(), 4);

    QWidget owner;
    Form2 owned(&owner, edit, &combo);
    // One pixel is allowed because halving an odd difference in size has to round.
    EXPECT_LE(OffCentre(&owner, &owned), 1);
}

// Every caption, check box and drop-down has room for its whole text, inside
// its parent and clear of its neighbours (touching by a pixel, as drawn, is
// fine).
TEST(StyleDialogWindow, NoTextIsCutAndNoControlsOverlap)
{
    int32_t edit = -1;
    QComboBox combo;
    Form2 f(nullptr, edit, &combo);
    f.show();
    // Direct children are checked level by level, as geometry is relative to the parent: first the
    // dialog's own controls, then those in the frame.
    for (QWidget* parent : {static_cast<QWidget*>(&f), static_cast<QWidget*>(f.Frame1)}) {
        QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Children without a name and children that are windows are left out, so only the named
        // controls of the layout are compared.
        children.removeIf([](QWidget* w) { return w->objectName().isEmpty() || w->isWindow(); });
        for (QWidget* w : children) {
            const std::string name = w->objectName().toStdString();
            // Inside the frame that means below its title and inside its border.
            EXPECT_TRUE(parent->contentsRect().contains(w->geometry())) << name;
            // Labels without text are left out of the width check, as there is nothing in them to
            // cut.
            const bool hasText = qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) ||
                                 (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->text().isEmpty());
            if (hasText) {
                EXPECT_LE(w->sizeHint().width(), w->width()) << name;
            }
            for (QWidget* other : children) {
                if (other == w)
                    continue;
                const QRect both = w->geometry() & other->geometry();
                // An overlap of 1 by 20 pixels passes, one of 2 by 2 fails.
                EXPECT_TRUE(both.isEmpty() || both.width() <= 1 || both.height() <= 1)
                    << name << " overlaps " << other->objectName().toStdString();
            }
        }
    }
}

} // namespace
