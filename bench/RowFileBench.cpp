// Loading the big row file into rows, against the limit that any loader
// must pay: reading the same bytes and finding its line ends. The parse of
// bytes already in memory is timed on its own too.
//
//   bench_rowfile [benchmark flags] [--rowfile=PATH | --lines=N]
#include "BenchArgs.h"
#include "RowFileCache.h"
#include "files/RowFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string RowFilePath;
int32_t ExpectedRows = 0;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Only the load is timed; freeing the rows afterwards is not part of it.
void Parse(benchmark::State& state)
{
    size_t rowCount = 0;
    for (auto _ : state) {
        std::vector<std::string> rows;
        const auto start = Clock::now();
        const platform::FileBytes bytes = bench::ReadLikeTheWorkbench(RowFilePath);
        RowFile::Parse(bytes.View(), rows);
        state.SetIterationTime(SecondsSince(start));
        rowCount = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (ExpectedRows > 0 && rowCount != static_cast<size_t>(ExpectedRows))
        state.SkipWithError("the row file did not give one row per line");
    state.counters["rows"] = static_cast<double>(rowCount);
}

// The reader alone, on bytes already in memory: what parsing costs apart
// from reading the file, which the figure above includes.
void ParseOnly(benchmark::State& state)
{
    const std::string bytes = bench::ReadWholeFile(RowFilePath);
    size_t rowCount = 0;
    for (auto _ : state) {
        std::vector<std::string> rows;
        const auto start = Clock::now();
        RowFile::Parse(bytes, rows);
        state.SetIterationTime(SecondsSince(start));
        rowCount = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (ExpectedRows > 0 && rowCount != static_cast<size_t>(ExpectedRows))
        state.SkipWithError("the row file did not give one row per line");
    state.counters["rows"] = static_cast<double>(rowCount);
}

void ReadAndCountLines(benchmark::State& state)
{
    size_t lines = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const platform::FileBytes bytes = bench::ReadLikeTheWorkbench(RowFilePath);
        const std::string_view view = bytes.View();
        lines = static_cast<size_t>(std::count(view.begin(), view.end(), '\n'));
        state.SetIterationTime(SecondsSince(start));
        benchmark::DoNotOptimize(lines);
    }
    state.counters["rows"] = static_cast<double>(lines);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    try {
        if (auto path = bench::OptionValue(argc, argv, "rowfile")) {
            RowFilePath = *path;
        } else {
            const auto lines = bench::OptionValue(argc, argv, "lines");
            ExpectedRows = lines ? std::stoi(*lines) : 1'000'000;
            RowFilePath = bench::CachedRowFile(ExpectedRows);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_rowfile: %s\n", e.what());
        return 2;
    }
    benchmark::RegisterBenchmark("rowfile/parse", Parse)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rowfile/parse_only", ParseOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rowfile/read_count", ReadAndCountLines)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
