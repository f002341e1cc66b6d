// Creating one character sheet window in the main window, and the heap it holds once created;
// opening a sheet file into a new window.

#include "scratchmain.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"
#include "sheet/fdpfile.h"
#include "sheet/sheetwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

frmMain *mainWindow()
{
    static QTemporaryDir scratch;
    static frmMain *main = startInScratch(scratch);
    return main;
}

void closeSheets(frmMain *main)
{
    for (QMdiSubWindow *w : main->mdiArea()->subWindowList()) {
        if (auto *sheet = qobject_cast<fdpForm1 *>(w->widget()))
            sheet->FicheChange = false;   // a sheet read from a file is changed: close it unasked
        w->close();
    }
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

// A sheet file with every value filled, and with or without a 200 x 240 picture.
QString sheetFile(bool withPicture)
{
    static QTemporaryDir scratch;
    const QString picture = QDir(scratch.path()).filePath(QStringLiteral("blason.bmp"));
    if (!QFile::exists(picture)) {
        QImage image(200, 240, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(picture, "BMP");
    }
    FicheDePerso::Record record;
    for (int n = 1; n <= FicheDePerso::TextCount; ++n)
        record[n] = n <= 27 && n >= 15 ? QString::number(n) : QStringLiteral("Valeur n° %1 é").arg(n);
    record[FicheDePerso::PicturePathNumber] = withPicture ? picture : QStringLiteral("Label5");
    const QString path = QDir(scratch.path()).filePath(withPicture ? "avec.fdp" : "sans.fdp");
    FdpFile::write(path, record);
    return path;
}

void BM_OpenSheetFile(benchmark::State &state)
{
    frmMain *main = mainWindow();
    const QString path = sheetFile(state.range(0) != 0);
    for (auto _ : state) {
        main->ouvrirFiche(path);
        QCoreApplication::processEvents();
        state.PauseTiming();
        closeSheets(main);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSheetFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
