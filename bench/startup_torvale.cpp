// Torvale's start-up without the splash's two-second wait: the entry routine runs whole (the
// single-instance check, the placement, the font lists, the splash shown and closed) and the
// program exits once the main window has been shown and its first events processed.

#include "scratchmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;   // keeps the user's settings and lock out of the measure
    frmMain *main = startInScratch(scratch);
    if (!main)
        return 1;
    QCoreApplication::processEvents();
    const bool shown = main->isVisible();
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    delete main;
    return shown ? 0 : 1;
}
