/// \file
/// A file opened only when it is an ordinary file on disk, and the safe
/// replacement of a file's contents.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace colorlist {

/// @brief Error() of a path that names a FIFO, socket or device. Negative,
/// so it never meets an errno value.
constexpr int NotARegularFile = -1;

/**
 * @brief A file opened for reading only when it is an ordinary file on disk.
 *
 * A FIFO would block the window in open() until some other program opened
 * its other end, and a device may never end: both are refused before
 * anything is read. Movable, not copyable; the descriptor is closed with the
 * object.
 */
class RegularFile {
public:
    /// @brief Not open; Error() is EBADF.
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    /// @brief Takes over other's descriptor; other is left closed.
    RegularFile(RegularFile&& other) noexcept;
    /// @brief Closes this file, then takes over other's descriptor.
    RegularFile& operator=(RegularFile&& other) noexcept;
    /// @brief Closes the descriptor.
    ~RegularFile();

    /// @brief Opens path for reading, or gives a closed file with the reason
    /// in Error().
    ///
    /// Never blocks: the name is looked at first, then opened without
    /// waiting, and the opened descriptor is looked at again, so a file
    /// swapped for a FIFO between the two is caught as well. A folder gives
    /// EISDIR, a FIFO, socket or device NotARegularFile.
    static RegularFile OpenForReading(const std::string& path);

    /// @brief True when the file was opened.
    bool IsOpen() const { return fd_ >= 0; }
    /// @brief 0 when open, else the errno value or NotARegularFile.
    int Error() const { return error_; }
    /// @brief The open descriptor, or -1.
    int Descriptor() const { return fd_; }
    /// @brief The size in bytes when opened; 0 for files such as those under
    /// /proc that only know their size once read.
    int64_t Size() const { return size_; }

    /// @brief Reads up to count bytes, retrying interrupted and short reads:
    /// the number read (less than count only at the end), or -1 with errno
    /// set.
    ssize_t ReadUpTo(char* into, size_t count);

private:
    explicit RegularFile(int error) : error_(error) {}
    void Close();

    int fd_ = -1;
    int error_ = EBADF;
    int64_t size_ = 0;
};

/// @brief What stands under a name that is to be written: 0 when there is
/// nothing (the file will be made) or an ordinary file, EISDIR for a folder,
/// NotARegularFile for a FIFO, socket or device, or the errno value of the
/// look itself (ENOTDIR, EACCES, ENAMETOOLONG, ELOOP).
int CheckWritableTarget(const std::string& path);

/// @brief Replaces the file by exactly these bytes, or leaves it as it was.
///
/// They go to a new file beside it, are flushed to the disk, and only then
/// renamed over the old name. A symbolic link keeps pointing where it did;
/// the file it points to is replaced, keeping its permissions; a file the
/// user may not write is not replaced (EACCES). 0, or the errno value of the
/// step that failed, or NotARegularFile. Nothing blocks: special files are
/// refused up front.
int ReplaceFileContents(const std::string& path, const char* bytes, size_t size);

} // namespace colorlist
