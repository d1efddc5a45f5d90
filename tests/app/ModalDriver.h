// Drives a modal dialog from the outside: a timer polls the top-level
// widgets until a visible dialog of the wanted kind shows, then hands it to
// the test's action. A dialog that never shows would leave exec() waiting
// for ever, so after a generous number of polls every modal window is closed
// and the test fails on what it finds.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Failure messages show texts as texts, not as arrays of UTF-16 units.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// How far a shown dialog's centre lies from its owner's, in pixels.
inline int OffCentre(QWidget* owner, QWidget* dialog)
{
    owner->setGeometry(140, 110, 600, 480);
    owner->show();
    dialog->show();
    QApplication::processEvents();
    const QPoint d = dialog->frameGeometry().center() - owner->frameGeometry().center();
    dialog->hide();
    owner->hide();
    return d.manhattanLength();
}

template <typename Dialog>
Dialog* VisibleTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

template <typename Dialog>
void WhenShown(std::function<void(Dialog*)> action, int polls = 1000)
{
    auto* timer = new QTimer;
    auto remaining = std::make_shared<int>(polls);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, action] {
        if (Dialog* d = VisibleTopLevel<Dialog>()) {
            timer->stop();
            timer->deleteLater();
            action(d);
            return;
        }
        if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->isModal())
                    w->close();
            }
        }
    });
    timer->start();
}
