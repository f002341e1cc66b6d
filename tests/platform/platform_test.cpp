// The program's view of the outside world: AppFolder, twips, random draws, the single-instance
// lock, file filters.

#include "platform/appfolder.h"
#include "platform/random.h"
#include "platform/singleinstance.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "support/deniedaccess.h"
#include "support/filesizelimit.h"
#include "support/scriptedrandom.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// Tests the program's platform layer, one concern per test. AppFolder builds its data and image
// paths from its root. Twips are converted to pixels. Random draws stay in bounds at both ends of
// the unit interval. The single-instance lock is tried when held, when it cannot be made and when
// left by a dead process. Program-style file filters are turned into what Qt's file dialog shows.
// Several tests change process-wide settings: the AppFolder root, the lock path and the dialog
// provider.
TEST(AppFolderTest, DataFoldersLieBesideTheExecutable)
{
    // An empty path falls back to the executable's folder, which the next check requires.
    AppFolder::setPath({});
    EXPECT_EQ(AppFolder::path(), QCoreApplication::applicationDirPath());
    // The build lays donnees and images beside every program it builds.
    EXPECT_TRUE(QDir(AppFolder::path()).exists("donnees"));
    EXPECT_TRUE(QDir(AppFolder::path()).exists("images"));

    AppFolder::setPath("/somewhere/app");
    // A set root is simply joined with donnees or images and then the file name.
    EXPECT_EQ(AppFolder::donnees("rencontres.korv"), "/somewhere/app/donnees/rencontres.korv");
    EXPECT_EQ(AppFolder::images("blanc.bmp"), "/somewhere/app/images/blanc.bmp");
}

TEST(TwipsTest, FifteenTwipsMakeAPixelAtNinetySixDpi)
{
    ASSERT_DOUBLE_EQ(Twips::perPixel(), 15.0);   // the offscreen screen is 96 dpi
    // At 15 twips per pixel, toPixels rounds to the nearest pixel: 1000/15 = 66.7 gives 67,
    // 6500/15 = 433.3 gives 433, 7/15 = 0.47 gives 0 and 8/15 = 0.53 gives 1.
    const std::pair<double, int> cases[] = {{0, 0}, {15, 1}, {1000, 67}, {6500, 433}, {7, 0}, {8, 1}};
    for (const auto &[twips, pixels] : cases)
        EXPECT_EQ(Twips::toPixels(twips), pixels) << twips;
    // Each value is converted on its own: 120 gives 8, 720 gives 48, 8052/15 = 536.8 gives 537 and
    // 6132/15 = 408.8 gives 409.
    EXPECT_EQ(Twips::rect(120, 720, 8052, 6132), QRect(8, 48, 537, 409));
}

TEST(RandomTest, DrawsStayInRangeAtBothEndsOfTheUnitInterval)
{
    // Int(N * r + 1) and Int(N * r) in double: the largest float below 1 never gives N + 1 or N.
    ScriptedRandom scripted{0.0f, LargestBelowOne, 0.0f, LargestBelowOne, 0.5f, 0.5f};
    // The scripted floats are used in order. 0 gives Int(6·0+1) = 1 and the largest below 1 gives
    // 6. For index draws of 119 they give 0 and 118. Then 0.5 gives Int(100·0.5+1) = 51 and
    // Int(60·0.5) = 30.
    EXPECT_EQ(drawFrom1(6), 1);
    EXPECT_EQ(drawFrom1(6), 6);
    EXPECT_EQ(drawIndex(119), 0);
    EXPECT_EQ(drawIndex(119), 118);
    EXPECT_EQ(drawFrom1(100), 51);
    EXPECT_EQ(drawIndex(60), 30);
}

TEST(RandomTest, ProgramSourceGivesNumbersInTheUnitInterval)
{
    RandomSource &source = randomSource();
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float r = source.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        sum += r;
    }
    // A uniform draw has a standard deviation of about 0.289, so the mean of 10 000 draws deviates
    // by about 0.0029, and 0.05 is some seventeen times that.
    EXPECT_NEAR(sum / 10000, 0.5, 0.05);   // far beyond any honest deviation of 10 000 draws
}

TEST(SingleInstanceTest, OnlyOneCopyHoldsTheLockUntilItEnds)
{
    SingleInstance first;
    SingleInstance second;
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Only);
    // A lock held by another copy is not an error, so failure stays empty.
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::AnotherRuns);
    EXPECT_TRUE(second.failure().isEmpty());
    first.release();
    // Once first releases, the same second object can take the lock.
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::Only);
}

