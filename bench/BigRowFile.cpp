// A row file of any size shown at once: the first page, the whole index
// against the streaming floor over the same file, the memory held, and a
// page of rows read from the index, in paired rounds.
//
//   bench_big_rowfile PATH [GIGABYTES] [ROUNDS]
//
// Writes PATH first when it is not there (GIGABYTES of numbered lines, 2 by
// default; the sample rows of the 1M-line benchmark file, in Windows-1251),
// and keeps it: remove it yourself. Pin the cores with taskset.
#include "RowFileSource.h"

#include "SampleRows.h"
#include "colorlist/files/Cp1251.h"
#include "colorlist/files/RowFileIndex.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace colorlist;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void WriteFile(const std::string& path, uint64_t bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);
    std::string block;
    uint64_t written = 0;
    for (uint64_t line = 0; written < bytes;) {
        block.clear();
        while (block.size() < (size_t{4} << 20)) {
            // The rows of the 1M-line benchmark file, in its encoding.
            block += Cp1251::FromUtf8(bench::SampleRow(int32_t(line % 1'000'000'000))) + "\r\n";
            ++line;
        }
        std::fwrite(block.data(), 1, block.size(), out);
        written += block.size();
    }
    std::fclose(out);
}

struct Opened {
    int fd = -1;
    uint64_t size = 0;
    explicit Opened(const std::string& path)
    {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), path);
        struct stat st {};
        ::fstat(fd, &st);
        size = uint64_t(st.st_size);
    }
    ~Opened() { ::close(fd); }
    RowFile::ReadAt Reader() const
    {
        return [fd = fd](uint64_t offset, char* into, size_t room) -> size_t {
            for (;;) {
                const ssize_t got = ::pread(fd, into, room, off_t(offset));
                if (got >= 0) return size_t(got);
                if (errno != EINTR) throw std::system_error(errno, std::generic_category());
            }
        };
    }
};

RowFile::IndexOptions Options()
{
    RowFile::IndexOptions options;
    options.threads = std::clamp(bench::UsableCores(), 1u, 8u);
    return options;
}

constexpr size_t PageRows = 60;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_big_rowfile PATH [GIGABYTES] [ROUNDS]\n");
        return 2;
    }
    try {
        const std::string path = argv[1];
        const double gigabytes = argc > 2 ? std::stod(argv[2]) : 2.0;
        const int rounds = argc > 3 ? std::stoi(argv[3]) : 5;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) WriteFile(path, uint64_t(gigabytes * double(uint64_t{1} << 30)));

        std::vector<double> floor, firstPage, whole, ratio, pageRead;
        long resident = 0;
        size_t indexBytes = 0, rows = 0;
        uint64_t size = 0;
        std::mt19937 random(18);
        for (int round = 0; round < rounds; ++round) {
            // Each figure once per round, in an order that changes.
            const bool floorFirst = round % 2 == 0;
            double floorMs = 0;
            const auto runFloor = [&] {
                const auto t = Clock::now();
                bench::StreamAndCountLines(path);
                floorMs = Ms(Clock::now() - t);
            };
            if (floorFirst) runFloor();

            Opened file(path);
            size = file.size;
            const auto start = Clock::now();
            RowFile::Index index(file.Reader(), file.size, {}, Options());
            index.Start();
            while (index.Count() < PageRows && index.Status() == RowFile::Index::State::Indexing)
                std::this_thread::yield();
            std::string row;
            for (size_t i = 0; i < PageRows && i < index.Count(); ++i) index.ReadRow(i, row);
            firstPage.push_back(Ms(Clock::now() - start));
            if (std::getenv("BIG_ROWFILE_VERBOSE")) std::fprintf(stderr, "round %d: first page %.2f ms\n", round, firstPage.back());
            while (index.Status() == RowFile::Index::State::Indexing)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            whole.push_back(Ms(Clock::now() - start));
            if (index.Status() != RowFile::Index::State::Done) throw std::runtime_error("the index did not finish");
            rows = index.Count();

            // A page anywhere in the file, as a scroll to it reads it.
            const size_t top = std::uniform_int_distribution<size_t>(0, rows - PageRows)(random);
            const auto t = Clock::now();
            for (size_t i = top; i < top + PageRows; ++i) index.ReadRow(i, row);
            pageRead.push_back(Ms(Clock::now() - t) * 1000.0);
            resident = std::max(resident, ResidentKiB());
            indexBytes = index.IndexBytes();

            if (!floorFirst) runFloor();
            floor.push_back(floorMs);
            ratio.push_back(whole.back() / floorMs);
        }
        const double fileMiB = double(size) / double(1 << 20);
        std::printf("file: %.0f MiB, %zu rows, %u threads\n", fileMiB, rows, Options().threads);
        std::printf("first page (60 rows) read:        %8.2f ms (median of %d)\n", Median(firstPage), rounds);
        std::printf("whole index:                      %8.1f ms\n", Median(whole));
        std::printf("streaming floor (read, count LF): %8.1f ms\n", Median(floor));
        std::printf("whole index / floor (paired):     %8.2f x\n", Median(ratio));
        std::printf("a page of 60 rows anywhere:       %8.1f us\n", Median(pageRead));
        std::printf("index memory:                     %8.2f MiB = %.3f %% of the file\n",
                    double(indexBytes) / double(1 << 20), 100.0 * double(indexBytes) / double(size));
        std::printf("resident memory (peak seen):      %8.1f MiB = %.3f %% of the file\n", double(resident) / 1024.0,
                    100.0 * double(resident) * 1024.0 / double(size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_big_rowfile: %s\n", e.what());
        return 1;
    }
    return 0;
}
