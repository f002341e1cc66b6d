/*
 * Keeps crash-recovery copies as pairs of files in one folder and finds those left by programs
 * that ended. A Session names the copies of this run and holds the lock file that marks it
 * running. orphans reads every description and drops those that cannot be read or parsed, this
 * run's own, and those of sessions whose lock cannot be taken. Writer queues copies and removals
 * for one worker thread, which calls write and remove in queue order with the shared mutex
 * released while the files are touched.
 */
#include "platform/recoverystore.h"

#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>

namespace RecoveryStore {

namespace {

// Set by setFolder; while it is empty, folder() gives the default location.
QString &overridden()
{
    static QString path;
    return path;
}

// A description is a few lines; anything larger is not one.
constexpr qint64 MaxDescriptionBytes = 64 * 1024;

const QString MetaSuffix = QStringLiteral(".meta");

// These words are what descriptions store as "type"; parseDescription accepts only these two.
QString kindName(Kind kind)
{
    return kind == Kind::Sheet ? QStringLiteral("fiche") : QStringLiteral("scenario");
}

QString dataSuffix(Kind kind)
{
    return kind == Kind::Sheet ? QStringLiteral(".fiche") : QStringLiteral(".rtf");
}

QString lockPathOf(const QString &session)
{
    return QDir(folder()).filePath(session + QStringLiteral(".lock"));
}

// A session whose program still runs holds its lock: taking it fails. A lock left by a program
// that ended (its process is gone) is stale and is taken over, then let go at once.
bool sessionRuns(const QString &session)
{
    QLockFile lock(lockPathOf(session));
    lock.setStaleLockTime(0);   // only a lock whose owner has died is stale
    if (!lock.tryLock(0))
        return true;
    lock.unlock();
    return false;
}

}  // namespace

QString Entry::dataPath() const
{
    return QDir(folder()).filePath(id + dataSuffix(kind));
}

QString Entry::metaPath() const
{
    return QDir(folder()).filePath(id + MetaSuffix);
}

QString folder()
{
    if (!overridden().isEmpty())
        return overridden();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("recuperation"));
}

void setFolder(const QString &path)
{
    overridden() = path;
}

