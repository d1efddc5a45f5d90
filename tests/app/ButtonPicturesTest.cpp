// The painted pictures of the main window must come in device resolution on
// high-dpi screens: a picture scaled up from a smaller one looks blurred.
#include "app/ButtonPictures.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(ButtonPictures, EveryPictureComesInDeviceResolutionUpToFourTimes)
{
    const struct {
        const char* what;
        QIcon icon;
    } pictures[] = {
        {"window icon", ButtonPictures::WindowIcon()}, {"new style", ButtonPictures::NewStyle()},
        {"change style", ButtonPictures::ChangeStyle()}, {"load", ButtonPictures::LoadStyle()},
        {"save", ButtonPictures::SaveStyle()},           {"print", ButtonPictures::PrintList()},
        {"help", ButtonPictures::Help()},
    };
    for (const auto& p : pictures) {
        // The buttons show 24 logical pixels.
        for (const qreal ratio : {1.0, 1.5, 2.0, 3.0, 4.0}) {
            const QPixmap shown = p.icon.pixmap(QSize(24, 24), ratio);
            EXPECT_EQ(shown.size(), QSize(24, 24) * ratio) << p.what << " at ratio " << ratio;
        }
    }
    // What a desktop asks for the task bar and the window switcher.
    for (const int side : {16, 48, 128, 256})
        EXPECT_EQ(ButtonPictures::WindowIcon().pixmap(QSize(side, side), 1.0).size(), QSize(side, side)) << side;
}

// Painted when first asked for: a desktop still learns every size the window
// icon comes in (X11 sends them all), and a disabled button greys its
// picture as the style greys any icon.
TEST(ButtonPictures, OfferEverySizeAndGreyWhenDisabled)
{
    const QList<QSize> offered = ButtonPictures::WindowIcon().availableSizes();
    for (const int side : {16, 24, 48, 128, 256})
        EXPECT_TRUE(offered.contains(QSize(side, side))) << side;
    const QIcon help = ButtonPictures::Help();
    const QImage normal = help.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
    const QImage disabled = help.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.size(), QSize(24, 24));
    EXPECT_NE(disabled, normal);
    EXPECT_EQ(help.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage(), normal) << "the same picture again";
}

} // namespace
