#include "platform/singleinstance.h"

#include <QDir>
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

bool SingleInstance::acquire()
{
    if (lock_)
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);   // only a lock whose owner has died is stale
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    return true;
}
