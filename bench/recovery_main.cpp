// A keystroke in a large scenario while its crash copy is being made or written, beside a
// keystroke with no copy (the baseline), in one process. A keystroke is timed from the key press
// until its text is laid out and painted. Also timed: one slice of the copy on the user-interface
// thread, all its slices together, and the whole copy until it is on disk.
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

    // Baseline and copy rounds in turn, so that both see the same machine. A round:
    //  - keystrokes with no copy being made or written (the baseline);
    //  - a copy made slice by slice between the events, as at a pause of the keyboard: each
    //    slice timed, then a keystroke that comes just as a slice starts (it waits for that
    //    slice, then throws the copy away);
    //  - a copy made whole, then keystrokes while the copier's thread writes it to disk.
    std::vector<double> alone, afterSlice, whileWriting, slices, making, whole;
    int copies = 0;
    RecoveryCopier *copier = main->recovery();
    while (int(whileWriting.size()) < wanted || int(afterSlice.size()) < wanted / 10) {
        for (int i = 0; i < 20; ++i)
            alone.push_back(keystroke(scenario, char('a' + i % 26)));

        QElapsedTimer t;
        copier->copySoon(scenario);   // its first slice
        for (int i = 0; i < 5 && copier->copying(); ++i) {
            t.start();
            QCoreApplication::processEvents();   // one slice
            slices.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (copier->copying()) {
            t.start();
            QCoreApplication::processEvents();   // the slice under way when the key comes
            QTest::keyClick(scenario->rtfText, 'k');
            scenario->rtfText->viewport()->repaint();
            QCoreApplication::processEvents();
            afterSlice.push_back(double(t.nsecsElapsed()) / 1e6);
        }

        QElapsedTimer copyClock;
        copyClock.start();
        copier->copyNow(scenario);
        making.push_back(double(copyClock.nsecsElapsed()) / 1e6);
        std::atomic<bool> written{false};
        std::thread watch([&] {
            copier->waitForWrites();
            written = true;
        });
        int typed = 0;
        while (!written)
            whileWriting.push_back(keystroke(scenario, char('a' + typed++ % 26)));
        watch.join();
        whole.push_back(double(copyClock.nsecsElapsed()) / 1e6);
        ++copies;
    }
    std::printf("while_writing median %.2f p95 %.2f max %.2f n %zu | "
                "after_slice median %.2f p95 %.2f max %.2f n %zu | "
                "alone median %.2f p95 %.2f max %.2f n %zu | "
                "slice median %.2f max %.2f | making %.1f | whole %.1f | copies %d | chars %lld\n",
                median(whileWriting), percentile(whileWriting, 0.95), maximum(whileWriting), whileWriting.size(),
                median(afterSlice), percentile(afterSlice, 0.95), maximum(afterSlice), afterSlice.size(),
                median(alone), percentile(alone, 0.95), maximum(alone), alone.size(), median(slices), maximum(slices),
                median(making), median(whole), copies,
                static_cast<long long>(scenario->rtfText->document()->characterCount()));
    std::fflush(stdout);
    scenario->ScenChange = false;   // quit without the closing question
    main->close();
    return 0;
}
