// The bytes of a whole file, read in one go. Large files are read into
// memory that the system makes ready in one step before the read: touching a
// fresh page for the first time costs more than copying it, and a row file
// of a million lines has thousands of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    ~FileBytes();

    // Reads the whole file; on failure returns the system's reason and holds
    // nothing. Files that are no regular files (pipes, devices) are read to
    // their end too.
    std::optional<std::string> Read(const std::string& path);

    std::string_view View() const;

private:
    void Release();
    bool ReadMapped(int fd, size_t expected);
    bool ReadRest(int fd);

    char* mapped_ = nullptr; // prepared memory holding the file, or none
    size_t mappedSize_ = 0;
    size_t size_ = 0;
    std::vector<char> grown_; // used where the size is not known in advance
};

} // namespace platform
