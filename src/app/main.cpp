// Torvale: the entry routine.

#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvale"));

    if (!Module1::Demarrer())
        return 0;   // another copy runs
    return app.exec();
}
