/*
 * Changes what accessibility clients read from this drop-down: the constructor installs a factory,
 * Qt calls it with a class name and an object, and for this class it returns an interface whose
 * name is the box's accessibleName() and whose value is the current entry.
 */
#include "CountComboBox.h"

#include <QAccessibleWidget>

namespace {

class CountComboAccessible : public QAccessibleWidget {
public:
    explicit CountComboAccessible(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* combo = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Name)
            return combo->accessibleName();
        if (t == QAccessible::Value)
            return combo->currentText();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks the factories for the most derived class first, so this one is
// asked before Qt's own drop-down interface.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // Null for another class lets Qt go on looking for its interface elsewhere.
    if (className != QLatin1String(CountComboBox::staticMetaObject.className()))
        return nullptr;
    auto* combo = qobject_cast<CountComboBox*>(object);
    return combo ? new CountComboAccessible(combo) : nullptr;
}

} // namespace

CountComboBox::CountComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // A local static is initialised once, so the first box built installs the factory and later
    // ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
