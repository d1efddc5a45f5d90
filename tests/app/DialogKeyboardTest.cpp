// The style and row edit dialogs by keyboard alone and as a screen reader
// names them: Alt-letters, the Tab chain, and a name for every control.
#include "app/ColorDlg.h"
#include "app/RowEditDialog.h"
#include "app/StyleDialog.h"
#include "colorlist/engine/StyleTesting.h"
#include "colorlist/engine/Style.h"
#include "ModalDriver.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace colorlist;

namespace {

QString CaptionOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(w))
        return frame->title();
    return {};
}

// The Alt-letter of a caption, upper case; none for "&&" or no mark.
QChar Mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

void Alt(QWidget* dialog, QChar letter)
{
    // A Cyrillic letter has no ASCII key for QTest to look up; its text goes along.
    QTest::sendKeyEvent(QTest::Click, dialog->focusWidget() ? dialog->focusWidget() : dialog,
                        Qt::Key(letter.toUpper().unicode()), QString(letter.toLower()), Qt::AltModifier);
    // A button's Alt-letter presses it the way a click looks: a moment later.
    QTest::qWait(200);
}

void Press(QWidget* dialog, Qt::Key key)
{
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
    QApplication::processEvents();
}

class DialogKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXGRID::ResetStylesForTesting();
        KXGRID::AddStyle(1, 3);
        combo.addItem(QStringLiteral("Стиль 0"));
    }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }

    static void ShowActive(QWidget* dialog)
    {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    QComboBox combo;
    int32_t editStyle = -1;
};

} // namespace

TEST_F(DialogKeyboard, EveryCaptionOfTheStyleDialogHasItsOwnAltLetter)
{
    for (int32_t mode : {-1, 0}) {
        editStyle = mode;
        Form2 f(nullptr, editStyle, &combo);
        std::map<QChar, QString> letters;
        for (QWidget* w : f.findChildren<QWidget*>()) {
            const QString caption = CaptionOf(w);
            if (caption.isEmpty() || qobject_cast<QLabel*>(w) == f.Label8 || w == f.Label4)
                continue;
            const QChar letter = Mnemonic(caption);
            if (w == f.Command3 || w == f.Command1 || w == f.Command2 || w == f.Command4 || w == f.Command5 ||
                w == f.Command6)
                continue; // "...": reached through its caption
            if (qobject_cast<QLabel*>(w) && w->property("colorValue").isValid())
                continue; // a colour sample
            EXPECT_FALSE(letter.isNull()) << "no Alt-letter: " << caption.toStdString();
            if (letter.isNull())
                continue;
            EXPECT_FALSE(letters.count(letter)) << "Alt+" << QString(letter).toStdString() << " on both "
                                                << letters[letter].toStdString() << " and " << caption.toStdString();
            letters[letter] = caption;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_NE(label->buddy(), nullptr) << caption.toStdString() << " leads nowhere";
            }
        }
        EXPECT_GE(letters.size(), 17u);
    }
}

