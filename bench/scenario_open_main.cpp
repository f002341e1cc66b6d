// Opens an RTF file in a scenario window of the main window and waits until its text has been
// laid out and painted; prints the time taken in milliseconds. Timed beside `unrtf --text` on
// the same file by bench/run.

#include "scenario/scenariowindow.h"
#include "scratchmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.rtf\n", argv[0]);
        return 2;
    }
    QTemporaryDir scratch;
    frmMain *main = startInScratch(scratch);
    if (!main)
        return 1;
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    frmDocument *scenario = main->NouveauScenario();
    const bool opened = scenario->ouvrir(QString::fromLocal8Bit(argv[1]));
    scenario->rtfText->repaint();
    QCoreApplication::processEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!opened)
        return 1;
    std::printf("%.1f\n", ms);
    std::fflush(stdout);
    scenario->ScenChange = false;   // quit without the closing question
    main->close();
    return 0;
}
