/*
 * Resolves the folder that holds the program's data and, at start-up, fills the user's copy of it
 * from an installed copy. path() returns the folder set by setPath if there is one; otherwise
 * chooseFolder takes the executable's folder when it has a "donnees" sub-folder, and the user's
 * data location when it does not. donnees and images join their sub-folder onto that result on
 * each call. prepare() makes the same choice, finds a source with installedData, and copies into
 * the user folder only the files it lacks, through fillMissing and copyWhole. The override is one
 * static string shared by path and prepare, so setPath must come before them to take effect.
 */
#include "platform/appfolder.h"

#include "platform/filereason.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

// Where the installed data lies, from the executable's folder (set by the build from the
// installation's folders).
#ifndef TORVALE_INSTALLED_DATA
#define TORVALE_INSTALLED_DATA "../share/torvale"
#endif

namespace {
// Function-local static, created on the first call: setPath writes this same string and path and
// prepare read it, and empty means no override.
QString &overridden()
{
    static QString folder;
    return folder;
}

QString joined(const QString &sub, const QString &fileName)
{
    // path() is computed again on each call, so a later setPath changes every result; an empty
    // fileName gives the sub-folder itself, e.g. <folder>/donnees rather than
    // <folder>/donnees/a.txt.
    QDir dir(AppFolder::path());
    const QString subPath = dir.filePath(sub);
    return fileName.isEmpty() ? subPath : QDir(subPath).filePath(fileName);
}

bool holdsData(const QString &folder)
{
    // An empty folder is refused first, since a QDir with an empty path means the current
    // directory and would test the working directory's "donnees".
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("donnees"))).isDir();
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so links are resolved only when
    // both exist; otherwise the cleaned absolute paths are compared as text.
    if (!ca.isEmpty() && !cb.isEmpty())
        return QDir(ca) == QDir(cb);
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString quoted(const QString &path)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

// Copies one file through a temporary file beside the target: the target appears whole or not
// at all. Empty on success, otherwise the system's reason.
QString copyWhole(const QString &source, const QString &target)
{
    QFile in;
    const QString refusal = TextFile::openPlainFile(in, source);
    if (!refusal.isEmpty())
        return refusal;
    // QSaveFile writes to a temporary file and only commit puts it in place, while cancelWriting
    // throws it away.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return FileReason::of(out);
    while (!in.atEnd()) {
        // Reads 64 KiB (65 536 bytes) at a time, so a 150 000-byte file takes three reads.
        const QByteArray chunk = in.read(64 * 1024);
        // A read error leaves the loop; the check after the loop then cancels the copy and reports
        // the source's reason.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size()) {
            const QString reason = FileReason::of(out);   // before the cancel, which words its own
            out.cancelWriting();
            return reason;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return FileReason::of(in);
    }
    // If commit fails, the target keeps whatever was there before.
    if (!out.commit())
        return FileReason::of(out);
    return {};
}
}  // namespace

namespace AppFolder {

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    // Nothing is cached: each call checks the executable's folder on disk again.
    return chooseFolder(QCoreApplication::applicationDirPath(), userFolder());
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

QString chooseFolder(const QString &executableFolder, const QString &userFolder)
{
    // A build tree with bin/donnees gives bin; an installed bin without it gives the user folder,
    // which is empty when the system gives no location.
    return holdsData(executableFolder) ? executableFolder : userFolder;
}

QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString installedData(const QString &executableFolder)
{
    // With the default setting and the executable in /usr/bin, filePath gives
    // /usr/bin/../share/torvale and cleanPath gives /usr/share/torvale.
    const QString beside = QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(TORVALE_INSTALLED_DATA)));
    if (holdsData(beside))
        return beside;
    // On a file system that ignores case, "torvale" in the user's data folders may be the user's
    // own folder: that one is never a source.
    const QStringList found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("torvale"),
                                                        QStandardPaths::LocateDirectory);
    // The folders are tried in the order the system lists them, and the first one that holds
    // "donnees" wins.
    for (const QString &folder : found) {
        if (holdsData(folder) && !sameFolder(folder, userFolder()))
            return folder;
    }
    return {};
}

QString fillMissing(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir())
        return QStringLiteral("Le dossier des données installées ") + quoted(source) + QStringLiteral(" est introuvable.");
    // mkpath also succeeds when the folder already exists; isDir then confirms that the target
    // really is a folder.
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        return QStringLiteral("Le dossier ") + quoted(target) + QStringLiteral(" n'a pas pu être créé.");

    const QDir from(source);
    const QDir to(target);
    // Only files are listed (hidden ones included), so an empty folder of the source is not
    // recreated in the target.
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = from.relativeFilePath(file);
        const QString copy = to.filePath(relative);
        // Whatever is there already (a file, a folder, a link) is the user's.
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
            continue;
        const QString folder = QFileInfo(copy).absolutePath();
        if (!QDir().mkpath(folder))
            return QStringLiteral("Le dossier ") + quoted(folder) + QStringLiteral(" n'a pas pu être créé.");
        // The first failure stops the walk. Files copied before it stay, so the next start copies
        // only those still lacking.
        const QString reason = copyWhole(file, copy);
        if (!reason.isEmpty())
            return QStringLiteral("Le fichier ") + quoted(file) + QStringLiteral(" n'a pas pu être copié dans ")
                + quoted(copy) + QStringLiteral(" : ") + reason;
    }
    return {};
}

QString prepare()
{
    // A folder chosen by a test is used as it is.
    if (!overridden().isEmpty())
        return {};
    return prepare(QCoreApplication::applicationDirPath(), userFolder());
}

QString prepare(const QString &executableFolder, const QString &userFolder)
{
    const QString folder = chooseFolder(executableFolder, userFolder);
    // Data beside the executable is used in place, with nothing to copy.
    if (folder == executableFolder)
        return {};
    // chooseFolder fell back to a user folder that the system could not give.
    if (folder.isEmpty())
        return QStringLiteral("Le dossier de données de l'utilisateur est inconnu : les listes et la base de données "
                              "ne pourront pas être lues.");
    QString source = installedData(executableFolder);
    // A source that is the user folder itself is dropped, so it is never copied onto itself.
    if (!source.isEmpty() && sameFolder(source, folder))
        source.clear();
    if (source.isEmpty()) {
        if (holdsData(folder))
            return {};   // filled before; the installation has moved or lost its copy
        return QStringLiteral("Les données du Torvale sont introuvables : ni ")
            + quoted(QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(TORVALE_INSTALLED_DATA))))
            + QStringLiteral(" ni un dossier « torvale » des dossiers de données du système. "
                             "Les listes, les portraits et la base de données manqueront ; réinstallez le Torvale.");
    }
    return fillMissing(source, folder);
}

}  // namespace AppFolder
