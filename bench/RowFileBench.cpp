// Loading the big row file into rows as the workbench does, against the
// floor that any loader must pay: streaming the same bytes through one
// buffer and counting its line ends. The parse of bytes already in memory is
// timed on its own too.
//
//   bench_rowfile [benchmark flags] [--rowfile=PATH | --lines=N]
#include "BenchArgs.h"
#include "RowFileCache.h"
#include "RowFileSource.h"
#include "colorlist/files/RowFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

using Clock = std::chrono::steady_clock;

std::string RowFilePath;
int32_t ExpectedRows = 0;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Only the load is timed; freeing the rows afterwards is not part of it.
void Load(benchmark::State& state)
{
    size_t rowCount = 0;
    for (auto _ : state) {
        std::vector<std::string> rows;
        const auto start = Clock::now();
        bench::LoadRowFile(RowFilePath, rows);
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

void StreamAndCount(benchmark::State& state)
{
    size_t lines = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        lines = bench::StreamAndCountLines(RowFilePath);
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
    benchmark::RegisterBenchmark("rowfile/load", Load)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rowfile/parse_only", ParseOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rowfile/stream_count", StreamAndCount)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
