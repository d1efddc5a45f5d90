#include "colorlist/widget/ListAccessibility.h"

#include "colorlist/platform/PictureBox.h"
#include "colorlist/widget/ColorListWidget.h"

#include <QHash>
#include <QMetaObject>
#include <QTextDocumentFragment>
#include <QWindow>

#include <memory>

namespace colorlist {

namespace {

// Which list each exposed surface shows. An entry goes with whichever of
// the two is destroyed first: the surface by its destroyed signal, the list
// by its ViewChanged member, which holds the link that removes the entry.
QHash<const QObject*, const ColorList*>& ListsBySurface()
{
    static QHash<const QObject*, const ColorList*> lists;
    return lists;
}

class SurfaceLink : public std::enable_shared_from_this<SurfaceLink> {
public:
    // Until the selection first moves, a reader finds it where a list starts
    // it: in the top slot.
    SurfaceLink(colorlist::PictureBox& surface, const ColorList& list)
        : surface_(&surface), list_(&list), announced_(list.TopItem() + list.SelectedSlot())
    {
        ListsBySurface().insert(&surface, &list);
    }
    ~SurfaceLink()
    {
        if (surface_ && ListsBySurface().value(surface_) == list_)
            ListsBySurface().remove(surface_);
    }
    SurfaceLink(const SurfaceLink&) = delete;
    SurfaceLink& operator=(const SurfaceLink&) = delete;

    void Tell(ColorList::ViewChange change)
    {
        if (!surface_)
            return;
        if (change == ColorList::ViewChange::Highlight) {
            TellSelection();
            return;
        }
        TellScrolled();
        // A key that scrolls the page reports the scroll before the
        // highlight reaches its item: told at once, the item passed on the
        // way would be read out first. Whatever the selection is once the
        // input is handled is told then.
        QMetaObject::invokeMethod(
            surface_, [link = weak_from_this()] {
                if (const auto alive = link.lock(); alive && alive->surface_)
                    alive->TellSelection();
            },
            Qt::QueuedConnection);
    }

private:
    void TellScrolled() const
    {
        QAccessibleEvent event(surface_, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&event);
    }

    // The selected item is TopItem + SelectedSlot, so a scroll moves it as
    // well as the highlight does. The item that lost the selection is told
    // too: a reader would otherwise hold two selected items.
    void TellSelection()
    {
        const int32_t selected = list_->SelectedIndex();
        if (selected == announced_)
            return; // a key that moved nothing
        if (announced_ >= 0 && announced_ < list_->ItemCount()) {
            QAccessibleEvent removed(surface_, QAccessible::SelectionRemove);
            removed.setChild(int(announced_));
            QAccessible::updateAccessibility(&removed);
        }
        announced_ = selected;
        if (selected < 0)
            return;
        if (surface_->hasFocus()) {
            QAccessibleEvent focus(surface_, QAccessible::Focus);
            focus.setChild(int(selected));
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(surface_, QAccessible::Selection);
        selection.setChild(int(selected));
        QAccessible::updateAccessibility(&selection);
    }

    QPointer<colorlist::PictureBox> surface_;
    const ColorList* list_;
    int32_t announced_;
};

QAccessibleInterface* ListFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(colorlist::PictureBox::staticMetaObject.className()))
        return nullptr;
    auto* surface = qobject_cast<colorlist::PictureBox*>(object);
    return surface ? new ListAccessible(surface) : nullptr;
}

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Item interfaces made for a reader that walks every row are kept until
// there are this many; then those out of view are let go of.
constexpr size_t KeptItems = 4096;

// A reader reads descriptions as plain text, and tool tips are markup.
QString PlainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText().trimmed() : text;
}

} // namespace

void InstallListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ListFactory);
        return true;
    }();
    (void)installed;
}

void ExposeListToAccessibility(colorlist::PictureBox& surface, ColorList& list)
{
    InstallListAccessibility();
    auto link = std::make_shared<SurfaceLink>(surface, list);
    QObject::connect(&surface, &QObject::destroyed, [object = static_cast<QObject*>(&surface)] {
        ListsBySurface().remove(object);
    });
    list.ViewChanged = [link](ColorList::ViewChange change) { link->Tell(change); };
}

// ---- The list ----------------------------------------------------------

ListAccessible::ListAccessible(colorlist::PictureBox* surface) : QAccessibleWidget(surface, QAccessible::List) {}

ListAccessible::~ListAccessible()
{
    for (const auto& [row, id] : items_)
        QAccessible::deleteAccessibleInterface(id);
}

const ColorList* ListAccessible::List() const { return ListsBySurface().value(object(), nullptr); }

int ListAccessible::childCount() const
{
    const ColorList* list = List();
    return list ? int(list->ItemCount()) : 0;
}

