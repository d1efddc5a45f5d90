#include "colorlist/widget/ColorListWidget.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"
#include "colorlist/platform/ListFont.h"

#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QHBoxLayout>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace colorlist;

using colorlist::ColorListWidget;

namespace {

std::vector<std::string> Planets()
{
    return {"Mercury|0.39|88", "Venus|0.72|225", "Earth|1|365",      "Mars|1.52|687",
            "Jupiter|5.2|4333", "Saturn|9.58|10759", "Uranus|19.2|30687", "Neptune|30.05|60190"};
}

// One item a group, three columns at 0, 120 and 200 pixels.
void ShowPlanets(ColorListWidget& view)
{
    ColorList& list = view.list();
    list.ColsSeparator("|");
    list.CreateStyle(1, 3);
    list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    list.AddItemStyle(0, false, 0x800000, true, false, false);
    list.AddItemStyle(1, false, 0x008000, false, false, false, "", " AU", 120);
    list.AddItemStyle(2, false, 0x000080, false, false, false, "", " days", 200);
    view.setRows(Planets());
}

// The middle of an item's slot on the surface.
QPoint RowPoint(ColorListWidget& view, int row, int x = 20)
{
    const int height = int(view.list().ShownItemHeight());
    return {x, (row - int(view.list().TopItem())) * height + height / 2};
}

void Wheel(QWidget* target, int angle)
{
    const QPointF at(5, 5);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Every signal of a widget as a line, in the order they arrive.
struct SignalLog {
    std::vector<std::string> lines;
    explicit SignalLog(ColorListWidget& view)
    {
        QObject::connect(&view, &ColorListWidget::clicked, [this](int row, int column) {
            lines.push_back("clicked " + std::to_string(row) + " " + std::to_string(column));
        });
        QObject::connect(&view, &ColorListWidget::keyPressed,
                         [this](int row) { lines.push_back("keyPressed " + std::to_string(row)); });
        QObject::connect(&view, &ColorListWidget::keyDown,
                         [this](int row) { lines.push_back("keyDown " + std::to_string(row)); });
        QObject::connect(&view, &ColorListWidget::hovered,
                         [this](int row) { lines.push_back("hovered " + std::to_string(row)); });
        QObject::connect(&view, &ColorListWidget::scrolled,
                         [this](int top) { lines.push_back("scrolled " + std::to_string(top)); });
    }
};

class ColorListWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { KXGRID::ResetStylesForTesting(); }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

TEST_F(ColorListWidgetTest, ReleaseOnTheFourthRowIsClickedWithTheColumnUnderThePointer)
{
    ColorListWidget view;
    view.resize(320, 200);
    ShowPlanets(view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_GT(view.list().ShownItemHeight(), 0);

    SignalLog log(view);
    struct Case {
        int x;
        int column;
    } cases[] = {{20, 1}, {150, 2}, {250, 3}};
    for (const auto& c : cases) {
        log.lines.clear();
        QTest::mouseClick(&view.surface(), Qt::LeftButton, Qt::NoModifier, RowPoint(view, 3, c.x));
        EXPECT_EQ(log.lines, std::vector<std::string>{"clicked 3 " + std::to_string(c.column)}) << "x " << c.x;
    }

    // The right button and a release below the last row click nothing.
    log.lines.clear();
    QTest::mouseClick(&view.surface(), Qt::RightButton, Qt::NoModifier, RowPoint(view, 3));
    view.resize(320, 400);
    QTest::mouseClick(&view.surface(), Qt::LeftButton, Qt::NoModifier, RowPoint(view, 10));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(ColorListWidgetTest, SignalsComeAtOnceAndInTheControlsOrder)
{
    ColorListWidget view;
    ShowPlanets(view);
    // Room for three items: the fourth Down scrolls.
    view.resize(320, int(view.list().ShownItemHeight()) * 3 + 2);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    SignalLog log(view);

    QTest::mouseMove(&view.surface(), RowPoint(view, 1));
    EXPECT_EQ(log.lines, std::vector<std::string>{"hovered 1"});

    log.lines.clear();
    view.surface().setFocus();
    QTest::keyClick(&view.surface(), Qt::Key_Down);
    QTest::keyClick(&view.surface(), Qt::Key_Down);
    QTest::keyClick(&view.surface(), Qt::Key_Return);
    // At the bottom of the page the list scrolls first, then reports the key;
    // Enter goes down as every key does before it is typed.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"keyDown 2", "scrolled 1", "keyDown 3", "keyDown 3",
                                                   "keyPressed 3"}));

    log.lines.clear();
    view.scrollBar().setValue(4);
    EXPECT_EQ(log.lines, std::vector<std::string>{"scrolled 4"});
}

TEST_F(ColorListWidgetTest, TheWheelWorksOutOfTheBoxAndIsLetGoOnDestruction)
{
    {
        ColorListWidget view;
        ShowPlanets(view);
        view.resize(320, int(view.list().ShownItemHeight()) * 3 + 2);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        SignalLog log(view);

        Wheel(&view.surface(), -120);
        Wheel(&view.scrollBar(), -120);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"keyDown 1", "scrolled 1"}));
        EXPECT_EQ(view.scrollBar().value(), 1);

        log.lines.clear();
        view.setListWheelEnabled(false);
        Wheel(&view.surface(), -120);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(KXGRID::ListWnd, nullptr);
        EXPECT_EQ(KXGRID::ScrollWnd, view.scrollBar().hWnd());
    }
    EXPECT_EQ(KXGRID::ListWnd, nullptr);
    EXPECT_EQ(KXGRID::ScrollWnd, nullptr);
}

