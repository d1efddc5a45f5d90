/*
 * Builds a Qt table view over list rows and paints it into an image. The model's constructor does
 * the costly work once: it splits every row, formats the cells and makes the fonts and brushes, so
 * data() only looks them up by row and column. The peer then sizes the view from those finished
 * cells and fonts and paints it once before its constructor returns. Later Render() calls repaint
 * the same image.
 */
#include "TableViewPeer.h"

#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"

#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <string_view>

using namespace colorlist;

namespace bench {
namespace {

// Red sits in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
// The top byte is dropped and the result is opaque.
QColor ToQColor(KXGRID::Color c)
{
    const auto u = static_cast<uint32_t>(c);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

// The brackets go around the formatted value even when the part is empty. The joined bytes are
// read as UTF-8.
QString CellText(const KXGRID::ColumnStyle& column, std::string_view part)
{
    std::string text = column.LeftBracket;
    text += KXGRID::ValueText(part, column.TypeFlag);
    text += column.RightBracket;
    return QString::fromStdString(text);
}

} // namespace

StyleTableModel::StyleTableModel(const std::vector<std::string>& rows,
                                 const std::string& separator, int32_t StyleIndex,
                                 const QFont& listFont)
{
    const KXGRID::ListStyle& style = KXGRID::StyleAt(StyleIndex);
    rows_ = int(rows.size());
    columns_ = style.ColsCount;
    firstGroupRows_ = style.GridLineStep;
    for (int c = 0; c < columns_; ++c) {
        const KXGRID::ColumnStyle& column = style.Columns[c];
        // Each column starts from the list's font, so only bold, italic and underline can differ
        // between columns.
        QFont font = listFont;
        font.setBold(column.Bold != 0);
        font.setItalic(column.Italic != 0);
        font.setUnderline(column.UnderLine != 0);
        fonts_.push_back(font);
        foregrounds_.push_back(QBrush(ToQColor(column.ForeColor)));
    }
    gridBack_ = QBrush(ToQColor(style.GridBackColor));
    firstGroupBack_ = QBrush(ToQColor(style.HdrBackColor));

    // The same cells the list shows: a column past the row's parts stays empty.
    cells_.reserve(rows_ * columns_);
    std::vector<std::string_view> parts;
    for (const std::string& row : rows) {
        KXGRID::SplitRow(row, separator, parts);
        for (int c = 0; c < columns_; ++c) {
            // Every row pushes exactly columns_ cells, which Cell() relies on: with 3 columns, row
            // 2, column 1 is at 2 * 3 + 1 = 7. A row that yields no parts still gets column 0
            // formatted from empty text, brackets included.
            if (c < int(parts.size()) || (c == 0 && parts.empty()))
                cells_.push_back(CellText(style.Columns[c], c < int(parts.size()) ? parts[c] : ""));
            else
                cells_.push_back(QString());
        }
    }
}

int StyleTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, being a cell, has no children.
    return parent.isValid() ? 0 : rows_;
}

int StyleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant StyleTableModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return Cell(index.row(), index.column());
    case Qt::FontRole:
        return fonts_[index.column()];
    case Qt::ForegroundRole:
        return foregrounds_[index.column()];
    case Qt::BackgroundRole:
        // The first group has its own background at the top of the list; the
        // others show the view's base, filled once for the whole viewport.
        return index.row() < firstGroupRows_ ? QVariant(firstGroupBack_) : QVariant();
    default:
        return {};
    }
}

TableViewPeer::TableViewPeer(const std::vector<std::string>& rows, const std::string& separator,
                             int32_t StyleIndex, const QFont& listFont, int itemHeight,
                             QSize size, QImage::Format format)
    : model_(rows, separator, StyleIndex, listFont), image_(size, format)
{
    view_.setFont(listFont);
    // The view owns neither model nor delegate. Both are members declared before it, so they
    // outlive it. The model must be set before the columns are sized, since the header has no
    // sections until then.
    view_.setModel(&model_);
    view_.setItemDelegate(&delegate_);
    view_.setFrameShape(QFrame::NoFrame);
    view_.horizontalHeader()->hide();
    view_.verticalHeader()->hide();
    view_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_.setWordWrap(false);
    view_.setTextElideMode(Qt::ElideNone);

    QPalette palette = view_.palette();
    palette.setBrush(QPalette::Base, model_.GridBack());
    view_.setPalette(palette);

    QHeaderView* vertical = view_.verticalHeader();
    vertical->setMinimumSectionSize(1);
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    vertical->setDefaultSectionSize(itemHeight);

    // Each column as wide as its widest text plus the delegate's margins.
    QHeaderView* horizontal = view_.horizontalHeader();
    horizontal->setMinimumSectionSize(1);
    horizontal->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < model_.columnCount(); ++c) {
        const QFontMetrics metrics(model_.ColumnFont(c));
        int widest = 0;
        for (int r = 0; r < model_.rowCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(model_.Cell(r, c)));
        horizontal->resizeSection(c, widest + 8);
    }

    view_.resize(size);
    view_.show();
    Render();
}

void TableViewPeer::Render()
{
    // The image's pixels are uninitialised until the first call, which the constructor makes.
    view_.render(&image_);
}

int TableViewPeer::VisibleRows() const
{
    // A row cut off by the bottom edge counts: at height 100 with 16-pixel rows, y = 99 falls in
    // row 6, giving 7. rowAt() returns -1 when the rows end above that edge, and then all of them
    // are visible.
    const int last = view_.rowAt(view_.viewport()->height() - 1);
    return last < 0 ? model_.rowCount() : last + 1;
}

} // namespace bench
