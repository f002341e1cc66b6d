#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The program's own text files: 8-bit Windows-1252 text, CR LF after every line, the last
// included, read and written whole. Writing replaces the file atomically, so a failed or
// interrupted save leaves the previous file whole.
class QFile;

namespace TextFile {

struct ReadResult {
    QStringList lines;
    QString error;   // empty when the file was read; otherwise the system's reason
    bool ok() const { return error.isNull(); }
};

// The largest list file read: far beyond any list typed by hand, small enough to hold in memory.
constexpr qint64 MaxListBytes = 64 * 1024 * 1024;

// Reads every line. A line ends at CR LF, CR or LF; the end of the last line does not make an
// empty line after it, so "a\r\n" is one line and "" none, while "\r\n" is one empty line.
// A file larger than maxBytes is not read (see readAll).
ReadResult readLines(const QString &path, qint64 maxBytes = MaxListBytes);

struct BytesResult {
    QByteArray bytes;
    QString error;   // empty when the file was read; otherwise why not
    bool ok() const { return error.isNull(); }
};

// Reads a whole file of at most maxBytes. What is not a plain file (a folder, a device, a pipe)
// and a larger file are not read: the error then says so in French, with the file's name and
// size. Otherwise the error is the system's reason.
BytesResult readAll(const QString &path, qint64 maxBytes);

// Opens a plain file for reading, never waiting: a pipe or a device put in the file's place between
// a check and the open (or at any time) is refused, not waited on. Empty when the file is open;
// otherwise why not, in French.
QString openPlainFile(QFile &file, const QString &path);

// The reason given for what is not a plain file, in French; empty for a plain file or one that
// does not exist (opening it then gives the system's reason).
QString notAPlainFile(const QString &path);

// A size as the user reads it, in French: "512 octets", "3,5 Mo", "4,0 Go".
QString describeSize(qint64 bytes);

// The lines of a file's bytes: what splitLines(decode(bytes)) gives. The bytes are converted in
// one pass and the lines share that one text (one allocation for the whole file); each behaves
// as a QString of its own.
QStringList decodeLines(const QByteArray &bytes);

// Splits decoded text into lines by the rules above. A run of vertical tabs and form feeds
// becomes one space, so that no line read holds a line break of any kind.
QStringList splitLines(const QString &text);

// The rule for every text the program writes one per line (sheet values, events, encounters):
// each run of line breaks (CR, LF, CR LF, U+2028, U+2029, vertical tab, form feed, NEL) becomes
// a single space, so that one value stays one line.
QString oneLine(const QString &text);
// Whether the text holds any of those line breaks.
bool holdsLineBreak(const QString &text);
// Why these values cannot be written one a line, in French, naming the first that holds a line
// break; empty when none does. `what` names a value ("l'événement", "la valeur").
QString lineBreakRefusal(const QStringList &values, const QString &what);

// Writes every line followed by CR LF. Returns an empty string on success, otherwise the
// system's reason; the previous file is then left as it was. A line that holds a line break
// would read back as two: nothing is written and the reason says so.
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

// Builds the bytes of a list file in one buffer: each line appended in Windows-1252 (as encode)
// followed by CR LF.
class LineEncoder {
public:
    explicit LineEncoder(qsizetype expectedChars = 0) : bytes_(expectedChars, Qt::Uninitialized) {}
    // Appends the line; false, and nothing appended, when it holds a line break (holdsLineBreak).
    bool append(QStringView line);
    // The bytes appended so far; the encoder is then empty.
    QByteArray take();

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// Writes bytes atomically (QSaveFile). Returns an empty string or the system's reason.
QString writeBytes(const QString &path, const QByteArray &bytes);

}  // namespace TextFile
