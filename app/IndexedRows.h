// The rows of a row file being indexed, as the list reads them: each row is
// read from the file when it is first shown and kept in a small cache.
#pragma once

#include "colorlist/control/RowSource.h"
#include "colorlist/files/RowFileIndex.h"

#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

namespace colorlist {

class IndexedRows final : public RowSource {
public:
    // index must outlive this. failed is called (once) when a row cannot be
    // read: the file changed on disk, or the read failed.
    IndexedRows(const RowFile::Index& index, std::function<void(std::exception_ptr)> failed);

    size_t Count() const override;
    // A row that cannot be read reads as empty: never a row torn between
    // what was indexed and what the file now holds.
    std::string_view Row(size_t index) const override;
    uint64_t Version() const override;

private:
    // Several pages' worth: drawing, hovering and the keys read the same rows
    // again and again, and a scroll brings in only a few.
    static constexpr size_t CacheRows = 2048;

    const RowFile::Index& index_;
    std::function<void(std::exception_ptr)> failed_;
    mutable std::unordered_map<size_t, std::string> cache_;
    mutable uint64_t cachedVersion_ = 0;
    mutable bool broken_ = false;
    mutable std::string scratch_;
};

} // namespace colorlist
