#include "colorlist/widget/ColorListWidget.h"

#include "colorlist/widget/ListAccessibility.h"
#include "colorlist/widget/ModelRows.h"
#include "colorlist/platform/PrinterDocument.h"

#include "colorlist/platform/ListFont.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPageRanges>
#include <QPrinter>
#include <QResizeEvent>

#include <algorithm>
#include <limits>
#include <utility>

namespace colorlist {

namespace {

// One printer for all widgets: the engine has a single printer slot, and a
// widget that goes must not take the printer away from the others.
std::weak_ptr<colorlist::PagePrinter>& SharedPrinter()
{
    static std::weak_ptr<colorlist::PagePrinter> printer;
    return printer;
}

// The picture and the bar one pixel apart, as in the workbench's window.
constexpr int SurfaceToBarGap = 1;

} // namespace

ColorListWidget::ColorListWidget(QWidget* parent)
    : QWidget(parent), surface_(new colorlist::PictureBox(this)), scrollBar_(new colorlist::VScrollBar(this))
{
    surface_->setObjectName(QStringLiteral("surface"));
    scrollBar_->setObjectName(QStringLiteral("scrollBar"));
    setFocusProxy(surface_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFont(ListFont());

    list_.SetObjects(*surface_, *scrollBar_);
    list_.SetArray(rows_);
    list_.Start();
    ConnectEvents();
    ExposeListToAccessibility(*surface_, list_);

    surface_->installEventFilter(this);
    scrollBar_->installEventFilter(this);
    list_.List_MouseWheel(true);
    list_.ScrollBar_MouseWheel(true);

    UsePrinter();
    LayOut();
}

ColorListWidget::~ColorListWidget()
{
    LetGoOfModel();
    surface_->removeEventFilter(this);
    scrollBar_->removeEventFilter(this);
    ReleaseWheel();
    ReturnPrinter();
}

ColorList& ColorListWidget::list() { return list_; }
const ColorList& ColorListWidget::list() const { return list_; }
std::vector<std::string>& ColorListWidget::rows() { return rows_; }
const std::vector<std::string>& ColorListWidget::rows() const { return rows_; }
colorlist::PictureBox& ColorListWidget::surface() { return *surface_; }
colorlist::VScrollBar& ColorListWidget::scrollBar() { return *scrollBar_; }
colorlist::PagePrinter& ColorListWidget::printer() { return *printer_; }

void ColorListWidget::setRows(std::vector<std::string> rows)
{
    rows_ = std::move(rows);
    LetGoOfModel();
    updateRows();
}

void ColorListWidget::setRows(std::initializer_list<const char*> rows)
{
    setRows(std::vector<std::string>(rows.begin(), rows.end()));
}

void ColorListWidget::setRows(const QStringList& rows)
{
    std::vector<std::string> texts;
    texts.reserve(size_t(rows.size()));
    for (const QString& row : rows)
        texts.push_back(row.toStdString());
    setRows(std::move(texts));
}

void ColorListWidget::updateRows()
{
    NoteRowCount();
    if (list_.CurrentStyle() >= 0 && list_.CurrentStyle() < list_.StyleCount())
        list_.CurrentStyle(list_.CurrentStyle());
    NoteCurrentRow();
}

void ColorListWidget::NoteRowCount()
{
    const int count = modelRows_ ? int(list_.ItemCount())
                                 : int(std::min<size_t>(rows_.size(), size_t(std::numeric_limits<int>::max())));
    if (count == shownRows_)
        return;
    shownRows_ = count;
    emit rowCountChanged(count);
}

int ColorListWidget::rowCount() const { return shownRows_; }

int ColorListWidget::currentStyle() const { return int(list_.CurrentStyle()); }

void ColorListWidget::setCurrentStyle(int index)
{
    const bool changed = index != currentStyle();
    list_.CurrentStyle(int32_t(index));
    if (changed)
        emit currentStyleChanged(index);
    NoteCurrentRow();
}

QString ColorListWidget::separator() const { return QString::fromStdString(list_.ColsSeparator()); }

void ColorListWidget::setSeparator(const QString& separator)
{
    const std::string text = separator.toStdString();
    if (text == list_.ColsSeparator())
        return;
    list_.ColsSeparator(text);
    if (modelRows_)
        modelRows_->SetSeparator(text);
    list_.Refresh();
    emit separatorChanged(separator);
}

// currentRowChanged comes first of the signals an input raises, so that a
// receiver of hovered, keyDown or scrolled reads the new currentRow.
void ColorListWidget::ConnectEvents()
{
    list_.Click = [this](int32_t row, uint8_t column) { emit clicked(int(row), int(column)); };
    list_.KeyPress = [this](int32_t row) {
        emit keyPressed(int(row));
        emit activated(int(row));
    };
    list_.KeyDown = [this](int32_t row) {
        NoteCurrentRow();
        emit keyDown(int(row));
    };
    list_.MouseMove = [this](int32_t row) {
        NoteCurrentRow();
        emit hovered(int(row));
    };
    list_.Scroll = [this](int32_t top) {
        NoteCurrentRow();
        emit scrolled(int(top));
    };
}

// ---- Current row and scrolling -----------------------------------------

int ColorListWidget::currentRow() const { return int(list_.SelectedIndex()); }

void ColorListWidget::NoteCurrentRow()
{
    const int row = currentRow();
    if (row == currentRow_)
        return;
    currentRow_ = row;
    emit currentRowChanged(row);
}

void ColorListWidget::setCurrentRow(int row)
{
    scrollToRow(row, EnsureVisible);
    if (list_.SelectItem(row))
        NoteCurrentRow();
}

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The scroll value that puts row where hint asks, with p items to a group
// and wholeItems items wholly on the page: the first value that shows the row at
// the bottom, the last that shows it at the top, or the one between that
// brings it nearest the middle. A page shorter than a group shows the row
// from its group's top.
int64_t ScrollValueFor(int64_t row, ColorListWidget::ScrollHint hint, int64_t p, int64_t wholeItems, int64_t value)
{
    const int64_t atTop = row / p;
    const int64_t atBottom = std::min(CeilDiv(row - wholeItems + 1, p), atTop);
    switch (hint) {
    case ColorListWidget::PositionAtTop: return atTop;
    case ColorListWidget::PositionAtBottom: return atBottom;
    case ColorListWidget::PositionAtCenter:
        return std::clamp(FloorDiv(2 * row - (wholeItems - 1) + p, 2 * p), atBottom, atTop);
    case ColorListWidget::EnsureVisible: break;
    }
    return std::clamp(value, atBottom, atTop);
}

} // namespace

void ColorListWidget::scrollToRow(int row, ScrollHint hint)
{
    const int32_t E = list_.ShownItemHeight();
    if (E <= 0 || row < 0 || row >= list_.ItemCount())
        return;
    const int64_t p = KXGRID::StyleAt(list_.CurrentStyle()).GridLineStep;
    if (p == 0)
        return;
    const int64_t wholeItems = std::max(surface_->height() / E, 1);
    const int64_t wanted = ScrollValueFor(row, hint, p, wholeItems, scrollBar_->Value());
    const int64_t value =
        std::clamp<int64_t>(wanted, scrollBar_->Min(), std::max(scrollBar_->Min(), scrollBar_->Max()));
    if (value != scrollBar_->Value())
        scrollBar_->Value(int32_t(value)); // redraws and emits scrolled
}

// Qt reports the second press of a double click as an event of its own,
// between the two clicks; the item under it is the one the clicks name.
void ColorListWidget::ActivateAt(QObject* watched, QEvent* event)
{
    if (watched != surface_ || event->type() != QEvent::MouseButtonDblClick)
        return;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int32_t E = list_.ShownItemHeight();
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() != Qt::LeftButton || E <= 0 || !surface_->rect().contains(at))
        return;
    const int64_t row = int64_t(list_.TopItem()) + at.y() / E;
    if (row >= 0 && row < list_.ItemCount())
        emit activated(int(row));
}

