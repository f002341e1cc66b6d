// A keystroke in a large scenario while its crash copy is being written, beside a keystroke with
// no copy being written (the baseline), in one process. A keystroke is timed from the key press
// until its text is laid out and painted. Also timed: taking the copy on the user-interface
// thread (the clone of the text that the copier's thread then writes), and the whole copy.
//
//   bench_recovery FILE.rtf [KEYSTROKES]
//
// Prints one line of figures in milliseconds: see the end of main().

#include "platform/recoverystore.h"
#include "scenario/scenariowindow.h"
#include "scratchmain.h"
#include "shell/recovery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double maximum(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double keystroke(frmDocument *scenario, char key)
{
    QElapsedTimer t;
    t.start();
    QTest::keyClick(scenario->rtfText, key);
    scenario->rtfText->viewport()->repaint();
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.rtf [KEYSTROKES]\n", argv[0]);
        return 2;
    }
    const int wanted = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;
    QTemporaryDir scratch;
    RecoveryStore::setFolder(QDir(scratch.path()).filePath(QStringLiteral("recuperation")));
    frmMain *main = startInScratch(scratch);
    if (!main)
        return 1;
    main->show();
    frmDocument *scenario = main->NouveauScenario();
    if (!scenario->ouvrir(QString::fromLocal8Bit(argv[1])))
        return 1;
    // The copier's own timer stays out of the way: copies are started here.
    main->recovery()->setTiming({24 * 3600 * 1000, 24 * 3600 * 1000});
    scenario->rtfText->moveCursor(QTextCursor::End);
    scenario->rtfText->ensureCursorVisible();
    QCoreApplication::processEvents();
    for (int i = 0; i < 20; ++i)   // warm up
        keystroke(scenario, 'x');

    // Baseline and copy rounds in turn, so that both see the same machine.
    std::vector<double> alone, during, taking, whole;
    int copies = 0;
    while (int(during.size()) < wanted || int(alone.size()) < wanted) {
        for (int i = 0; i < 20; ++i)
            alone.push_back(keystroke(scenario, 'a' + i % 26));

        QElapsedTimer copyClock;
        copyClock.start();
        QElapsedTimer take;
        take.start();
        main->recovery()->copyNow(scenario);
        taking.push_back(double(take.nsecsElapsed()) / 1e6);
        std::atomic<bool> written{false};
        std::thread watch([&] {
            main->recovery()->waitForWrites();
            written = true;
        });
        int typed = 0;
        while (!written) {
            during.push_back(keystroke(scenario, 'a' + typed++ % 26));
        }
        watch.join();
        whole.push_back(double(copyClock.nsecsElapsed()) / 1e6);
        ++copies;
    }
    std::printf("keystroke_during_copy median %.2f p95 %.2f max %.2f n %zu | "
                "keystroke_alone median %.2f p95 %.2f max %.2f n %zu | "
                "taking_copy median %.2f max %.2f | whole_copy median %.1f | copies %d | text %lld chars\n",
                median(during), percentile(during, 0.95), maximum(during),
                during.size(), median(alone), percentile(alone, 0.95), maximum(alone),
                alone.size(), median(taking), maximum(taking), median(whole), copies,
                static_cast<long long>(scenario->rtfText->document()->characterCount()));
    std::fflush(stdout);
    scenario->ScenChange = false;   // quit without the closing question
    main->close();
    return 0;
}
