// Why a file could not be read or written, as the user reads it: French first, the system's own
// words after, found by the error's code whatever language the system speaks.

#include "platform/filereason.h"

#include "platform/textfile.h"
#include "support/deniedaccess.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Checks that FileReason words a failure code as a French reason followed by the system's own text
// in parentheses, and gives codes it does not word itself as the system's text alone. The first
// test compares a table of errno values against strerror, and on Windows checks GetLastError
// codes, which Qt reports there. The second test causes real failures through TextFile and QFile.
// DeniedAccess and FileSizeLimit set up a read-only folder and a size limit. When either says it
// is unavailable, its reason is collected and the test is skipped at the end instead of failing.
TEST(FileReason, CommonCodesAreSaidInFrenchWithTheSystemsWordsAfter)
{
    const struct {
        int code;
        const char *french;   // empty: a reason the program does not word itself
    } cases[] = {
        {ENOSPC, "le disque est plein"},
        {EROFS, "le disque est en lecture seule"},
        {EACCES, "l'accès est refusé"},
        {EPERM, "l'accès est refusé"},
        {ENOENT, "le fichier ou son dossier est introuvable"},
        {EISDIR, "c'est un dossier"},
        {EFBIG, "le fichier est trop grand"},
        {EIO, ""},
    };
    for (const auto &c : cases) {
        // strerror answers in the C library's locale, hence fromLocal8Bit, so the expected text
        // follows whatever language the system speaks.
        const QString system = QString::fromLocal8Bit(std::strerror(c.code));
        // ENOSPC expects «le disque est plein (», then strerror's text, then «)». EIO's empty
        // wording expects the system text alone, without parentheses.
        const QString expected = *c.french ? QStringLiteral("%1 (%2)").arg(QString::fromUtf8(c.french), system) : system;
        EXPECT_EQ(FileReason::fromErrno(c.code), expected) << c.code;
    }
#ifdef Q_OS_WIN
    // Qt's file engine on Windows reports GetLastError() codes, whose words are not the C library's.
    EXPECT_TRUE(FileReason::fromCode(ERROR_DISK_FULL).startsWith(QStringLiteral("le disque est plein (")));
    EXPECT_TRUE(FileReason::fromCode(ERROR_ACCESS_DENIED).startsWith(QStringLiteral("l'accès est refusé (")));
    EXPECT_TRUE(FileReason::fromCode(ERROR_WRITE_PROTECT).startsWith(QStringLiteral("le disque est en lecture seule (")));
    EXPECT_TRUE(FileReason::fromCode(ERROR_SHARING_VIOLATION).startsWith(QStringLiteral("le fichier est utilisé")));
#else
    // Elsewhere fromCode takes errno values, so it must give exactly what fromErrno gives.
    EXPECT_EQ(FileReason::fromCode(ENOSPC), FileReason::fromErrno(ENOSPC));
#endif
}

// What real failures of Qt's files give, through the program's own writer and reader.
TEST(FileReason, RealFailuresOfFilesAreSaidInFrench)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    EXPECT_TRUE(TextFile::writeLines(dir.filePath(QStringLiteral("absent/liste.korv")), {QStringLiteral("a")})
                    .startsWith(QStringLiteral("le fichier ou son dossier est introuvable (")));
    EXPECT_TRUE(TextFile::readLines(dir.filePath(QStringLiteral("absent.korv")))
                    .error.startsWith(QStringLiteral("le fichier ou son dossier est introuvable (")));
    {
        QFile folderAsFile(dir.path());
        EXPECT_FALSE(folderAsFile.open(QIODevice::WriteOnly));
        // Opening a folder for writing may be reported either as a folder or as refused access,
        // depending on the system, so either wording passes and the actual reason is printed on
        // failure.
        EXPECT_TRUE(FileReason::of(folderAsFile).startsWith(QStringLiteral("c'est un dossier ("))
                    || FileReason::of(folderAsFile).startsWith(QStringLiteral("l'accès est refusé (")))
            << FileReason::of(folderAsFile).toStdString();
    }
    QStringList passedOver;
    {
        FileSizeLimit full(10);
        if (full.unavailable().isEmpty()) {
            const QString reason = TextFile::writeLines(dir.filePath(QStringLiteral("grande.korv")),
                                                        {QString(100, QLatin1Char('x'))});
            // A 100-character line cannot fit under a limit of 10, so the writer must report the
            // file as too big.
            EXPECT_TRUE(reason.startsWith(QStringLiteral("le fichier est trop grand ("))) << reason.toStdString();
        } else {
            passedOver << full.unavailable();
        }
    }
    {
        DeniedAccess readOnly(dir.path(), DeniedAccess::ReadOnlyFolder);
        if (readOnly.unavailable().isEmpty()) {
            const QString reason = TextFile::writeLines(dir.filePath(QStringLiteral("liste.korv")), {QStringLiteral("a")});
            EXPECT_TRUE(reason.startsWith(QStringLiteral("l'accès est refusé ("))) << reason.toStdString();
            QFile denied(dir.filePath(QStringLiteral("liste.korv")));
            EXPECT_FALSE(denied.open(QIODevice::WriteOnly));
            // summary gives the French wording alone, without the system's words in parentheses.
            EXPECT_EQ(FileReason::summary(denied), QStringLiteral("l'accès est refusé"));
        } else {
            passedOver << readOnly.unavailable();
        }
    }
    // Skipping only at the end lets every check whose setup was available still run and count.
    if (!passedOver.isEmpty())
        GTEST_SKIP() << passedOver.join(QStringLiteral("; ")).toStdString();
}