// ---- Model -------------------------------------------------------------

void ColorListWidget::setModel(QAbstractItemModel* model, QList<int> columns)
{
    if (!model) {
        LetGoOfModel();
        updateRows();
        NoteCurrentRow();
        return;
    }
    if (!modelRows_) {
        modelRows_ = std::make_unique<ModelRows>();
        connect(modelRows_.get(), &ModelRows::rowsChanged, this, &ColorListWidget::FollowModel);
    }
    modelRows_->SetSeparator(list_.ColsSeparator());
    modelRows_->SetModel(model, std::move(columns));
    list_.SetRows(*modelRows_);
    updateRows();
    NoteCurrentRow();
}

QAbstractItemModel* ColorListWidget::model() const { return modelRows_ ? modelRows_->Model() : nullptr; }

void ColorListWidget::LetGoOfModel()
{
    if (!modelRows_)
        return;
    list_.SetArray(rows_);
    modelRows_.reset();
}

// The scroll range follows every change of the number of rows; the picture
// only a change on the page.
void ColorListWidget::FollowModel(int first, int last)
{
    NoteRowCount();
    if (TouchesPage(first, last)) {
        list_.Refresh();
    } else if (list_.CurrentStyle() >= 0 && list_.CurrentStyle() < list_.StyleCount()) {
        const int32_t rows = list_.ItemCount();
        const int32_t steps = rows > 0 ? KXGRID::StepCount(list_.CurrentStyle(), rows - 1).value_or(0) : 0;
        if (steps != scrollBar_->Max())
            scrollBar_->Max(steps);
    }
    NoteCurrentRow();
}