TEST_F(ColorListWidgetTest, WidgetsSideBySideEachAnswerTheirOwnMouseWheelAndPrinter)
{
    ASSERT_EQ(KXGRID::CurrentPrinter(), nullptr);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new ColorListWidget;
    auto* right = new ColorListWidget;
    layout->addWidget(left);
    layout->addWidget(right);
    ShowPlanets(*left);
    // The style table is shared: the right list shows the same style by its index.
    right->list().ColsSeparator("|");
    right->setRows({"Ceres|2.77|1680", "Pluto|39.5|90560", "Eris|67.7|203830", "Makemake|45.8|111845"});
    right->list().CurrentStyle(0);
    window.resize(700, 250);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GT(left->width(), 200);
    EXPECT_GT(right->x(), left->x() + left->width() - 1);

    SignalLog leftLog(*left), rightLog(*right);
    QTest::mouseClick(&left->surface(), Qt::LeftButton, Qt::NoModifier, RowPoint(*left, 3));
    QTest::mouseClick(&right->surface(), Qt::LeftButton, Qt::NoModifier, RowPoint(*right, 2, 150));
    EXPECT_EQ(leftLog.lines, std::vector<std::string>{"clicked 3 1"});
    EXPECT_EQ(rightLog.lines, std::vector<std::string>{"clicked 2 2"});

    // The one program-wide hook follows the wheel from list to list.
    leftLog.lines.clear();
    rightLog.lines.clear();
    Wheel(&left->surface(), -120);
    Wheel(&right->surface(), -120);
    Wheel(&left->surface(), 120);
    EXPECT_EQ(leftLog.lines, (std::vector<std::string>{"keyDown 1", "keyDown 0"}));
    EXPECT_EQ(rightLog.lines, std::vector<std::string>{"keyDown 1"});
    Wheel(&right->scrollBar(), -120);
    EXPECT_EQ(right->scrollBar().value(), 1);
    EXPECT_EQ(left->scrollBar().value(), 0);

    // One printer for both, kept by the engine until the last widget goes.
    EXPECT_EQ(&left->printer(), &right->printer());
    EXPECT_EQ(KXGRID::CurrentPrinter(), &left->printer());
    delete left;
    EXPECT_EQ(KXGRID::CurrentPrinter(), &right->printer());
    rightLog.lines.clear();
    Wheel(&right->surface(), -120);
    // The bar moved the top by one, so the selection is one further down too.
    EXPECT_EQ(rightLog.lines, std::vector<std::string>{"keyDown 3"});
    delete right;
    EXPECT_EQ(KXGRID::CurrentPrinter(), nullptr);
    EXPECT_EQ(KXGRID::ListWnd, nullptr);
    EXPECT_EQ(KXGRID::ScrollWnd, nullptr);
}

