// The database file: its tables, navigation, writing back, what is missing; portraits; printing.

#include "platform/appfolder.h"
#include "platform/recordingsurface.h"
#include "tools/database/database.h"
#include "tools/database/databasecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using Database::Base;
using Database::RecordSet;
using Move = Database::RecordSet::Move;

namespace {

// Collects the column's value from every record, first to last. The do-while reads the current
// record before it moves, so a set of n records gives n values, and the loop stops when move
// reports that there is no next record.
QStringList walk(RecordSet &records, const QString &column)
{
    QStringList seen;
    records.move(Move::First);
    do
        seen << records.value(column);
    while (records.move(Move::Next));
    return seen;
}

}  // namespace

// The database is copied into the test's temporary app folder. Each of the three tables must open
// with all its columns and twelve records, and every character's portrait must load and differ
// from blanc.bmp.
TEST(DatabaseFile, ShippedTablesHaveEveryColumnAndEveryCharacterHisPortrait)
{
    copyShippedDatabase();
    Base base;
    EXPECT_TRUE(base.problems().isEmpty()) << base.problems().join('\n').toStdString();
    for (RecordSet *records : {&base.personnages(), &base.gibier(), &base.monstres()}) {
        EXPECT_TRUE(records->isOpen());
        EXPECT_TRUE(records->missingColumns().isEmpty()) << records->table().name.toStdString();
        // Walking the first column counts the records: one value per record.
        EXPECT_EQ(walk(*records, records->table().columns.first()).size(), 12) << records->table().name.toStdString();
    }
    base.monstres().move(Move::First);
    EXPECT_EQ(base.monstres().value("tai"), "28");   // numbers read as text
    const QImage blank(AppFolder::images("blanc.bmp"));
    ASSERT_FALSE(blank.isNull());
    base.personnages().move(Move::First);
    // A do-while from the first record, so the first character is checked as well as the rest.
    do {
        const QString nom = base.personnages().value("nom");
        const QImage portrait = Database::loadPortrait(nom);
        EXPECT_FALSE(portrait.isNull()) << nom.toStdString();
        EXPECT_NE(portrait, blank) << nom.toStdString();
    } while (base.personnages().move(Move::Next));
}

// Moving past either end returns false and leaves the current record where it was. An empty table
// opens, but it has no record to read or write.
TEST(DatabaseFile, NavigatorsStayAtTheirEnds)
{
    copyShippedDatabase();
    Base base;
    RecordSet &gibier = base.gibier();
    // No move has been made yet: a freshly opened set stands on its first record.
    EXPECT_EQ(gibier.value("Animal"), "Cerf élaphe");
    EXPECT_FALSE(gibier.move(Move::Previous));
    EXPECT_EQ(gibier.value("Animal"), "Cerf élaphe");
    EXPECT_TRUE(gibier.move(Move::Last));
    EXPECT_EQ(gibier.value("Animal"), "Chamois");
    EXPECT_FALSE(gibier.move(Move::Next));
    EXPECT_EQ(gibier.value("Animal"), "Chamois");
    EXPECT_TRUE(gibier.move(Move::Previous));
    EXPECT_EQ(gibier.value("Animal"), "Lièvre");
    EXPECT_TRUE(gibier.error().isEmpty());

    // A second connection empties the table; a new Base is opened afterwards so that it sees the
    // empty table.
    DatabaseFile file;
    file.exec("DELETE FROM GIBIER");
    Base empty;
    EXPECT_TRUE(empty.gibier().isOpen());
    EXPECT_FALSE(empty.gibier().hasRecord());
    EXPECT_FALSE(empty.gibier().move(Move::Next));
    EXPECT_EQ(empty.gibier().value("Animal"), "");
    EXPECT_FALSE(empty.gibier().write({{"ATTAQUES", "x"}}));
}

