/*
 * Turns file errors into short French reasons. A system code, an errno value or a QFileDevice's
 * error string is matched to a Kind through a table, and the Kind's French words are joined with
 * the system's own text. fromCode uses the platform's table and fromErrno always uses the errno
 * table. of and summary read a QFileDevice, which gives no code, by looking for the system's
 * wording of each code in its error string.
 */
#include "platform/filereason.h"

#include <QFileDevice>

#include <array>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Unknown has no French words, so its reasons fall back to the system text alone.
enum class Kind { Unknown, Full, ReadOnly, Denied, NotFound, Folder, TooLarge, InUse };

QString french(Kind kind)
{
    switch (kind) {
    case Kind::Full: return QStringLiteral("le disque est plein");
    case Kind::ReadOnly: return QStringLiteral("le disque est en lecture seule");
    case Kind::Denied: return QStringLiteral("l'accès est refusé");
    case Kind::NotFound: return QStringLiteral("le fichier ou son dossier est introuvable");
    case Kind::Folder: return QStringLiteral("c'est un dossier");
    case Kind::TooLarge: return QStringLiteral("le fichier est trop grand");
    case Kind::InUse: return QStringLiteral("le fichier est utilisé par un autre programme");
    case Kind::Unknown: break;
    }
    return {};
}

struct Code {
    int code;
    Kind kind;
};

// The codes of the C library (errno), on every system.
constexpr std::array ErrnoCodes = {
    Code{ENOSPC, Kind::Full},       Code{EROFS, Kind::ReadOnly},      Code{EACCES, Kind::Denied},
    Code{EPERM, Kind::Denied},      Code{ENOENT, Kind::NotFound},     Code{ENOTDIR, Kind::NotFound},
    Code{EISDIR, Kind::Folder},     Code{EFBIG, Kind::TooLarge},
#ifdef EDQUOT
    Code{EDQUOT, Kind::Full},
#endif
#ifdef ETXTBSY
    Code{ETXTBSY, Kind::InUse},
#endif
};

#ifdef Q_OS_WIN
// The codes of GetLastError(), which Qt's file engine reports on Windows.
constexpr std::array WindowsCodes = {
    Code{ERROR_DISK_FULL, Kind::Full},           Code{ERROR_HANDLE_DISK_FULL, Kind::Full},
    Code{ERROR_WRITE_PROTECT, Kind::ReadOnly},   Code{ERROR_ACCESS_DENIED, Kind::Denied},
    Code{ERROR_FILE_NOT_FOUND, Kind::NotFound},  Code{ERROR_PATH_NOT_FOUND, Kind::NotFound},
    Code{ERROR_INVALID_NAME, Kind::NotFound},    Code{ERROR_DIRECTORY, Kind::Folder},
    Code{ERROR_FILE_TOO_LARGE, Kind::TooLarge},  Code{ERROR_SHARING_VIOLATION, Kind::InUse},
    Code{ERROR_LOCK_VIOLATION, Kind::InUse},
};
// On Windows, codes are looked up in the GetLastError table; elsewhere in the errno table.
const auto &SystemCodes = WindowsCodes;
#else
const auto &SystemCodes = ErrnoCodes;
#endif

template <typename Codes>
Kind kindOf(const Codes &codes, int code)
{
    // Linear search in which the first entry wins; several codes may share one Kind, as EACCES and
    // EPERM do.
    for (const Code &c : codes)
        if (c.code == code)
            return c.kind;
    return Kind::Unknown;
}

// For example, Full with "No space left on device\n" gives "le disque est plein (No space left on
// device)", while Unknown with blank text gives an empty string.
QString withSystemText(Kind kind, const QString &systemText)
{
    const QString said = french(kind);
    const QString system = systemText.trimmed();
    if (said.isEmpty())
        return system;
    if (system.isEmpty())
        return said;
    return QStringLiteral("%1 (%2)").arg(said, system);
}

}  // namespace

namespace FileReason {

QString fromCode(int code, const QString &systemText)
{
    // An empty systemText is replaced by Qt's wording of the code.
    return withSystemText(kindOf(SystemCodes, code), systemText.isEmpty() ? qt_error_string(code) : systemText);
}

QString fromErrno(int error)
{
    return withSystemText(kindOf(ErrnoCodes, error), QString::fromLocal8Bit(std::strerror(error)));
}

namespace {
// Qt's file engine words its failures as the system words the error code: the code is the one
// whose words these are.
Kind kindOf(const QFileDevice &file)
{
    const QString text = file.errorString();
    for (const Code &c : SystemCodes) {
        const QString words = qt_error_string(c.code);
        // Empty wording is skipped, because every text contains the empty string and it would
        // match the first code.
        if (!words.isEmpty() && text.contains(words))
            return c.kind;
    }
    // With no wording found, only a permissions error still maps to Denied.
    return file.error() == QFileDevice::PermissionsError ? Kind::Denied : Kind::Unknown;
}
}  // namespace

QString of(const QFileDevice &file)
{
    return withSystemText(kindOf(file), file.errorString());
}

QString summary(const QFileDevice &file)
{
    // Gives the French words alone when the kind is known, otherwise the trimmed system text.
    const QString said = french(kindOf(file));
    return said.isEmpty() ? file.errorString().trimmed() : said;
}

}  // namespace FileReason
