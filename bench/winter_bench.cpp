// The winter events file at its largest and the editor on a full list.
//  - loading and saving a file of 32 767 lines (atomic write included), beside reading and
//    writing the same bytes with QFile alone, and with the write through QSaveFile;
//  - opening the event list editor on 32 767 events in one list (read, shown, painted once), and
//    moving to the end of that list once it is shown.

#include "platform/appfolder.h"
#include "tools/winter/eventswindow.h"
#include "tools/winter/winter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 32767;

QString eventText(int i)
{
    static const QStringList kinds{"tombe malade pendant l'hiver n° %1", "reçoit la visite d'un chevalier n° %1",
                                   "fait le vœu de partir en pèlerinage n° %1", "voit sa récolte gâtée n° %1"};
    return kinds.at(i % kinds.size()).arg(i);
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A full file: the five headers and 32 762 events spread over the five lists.
const QString &fullFile()
{
    static const QString path = [] {
        Winter::ListesEvenements events;
        for (int i = 0; i < Lines - Winter::SectionCount; ++i)
            events.lists[size_t(i % Winter::SectionCount)].append(eventText(i));
        const QString p = folder().filePath(QStringLiteral("plein.korv"));
        Winter::writeEvents(p, events);
        return p;
    }();
    return path;
}

// The program's own file: 32 767 events in the miscellaneous list.
void fillEventsFile()
{
    static const bool done = [] {
        QDir(folder().path()).mkpath(QStringLiteral("app/donnees"));
        AppFolder::setPath(folder().filePath(QStringLiteral("app")));
        Winter::ListesEvenements events;
        for (int i = 0; i < Lines; ++i)
            events[Winter::Section::Divers].append(eventText(i));
        return Winter::writeEvents(Winter::eventsPath(), events).isEmpty();
    }();
    benchmark::DoNotOptimize(done);
}

QByteArray readWithQFile()
{
    QFile in(fullFile());
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

void BM_ReadAndWriteBytesWithQFile(benchmark::State &state)
{
    const QString out = folder().filePath(QStringLiteral("copie.korv"));
    for (auto _ : state) {
        QFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(readWithQFile());
    }
}
BENCHMARK(BM_ReadAndWriteBytesWithQFile)->Unit(benchmark::kMillisecond);

// The same with the write made atomic and synced, as every save of the program is.
void BM_ReadAndWriteBytesWithQSaveFile(benchmark::State &state)
{
    const QString out = folder().filePath(QStringLiteral("copie.korv"));
    for (auto _ : state) {
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(readWithQFile());
        file.commit();
    }
}
BENCHMARK(BM_ReadAndWriteBytesWithQSaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveEvents(benchmark::State &state)
{
    const QString out = folder().filePath(QStringLiteral("enregistre.korv"));
    for (auto _ : state) {
        const Winter::ListesEvenements events = Winter::readEvents(fullFile());
        if (!Winter::writeEvents(out, events).isEmpty())
            state.SkipWithError("the file could not be written");
    }
}
BENCHMARK(BM_LoadAndSaveEvents)->Unit(benchmark::kMillisecond);

void BM_LoadEvents(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Winter::readEvents(fullFile()));
}
BENCHMARK(BM_LoadEvents)->Unit(benchmark::kMillisecond);

void BM_SaveEvents(benchmark::State &state)
{
    const QString out = folder().filePath(QStringLiteral("enregistre.korv"));
    const Winter::ListesEvenements events = Winter::readEvents(fullFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(Winter::writeEvents(out, events));
}
BENCHMARK(BM_SaveEvents)->Unit(benchmark::kMillisecond);

void BM_OpenEventEditor(benchmark::State &state)
{
    fillEventsFile();
    for (auto _ : state) {
        frmHiverEvenmt editor;
        editor.show();
        QCoreApplication::processEvents();   // laid out and painted once
    }
}
BENCHMARK(BM_OpenEventEditor)->Unit(benchmark::kMillisecond);

void BM_ShowTheEndOfTheFullList(benchmark::State &state)
{
    fillEventsFile();
    frmHiverEvenmt editor;
    editor.show();
    QCoreApplication::processEvents();
    auto *tabs = editor.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    auto *list = editor.findChild<QListView *>(QStringLiteral("List10"));
    for (auto _ : state) {
        tabs->setCurrentIndex(4);
        list->setCurrentIndex(list->model()->index(Lines - 1, 0));
        list->scrollToBottom();
        QCoreApplication::processEvents();
        tabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
    }
    if (list->model()->rowCount() != Lines)
        state.SkipWithError("the list does not hold every event");
}
BENCHMARK(BM_ShowTheEndOfTheFullList)->Unit(benchmark::kMillisecond);

}  // namespace
