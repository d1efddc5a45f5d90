// The README's sample row file, examples/rows/planets.txt, loaded as a user
// would load it: one row per line, three columns each, shown side by side in
// the first demo style, each column in its own colour.
#include "MainWindowFixture.h"

#include "colorlist/engine/ShownText.h"

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using apptest::ESC;
using apptest::MainWindowFixture;

namespace {

QString SamplePath()
{
    const std::filesystem::path here(__FILE__);
    return QString::fromStdString(
        (here.parent_path().parent_path().parent_path() / "examples" / "rows" / "planets.txt").string());
}

using RowFileSample = MainWindowFixture;

TEST_F(RowFileSample, ShowsEightPlanetsInThreeColumns)
{
    form->AskFileName = [](int16_t) { return SamplePath(); };
    form->Command2_Click();
    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();

    // UTF-8 without a byte order mark: read as such, not as Windows-1251.
    const std::vector<std::string> names = {"Меркурий", "Венера", "Земля", "Марс",
                                            "Юпитер",   "Сатурн", "Уран",  "Нептун"};
    ASSERT_EQ(form->Rows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& row = form->Rows[i];
        SCOPED_TRACE(row);
        EXPECT_EQ(row.substr(0, row.find(ESC)), names[i]);
        EXPECT_EQ(std::count(row.begin(), row.end(), ESC[0]), 2);
    }
    EXPECT_EQ(form->Rows[0], "Меркурий" + ESC + "0.39" + ESC + "88");

    selectStyle(0);
    // The three values with the style's own texts around them, columns
    // joined by a space.
    EXPECT_EQ(KXGRID::ShownText(form->Rows[2], ESC, 0), " Земля  1.00  (365)");

    // On the screen: within the first row, the pixels of each column's colour
    // (0xBBGGRR: dark red, blue, dark green) lie left to right, apart.
    const QImage& image = form->Picture1->PersistentImage();
    const double ratio = image.devicePixelRatio();
    const int rowHeight = int(lineHeight() * ratio);
    struct Span {
        QRgb colour;
        int from = -1, to = -1;
    };
    std::vector<Span> spans = {{qRgb(0x80, 0, 0)}, {qRgb(0, 0, 0xFF)}, {qRgb(0, 0x80, 0)}};
    for (int y = 0; y < rowHeight && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (Span& s : spans)
                if ((image.pixel(x, y) & 0xFFFFFF) == (s.colour & 0xFFFFFF)) {
                    if (s.from < 0 || x < s.from) s.from = x;
                    s.to = std::max(s.to, x);
                }
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(spans[i].from, 0) << "no pixel of column " << i + 1 << "'s colour in the first row";
        if (i > 0) {
            EXPECT_LT(spans[i - 1].to, spans[i].from);
        }
    }
}

} // namespace
