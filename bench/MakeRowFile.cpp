// Writes the cached row file of the given number of lines when it is not
// there yet and prints its path.
//
//   bench_make_rowfile [LINES]     (default 1000000)
#include "RowFileCache.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    try {
        const int lines = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
        if (lines < 1) {
            std::fprintf(stderr, "bench_make_rowfile: LINES must be 1 or more\n");
            return 2;
        }
        std::printf("%s\n", bench::CachedRowFile(lines).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_make_rowfile: %s\n", e.what());
        return 1;
    }
    return 0;
}
