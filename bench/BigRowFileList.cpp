// The list over a whole-indexed big row file against the same list over the
// workbench's 302 sample rows: a redraw, a hover from one row to the next
// and Down, each per operation, in paired rounds, on a full-HD surface.
//
//   bench_big_rowfile_list PATH [ROUNDS]
//
// PATH is a row file (bench_big_rowfile writes one). The page shown is in
// the middle of the file, so that the rows drawn come from the index.
#include "ListBenchmarks.h"
#include "ListOnPicture.h"
#include "SampleRows.h"

#include "app/IndexedRows.h"
#include "app/MainWindow.h"
#include "colorlist/engine/Style.h"
#include "colorlist/files/RowFileIndex.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace colorlist;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Microseconds per call of act, over enough calls to last a few milliseconds.
template <class Act>
double PerCall(const Act& act)
{
    constexpr int Calls = 200;
    const auto start = Clock::now();
    for (int i = 0; i < Calls; ++i) act(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / Calls;
}

struct Figures {
    double redraw = 0, hover = 0, down = 0;
};

Figures Measure(bench::ListOnPicture& page, int32_t value)
{
    page.ShowStyle(0, value);
    Figures f;
    f.redraw = PerCall([&](int) { page.RedrawIntoImage(); });
    const int y0 = page.SlotY(2), y1 = page.SlotY(3);
    f.hover = PerCall([&](int i) {
        page.MoveMouseTo(300, i % 2 ? y1 : y0);
        page.TakePixels();
    });
    // Down within the page, then back to its top, so that every press moves
    // the highlight and none scrolls away from the rows measured.
    f.down = PerCall([&](int i) {
        if (i % 8 == 0) page.MoveMouseTo(300, y0);
        page.PressKey(Qt::Key_Down);
        page.TakePixels();
    });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_big_rowfile_list PATH [ROUNDS]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    QApplication app(argc, argv);
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 7;
    Form1 workbench; // builds the demo styles

    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    struct stat st {};
    ::fstat(fd, &st);
    RowFile::Index index(
        [fd](uint64_t offset, char* into, size_t room) -> size_t {
            const ssize_t got = ::pread(fd, into, room, off_t(offset));
            if (got < 0) throw std::system_error(errno, std::generic_category());
            return size_t(got);
        },
        uint64_t(st.st_size));
    index.Run();
    IndexedRows rows(index, {});

    bench::ListOnPicture small(bench::SampleRows(302), bench::FullHd);
    bench::ListOnPicture big({"row 0"}, bench::FullHd);
    big.List().SetRows(rows);
    const int32_t middle = int32_t(std::min<size_t>(rows.Count() / 2, 1'000'000'000) /
                                   std::max<uint8_t>(KXGRID::StyleAt(0).GridLineStep, 1));

    std::printf("file: %.0f MiB, %zu rows\n", double(st.st_size) / (1 << 20), rows.Count());
    // At the top the big list shows the very texts of the sample rows (the
    // benchmark file is made of them): like for like. In the middle its row
    // numbers are longer, and so is what is drawn.
    for (const int32_t value : {0, middle}) {
        std::vector<double> redraw, hover, down;
        Figures lastSmall, lastBig;
        for (int round = 0; round < rounds; ++round) {
            const bool smallFirst = round % 2 == 0;
            if (smallFirst) lastSmall = Measure(small, 0);
            lastBig = Measure(big, value);
            if (!smallFirst) lastSmall = Measure(small, 0);
            redraw.push_back(lastBig.redraw / lastSmall.redraw);
            hover.push_back(lastBig.hover / lastSmall.hover);
            down.push_back(lastBig.down / lastSmall.down);
        }
        std::printf("shown at scroll value %d (median of %d paired rounds):\n", value, rounds);
        std::printf("  redraw: %8.1f us vs %8.1f us at 302 rows = %.2f x\n", lastBig.redraw, lastSmall.redraw,
                    Median(redraw));
        std::printf("  hover:  %8.1f us vs %8.1f us at 302 rows = %.2f x\n", lastBig.hover, lastSmall.hover,
                    Median(hover));
        std::printf("  Down:   %8.1f us vs %8.1f us at 302 rows = %.2f x\n", lastBig.down, lastSmall.down,
                    Median(down));
    }
    ::close(fd);
    return 0;
}