TEST_F(ColorListWidgetTest, LaysOutTheSurfaceWithTheScrollBarOnItsRight)
{
    ColorListWidget view;
    const QSize hint = view.sizeHint();
    EXPECT_GT(hint.width(), view.minimumSizeHint().width());
    EXPECT_GT(hint.height(), view.minimumSizeHint().height());

    view.resize(300, 180);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int bar = view.scrollBar().width();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(view.surface().geometry(), QRect(0, 0, 300 - bar - 1, 180));
    EXPECT_EQ(view.scrollBar().geometry(), QRect(300 - bar, 0, bar, 180));

    // Too narrow for both: nothing gets a negative size.
    view.resize(4, 10);
    QApplication::processEvents();
    ASSERT_EQ(view.width(), 4);
    EXPECT_GE(view.surface().width(), 0);
    EXPECT_LE(view.scrollBar().geometry().right(), 3);
}

TEST_F(ColorListWidgetTest, ChangedRowsGetTheirScrollRangeOnUpdate)
{
    ColorListWidget view;
    view.resize(320, 100);
    ShowPlanets(view);
    EXPECT_EQ(view.scrollBar().maximum(), 7);

    view.rows().resize(3);
    view.updateRows();
    EXPECT_EQ(view.scrollBar().maximum(), 2);

    // Rows without a style show nothing and change no range.
    KXGRID::ResetStylesForTesting();
    view.setRows(Planets());
    EXPECT_EQ(view.scrollBar().maximum(), 2);
}

// The reported fault: pointer to the left list's row 6, the right list's
// row 5, the left list's row 5 left the left band on row 6 and sent no
// hovered(5). Three lists, every order of three moves over rows 5 and 6 of
// each: each move onto a row other than the one the band is on sends
// hovered from that list alone, and the band shows there and nowhere else.
TEST_F(ColorListWidgetTest, HoverAndBandFollowThePointerAcrossThreeListsInAnyOrder)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    ColorListWidget* views[3];
    std::unique_ptr<SignalLog> logs[3];
    for (int i = 0; i < 3; ++i) {
        views[i] = new ColorListWidget;
        layout->addWidget(views[i]);
        ShowPlanets(*views[i]);
        logs[i] = std::make_unique<SignalLog>(*views[i]);
    }
    window.resize(900, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Spot {
        int view, row;
        bool operator==(const Spot&) const = default;
    };
    std::vector<Spot> spots;
    for (int v = 0; v < 3; ++v)
        for (int row : {5, 6})
            spots.push_back({v, row});
    const QColor band(0x00, 0xFF, 0xFF), background(Qt::white); // the style's 0xFFFF00 and 0xFFFFFF
    auto colourAt = [&](const Spot& s) {
        const QImage& image = views[s.view]->surface().PersistentImage();
        const QPointF at = QPointF(RowPoint(*views[s.view], s.row, 100)) * image.devicePixelRatio();
        return image.pixelColor(at.toPoint());
    };

    for (const Spot& a : spots)
        for (const Spot& b : spots)
            for (const Spot& c : spots) {
                // A redraw of every list forgets where the band was, and the
                // pointer starts on the window's margin, over no list.
                for (ColorListWidget* view : views)
                    view->updateRows();
                QTest::mouseMove(&window, QPoint(2, 2));
                std::optional<Spot> shown;
                std::string path;
                int x = 20;
                for (const Spot& to : {a, b, c}) {
                    x += 10; // a move to the very same point would not reach the list
                    path += " -> " + std::to_string(to.view) + ":" + std::to_string(to.row);
                    for (auto& log : logs)
                        log->lines.clear();
                    QTest::mouseMove(&views[to.view]->surface(), RowPoint(*views[to.view], to.row, x));
                    for (int v = 0; v < 3; ++v) {
                        const bool moved = v == to.view && shown != to;
                        EXPECT_EQ(logs[v]->lines, moved ? std::vector<std::string>{"hovered " + std::to_string(to.row)}
                                                        : std::vector<std::string>{})
                            << path << " list " << v;
                    }
                    shown = to;
                    for (const Spot& s : spots)
                        ASSERT_EQ(colourAt(s), s == to ? band : background)
                            << path << ": list " << s.view << " row " << s.row;
                }
            }
}

