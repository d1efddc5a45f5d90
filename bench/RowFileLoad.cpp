// Loads the row file once, as the workbench does (the whole file into
// memory, then parsed into rows), and prints the row count and the peak
// resident memory of this process as one JSON object, so that it can be set
// against another loader's peak measured the same way.
//
//   bench_rowfile_load PATH
#include "RowFileCache.h"
#include "files/RowFile.h"

#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_rowfile_load PATH\n");
        return 2;
    }
    std::vector<std::string> rows;
    try {
        const platform::FileBytes bytes = bench::ReadLikeTheWorkbench(argv[1]);
        RowFile::Parse(bytes.View(), rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_rowfile_load: %s\n", e.what());
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"rows\": %zu, \"max_rss_kb\": %ld}\n", rows.size(), usage.ru_maxrss);
    return 0;
}
