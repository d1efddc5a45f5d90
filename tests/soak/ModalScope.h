// Answers the next modal window that opens while this object lives. The
// workbench's commands open their dialogs with exec(): the answer comes from
// a timer inside the dialog's own event loop. Scopes nest: a dialog's
// answer may open another dialog under a scope of its own.
#pragma once

#include "app/BackgroundFileWork.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <QDialog>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace soak {

class ModalScope {
public:
    // outer is the modal window the caller is answering already (or none):
    // it is not the next one.
    ModalScope(std::function<void(QWidget*)> answer, QWidget* outer = nullptr)
        : answer_(std::move(answer)), outer_(outer)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    bool Answered() const { return answered_; }

    // An answer runs inside Qt's event loop, which no exception may leave:
    // the first failure is kept here, the window is closed, and the caller
    // throws it again once the command has returned.
    static std::optional<std::string>& Pending()
    {
        static std::optional<std::string> pending;
        return pending;
    }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == outer_ || !modal->isVisible()) return;
        // File work that takes a moment (a huge file, a slow sanitizer
        // build) shows its progress and closes it itself: the window this
        // scope answers may still follow it.
        if (modal->objectName() == QLatin1String(colorlist::BackgroundFileWork::ProgressName)) return;
        timer_.stop();
        answered_ = true;
        try {
            answer_(modal);
        } catch (const std::exception& e) {
            if (!Pending()) Pending() = e.what();
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            else modal->close();
        }
    }

    std::function<void(QWidget*)> answer_;
    QWidget* outer_;
    QTimer timer_;
    bool answered_ = false;
};

} // namespace soak
