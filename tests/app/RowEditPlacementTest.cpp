// The row edit dialog as it opens from the list: beside the row it edits,
// within the screen, and a row too long for its boxes says so instead.
#include "MainWindowFixture.h"

#include "app/RowEditDialog.h"

#include <QLineEdit>
#include <QScreen>

#include <string>

using namespace colorlist;

using apptest::ESC;
using apptest::MainWindowFixture;
using apptest::WhenShown;

using RowEditFromTheList = MainWindowFixture;

TEST_F(RowEditFromTheList, OpensBesideTheEditedRowWithinTheScreen)
{
    const int visible = form->Picture1->height() / lineHeight();
    for (int slot : {0, 2, visible / 2, visible - 1}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        QRect frame, screen;
        WhenShown<RowEdit> editor([&](RowEdit& d) {
            frame = d.frameGeometry();
            screen = d.screen()->availableGeometry();
            d.reject();
        });
        const QPoint at = slotCentre(slot);
        click(at);
        ASSERT_TRUE(editor.ran());
        const QRect row(form->Picture1->mapToGlobal(QPoint(0, slot * lineHeight())),
                        QSize(form->Picture1->width(), lineHeight()));
        EXPECT_FALSE(frame.intersects(row)) << "the dialog covers the row it edits";
        EXPECT_TRUE(screen.contains(frame)) << "the dialog leaves the screen";
    }
}

TEST_F(RowEditFromTheList, ARowTooLongForTheBoxesSaysWhyInsteadOfOpening)
{
    form->Rows[1] = "короткое" + ESC + std::string((size_t(1) << 20) + 1, 'x') + ESC + "3";
    bool opened = false;
    WhenShown<RowEdit> editor([&](RowEdit& d) {
        opened = true;
        d.reject();
    });
    click(slotCentre(1));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("колонки 2 длиной 1048577 байт")) << messages[0].text.toStdString();
    EXPECT_EQ(form->Rows[1].size(), (size_t(1) << 20) + 1 + 8 * 2 + 1 + 2);

    // A row of short values, too long as a whole for the dialog's copy.
    std::string many;
    while (many.size() <= (size_t(16) << 20))
        many += "значение" + ESC;
    form->Rows[1] = many;
    messages.clear();
    click(slotCentre(1));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("её длина")) << messages[0].text.toStdString();
    EXPECT_EQ(form->Rows[1], many);

    // A value at the limit still opens.
    form->Rows[1] = std::string(size_t(1) << 20, 'y');
    click(slotCentre(1));
    EXPECT_TRUE(editor.ran());
}
