#pragma once

#include <QString>
#include <QStringList>

// The program's own text files: 8-bit Windows-1252 text, CR LF after every line, the last
// included, read and written whole. Writing replaces the file atomically, so a failed or
// interrupted save leaves the previous file whole.
namespace TextFile {

struct ReadResult {
    QStringList lines;
    QString error;   // empty when the file was read; otherwise the system's reason
    bool ok() const { return error.isNull(); }
};

// Reads every line. A line ends at CR LF, CR or LF; the end of the last line does not make an
// empty line after it, so "a\r\n" is one line and "" none, while "\r\n" is one empty line.
ReadResult readLines(const QString &path);

// Splits decoded text into lines by the rules above.
QStringList splitLines(const QString &text);

// Writes every line followed by CR LF. Returns an empty string on success, otherwise the
// system's reason; the previous file is then left as it was.
QString writeLines(const QString &path, const QStringList &lines);

// Windows-1252 through Qt's converter. Bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) come back as the control characters of the same number and are written back as
// the same bytes.
QString decode(const QByteArray &bytes);
// Characters the code page cannot hold are written as '?'.
QByteArray encode(const QString &text);
// Whether every character of the text survives the code page.
bool fitsCodePage(const QString &text);
// The distinct characters of the text that the code page cannot hold, in order of appearance.
QString charactersOutsideCodePage(const QString &text);

// Writes bytes atomically (QSaveFile). Returns an empty string or the system's reason.
QString writeBytes(const QString &path, const QByteArray &bytes);

}  // namespace TextFile