// The output of one of poppler's tools on a PDF file, or nothing when the
// tool is not installed.
std::optional<QString> PdfTool(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
        return QString();
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The sizes of the fonts text is set in on the PDF's pages, in points.
std::vector<double> PrintedFontSizes(const QString& pdf)
{
    std::vector<double> sizes;
    const auto xml = PdfTool(QStringLiteral("pdftohtml"),
                             {"-xml", "-i", "-zoom", "1", "-stdout", "-q", pdf});
    static const QRegularExpression fontspec(QStringLiteral("<fontspec [^>]*size=\"([0-9.]+)\""));
    for (auto it = fontspec.globalMatch(xml.value_or(QString())); it.hasNext();)
        sizes.push_back(it.next().captured(1).toDouble());
    return sizes;
}

// The widget's font is the list's font: setFont reaches the surface, the item
// height, the page size and the printed pages.
TEST_F(ColorListWidgetTest, TheWidgetsFontIsTheListsOnScreenAndOnPaper)
{
    ColorListWidget view;
    view.resize(320, 300);
    ShowPlanets(view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.font(), ListFont());
    EXPECT_EQ(view.surface().font(), view.font());
    EXPECT_EQ(view.printer().Font(), view.font());
    const int smallItem = view.list().ShownItemHeight();

    QFont big(QStringLiteral("DejaVu Serif"));
    big.setPointSizeF(20);
    view.setFont(big);
    EXPECT_EQ(view.font(), big);
    EXPECT_EQ(view.surface().font(), big);
    EXPECT_EQ(view.printer().Font(), big);
    const int bigItem = view.list().ShownItemHeight();
    EXPECT_EQ(bigItem, QFontMetrics(big, &view.surface()).height());
    EXPECT_GT(bigItem, smallItem);
    // The page is as many whole items as fit now, and the pointer finds the
    // item by the new height.
    EXPECT_EQ(view.scrollBar().pageStep(), view.surface().height() / bigItem);
    SignalLog log(view);
    QTest::mouseMove(&view.surface(), RowPoint(view, 4));
    EXPECT_EQ(log.lines, std::vector<std::string>{"hovered 4"});

    // A font set on the surface becomes the widget's and the printer's.
    QFont small = ListFont();
    small.setPointSizeF(7);
    view.surface().setFont(small);
    EXPECT_EQ(view.font(), small);
    EXPECT_EQ(view.printer().Font(), small);
    EXPECT_LT(view.list().ShownItemHeight(), smallItem);
    view.setFont(big);

    // The widgets' printer goes to the print system's default printer, and a
    // print queue makes its own PDF of the job (cups-pdf sets the text in
    // fonts of its own). So the page is printed through the engine by a
    // printer like it that writes its own file, in the font the widget gave
    // its printer.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PagePrinter pdfPrinter(PagePrinter::Output::PdfFiles);
    pdfPrinter.SetPdfFolder(folder.path());
    pdfPrinter.SetFont(view.printer().Font());
    KXGRID::SetPrinter(&pdfPrinter);
    int32_t top = 0;
    view.list().PrintPages(top);
    KXGRID::SetPrinter(&view.printer());
    ASSERT_EQ(pdfPrinter.WrittenFiles().size(), 1u);
    const QString pdf = pdfPrinter.WrittenFiles().front();
    const auto fonts = PdfTool(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts) << "pdffonts (poppler-utils) is not installed";
    EXPECT_TRUE(fonts->contains(QStringLiteral("DejaVuSerif"))) << fonts->toStdString();
    const std::vector<double> sizes = PrintedFontSizes(pdf);
    ASSERT_FALSE(sizes.empty()) << "pdftohtml found no text";
    for (double size : sizes)
        EXPECT_NEAR(size, big.pointSizeF(), 1.0) << "printed at " << size << " pt";
}

} // namespace
