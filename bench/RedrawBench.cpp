// A full redraw of the list (Refresh: clear, then draw into the persistent
// image) on a 1920x1080 picture box, in each demo style, side by side with
// a QTableView showing the same cells; and a page that mixes bold, italic
// and underline against the same page in one plain font.
#include "ListBenchmarks.h"
#include "ListOnPicture.h"
#include "SampleRows.h"
#include "TableViewPeer.h"

#include "engine/Style.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace bench {
namespace {

// The rows the workbench starts with.
constexpr int32_t SampleRowCount = 302;

// Made when first measured.
std::unique_ptr<ListOnPicture> page_;
std::array<std::unique_ptr<TableViewPeer>, DemoStyleCount> peers_;

ListOnPicture& Page()
{
    if (!page_)
        page_ = std::make_unique<ListOnPicture>(SampleRows(SampleRowCount), FullHd);
    return *page_;
}

// Each view holds its own model of the rows.
TableViewPeer& Peer(int32_t StyleIndex)
{
    auto& peer = peers_[StyleIndex];
    if (!peer) {
        ListOnPicture& page = Page();
        page.ShowStyle(StyleIndex, 0);
        peer = std::make_unique<TableViewPeer>(page.Rows(), Separator, StyleIndex,
                                               page.Picture().font(), page.ItemHeight(), FullHd,
                                               page.Picture().PersistentImage().format());
    }
    return *peer;
}

int VisibleItems(ListOnPicture& page)
{
    return page.Picture().height() / page.ItemHeight() + 1;
}

void ColorListRedraw(benchmark::State& state, int32_t StyleIndex)
{
    ListOnPicture& page = Page();
    page.ShowStyle(StyleIndex, 0);
    for (auto _ : state)
        page.List().Refresh();
    state.counters["items"] = VisibleItems(page);
}

void TableViewRedraw(benchmark::State& state, int32_t StyleIndex)
{
    TableViewPeer& peer = Peer(StyleIndex);
    for (auto _ : state)
        peer.Render();
    state.counters["items"] = peer.VisibleRows();
}

// Five columns on one line, each in its own colour; mixed gives each column
// another combination of bold, italic and underline, plain none at all.
int32_t AddFontStyle(bool mixed)
{
    struct Look {
        KXGRID::Color color;
        int16_t bold, italic, underline;
    };
    constexpr int16_t On = KXGRID::True16;
    static constexpr std::array<Look, 5> looks{{
        {0x000080, On, 0, 0},
        {0xFF0000, 0, On, 0},
        {0x008000, 0, 0, On},
        {0x808000, On, On, 0},
        {0x800080, On, On, On},
    }};
    const int32_t index = KXGRID::AddStyle(1, uint8_t(looks.size()));
    KXGRID::SetStyleColors(0xFFFFFF, 0x00FF00, 0xFFFF00, 0x808080, 0xC0C0C0);
    for (size_t c = 0; c < looks.size(); ++c) {
        const Look& l = looks[c];
        KXGRID::SetColumnStyle(uint8_t(c), 0, l.color, mixed ? l.bold : int16_t(0),
                               mixed ? l.italic : int16_t(0), mixed ? l.underline : int16_t(0),
                               " ", " ", 0, 0);
    }
    return index;
}

} // namespace

void ReleaseRedrawFixtures()
{
    for (auto& peer : peers_)
        peer.reset();
    page_.reset();
}

void RegisterRedrawBenchmarks()
{
    for (int32_t s = 0; s < DemoStyleCount; ++s) {
        const std::string style = "/style:" + std::to_string(s);
        benchmark::RegisterBenchmark(("redraw/colorlist" + style).c_str(), ColorListRedraw, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("redraw/qtableview" + style).c_str(), TableViewRedraw, s)
            ->Unit(benchmark::kMillisecond);
    }
    const int32_t mixed = AddFontStyle(true);
    const int32_t plain = AddFontStyle(false);
    benchmark::RegisterBenchmark("redraw/colorlist/mixed_fonts", ColorListRedraw, mixed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("redraw/colorlist/plain_font", ColorListRedraw, plain)
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