// A hurried user makes a style, gives column 2 a colour and bold, and
// commits, without the mouse.
TEST_F(DialogKeyboard, AStyleIsMadeColouredAndCommittedByKeyboardAlone)
{
    Form2 f(nullptr, editStyle, &combo);
    ShowActive(&f);

    Alt(&f, QChar(u'В')); // "Всего колонок"
    ASSERT_EQ(f.focusWidget(), f.Combo1);
    Press(&f, Qt::Key_Down); // 4 columns
    Press(&f, Qt::Key_Tab);
    ASSERT_EQ(f.focusWidget(), f.List1);
    Press(&f, Qt::Key_Down); // from the first entry, current without a selection
    ASSERT_EQ(f.List1->currentRow(), 1);
    ASSERT_TRUE(f.Frame1->isEnabled()) << "the arrow keys chose a column";

    // "Цвет шрифта" presses its "..." and the picker opens.
    bool picked = false;
    WhenShown<QColorDialog>([&picked](QColorDialog* d) {
        picked = true;
        d->setCurrentColor(ColorDlg::ToQColor(0x2060C0));
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
    });
    Alt(&f, QChar(u'Ц'));
    ASSERT_TRUE(picked);
    // The window manager gives the dialog back the keyboard; offscreen there is none.
    ShowActive(&f);
    EXPECT_NE(f.focusWidget(), f.Command6) << "Enter or Space would open the picker again";
    EXPECT_EQ(f.focusWidget(), f.Check2);

    Press(&f, Qt::Key_Space); // "Полужирный", where the focus went
    Alt(&f, QChar(u'Р'));     // "Курсив"
    EXPECT_TRUE(f.Check3->isChecked());
    Alt(&f, QChar(u'Р'));
    EXPECT_FALSE(f.Check3->isChecked());

    Alt(&f, QChar(u'А')); // "Добавить"
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(KXGRID::StylesCount(), 2);
    const KXGRID::ListStyle& made = KXGRID::StyleAt(1);
    EXPECT_EQ(made.ColsCount, 4);
    EXPECT_EQ(made.Columns[1].ForeColor, 0x2060C0);
    EXPECT_EQ(made.Columns[1].Bold, KXGRID::True16);
    EXPECT_EQ(made.Columns[1].Italic, 0);
    EXPECT_EQ(made.Columns[0].ForeColor, 0);
    EXPECT_EQ(combo.count(), 2);
}

// Every control a screen reader meets has a name of its own in its dialog:
// not empty, not "...", not a bare number.
TEST_F(DialogKeyboard, EveryControlOfBothDialogsHasAUniqueSpeakingName)
{
    std::string editedRow;
    RowEdit rowEdit(nullptr, editedRow);
    Form2 style(nullptr, editStyle, &combo);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&rowEdit, &style}) {
        ShowActive(dialog);
        std::map<QString, QString> names;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<QLabel*>(w) ||
                                 qobject_cast<QGroupBox*>(w);
            if (!control || !w->isVisibleTo(dialog) || w->parentWidget() == nullptr ||
                qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            const QString name = a->text(QAccessible::Name).trimmed();
            const std::string who = w->objectName().toStdString();
            EXPECT_FALSE(name.isEmpty()) << who;
            EXPECT_NE(name, QStringLiteral("...")) << who;
            EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d+$")).match(name).hasMatch()) << who << ": " << name.toStdString();
            EXPECT_FALSE(names.count(name)) << who << " and " << names[name].toStdString() << ": " << name.toStdString();
            names[name] = w->objectName();
        }
        dialog->hide();
    }
    // The samples read the colour they show.
    EXPECT_TRUE(style.Label4->accessibleName().contains(QStringLiteral("красный 0, зелёный 0, синий 0")))
        << style.Label4->accessibleName().toStdString();
    EXPECT_EQ(style.Command6->accessibleName(), QStringLiteral("Цвет шрифта…"));
}

// After any pick the focus leaves the "..." buttons, so that Enter or Space
// opens no picker again.
TEST_F(DialogKeyboard, AfterAColourPickTheFocusIsOnNoPickButton)
{
    Form2 f(nullptr, editStyle, &combo);
    ShowActive(&f);
    f.List1->setCurrentRow(0);
    const QList<QPushButton*> picks = {f.Command3, f.Command1, f.Command2, f.Command4, f.Command5, f.Command6};
    for (const QChar letter : {u'Т', u'Ф', u'Ы', u'1', u'2', u'Ц'}) {
        SCOPED_TRACE(QString(letter).toStdString());
        bool picked = false;
        WhenShown<QColorDialog>([&picked](QColorDialog* d) {
            picked = true;
            d->setCurrentColor(QColor(10, 20, 30));
            d->accept();
        });
        Alt(&f, letter);
        ASSERT_TRUE(picked);
        ShowActive(&f);
        EXPECT_FALSE(picks.contains(qobject_cast<QPushButton*>(f.focusWidget())))
            << f.focusWidget()->objectName().toStdString();
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(f.WorkStyle.GridBackColor, ColorDlg::FromQColor(QColor(10, 20, 30)));
    EXPECT_EQ(f.WorkStyle.Columns[0].ForeColor, ColorDlg::FromQColor(QColor(10, 20, 30)));
}
