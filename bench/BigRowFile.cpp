// A row file of any size shown at once: the first page, the whole index
// against the streaming floor over the same file, the memory held, and a
// page of rows read from the index, in paired rounds.
//
//   bench_big_rowfile PATH [GIGABYTES] [ROUNDS] [KIND]
//
// Writes PATH first when it is not there (GIGABYTES of numbered lines, 2 by
// default; the sample rows of the 1M-line benchmark file) and keeps it:
// remove it yourself. Pin the cores with taskset. KIND is what the file
// holds, each a path of its own through the index:
//   cp1251  the sample rows in Windows-1251, one a line (the default)
//   utf8    the same rows in UTF-8, so that the encoding stays open to the end
//   quoted  Windows-1251, every other line a quoted item that runs across a
//           line end and holds a comma, then a plain item after it
#include "OpenedRowFile.h"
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

double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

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

enum class Kind { Cp1251, Utf8, Quoted };

Kind KindNamed(const std::string& name)
{
    if (name == "cp1251") return Kind::Cp1251;
    if (name == "utf8") return Kind::Utf8;
    if (name == "quoted") return Kind::Quoted;
    throw std::runtime_error("KIND is cp1251, utf8 or quoted, not " + name);
}

// Line i of a file of the kind, in its encoding.
std::string FileLine(Kind kind, uint64_t i)
{
    const std::string row = bench::SampleRow(int32_t(i % 1'000'000'000));
    switch (kind) {
    case Kind::Cp1251: return Cp1251::FromUtf8(row) + "\r\n";
    case Kind::Utf8: return row + "\r\n";
    case Kind::Quoted:
        if (i % 2 == 0) return Cp1251::FromUtf8(row) + "\r\n";
        return "\"" + Cp1251::FromUtf8(row.substr(0, row.size() / 2)) + "\r\n, " +
               Cp1251::FromUtf8(row.substr(row.size() / 2)) + "\"," + std::to_string(i) + "\r\n";
    }
    return {};
}

void WriteFile(const std::string& path, uint64_t bytes, Kind kind)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);
    std::string block;
    uint64_t written = 0;
    for (uint64_t line = 0; written < bytes;) {
        block.clear();
        while (block.size() < (size_t{4} << 20)) {
            block += FileLine(kind, line);
            ++line;
        }
        std::fwrite(block.data(), 1, block.size(), out);
        written += block.size();
    }
    std::fclose(out);
}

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
        std::fprintf(stderr, "usage: bench_big_rowfile PATH [GIGABYTES] [ROUNDS] [cp1251|utf8|quoted]\n");
        return 2;
    }
    try {
        const std::string path = argv[1];
        const double gigabytes = argc > 2 ? std::stod(argv[2]) : 2.0;
        const int rounds = argc > 3 ? std::stoi(argv[3]) : 5;
        const Kind kind = KindNamed(argc > 4 ? argv[4] : "cp1251");
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) WriteFile(path, uint64_t(gigabytes * double(uint64_t{1} << 30)), kind);

        std::vector<double> floor, firstPage, whole, ratio, pageRead;
        long resident = 0;
        size_t indexBytes = 0, rows = 0;
        bool utf8 = false;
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

            bench::OpenedRowFile file(path);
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
            utf8 = index.Kind() == Encoding::Kind::Utf8;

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
        std::printf("file: %.0f MiB, %zu rows, %u threads, %s\n", fileMiB, rows, Options().threads,
                    utf8 ? "read as UTF-8" : "read as Windows-1251");
        std::printf("first page (60 rows) read:        %8.2f ms (median of %d)\n", Median(firstPage), rounds);
        std::printf("whole index:                      %8.1f ms\n", Median(whole));
        std::printf("streaming floor (read, count LF): %8.1f ms\n", Median(floor));
        std::printf("whole index / floor (paired):     %8.2f x (%.2f-%.2f over %d rounds)\n", Median(ratio),
                    Least(ratio), Most(ratio), rounds);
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
