/*
 * Reads an opened file into memory in one of two ways: large files into an anonymous mapping of
 * the expected size, others into a vector grown piece by piece. ReadFrom picks the way and turns
 * failures into an error number. View prefers the mapping, so the vector counts only while mapped_
 * is null.
 */
#include "FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <utility>

namespace colorlist {

namespace {

constexpr size_t ReadPiece = size_t(1) << 16;

// Small files are not worth a mapping of their own.
constexpr size_t PreparedFrom = size_t(1) << 20;

} // namespace

FileBytes::FileBytes(FileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), mappedSize_(std::exchange(other.mappedSize_, 0)),
      size_(std::exchange(other.size_, 0)), grown_(std::move(other.grown_))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        // Its own mapping must go before the pointer is overwritten, or it would stay mapped; the
        // check above keeps a self-move from losing the bytes.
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

int FileBytes::ReadFrom(RegularFile& file, size_t limit)
{
    Release();
    if (!file.IsOpen())
        return file.Error();
    const size_t known = file.Size() > 0 ? size_t(file.Size()) : 0;
    // The limit counts in the choice: a 3 MiB file read with a limit of 64 KiB goes the piecewise
    // way.
    const size_t expected = std::min(known, limit);
    bool ok = false;
    int error = 0;
    try {
        ok = expected >= PreparedFrom ? ReadMapped(file, expected, limit) : ReadRest(file, limit);
        // errno is taken at once, before Release makes further system calls.
        error = ok ? 0 : errno;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (const std::length_error&) {
        error = ENOMEM;
    }
    if (error != 0)
        Release();
    return error;
}

std::optional<std::string> FileBytes::Read(const std::string& path)
{
    RegularFile file = RegularFile::OpenForReading(path);
    const int error = ReadFrom(file);
    if (error == 0)
        return std::nullopt;
    if (error == NotARegularFile)
        return std::string("not a regular file");
    if (error == KernelFile)
        return std::string("a file of the kernel, not on a disk");
    return std::string(std::strerror(error));
}

// The expected size into prepared memory; should the file have grown since
// and the limit allow, the rest goes on into ordinary memory. Memory that
// cannot be prepared for the expected size would not hold the bytes either.
bool FileBytes::ReadMapped(RegularFile& file, size_t expected, size_t limit)
{
    void* memory = ::mmap(nullptr, expected, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    // Stored before the read, so that Release unmaps the memory if the read fails or a later
    // allocation throws.
    mapped_ = static_cast<char*>(memory);
    mappedSize_ = expected;
    const ssize_t got = file.ReadUpTo(mapped_, expected);
    if (got < 0)
        return false;
    size_ = size_t(got);
    if (size_ < expected || expected == limit)
        return true;
    // The size may be out of date: one more byte tells the end of the file from growth, and the
    // mapping is copied only if something follows.
    char probe = 0;
    const ssize_t more = file.ReadUpTo(&probe, 1);
    if (more <= 0)
        return more == 0;
    grown_.assign(mapped_, mapped_ + size_);
    grown_.push_back(probe);
    ::munmap(mapped_, mappedSize_);
    // ReadRest appends to the vector, which View would not show while this pointer is set.
    mapped_ = nullptr;
    mappedSize_ = 0;
    size_ = 0;
    return ReadRest(file, limit);
}

bool FileBytes::ReadRest(RegularFile& file, size_t limit)
{
    while (grown_.size() < limit) {
        const size_t at = grown_.size();
        const size_t piece = std::min(ReadPiece, limit - at);
        grown_.resize(at + piece);
        const ssize_t got = file.ReadUpTo(grown_.data() + at, piece);
        if (got < 0)
            return false;
        grown_.resize(at + size_t(got));
        // A short read is taken as the end: 150000 bytes come as 65536, 65536 and 18928, while
        // exactly 65536 need a second read that gives 0.
        if (size_t(got) < piece)
            return true;
    }
    return true;
}

} // namespace colorlist