// Every slot that begins on the surface is on the page, also those below
// the last row, where inserted rows appear.
bool ColorListWidget::TouchesPage(int first, int last) const
{
    const int32_t E = list_.ShownItemHeight();
    if (E <= 0)
        return true;
    const int64_t top = list_.TopItem();
    const int64_t bottom = top + (int64_t(surface_->height()) + E - 1) / E - 1;
    return first <= bottom && last >= top;
}

// ---- Layout ------------------------------------------------------------

void ColorListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// ---- Font --------------------------------------------------------------

void ColorListWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UseFont();
}

// The surface keeps a font of its own (it is a surface for any owner), so
// the widget's font does not reach it by inheritance: it is handed over.
// Writing the current style again fits the page size and the scroll range
// to the new item height and redraws.
void ColorListWidget::UseFont()
{
    surface_->setFont(font());
    if (printer_)
        printer_->SetFont(font());
    updateRows();
    updateGeometry();
}

void ColorListWidget::LayOut()
{
    const int barWidth = std::min(scrollBar_->sizeHint().width(), width());
    const int surfaceWidth = std::max(width() - barWidth - SurfaceToBarGap, 0);
    surface_->setGeometry(0, 0, surfaceWidth, height());
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
}

QSize ColorListWidget::sizeHint() const
{
    const QFontMetrics metrics(surface_->font());
    return {40 * metrics.averageCharWidth() + scrollBar_->sizeHint().width() + SurfaceToBarGap,
            12 * metrics.height()};
}

QSize ColorListWidget::minimumSizeHint() const
{
    const QFontMetrics metrics(surface_->font());
    return {8 * metrics.averageCharWidth() + scrollBar_->sizeHint().width() + SurfaceToBarGap,
            3 * metrics.height()};
}

// ---- Wheel -------------------------------------------------------------

void ColorListWidget::setListWheelEnabled(bool on)
{
    const bool changed = on != listWheel_;
    listWheel_ = on;
    list_.List_MouseWheel(on);
    if (changed)
        emit listWheelEnabledChanged(on);
}

bool ColorListWidget::isListWheelEnabled() const { return listWheel_; }

