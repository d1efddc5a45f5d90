// The peer of the list redraw: a QTableView with a QStyledItemDelegate that
// shows the same items and columns as the list in one style -- the same
// texts (brackets and number display included), colours, bold, italic and
// underline per column, and the first group's background (the others show
// the view's base, filled once) -- rendered into a QImage of the same size
// in the same font. Kept as a familiar reference beside the QListView peer.
//
// The peer is set up as a Qt developer would set it up for speed: texts,
// fonts and brushes are made once in the model, rows and columns have fixed
// sizes, headers and scroll bars are off, no eliding and no word wrap.
#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The items of a list in one style, as table cells.
class StyleTableModel : public QAbstractTableModel {
public:
    StyleTableModel(const std::vector<std::string>& rows, const std::string& separator,
                    int32_t StyleIndex, const QFont& listFont);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QFont& ColumnFont(int column) const { return fonts_[column]; }
    const QString& Cell(int row, int column) const { return cells_[row * columns_ + column]; }
    const QBrush& GridBack() const { return gridBack_; }

private:
    int rows_ = 0;
    int columns_ = 0;
    int firstGroupRows_ = 0;
    QVector<QString> cells_;
    QVector<QFont> fonts_;
    QVector<QBrush> foregrounds_;
    QBrush gridBack_, firstGroupBack_;
};

class TableViewPeer {
public:
    // itemHeight: the height of one item of the list, in pixels.
    TableViewPeer(const std::vector<std::string>& rows, const std::string& separator,
                  int32_t StyleIndex, const QFont& listFont, int itemHeight, QSize size,
                  QImage::Format format);

    // One full paint of the view into the image.
    void Render();
    const QImage& Image() const { return image_; }
    // How many rows the view shows from the top: its visible rows.
    int VisibleRows() const;

private:
    StyleTableModel model_;
    QStyledItemDelegate delegate_;
    QTableView view_;
    QImage image_;
};

} // namespace bench
