// The workbench starts here: one main window, which builds the demo styles
// and the sample rows and shows the list.
#include "ButtonPictures.h"
#include "MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("colorlist-workbench"));
    QApplication::setWindowIcon(ButtonPictures::WindowIcon());

    Form1 window;
    window.show();
    return app.exec();
}
