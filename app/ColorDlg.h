// The colour picker behind one call: Qt's own colour dialog, opened on a
// colour and offering the basic palette as its custom colours every time.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

namespace ColorDlg {

// The sixteen basic colours, 0xBBGGRR, in palette order.
const std::array<int32_t, 16>& BasicPalette();

// 0xBBGGRR <-> QColor; the high byte of a colour value is ignored.
QColor ToQColor(int32_t bgr);
int32_t FromQColor(const QColor& color);

// Asks the user for a colour, starting at Initial. Gives the chosen colour
// (high byte 0) or -1 when the user cancels.
int32_t ShowColorDlg(QWidget* Owner, int32_t Initial);

} // namespace ColorDlg
