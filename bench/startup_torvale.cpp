// Torvale's start-up without the splash's two-second wait: the entry routine runs whole (the
// single-instance check, the placement, the font lists, the splash shown and closed) and the
// program exits once the main window has been shown and its first events processed.

#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;   // keeps the user's settings and lock out of the measure
    SingleInstance::setLockPath(QDir(scratch.path()).filePath(QStringLiteral("torvale.lock")));
    Settings::useFile(QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));

    Module1::StartOptions options;
    options.wait = [](int) {};
    frmMain *main = Module1::Demarrer(options);
    if (!main)
        return 1;
    QCoreApplication::processEvents();
    const bool shown = main->isVisible();
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
    return shown ? 0 : 1;
}
