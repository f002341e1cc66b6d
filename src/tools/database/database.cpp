/*
 * Reads and updates the three tables of the program's SQLite file one record at a time, finds
 * portrait pictures by name and prints a window's image. Base opens the file on a connection of
 * its own, probes it with a first query, then builds one RecordSet per table. Each RecordSet
 * prepares four statements that step by rowid and keeps the current row's columns as strings.
 * Failures are not thrown: they are kept as French sentences, with a flag saying whether a lock
 * caused them, for the caller to show.
 */
#include "tools/database/database.h"

#include "platform/appfolder.h"
#include "platform/picturefile.h"
#include "platform/printersurface.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace Database {

namespace {

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    // Doubling an embedded quote is SQL's escape inside a quoted identifier: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// SQLite's result codes, as Qt's driver hands them on.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, Full = 13, CannotOpen = 14, NotADatabase = 26 };

bool isLock(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt();
    return code == Busy || code == Locked;
}

// The reason for a failure, in French where the cause is a common one.
QString reason(const QSqlError &error)
{
    switch (error.nativeErrorCode().toInt()) {
    case Busy:
    case Locked:
        return QStringLiteral("la base de données est verrouillée par un autre programme.");
    case ReadOnly:
        return QStringLiteral("la base de données est en lecture seule.");
    case Full:
        return QStringLiteral("le disque est plein.");
    case NotADatabase:
        return QStringLiteral("le fichier n'est pas une base de données.");
    case CannotOpen:
        return QStringLiteral("le fichier ne peut pas être ouvert (%1).").arg(error.databaseText());
    default:
        return QStringLiteral("erreur de la base de données (%1).").arg(error.databaseText());
    }
}

// reason() gives a lower-case clause meant to follow a colon; when it stands alone as error_, its
// first letter is raised.
QString capitalised(QString sentence)
{
    if (!sentence.isEmpty())
        sentence[0] = sentence.at(0).toUpper();
    return sentence;
}

}  // namespace

QString filePath()
{
    return QDir(AppFolder::path()).filePath(FileName);
}

const TableColumns &personnage()
{
    // Column names are kept exactly as they are in the file, spaces and case included; quoted()
    // makes them usable in SQL.
    static const TableColumns columns{QStringLiteral("personnage"), {QStringLiteral("NOM a"), QStringLiteral("nom")}};
    return columns;
}

const TableColumns &gibier()
{
    static const TableColumns columns{
        QStringLiteral("GIBIER"),
        {"Animal", "TAI", "DEX", "FOR", "CON", "VITESSE", "DEGATS", "GUERISON", "POINTS DE VIE",
         "INCONSCIENCE", "ARMURE", "BLESSURES GRAVES", "CHUTE", "ESQUIVE", "MODIF VALEUREUX",
         "GLOIRE POUR TUER", "ATTAQUES"}};
    return columns;
}

const TableColumns &monstre()
{
    static const TableColumns columns{
        QStringLiteral("Monstre"),
        {"Nom", "tai", "dex", "for", "con", "app", "vitesse", "degats", "guerison", "pdev",
         "inconscience", "armure", "esquive", "blessure grave", "chute", "modificateur en valeur",
         "traits significa", "competences", "attaque"}};
    return columns;
}

// --- RecordSet ---

RecordSet::RecordSet(const QSqlDatabase &db, const TableColumns &table) : table_(table), db_(db)
{
    // An empty record means the table is missing, or the connection is unusable (Base passes a
    // default QSqlDatabase then). In both cases open_ stays false and every move returns false.
    const QSqlRecord columns = db_.record(table_.name);
    if (columns.isEmpty()) {
        problem_ = QStringLiteral("La table « %1 » est absente.").arg(table_.name);
        return;
    }
    // Columns the table lacks are left out of the query rather than making it fail; they are
    // reported below, and value() gives an empty string for them.
    for (const QString &column : table_.columns)
        (columns.contains(column) ? present_ : missing_).append(column);

    QStringList selected{QStringLiteral("rowid")};   // first: read by position, whatever its name
    // Each column is aliased to its own name so that query.value(column) finds it under the same
    // string.
    for (const QString &column : std::as_const(present_))
        selected << quoted(column) + QStringLiteral(" AS ") + quoted(column);
    const QString select = QStringLiteral("SELECT %1 FROM %2 ").arg(selected.join(QStringLiteral(", ")), quoted(table_.name));
    // Each statement fetches a single row and steps from the current rowid rather than holding a
    // cursor open, so a row added or deleted by another program in the meantime is simply found or
    // skipped at the next move.
    const struct {
        QSqlQuery *query;
        const char *rest;
    } statements[] = {
        {&first_, "ORDER BY rowid LIMIT 1"},
        {&last_, "ORDER BY rowid DESC LIMIT 1"},
        {&next_, "WHERE rowid > ? ORDER BY rowid LIMIT 1"},
        {&previous_, "WHERE rowid < ? ORDER BY rowid DESC LIMIT 1"},
    };
    for (const auto &s : statements) {
        *s.query = QSqlQuery(db_);
        s.query->setForwardOnly(true);
        if (!s.query->prepare(select + QLatin1String(s.rest))) {
            problem_ = QStringLiteral("La table « %1 » ne peut pas être parcourue : %2")
                           .arg(table_.name, reason(s.query->lastError()));
            return;
        }
    }
    // Missing columns still leave the set open: problem_ then warns without stopping navigation.
    open_ = true;
    if (!missing_.isEmpty()) {
        QStringList names;
        for (const QString &column : std::as_const(missing_))
            names << QStringLiteral("« %1 »").arg(column);
        problem_ = (missing_.size() == 1 ? QStringLiteral("Dans la table « %1 », la colonne %2 est absente.")
                                         : QStringLiteral("Dans la table « %1 », les colonnes %2 sont absentes."))
                       .arg(table_.name, names.join(QStringLiteral(", ")));
    }
    // Loads the first row; a read error here lands in error_, which Base checks.
    move(Move::First);
}

