// The tool tip of a row: its columns side by side, one line while that fits
// the screen, never more than the screen can show.
#pragma once

#include <QString>

#include <string>

class QFontMetrics;

namespace RowToolTip {

// Where the tip may spread: its font and the room on the screen, in pixels.
struct Room {
    int width = 0;
    int lines = 0;
};

// The tip's lines, separated by '\n'. Columns are joined by a thin bar; a
// line wider than the room breaks only between two columns. A row that does
// not fit the room shows its start and, on its last line, how many
// characters it has. Only as much of the row is read as the room can show,
// so a row of hundreds of megabytes costs no more than a short one.
QString Lines(const std::string& row, const std::string& separator, const QFontMetrics& metrics, Room room);

} // namespace RowToolTip
