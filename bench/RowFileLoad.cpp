// Loads the row file once in this fresh process and prints the row count,
// the time of the load and the peak resident memory of this process as one
// JSON object, so that it can be set against another loader's peak measured
// the same way. Without an option it reads the whole file into strings, as
// the workbench reads a file below 16 MiB; with --indexed it indexes the
// file to its end, as the workbench shows a larger one (rows read when
// shown). With --floor it streams the file and counts its lines instead, the
// floor of a first load.
//
//   bench_rowfile_load PATH [--floor | --indexed]
#include "OpenedRowFile.h"
#include "RowFileSource.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const bool floor = argc == 3 && std::strcmp(argv[2], "--floor") == 0;
    const bool indexed = argc == 3 && std::strcmp(argv[2], "--indexed") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !floor && !indexed)) {
        std::fprintf(stderr, "usage: bench_rowfile_load PATH [--floor | --indexed]\n");
        return 2;
    }
    std::vector<std::string> rows;
    size_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        if (floor) {
            count = bench::StreamAndCountLines(argv[1]);
        } else if (indexed) {
            const bench::OpenedRowFile file(argv[1]);
            colorlist::RowFile::Index index(file.Reader(), file.size);
            index.Run();
            if (index.Status() != colorlist::RowFile::Index::State::Done)
                throw std::runtime_error("the index did not finish");
            count = index.Count();
        } else {
            bench::LoadRowFile(argv[1], rows);
            count = rows.size();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_rowfile_load: %s\n", e.what());
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"rows\": %zu, \"ms\": %.3f, \"max_rss_kb\": %ld}\n", count, ms, usage.ru_maxrss);
    return 0;
}
