// The database browser window, driven on a copy of the shipped database.

#include "tools/database/databasewindow.h"

#include "platform/appfolder.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "tools/database/databasecopy.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the browser tests. Each test prepares the database file itself, or leaves it absent,
// before calling open, so any change to the file must come before open. FakeDialogs keeps every
// message box the window raises in messages and answers them in turn from messageAnswers.
class DatabaseWindow : public ::testing::Test {
protected:
    // Builds a fresh window on every call. Assigning to the unique_ptr destroys any earlier window
    // first, so one test can open the browser twice.
    void open()
    {
        window = std::make_unique<frmBasedonnee>();
        window->show();
        QCoreApplication::processEvents();   // what cannot be shown is told once the window stands
    }

    template <typename T>
    T *child(const char *name) const
    {
        // Looks the child up by object name anywhere below the window. EXPECT_NE only records the
        // failure, so a null pointer is still returned to the caller.
        T *w = window->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    QPlainTextEdit *box(const char *name) const { return child<QPlainTextEdit>(name); }

    // Clicks a navigator's button: "First", "Previous", "Next" or "Last".
    void press(const char *navigator, const char *button)
    {
        // Buttons are looked up by object name inside the named navigator, so the same four button
        // names serve all three navigators.
        child<QWidget>(navigator)->findChild<QToolButton *>(QString::fromLatin1(button))->click();
    }

    // Tab indices 0, 1 and 2 show the frames person, Frame1 and monstr, as the tab test checks
    // through visibleFrames.
    void tab(int index) { child<QTabBar>("TabStrip1")->setCurrentIndex(index); }

    // Lists the visible frames in a fixed order, so a test can compare the result with a
    // one-element list to check that exactly one frame is shown.
    QStringList visibleFrames() const
    {
        QStringList shown;
        for (const char *frame : {"person", "Frame1", "monstr"})
            if (child<QGroupBox>(frame)->isVisible())
                shown << frame;
        return shown;
    }

    // Pictures compared pixel by pixel, whatever their formats.
    QImage portrait() const { return child<QLabel>("Picture1")->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    // Reads the file straight from the test's AppFolder images directory and converts it to the
    // same RGB32 format as portrait, so QImage equality compares pixels only. A missing file gives
    // a null image.
    static QImage picture(const char *file)
    {
        return QImage(AppFolder::images(QString::fromUtf8(file))).convertToFormat(QImage::Format_RGB32);
    }

    // Clicks the window's own button rather than calling close on the widget, so the window's
    // save-on-close path runs and any question it asks goes through dialogs.
    void close() { child<QPushButton>("fermer")->click(); }

    // Declared before window, so the window is destroyed first while dialogs is still alive.
    FakeDialogs dialogs;
    std::unique_ptr<frmBasedonnee> window;
};

}  // namespace

// The first state: only the first tab's frame is visible, every tab stands on its first record,
// the portrait is shown at its own size, and no message is raised.
TEST_F(DatabaseWindow, OpensOnTheFirstCharacterWithHisPortrait)
{
    copyShippedDatabase();
    open();
    EXPECT_EQ(window->windowTitle(), "Base de donnée");
    EXPECT_EQ(visibleFrames(), QStringList{"person"});
    EXPECT_EQ(child<QTabBar>("TabStrip1")->tabText(0), "Personnages");
    EXPECT_EQ(text("Label71"), "Sire Aubert de Vaucourt");
    EXPECT_FALSE(child<QLabel>("Label69")->isVisible());
    EXPECT_EQ(portrait(), picture("aubert.bmp"));
    EXPECT_EQ(child<QLabel>("Picture1")->size(), picture("aubert.bmp").size());
    // The other tabs stand on their first records too.
    EXPECT_EQ(text("Label21"), "Cerf élaphe");
    EXPECT_EQ(text("Label22"), "22");
    EXPECT_EQ(text("Label59"), "Ogre des collines");
    EXPECT_EQ(box("Text4")->toPlainText(), "Massue 14 (7d6) ; poing 10 (6d6).");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The four characters after the first each meet a bad picture: one has its file deleted, and three
// have their nom column rewritten to a path that climbs up, a drive-letter path, and a path
// through the images folder. Every one of them must show blanc.bmp.
TEST_F(DatabaseWindow, AMissingOrUnsafePortraitShowsTheBlank)
{
    copyShippedDatabase();
    ASSERT_TRUE(QFile::remove(AppFolder::images("ermengarde.bmp")));
    {
        // Scoped, so the test-side connection is closed and removed before the window opens the
        // file.
        DatabaseFile file;
        file.exec("UPDATE personnage SET nom = '../../etc/passwd' WHERE nom = 'galeran'");
        file.exec("UPDATE personnage SET nom = 'C:\\x' WHERE nom = 'aelis'");
        file.exec("UPDATE personnage SET nom = '../images/aubert' WHERE nom = 'thibaut'");
    }
    open();
    const QImage blank = picture("blanc.bmp");
    ASSERT_FALSE(blank.isNull());
    // This relies on the record order: the four altered characters come right after the first one,
    // and Mahaut comes after them.
    for (const char *name : {"Dame Ermengarde de Lys", "Sire Galeran le Hardi", "Dame Aélis de Montferrand",
                             "Sire Thibaut de Roche-Aiguë"}) {
        press("personnag", "Next");
        EXPECT_EQ(text("Label71"), name);
        EXPECT_EQ(portrait(), blank) << name;
    }
    press("personnag", "Next");
    EXPECT_EQ(portrait(), picture("mahaut.bmp"));

    // Without the blank picture either, the box stays empty.
    ASSERT_TRUE(QFile::remove(AppFolder::images("blanc.bmp")));
    // Moving back loads the picture again; with both the portrait and blanc.bmp gone, the label
    // must be left with no pixmap at all.
    press("personnag", "Previous");
    EXPECT_TRUE(child<QLabel>("Picture1")->pixmap().isNull());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Moving on one tab must not move the others. At each end, an extra Previous after First, or an
// extra Next after Last, must leave the record where it is.
TEST_F(DatabaseWindow, EachTabKeepsItsRecordAndTheNavigatorsStayAtTheirEnds)
{
    copyShippedDatabase();
    open();
    press("personnag", "Next");
    press("personnag", "Next");
    tab(1);
    EXPECT_EQ(visibleFrames(), QStringList{"Frame1"});
    press("gibier", "Next");
    tab(2);
    EXPECT_EQ(visibleFrames(), QStringList{"monstr"});
    tab(0);
    EXPECT_EQ(visibleFrames(), QStringList{"person"});
    EXPECT_EQ(text("Label71"), "Sire Galeran le Hardi");
    EXPECT_EQ(portrait(), picture("galeran.bmp"));
    EXPECT_EQ(text("Label21"), "Sanglier");
    EXPECT_EQ(text("Label59"), "Ogre des collines");

    // Each entry gives a navigator, the label holding the record's name, and the names expected at
    // the first and last records.
    const struct {
        const char *navigator;
        const char *nameBox;
        const char *first;
        const char *last;
    } ends[] = {
        {"personnag", "Label71", "Sire Aubert de Vaucourt", "Dame Guiborc de Val-Sombre"},
        {"gibier", "Label21", "Cerf élaphe", "Chamois"},
        {"monstres", "Label59", "Ogre des collines", "Gargouille"},
    };
    for (const auto &e : ends) {
        press(e.navigator, "First");
        press(e.navigator, "Previous");
        EXPECT_EQ(text(e.nameBox), e.first);
        press(e.navigator, "Last");
        press(e.navigator, "Next");
        EXPECT_EQ(text(e.nameBox), e.last);
    }
    EXPECT_EQ(text("Label20"), "12");            // the chamois's glory
    EXPECT_EQ(text("Label63"), "2");             // the gargoyle's APP
    // The portrait follows the last move of the personnag navigator, which ended on Guiborc.
    EXPECT_EQ(portrait(), picture("guiborc.bmp"));
}

// Text2 must be read-only and stay empty on the first three records reached through the monstres
// navigator, while Text1 stays editable.
TEST_F(DatabaseWindow, PassionsStayEmptyAndReadOnly)
{
    copyShippedDatabase();
    open();
    QPlainTextEdit *passions = box("Text2");
    EXPECT_TRUE(passions->isReadOnly());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(passions->toPlainText().isEmpty());
        press("monstres", "Next");
    }
    EXPECT_FALSE(box("Text1")->isReadOnly());
    EXPECT_EQ(box("Text1")->toPlainText(), "Avare 20, Orgueilleux 19, Rusé 17.");
}

TEST_F(DatabaseWindow, EditsAreWrittenBackOnMovingAndOnClosing)
{
    copyShippedDatabase();
    open();
    tab(2);
    // The edit holds a line break. The file stores it as CRLF, and the box shows it again with a
    // plain LF, as checked further down.
    box("Text4")->setPlainText("Massue 16 (8d6)\nsur deux lignes");
    press("monstres", "Next");
    EXPECT_EQ(text("Label59"), "Géant des montagnes");
    EXPECT_TRUE(box("Text4")->toPlainText().startsWith("Gourdin 15"));
    press("monstres", "Previous");
    EXPECT_EQ(box("Text4")->toPlainText(), "Massue 16 (8d6)\nsur deux lignes");

    // Text3 is edited without a move afterwards, so only the save on closing can write it; the
    // check comes after reopening.
    box("Text3")->setPlainText("Pister 9");
    tab(1);
    box("Text14")->setPlainText("Bois 11 (4d6)");
    close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The window is destroyed before the test's own connection reads the file.
    window.reset();

    {
        DatabaseFile file;
        EXPECT_EQ(file.value("SELECT attaque FROM Monstre ORDER BY rowid LIMIT 1"), "Massue 16 (8d6)\r\nsur deux lignes");
        EXPECT_EQ(file.value("SELECT ATTAQUES FROM GIBIER ORDER BY rowid LIMIT 1"), "Bois 11 (4d6)");
    }
    open();
    EXPECT_EQ(box("Text4")->toPlainText(), "Massue 16 (8d6)\nsur deux lignes");
    EXPECT_EQ(box("Text3")->toPlainText(), "Pister 9");
    EXPECT_EQ(box("Text14")->toPlainText(), "Bois 11 (4d6)");
}

// A second connection holds an exclusive transaction, so the window's write fails. Answering No
// keeps the edit and stays on the record; answering Yes gives the edit up.
TEST_F(DatabaseWindow, AnEditThatCannotBeWrittenIsReportedAndKeptUntilGivenUp)
{
    copyShippedDatabase();
    open();
    // Kept for the whole test, so each BEGIN EXCLUSIVE holds its lock until the matching COMMIT.
    DatabaseFile other;
    other.exec("BEGIN EXCLUSIVE");
    box("Text4")->setPlainText("Massue 16 (8d6)");

    dialogs.messageAnswers = {Dialogs::Answer::No};   // keep the edit
    press("monstres", "Next");
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message names the record in « » quotes and says that the file is locked.
    EXPECT_TRUE(dialogs.messages[0].text.contains("« Ogre des collines »"));
    EXPECT_TRUE(dialogs.messages[0].text.contains("verrouillée"));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(text("Label59"), "Ogre des collines");
    EXPECT_EQ(box("Text4")->toPlainText(), "Massue 16 (8d6)");

    dialogs.messageAnswers = {Dialogs::Answer::No};   // closing is refused as well
    close();
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(window->isVisible());

    // Once the lock is released, the next move writes the kept edit without asking, so the message
    // count stays at two.
    other.exec("COMMIT");
    press("monstres", "Next");   // the file is free again: written, and the move made
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(text("Label59"), "Géant des montagnes");
    EXPECT_EQ(other.value("SELECT attaque FROM Monstre ORDER BY rowid LIMIT 1"), "Massue 16 (8d6)");

    // Given up: the window closes and the record keeps what it had.
    other.exec("BEGIN EXCLUSIVE");
    // This edit is on the second record, the one reached by the earlier Next; after Yes, that
    // record in the file must still hold its shipped text.
    box("Text4")->setPlainText("perdu");
    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    close();
    EXPECT_EQ(dialogs.messages.size(), 3);
    EXPECT_FALSE(window->isVisible());
    other.exec("COMMIT");
    EXPECT_EQ(other.value("SELECT attaque FROM Monstre ORDER BY rowid LIMIT 1 OFFSET 1"),
              "Gourdin 15 (15d6) ; rocher lancé 12 (10d6, jusqu'à quarante pas).");
}

// Dropping one table must give one message naming that table, a disabled navigator with an empty
// name and a read-only box on its tab, and working navigators on the other tabs.
TEST_F(DatabaseWindow, AMissingTableIsToldAndTheOtherTabsWork)
{
    copyShippedDatabase();
    {
        DatabaseFile file;
        file.exec("DROP TABLE GIBIER");
    }
    open();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("La table « GIBIER » est absente."));
    EXPECT_TRUE(window->isVisible());
    press("personnag", "Next");
    EXPECT_EQ(text("Label71"), "Dame Ermengarde de Lys");
    tab(1);
    EXPECT_FALSE(child<QWidget>("gibier")->isEnabled());
    EXPECT_EQ(text("Label21"), "");
    EXPECT_TRUE(box("Text14")->isReadOnly());
    tab(2);
    press("monstres", "Last");
    EXPECT_EQ(text("Label59"), "Gargouille");
    close();
    EXPECT_FALSE(window->isVisible());
    // Closing raises no further message.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(DatabaseWindow, WithoutTheFileTheWindowOpensEmptyAndSaysSo)
{
    // No copyShippedDatabase here, so the one message must be a warning.
    open();   // the test's AppFolder holds no database and no pictures
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("introuvable"));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(text("Label71"), "");
    EXPECT_TRUE(child<QLabel>("Picture1")->pixmap().isNull());
    close();
    EXPECT_FALSE(window->isVisible());
}

// Command1 prints a grab of the window: one printer, one document, and one picture the size of the
// grab, drawn with the window's proportions.
TEST_F(DatabaseWindow, ImprimerPrintsAnImageOfTheWindow)
{
    copyShippedDatabase();
    FakePrinting printers;
    open();
    tab(2);
    child<QPushButton>("Command1")->click();
    ASSERT_EQ(printers.printers.size(), 1);
    RecordingSurface *page = printers.last();
    EXPECT_EQ(page->documents, 1);
    const auto pictures = page->all(RecordingSurface::Op::Picture);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].pictureSize, window->grab().toImage().size());
    // For example, an 800 by 600 window gives a ratio of 1.333, and the drawn corner must match it
    // within 0.01.
    EXPECT_NEAR(pictures[0].to.x() / pictures[0].to.y(), double(window->width()) / window->height(), 0.01);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A printer that fails says so; with no printer, the PDF file is offered.
    printers.failToFinish = "L'imprimante a refusé le document.";
    child<QPushButton>("Command1")->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Erreur d'imprimante.\r\nL'imprimante a refusé le document.");
    // The click with no printer creates no printer object, so the count stays at two, one from
    // each earlier click. Answering No to the PDF offer writes no PDF.
    printers.printerInstalled = false;
    dialogs.messageAnswers = {Dialogs::Answer::No};
    child<QPushButton>("Command1")->click();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.contains("PDF"));
    EXPECT_EQ(printers.printers.size(), 2);
    EXPECT_TRUE(printers.pdfs.isEmpty());
}

