// The list over a row source that is not an array: a fake of ten million
// rows made on demand, which fails the test when a row is read that the list
// neither shows, measures (row 0 gives the line height) nor prints.
#include "ListFixture.h"

#include "colorlist/control/RowSource.h"
#include "colorlist/engine/KXGRID.h"

#include <set>

using namespace listtest;

namespace {

class CountingRows final : public RowSource {
public:
    explicit CountingRows(size_t count) : count_(count) {}

    size_t Count() const override { return count_; }
    std::string_view Row(size_t index) const override
    {
        ++reads;
        if (index >= count_)
            ADD_FAILURE() << "row " << index << " read past the " << count_ << " rows";
        else if (index != 0 && !allowed.count(index))
            ADD_FAILURE() << "row " << index << " read, neither shown nor printed";
        read.insert(index);
        // One buffer for every call: a caller that keeps a row past the next
        // read sees the next row's text in it.
        const std::string n = std::to_string(index);
        buffer_ = "r" + n + Sep + "name" + n + Sep + n + Sep;
        return buffer_;
    }
    uint64_t Version() const override { return version; }

    void Allow(size_t first, size_t last)
    {
        for (size_t i = first; i <= last && i < count_; ++i) allowed.insert(i);
    }
    void Grow(size_t count) { count_ = count; }

    mutable size_t reads = 0;
    mutable std::set<size_t> read;
    std::set<size_t> allowed;
    uint64_t version = 0;

private:
    size_t count_;
    mutable std::string buffer_;
};

constexpr size_t Many = 10'000'000;
constexpr int Slots = 20; // one-line items on the 260-pixel fake surface

class ListOverASource : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        list.ColsSeparator(Sep);
        list.SetObjects(pic, bar);
        list.SetRows(source);
        AddThreeColumnStyle(4);
        source.Allow(0, Slots);
        list.CurrentStyle(0);
        list.Start();
    }

    // The page at scroll value v may be read.
    void AllowPageAt(int32_t v) { source.Allow(size_t(v) * 4, size_t(v) * 4 + Slots); }

    bool Drawn(const std::string& text) const
    {
        for (const auto& r : pic.runs)
            if (r.text == text) return true;
        return false;
    }

    CountingRows source{Many};
};

TEST_F(ListOverASource, DrawsScrollsAndHitsReadingOnlyTheRowsOnThePage)
{
    EXPECT_EQ(list.ItemCount(), int32_t(Many));
    EXPECT_EQ(bar.max, int32_t(Many / 4));
    EXPECT_TRUE(Drawn("r0"));
    EXPECT_TRUE(Drawn("name19"));

    struct Case {
        const char* name;
        int32_t value;
    };
    const Case scrolls[] = {{"one step down", 1}, {"far down", 1'234'567}, {"a few steps back", 1'234'560}, {"the last page", int32_t(Many / 4 - 1)}};
    for (const Case& c : scrolls) {
        SCOPED_TRACE(c.name);
        AllowPageAt(c.value);
        source.read.clear();
        pic.runs.clear();
        bar.Value(c.value);
        const std::string top = "r" + std::to_string(size_t(c.value) * 4);
        EXPECT_TRUE(Drawn(top) || source.read.count(size_t(c.value) * 4)) << top;
        // The page left may be measured to see whether its pixels can move.
        EXPECT_LE(source.read.size(), size_t(2 * Slots + 4));
    }

    // Hover and click on the page read the rows under the pointer only.
    const size_t top = size_t(list.TopItem());
    source.reads = 0;
    Hover(2);
    Release(1, 300, float(2 * LineHeight + 1));
    EXPECT_LE(source.reads, size_t(8));
    EXPECT_EQ(list.SelectedIndex(), int32_t(top + 2));

    // What the tool tip and the row editor take: that row alone.
    source.read.clear();
    EXPECT_EQ(list.RowText(int32_t(top + 2)), "r" + std::to_string(top + 2) + Sep + "name" + std::to_string(top + 2) + Sep + std::to_string(top + 2) + Sep);
    EXPECT_EQ(list.ShownItemText(int32_t(top + 3)).empty(), false);
    EXPECT_EQ(source.read, (std::set<size_t>{top + 2, top + 3}));
    EXPECT_EQ(list.RowText(int32_t(Many)), "");
}

TEST_F(ListOverASource, KeysMoveOverTheSourceAndPrintingReadsThePrintedRowsOnly)
{
    // End goes to the last row, reading the last page only.
    source.Allow(Many - Slots - 4, Many - 1);
    Hover(0);
    Key(35);
    EXPECT_EQ(list.SelectedIndex(), int32_t(Many - 1));
    source.Allow(Many - Slots - 8, Many - 1);
    Key(38);
    EXPECT_EQ(list.SelectedIndex(), int32_t(Many - 2));

    source.allowed.clear();
    source.Allow(5'000'000, 5'000'003);
    source.read.clear();
    int32_t top = 5'000'000, count = 3;
    list.PrintLines(top, count);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.Texts(0).at(0), "r5000000");
    source.read.erase(0);
    EXPECT_EQ(source.read, (std::set<size_t>{5'000'000, 5'000'001, 5'000'002, 5'000'003}));
}

TEST_F(ListOverASource, AnEditIsKeptOverTheSourceAndARowOfAnotherVersionIsDrawnAnew)
{
    ASSERT_TRUE(list.EditRow(3, "edited" + Sep + "row" + Sep));
    EXPECT_FALSE(list.EditRow(int32_t(Many), "past the end"));
    EXPECT_FALSE(list.EditRow(-1, "before the start"));
    EXPECT_EQ(list.RowText(3), "edited" + Sep + "row" + Sep);
    EXPECT_EQ(list.RowText(4).substr(0, 2), "r4");
    EXPECT_EQ(list.ItemCount(), int32_t(Many));
    pic.runs.clear();
    list.Refresh();
    EXPECT_TRUE(Drawn("edited"));
    EXPECT_FALSE(Drawn("r3"));

    // A source that grows (a file still being read) widens the scroll range
    // at the next refresh.
    source.Grow(Many + 400);
    list.Refresh();
    EXPECT_EQ(bar.max, int32_t((Many + 400) / 4));

    // Binding an array forgets the edits and reads the array as before.
    rows = MakeRows(30);
    list.SetArray(rows);
    list.CurrentStyle(0);
    EXPECT_EQ(list.RowText(3), rows[3]);
    ASSERT_TRUE(list.EditRow(3, "in the array"));
    EXPECT_EQ(rows[3], "in the array");
}

TEST(EditedRowsOverASource, ChangesItsVersionWithEveryEditAndEveryChangeOfTheBase)
{
    CountingRows base(10);
    base.Allow(0, 9);
    EditedRows edited(base);
    const uint64_t start = edited.Version();
    ASSERT_TRUE(edited.Edit(2, "two"));
    const uint64_t afterEdit = edited.Version();
    EXPECT_NE(afterEdit, start);
    base.version = 7;
    EXPECT_NE(edited.Version(), afterEdit);
    EXPECT_EQ(edited.Row(2), "two");
    EXPECT_EQ(edited.Row(1).substr(0, 2), "r1");
    EXPECT_EQ(edited.EditCount(), 1u);
}

} // namespace
