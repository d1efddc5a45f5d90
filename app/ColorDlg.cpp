#include "ColorDlg.h"

#include <QColorDialog>

namespace ColorDlg {

const std::array<int32_t, 16>& BasicPalette()
{
    static const std::array<int32_t, 16> palette{
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return palette;
}

QColor ToQColor(int32_t bgr)
{
    const auto v = static_cast<uint32_t>(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int32_t FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return int32_t(rgb.red()) | (int32_t(rgb.green()) << 8) | (int32_t(rgb.blue()) << 16);
}

namespace {

// Qt keeps the custom colours for the whole process (and even across runs);
// the picker promises the basic palette on every call, so it puts them back
// before each dialog reads them.
void ResetCustomColors()
{
    const auto& palette = BasicPalette();
    for (int i = 0; i < int(palette.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(palette[size_t(i)]));
}

} // namespace

int32_t ShowColorDlg(QWidget* Owner, int32_t Initial)
{
    ResetCustomColors();
    QColorDialog dialog(ToQColor(Initial), Owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Цвет"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return FromQColor(dialog.selectedColor());
}

} // namespace ColorDlg
