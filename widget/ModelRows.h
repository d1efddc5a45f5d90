/// \file
/// A Qt item model's rows as a list's row source.
#pragma once

#include "colorlist/control/RowSource.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class QAbstractItemModel;
class QModelIndex;

namespace colorlist {

/**
 * @brief The top-level rows of a QAbstractItemModel as a RowSource: row i is
 * the DisplayRole of the chosen columns of model row i, joined at the list's
 * separator, as UTF-8 text.
 *
 * Follows the model's change signals and tells what they touched through
 * rowsChanged(), so that the list redraws only what is shown. A model that
 * is destroyed is let go: the source then has no rows. A model that fetches
 * its rows in portions (QSqlQueryModel) is fetched to its end when it is
 * bound, reset or laid out anew, so that the list's scroll range reaches
 * every row.
 */
class ModelRows final : public QObject, public RowSource {
    Q_OBJECT
public:
    /// @brief No model yet: no rows.
    ModelRows();
    ~ModelRows() override;

    /// @brief Reads model from now on (null: no rows). columns are model
    /// columns in the order they become the list's columns; empty: every
    /// column of the model, in its order.
    void SetModel(QAbstractItemModel* model, QList<int> columns);
    /// @brief The model read, or null (none bound, or destroyed).
    QAbstractItemModel* Model() const;
    /// @brief The columns as given to SetModel.
    const QList<int>& Columns() const;
    /// @brief The text put between two column values (the list's separator).
    void SetSeparator(std::string separator);

    /// @brief The model's top-level rows, as of its last change signal.
    size_t Count() const override;
    /// @brief Row index joined from its columns; empty for an index past the
    /// rows. Valid until the next change of the model or the separator.
    std::string_view Row(size_t index) const override;
    /// @brief Changes with every change signal of the model that makes a row
    /// read differently, and with the separator.
    uint64_t Version() const override;

signals:
    /// @brief Rows first to last (last may lie past the rows: to the end) may
    /// read differently, or their number changed; already counted in Count.
    void rowsChanged(int first, int last);

private:
    void Connect();
    void Changed(int first, int last);
    void Recount();
    void FetchAll();
    bool Shows(int column) const;
    bool TopLevel(const QModelIndex& parent) const;
    std::string Join(int row) const;

    void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnRowsRemoved(const QModelIndex& parent, int first, int last);
    void OnRowsMoved(const QModelIndex& from, int start, int end, const QModelIndex& to, int row);
    void OnLayoutChanged();
    void OnModelReset();
    void OnColumnsChanged();
    void OnDestroyed();

    QPointer<QAbstractItemModel> model_;
    QList<int> columns_;
    std::string separator_;
    size_t count_ = 0;
    uint64_t version_ = 1;
    bool fetching_ = false;

    // The rows a page shows are read again for every redraw and every hover:
    // a few of them are kept, each until it is read differently.
    struct Kept {
        bool valid = false;
        size_t index = 0;
        std::string text;
    };
    void Forget(int first, int last);
    mutable std::array<Kept, 64> kept_;
};

} // namespace colorlist
