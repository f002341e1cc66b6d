// Torvale: the entry routine.

#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvale"));
    // The desktop entry the windows belong to (torvale.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("torvale"));

    frmMain *main = Module1::Demarrer();
    if (!main)
        return 0;   // another copy runs: it was said, and the files given are left to the user
    // Files given on the command line (the desktop's "Open with"): sheets and scenarios.
    main->ouvrirFichiers(app.arguments().mid(1));
    return app.exec();
}