// A database that another program holds locked: the browser says why it shows nothing and offers
// to try again; once the lock is gone, a retry shows the records.
TEST_F(DatabaseWindow, ALockedDatabaseIsSaidAndTriedAgainUntilItIsFree)
{
    copyShippedDatabase();
    auto other = std::make_unique<DatabaseFile>();
    other->exec("BEGIN EXCLUSIVE");
    // Two Retry answers are queued. onMessage releases the lock while the second question is being
    // asked, so the second retry reads the file and no third message follows.
    dialogs.messageAnswers = {Dialogs::Answer::Retry, Dialogs::Answer::Retry};
    dialogs.onMessage = [&](const FakeDialogs::Message &) {
        if (dialogs.messages.size() == 2)
            other.reset();   // the other program lets go while the second question is asked
    };
    open();
    ASSERT_EQ(dialogs.messages.size(), 2);
    for (const FakeDialogs::Message &m : dialogs.messages) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("La base de données ne peut pas être lue pour l'instant.")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("verrouillée par un autre programme"))) << m.text.toStdString();
        EXPECT_EQ(m.buttons, Dialogs::Buttons::RetryCancel);
        EXPECT_EQ(m.defaultAnswer, Dialogs::Answer::Retry);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text("Label71"), "Sire Aubert de Vaucourt");
    EXPECT_EQ(text("Label59"), "Ogre des collines");
    EXPECT_EQ(portrait(), picture("aubert.bmp"));
    // Once loaded, the navigators work without raising any message.
    press("monstres", "Next");
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_NE(text("Label59"), "Ogre des collines");
}

// The same lock held by another process: given up, the browser closes, having nothing to show.
TEST_F(DatabaseWindow, ADatabaseLockedByAnotherProgramGivenUpClosesTheBrowser)
{
    copyShippedDatabase();
    // Starts an sqlite3 shell that holds the file inside an exclusive transaction. If the shell is
    // missing or does not answer, the test is skipped.
    auto other = std::make_unique<LockingProgram>();
    if (!other->unavailable().isEmpty())
        GTEST_SKIP() << other->unavailable().toStdString();
    // A single Cancel answers the one question, and the window must end up hidden.
    dialogs.messageAnswers = {Dialogs::Answer::Cancel};
    open();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("verrouillée par un autre programme")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::RetryCancel);
    EXPECT_FALSE(window->isVisible());

    // Let go, the next opening shows the records without a word.
    other.reset();
    // Cleared, so that the second opening can be checked for raising no message at all.
    dialogs.messages.clear();
    open();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(text("Label71"), "Sire Aubert de Vaucourt");
}
