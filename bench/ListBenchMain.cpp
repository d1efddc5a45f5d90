// The list benchmarks run inside a QApplication on the offscreen platform.
// The workbench's main window is made first: its start-up builds the seven
// demo styles into the engine's style table, so the benchmarks draw the
// real styles, built by the real builders.
#include "ListBenchmarks.h"

#include "app/MainWindow.h"
#include "colorlist/engine/Style.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

using namespace colorlist;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Form1 workbench;
    if (KXGRID::StylesCount() < bench::DemoStyleCount) {
        std::fprintf(stderr, "bench_list: the main window built %d styles, not %d\n",
                     KXGRID::StylesCount(), bench::DemoStyleCount);
        return 1;
    }
    // --check_floor: the floor must draw the list's pixels, or its figures
    // measure another picture.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--check_floor") {
            const int failures = bench::CheckFloorAgainstList();
            bench::ReleaseRedrawFixtures();
            return failures == 0 ? 0 : 1;
        }
    }
    bench::RegisterRedrawBenchmarks();
    bench::RegisterScaleBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::ReleaseRedrawFixtures();
    bench::ReleaseScaleFixtures();
    return 0;
}
