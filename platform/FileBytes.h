// The bytes of a file, read in one go from its start. Large files are read
// into memory that the system makes ready in one step before the read:
// touching a fresh page for the first time costs more than copying it, and a
// row file of a million lines has thousands of them.
#pragma once

#include "platform/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileBytes {
public:
    static constexpr size_t NoLimit = SIZE_MAX;

    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    ~FileBytes();

    // Reads the opened file from where it stands, at most limit bytes: 0, or
    // the errno value of the failed read, ENOMEM when the bytes do not fit
    // into the memory left (never an exception). On failure it holds
    // nothing. Bytes past the limit are not touched, so a huge sparse file
    // costs no more than its first limit bytes.
    int ReadFrom(RegularFile& file, size_t limit = NoLimit);

    // The same for a name: only an ordinary file is read, nothing blocks.
    // On failure returns the system's reason and holds nothing.
    std::optional<std::string> Read(const std::string& path);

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

} // namespace platform
