#include "IndexedRows.h"

namespace colorlist {

IndexedRows::IndexedRows(const RowFile::Index& index, std::function<void(std::exception_ptr)> failed)
    : index_(index), failed_(std::move(failed)), cachedVersion_(index.Version())
{
}

size_t IndexedRows::Count() const { return index_.Count(); }

uint64_t IndexedRows::Version() const { return index_.Version() + (broken_ ? 1 : 0); }

std::string_view IndexedRows::Row(size_t index) const
{
    if (broken_)
        return {};
    // Rows read in the encoding the file was first taken for are read again
    // once the rest of it says otherwise.
    if (cachedVersion_ != index_.Version()) {
        cache_.clear();
        cachedVersion_ = index_.Version();
    }
    if (const auto hit = cache_.find(index); hit != cache_.end())
        return hit->second;
    try {
        if (cache_.size() >= CacheRows)
            cache_.clear();
        index_.ReadRow(index, scratch_);
        return cache_.emplace(index, std::move(scratch_)).first->second;
    } catch (...) {
        // Called from drawing, which must not throw: the owner is told and
        // takes the rows away.
        broken_ = true;
        cache_.clear();
        if (failed_)
            failed_(std::current_exception());
        return {};
    }
}

} // namespace colorlist
