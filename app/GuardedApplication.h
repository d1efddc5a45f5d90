// The workbench's application object: the last guard against an exception
// that escapes an event handler. Without it Qt would end the program, and
// every style made since the start would be lost with the window. The guard
// catches it where Qt hands the event out, tells the user what failed, and
// the window with its styles stays.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <functional>

namespace colorlist {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Where the sentence about an escaped exception goes: the workbench shows
    // it in a warning box, tests fail the test that caused it. Without one
    // it goes to Qt's warning output.
    using Report = std::function<void(const QString& sentence)>;
    // Gives back the one it replaces.
    Report SetReport(Report report);

    // The sentence told for an exception that escaped with this cause.
    static QString Sentence(const QString& cause);

    // A warning box with the sentence as plain text, over the active window.
    static void ShowWarning(const QString& title, const QString& sentence);

private:
    void ReportLater(const QString& cause);
    static bool IsPaint(const QEvent* event);
    static bool IsUserAction(const QEvent* event);

    Report report_;
    // Causes waiting to be told: an event can fail again and again (a paint
    // after every scroll step) before the first message shows; one box says
    // it for all of them.
    QString pendingCause_;
    bool reportQueued_ = false;
    // A paint that fails fails again at the next paint, which the message
    // box itself brings about: told once, until the user acts again.
    bool paintFailureTold_ = false;
};

} // namespace colorlist
