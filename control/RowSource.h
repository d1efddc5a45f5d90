/// \file
/// Row sources for a list: the interface (a count, and row i as UTF-8 text),
/// the array of strings as one, and the edits kept over a source that cannot
/// be written.
#pragma once

#include "colorlist/engine/RowSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace colorlist {

/**
 * @brief The owner's array of strings as a row source: sees every later
 * resize and refill of the array, which must outlive it.
 * @headerfile RowSource.h <colorlist/control/RowSource.h>
 * @code
 * std::vector<std::string> rows{"Mercury|0.39", "Venus|0.72"};
 * colorlist::ArrayRows source(rows);
 * rows.push_back("Earth|1");                 // seen: source.Count() is 3
 * @endcode
 */
class ArrayRows final : public RowSource {
public:
    /// @brief Refers to rows, does not copy them.
    explicit ArrayRows(const std::vector<std::string>& rows) : rows_(rows) {}
    /// @brief The array's size.
    size_t Count() const override { return rows_.size(); }
    /// @brief The array's element, valid while the array is not changed.
    std::string_view Row(size_t index) const override { return rows_[index]; }
    /// @brief Changes when the array's storage does.
    uint64_t Version() const override { return reinterpret_cast<uintptr_t>(rows_.data()); }

private:
    const std::vector<std::string>& rows_;
};

/**
 * @brief Rows edited over a source that need not be writable: an edited row
 * reads as its new text, every other row as the source has it.
 * @headerfile RowSource.h <colorlist/control/RowSource.h>
 * @code
 * colorlist::EditedRows edited(source);      // source: any RowSource
 * edited.Edit(1, "Venus|0.723");             // row 1 reads anew, source is untouched
 * std::string_view row = edited.Row(1);      // "Venus|0.723"
 * @endcode
 */
class EditedRows final : public RowSource {
public:
    /// @brief Over base, which must outlive this; no row edited yet.
    explicit EditedRows(const RowSource& base) : base_(base), lastBase_(base.Version()) {}
    /// @brief The base's count: edits replace rows, they add none.
    size_t Count() const override { return base_.Count(); }
    /// @brief The edited text of an edited row, else the base's row.
    std::string_view Row(size_t index) const override
    {
        if (!edits_.empty())
            if (const auto hit = edits_.find(index); hit != edits_.end()) return hit->second;
        return base_.Row(index);
    }
    /// @brief Changes with every edit and with every change of the base.
    uint64_t Version() const override
    {
        const uint64_t base = base_.Version();
        if (base != lastBase_) {
            lastBase_ = base;
            ++version_;
        }
        return version_;
    }
    /// @brief Row index reads as text from now on; false, with nothing kept, for
    /// an index past the base's rows.
    bool Edit(size_t index, std::string text)
    {
        if (index >= base_.Count()) return false;
        edits_[index] = std::move(text);
        ++version_;
        return true;
    }
    /// @brief How many rows were edited.
    size_t EditCount() const { return edits_.size(); }
    /// @brief The source below the edits.
    const RowSource& Base() const { return base_; }

private:
    const RowSource& base_;
    std::unordered_map<size_t, std::string> edits_;
    mutable uint64_t lastBase_;
    mutable uint64_t version_ = 0;
};

} // namespace colorlist
