#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>

class PrinterSurface;

// The database of ready-made characters, game animals and monsters: an SQLite file beside the
// executable, browsed one record at a time in each of its three tables.
namespace Database {

inline const QString FileName = QStringLiteral("Basedonnee.sqlite");

// <AppFolder>/Basedonnee.sqlite
QString filePath();

// A table and the columns that the browser reads from it, names as written in the file.
struct TableColumns {
    QString name;
    QStringList columns;
};

const TableColumns &personnage();
const TableColumns &gibier();
const TableColumns &monstre();

// The records of one table, in the order of their row identity. Only the current record is held:
// every move asks the file for the neighbouring row, so a table of any length opens at once.
class RecordSet {
public:
    enum class Move { First, Previous, Next, Last };

    // Checks that the table and its columns are there, prepares the statements and moves to the
    // first record. A missing column reads as empty and is never written.
    RecordSet(const QSqlDatabase &db, const TableColumns &table);

    const TableColumns &table() const { return table_; }
    // The table is there and can be browsed.
    bool isOpen() const { return open_; }
    QStringList missingColumns() const { return missing_; }
    bool hasColumn(const QString &column) const;
    // What is wrong with the table or its columns, in French; empty when nothing is.
    QString problem() const;

    bool hasRecord() const { return hasRecord_; }
    // Moves as asked. At the first record "previous" stays there, at the last "next" stays there;
    // false when the record did not change (an end, an empty table, or a failure: see error()).
    bool move(Move move);
    // A column of the current record as text: empty for NULL, a missing column or no record.
    QString value(const QString &column) const;
    // Writes the given text columns into the current record, found by its row identity.
    // False, with error() saying why in French, when the file refused.
    bool write(const QHash<QString, QString> &values);
    QString error() const { return error_; }
    // The last failure was a lock that another program holds: trying again later may succeed.
    bool locked() const { return locked_; }

private:
    bool fetch(QSqlQuery &query);

    TableColumns table_;
    QSqlDatabase db_;
    QStringList present_;
    QStringList missing_;
    bool open_ = false;
    QString problem_;
    QSqlQuery first_, last_, next_, previous_;
    bool hasRecord_ = false;
    qint64 rowId_ = 0;
    QHash<QString, QString> values_;
    QString error_;
    bool locked_ = false;
};

// The open database file and its three tables. Opening never fails outright: what cannot be used
// is listed by problems() and its tables stay closed.
class Base {
public:
    explicit Base(const QString &path = filePath());
    ~Base();
    Base(const Base &) = delete;
    Base &operator=(const Base &) = delete;

    // What is missing or unusable, one French sentence each; empty when all is well.
    QStringList problems() const { return problems_; }
    // The file could not be read at all, for a reason that may pass: another program holds a
    // lock on it, or this user may not read it. Opening it again later may succeed.
    bool worthRetrying() const { return worthRetrying_; }

    RecordSet &personnages() { return *tables_[0]; }
    RecordSet &gibier() { return *tables_[1]; }
    RecordSet &monstres() { return *tables_[2]; }

private:
    QString connection_;
    QStringList problems_;
    bool worthRetrying_ = false;
    std::unique_ptr<RecordSet> tables_[3];
};

// A character's portrait, <AppFolder>/images/<nom>.bmp. A name that is empty or that could reach
// outside the images folder (separators, "..", a drive, a character a file name cannot hold, a
// device name) has no portrait file.
bool isSafePictureName(const QString &nom);
QString portraitPath(const QString &nom);   // empty for an unsafe name
// The portrait of `nom`, or "blanc.bmp" when it cannot be loaded; a null image when neither can.
QImage loadPortrait(const QString &nom);

// Prints a picture of a window at its size on screen (`inches`), at the top left of the page,
// shrunk to fit the printable area when larger. The caller ends the document.
void printWindowImage(PrinterSurface &page, const QImage &image, QSizeF inches);

}  // namespace Database
