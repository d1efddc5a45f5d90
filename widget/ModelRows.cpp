/*
 * Presents the top-level rows of a Qt item model as lines of text, numbered from 0. Row joins a
 * row's cells on demand and keeps the result in a table of slots, so a repeated read need not ask
 * the model again. The model's signals pass through the handlers into Changed, which raises the
 * version, drops the affected texts, recounts and then emits rowsChanged. SetModel and a new
 * separator raise the version without emitting that signal, so their caller has to look at Version
 * or refresh by itself.
 */
#include "colorlist/widget/ModelRows.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <climits>
#include <utility>

namespace colorlist {

ModelRows::ModelRows() = default;

ModelRows::~ModelRows() = default;

void ModelRows::SetModel(QAbstractItemModel* model, QList<int> columns)
{
    // Otherwise the old model would go on reporting changes here, and setting the same model again
    // would run each handler twice per signal.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    columns_ = std::move(columns);
    if (model_) {
        Connect();
        FetchAll();
    }
    // Needed even after FetchAll: a null model, or one with nothing to fetch, has sent no
    // insertion, and count_ would still be the previous model's.
    Recount();
    Forget(0, INT_MAX);
    ++version_;
}

QAbstractItemModel* ModelRows::Model() const { return model_.data(); }

const QList<int>& ModelRows::Columns() const { return columns_; }

void ModelRows::SetSeparator(std::string separator)
{
    if (separator == separator_)
        return;
    separator_ = std::move(separator);
    Forget(0, INT_MAX);
    ++version_;
}

void ModelRows::Connect()
{
    QAbstractItemModel* model = model_.data();
    connect(model, &QAbstractItemModel::dataChanged, this, &ModelRows::OnDataChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ModelRows::OnRowsInserted);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ModelRows::OnRowsRemoved);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ModelRows::OnRowsMoved);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ModelRows::OnLayoutChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &ModelRows::OnModelReset);
    // With every column shown, a column more or less changes every row.
    connect(model, &QAbstractItemModel::columnsInserted, this, &ModelRows::OnColumnsChanged);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &ModelRows::OnColumnsChanged);
    connect(model, &QAbstractItemModel::columnsMoved, this, &ModelRows::OnColumnsChanged);
    connect(model, &QObject::destroyed, this, &ModelRows::OnDestroyed);
}

size_t ModelRows::Count() const { return count_; }

uint64_t ModelRows::Version() const { return version_; }

// The view points into the slot's own string, so it holds only until that slot is filled again;
// copy the text to keep it longer.
std::string_view ModelRows::Row(size_t index) const
{
    if (index >= count_ || !model_)
        return {};
    // Rows with the same remainder share a slot: with 8 slots, rows 3 and 11 would both use slot 3
    // and displace each other, hence the check of the kept index.
    Kept& kept = kept_[index % kept_.size()];
    if (!kept.valid || kept.index != index) {
        kept.text = Join(int(index));
        kept.index = index;
        kept.valid = true;
    }
    return kept.text;
}

// Cells follow the order of columns_, not the model's: columns 2 and 0 with separator "/" give
// "c/a" for a row a, b, c. An empty cell still gets its separator.
std::string ModelRows::Join(int row) const
{
    const QAbstractItemModel& model = *model_;
    std::string text;
    const auto append = [&](int column, bool first) {
        if (!first)
            text += separator_;
        text += model.index(row, column).data(Qt::DisplayRole).toString().toStdString();
    };
    if (columns_.isEmpty()) {
        const int columns = model.columnCount();
        for (int column = 0; column < columns; ++column)
            append(column, column == 0);
    } else {
        for (qsizetype i = 0; i < columns_.size(); ++i)
            append(columns_[i], i == 0);
    }
    return text;
}

bool ModelRows::Shows(int column) const { return columns_.isEmpty() || columns_.contains(column); }

// The list shows the model's top level only; a tree's children read nothing.
bool ModelRows::TopLevel(const QModelIndex& parent) const { return !parent.isValid(); }

void ModelRows::Recount() { count_ = model_ ? size_t(std::max(model_->rowCount(), 0)) : 0; }

// Each portion a lazy model fetches is an insertion of its own: told once,
// when the model has no more.
void ModelRows::FetchAll()
{
    // While this is set, Changed updates everything but emits nothing; the layout and reset
    // handlers call Changed afterwards to send the one signal.
    fetching_ = true;
    while (model_ && model_->canFetchMore(QModelIndex()))
        model_->fetchMore(QModelIndex());
    fetching_ = false;
}

// Rows outside the change read as they did, and stay kept: the first row,
// which measures every item, above all.
void ModelRows::Forget(int first, int last)
{
    // Both ends are inclusive, and a negative one is raised to 0 because it would turn into a huge
    // size_t.
    for (Kept& kept : kept_)
        if (kept.valid && kept.index >= size_t(std::max(first, 0)) && kept.index <= size_t(std::max(last, 0)))
            kept.valid = false;
}

void ModelRows::Changed(int first, int last)
{
    // All state is updated before the signal, so a slot that reads Count or Row from it gets the
    // new rows.
    ++version_;
    Forget(first, last);
    Recount();
    if (!fetching_)
        emit rowsChanged(first, last);
}

void ModelRows::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!TopLevel(topLeft.parent()))
        return;
    bool shown = false;
    for (int column = topLeft.column(); column <= bottomRight.column() && !shown; ++column)
        shown = Shows(column);
    if (shown)
        Changed(topLeft.row(), bottomRight.row());
}

// Every row from the first inserted or removed one on reads differently.
void ModelRows::OnRowsInserted(const QModelIndex& parent, int first, int)
{
    if (TopLevel(parent))
        Changed(first, INT_MAX);
}

void ModelRows::OnRowsRemoved(const QModelIndex& parent, int first, int)
{
    if (TopLevel(parent))
        Changed(first, INT_MAX);
}

void ModelRows::OnRowsMoved(const QModelIndex& from, int start, int end, const QModelIndex& to, int row)
{
    const bool fromTop = TopLevel(from), toTop = TopLevel(to);
    // Moving rows 2 to 3 before row 6 gives 2 to 6. Row 6 itself stays put, so the range may reach
    // one past the last row when the move goes to the end.
    if (fromTop && toTop)
        Changed(std::min(start, row), std::max(end, row));
    else if (fromTop)
        Changed(start, INT_MAX);
    else if (toTop)
        Changed(row, INT_MAX);
}

void ModelRows::OnLayoutChanged()
{
    FetchAll();
    Changed(0, INT_MAX);
}

void ModelRows::OnModelReset()
{
    FetchAll();
    Changed(0, INT_MAX);
}

void ModelRows::OnColumnsChanged()
{
    if (columns_.isEmpty())
        Changed(0, INT_MAX);
}

// ~QObject has cleared model_ already when destroyed is emitted.
void ModelRows::OnDestroyed()
{
    model_ = nullptr;
    Changed(0, INT_MAX);
}

} // namespace colorlist
