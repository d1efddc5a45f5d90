// The strongest honest Qt peer of the list: a QListView with uniform item
// sizes over the same rows and a QStyledItemDelegate of its own that paints
// each item as the list does -- the same columns at the same places, in the
// same colours and font styles, the first group's background, the separator
// pair below every group and the pair of lines left of every tab stop.
//
// Set up as a Qt developer would set it up for speed: uniform item sizes,
// no frame, only the vertical scroll bar (as beside the list), no selection or focus drawing, and the
// texts kept as QStaticText (bounded, per font), so that a page drawn before
// is drawn from cached glyphs, just as the list's is.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QHash>
#include <QListView>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

class RowListModel : public QAbstractListModel {
public:
    explicit RowListModel(const std::vector<std::string>& rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const std::string& Row(int row) const { return rows_[size_t(row)]; }

private:
    const std::vector<std::string>& rows_;
};

class ItemDelegate : public QStyledItemDelegate {
public:
    ItemDelegate(const RowListModel& model, const std::string& separator, int32_t StyleIndex,
                 const QFont& listFont, int itemHeight);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QStaticText& Text(const QString& text, int font) const;

    const RowListModel& model_;
    std::string separator_;
    int32_t style_;
    int itemHeight_;
    int lineHeight_;
    std::array<QFont, 8> fonts_;
    std::array<qreal, 8> tabs_{};
    mutable std::array<QHash<QString, QStaticText>, 8> texts_;
};

class ListViewPeer : public QListView {
public:
    ListViewPeer(const std::vector<std::string>& rows, const std::string& separator, int32_t StyleIndex,
                 const QFont& listFont, int itemHeight, QSize size);

    // The whole viewport painted to the window now.
    void RedrawOnScreen();
    // Scrolls by rows and paints what that leaves to paint, to the window.
    void ScrollOnScreen(int rows);
    int TopRow() const;
    int64_t Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RowListModel model_;
    ItemDelegate delegate_;
    int32_t style_;
};

// Paints what is waiting to be painted in the window now, as the event loop
// would on its next turn.
void PaintPendingUpdates(QWidget* window);

} // namespace bench
