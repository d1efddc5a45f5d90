// What the workbench sets up between its application object and its main
// window: its names and title bar icon for the desktop, and the Russian
// texts of Qt and of the list component, installed while this object lives.
// The first-frame benchmark starts through it too, so that it times what a
// user waits for.
#pragma once

#include <QString>
#include <QTranslator>

namespace colorlist {

class ApplicationStart {
public:
    // programFolder: where the workbench's program lies, beside which the
    // component's translation is looked for first.
    explicit ApplicationStart(const QString& programFolder);

    ApplicationStart(const ApplicationStart&) = delete;
    ApplicationStart& operator=(const ApplicationStart&) = delete;

private:
    QTranslator qtTexts_;
    QTranslator componentTexts_;
};

} // namespace colorlist
