#include "RegularFile.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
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

// The file a name finally stands for, symbolic links followed, so that the
// new file is made in that file's folder and the link itself survives.
// A name that does not exist yet stays as it is.
std::string FinalName(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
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

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, for the error a delayed write may report only here.
    int CloseReportingError()
    {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int WriteAll(int fd, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        if (wrote == 0)
            return ENOSPC;
        done += size_t(wrote);
    }
    return 0;
}

// A new file beside the final one, under a name nobody else uses. It is made
// with the usual permissions (or the old file's), so that the replaced file
// is no more and no less open than a freshly made one.
int MakeSibling(const std::string& finalName, mode_t mode, std::string& made, int& fd)
{
    const std::string folder = FolderOf(finalName);
    const std::string base = finalName.substr(finalName.rfind('/') == std::string::npos ? 0 : finalName.rfind('/') + 1);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[64];
        std::snprintf(tag, sizeof tag, ".%ld.%u.%ld.tmp", long(::getpid()), ++counter, long(std::time(nullptr)));
        std::string candidate = folder + "/." + base + tag;
        if (candidate.size() - folder.size() - 1 > NAME_MAX)
            candidate = folder + "/" + tag;
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            made = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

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
    // Looked at by name first: opening a device may have effects of its own.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return RegularFile(errno);
    if (const int refusal = RefusalFor(named.st_mode))
        return RegularFile(refusal);

    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return RegularFile(errno == ENXIO ? NotARegularFile : errno);
    RegularFile file(0);
    file.fd_ = fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        file.error_ = errno;
        file.Close();
        return file;
    }
    if (const int refusal = RefusalFor(opened.st_mode)) {
        file.error_ = refusal;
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

int CheckWritableTarget(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return RefusalFor(info.st_mode);
    if (errno != ENOENT)
        return errno;
    // Nothing there: the folder it goes into must be one.
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        return errno;
    return S_ISDIR(folder.st_mode) ? 0 : ENOTDIR;
}

int ReplaceFileContents(const std::string& path, const char* bytes, size_t size)
{
    if (const int refusal = CheckWritableTarget(path))
        return refusal;
    const std::string finalName = FinalName(path);

    mode_t mode = 0666; // narrowed by the umask as any new file
    struct stat old {};
    if (::stat(finalName.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        // Renaming would replace a write-protected file as easily as any
        // other; its protection is meant for the user too.
        if (::access(finalName.c_str(), W_OK) != 0)
            return errno;
    }

    std::string temporary;
    int fd = -1;
    if (const int error = MakeSibling(finalName, mode, temporary, fd))
        return error;
    Descriptor file(fd);
    const auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return error;
    };
    if (old.st_mode != 0 && ::fchmod(file.get(), mode) != 0)
        return fail(errno);
    if (const int error = WriteAll(file.get(), bytes, size))
        return fail(error);
    if (::fsync(file.get()) != 0)
        return fail(errno);
    if (const int error = file.CloseReportingError())
        return fail(error);
    if (::rename(temporary.c_str(), finalName.c_str()) != 0)
        return fail(errno);

    // The rename itself reaches the disk only with its folder.
    const int folder = ::open(FolderOf(finalName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}

} // namespace colorlist
