/*
 * Counts newline bytes in a file read through one static buffer, so a last line without a newline
 * is not counted. Interrupted reads are retried.
 */
#include "RowFileSource.h"

#include <cstring>
#include <fcntl.h>
#include <memory>

namespace bench {

size_t StreamAndCountLines(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path);
    constexpr size_t Buffer = size_t{1} << 20;
    static const std::unique_ptr<char[]> buffer(new char[Buffer]);
    size_t lines = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.get(), Buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            if (got < 0) throw std::system_error(error, std::generic_category(), path);
            return lines;
        }
        const char* p = buffer.get();
        const char* end = p + got;
        // After a newline in the last byte p equals end, and memchr over zero bytes returns null.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
            ++lines;
            ++p;
        }
    }
}

} // namespace bench
