#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be read or written, as the user reads it: the common reasons in French,
// the system's own words after them in brackets ("le disque est plein (No space left on
// device)"); a reason the program does not know is the system's words alone. The reason is found
// by the system's error code (errno; GetLastError on Windows), never by looking for English words:
// a file's error text is the system's wording of a code, matched against the wording of each code
// known, so the system's language does not matter.
namespace FileReason {

// The reason for the last failure of this file (after open, read, write or commit failed).
QString of(const QFileDevice &file);

// The reason in French words only, for a place too narrow for the system's words; the system's
// words when the reason is not one the program knows.
QString summary(const QFileDevice &file);

// The reason for a system error code captured right after the failing call: errno, or on
// Windows GetLastError(). `systemText` is the system's words; empty, they are asked of the system.
QString fromCode(int code, const QString &systemText = {});
// The same for errno (on Windows, the C library's errno of a failing _open or fopen).
QString fromErrno(int error);

}  // namespace FileReason
