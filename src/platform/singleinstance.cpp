#include "platform/singleinstance.h"

#include "platform/filereason.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <tuple>
#include <utility>
#include <QStandardPaths>

namespace {
QString &overridden()
{
    static QString path;
    return path;
}

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("user") : name;
}
// Why no file can be made beside the lock: QLockFile does not say, so a file of the same folder
// is tried, and its failure gives the system's reason. The reason at length, and in short.
std::pair<QString, QString> whyNoLock(const QString &path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    QTemporaryFile probe(QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("torvale-XXXXXX.probe")));
    if (!probe.open() || probe.write("0123456789\n") != 11 || !probe.flush())
        return {QStringLiteral("dossier temporaire « %1 » : %2").arg(folder, FileReason::of(probe)),
                QStringLiteral("dossier temporaire : %1").arg(FileReason::summary(probe))};
    return {QStringLiteral("le verrou « %1 » n'a pas pu être écrit").arg(QDir::toNativeSeparators(path)),
            QStringLiteral("verrou impossible à écrire")};
}
}  // namespace

QString SingleInstance::lockPath()
{
    if (!overridden().isEmpty())
        return overridden();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("torvale-%1.lock").arg(userName()));
}

void SingleInstance::setLockPath(const QString &path)
{
    overridden() = path;
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (lock_)
        return Outcome::Only;
    failure_.clear();
    failureInShort_.clear();
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);   // only a lock whose owner has died is stale
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return Outcome::Only;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return Outcome::AnotherRuns;
    std::tie(failure_, failureInShort_) = whyNoLock(lockPath());
    return Outcome::Unchecked;
}
