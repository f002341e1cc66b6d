// Opening the database browser: on the shipped database (a dozen records a table), and on the
// same database holding 10 000 monsters. The window holds only the current record of each table,
// so the two should cost the same.

#include "platform/appfolder.h"
#include "tools/database/database.h"
#include "tools/database/databasewindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Number of rows added to the Monstre table; the last row is named with Monsters - 1, which
// BM_OpenTenThousandMonsters looks for.
constexpr int Monsters = 10000;

// A folder laid out as the program's: the shipped database and pictures.
QString shippedCopy(const QString &folder)
{
    // The database and the .bmp pictures are taken from the folder of the running executable.
    const QDir shipped(QCoreApplication::applicationDirPath());
    // The images subfolder is made first, since QFile::copy does not create folders.
    QDir(folder).mkpath(QStringLiteral("images"));
    QFile::copy(shipped.filePath(Database::FileName), QDir(folder).filePath(Database::FileName));
    const QDir images(shipped.filePath(QStringLiteral("images")));
    for (const QString &picture : images.entryList({QStringLiteral("*.bmp")}, QDir::Files))
        QFile::copy(images.filePath(picture), QDir(folder).filePath(QStringLiteral("images/") + picture));
    return folder;
}

const QString &shippedFolder()
{
    // Function-local statics: the temporary folder is made and filled once per process, on the
    // first call, and removed at exit.
    static QTemporaryDir dir;
    static const QString folder = shippedCopy(dir.path());
    return folder;
}

const QString &largeFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        shippedCopy(dir.path());
        {
            // A named connection, "fill", leaves the default connection alone; the inner block
            // destroys db and insert before removeDatabase, so no handle still uses the
            // connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(QDir(dir.path()).filePath(Database::FileName));
            db.open();
            // One transaction around every insert lets SQLite commit once rather than once per
            // row.
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral(
                "INSERT INTO Monstre (Nom, tai, dex, \"for\", con, app, vitesse, degats, attaque, competences, "
                "\"traits significa\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < Monsters; ++i) {
                // Values cycle with i so rows differ: for i = 31, tai is 10 + 1 = 11 and dex is 5
                // + 11 = 16.
                for (const QVariant &v : {QVariant(QStringLiteral("Bête n° %1").arg(i)), QVariant(10 + i % 30),
                                          QVariant(5 + i % 20), QVariant(10 + i % 25), QVariant(8 + i % 22),
                                          QVariant(i % 12), QVariant(QStringLiteral("8")), QVariant(QStringLiteral("4d6")),
                                          QVariant(QStringLiteral("Griffes 12 (4d6) ; morsure 10 (3d6).")),
                                          QVariant(QStringLiteral("Pister 12, Discrétion 14.")),
                                          QVariant(QStringLiteral("Sauvage 16, Vorace 15."))})
                    insert.addBindValue(v);
                insert.exec();
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return dir.path();
    }();
    return folder;
}

void openBrowser(benchmark::State &state, const QString &folder)
{
    // The folder is set before any window of this run is built.
    AppFolder::setPath(folder);
    for (auto _ : state) {
        frmBasedonnee window;
        window.show();
        // Showing lays out and paints only through the event loop, so this keeps that work inside
        // the timed loop.
        QCoreApplication::processEvents();   // laid out and painted once
        // Reading the label's text keeps the window's content in use.
        benchmark::DoNotOptimize(window.findChild<QLabel *>(QStringLiteral("Label59"))->text());
        // A window that reports problems marks the run as an error instead of timing a partial
        // open.
        if (!window.problems().isEmpty())
            state.SkipWithError("the database did not open whole");
        window.close();
    }
}

void BM_OpenShipped(benchmark::State &state)
{
    // The first call copies the files here, outside the timed loop.
    openBrowser(state, shippedFolder());
}
BENCHMARK(BM_OpenShipped)->Unit(benchmark::kMillisecond);

void BM_OpenTenThousandMonsters(benchmark::State &state)
{
    const QString folder = largeFolder();
    // Opens the database directly and reads the last monster's name to confirm that the fill
    // reached it.
    Database::Base check(QDir(folder).filePath(Database::FileName));
    check.monstres().move(Database::RecordSet::Move::Last);
    if (check.monstres().value(QStringLiteral("Nom")) != QStringLiteral("Bête n° %1").arg(Monsters - 1))
        state.SkipWithError("the 10 000 monsters are not there");
    openBrowser(state, folder);
}
BENCHMARK(BM_OpenTenThousandMonsters)->Unit(benchmark::kMillisecond);

}  // namespace
