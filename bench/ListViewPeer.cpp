/*
 * Paints rows through a QListView so that its pages can be timed against the list's. For each
 * exposed item the delegate splits the row by the separator and walks the style's columns,
 * printing brackets and value from a running x position, with laid-out texts taken from a cache
 * per font. The view then draws the tab-stop lines over the finished items. The model keeps a
 * reference to the caller's rows and the style is looked up by index at each paint, so both must
 * outlive the view.
 */
#include "ListViewPeer.h"

#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Rows.h"
#include "colorlist/engine/Style.h"
#include "colorlist/platform/Colors.h"
#include "colorlist/platform/TabbedText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

using namespace colorlist;

namespace bench {
namespace {

constexpr qsizetype MaxTexts = 4096;

int FontIndex(const KXGRID::ColumnStyle& c)
{
    // Bold and underlined gives 1 + 4 = 5. The ItemDelegate constructor fills fonts_ and tabs_ by
    // the same bits, so the two must change together.
    return (c.Bold ? 1 : 0) | (c.Italic ? 2 : 0) | (c.UnderLine ? 4 : 0);
}

} // namespace

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(rows_[size_t(index.row())]);
}

ItemDelegate::ItemDelegate(const RowListModel& model, const std::string& separator, int32_t StyleIndex,
                           const QFont& listFont, int itemHeight)
    : model_(model), separator_(separator), style_(StyleIndex), itemHeight_(itemHeight),
      lineHeight_(QFontMetrics(listFont).height())
{
    // All eight mixes are made up front, so that paint switches fonts by index. The tab width
    // depends on the font, so each mix has its own.
    for (int i = 0; i < 8; ++i) {
        QFont f = listFont;
        f.setBold(i & 1);
        f.setItalic(i & 2);
        f.setUnderline(i & 4);
        fonts_[size_t(i)] = f;
        tabs_[size_t(i)] = colorlist::TabWidth(f, nullptr);
    }
}

// The returned reference points into the cache, which the next call may clear or regrow, so it
// must be used before Text is called again.
const QStaticText& ItemDelegate::Text(const QString& text, int font) const
{
    auto& cache = texts_[size_t(font)];
    if (auto it = cache.constFind(text); it != cache.constEnd())
        return *it;
    // When a font already has 4096 texts, the next new one empties its cache, which bounds the
    // memory without tracking use.
    if (cache.size() >= MaxTexts)
        cache.clear();
    QStaticText s(text);
    s.setTextFormat(Qt::PlainText);
    s.setPerformanceHint(QStaticText::AggressiveCaching);
    // Laying the text out with this font now makes size() its width in that font, by which paint
    // moves x on.
    s.prepare(QTransform(), fonts_[size_t(font)]);
    return *cache.insert(text, std::move(s));
}

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const KXGRID::ListStyle& style = KXGRID::StyleAt(style_);
    const int row = index.row();
    const QRect r = option.rect;
    if (row < style.GridLineStep)
        painter->fillRect(r, colorlist::ToQColor(style.HdrBackColor));
    // The step is tested before the modulo, as 0 would divide by zero. A step of 5 puts the pair
    // on the top two pixel lines of rows 5, 10 and so on.
    if (style.GridLineStep != 0 && row > 0 && row % style.GridLineStep == 0) {
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), colorlist::ToQColor(style.Line1_Color));
        painter->fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), colorlist::ToQColor(style.Line2_Color));
    }
    thread_local std::vector<std::string_view> parts;
    KXGRID::SplitRow(model_.Row(row), separator_, parts);
    qreal x = 0;
    int y = r.top();
    // -1 is no font index, so the first text sets the font whatever the painter came with.
    int pen = -1, font = -1;
    std::string value;
    auto print = [&](std::string_view text, int f, KXGRID::Color color) {
        if (text.empty())
            return;
        if (f != font)
            painter->setFont(fonts_[size_t(font = f)]);
        if (int(color) != pen) {
            painter->setPen(colorlist::ToQColor(color));
            pen = int(color);
        }
        const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
        // Tabs cut the text into pieces: a, tab, b draws a, moves x by its width, jumps to the
        // next stop and draws b. A tab at the end still moves x, so a right bracket starts at the
        // stop.
        for (qsizetype start = 0;;) {
            qsizetype end = s.indexOf(QLatin1Char('\t'), start);
            if (end < 0)
                end = s.size();
            if (end > start) {
                const QStaticText& t = Text(s.mid(start, end - start), f);
                painter->drawStaticText(QPointF(x, y), t);
                x += t.size().width();
            }
            if (end == s.size())
                break;
            x = colorlist::NextTabStop(x, tabs_[size_t(f)]);
            start = end + 1;
        }
    };
    for (size_t i = 0; i < style.ColsCount; ++i) {
        const KXGRID::ColumnStyle& c = style.Columns[i];
        const int f = FontIndex(c);
        // A nonzero SubRow starts a new text line. A tab stop then sets x outright; without one
        // the column goes on where the last text ended.
        if (c.SubRow != 0) {
            x = 0;
            y += lineHeight_;
        }
        if (c.TabStop > 0)
            x = c.TabStop;
        print(c.LeftBracket, f, c.ForeColor);
        if (i < parts.size()) {
            // Type 0 is printed as it stands, types up to 4 go through ValueText, and above that
            // just the brackets show.
            if (c.TypeFlag == 0)
                print(parts[i], f, c.ForeColor);
            else if (c.TypeFlag <= 4)
                print(value = KXGRID::ValueText(parts[i], c.TypeFlag), f, c.ForeColor);
        }
        print(c.RightBracket, f, c.ForeColor);
        // A short row ends the item: with 2 parts and 5 columns, columns 2 to 4 get no brackets
        // either.
        if (i + 1 >= parts.size())
            break;
    }
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), itemHeight_);
}

