#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}

QString joined(const QString &sub, const QString &fileName)
{
    QDir dir(AppFolder::path());
    const QString subPath = dir.filePath(sub);
    return fileName.isEmpty() ? subPath : QDir(subPath).filePath(fileName);
}
}  // namespace

namespace AppFolder {

QString path()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

void setPath(const QString &folder)
{
    overridden() = folder;
}

QString donnees(const QString &fileName)
{
    return joined(QStringLiteral("donnees"), fileName);
}

QString images(const QString &fileName)
{
    return joined(QStringLiteral("images"), fileName);
}

}  // namespace AppFolder
