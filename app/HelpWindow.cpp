/*
 * Builds a fixed-size dialog around one read-only text box. The constructor sets the box up, then
 * passes the static page lines through a helper that turns them into centred paragraphs. Each show
 * event puts the view back at the top, so a window that is hidden and shown again does not keep
 * its old scroll position.
 */
#include "HelpWindow.h"

#include "AppInfo.h"

#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace colorlist;

// Entries must hold no line breaks of their own, since the page is joined with them later.
// Adjacent literals without a comma between them form one entry, so a long description stays one
// paragraph and wraps in the box.
QStringList Form3::PageLines()
{
    return {
        AppInfo::Title(),
        QString(),
        QStringLiteral("Принцип работы"),
        QStringLiteral("-=-"),
        QStringLiteral("Списки отображаются на основе массива строк."),
        QStringLiteral("Каждый элемент массива является отдельным рядом."),
        QStringLiteral("Ряд может быть разбит на колонки с помощью заданного разделительного символа."),
        QStringLiteral("Отображение осуществляется на основе созданного заранее стиля."),
        QStringLiteral("Стилей может быть несколько и возможен програмный переход между стилями."),
        QString(),
        QStringLiteral("Как создать стиль"),
        QStringLiteral("-=-"),
        QStringLiteral(" 1. Создайте стиль с помощью метода CreateStyle:"),
        QStringLiteral("  CreateStyle Шаг Линий, Количество колонок"),
        QStringLiteral(" 2. Установите основные цвета с помощью метода AddStyleColors:"),
        QStringLiteral("  AddStyleColors Общий фон, Фон первого элемента, Фон выделения, Цвет верхней "
                       "разделительной линии, Цвет нижней разделительной линии"),
        QStringLiteral(" 3. Установите стиль каждой колонки с помощью метода AddItemStyle:"),
        QStringLiteral("  AddItemStyle Номер колонки, В новой строке, Цвет чернил, Полужирный, Курсив, "
                       "Подчёркнутый, Текст перед колонкой, Текст после колонки, Отступ по "
                       "горизонтали от левого края (опционально), Тип отображения (опционально)"),
        QStringLiteral("  Тип отображения (по умолчанию - 0): 0-строка, 1-десятичное, "
                       "2-шестнадцатиричное, 3-двоичное, 4-восьмеричное числа."),
        QString(),
        QStringLiteral("Остальное смотрите в модуле."),
        QString(),
        QStringLiteral("Контакты"),
        QStringLiteral("-=-"),
        QStringLiteral("Присылайте ваши стили, пожелания и наработки или задавайте свои вопросы по "
                       "электронной почте."),
    };
}

namespace {

// Every line, the empty ones too, is its own centred paragraph; the page ends
// with a line break after its last line, which leaves one empty paragraph.
void FillCentred(QTextEdit* box, const QStringList& lines)
{
    // For example, "A", "", "B" becomes "A\n\nB\n", which makes four paragraphs: A, an empty one,
    // B and the empty last one.
    box->setPlainText(lines.join(u'\n') + u'\n');
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    // Only the alignment is set here, so the merge leaves the other paragraph properties alone. It
    // has to follow setPlainText, which replaces the whole content.
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    // The formatting above counts as an edit; a freshly filled page should not read as modified.
    box->document()->setModified(false);
}

} // namespace

// With CustomizeWindowHint only the listed decorations are asked for, so there are no minimise or
// maximise buttons.
Form3::Form3(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Справка"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Текст справки"));
    Text1->setFont(AppInfo::ListFont());
    Text1->setAcceptRichText(false);
    Text1->setLineWrapMode(QTextEdit::WidgetWidth);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Read-only, but the reader can still select with mouse or keys and copy.
    Text1->setReadOnly(true);
    // Must come after setReadOnly, which resets these flags and would drop selection by keyboard.
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FillCentred(Text1, PageLines());
    Text1->setGeometry(0, 0, AppInfo::Twips(6135, this), AppInfo::Twips(4455, this));

    // 15 twips taller than the box, one pixel at 96 dpi. The size never changes, so the box needs
    // no layout.
    setFixedSize(AppInfo::Twips(6135, this), AppInfo::Twips(4470, this));
}

void Form3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The page opens at its first line, whatever the layout did to the view.
    Text1->moveCursor(QTextCursor::Start);
    // Moving the cursor scrolls only far enough to make it visible; this also brings the margin
    // above the first line into view.
    Text1->verticalScrollBar()->setValue(0);
}
