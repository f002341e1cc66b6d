#pragma once

#include <QString>
#include <QStringList>

// The encounter generator's logic: the list file, the random drawing of a table and the text
// of that table.
namespace Encounters {

// Counts and positions are 16-bit numbers: a list holds at most 32 767 entries.
constexpr int MaxEntries = 32767;

// <AppFolder>/donnees/rencontres.korv
QString listPath();

// Puts the entries in alphabetical order, case and accents aside (French rules: "é" stands
// beside "e"); equal entries keep their order. The empty entry comes first.
void sortEntries(QStringList &entries);

// Where a new entry goes in a sorted list: after every entry that sorts before it or equal to it.
qsizetype sortedPosition(const QStringList &sorted, const QString &entry);

struct LoadResult {
    QStringList entries;   // sorted, at most MaxEntries
    QString error;         // the system's reason when the file could not be read
    bool truncated = false;   // the file had more lines than a list can hold
};

// Reads the list: one entry per line, blank lines included, a last line without its line end
// too. Windows-1252.
LoadResult loadList(const QString &path);

// Writes the entries one a line, each followed by CR LF, replacing the file atomically. An
// empty list writes one CR LF, which reads back as one empty entry. Returns the system's
// reason on failure, else an empty string.
QString saveList(const QString &path, const QStringList &entries);

// The number of different texts (compared exactly, case included).
int distinctCount(const QStringList &entries);

// Reads the wanted number of encounters as typed and checks it against the known list: a whole
// number from 1 to the number of different known texts. Gives the count, or the French
// message that says why it is refused.
struct CountCheck {
    int count = 0;
    QString refusal;   // empty when the count is accepted
};
CountCheck checkCount(const QString &typed, const QStringList &known);

// Draws positions in the known list until `count` different texts have come up, keeping each
// text the first time it is drawn. The count must have passed checkCount.
QStringList TirerRencontres(const QStringList &known, int count);

// The table for a die of as many faces as there are chosen encounters, lines joined by CR LF.
QString ComposerTable(const QStringList &chosen);

}  // namespace Encounters
