#include "colorlist/widget/ColorListWidget.h"

#include "colorlist/widget/ListAccessibility.h"

#include "colorlist/platform/ListFont.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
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
    if (list_.CurrentStyle() < 0 || list_.CurrentStyle() >= list_.StyleCount())
        return;
    list_.CurrentStyle(list_.CurrentStyle());
}

void ColorListWidget::NoteRowCount()
{
    const int count = int(std::min<size_t>(rows_.size(), size_t(std::numeric_limits<int>::max())));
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
}

QString ColorListWidget::separator() const { return QString::fromStdString(list_.ColsSeparator()); }

void ColorListWidget::setSeparator(const QString& separator)
{
    const std::string text = separator.toStdString();
    if (text == list_.ColsSeparator())
        return;
    list_.ColsSeparator(text);
    list_.Refresh();
    emit separatorChanged(separator);
}

void ColorListWidget::ConnectEvents()
{
    list_.Click = [this](int32_t row, uint8_t column) { emit clicked(int(row), int(column)); };
    list_.KeyPress = [this](int32_t row) { emit keyPressed(int(row)); };
    list_.KeyDown = [this](int32_t row) { emit keyDown(int(row)); };
    list_.MouseMove = [this](int32_t row) { emit hovered(int(row)); };
    list_.Scroll = [this](int32_t top) { emit scrolled(int(top)); };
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
