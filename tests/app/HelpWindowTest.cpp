/*
 * Checks the help dialog Form3: its text, centring, scrolling, read-only editing keys, and fixed
 * size and place. Text and geometry are read from a form that is never shown. Scroll position,
 * wrapping and key handling are checked inside a WhenShown callback, which is set before exec()
 * and has to close the dialog so that exec() returns. ExpectedPage is the shared reference, and
 * the scroll test also addresses its entries by number.
 */
#include "app/AppInfo.h"
#include "app/HelpWindow.h"
#include "ModalDriver.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// One entry per line of the page, 25 in all. Adjacent literals without a comma between them join
// into one entry, as in the AddStyleColors and AddItemStyle lines. Adding or removing a line
// shifts the block numbers 17 and 24 used in the scroll test.
const QStringList ExpectedPage = {
    AppInfo::Title(),
    "",
    "Принцип работы",
    "-=-",
    "Списки отображаются на основе массива строк.",
    "Каждый элемент массива является отдельным рядом.",
    "Ряд может быть разбит на колонки с помощью заданного разделительного символа.",
    "Отображение осуществляется на основе созданного заранее стиля.",
    "Стилей может быть несколько и возможен програмный переход между стилями.",
    "",
    "Как создать стиль",
    "-=-",
    " 1. Создайте стиль с помощью метода CreateStyle:",
    "  CreateStyle Шаг Линий, Количество колонок",
    " 2. Установите основные цвета с помощью метода AddStyleColors:",
    "  AddStyleColors Общий фон, Фон первого элемента, Фон выделения, Цвет верхней "
    "разделительной линии, Цвет нижней разделительной линии",
    " 3. Установите стиль каждой колонки с помощью метода AddItemStyle:",
    "  AddItemStyle Номер колонки, В новой строке, Цвет чернил, Полужирный, Курсив, "
    "Подчёркнутый, Текст перед колонкой, Текст после колонки, Отступ по горизонтали от "
    "левого края (опционально), Тип отображения (опционально)",
    "  Тип отображения (по умолчанию - 0): 0-строка, 1-десятичное, 2-шестнадцатиричное, "
    "3-двоичное, 4-восьмеричное числа.",
    "",
    "Остальное смотрите в модуле.",
    "",
    "Контакты",
    "-=-",
    "Присылайте ваши стили, пожелания и наработки или задавайте свои вопросы по электронной "
    "почте.",
};

// sendEvent delivers straight to the widget and returns once the event is handled, so no focus or
// event loop is needed and the events can live on the stack. An editable text box inserts the
// event's text, so a typed character needs it as well as the key code.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

TEST(HelpWindow, ShowsTheFixedPageLineByLineEveryLineCentred)
{
    Form3 f(nullptr);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Справка"));
    // The page ends with a line break after its last line.
    QStringList lines = f.Text1->toPlainText().split(u'\n');
    // 25 lines and the empty piece after the final break make 26. This has to be an ASSERT,
    // because the loop below indexes lines by ExpectedPage's size.
    ASSERT_EQ(lines.size(), ExpectedPage.size() + 1);
    EXPECT_EQ(lines.takeLast(), QString());
    for (qsizetype i = 0; i < ExpectedPage.size(); ++i)
        EXPECT_EQ(lines[i], ExpectedPage[i]) << "line " << i + 1;

    for (QTextBlock b = f.Text1->document()->begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter) << "line " << b.blockNumber() + 1;
}

TEST(HelpWindow, OpensAtTheTopScrollsVerticallyAndWrapsLongLines)
{
    Form3 f(nullptr);
    bool checked = false;
    WhenShown<Form3>([&](Form3* shown) {
        checked = true;
        QScrollBar* bar = shown->Text1->verticalScrollBar();
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(shown->Text1->textCursor().position(), 0);
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(shown->Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // At the bottom the last line is in view.
        bar->setValue(bar->maximum());
        // Blocks count from 0, so 24 is the last of the 25 text lines; block 25 is the empty one
        // after the final break.
        const QTextBlock last = shown->Text1->document()->findBlockByNumber(24);
        QTextCursor atLast(last);
        const QRect r = shown->Text1->cursorRect(atLast);
        EXPECT_TRUE(shown->Text1->viewport()->rect().contains(r.center()));
        // The longest line needs several lines of the box.
        const QTextBlock longest = shown->Text1->document()->findBlockByNumber(17);
        // Entry 17 is the AddItemStyle line. Its line count is that of the layout at the shown
        // width.
        EXPECT_GT(longest.layout()->lineCount(), 1);
        shown->close();
    });
    f.exec();
    EXPECT_TRUE(checked);
}

TEST(HelpWindow, TheReaderCanSelectAndCopyButNotChange)
{
    Form3 f(nullptr);
    const QString page = f.Text1->toPlainText();
    WhenShown<Form3>([&](Form3* shown) {
        QWidget* target = shown->Text1;
        // Gives Ctrl+V something to insert; with an empty clipboard an unchanged page would prove
        // nothing about pasting.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        Key(target, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        Key(target, Qt::Key_Delete);
        Key(target, Qt::Key_Backspace);
        Key(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Key(target, Qt::Key_V, Qt::ControlModifier);
        Key(target, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(shown->Text1->toPlainText(), page);

        Key(target, Qt::Key_A, Qt::ControlModifier);
        // selectedText() separates blocks with U+2029 where toPlainText() has a line feed, so only
        // the lengths can be compared here.
        EXPECT_EQ(shown->Text1->textCursor().selectedText().size(), page.size());
        shown->Text1->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), page);
        shown->close();
    });
    f.exec();
    EXPECT_EQ(f.Text1->toPlainText(), page);
}

TEST(HelpWindow, IsAFixedDialogOfTheDesignedClientSize)
{
    Form3 f(nullptr);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // At 15 twips to the pixel this is 409 by 298, and the text box below, 15 twips shorter, is
    // 297 high.
    EXPECT_EQ(f.size(), QSize(AppInfo::Twips(6135, &f), AppInfo::Twips(4470, &f)));
    EXPECT_EQ(f.Text1->geometry(),
              QRect(0, 0, AppInfo::Twips(6135, &f), AppInfo::Twips(4455, &f)));
    EXPECT_EQ(f.Text1->objectName(), QStringLiteral("Text1"));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    QWidget owner;
    Form3 owned(&owner);
    // One pixel of tolerance, since halving an odd difference in size cannot centre exactly.
    EXPECT_LE(OffCentre(&owner, &owned), 1);
}

} // namespace
