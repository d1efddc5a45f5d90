#include "RegularFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

namespace colorlist {

namespace {

// The refusal for what stat found, or 0 for an ordinary file.
int RefusalFor(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    if (S_ISDIR(mode))
        return EISDIR;
    return NotARegularFile;
}

// The kernel's own file systems: their files have no true size, may never
// end, and writing them changes the running system.
bool IsKernelFileSystemType(decltype(statfs::f_type) type)
{
    switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::exchange(other.error_, EBADF)),
      size_(std::exchange(other.size_, 0))
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::exchange(other.error_, EBADF);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RegularFile::~RegularFile() { Close(); }

void RegularFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

RegularFile RegularFile::OpenForReading(const std::string& path)
{
    // O_PATH opens nothing: no FIFO waits, no device acts. Only once the
    // descriptor shows an ordinary file on a disk is that same file opened.
    const int pathFd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (pathFd < 0)
        return RegularFile(errno);
    const OwnedFd named(pathFd);
    struct stat info {};
    if (::fstat(pathFd, &info) != 0)
        return RegularFile(errno);
    if (const int refusal = RefusalFor(info.st_mode))
        return RegularFile(refusal);
    if (IsOnKernelFileSystem(pathFd))
        return RegularFile(KernelFile);

    const int fd = ::open(DescriptorPath(pathFd).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return RegularFile(errno);
    RegularFile file(0);
    file.fd_ = fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        file.error_ = errno;
        file.Close();
        return file;
    }
    // Opened through /proc/self/fd it is the same file; should that name
    // ever lead elsewhere, nothing of it is read.
    if (opened.st_dev != info.st_dev || opened.st_ino != info.st_ino || !S_ISREG(opened.st_mode)) {
        file.error_ = NotARegularFile;
        file.Close();
        return file;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        file.error_ = errno;
        file.Close();
        return file;
    }
    file.size_ = int64_t(opened.st_size);
    return file;
}

ssize_t RegularFile::ReadUpTo(char* into, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, into + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

bool IsOnKernelFileSystem(int fd)
{
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 && IsKernelFileSystemType(info.f_type);
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int CheckWritableTarget(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (const int refusal = RefusalFor(info.st_mode))
            return refusal;
        struct statfs system {};
        return ::statfs(path.c_str(), &system) == 0 && IsKernelFileSystemType(system.f_type) ? KernelFile : 0;
    }
    if (errno != ENOENT)
        return errno;
    // Nothing there: the folder it goes into must be one.
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        return errno;
    return S_ISDIR(folder.st_mode) ? 0 : ENOTDIR;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace colorlist
