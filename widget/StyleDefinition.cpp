#include "colorlist/widget/StyleDefinition.h"

#include "colorlist/engine/Style.h"
#include "colorlist/platform/Colors.h"

#include <stdexcept>
#include <string>

namespace colorlist {

namespace {

using KXGRID::ColumnStyle;
using KXGRID::ListStyle;

// Keeps the uint8_t cast in WriteInto exact: a group size of 256 would be stored as 0, which stops
// the list from scrolling.
constexpr int MaxGroupSize = 255;
constexpr int MaxColumns = 255; // ColsCount is 8 bits wide

// A new line depends on exactly True16 being written, because ToColumnDefinition compares SubRow
// with that value and not with zero.
int16_t Truth(bool on) { return on ? KXGRID::True16 : KXGRID::False16; }

QString ColourProblem(const QColor& colour, const QString& what)
{
    // Validity comes first because a default-constructed QColor is invalid yet reports alpha 255,
    // so the opacity test alone would let it through.
    if (!colour.isValid())
        return QStringLiteral("%1 is not a valid colour").arg(what);
    if (colour.alpha() != 255)
        return QStringLiteral("%1 must be opaque: the list has no transparent colours").arg(what);
    return {};
}

ColumnStyle ToColumnStyle(const ColumnDefinition& definition)
{
    ColumnStyle column;
    column.SubRow = Truth(definition.newLine);
    column.ForeColor = FromQColor(definition.color);
    column.Bold = Truth(definition.bold);
    column.Italic = Truth(definition.italic);
    column.UnderLine = Truth(definition.underline);
    // Texts are stored as UTF-8; fromStdString in ToColumnDefinition reads them back the same way.
    column.LeftBracket = definition.textBefore.toStdString();
    column.RightBracket = definition.textAfter.toStdString();
    column.TabStop = int32_t(definition.tabStop);
    column.TypeFlag = uint8_t(definition.form);
    return column;
}

// Any nonzero font flag is on, as the drawing reads it; a new line counts
// only when it is exactly the true value.
ColumnDefinition ToColumnDefinition(const ColumnStyle& column)
{
    ColumnDefinition definition;
    definition.newLine = column.SubRow == KXGRID::True16;
    definition.color = ToQColor(column.ForeColor);
    definition.bold = column.Bold != 0;
    definition.italic = column.Italic != 0;
    definition.underline = column.UnderLine != 0;
    definition.textBefore = QString::fromStdString(column.LeftBracket);
    definition.textAfter = QString::fromStdString(column.RightBracket);
    definition.tabStop = column.TabStop;
    // The enum has a fixed uint8_t base, so a stored 9 becomes NumberForm(9), not Hidden, and is
    // written back as 9.
    definition.form = NumberForm(column.TypeFlag);
    return definition;
}

// Writes the definition over the record; entries past its columns stay.
void WriteInto(ListStyle& record, const StyleDefinition& definition)
{
    record.GridBackColor = FromQColor(definition.background);
    record.HdrBackColor = FromQColor(definition.firstGroupBackground);
    record.SelectionBackColor = FromQColor(definition.highlight);
    record.Line1_Color = FromQColor(definition.groupLine);
    record.Line2_Color = FromQColor(definition.columnLine);
    record.GridLineStep = uint8_t(definition.groupSize);
    // Writing 3 columns over a record that had 5 sets ColsCount to 3; entries 3 and 4 keep their
    // contents, but style() no longer reads them.
    record.ColsCount = uint8_t(definition.columns.size());
    for (qsizetype i = 0; i < definition.columns.size(); ++i)
        record.Columns[size_t(i)] = ToColumnStyle(definition.columns[i]);
}

void RequireFits(const StyleDefinition& definition)
{
    const QString problem = checkStyle(definition);
    if (!problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
}

void RequireIndex(int index)
{
    // With 3 styles, 0 to 2 pass while -1 and 3 throw; an empty table refuses every index.
    if (index < 0 || index >= KXGRID::StylesCount())
        throw std::out_of_range("style " + std::to_string(index) + " is not in the style table, which has "
                                + std::to_string(KXGRID::StylesCount()) + " styles");
}

} // namespace

// Reports only the first problem, in the order list colours, group size, column count, column
// colours. An empty column list passes, and tabStop and form are not tested.
QString checkStyle(const StyleDefinition& definition)
{
    const std::pair<const QColor*, const char*> colours[] = {
        {&definition.background, "background"}, {&definition.firstGroupBackground, "firstGroupBackground"},
        {&definition.highlight, "highlight"},   {&definition.groupLine, "groupLine"},
        {&definition.columnLine, "columnLine"}};
    for (const auto& [colour, name] : colours) {
        const QString problem = ColourProblem(*colour, QString::fromLatin1(name));
        if (!problem.isEmpty())
            return problem;
    }
    if (definition.groupSize < 0 || definition.groupSize > MaxGroupSize)
        return QStringLiteral("groupSize is %1, outside 0 to %2").arg(definition.groupSize).arg(MaxGroupSize);
    if (definition.columns.size() > MaxColumns)
        return QStringLiteral("%1 columns, more than the %2 a style can show").arg(definition.columns.size()).arg(MaxColumns);
    for (qsizetype i = 0; i < definition.columns.size(); ++i) {
        // The message counts from 0, so "column 0" is the first column.
        const QString problem = ColourProblem(definition.columns[i].color, QStringLiteral("the colour of column %1").arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

int addStyle(const StyleDefinition& definition)
{
    RequireFits(definition);
    ListStyle record;
    WriteInto(record, definition);
    KXGRID::AddStyleRecord(record);
    // The record was appended, so its index is the new count less one: 4 styles before the call
    // give index 4.
    return KXGRID::StylesCount() - 1;
}

StyleDefinition style(int index)
{
    RequireIndex(index);
    const ListStyle& record = KXGRID::StyleAt(index);
    StyleDefinition definition;
    definition.background = ToQColor(record.GridBackColor);
    definition.firstGroupBackground = ToQColor(record.HdrBackColor);
    definition.highlight = ToQColor(record.SelectionBackColor);
    definition.groupLine = ToQColor(record.Line1_Color);
    definition.columnLine = ToQColor(record.Line2_Color);
    definition.groupSize = record.GridLineStep;
    for (int i = 0; i < record.ColsCount; ++i)
        definition.columns.append(ToColumnDefinition(record.Columns[size_t(i)]));
    return definition;
}

void replaceStyle(int index, const StyleDefinition& definition)
{
    RequireIndex(index);
    RequireFits(definition);
    ListStyle record;
    // Loads the current record first, so that column entries WriteInto does not reach go back
    // unchanged.
    KXGRID::GetStyle(record, index);
    WriteInto(record, definition);
    KXGRID::PutStyle(record, index);
}

} // namespace colorlist
