#pragma once

#include "sheet/fichedeperso.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The .fdp file: one value of a character sheet per line, 165 lines in the record's order, each
// ended by CR LF, in Windows-1252. No header, no version, no escaping.
namespace FdpFile {

inline const QString DialogFilter = QStringLiteral("Fiche de Perso (*.fdp)|*.fdp");
inline const QString Extension = QStringLiteral("fdp");

struct ReadResult {
    // The values read, in order: lines[0] is value 1. Reading stops at the first fault, so there
    // are fewer than 165 when the file is short or its last line is not a colour number; what was
    // read before the fault is kept. Lines after the 165th are never read.
    QStringList lines;
    // The ink colour of line 165, when it was read and is a number from 0 to 16777215.
    std::optional<int> colour;
    // The file could not be opened or read (the system's reason); lines is then empty.
    QString error;

    // The file has a 165th line, which is no colour number; its text.
    bool badColourLine = false;
    QString colourLine;
    // Text follows the 165th line: the file holds more than a sheet, and saving the sheet over it
    // would cut it. Blank lines after the 165th do not count.
    bool extraLines = false;
    // The file reached MaxBytes before its 165th line: only its lines up to there were read.
    // Its size.
    qint64 cutAtSize = -1;
    // The file was UTF-8 text with characters beyond ASCII (a sheet file is Windows-1252): it
    // was read as UTF-8.
    bool utf8 = false;

    // All 165 values were read, and nothing followed them.
    bool complete() const { return colour.has_value() && !extraLines; }
    // How many of the 165 values were read.
    int valuesRead() const { return int(lines.size()) + (colour ? 1 : 0); }
    // Why not all were read, in French ("le fichier s'arrête après 10 lignes"); empty when all were.
    QString shortfall() const;
};

// A sheet holds 165 values of a line each, far less than MaxBytes; a file is never read past it.
// Past its 165th line a file is read only as far as its first text there.
constexpr qint64 MaxBytes = 16 * 1024 * 1024;

// Reads the file; what is not a plain file (a folder, a device, a pipe) is not read and gives
// the reason in French.
ReadResult read(const QString &path);
ReadResult parse(const QByteArray &bytes);

// Line 165: a whole number from 0 to 16777215 (blanks around it allowed); nothing otherwise.
std::optional<int> colourFromLine(const QString &line);

// The file's bytes for a record: the 165 values, the colour as its decimal number.
QByteArray bytes(const FicheDePerso::Record &record);

// Writes the record to path, replacing the file atomically. An empty string on success,
// otherwise the system's reason (the previous file is then left whole).
QString write(const QString &path, const FicheDePerso::Record &record);

// A value that the file's code page cannot hold: which value, and the characters it would lose.
struct LossyValue {
    int number = 0;          // 1..165
    QString characters;      // the distinct characters that would be written as '?'
};
QList<LossyValue> lossyValues(const FicheDePerso::Record &record);

}  // namespace FdpFile