ListViewPeer::ListViewPeer(const std::vector<std::string>& rows, const std::string& separator,
                           int32_t StyleIndex, const QFont& listFont, int itemHeight, QSize size)
    : model_(rows), delegate_(model_, separator, StyleIndex, listFont, itemHeight), style_(StyleIndex)
{
    setFont(listFont);
    setUniformItemSizes(true);
    setModel(&model_);
    setItemDelegate(&delegate_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its scroll bar shows, as the list's does: a scroll repaints it too.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Per item, the bar's value is a row number, which TopRow and ScrollOnScreen count on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setSpacing(0);
    // The delegate fills the background of the first group alone, so the other rows get theirs
    // from the Base colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colorlist::ToQColor(KXGRID::StyleAt(StyleIndex).GridBackColor));
    setPalette(palette);
    // The bar's width is added so that the viewport itself gets the asked size.
    resize(size.width() + verticalScrollBar()->sizeHint().width(), size.height());
    show();
    QApplication::processEvents();
}

void ListViewPeer::RedrawOnScreen()
{
    viewport()->repaint();
}

void ListViewPeer::ScrollOnScreen(int rows)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
    PaintPendingUpdates(window());
}

int ListViewPeer::TopRow() const
{
    return verticalScrollBar()->value();
}

void ListViewPeer::paintEvent(QPaintEvent* event)
{
    ++Paints;
    QListView::paintEvent(event);
    // The lines left of every tab stop lie over the texts, as in the list.
    const KXGRID::ListStyle& style = KXGRID::StyleAt(style_);
    if (style.GridLineStep == 0)
        return;
    QPainter painter(viewport());
    const int height = viewport()->height();
    // The loop includes index ColsCount, so Columns needs an entry after the last column. A stop
    // at 240 gives lines at x 238 and 239, just left of the text.
    for (int j = 0; j <= int(style.ColsCount); ++j) {
        const int32_t t = style.Columns[size_t(j)].TabStop;
        if (t <= 0)
            continue;
        painter.fillRect(QRect(t - 2, 0, 1, height), colorlist::ToQColor(style.Line1_Color));
        painter.fillRect(QRect(t - 1, 0, 1, height), colorlist::ToQColor(style.Line2_Color));
    }
}

void PaintPendingUpdates(QWidget* window)
{
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

} // namespace bench
