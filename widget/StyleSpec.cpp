/*
 * Checks a StyleSpec and moves it into or out of the KXGRID style table, whose records use narrow
 * integers, 16-bit truth values and std::string texts. addStyle and replaceStyle validate, build a
 * complete record locally and store it with a single call, so a rejected spec never reaches the
 * table. style() makes the opposite trip and returns an independent value. The two column
 * converters mirror each other, so a field added to one needs its counterpart in the other.
 */
#include "colorlist/widget/StyleSpec.h"

#include "colorlist/engine/Style.h"
#include "colorlist/platform/Colors.h"

#include <stdexcept>
#include <string>

namespace colorlist {

namespace {

using KXGRID::ColumnStyle;
using KXGRID::ListStyle;

// The largest value the uint8_t cast of groupSize can hold; 257 would wrap to 1.
constexpr int MaxGroupSize = 255;
constexpr int MaxColumns = 255; // ColsCount is 8 bits wide

int16_t Truth(bool on) { return on ? KXGRID::True16 : KXGRID::False16; }

QString ColourProblem(const QColor& colour, const QString& what)
{
    // An invalid QColor still answers 255 for alpha, so this test has to stand apart from the
    // opacity test and ahead of it.
    if (!colour.isValid())
        return QStringLiteral("%1 is not a valid colour").arg(what);
    if (colour.alpha() != 255)
        return QStringLiteral("%1 must be opaque: the list has no transparent colours").arg(what);
    return {};
}

ColumnStyle ToColumnStyle(const ColumnSpec& spec)
{
    ColumnStyle column;
    column.SubRow = Truth(spec.newLine);
    column.ForeColor = FromQColor(spec.color);
    column.Bold = Truth(spec.bold);
    column.Italic = Truth(spec.italic);
    column.UnderLine = Truth(spec.underline);
    column.LeftBracket = spec.textBefore.toStdString();
    column.RightBracket = spec.textAfter.toStdString();
    column.TabStop = int32_t(spec.tabStop);
    column.TypeFlag = uint8_t(spec.form);
    return column;
}

// Any nonzero font flag is on, as the drawing reads it; a new line counts
// only when it is exactly the true value.
ColumnSpec ToColumnSpec(const ColumnStyle& column)
{
    ColumnSpec spec;
    spec.newLine = column.SubRow == KXGRID::True16;
    spec.color = ToQColor(column.ForeColor);
    // Flags are normalised on a round trip: any nonzero Bold reads as true, and Truth then writes
    // it back as True16.
    spec.bold = column.Bold != 0;
    spec.italic = column.Italic != 0;
    spec.underline = column.UnderLine != 0;
    spec.textBefore = QString::fromStdString(column.LeftBracket);
    spec.textAfter = QString::fromStdString(column.RightBracket);
    spec.tabStop = column.TabStop;
    spec.form = NumberForm(column.TypeFlag);
    return spec;
}

// Writes the spec over the record; entries past its columns stay.
void WriteInto(ListStyle& record, const StyleSpec& spec)
{
    record.GridBackColor = FromQColor(spec.background);
    record.HdrBackColor = FromQColor(spec.firstGroupBackground);
    record.SelectionBackColor = FromQColor(spec.highlight);
    record.Line1_Color = FromQColor(spec.groupLine);
    record.Line2_Color = FromQColor(spec.columnLine);
    record.GridLineStep = uint8_t(spec.groupSize);
    // Must agree with the loop below, as style() trusts this count to tell how many entries to
    // read. The cast is exact only up to 255 columns; 256 would become 0.
    record.ColsCount = uint8_t(spec.columns.size());
    for (qsizetype i = 0; i < spec.columns.size(); ++i)
        record.Columns[size_t(i)] = ToColumnStyle(spec.columns[i]);
}

void RequireFits(const StyleSpec& spec)
{
    const QString problem = checkStyle(spec);
    if (!problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
}

void RequireIndex(int index)
{
    // The upper bound is exclusive: in a table of 5 styles the last index is 4, and 5 throws.
    if (index < 0 || index >= KXGRID::StylesCount())
        throw std::out_of_range("style " + std::to_string(index) + " is not in the style table, which has "
                                + std::to_string(KXGRID::StylesCount()) + " styles");
}

} // namespace

QString checkStyle(const StyleSpec& spec)
{
    const std::pair<const QColor*, const char*> colours[] = {
        {&spec.background, "background"}, {&spec.firstGroupBackground, "firstGroupBackground"},
        {&spec.highlight, "highlight"},   {&spec.groupLine, "groupLine"},
        {&spec.columnLine, "columnLine"}};
    // Each pair carries the field's name, so the message says which colour failed, as in
    // "highlight is not a valid colour".
    for (const auto& [colour, name] : colours) {
        const QString problem = ColourProblem(*colour, QString::fromLatin1(name));
        if (!problem.isEmpty())
            return problem;
    }
    // 0 is accepted, although such a list cannot scroll; -1 and 256 are refused.
    if (spec.groupSize < 0 || spec.groupSize > MaxGroupSize)
        return QStringLiteral("groupSize is %1, outside 0 to %2").arg(spec.groupSize).arg(MaxGroupSize);
    if (spec.columns.size() > MaxColumns)
        return QStringLiteral("%1 columns, more than the %2 a style can show").arg(spec.columns.size()).arg(MaxColumns);
    for (qsizetype i = 0; i < spec.columns.size(); ++i) {
        const QString problem = ColourProblem(spec.columns[i].color, QStringLiteral("the colour of column %1").arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

int addStyle(const StyleSpec& spec)
{
    // Has to precede WriteInto, whose casts would silently cut values that are too large.
    RequireFits(spec);
    ListStyle record;
    WriteInto(record, spec);
    KXGRID::AddStyleRecord(record);
    return KXGRID::StylesCount() - 1;
}

StyleSpec style(int index)
{
    RequireIndex(index);
    const ListStyle& record = KXGRID::StyleAt(index);
    StyleSpec spec;
    spec.background = ToQColor(record.GridBackColor);
    spec.firstGroupBackground = ToQColor(record.HdrBackColor);
    spec.highlight = ToQColor(record.SelectionBackColor);
    spec.groupLine = ToQColor(record.Line1_Color);
    spec.columnLine = ToQColor(record.Line2_Color);
    spec.groupSize = record.GridLineStep;
    // Stops at ColsCount, so entries left over from an earlier, wider style stay out of the
    // result.
    for (int i = 0; i < record.ColsCount; ++i)
        spec.columns.append(ToColumnSpec(record.Columns[size_t(i)]));
    return spec;
}

void replaceStyle(int index, const StyleSpec& spec)
{
    // The index is tested before the spec, so when both are wrong the caller gets
    // std::out_of_range.
    RequireIndex(index);
    RequireFits(spec);
    ListStyle record;
    // Starting from an empty record instead would lose the column entries past the spec's own
    // columns.
    KXGRID::GetStyle(record, index);
    WriteInto(record, spec);
    KXGRID::PutStyle(record, index);
}

} // namespace colorlist
