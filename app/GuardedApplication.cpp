#include "GuardedApplication.h"

#include "ExceptionText.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <utility>

namespace colorlist {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    if (IsUserAction(event))
        paintFailureTold_ = false;
    QString cause;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        cause = ExceptionText(error);
    } catch (...) {
        cause = QStringLiteral("непредвиденная ошибка в программе");
    }
    if (!IsPaint(event))
        ReportLater(cause);
    else if (!paintFailureTold_) {
        paintFailureTold_ = true;
        ReportLater(cause);
    }
    // The event counts as handled: handing it on to the parent would run
    // other code on a half-done action.
    return true;
}

bool GuardedApplication::IsPaint(const QEvent* event)
{
    return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
}

bool GuardedApplication::IsUserAction(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

GuardedApplication::Report GuardedApplication::SetReport(Report report)
{
    std::swap(report_, report);
    return report;
}

QString GuardedApplication::Sentence(const QString& cause)
{
    return QStringLiteral("Действие не выполнено: %1. Окно и стили остались как были.").arg(cause);
}

void GuardedApplication::ReportLater(const QString& cause)
{
    // Told after the failed event has been left: a message box opened from
    // within a paint, or from a handler in the middle of its work, would run
    // the event loop on a state that is not whole.
    pendingCause_ = cause;
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        reportQueued_ = false;
        const QString told = pendingCause_;
        pendingCause_.clear();
        if (report_)
            report_(Sentence(told));
        else
            qWarning("%s", qUtf8Printable(Sentence(told)));
    });
}

void GuardedApplication::ShowWarning(const QString& title, const QString& sentence)
{
    QMessageBox box(QMessageBox::Warning, title, sentence, QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

} // namespace colorlist