QAccessibleInterface* ListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return ItemFor(index);
}

QAccessibleInterface* ListAccessible::ItemFor(int32_t row) const
{
    if (const auto known = items_.find(row); known != items_.end())
        return QAccessible::accessibleInterface(known->second);
    if (items_.size() >= KeptItems)
        const_cast<ListAccessible*>(this)->ForgetHiddenItems();
    auto* item = new ListItemAccessible(const_cast<ListAccessible*>(this), row);
    items_.emplace(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const ListItemAccessible*>(child);
    if (!item || item->parent() != this || item->Row() < 0 || item->Row() >= childCount())
        return -1;
    return int(item->Row());
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const
{
    const ColorList* list = List();
    const int height = list ? int(list->ShownItemHeight()) : 0;
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    if (height <= 0 || !widget()->rect().contains(at))
        return nullptr;
    const int64_t row = int64_t(list->TopItem()) + at.y() / height;
    return row < list->TopItem() + list->VisibleItemCount() ? child(int(row)) : nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const
{
    const ColorList* list = List();
    if (!list || !widget()->hasFocus())
        return nullptr;
    return child(int(list->SelectedIndex()));
}

// The surface's own name and description come first; a surface inside a
// ColorListWidget reads the widget's, which is where a program sets them.
QString ListAccessible::text(QAccessible::Text t) const
{
    QString own = QAccessibleWidget::text(t);
    if (t != QAccessible::Name && t != QAccessible::Description)
        return own;
    const bool ownSet = t == QAccessible::Name ? !widget()->accessibleName().isEmpty()
                                              : !widget()->accessibleDescription().isEmpty();
    if (!ownSet) {
        if (const auto* owner = qobject_cast<const ColorListWidget*>(widget()->parentWidget())) {
            const QString set = t == QAccessible::Name ? owner->accessibleName() : owner->accessibleDescription();
            if (!set.isEmpty())
                own = set;
        }
    }
    return t == QAccessible::Description ? PlainText(own) : own;
}

void ListAccessible::ForgetHiddenItems()
{
    const ColorList* list = List();
    const int32_t top = list ? list->TopItem() : 0;
    const int32_t end = list ? top + list->VisibleItemCount() : 0;
    const int32_t selected = list ? list->SelectedIndex() : -1;
    for (auto it = items_.begin(); it != items_.end();) {
        if ((it->first >= top && it->first < end) || it->first == selected) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = items_.erase(it);
    }
}

// ---- One item ----------------------------------------------------------

ListItemAccessible::ListItemAccessible(ListAccessible* list, int32_t row)
    : surface_(list->Surface()), list_(list), row_(row)
{
}

bool ListItemAccessible::isValid() const
{
    const ColorList* list = List();
    return list && row_ >= 0 && row_ < list->ItemCount();
}
QObject* ListItemAccessible::object() const { return nullptr; }
QWindow* ListItemAccessible::window() const { return list_->window(); }
QAccessibleInterface* ListItemAccessible::parent() const { return list_; }
QAccessibleInterface* ListItemAccessible::child(int) const { return nullptr; }
int ListItemAccessible::childCount() const { return 0; }
int ListItemAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }
QAccessibleInterface* ListItemAccessible::childAt(int, int) const { return nullptr; }
void ListItemAccessible::setText(QAccessible::Text, const QString&) {}
QAccessible::Role ListItemAccessible::role() const { return QAccessible::ListItem; }

const ColorList* ListItemAccessible::List() const { return surface_ ? list_->List() : nullptr; }

bool ListItemAccessible::Visible() const
{
    const ColorList* list = List();
    if (!list)
        return false;
    const int32_t slot = row_ - list->TopItem();
    return slot >= 0 && slot < list->VisibleItemCount();
}

QString ListItemAccessible::text(QAccessible::Text t) const
{
    const ColorList* list = List();
    if (t != QAccessible::Name || !list)
        return {};
    return Utf8(list->ShownItemText(row_));
}

QRect ListItemAccessible::rect() const
{
    if (!Visible())
        return {};
    const ColorList* list = List();
    const int height = int(list->ShownItemHeight());
    const QRect slot(0, int(row_ - list->TopItem()) * height, surface_->width(), height);
    const QRect shown = slot.intersected(surface_->rect());
    return QRect(surface_->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State ListItemAccessible::state() const
{
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    const ColorList* list = List();
    if (!Visible()) {
        // Out of view, as a QListView's rows are: there, but not showing.
        s.invisible = true;
        s.offscreen = true;
    }
    if (list && list->SelectedIndex() == row_) {
        s.selected = true;
        s.focused = surface_->hasFocus();
    }
    return s;
}

} // namespace colorlist
