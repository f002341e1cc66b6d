// Torvale: the entry routine.

#include "shell/application.h"

#include <QApplication>

// Runs Qt's event loop only when Application::start accepts the application; otherwise it exits
// with status 0.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!Application::start(app))
        return 0;
    return app.exec();
}
