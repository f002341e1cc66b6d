// Creating one character sheet window in the main window, and the heap it holds once created.

#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

frmMain *mainWindow()
{
    static QTemporaryDir scratch;
    static frmMain *main = [] {
        SingleInstance::setLockPath(QDir(scratch.path()).filePath(QStringLiteral("torvale.lock")));
        Settings::useFile(QDir(scratch.path()).filePath(QStringLiteral("settings.ini")));
        Module1::StartOptions options;
        options.wait = [](int) {};
        return Module1::Demarrer(options);
    }();
    return main;
}

void closeSheets(frmMain *main)
{
    for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_NewSheetWindow(benchmark::State &state)
{
    frmMain *main = mainWindow();
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        main->NouvelleFiche();
        QCoreApplication::processEvents();   // laid out and painted once
        state.PauseTiming();
        heapBytes += static_cast<double>(heapInUse() - before);
        closeSheets(main);
        state.ResumeTiming();
    }
    state.counters["heap_KiB"] = benchmark::Counter(heapBytes / 1024.0 / state.iterations());
}
BENCHMARK(BM_NewSheetWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