// A lock that cannot be made is not a lock that another copy holds.
TEST(SingleInstanceTest, ALockThatCannotBeMadeIsToldApartFromAHeldOne)
{
    QTemporaryDir folder;
    const QString lockFolder = folder.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(lockFolder));
    // The process-wide lock file is moved into a fresh temporary folder, so the guards below touch
    // only this test's lock.
    SingleInstance::setLockPath(QDir(lockFolder).filePath(QStringLiteral("torvale.lock")));
    struct Restore {
        QString path = SingleInstance::lockPath();
        ~Restore() { SingleInstance::setLockPath(path); }
    };
    QStringList passedOver;
    {
        DeniedAccess readOnly(lockFolder, DeniedAccess::ReadOnlyFolder);
        if (readOnly.unavailable().isEmpty()) {
            SingleInstance instance;
            // Unchecked means the lock could not be examined. failure then carries the French
            // reason and the folder's native path, and the short form prefixes «dossier temporaire
            // :».
            EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::Unchecked);
            EXPECT_FALSE(instance.held());
            EXPECT_TRUE(instance.failure().contains(QStringLiteral("l'accès est refusé"))) << instance.failure().toStdString();
            EXPECT_TRUE(instance.failure().contains(QDir::toNativeSeparators(lockFolder))) << instance.failure().toStdString();
            EXPECT_EQ(instance.failureInShort(), QStringLiteral("dossier temporaire : l'accès est refusé"));
        } else {
            passedOver << readOnly.unavailable();
        }
    }
    {
        FileSizeLimit full(0);   // the lock file is made, its content cannot be written
        if (full.unavailable().isEmpty()) {
            SingleInstance instance;
            EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::Unchecked);
            EXPECT_TRUE(instance.failure().contains(QStringLiteral("trop grand"))) << instance.failure().toStdString();
        } else {
            passedOver << full.unavailable();
        }
    }
    // Both failed attempts must remove any probe or lock file they made, hidden ones included.
    EXPECT_EQ(QDir(lockFolder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "a probe or lock was left";
    // Then the folder takes the lock again, and only once.
    SingleInstance first, second;
    // With the guards gone, the same folder works normally again.
    EXPECT_EQ(first.acquire(), SingleInstance::Outcome::Only);
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::AnotherRuns);
    if (!passedOver.isEmpty())
        GTEST_SKIP() << passedOver.join(QStringLiteral("; ")).toStdString();
}

TEST(SingleInstanceTest, LockLeftByACrashedCopyIsTakenOver)
{
    // A lock file whose owner no longer runs: the program crashed and is started again.
    QProcess gone;
    // This test program itself, told to run no test.
    gone.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    ASSERT_TRUE(gone.waitForStarted());
    // The child runs no test and exits at once, so once waitForFinished returns this id names a
    // process that has ended.
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(SingleInstance::lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The host as QLockFile names it: on Windows the computer's name.
#ifdef Q_OS_WIN
    const QByteArray host = qgetenv("COMPUTERNAME");
#else
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
#endif
    // The lock is written as QLockFile lays it out, one per line: process id, application name,
    // host. It therefore looks held by a copy on this host that no longer runs.
    lock.write(QByteArray::number(deadPid) + "\ntorvale\n" + host + "\n");
    lock.close();

    SingleInstance next;
    // acquire must judge that lock stale and take it over.
    EXPECT_EQ(next.acquire(), SingleInstance::Outcome::Only);
}

// « Tous les fichiers (*.*) » lists every file, a name without a dot included, under its caption.
TEST(DialogsTest, AllFilesFilterListsNamesWithoutADot)
{
    QTemporaryDir folder;
    for (const char *name : {"LISEZMOI", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    setDialogs(nullptr);   // the system's dialogs
    QStringList listed;
    QString shownFilter;
    // The zero-delay timer fires inside openFile's modal loop. It inspects the open dialog, then
    // rejects it so that openFile returns false.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        const auto names = [&] {
            QStringList out;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                out << view->model()->index(row, 0, root).data().toString();
            return out;
        };
        // The folder model fills asynchronously, so this waits up to five seconds for both files.
        EXPECT_TRUE(QTest::qWaitFor([&] { return names().size() >= 2; }, 5000));
        listed = names();
        shownFilter = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        dialog->reject();
    });
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("Tous les fichiers (*.*)|*.*");
    request.fileName = folder.path();
    EXPECT_FALSE(dialogs().openFile(nullptr, request));
    EXPECT_TRUE(listed.contains("LISEZMOI")) << listed.join(", ").toStdString();
    EXPECT_TRUE(listed.contains("notes.txt")) << listed.join(", ").toStdString();
    EXPECT_EQ(shownFilter, "Tous les fichiers (*.*)");
}

TEST(DialogsTest, FiltersAreGivenToQtInItsForm)
{
    // Each pair is a program filter and its Qt form. «caption|patterns» becomes «caption
    // (patterns)», semicolons between patterns become spaces, several filters are joined with ;;
    // and a caption already holding its pattern is kept as written.
    const std::pair<const char *, const char *> cases[] = {
        {"Fiche de Perso (*.fdp)|*.fdp", "Fiche de Perso (*.fdp)"},
        {"Tous les fichiers (*.*)|*.*", "Tous les fichiers (*.*)"},
        {"Image BMP(*.bmp)|*.bmp", "Image BMP(*.bmp)"},
        {"Textes|*.txt;*.rtf|Tout|*.*", "Textes (*.txt *.rtf);;Tout (*.*)"},
        {"", ""},
    };
    for (const auto &[program, qt] : cases)
        EXPECT_EQ(qtFileFilter(program), qt) << program;
}
