/// \file
/// Text output with tab stops, shared by the picture box and the printer: a
/// tab moves the print position to the next multiple of eight average
/// character widths, counted from the left edge; the demo styles indent
/// their bracket texts that way.
#pragma once

#include <QFont>
#include <QString>

#include <string_view>

class QPainter;
class QPaintDevice;

namespace colorlist {

/// @brief The tab spacing of a font on a device, in the device's logical
/// pixels: eight average character widths.
qreal TabWidth(const QFont& font, const QPaintDevice* device);

/// @brief The smallest multiple of tabWidth beyond x (x itself when the
/// spacing is not positive: a font without width has no tab stops).
qreal NextTabStop(qreal x, qreal tabWidth);

/// @brief Draws the text's glyphs with their top at y from x on (painter may
/// be null to measure only) and returns the print position after the text;
/// logical pixels of device.
qreal DrawTabbedText(QPainter* painter, const QFont& font, const QPaintDevice* device,
                     qreal x, qreal y, const QString& text);

/// @brief The lines of a text for its height: CR LF, LF and CR each end
/// one; an empty text is one line.
int TextLineCount(std::string_view text);

} // namespace colorlist
