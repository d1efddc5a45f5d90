/// \file
/// One style of the program's style table as a value with Qt types: what a
/// Qt program builds instead of calling CreateStyle, AddStyleColors and
/// AddItemStyle with positional values.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>

namespace colorlist {

/// @brief How a column shows its value.
enum class NumberForm : uint8_t {
    Text = 0,        ///< the text itself
    Decimal = 1,     ///< the number the text starts with, in decimal
    Hexadecimal = 2, ///< ... in hexadecimal
    Binary = 3,      ///< ... in binary
    Octal = 4,       ///< ... in octal
    Hidden = 5,      ///< nothing: the column keeps its place but shows no value; so does any value above 5
};

/// @brief How one column of an item looks.
///
/// \code
/// colorlist::ColumnDefinition distance;
/// distance.tabStop = 110;
/// distance.color = QColor(0, 128, 0);
/// distance.italic = true;
/// distance.textAfter = " AU";
/// \endcode
struct ColumnDefinition {
    bool newLine = false;          ///< starts on a new text line of the item
    int tabStop = 0;               ///< pixels from the list's left edge; 0 or less: follows the previous column
    QColor color = QColor(0, 0, 0); ///< the text colour (opaque)
    bool bold = false;             ///< bold text
    bool italic = false;           ///< italic text
    bool underline = false;        ///< underlined text
    NumberForm form = NumberForm::Text; ///< how the value shows
    QString textBefore;            ///< printed just before the value
    QString textAfter;             ///< printed just after the value

    /// @brief Field by field.
    bool operator==(const ColumnDefinition&) const = default;
};

/// @brief One style: its colours, how items group, and its columns.
///
/// \code
/// colorlist::StyleDefinition planets;
/// planets.background = Qt::white;
/// planets.firstGroupBackground = QColor(255, 240, 224);
/// planets.highlight = Qt::cyan;
/// planets.groupLine = Qt::gray;
/// planets.columnLine = Qt::lightGray;
/// planets.groupSize = 2;
/// planets.columns = {name, distance, period};
/// const int index = colorlist::addStyle(planets); // then view->list().CurrentStyle(index)
/// \endcode
struct StyleDefinition {
    QColor background = QColor(0, 0, 0);           ///< the list's background
    QColor firstGroupBackground = QColor(0, 0, 0); ///< the band behind the first group while it is at the top
    QColor highlight = QColor(0, 0, 0);            ///< the band behind the highlighted item
    QColor groupLine = QColor(0, 0, 0);            ///< the line after each group
    QColor columnLine = QColor(0, 0, 0);           ///< the vertical lines at the tab stops
    int groupSize = 1;       ///< items to a group and to one scroll step, 0 to 255; 0: the list cannot scroll
    QList<ColumnDefinition> columns; ///< the columns an item shows, at most 255

    /// @brief Field by field.
    bool operator==(const StyleDefinition&) const = default;
};

/// @brief What is wrong with the definition for the style table, in English, or
/// an empty text when it fits: colours must be valid and opaque, groupSize
/// 0 to 255, at most 255 columns.
QString checkStyle(const StyleDefinition& definition);

/// @brief Appends the style to the program's style table and returns its
/// index. Throws std::invalid_argument with checkStyle's text when the definition
/// does not fit; the table is then unchanged.
int addStyle(const StyleDefinition& definition);

/// @brief The style at index as a definition: its colours, group size and its
/// first ColsCount columns. Throws std::out_of_range for an index the table
/// does not have.
StyleDefinition style(int index);

/// @brief Replaces the style at index by the definition, in place: lists showing
/// it show the change at their next redraw. Column entries past the definition's
/// columns keep what they held. Throws std::out_of_range for an index the
/// table does not have and std::invalid_argument for a definition that does not
/// fit; the table is then unchanged.
void replaceStyle(int index, const StyleDefinition& definition);

} // namespace colorlist
