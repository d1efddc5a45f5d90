/*
 * Drives ColorDlg through a real QColorDialog and checks the colour it opens on, its title, its
 * result and the custom colours it offers. Each round first hands WhenShown the user's part, then
 * calls ShowColorDlg, and compares what was noted once that call has returned. The custom colours
 * are static state of QColorDialog, so they outlive a single dialog.
 */
#include "app/ColorDlg.h"
#include "ModalDriver.h"

#include <QColorDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

std::array<int32_t, 16> CustomColoursNow()
{
    std::array<int32_t, 16> out{};
    for (int i = 0; i < 16; ++i)
        out[size_t(i)] = ColorDlg::FromQColor(QColorDialog::customColor(i));
    return out;
}

TEST(ColorDlg, ConfirmingGivesTheChosenColourAsBgrCancellingMinusOne)
{
    struct Case {
        int32_t initial;
        int32_t chosen; // -1: the user cancels
        int32_t opensOn;
        int32_t expected;
    };
    const Case cases[] = {
        {0x000000, 0x000000, 0x000000, 0x000000},
        {0x123456, 0x0000FF, 0x123456, 0x0000FF}, // red in the low byte
        {0x00FF0000, 0xFF0000, 0xFF0000, 0xFF0000},
        {0x7F102030, 0x102030, 0x102030, 0x102030}, // the high byte is no colour
        {0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF},
        {0x808000, -1, 0x808000, -1},
        {0x000000, -1, 0x000000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.initial << " -> " << c.chosen);
        // Neither a colour nor the -1 of a cancelled dialog, so the check below fails if the
        // dialog never showed.
        int32_t opensOn = -2;
        QString title;
        WhenShown<QColorDialog>([&](QColorDialog* d) {
            opensOn = ColorDlg::FromQColor(d->currentColor());
            title = d->windowTitle();
            if (c.chosen < 0) {
                d->reject();
                return;
            }
            d->setCurrentColor(ColorDlg::ToQColor(c.chosen));
            d->accept();
        });
        EXPECT_EQ(ColorDlg::ShowColorDlg(nullptr, c.initial), c.expected);
        EXPECT_EQ(opensOn, c.opensOn);
        EXPECT_EQ(title, QStringLiteral("Цвет"));
    }
}

TEST(ColorDlg, EveryCallOffersTheBasicPaletteAsCustomColours)
{
    // Blue is in the high byte here too: 0x800000 is dark blue and 0x000080 dark red. The order
    // counts, as the slots are compared one by one.
    const std::array<int32_t, 16> basic = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // Whatever an earlier use of Qt's colour dialog left behind.
    QColorDialog::setCustomColor(5, QColor(1, 2, 3));

    std::array<int32_t, 16> firstOffered{};
    std::array<int32_t, 16> afterUserChange{};
    WhenShown<QColorDialog>([&](QColorDialog* d) {
        // Read before the click below, which overwrites a slot.
        firstOffered = CustomColoursNow();
        // The user puts the current colour into a custom slot.
        d->setCurrentColor(QColor(10, 20, 30));
        // Found by Qt's English caption, so this relies on the dialog being untranslated.
        QPushButton* add = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("Custom")))
                add = b;
        ASSERT_NE(add, nullptr);
        add->click();
        afterUserChange = CustomColoursNow();
        d->accept();
    });
    // The colour (10, 20, 30) is 0A, 14, 1E in hex, and with red lowest that makes 0x1E140A.
    EXPECT_EQ(ColorDlg::ShowColorDlg(nullptr, 0), 0x1E140A);
    EXPECT_EQ(firstOffered, basic);
    // Had the click changed nothing, the second dialog would show the basic palette anyway and
    // prove nothing.
    EXPECT_NE(afterUserChange, basic) << "the user's change reached a custom slot";

    std::array<int32_t, 16> secondOffered{};
    WhenShown<QColorDialog>([&](QColorDialog* d) {
        secondOffered = CustomColoursNow();
        d->reject();
    });
    EXPECT_EQ(ColorDlg::ShowColorDlg(nullptr, 0xFFFFFF), -1);
    EXPECT_EQ(secondOffered, basic);
    EXPECT_EQ(ColorDlg::BasicPalette(), basic);
}

} // namespace
