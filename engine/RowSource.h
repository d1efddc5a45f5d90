/// \file
/// Where a list's rows come from: a count and row i as UTF-8 text, so that a
/// list can show rows that are not held as strings (a file read on demand).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace colorlist {

/**
 * @brief The rows a list shows: how many there are, and row i as UTF-8 text.
 * @headerfile RowSource.h <colorlist/control/RowSource.h>
 *
 * The list reads only the rows it draws, measures, hits, prints or hands to
 * its owner, so a source may make its rows on demand. The text of Row may be
 * valid only until the next call of Row on the same source (or be held in a
 * small cache of the source's own). Called on the thread that owns the list.
 * @code
 * // Row i made when asked for: ten million rows, none held.
 * class Numbers final : public colorlist::RowSource {
 * public:
 *     size_t Count() const override { return 10'000'000; }
 *     std::string_view Row(size_t i) const override
 *     {
 *         text_ = "row " + std::to_string(i) + "|" + std::to_string(i * i);
 *         return text_;
 *     }
 * private:
 *     mutable std::string text_;
 * };
 * Numbers numbers;
 * list.SetRows(numbers);                     // list: a bound ColorList
 * list.CurrentStyle(list.CurrentStyle());    // range and picture follow
 * @endcode
 */
class RowSource {
public:
    virtual ~RowSource() = default;
    /// @brief The number of rows; may grow while the source is being read.
    virtual size_t Count() const = 0;
    /// @brief Row index (below Count) as UTF-8 text, valid until the next
    /// call of Row.
    virtual std::string_view Row(size_t index) const = 0;
    /// @brief Changes whenever a row already read may now read differently,
    /// so that what was drawn from it is not reused.
    virtual uint64_t Version() const { return 0; }
};

namespace KXGRID {

/// @brief The rows the engine reads: either an array of strings or a RowSource,
/// taken by value (it refers to them, and is as cheap as a reference).
/// @code
/// std::vector<std::string> rows{"a|1", "b|2"};
/// colorlist::KXGRID::RowsView view = rows;           // refers to rows
/// const auto before = view.Id();
/// int32_t perPage = colorlist::KXGRID::ItemsPerPage(style, view);
/// rows.push_back("c|3");                             // may move the storage
/// bool same = view.Id() == before;                   // then false: draw anew
/// @endcode
class RowsView {
public:
    // Implicit on purpose: every caller that hands over an array keeps
    // working as it did.
    /// @brief The array itself, resized or refilled later as it may be.
    RowsView(const std::vector<std::string>& rows) : array_(&rows) {}
    /// @brief The rows of a source, read on demand.
    RowsView(const RowSource& rows) : source_(&rows) {}
    /// @brief A few rows written out in place; they must outlive the view, as a
    /// braced list passed to a call does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
    RowsView(std::initializer_list<std::string_view> rows) : list_(rows.begin()), listSize_(rows.size()) {}
#pragma GCC diagnostic pop

    /// @brief The number of rows.
    size_t size() const
    {
        if (array_) return array_->size();
        return source_ ? source_->Count() : listSize_;
    }
    /// @brief No rows at all.
    bool empty() const { return size() == 0; }
    /// @brief Valid until the next row read through the same source.
    std::string_view operator[](size_t index) const
    {
        if (array_) return (*array_)[index];
        return source_ ? source_->Row(index) : list_[index];
    }
    /// @brief Row 0 (there must be one).
    std::string_view front() const { return (*this)[0]; }

    /// @brief What the rows are: the same identity and version mean the same
    /// rows as before (for an array: the same storage).
    struct Identity {
        const void* rows = nullptr; ///< the array's storage or the source
        uint64_t version = 0;       ///< the source's RowSource::Version
        /// @brief The same rows.
        bool operator==(const Identity&) const = default;
    };
    /// @brief The identity of the rows now.
    Identity Id() const
    {
        if (array_) return {array_->data(), 0};
        if (source_) return {source_, source_->Version()};
        return {list_, 0};
    }

private:
    const std::vector<std::string>* array_ = nullptr;
    const RowSource* source_ = nullptr;
    const std::string_view* list_ = nullptr;
    size_t listSize_ = 0;
};

} // namespace KXGRID
} // namespace colorlist