bool RecordSet::hasColumn(const QString &column) const
{
    return present_.contains(column);
}

QString RecordSet::problem() const
{
    return problem_;
}

bool RecordSet::fetch(QSqlQuery &query)
{
    // Each path finishes the statement, so no read stays pending until the next call. error_ holds
    // a sentence ready to show, and locked_ says whether waiting could help.
    if (!query.exec()) {
        error_ = capitalised(reason(query.lastError()));
        locked_ = isLock(query.lastError());
        query.finish();
        return false;
    }
    if (!query.next()) {
        query.finish();
        return false;
    }
    // Column 0 is rowid, by the way the SELECT is built.
    rowId_ = query.value(0).toLongLong();
    values_.clear();
    for (const QString &column : std::as_const(present_)) {
        const QVariant v = query.value(column);
        // NULL and an empty value both read as an empty string.
        values_.insert(column, v.isNull() ? QString() : v.toString());
    }
    hasRecord_ = true;
    query.finish();
    return true;
}

bool RecordSet::move(Move move)
{
    error_.clear();
    locked_ = false;
    if (!open_)
        return false;
    const bool had = hasRecord_;
    const qint64 before = rowId_;
    switch (move) {
    case Move::First:
    case Move::Last: {
        QSqlQuery &query = move == Move::First ? first_ : last_;
        // No row and no error means an empty table, so the set then holds no record. On an error
        // the record already shown is kept.
        if (!fetch(query) && error_.isEmpty()) {   // the table is empty
            hasRecord_ = false;
            values_.clear();
        }
        break;
    }
    case Move::Next:
    case Move::Previous: {
        // Next and Previous need a current rowid to step from.
        if (!hasRecord_)
            return false;
        QSqlQuery &query = move == Move::Next ? next_ : previous_;
        query.bindValue(0, rowId_);
        // With no row beyond, fetch returns false and leaves the record as it was.
        fetch(query);   // no row: the current record was the last (or first) one
        break;
    }
    }
    // Returns true only when the position changed. A step past either end, a failed read, or First
    // on the row already shown all return false.
    return hasRecord_ != had || rowId_ != before;
}

QString RecordSet::value(const QString &column) const
{
    return values_.value(column);
}

bool RecordSet::write(const QHash<QString, QString> &values)
{
    error_.clear();
    if (!hasRecord_) {
        error_ = QStringLiteral("Il n'y a pas d'enregistrement à modifier dans la table « %1 ».").arg(table_.name);
        return false;
    }
    QStringList columns;
    // Keys that are not present columns of the table are ignored.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (present_.contains(it.key()))
            columns << it.key();
    // With nothing to write, this counts as success and the file is left untouched.
    if (columns.isEmpty())
        return true;
    // Sorted so that the same set of columns gives the same statement text, whatever order the
    // hash yields.
    std::sort(columns.begin(), columns.end());

    QStringList assignments;
    for (const QString &column : std::as_const(columns))
        assignments << quoted(column) + QStringLiteral(" = ?");
    QSqlQuery update(db_);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                            .arg(quoted(table_.name), assignments.join(QStringLiteral(", ")));
    bool done = update.prepare(sql);
    if (done) {
        for (const QString &column : std::as_const(columns))
            update.addBindValue(values.value(column));
        // The last placeholder is the rowid of the WHERE clause.
        update.addBindValue(rowId_);
        done = update.exec();
    }
    if (!done) {
        error_ = capitalised(reason(update.lastError()));
        return false;
    }
    // No row changed: the row read earlier has been deleted since.
    if (update.numRowsAffected() == 0) {
        error_ = QStringLiteral("L'enregistrement n'existe plus dans la table « %1 ».").arg(table_.name);
        return false;
    }
    // The cached values take the new text only after the update succeeded, so after a failure
    // value() still shows the row as last read.
    for (const QString &column : std::as_const(columns))
        values_.insert(column, values.value(column));
    return true;
}

// --- Base ---