QByteArray describe(const Entry &entry)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), entry.id);
    o.insert(QStringLiteral("session"), entry.session);
    o.insert(QStringLiteral("type"), kindName(entry.kind));
    o.insert(QStringLiteral("fichier"), entry.filePath);
    o.insert(QStringLiteral("titre"), entry.title);
    // The time goes out in UTC with milliseconds, the form parseDescription reads back.
    o.insert(QStringLiteral("copie"), entry.copiedAt.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Entry> parseDescription(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject o = json.object();
    Entry e;
    e.id = o.value(QStringLiteral("id")).toString();
    e.session = o.value(QStringLiteral("session")).toString();
    const QString type = o.value(QStringLiteral("type")).toString();
    e.filePath = o.value(QStringLiteral("fichier")).toString();
    e.title = o.value(QStringLiteral("titre")).toString();
    e.copiedAt = QDateTime::fromString(o.value(QStringLiteral("copie")).toString(), Qt::ISODateWithMs);
    // The id names files in the folder: nothing that could lead out of it.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9-]+$"));
    // The id must also begin with its session and a dash: session "7-9-1" accepts id "7-9-1-3" but
    // not "7-9-2-3". A missing field reads as empty and fails the pattern.
    if (!safeName.match(e.id).hasMatch() || !safeName.match(e.session).hasMatch()
        || !e.id.startsWith(e.session + QLatin1Char('-')) || !e.copiedAt.isValid())
        return std::nullopt;
    if (type == kindName(Kind::Sheet))
        e.kind = Kind::Sheet;
    else if (type == kindName(Kind::Scenario))
        e.kind = Kind::Scenario;
    else
        return std::nullopt;
    return e;
}

QString write(const Entry &entry, const QByteArray &data)
{
    if (!QDir().mkpath(folder()))
        return QStringLiteral("le dossier « %1 » n'a pas pu être créé").arg(QDir::toNativeSeparators(folder()));
    // The document first: a description always names a whole copy, this one or the one before.
    QString reason = TextFile::writeBytes(entry.dataPath(), data);
    // The description is written only when the document's bytes were.
    if (reason.isEmpty())
        reason = TextFile::writeBytes(entry.metaPath(), describe(entry));
    return reason;
}

bool remove(const Entry &entry)
{
    // The description goes first: a copy is never listed without its document.
    QFile::remove(entry.metaPath());
    QFile::remove(entry.dataPath());
    // True also when neither file existed.
    return !QFile::exists(entry.metaPath()) && !QFile::exists(entry.dataPath());
}

QByteArray read(const Entry &entry, QString *error)
{
    // A copy larger than 512 MiB is refused with a reason rather than read.
    TextFile::BytesResult r = TextFile::readAll(entry.dataPath(), 512LL * 1024 * 1024);
    if (error)
        *error = r.error;
    return r.bytes;
}

QList<Entry> orphans(const QString &ownSession)
{
    QList<Entry> found;
    QHash<QString, bool> running;
    const QDir dir(folder());
    for (const QString &name : dir.entryList({QStringLiteral("*") + MetaSuffix}, QDir::Files)) {
        const TextFile::BytesResult bytes = TextFile::readAll(dir.filePath(name), MaxDescriptionBytes);
        if (!bytes.ok())
            continue;
        const std::optional<Entry> entry = parseDescription(bytes.bytes);
        // A description must sit in the file its own id names, so one copied under another name
        // gives no second listing of that id; its document file must exist too.
        if (!entry || entry->session == ownSession || entry->metaPath() != dir.filePath(name)
            || !QFileInfo(entry->dataPath()).isFile())
            continue;
        // Each session's lock is tried once per call, however many copies it left.
        if (!running.contains(entry->session))
            running.insert(entry->session, sessionRuns(entry->session));
        if (!running.value(entry->session))
            found << *entry;
    }
    std::sort(found.begin(), found.end(),
              [](const Entry &a, const Entry &b) { return a.copiedAt > b.copiedAt; });
    return found;
}

Session::Session()
{
    // Process id, start time and a number: two sessions of one process (tests) differ too.
    static std::atomic<int> sessions{0};
    id_ = QStringLiteral("%1-%2-%3")
              .arg(QCoreApplication::applicationPid())
              .arg(QDateTime::currentMSecsSinceEpoch())
              .arg(++sessions);
    // Without the folder no lock is taken and held() stays false; entries can still be made.
    if (!QDir().mkpath(folder()))
        return;
    auto lock = std::make_unique<QLockFile>(lockPathOf(id_));
    lock->setStaleLockTime(0);
    // A failed try leaves lock_ empty, which held() then reports.
    if (lock->tryLock(0))
        lock_ = std::move(lock);
}

Session::~Session() = default;

bool Session::held() const
{
    return lock_ != nullptr;
}

Entry Session::newEntry(Kind kind)
{
    Entry e;
    e.session = id_;
    // Numbers start at 1 and are never reused within a session, so each call gives a new pair of
    // file names.
    e.id = QStringLiteral("%1-%2").arg(id_).arg(++next_);
    e.kind = kind;
    return e;
}

// thread_ is the last member, so the mutex, conditions and queue already exist when run starts on
// the new thread.
Writer::Writer() : thread_([this] { run(); }) {}

Writer::~Writer()
{
    {
        std::lock_guard guard(mutex_);
        // run looks at stopping_ only once the queue is empty, so every job already given is
        // carried out before join returns.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Writer::write(const Entry &entry, Produce produce)
{
    {
        std::lock_guard guard(mutex_);
        // A copy of the same document still waiting is out of date: the newer one replaces it.
        auto waiting = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job &j) {
            return j.entry.id == entry.id && j.produce;
        });
        // The waiting copy is replaced only when it is the queue's last job, so it never jumps
        // over a removal or another job queued after it; otherwise the new copy is appended.
        if (waiting != jobs_.end() && std::next(waiting) == jobs_.end())
            *waiting = Job{entry, std::move(produce)};
        else
            jobs_.push_back(Job{entry, std::move(produce)});
    }
    wake_.notify_all();
}

void Writer::remove(const Entry &entry)
{
    {
        std::lock_guard guard(mutex_);
        // An empty produce marks a removal; it runs after every job queued before it.
        jobs_.push_back(Job{entry, {}});
    }
    wake_.notify_all();
}

void Writer::wait()
{
    std::unique_lock lock(mutex_);
    // busy_ covers the job already taken off the queue, so wait does not return while its files
    // are still being written.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

QString Writer::lastError() const
{
    std::lock_guard guard(mutex_);
    return lastError_;
}

void Writer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The mutex is released during the work, so callers can queue jobs while a large copy is
        // made and written.
        lock.unlock();
        QString reason;
        const bool copy = bool(job.produce);
        if (copy)
            reason = RecoveryStore::write(job.entry, job.produce());
        else
            RecoveryStore::remove(job.entry);
        job = {};   // what the copy was made from is let go on this thread
        lock.lock();
        // Only copies set lastError_; a removal leaves the previous reason in place.
        if (copy)
            lastError_ = reason;
        busy_ = false;
        // idle_ is notified only once nothing remains queued.
        if (jobs_.empty())
            idle_.notify_all();
    }
}

}  // namespace RecoveryStore
