// The encounter generator at its largest: 32 767 known encounters.
//  - opening the window on that list (read, sorted, shown once), beside reading the same file's
//    lines with QFile alone;
//  - drawing all 32 767 different texts, alone and through the window's "Générer";
//  - loading and saving the list file (read, sorted, written back atomically), beside reading
//    and writing the same bytes with QFile alone, and with the write through QSaveFile; loading and saving apart; the same on the
//    file as the program writes it, in the list's order.

#include "platform/appfolder.h"
#include "tools/encounters/encounters.h"
#include "tools/encounters/encounterswindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr int Count = Encounters::MaxEntries;

// Different texts of a few dozen characters, accents included, in no order.
QStringList sampleTexts()
{
    static const QStringList texts = [] {
        const QStringList kinds{"Un chevalier errant", "Une fée", "Des pillards saxons",
                                "Un pèlerin égaré", "Un écuyer blessé", "Une bête étrange"};
        QStringList t;
        for (int i = 0; i < Count; ++i)
            t.append(QStringLiteral("%1 n° %2 près du gué").arg(kinds.at(i % kinds.size())).arg(i));
        std::mt19937 engine(8);
        std::shuffle(t.begin(), t.end(), engine);
        return t;
    }();
    return texts;
}

const QString &listFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QDir(folder.path()).mkpath(QStringLiteral("donnees"));
        AppFolder::setPath(folder.path());
        Encounters::saveList(Encounters::listPath(), sampleTexts());
        return Encounters::listPath();
    }();
    return path;
}

void BM_ReadLinesWithQFile(benchmark::State &state)
{
    const QString path = listFile();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QStringList lines;
        while (!file.atEnd())
            lines.append(QString::fromLatin1(file.readLine()));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadLinesWithQFile)->Unit(benchmark::kMillisecond);

void BM_OpenEncounterWindow(benchmark::State &state)
{
    listFile();
    for (auto _ : state) {
        rencontre window;
        window.show();
        QCoreApplication::processEvents();   // laid out and painted once
        benchmark::DoNotOptimize(window.knownList()->count());
    }
}
BENCHMARK(BM_OpenEncounterWindow)->Unit(benchmark::kMillisecond);

void BM_DrawEveryText(benchmark::State &state)
{
    const QStringList known = sampleTexts();
    for (auto _ : state)
        benchmark::DoNotOptimize(Encounters::TirerRencontres(known, Count));
}
BENCHMARK(BM_DrawEveryText)->Unit(benchmark::kMillisecond);

void BM_GenererEveryText(benchmark::State &state)
{
    listFile();
    rencontre window;
    window.show();
    QCoreApplication::processEvents();
    window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QString::number(Count));
    auto *generer = window.findChild<QPushButton *>(QStringLiteral("Command4"));
    for (auto _ : state) {
        generer->click();
        QCoreApplication::processEvents();
    }
    if (window.chosenEntries().size() != Count)
        state.SkipWithError("the table does not hold every text");
}
BENCHMARK(BM_GenererEveryText)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteBytesWithQFile(benchmark::State &state)
{
    const QString path = listFile();
    const QString out = path + QStringLiteral(".copie");
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        QFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(in.readAll());
    }
}
BENCHMARK(BM_ReadAndWriteBytesWithQFile)->Unit(benchmark::kMillisecond);

// The same with the write made atomic and synced, as every save of the program is.
void BM_ReadAndWriteBytesWithQSaveFile(benchmark::State &state)
{
    const QString path = listFile();
    const QString out = path + QStringLiteral(".copie");
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(in.readAll());
        file.commit();
    }
}
BENCHMARK(BM_ReadAndWriteBytesWithQSaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveList(benchmark::State &state)
{
    const QString path = listFile();
    const QString out = path + QStringLiteral(".enregistre");
    for (auto _ : state) {
        const Encounters::LoadResult loaded = Encounters::loadList(path);
        if (loaded.entries.size() != Count || !Encounters::saveList(out, loaded.entries).isEmpty())
            state.SkipWithError("the list was not read or not written whole");
    }
}
BENCHMARK(BM_LoadAndSaveList)->Unit(benchmark::kMillisecond);

// The same on the file as the program writes it: in the list's order.
void BM_LoadAndSaveWrittenList(benchmark::State &state)
{
    static const QString written = [] {
        const QString p = listFile() + QStringLiteral(".trie");
        Encounters::saveList(p, Encounters::loadList(listFile()).entries);
        return p;
    }();
    const QString out = listFile() + QStringLiteral(".enregistre");
    for (auto _ : state) {
        const Encounters::LoadResult loaded = Encounters::loadList(written);
        if (loaded.entries.size() != Count || !Encounters::saveList(out, loaded.entries).isEmpty())
            state.SkipWithError("the list was not read or not written whole");
    }
}
BENCHMARK(BM_LoadAndSaveWrittenList)->Unit(benchmark::kMillisecond);

void BM_LoadList(benchmark::State &state)
{
    const QString path = listFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(Encounters::loadList(path));
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State &state)
{
    const QString out = listFile() + QStringLiteral(".enregistre");
    const QStringList entries = Encounters::loadList(listFile()).entries;
    for (auto _ : state)
        benchmark::DoNotOptimize(Encounters::saveList(out, entries));
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond);

}  // namespace
