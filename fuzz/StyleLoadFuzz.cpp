// Any bytes as a style file on disk, loaded the way the load command loads
// it: the name opened as an ordinary file, at most the longest record there
// can be read from its start, and those bytes decoded into a style. The
// reader must hand over exactly the file's first bytes, so the style is the
// one the bytes hold; a record it accepts writes back to the very bytes it
// came from. Now and then the file goes on, sparse, far past the longest
// record: the read stops at the record's limit.
#include "FuzzCheck.h"
#include "colorlist/files/StyleFile.h"
#include "app/FileBytes.h"
#include "app/RegularFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

using namespace colorlist;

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

// FNV-1a over the input's bytes.
uint64_t InputHash(const uint8_t* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Store(data, size);
    // About one input in a thousand makes the file a huge sparse one, as
    // such a read costs a thousand ordinary ones. Chosen by a hash of the
    // whole input, not by marker bytes: the fuzzer learns marker bytes and
    // soon sends little else, which slowed it twentyfold.
    const bool huge = InputHash(data, size) % 1024 == 0;
    const size_t fileSize = huge ? StyleFile::LargestRecordBytes + 4096 : size;
    if (huge) FUZZ_CHECK(ftruncate(File(), off_t(fileSize)) == 0);
    const std::string path = "/proc/self/fd/" + std::to_string(File());

    colorlist::RegularFile file = colorlist::RegularFile::OpenForReading(path);
    FUZZ_CHECK(file.IsOpen());
    colorlist::FileBytes bytes;
    FUZZ_CHECK(bytes.ReadFrom(file, StyleFile::LargestRecordBytes) == 0);
    const std::string_view read = bytes.View();
    FUZZ_CHECK(read.size() == std::min(fileSize, StyleFile::LargestRecordBytes));
    FUZZ_CHECK(size == 0 || std::memcmp(read.data(), data, std::min(size, read.size())) == 0);
    if (huge) FUZZ_CHECK(read.find_first_not_of('\0', size) == std::string_view::npos);

    const StyleFile::DecodeResult loaded =
        StyleFile::Decode(reinterpret_cast<const uint8_t*>(read.data()), read.size());
    FUZZ_CHECK(loaded.style.has_value() == (loaded.error == StyleFile::DecodeError::None));
    if (!huge) {
        const StyleFile::DecodeResult direct = StyleFile::Decode(data, size);
        FUZZ_CHECK(loaded.style == direct.style);
        FUZZ_CHECK(loaded.error == direct.error && loaded.leastRecordBytes == direct.leastRecordBytes);
    }
    if (!loaded.style) return 0;

    size_t replaced = 1;
    const std::vector<uint8_t> again = StyleFile::Encode(*loaded.style, &replaced);
    FUZZ_CHECK(replaced == 0);
    FUZZ_CHECK(again.size() <= read.size());
    FUZZ_CHECK(std::memcmp(again.data(), read.data(), again.size()) == 0);
    return 0;
}