Base::Base(const QString &path)
{
    // Each Base gets a connection name of its own, so two open at the same time never share or
    // replace each other's QSqlDatabase connection.
    static std::atomic<int> opened{0};
    connection_ = QStringLiteral("Basedonnee-%1").arg(++opened);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);

    bool usable = false;
    if (!db.isValid()) {
        problems_ << QStringLiteral("Le pilote SQLite est absent : la base de données ne peut pas être ouverte.");
    } else if (const QString odd = TextFile::notAPlainFile(path); !odd.isEmpty()) {
        problems_ << QStringLiteral("La base de données « %1 » ne peut pas être ouverte : %2").arg(shown(path), odd);
    } else if (!QFileInfo(path).isFile()) {
        problems_ << QStringLiteral("Le fichier de la base de données « %1 » est introuvable.").arg(shown(path));
    } else {
        // mode=rw: never create an empty database where the file has gone in the meantime.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
        // The path is turned into a percent-encoded file URI, since QSQLITE_OPEN_URI makes the
        // name a URI. ?mode=rw is added after the encoding so that it stays an option.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            problems_ << QStringLiteral("La base de données « %1 » ne peut pas être ouverte : %2")
                             .arg(shown(path), reason(db.lastError()));
            // Retrying is offered for a lock held by another program or a file that cannot be
            // read, not for a corrupt file or one that is not a database.
            worthRetrying_ = isLock(db.lastError()) || !QFileInfo(path).isReadable();
        } else {
            QSqlQuery probe(db);
            // SQLite opens files lazily, so a file that is not a database can still open; this
            // first read is where such a failure shows.
            if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                usable = true;
            } else {
                problems_ << QStringLiteral("La base de données « %1 » ne peut pas être lue : %2")
                                 .arg(shown(path), reason(probe.lastError()));
                worthRetrying_ = isLock(probe.lastError()) || !QFileInfo(path).isReadable();
            }
        }
    }

    const TableColumns *columns[] = {&Database::personnage(), &Database::gibier(), &Database::monstre()};
    for (int i = 0; i < 3; ++i) {
        // Every table gets a RecordSet even when the file is unusable. On the default connection
        // the set stays closed, and its own "table absent" problem is not added on top of the
        // reason already given.
        tables_[i] = std::make_unique<RecordSet>(usable ? db : QSqlDatabase(), *columns[i]);
        if (usable && !tables_[i]->problem().isEmpty())
            problems_ << tables_[i]->problem();
        // The first record could not be read: a lock taken since the file was opened.
        if (!tables_[i]->error().isEmpty()) {
            problems_ << QStringLiteral("La table « %1 » ne peut pas être lue : %2")
                             .arg(columns[i]->name, tables_[i]->error());
            worthRetrying_ = worthRetrying_ || tables_[i]->locked();
        }
    }
}

Base::~Base()
{
    // The record sets hold QSqlQuery objects on this connection; they are destroyed first so that
    // removeDatabase finds no query still using it.
    for (auto &table : tables_)
        table.reset();
    // database(name, false) fetches the connection without opening it, so one that never opened is
    // not opened only to be closed.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

// --- Portraits ---

bool isSafePictureName(const QString &nom)
{
    // The name becomes part of a file path, so blanks, '..', path separators, drive colons,
    // wildcards and control characters are all refused.
    if (nom.trimmed().isEmpty() || nom.contains(QLatin1String("..")))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : nom)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            return false;
    // Names that Windows keeps for devices, whatever their extension: "CON.bmp" is the console.
    const QString stem = nom.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    if (devices.contains(stem))
        return false;
    // COM1 to COM9 and LPT1 to LPT9 are refused; COM0 and COM10 pass.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9'))
        return false;
    return true;
}

QString portraitPath(const QString &nom)
{
    if (!isSafePictureName(nom))
        return {};
    const QString path = AppFolder::images(nom + QStringLiteral(".bmp"));
    // Whatever the name, the file lies directly in the images folder.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(AppFolder::images()).absoluteFilePath()))
        return {};
    return path;
}

QImage loadPortrait(const QString &nom)
{
    const QString path = portraitPath(nom);
    if (!path.isEmpty()) {
        const QImage picture = PictureFile::read(path).image;
        if (!picture.isNull())
            return picture;
    }
    // Any failure (an unsafe name, a missing file or an unreadable file) falls back to blanc.bmp
    // in the images folder.
    return PictureFile::read(AppFolder::images(QStringLiteral("blanc.bmp"))).image;
}

// --- Printing ---

void printWindowImage(PrinterSurface &page, const QImage &image, QSizeF inches)
{
    page.setUnitInches();
    // An empty size, with zero width or height, would divide by zero below.
    if (inches.isEmpty())
        return;
    // The scale never exceeds 1, so the picture is only ever shrunk to fit, with its proportions
    // kept. For example, a 10×6-inch window on a 7.5×10-inch printable area gives min(1, 0.75,
    // 1.67) = 0.75 and prints at 7.5×4.5 inches.
    const double scale = std::min({1.0, page.printableWidth() / inches.width(), page.printableHeight() / inches.height()});
    page.drawPicture(image, QPointF(0, 0), QPointF(inches.width() * scale, inches.height() * scale));
}

}  // namespace Database
