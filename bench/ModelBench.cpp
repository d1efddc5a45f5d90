// A million rows shown from a Qt model against the same million rows in a
// vector, on the list widget offscreen: a full redraw, a scroll by one group
// and a hover from one item to the next, each in both. The model is a
// QStringListModel and a table model that makes its cells on demand, both
// shown through ColorListWidget::setModel.
#include "colorlist/widget/ColorListWidget.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QMouseEvent>
#include <QStringListModel>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

constexpr int RowCount = 1'000'000;

std::string RowText(int i)
{
    return "Город " + std::to_string(i) + "|" + std::to_string(i * 37 % 100000) + "|" + std::to_string(i % 997);
}

// Cells made when asked for, as a database cursor or a generated table
// would hand them out.
class MadeRows : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : RowCount; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const int i = index.row();
        switch (index.column()) {
        case 0: return QStringLiteral("Город %1").arg(i);
        case 1: return QString::number(i * 37 % 100000);
        default: return QString::number(i % 997);
        }
    }
};

enum class Source { Vector, StringListModel, MadeModel };

struct Fixture {
    std::vector<std::string> rows;
    std::unique_ptr<QStringListModel> strings;
    std::unique_ptr<MadeRows> made;
    std::unique_ptr<ColorListWidget> views[3];
};

Fixture* fixture = nullptr;

int Style()
{
    static int index = -1;
    if (index < 0) {
        ColorList scratch;
        scratch.CreateStyle(2, 3);
        scratch.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
        scratch.AddItemStyle(0, false, 0x800000, true, false, false);
        scratch.AddItemStyle(1, false, 0x008000, false, false, false, "", " км", 240);
        scratch.AddItemStyle(2, false, 0x000080, false, true, false, "[", "]", 400);
        index = scratch.CurrentStyle();
    }
    return index;
}

ColorListWidget& View(Source source)
{
    if (!fixture) {
        fixture = new Fixture;
        fixture->rows.reserve(RowCount);
        QStringList strings;
        strings.reserve(RowCount);
        for (int i = 0; i < RowCount; ++i) {
            fixture->rows.push_back(RowText(i));
            strings << QString::fromStdString(fixture->rows.back());
        }
        fixture->strings = std::make_unique<QStringListModel>(strings);
        fixture->made = std::make_unique<MadeRows>();
    }
    auto& view = fixture->views[int(source)];
    if (!view) {
        view = std::make_unique<ColorListWidget>();
        view->setSeparator(QStringLiteral("|"));
        view->setCurrentStyle(Style());
        view->resize(800, 600);
        view->show();
        switch (source) {
        case Source::Vector: view->setRows(fixture->rows); break;
        case Source::StringListModel: view->setModel(fixture->strings.get()); break;
        case Source::MadeModel: view->setModel(fixture->made.get()); break;
        }
        view->scrollBar().Value(RowCount / 4); // the middle of the rows
    }
    return *view;
}

void Redraw(benchmark::State& state, Source source)
{
    ColorListWidget& view = View(source);
    for (auto _ : state) {
        view.list().Refresh();
        view.surface().PersistentImage(); // drawn into the image when asked
    }
}

// Down by one group and back, as the wheel or the bar's arrow scrolls.
void Scroll(benchmark::State& state, Source source)
{
    ColorListWidget& view = View(source);
    const int32_t start = view.scrollBar().Value();
    bool down = true;
    for (auto _ : state) {
        view.scrollBar().Value(down ? start + 1 : start);
        down = !down;
    }
}

// The pointer from the third item to the fourth and back.
void Hover(benchmark::State& state, Source source)
{
    ColorListWidget& view = View(source);
    const int height = int(view.list().ShownItemHeight());
    const QPointF points[] = {{30.0, 2.5 * height}, {30.0, 3.5 * height}};
    int which = 0;
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, points[which], view.surface().mapToGlobal(points[which]), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view.surface(), &move);
        which = 1 - which;
    }
}

void Register()
{
    const struct {
        const char* name;
        Source source;
    } sources[] = {{"vector", Source::Vector},
                   {"QStringListModel", Source::StringListModel},
                   {"made_model", Source::MadeModel}};
    for (const auto& s : sources) {
        const Source source = s.source;
        benchmark::RegisterBenchmark((std::string("Redraw/") + s.name).c_str(),
                                     [source](benchmark::State& state) { Redraw(state, source); });
        benchmark::RegisterBenchmark((std::string("ScrollOneGroup/") + s.name).c_str(),
                                     [source](benchmark::State& state) { Scroll(state, source); });
        benchmark::RegisterBenchmark((std::string("Hover/") + s.name).c_str(),
                                     [source](benchmark::State& state) { Hover(state, source); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete fixture; // the widgets before the application
    return 0;
}
