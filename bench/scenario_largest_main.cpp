// Opens an RTF file in a scenario window of the main window, as « Ouvrir » does, and lays the
// whole text out, as scrolling to its end would; prints the time to the first paint and the time
// until the whole text is laid out, in milliseconds, then the number of characters of the text. bench/largest-scenario.sh runs it on files
// of growing size to find the largest that opens in under 5 s. A file refused prints the time
// to the refusal's message instead.

#include "scenario/scenariowindow.h"
#include "scratchmain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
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
    // A file refused says so in a message box: the time to it is noted, and the box closed.
    double refused = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            if (refused < 0)
                refused = clock.nsecsElapsed() / 1e6;
            box->close();
        }
    });
    watch.start(10);
    frmDocument *scenario = main->NouveauScenario();
    const bool opened = scenario->ouvrir(QString::fromLocal8Bit(argv[1]));
    scenario->rtfText->repaint();
    QCoreApplication::processEvents();
    const double shown = clock.nsecsElapsed() / 1e6;
    if (!opened) {
        std::printf("refused after %.0f ms\n", refused);
        return 1;
    }
    // The end of the text: the whole text is laid out to get there.
    scenario->rtfText->document()->documentLayout()->pageCount();
    QScrollBar *bar = scenario->rtfText->verticalScrollBar();
    bar->setValue(bar->maximum());
    scenario->rtfText->repaint();
    QCoreApplication::processEvents();
    const double whole = clock.nsecsElapsed() / 1e6;
    std::printf("%.0f %.0f %d\n", shown, whole, scenario->rtfText->document()->characterCount());
    std::fflush(stdout);
    main->close();
    return 0;
}
