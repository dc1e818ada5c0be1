#include "app/mainwindow.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LintavoOpen"));
    MainWindow window;
    window.startUp();
    // Without a window manager "maximised" means nothing: take the whole screen anyway.
    if (auto *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
