// The row file opened and read the way the workbench's load command reads
// it, for the benchmarks: a regular file, read by the reader in pieces at
// any offset.
#pragma once

#include "colorlist/files/RowFile.h"
#include "app/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace colorlist;

namespace bench {

// The cores this process may run on (taskset narrows them).
inline unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// A new thread's heap grows one page at a time, each step an mprotect that
// stops every other thread's page faults; grown once to this size, later
// growth within it costs nothing of the kind.
inline void PrepareThreadHeap()
{
    constexpr size_t Heap = size_t{24} << 20;
    // The largest threshold glibc takes: that block, and the list of a
    // million rows (about 31 MiB), come from the heap rather than mappings
    // of their own, which are fresh pages on every load and unmapped again.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(size_t{32} << 20));
    // Nor is the grown heap, or the list's, given back when they are freed:
    // the next load would touch fresh pages again.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(size_t{64} << 20));
    // Through a volatile pointer: a malloc freed unused is otherwise dropped.
    void* volatile grown = std::malloc(Heap);
    std::free(grown);
}

inline RowFile::Result LoadRowFile(const std::string& path, std::vector<std::string>& rows)
{
    colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(path);
    if (!file.IsOpen()) throw std::system_error(file.Error() > 0 ? file.Error() : EINVAL, std::generic_category(), path);
    const RowFile::ReadAt source = [fd = file.Descriptor(), &path](uint64_t offset, char* into, size_t room) -> size_t {
        for (;;) {
            const ssize_t got = ::pread(fd, into, room, static_cast<off_t>(offset));
            if (got >= 0) return static_cast<size_t>(got);
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), path);
        }
    };
    RowFile::Pieces pieces;
    pieces.cores = UsableCores();
    pieces.prepareThread = PrepareThreadHeap;
    return RowFile::Read(source, static_cast<uint64_t>(file.Size()), rows, pieces);
}

// The floor any loader of the file pays: its bytes streamed through one
// 1 MiB buffer, line ends counted with memchr. The buffer is reused, so no
// fresh memory is touched.
size_t StreamAndCountLines(const std::string& path);

} // namespace bench
