// The bracket boxes of the style dialog as the user sees them: a text that
// starts with blanks or a tab shows marks where they are, and stays as typed.
#include "app/BracketBox.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Pixels of the box's inside that differ from its empty background.
int InkInside(BracketBox& box)
{
    box.setCursorPosition(0);
    QApplication::processEvents();
    const QImage shot = box.grab().toImage();
    const QRect inside = box.rect().adjusted(3, 3, -3, -3);
    BracketBox empty;
    empty.resize(box.size());
    empty.show();
    QApplication::processEvents();
    const QImage blank = empty.grab().toImage();
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (shot.pixel(x * shot.width() / box.width(), y * shot.height() / box.height()) !=
                blank.pixel(x * blank.width() / box.width(), y * blank.height() / box.height()))
                ++ink;
    return ink;
}

} // namespace

TEST(BracketBox, LeadingTabsAndBlanksShowAMarkAndTheTextStaysAsTyped)
{
    struct Case {
        const char* text;
        int marks;
    };
    // A tab reaches to the next tab position, past the narrow box: what
    // follows it is out of view, and is not marked.
    const Case cases[] = {{"\t", 1}, {"\tабв", 1}, {"  (", 2}, {" \t x", 2}, {"(", 0}, {"a b", 0}};
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        BracketBox box;
        box.resize(76, 19); // as narrow as in the style dialog
        box.setText(text);
        box.show();
        QApplication::processEvents();
        box.setCursorPosition(0);
        EXPECT_EQ(box.text(), text) << c.text;
        const QList<int> centres = box.LeadingBlankCentres();
        EXPECT_EQ(centres.size(), c.marks) << c.text;
        for (int x : centres)
            EXPECT_TRUE(x > 0 && x < box.width()) << c.text << " mark at " << x;
        if (c.marks > 0) {
            EXPECT_GT(InkInside(box), 0) << "the box looks empty: " << c.text;
        }
    }
    // A lone tab, which used to look like an empty box.
    BracketBox tab;
    tab.resize(76, 19);
    tab.setText(QStringLiteral("\t"));
    tab.show();
    EXPECT_GT(InkInside(tab), 0);
}
