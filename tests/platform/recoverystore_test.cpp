// The recovery folder: copies and their descriptions, sessions of running programs, the writer
// thread.

#include "platform/recoverystore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace RecoveryStore;

namespace {

QStringList filesInFolder()
{
    return QDir(folder()).entryList(QDir::Files, QDir::Name);
}

Entry sample(Session &session, Kind kind, const QString &title)
{
    Entry e = session.newEntry(kind);
    e.title = title;
    e.filePath = QStringLiteral("/home/mj/Scénarios/") + title + QStringLiteral(".rtf");
    e.copiedAt = QDateTime::currentDateTimeUtc();
    return e;
}

QStringList ids(const QList<Entry> &entries)
{
    QStringList r;
    for (const Entry &e : entries)
        r << e.id;
    return r;
}

}  // namespace

TEST(RecoveryStore, DescriptionKeepsEveryFieldAndRefusesNamesLeadingOutOfTheFolder)
{
    Session session;
    Entry e = session.newEntry(Kind::Sheet);
    e.title = QStringLiteral("Gauvain \"le\" Preux\r\n« ☃ »");
    e.filePath = QStringLiteral("C:\\Fiches\\Gauvain.fdp");
    e.copiedAt = QDateTime(QDate(2026, 12, 13), QTime(17, 42, 5, 123), Qt::UTC);
    const std::optional<Entry> back = parseDescription(describe(e));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, e.id);
    EXPECT_EQ(back->session, session.id());
    EXPECT_EQ(back->kind, Kind::Sheet);
    EXPECT_EQ(back->title, e.title);
    EXPECT_EQ(back->filePath, e.filePath);
    EXPECT_EQ(back->copiedAt, e.copiedAt);

    // Hostile or broken descriptions are not copies.
    for (const char *bytes : {"", "{", "[]", "{\"id\":\"../../x\",\"session\":\"..\",\"type\":\"fiche\",\"copie\":\"2026-12-13T17:42:05Z\"}",
                              "{\"id\":\"1-2-3-4\",\"session\":\"1-2-3\",\"type\":\"tableur\",\"copie\":\"2026-12-13T17:42:05Z\"}",
                              "{\"id\":\"1-2-3-4\",\"session\":\"1-2-3\",\"type\":\"fiche\",\"copie\":\"hier\"}",
                              "{\"id\":\"9-9-9-4\",\"session\":\"1-2-3\",\"type\":\"fiche\",\"copie\":\"2026-12-13T17:42:05Z\"}"})
        EXPECT_FALSE(parseDescription(QByteArray(bytes))) << bytes;
}

// A running program's copies are never offered to another: only those whose program has ended.
TEST(RecoveryStore, OnlyCopiesOfSessionsThatNoLongerRunAreOffered)
{
    auto crashed = std::make_unique<Session>();
    Session running;
    Session mine;
    ASSERT_TRUE(crashed->held() && running.held() && mine.held());
    const Entry lost = sample(*crashed, Kind::Scenario, QStringLiteral("Le Graal"));
    const Entry busy = sample(running, Kind::Scenario, QStringLiteral("Camelot"));
    const Entry own = sample(mine, Kind::Sheet, QStringLiteral("Gauvain"));
    for (const Entry &e : {lost, busy, own})
        ASSERT_EQ(write(e, "{\\rtf1 x}"), QString());

    EXPECT_EQ(ids(orphans(mine.id())), QStringList());
    crashed.reset();   // its lock gone, its files left: what a crash leaves
    const QList<Entry> offered = orphans(mine.id());
    ASSERT_EQ(ids(offered), QStringList{lost.id});
    EXPECT_EQ(offered.first().title, lost.title);
    EXPECT_EQ(offered.first().filePath, lost.filePath);
    EXPECT_EQ(read(offered.first()), QByteArray("{\\rtf1 x}"));

    // A copy whose document file is gone is not offered; removing leaves nothing of it.
    QFile::remove(busy.dataPath());
    EXPECT_TRUE(remove(lost));
    EXPECT_FALSE(filesInFolder().contains(lost.id + QStringLiteral(".meta")));
    EXPECT_EQ(ids(orphans(mine.id())), QStringList());
}

// The lock of a program that was killed names a process that is gone: its copies are offered,
// and its stale lock is taken over and dropped.
TEST(RecoveryStore, LockLeftByAKilledProcessDoesNotHideItsCopies)
{
    QProcess gone;
#ifdef Q_OS_WIN
    gone.start(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), QStringLiteral("exit")});
#else
    gone.start(QStringLiteral("true"), {});
#endif
    ASSERT_TRUE(gone.waitForStarted(10000));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(10000));
    const QString session = QStringLiteral("%1-1700000000000-1").arg(deadPid);
    ASSERT_TRUE(QDir().mkpath(folder()));
    // A lock as QLockFile writes it here (host and machine as it names them, which differ by
    // system), its process id then replaced by the dead one.
    const QString lockPath = QDir(folder()).filePath(session + QStringLiteral(".lock"));
    QByteArray contents;
    {
        QLockFile real(lockPath);
        ASSERT_TRUE(real.tryLock(0));
        QFile held(lockPath);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        contents = held.readAll();
        held.close();
        real.unlock();
    }
    ASSERT_GT(contents.indexOf('\n'), 0);
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + contents.mid(contents.indexOf('\n')));
    lock.close();
    Entry e;
    e.session = session;
    e.id = session + QStringLiteral("-1");
    e.kind = Kind::Scenario;
    e.title = QStringLiteral("Scénario 1");
    e.copiedAt = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(write(e, "{\\rtf1 y}"), QString());

    Session mine;
    EXPECT_EQ(ids(orphans(mine.id())), QStringList{e.id});
    EXPECT_FALSE(QFile::exists(lock.fileName()));
}

TEST(RecoveryStore, WriterKeepsTheOrderOfEachCopyAndTheLastContentWins)
{
    Session session;
    Writer writer;
    const Entry a = sample(session, Kind::Scenario, QStringLiteral("A"));
    const Entry b = sample(session, Kind::Sheet, QStringLiteral("B"));
    for (int i = 0; i < 50; ++i)
        writer.write(a, [i] { return QByteArray::number(i); });
    writer.write(b, [] { return QByteArray("b"); });
    writer.remove(b);   // closed right after its copy was given: nothing of it stays
    writer.wait();
    EXPECT_EQ(read(a), QByteArray("49"));
    EXPECT_FALSE(QFile::exists(b.dataPath()));
    EXPECT_FALSE(QFile::exists(b.metaPath()));
    EXPECT_EQ(writer.lastError(), QString());
    // Only the lock, the copy and its description: no temporary file left behind.
    EXPECT_EQ(filesInFolder().size(), 3) << filesInFolder().join(u' ').toStdString();
}

TEST(RecoveryStore, CopyThatCannotBeWrittenGivesTheReason)
{
    Session session;
    const Entry e = sample(session, Kind::Scenario, QStringLiteral("A"));
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setFolder(dir.filePath(QStringLiteral("fichier/recuperation")));   // a folder under a file
    Writer writer;
    writer.write(e, [] { return QByteArray("x"); });
    writer.wait();
    EXPECT_FALSE(writer.lastError().isEmpty());
}
