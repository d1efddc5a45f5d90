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
/// @brief A file whose permissions do not let this user write it: refused
/// for the superuser too, who could write it anyway.
constexpr int ReadOnlyFile = -2;
/// @brief The disk has room but no free file records (inodes) left: the
/// system says ENOSPC for both.
constexpr int NoFreeFileRecords = -3;
/// @brief A file of the kernel's own file systems (/proc, /sys and their
/// kind): its size means nothing, reading may never end, and writing may
/// change the running system.
constexpr int KernelFile = -4;

/// @brief True when the descriptor, of any kind (O_PATH too), lies on one of
/// the kernel's own file systems.
bool IsOnKernelFileSystem(int fd);

/// @brief The name under /proc/self/fd by which an open descriptor, O_PATH
/// too, can be opened again as exactly the file it stands for.
std::string DescriptorPath(int fd);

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
    /// Never blocks and never opens anything but an ordinary file: the name
    /// is taken with O_PATH, which opens nothing, that descriptor is looked
    /// at, and only then is the very file it stands for opened for reading,
    /// so a device or FIFO swapped in meanwhile is never opened. A folder
    /// gives EISDIR, a FIFO, socket or device NotARegularFile, a file under
    /// /proc or /sys KernelFile.
    static RegularFile OpenForReading(const std::string& path);

    /// @brief True when the file was opened.
    bool IsOpen() const { return fd_ >= 0; }
    /// @brief 0 when open, else the errno value or NotARegularFile.
    int Error() const { return error_; }
    /// @brief The open descriptor, or -1.
    int Descriptor() const { return fd_; }
    /// @brief The size in bytes when opened; a file may still grow or
    /// shrink after that.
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
/// NotARegularFile for a FIFO, socket or device, KernelFile under /proc or
/// /sys, or the errno value of the look itself (ENOTDIR, EACCES,
/// ENAMETOOLONG, ELOOP).
int CheckWritableTarget(const std::string& path);

/// @brief Replaces the file by exactly these bytes, or leaves it as it was.
///
/// The bytes go to a new file beside it that has no name until it is whole
/// and on the disk, with the old file's owner, group, permissions, ACLs and
/// extended attributes, and only then takes the old name. Where replacing
/// would change what the user sees of the file (other hard links to it, an
/// owner that cannot be kept, a folder the user may not write), the file is
/// written in place instead, a copy of the old bytes kept until the new are
/// on the disk. A symbolic link keeps pointing where it did, a dangling one
/// too: the file is made where it points. A file without write permission
/// is refused (ReadOnlyFile), for the superuser too. 0, or the errno value
/// of the step that failed, or one of the negative causes above. Nothing
/// blocks: special files are refused up front. Made in FileReplacement.cpp;
/// the steps that can fail go through SaveCalls() (SaveSystemCalls.h).
int ReplaceFileContents(const std::string& path, const char* bytes, size_t size);

// The folder of a path: everything before its last '/', "." for a bare
// name and "/" for a file at the root.
std::string FolderOf(const std::string& path);

} // namespace colorlist
