/*
 * Builds the application and main window, runs startUp before showing it, then runs the event
 * loop.
 */
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LintavoOpen"));
    MainWindow window;
    window.startUp();
    window.showAtStart();
    return app.exec();
}
