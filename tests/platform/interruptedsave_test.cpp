// A save killed at any moment leaves the file whole: the old version or the new one, byte for
// byte. A child process saves two versions in turn through the program's own writers and is
// killed with SIGKILL at a random point, many times over.
//
// TORVALE_SAVE_KILLS sets the number of kills per kind of document (100 by default); a long run
// by hand: TORVALE_SAVE_KILLS=2000 build-tests/bin/torvale_tests --gtest_filter='*InterruptedSave*'

#include <QtGlobal>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
// The saver child forks a worker for each run of saves: there is no fork on Windows.
TEST(InterruptedSave, LeavesTheOldFileOrTheNewOneWhole)
{
    GTEST_SKIP() << "the saver child forks its workers: not on Windows";
}
#else
#include "platform/appfolder.h"
#include "support/files.h"
#include "support/savedcontent.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using SavedContent::Kind;

int killsPerKind()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TORVALE_SAVE_KILLS", &ok);
    return ok && n > 0 ? n : 100;
}

// The saver child: it forks a worker for each save run and tells how each ended.
class Saver {
public:
    Saver(Kind kind, const QString &path)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        const QByteArray program = TORVALE_SAVER;
        const QByteArray file = QFile::encodeName(path);
        char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(SavedContent::name(kind)),
                        const_cast<char *>(file.constData()), nullptr};
        if (posix_spawn(&pid_, program.constData(), &actions, nullptr, argv, environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        commands_ = in[1];
        answers_ = fdopen(out[0], "r");
    }
    ~Saver()
    {
        close(commands_);   // the saver ends at the end of its input
        if (answers_)
            fclose(answers_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    bool started() const { return pid_ > 0 && answers_; }

    // Starts a worker that saves from that version on; its process id, or 0.
    pid_t startWorker(int version)
    {
        const char command = char('0' + version);
        if (write(commands_, &command, 1) != 1)
            return 0;
        return pid_t(line().toInt());
    }
    // How the last worker ended: "killed" when by SIGKILL.
    QString outcome() { return line(); }

private:
    QString line()
    {
        char buffer[128];
        return fgets(buffer, sizeof buffer, answers_) ? QString::fromLatin1(buffer).trimmed() : QString();
    }

    pid_t pid_ = 0;
    int commands_ = -1;
    FILE *answers_ = nullptr;
};

struct Figures {
    int kills = 0;
    int oldVersion = 0;
    int newVersion = 0;
    QStringList strays;
};

class InterruptedSave : public ::testing::TestWithParam<Kind> {};

TEST_P(InterruptedSave, LeavesTheOldFileOrTheNewOneWhole)
{
    const Kind kind = GetParam();
    const QDir folder(AppFolder::donnees());
    const QString path = folder.filePath(QStringLiteral("cible.dat"));

    // Both versions as the writer gives them, written in a folder of their own.
    QDir references(AppFolder::path());
    ASSERT_TRUE(references.mkpath(QStringLiteral("references")));
    references.cd(QStringLiteral("references"));
    const SavedContent::Prepared content(kind);
    QByteArray version[2];
    QElapsedTimer timer;
    for (int v : {0, 1}) {
        const QString reference = references.filePath(QString::number(v));
        timer.start();
        ASSERT_EQ(content.save(v, reference), QString());
        version[v] = readBytes(reference);
    }
    // The kill lands anywhere in about two saves.
    const qint64 span = std::max<qint64>(timer.nsecsElapsed() / 1000 * 2, 1000);
    ASSERT_NE(version[0], version[1]);
    ASSERT_GT(version[0].size(), 512 * 1024);

    ASSERT_EQ(content.save(0, path), QString());
    Saver saver(kind, path);
    ASSERT_TRUE(saver.started()) << "cannot start " << TORVALE_SAVER;
    std::mt19937 random(20261213u + unsigned(kind));
    std::uniform_int_distribution<qint64> delay(0, span);
    Figures figures;
    const int kills = killsPerKind();
    for (int i = 0; i < kills; ++i) {
        const QByteArray before = readBytes(path);
        // The worker starts with the version the file does not hold: its first save changes it.
        const pid_t worker = saver.startWorker(before == version[0] ? 1 : 0);
        ASSERT_GT(worker, 0) << "the saver did not start a worker";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));   // the kill point
        kill(worker, SIGKILL);
        ASSERT_EQ(saver.outcome(), "killed") << "a save failed or the worker ended by itself";
        ++figures.kills;

        const QByteArray after = readBytes(path);
        ASSERT_TRUE(after == version[0] || after == version[1])
            << "kill " << i << ": the file holds " << after.size() << " bytes, neither version";
        ++(after == before ? figures.oldVersion : figures.newVersion);
    }
    for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (entry != QFileInfo(path).fileName())
            figures.strays << entry;

    std::printf("[ figures  ] %s (%lld bytes, kills within %lld us of a start): %d kills, all leaving a whole file: "
                "%d as it was, %d in its other version; %d stray file(s) left in the folder %s\n",
                SavedContent::name(kind), qint64(version[1].size()), span, figures.kills, figures.oldVersion, figures.newVersion,
                int(figures.strays.size()), qPrintable(figures.strays.join(u' ')));
    RecordProperty("kills", figures.kills);
    RecordProperty("strays", int(figures.strays.size()));

    // Whatever a killed save left behind, the next save goes through and reads back whole.
    ASSERT_EQ(content.save(1, path), QString());
    EXPECT_EQ(readBytes(path), version[1]);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, InterruptedSave,
                         ::testing::Values(Kind::Sheet, Kind::Scenario, Kind::Encounters, Kind::Winter),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             QString n = QString::fromLatin1(SavedContent::name(info.param));
                             n[0] = n.at(0).toUpper();
                             return n.toStdString();
                         });

}  // namespace
#endif
