/*
 * Reads everything a path yields into memory and shows it as one string_view. Read sends regular
 * files of 1 MiB or more to ReadMapped, which fills an anonymous mapping with read calls, and the
 * rest to ReadRest, which grows a string. A non-null mapped_ tells View that the bytes are in the
 * mapping; otherwise they are in grown_. Each Read starts by releasing the former contents, so
 * views taken earlier must not be used after it.
 */
#include "FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr size_t ReadPiece = size_t(1) << 16;

// Small files are not worth a mapping of their own.
constexpr size_t PreparedFrom = size_t(1) << 20;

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

private:
    int fd_;
};

// Reads up to count bytes, retrying interrupted and short reads; the number
// read, or -1 on an error.
ssize_t ReadFully(int fd, char* into, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, into + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // End of file: apart from errors, only this makes the count smaller than asked, and
        // ReadRest and ReadMapped rely on that.
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

} // namespace

// The source is left with a null mapping, so its destructor cannot unmap memory that now belongs
// here.
FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), mappedSize_(std::exchange(other.mappedSize_, 0)),
      size_(std::exchange(other.size_, 0)), grown_(std::move(other.grown_))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        Release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        size_ = std::exchange(other.size_, 0);
        grown_ = std::move(other.grown_);
    }
    return *this;
}

FileBytes::~FileBytes() { Release(); }

void FileBytes::Release()
{
    // Unmapping takes the mapped length, as size_ is smaller when the file ended early.
    if (mapped_)
        ::munmap(mapped_, mappedSize_);
    mapped_ = nullptr;
    mappedSize_ = 0;
    size_ = 0;
    grown_.clear();
    grown_.shrink_to_fit();
}

std::string_view FileBytes::View() const
{
    if (mapped_)
        return {mapped_, size_};
    return {grown_.data(), grown_.size()};
}

std::optional<std::string> FileBytes::Read(const std::string& path)
{
    Release();
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::string(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return std::string(std::strerror(errno));

    const bool regular = S_ISREG(info.st_mode);
    const size_t expected = regular && info.st_size > 0 ? size_t(info.st_size) : 0;
    const bool ok = expected >= PreparedFrom ? ReadMapped(fd.get(), expected) : ReadRest(fd.get());
    if (!ok) {
        // Saved first, because the munmap in Release may change errno.
        const int error = errno;
        Release();
        return std::string(std::strerror(error));
    }
    return std::nullopt;
}

// The expected size into prepared memory; should the file have grown since,
// it goes on into ordinary memory.
bool FileBytes::ReadMapped(int fd, size_t expected)
{
    void* memory = ::mmap(nullptr, expected, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // Nothing has been read yet, so ReadRest still gets the file from its start.
    if (memory == MAP_FAILED)
        return ReadRest(fd);
    mapped_ = static_cast<char*>(memory);
    mappedSize_ = expected;
    const ssize_t got = ReadFully(fd, mapped_, expected);
    if (got < 0)
        return false;
    size_ = size_t(got);
    if (size_ < expected)
        return true;
    // A full buffer does not prove the end was reached; one more byte tells.
    char probe = 0;
    const ssize_t more = ReadFully(fd, &probe, 1);
    if (more <= 0)
        return more == 0;
    // The copy must precede the unmapping; ReadRest then appends after the probe byte.
    grown_.assign(mapped_, mapped_ + size_);
    grown_.push_back(probe);
    ::munmap(mapped_, mappedSize_);
    mapped_ = nullptr;
    mappedSize_ = 0;
    size_ = 0;
    return ReadRest(fd);
}

bool FileBytes::ReadRest(int fd)
{
    for (;;) {
        const size_t at = grown_.size();
        grown_.resize(at + ReadPiece);
        const ssize_t got = ReadFully(fd, grown_.data() + at, ReadPiece);
        if (got < 0)
            return false;
        grown_.resize(at + size_t(got));
        // 150000 bytes arrive as 65536, 65536 and 18928, and the short piece ends the loop;
        // exactly 65536 take a second, empty pass.
        if (size_t(got) < ReadPiece)
            return true;
    }
}

} // namespace platform
