// A row file opened for the row-file index, read with pread from any thread,
// as the workbench reads a large file while it shows it.
#pragma once

#include "colorlist/files/RowFileIndex.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace bench {

struct OpenedRowFile {
    int fd = -1;
    uint64_t size = 0;

    explicit OpenedRowFile(const std::string& path)
    {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), path);
        struct stat st {};
        ::fstat(fd, &st);
        size = uint64_t(st.st_size);
    }
    OpenedRowFile(const OpenedRowFile&) = delete;
    OpenedRowFile& operator=(const OpenedRowFile&) = delete;
    ~OpenedRowFile() { ::close(fd); }

    colorlist::RowFile::ReadAt Reader() const
    {
        return [fd = fd](uint64_t offset, char* into, size_t room) -> size_t {
            for (;;) {
                const ssize_t got = ::pread(fd, into, room, off_t(offset));
                if (got >= 0)
                    return size_t(got);
                if (errno != EINTR)
                    throw std::system_error(errno, std::generic_category());
            }
        };
    }
};

} // namespace bench