// The text holds a quote, an SQL statement and a line break. It must be stored letter for letter
// in the second record only, and it must still be there after the database is opened again.
TEST(DatabaseFile, AWriteGoesToTheCurrentRecordOnlyAsBoundText)
{
    copyShippedDatabase();
    const QString hostile = "Morsure'); DROP TABLE \"Monstre\"; --\r\nsur deux lignes";
    {
        Base base;
        RecordSet &monstres = base.monstres();
        // Move Next from the first record lands on the second, the giant. The first record is
        // checked at 904 to show it was left alone.
        ASSERT_TRUE(monstres.move(Move::Next));
        ASSERT_EQ(monstres.value("Nom"), "Géant des montagnes");
        // An empty value is written too; it must read back as "" (checked at 907).
        ASSERT_TRUE(monstres.write({{"attaque", hostile}, {"competences", ""}})) << monstres.error().toStdString();
        EXPECT_EQ(monstres.value("attaque"), hostile);
    }
    Base reopened;
    RecordSet &monstres = reopened.monstres();
    EXPECT_TRUE(reopened.problems().isEmpty());
    EXPECT_EQ(monstres.value("attaque"), "Massue 14 (7d6) ; poing 10 (6d6).");   // the ogre, untouched
    monstres.move(Move::Next);
    EXPECT_EQ(monstres.value("attaque"), hostile);
    EXPECT_EQ(monstres.value("competences"), "");
    // A column not named in the write keeps its value.
    EXPECT_EQ(monstres.value("tai"), "45");
}

// While another connection holds an exclusive transaction, the write fails and its error names the
// lock. After COMMIT the same write succeeds, and the other connection reads it in the first
// record by rowid.
TEST(DatabaseFile, ALockedDatabaseRefusesTheWriteWithItsReason)
{
    copyShippedDatabase();
    Base base;
    DatabaseFile other;
    other.exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(base.monstres().write({{"attaque", "neuf"}}));
    EXPECT_TRUE(base.monstres().error().contains("verrouillée")) << base.monstres().error().toStdString();
    other.exec("COMMIT");
    EXPECT_TRUE(base.monstres().write({{"attaque", "neuf"}}));
    EXPECT_EQ(other.value("SELECT attaque FROM Monstre ORDER BY rowid LIMIT 1"), "neuf");
}

// Three cases: no file at all, a file that is not a database, and a database with a table and a
// column dropped. The problems come in order, the missing table before the missing column.
TEST(DatabaseFile, WhatIsMissingIsToldAndTheRestOpens)
{
    // No file: nothing opens, and no empty database is created in its place.
    {
        Base base;
        ASSERT_EQ(base.problems().size(), 1);
        EXPECT_TRUE(base.problems()[0].contains("introuvable"));
        EXPECT_FALSE(base.personnages().isOpen());
        EXPECT_FALSE(base.monstres().move(Move::Next));
        EXPECT_FALSE(QFileInfo::exists(Database::filePath()));
    }
    // A file that is not a database.
    {
        // 4096 bytes of 'x' give a file that exists but holds no database.
        QFile junk(Database::filePath());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        {
            Base base;
            ASSERT_EQ(base.problems().size(), 1);
            EXPECT_TRUE(base.problems()[0].contains("n'est pas une base de données")) << base.problems()[0].toStdString();
            EXPECT_FALSE(base.gibier().isOpen());
        }
        // Closed with the browser (Windows deletes no file that is open).
        ASSERT_TRUE(QFile::remove(Database::filePath()));
    }
    // A missing table and a missing column.
    copyShippedDatabase();
    {
        // The scope closes this connection before Base opens the file.
        DatabaseFile file;
        file.exec("DROP TABLE GIBIER");
        file.exec("ALTER TABLE Monstre DROP COLUMN app");
    }
    Base base;
    ASSERT_EQ(base.problems().size(), 2);
    EXPECT_TRUE(base.problems()[0].contains("« GIBIER »"));
    EXPECT_TRUE(base.problems()[1].contains("« app »"));
    EXPECT_FALSE(base.gibier().isOpen());
    EXPECT_TRUE(base.personnages().isOpen());
    ASSERT_TRUE(base.monstres().isOpen());
    EXPECT_EQ(base.monstres().missingColumns(), QStringList{"app"});
    EXPECT_EQ(base.monstres().value("app"), "");
    EXPECT_EQ(base.monstres().value("Nom"), "Ogre des collines");
    EXPECT_TRUE(base.monstres().write({{"app", "3"}, {"attaque", "neuve"}}));   // the missing column is left out
    EXPECT_EQ(base.monstres().value("attaque"), "neuve");
}

