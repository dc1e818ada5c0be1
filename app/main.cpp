#include "app/form1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LintavoOpen"));
    Form1 window;
    window.startUp();
    window.showMaximized();
    return app.exec();
}