void ColorListWidget::setScrollBarWheelEnabled(bool on)
{
    const bool changed = on != scrollBarWheel_;
    scrollBarWheel_ = on;
    list_.ScrollBar_MouseWheel(on);
    if (changed)
        emit scrollBarWheelEnabledChanged(on);
}

bool ColorListWidget::isScrollBarWheelEnabled() const { return scrollBarWheel_; }

// The engine hooks one surface and one scroll bar for the whole program.
// The widget under the wheel takes the hook over, and the wheel event is
// delivered once more so that the hook just installed sees it.
bool ColorListWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A font set on the surface itself becomes the widget's, and so the
    // printer's too: the list has one font.
    if (watched == surface_ && event->type() == QEvent::FontChange && surface_->font() != font())
        setFont(surface_->font());
    ActivateAt(watched, event);
    if (event->type() != QEvent::Wheel || redelivering_ || !TakeWheelFor(watched))
        return QWidget::eventFilter(watched, event);
    redelivering_ = true;
    QCoreApplication::sendEvent(watched, event);
    redelivering_ = false;
    return true;
}

// True when the hook moved to watched just now.
bool ColorListWidget::TakeWheelFor(QObject* watched)
{
    if (watched == surface_ && listWheel_ && !surface_->WheelHooked()) {
        list_.List_MouseWheel(true);
        return surface_->WheelHooked();
    }
    if (watched == scrollBar_ && scrollBarWheel_ && !scrollBar_->WheelHooked()) {
        list_.ScrollBar_MouseWheel(true);
        return scrollBar_->WheelHooked();
    }
    return false;
}

// Unhooking a window that does not hold the hook changes nothing, so another
// widget's hook stays where it is.
void ColorListWidget::ReleaseWheel()
{
    list_.List_MouseWheel(false);
    list_.ScrollBar_MouseWheel(false);
}

// ---- Printer -----------------------------------------------------------

namespace {

// The engine's printer for one call, given back however the call ends.
class PrinterForCall {
public:
    explicit PrinterForCall(KXGRID::Printer& printer) : previous_(KXGRID::CurrentPrinter())
    {
        KXGRID::SetPrinter(&printer);
    }
    ~PrinterForCall() { KXGRID::SetPrinter(previous_); }
    PrinterForCall(const PrinterForCall&) = delete;
    PrinterForCall& operator=(const PrinterForCall&) = delete;

private:
    KXGRID::Printer* previous_;
};

} // namespace

bool ColorListWidget::print(QPrinter& printer)
{
    const int32_t style = list_.CurrentStyle();
    const int64_t rows = list_.ItemCount();
    if (rows == 0 || style < 0 || style >= list_.StyleCount())
        return false;
    // A page range of the print dialog counts pages from 1; nothing past its
    // last page needs laying out.
    const QPageRanges ranges = printer.pageRanges();
    PrinterDocument document(printer, printer_->Font(),
                             [ranges](int page) { return ranges.isEmpty() || ranges.contains(page + 1); });
    {
        PrinterForCall during(document);
        const int64_t perPage = KXGRID::ItemsPerPage(style, list_.RowsRead());
        if (perPage <= 0)
            return false;
        int64_t pages = (rows + perPage - 1) / perPage;
        if (!ranges.isEmpty())
            pages = std::min<int64_t>(pages, ranges.lastPage());
        int32_t top = 0;
        auto count = int32_t(pages);
        list_.PrintPages(top, count);
    }
    return document.Finish();
}

void ColorListWidget::UsePrinter()
{
    printer_ = SharedPrinter().lock();
    if (!printer_) {
        printer_ = std::make_shared<colorlist::PagePrinter>();
        printer_->SetFont(font());
        SharedPrinter() = printer_;
    }
    if (!KXGRID::CurrentPrinter())
        KXGRID::SetPrinter(printer_.get());
}

void ColorListWidget::ReturnPrinter()
{
    if (printer_.use_count() == 1 && KXGRID::CurrentPrinter() == printer_.get())
        KXGRID::SetPrinter(nullptr);
    printer_.reset();
}

} // namespace colorlist
