// Writes the demo styles 0, 2 and 4 as style files into the directory given,
// as seeds for the style file fuzz target.
#include "DemoStyleRecords.h"
#include "colorlist/files/StyleFile.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace colorlist;

int main(int argc, char** argv)
{
    // Exit status 2 means a wrong call and 1 a file that could not be written; 0 comes only after
    // the loop has gone through all the seeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        KXGRID::ListStyle style;
    } seeds[] = {
        {"demo0.cts", DemoStyleRecords::Style0()},
        {"demo2.cts", DemoStyleRecords::Style2()},
        {"demo4.cts", DemoStyleRecords::Style4()},
    };
    for (const auto& seed : seeds) {
        const auto bytes = StyleFile::Encode(seed.style);
        // The directory must already exist, since an ofstream creates files but no directories.
        // Binary mode keeps the record's bytes unaltered.
        std::ofstream out(dir + "/" + seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream in a failed state and turns the write into a no-op, so
        // this check reports it too.
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
