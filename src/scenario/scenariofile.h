#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// Scenario files: any file opens as a scenario, and a scenario is saved as RTF.
namespace ScenarioFile {

struct LoadOutcome {
    bool ok = false;
    QString error;   // the system's reason when the file cannot be read, or the RTF reader's
    QStringList lost;   // what the RTF file holds that a scenario does not keep, by kind and count
    bool rtf = false;   // the file was RTF; any other file gave its text only
};

// The largest scenario file opened: many times a long campaign with its pictures, and still one
// that fits in memory. A larger file, a folder or a device is refused with the reason in French.
constexpr qint64 MaxBytes = 256 * 1024 * 1024;
// The most text a scenario opens with: laying it all out takes about 4 s on a modest computer
// (the time grows with the text, not with the pictures). A longer text would keep the program
// busy for minutes; it is refused with the reason in French.
constexpr qsizetype MaxCharacters = 12'000'000;

// Replaces the document's content with the file: RTF when it looks like RTF; otherwise plain text,
// UTF-8 when the bytes are valid UTF-8 (a byte order mark is dropped), Windows-1252 otherwise.
// Line ends (CR LF, LF or CR) end paragraphs. When the file cannot be read the document is left
// as it was; when its text is longer than MaxCharacters the document holds part of it (read into
// a document of its own, and throw it away).
LoadOutcome load(const QString &path, QTextDocument &document);

// Writes the document as RTF, replacing the file atomically. Returns an empty string or the
// system's reason; the previous file is then left whole.
QString save(const QString &path, const QTextDocument &document);

}  // namespace ScenarioFile
