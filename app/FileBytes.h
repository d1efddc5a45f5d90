/// \file
/// The bytes of a file, read in one go from its start.
#pragma once

#include "RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colorlist {

/**
 * @brief The bytes of a file, read in one go from its start.
 *
 * Large files are read into memory that the system makes ready in one step
 * before the read: touching a fresh page for the first time costs more than
 * copying it, and a row file of a million lines has thousands of them.
 * Movable, not copyable.
 */
class FileBytes {
public:
    /// @brief No limit on the bytes ReadFrom reads.
    static constexpr size_t NoLimit = SIZE_MAX;

    /// @brief Holds nothing.
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    /// @brief Takes over other's bytes; other holds nothing.
    FileBytes(FileBytes&& other) noexcept;
    /// @brief Lets go of its own bytes, then takes over other's.
    FileBytes& operator=(FileBytes&& other) noexcept;
    /// @brief Gives the memory back.
    ~FileBytes();

    /// @brief Reads the opened file from where it stands, at most limit
    /// bytes: 0, or the errno value of the failed read, ENOMEM when the bytes
    /// do not fit into the memory left (never an exception).
    ///
    /// On failure it holds nothing. Bytes past the limit are not touched, so
    /// a huge sparse file costs no more than its first limit bytes.
    int ReadFrom(RegularFile& file, size_t limit = NoLimit);

    /// @brief The same for a name: only an ordinary file is read, nothing
    /// blocks (see RegularFile). Returns nothing when it worked; on failure
    /// the system's reason, and it holds nothing.
    std::optional<std::string> Read(const std::string& path);

    /// @brief The bytes read; valid until the next read, move or destruction.
    std::string_view View() const;

private:
    void Release();
    bool ReadMapped(RegularFile& file, size_t expected, size_t limit);
    bool ReadRest(RegularFile& file, size_t limit);

    char* mapped_ = nullptr; // prepared memory holding the file, or none
    size_t mappedSize_ = 0;
    size_t size_ = 0;
    std::vector<char> grown_; // used where the size is not known in advance
};

} // namespace colorlist
