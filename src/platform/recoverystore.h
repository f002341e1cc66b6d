#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QLockFile;

// Copies of the open documents kept against a crash, in the per-user data folder
// (« recuperation »). Each copy is two files, both replaced atomically: the document's bytes
// ("<id>.rtf" for a scenario, "<id>.fiche" for a sheet) and a small description ("<id>.meta":
// kind, the document's own file, its title, the time of the copy).
//
// Every running copy of the program writes under a session of its own, whose lock file it holds
// while it runs; the copies of a session whose program has ended without removing them (a
// crash, a power cut, a kill) are the ones offered at the next start. A session still held by a
// running program is never offered.
namespace RecoveryStore {

enum class Kind { Scenario, Sheet };

struct Entry {
    QString id;            // "<session>-<number>": names both files
    QString session;
    Kind kind = Kind::Scenario;
    QString filePath;      // the document's own file; empty when it had none
    QString title;         // its window's caption
    QDateTime copiedAt;    // when the copy was taken (UTC)

    QString dataPath() const;
    QString metaPath() const;
};

// The folder of the copies: the per-user data folder's « recuperation » unless tests moved it.
QString folder();
void setFolder(const QString &path);   // empty: back to the default

// The description's bytes (JSON, UTF-8), and back; nothing for bytes that are not one.
QByteArray describe(const Entry &entry);
std::optional<Entry> parseDescription(const QByteArray &bytes);

// Writes the document's bytes, then its description, each atomically. An empty string on
// success, otherwise the system's reason.
QString write(const Entry &entry, const QByteArray &data);
// Removes both files of the copy; true when none is left.
bool remove(const Entry &entry);
// The document's bytes kept by the copy.
QByteArray read(const Entry &entry, QString *error = nullptr);

// The copies left by programs that no longer run, newest first; those of `ownSession` and of
// every session whose program still runs are left out. A description whose document file is
// missing is not listed.
QList<Entry> orphans(const QString &ownSession);

// The session of one running program: a name of its own (process id, time of start and a
// number) and the lock that says it runs, held while the object lives. Its lock is released,
// and the lock file removed, when it is destroyed.
class Session {
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    QString id() const { return id_; }
    // A new entry of this session for a document of the given kind.
    Entry newEntry(Kind kind);
    // Whether the session's lock is held (the folder could be made and the lock taken).
    bool held() const;

private:
    QString id_;
    int next_ = 0;
    std::unique_ptr<QLockFile> lock_;
};

// Writes copies on a thread of its own, so that a large document's bytes are made and written
// away from the event loop. Jobs for one entry run in the order given; a copy still waiting when
// a newer copy of the same entry comes is dropped for the newer. Destroying the writer finishes
// the jobs given, then ends its thread.
class Writer {
public:
    // Makes the bytes of the copy; runs on the writer's thread.
    using Produce = std::function<QByteArray()>;

    Writer();
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void write(const Entry &entry, Produce produce);
    void remove(const Entry &entry);
    // Waits until every job given so far is done.
    void wait();
    // The reason of the last copy that could not be written; empty when the last went well.
    QString lastError() const;

private:
    struct Job {
        Entry entry;
        Produce produce;   // empty: remove the copy
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    QString lastError_;
    std::thread thread_;
};

}  // namespace RecoveryStore
