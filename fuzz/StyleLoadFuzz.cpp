// Any bytes as a style file on disk, loaded the way the load command loads
// it: the file is read through the workbench's file reader and its bytes
// decoded into a style. The reader must hand over exactly the file's bytes,
// so the style is the one the bytes hold; a record it accepts writes back
// to the very bytes it came from.
#include "FuzzCheck.h"
#include "files/StyleFile.h"
#include "platform/FileBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One file in memory for the whole run, rewritten for every input: a real
// regular file with a path, without a disk behind it.
int File()
{
    static const int fd = [] {
        const int created = memfd_create("style.CTS", 0);
        FUZZ_CHECK(created >= 0);
        return created;
    }();
    return fd;
}

void Store(const uint8_t* data, size_t size)
{
    const int fd = File();
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(fd, data + done, size - done, off_t(done));
        FUZZ_CHECK(put > 0);
        done += size_t(put);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Store(data, size);
    const std::string path = "/proc/self/fd/" + std::to_string(File());

    platform::FileBytes bytes;
    const auto error = bytes.Read(path);
    FUZZ_CHECK(!error);
    const std::string_view read = bytes.View();
    FUZZ_CHECK(read.size() == size);
    FUZZ_CHECK(size == 0 || std::memcmp(read.data(), data, size) == 0);

    const StyleFile::DecodeResult loaded =
        StyleFile::Decode(reinterpret_cast<const uint8_t*>(read.data()), read.size());
    FUZZ_CHECK(loaded.style.has_value() == loaded.error.empty());
    const StyleFile::DecodeResult direct = StyleFile::Decode(data, size);
    FUZZ_CHECK(loaded.style == direct.style);
    FUZZ_CHECK(loaded.error == direct.error);
    if (!loaded.style) return 0;

    size_t replaced = 1;
    const std::vector<uint8_t> again = StyleFile::Encode(*loaded.style, &replaced);
    FUZZ_CHECK(replaced == 0);
    FUZZ_CHECK(again.size() <= size);
    FUZZ_CHECK(std::memcmp(again.data(), data, again.size()) == 0);
    return 0;
}
