// What one user action costs as the list grows: a redraw, one hover move onto
// another item and one Down key at the page edge, with the workbench's 302
// rows and with a million. Both lists show the same page (scrolled to the
// same group, in demo style 0), so any difference comes from the row count
// alone.
#include "ListBenchmarks.h"
#include "ListOnPicture.h"
#include "SampleRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace bench {
namespace {

constexpr int32_t SmallRows = 302;
constexpr int32_t BigRows = 1'000'000;
constexpr int32_t Style = 0;
// Away from the top, so that no first-group band is drawn, and low enough
// that a full page of the small list follows.
constexpr int32_t TopValue = 100;
// A point inside the first column, away from any column boundary.
constexpr int PointerX = 40;

// Made when first measured.
std::map<int32_t, std::unique_ptr<ListOnPicture>> lists_;

ListOnPicture& List(int32_t rows)
{
    auto& list = lists_[rows];
    if (!list)
        list = std::make_unique<ListOnPicture>(SampleRows(rows), FullHd);
    return *list;
}

void Redraw(benchmark::State& state, int32_t rows)
{
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    for (auto _ : state)
        list.List().Refresh();
}

// Back and forth between two items, so that every move highlights anew:
// the old slot painted back, the new one painted highlighted.
void Hover(benchmark::State& state, int32_t rows)
{
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    const int ys[2] = {list.SlotY(3), list.SlotY(5)};
    const int64_t before = list.MouseMoves;
    int64_t moves = 0;
    for (auto _ : state)
        list.MoveMouseTo(PointerX, ys[moves++ & 1]);
    if (list.MouseMoves - before != moves)
        state.SkipWithError("a hover move did not highlight a new item");
}

// The selection rests on the last whole slot, so every Down scrolls the list
// by one group, redraws it and highlights the new item there. Every so often
// the list is scrolled back, untimed, so that the page stays full.
void DownAtPageEdge(benchmark::State& state, int32_t rows)
{
    using Clock = std::chrono::steady_clock;
    ListOnPicture& list = List(rows);
    list.ShowStyle(Style, TopValue);
    const int32_t edge = list.LastWholeSlot();
    const int32_t lastTop = std::min(TopValue + 64, SmallRows - edge - 2);
    if (lastTop <= TopValue) {
        state.SkipWithError("the surface holds more items than the small list has");
        return;
    }
    list.MoveMouseTo(PointerX, list.SlotY(edge));
    if (list.List().SelectedSlot() != edge) {
        state.SkipWithError("the pointer did not select the last whole slot");
        return;
    }
    for (auto _ : state) {
        if (list.ScrollBar().Value() >= lastTop)
            list.ScrollTo(TopValue);
        const int32_t value = list.ScrollBar().Value();
        const auto start = Clock::now();
        list.PressKey(Qt::Key_Down);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (list.ScrollBar().Value() != value + 1) {
            state.SkipWithError("Down at the page edge did not scroll one group");
            break;
        }
    }
}

} // namespace

void ReleaseScaleFixtures()
{
    lists_.clear();
}

void RegisterScaleBenchmarks()
{
    for (const int32_t rows : {SmallRows, BigRows}) {
        const std::string suffix = "/rows:" + std::to_string(rows);
        benchmark::RegisterBenchmark(("scale/redraw" + suffix).c_str(), Redraw, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scale/hover" + suffix).c_str(), Hover, rows)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("scale/down_at_edge" + suffix).c_str(), DownAtPageEdge, rows)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace bench