// Each name is tried with both loadPortrait and portraitPath. A red picture sits one folder above
// images, so any name that escaped the folder would show red instead of the white blank.
TEST(Portrait, ANameThatCouldLeaveTheImagesFolderShowsTheBlank)
{
    // A picture just outside the images folder, that a name with ".." would reach.
    const QImage outside = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }();
    ASSERT_TRUE(outside.save(QDir(AppFolder::path()).filePath("secret.bmp"), "BMP"));
    QImage blank(8, 8, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(AppFolder::images("blanc.bmp"), "BMP"));
    ASSERT_TRUE(outside.save(AppFolder::images("Sire Aubert.bmp"), "BMP"));
    QFile notAPicture(AppFolder::images("faux.bmp"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("pas une image");
    notAPicture.close();

    enum Shown { Own, Blank, Unsafe };   // Unsafe: the blank, and no path is ever made
    const struct {
        const char *nom;
        Shown shown;
    } cases[] = {
        {"Sire Aubert", Own},
        {"absent", Blank},
        {"faux", Blank},
        {"", Unsafe},
        {"../secret", Unsafe},
        {"../../etc/passwd", Unsafe},
        {"..\\secret", Unsafe},
        {"C:\\x", Unsafe},
        {"C:secret", Unsafe},
        {"/tmp/secret", Unsafe},
        {"images/../secret", Unsafe},
        {"a*b", Unsafe},
        {"ligne\nbrisée", Unsafe},
        {"CON", Unsafe},
        {"com1.x", Unsafe},
        {"LPT9", Unsafe},
    };
    // The first pixel tells which file was loaded: red for the character's own picture, white for
    // blanc.bmp.
    for (const auto &c : cases) {
        const QString nom = QString::fromUtf8(c.nom);
        EXPECT_EQ(Database::loadPortrait(nom).pixelColor(0, 0), c.shown == Own ? QColor(Qt::red) : QColor(Qt::white))
            << c.nom;
        EXPECT_EQ(Database::portraitPath(nom).isEmpty(), c.shown == Unsafe) << c.nom;
    }
    // Names of devices only when they are the whole stem.
    EXPECT_TRUE(Database::isSafePictureName("Conan"));
    // "com1.x" is refused above because its stem is com1; "Conan" and "com10" pass because they
    // only begin like a device name.
    EXPECT_TRUE(Database::isSafePictureName("com10"));

    // With blanc.bmp gone there is nothing to fall back on, so a missing portrait gives a null
    // image.
    ASSERT_TRUE(QFile::remove(AppFolder::images("blanc.bmp")));
    EXPECT_TRUE(Database::loadPortrait("absent").isNull());
}

// The printable area is 7.5 by 10 inches. A window of 15 by 7.5 is too wide, so it is scaled by
// 7.5/15 = 0.5 to 7.5 by 3.75. A window of 4 by 20 is too high, so it is scaled by 10/20 = 0.5 to
// 2 by 10. The picture keeps its pixel size and is drawn from the page's corner.
TEST(WindowPrint, TheWindowPrintsAtItsSizeOrShrunkToThePage)
{
    const QImage image(200, 100, QImage::Format_RGB32);
    const struct {
        QSizeF inches;
        QPointF corner;
    } cases[] = {
        {{5.0, 2.5}, {5.0, 2.5}},    // fits: its size on screen
        {{15.0, 7.5}, {7.5, 3.75}},  // too wide: shrunk to the printable width
        {{4.0, 20.0}, {2.0, 10.0}},  // too high: shrunk to the printable height
    };
    for (const auto &c : cases) {
        // A fresh surface for each case, so all(Picture) holds only this case's picture.
        RecordingSurface page({7.5, 10.0});
        Database::printWindowImage(page, image, c.inches);
        ASSERT_TRUE(page.endDocument());
        const auto pictures = page.all(RecordingSurface::Op::Picture);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0].at, QPointF(0, 0));
        EXPECT_NEAR(pictures[0].to.x(), c.corner.x(), 1e-3) << c.inches.width();
        EXPECT_NEAR(pictures[0].to.y(), c.corner.y(), 1e-3) << c.inches.width();
        EXPECT_EQ(pictures[0].pictureSize, image.size());
    }
}

// The folder name holds a space, '#', an accent and "%20", each of which means something in a URL.
// The database copied there must open, by its explicit path, with no problem.
TEST(DatabaseFile, OpensInAFolderWhoseNameNeedsEscaping)
{
    copyShippedDatabase();
#ifdef Q_OS_WIN
    const QString folder = QDir(AppFolder::path()).filePath("Mes documents #1 é%20");   // no "?" on Windows
#else
    const QString folder = QDir(AppFolder::path()).filePath("Mes documents #1 é%20?");
#endif
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(Database::FileName);
    ASSERT_TRUE(QFile::copy(Database::filePath(), path));
    // The path is passed to Base explicitly, so the default database file in the app folder is not
    // the one opened.
    Base base(path);
    EXPECT_TRUE(base.problems().isEmpty()) << base.problems().join('\n').toStdString();
    EXPECT_EQ(base.personnages().value("NOM a"), "Sire Aubert de Vaucourt");
}
