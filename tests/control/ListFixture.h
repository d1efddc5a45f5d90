// A ColorList on the raster fakes, started the way the workbench starts its
// list: separator, objects, rows, styles, current style, Start.
#pragma once

#include "colorlist/control/ColorList.h"
#include "tests/support/FakeSurface.h"
#include "colorlist/engine/StyleTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace colorlist;

namespace listtest {

using KXGRID::Color;

inline constexpr Color Grid = 0xEEEEEE;
inline constexpr Color Hdr = 0xDDDDDD;
inline constexpr Color Sel = 0x00FFFF;
inline constexpr Color Line1 = 0x808080;
inline constexpr Color Line2 = 0x404040;

// Three columns start at these pixels; the fake surface is 400 x 260 with
// 13-pixel text lines, so 20 one-line items fit and slot s starts at 13 s.
inline constexpr int32_t Tab0 = 20;
inline constexpr int32_t Tab1 = 100;
inline constexpr int32_t Tab2 = 200;
inline constexpr int LineHeight = fakes::TextLineHeight;

inline const std::string Sep = "\x1b";

// Row i reads "r<i>", "name<i>", "<i>" and ends with the separator, as the
// workbench's sample rows do.
inline std::vector<std::string> MakeRows(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back("r" + n + Sep + "name" + n + Sep + n + Sep);
    }
    return rows;
}

class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXGRID::ResetStylesForTesting();
        KXGRID::HighlightItem = 0;
        KXGRID::HighlightSlot = 0;
        KXGRID::SetPrinter(&printer);
    }

    void TearDown() override
    {
        list.List_MouseWheel(false);
        list.ScrollBar_MouseWheel(false);
        KXGRID::SetPrinter(nullptr);
    }

    // A style of three columns at Tab0, Tab1 and Tab2; with secondLine the
    // middle column starts a second text line of the item.
    int32_t AddThreeColumnStyle(uint8_t step, bool secondLine = false,
                                const std::string& before = {})
    {
        list.CreateStyle(step, 3);
        list.AddStyleColors(Grid, Hdr, Sel, Line1, Line2);
        list.AddItemStyle(0, false, 0x000080, true, false, false, before, {}, Tab0);
        list.AddItemStyle(1, secondLine, 0x008000, false, true, false, {}, {}, Tab1);
        list.AddItemStyle(2, false, 0x800000, false, false, true, {}, {}, Tab2, 1);
        return list.CurrentStyle();
    }

    // Binds, fills, builds one style and starts, leaving the list drawn at
    // scroll value 0 with the scroll bar's maximum at the style's step count.
    void ShowList(int count = 302, uint8_t step = 4, bool secondLine = false)
    {
        list.ColsSeparator(Sep);
        list.SetObjects(pic, bar);
        list.SetArray(rows);
        rows = MakeRows(count);
        AddThreeColumnStyle(step, secondLine);
        list.CurrentStyle(0);
        list.Start();
    }

    void RecordEvents()
    {
        list.KeyPress = [this](int32_t i) { log.push_back("KeyPress " + std::to_string(i)); };
        list.KeyDown = [this](int32_t i) { log.push_back("KeyDown " + std::to_string(i)); };
        list.Click = [this](int32_t i, uint8_t c) {
            log.push_back("Click " + std::to_string(i) + " " + std::to_string(c));
        };
        list.MouseMove = [this](int32_t i) { log.push_back("MouseMove " + std::to_string(i)); };
        list.Scroll = [this](int32_t t) { log.push_back("Scroll " + std::to_string(t)); };
    }

    // The platform's notifications, as the surface reports them.
    void Key(int16_t code) { pic.events->OnKeyDown(code, 0); }
    void Type(int16_t ch) { pic.events->OnKeyPress(ch); }
    void Press(int16_t button, float x, float y) { pic.events->OnMouseDown(button, 0, x, y); }
    void Move(int16_t button, float x, float y) { pic.events->OnMouseMove(button, 0, x, y); }
    void Release(int16_t button, float x, float y) { pic.events->OnMouseUp(button, 0, x, y); }
    // The pointer resting on a slot, away from every column boundary.
    void Hover(int slot) { Move(0, 300, float(slot * LineHeight + 1)); }

    fakes::FakeSurface pic{400, 260};
    fakes::FakeScrollBar bar;
    fakes::FakePrinter printer;
    std::vector<std::string> rows;
    std::vector<std::string> log;
    // Last, so that it lets go of the fakes before they are destroyed.
    ColorList list;
};

} // namespace listtest
