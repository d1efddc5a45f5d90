// The row file opened and read the way the workbench's load command reads
// it, for the benchmarks: a regular file, read by the reader in pieces at
// any offset.
#pragma once

#include "files/RowFile.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace bench {

inline RowFile::Result LoadRowFile(const std::string& path, std::vector<std::string>& rows)
{
    platform::RegularFile file = platform::RegularFile::OpenForReading(path);
    if (!file.IsOpen()) throw std::system_error(file.Error() > 0 ? file.Error() : EINVAL, std::generic_category(), path);
    const RowFile::ReadAt source = [fd = file.Descriptor(), &path](uint64_t offset, char* into, size_t room) -> size_t {
        for (;;) {
            const ssize_t got = ::pread(fd, into, room, static_cast<off_t>(offset));
            if (got >= 0) return static_cast<size_t>(got);
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), path);
        }
    };
    return RowFile::Read(source, static_cast<uint64_t>(file.Size()), rows);
}

// The floor any loader of the file pays: its bytes streamed through one
// 1 MiB buffer, line ends counted with memchr. The buffer is reused, so no
// fresh memory is touched.
size_t StreamAndCountLines(const std::string& path);

} // namespace bench
