// The winter phase window, the event list editor and its change dialog, and printing the result.

#include "platform/settings.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/hostilefile.h"
#include "support/scriptedrandom.h"
#include "tools/winter/eventswindow.h"
#include "tools/winter/winter.h"
#include "tools/winter/winterwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Answer = Dialogs::Answer;
using Op = RecordingSurface::Op;

const QString Heading = QStringLiteral("Les événements arrivés pour ce personnage sont :");
constexpr float Fails = 0.9f;
constexpr float One = 0.0f;

// The wife has f1 and an empty event, terres is empty, and divers has d1 and d2; the tests below
// trace their picks against this content.
const QByteArray SampleFile = "[femme]\r\nf1\r\n\r\n[enfants]\r\ne1\r\n[terres]\r\n[homme]\r\nh1\r\n[divers]\r\nd1\r\nd2\r\n";

// An ASSERT inside this helper returns only from the helper, so the calling test goes on after a
// failed write.
void writeFile(const QByteArray &bytes)
{
    QFile f(Winter::eventsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray fileBytes()
{
    QFile f(Winter::eventsPath());
    // A missing or unreadable file gives "<missing>", which no expected content matches.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

template <typename T>
T *child(const QWidget *window, const char *name)
{
    // Widgets are found by object name; a missing one records a test failure and comes back null.
    T *w = window->findChild<T *>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(const QWidget *window, const char *name)
{
    auto *b = child<QPushButton>(window, name);
    // Stops the helper on a missing button rather than clicking through a null pointer.
    ASSERT_NE(b, nullptr);
    b->click();
}

class WinterTest : public ::testing::Test {
protected:
    // Lets go of the held lists after each test so that the next test reads its own file instead
    // of lists kept in memory.
    ~WinterTest() override { Winter::oublierEvenements(); }
    // Records every message, input prompt and modal dialog, and hands out the scripted answers
    // queued in it.
    FakeDialogs dialogs;
};

// ---------------------------------------------------------------------------------------------

class WinterWindow : public WinterTest {
protected:
    // Text1 is the box that shows, and lets the user edit, the generated text.
    QPlainTextEdit *box() const { return child<QPlainTextEdit>(window.get(), "Text1"); }
    // A click toggles the box, so ticking the same name twice unticks it.
    void tick(const char *name) const { child<QCheckBox>(window.get(), name)->click(); }

    // The window is built and shown when the fixture is made, before each test body runs.
    std::unique_ptr<frmhiver> window = [] {
        auto w = std::make_unique<frmhiver>();
        w->show();
        return w;
    }();
};

TEST_F(WinterWindow, CountBoxesFollowTheirCheckBoxesAndKeepTheirText)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Phase hivernale"));
    for (const char *name : {"epouse", "Compagnon", "enfants", "possessions"})
        EXPECT_FALSE(child<QCheckBox>(window.get(), name)->isChecked()) << name;
    // NbEnfants takes at most two characters.
    EXPECT_EQ(child<QLineEdit>(window.get(), "NbEnfants")->maxLength(), 2);
    EXPECT_EQ(box()->toPlainText(), QString());

    for (const auto &[check, count] : {std::pair{"enfants", "NbEnfants"}, std::pair{"possessions", "NbTerre"}}) {
        auto *countBox = child<QLineEdit>(window.get(), count);
        const auto background = [&] { return countBox->palette().color(QPalette::Base); };
        EXPECT_EQ(countBox->text(), QStringLiteral("1"));
        EXPECT_FALSE(countBox->isEnabled());
        // A disabled count box takes the Button colour as its background, and enabling it restores
        // Base.
        EXPECT_EQ(background(), QPalette().color(QPalette::Button)) << count;

        tick(check);
        EXPECT_TRUE(countBox->isEnabled());
        EXPECT_EQ(background(), QPalette().color(QPalette::Base)) << count;
        countBox->setText(QStringLiteral("3"));
        tick(check);
        EXPECT_FALSE(countBox->isEnabled());
        EXPECT_EQ(background(), QPalette().color(QPalette::Button)) << count;
        // Unticking disables the box but keeps the typed text, and ticking again brings it back
        // unchanged.
        EXPECT_EQ(countBox->text(), QStringLiteral("3"));
        tick(check);
        EXPECT_TRUE(countBox->isEnabled());
        EXPECT_EQ(countBox->text(), QStringLiteral("3"));
    }
}

TEST_F(WinterWindow, GenererRollsFromTheFileAndCopierTakesTheEditedText)
{
    writeFile(SampleFile);
    tick("epouse");
    tick("enfants");
    child<QLineEdit>(window.get(), "NbEnfants")->setText(QStringLiteral("2"));
    {
        // Trace: companion roll (unticked, Fails); wife roll 1, then LargestBelowOne picks her
        // last event, the empty one; child 1 fails; child 2 rolls 1 and picks e1; the
        // miscellaneous roll is 1 and picks d2. That makes eight draws.
        ScriptedRandom r{Fails, One, LargestBelowOne, Fails, One, One, One, LargestBelowOne};
        click(window.get(), "generer");
        EXPECT_EQ(r.drawn(), 8u);
    }
    // The wife's empty event still gives her line, ending in a space.
    const QString rolled = Heading + "\r\nLa compagne \r\nL'enfant #2 e1\r\nd2";
    EXPECT_EQ(window->texte(), rolled);

    box()->moveCursor(QTextCursor::End);
    // Return in the box adds a line break that comes out as CR LF in the copied text.
    QTest::keyClick(box(), Qt::Key_Return);
    box()->insertPlainText(QStringLiteral("et la grange a brûlé"));
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    click(window.get(), "copier");
    // copier copies the box as edited and replaces whatever the clipboard held.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), rolled + "\r\net la grange a brûlé");

    // The next roll replaces everything.
    ScriptedRandom r{Fails, Fails, Fails, Fails, Fails};
    click(window.get(), "generer");
    EXPECT_EQ(window->texte(), Heading);
}

TEST_F(WinterWindow, AMissingFileGivesEmptyListsAndTheWindowStillWorks)
{
    ASSERT_FALSE(QFileInfo::exists(Winter::eventsPath()));
    tick("Compagnon");
    // The companion's roll and pick, the unticked wife's roll, then the miscellaneous roll and its
    // pick from an empty divers list, which adds the final empty line.
    ScriptedRandom r{One, One, One, One, One};
    click(window.get(), "generer");
    EXPECT_EQ(window->texte(), Heading + "\r\nLe compagnon \r\n");

    // The editor opens on five empty lists.
    bool empty = false;
    // Each modal action runs when a modal dialog opens and gets that dialog; here it checks the
    // five lists and leaves with "ferm".
    dialogs.modalActions = {[&](QDialog &editor) {
        empty = true;
        for (const char *name : {"List6", "List7", "List8", "List9", "List10"})
            empty = empty && child<QListView>(&editor, name)->model()->rowCount() == 0;
        click(&editor, "ferm");
    }};
    click(window.get(), "Evenmnts");
    EXPECT_EQ(dialogs.modalTitles, QStringList{"Liste des événements"});
    EXPECT_TRUE(empty);
}

// A file that is there but cannot be read (here a named pipe, which must not keep the window
// waiting): the events are drawn from empty lists, and that is said once.
TEST_F(WinterWindow, AFileThatCannotBeReadIsSaidOnceAndNeverWaitedOn)
{
    HostileFile pipe(Hostile::Pipe, Winter::eventsPath());
    if (!pipe.unavailable().isEmpty())
        GTEST_SKIP() << pipe.unavailable().toStdString();
    tick("Compagnon");
    ScriptedRandom r{One, One, One, One, One, One, One, One, One, One};
    // returnsWithoutWaiting checks that the click finishes without blocking on the pipe.
    EXPECT_TRUE(returnsWithoutWaiting(Winter::eventsPath(), [&] { click(window.get(), "generer"); }));
    EXPECT_EQ(window->texte(), Heading + "\r\nLe compagnon \r\n");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Le fichier des événements « %1 » n'a pas pu être lu : ").arg(QDir::toNativeSeparators(Winter::eventsPath()))))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("n'est pas un fichier ordinaire")));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Warning);
    click(window.get(), "generer");
    // A second roll adds no further message.
    EXPECT_EQ(dialogs.messages.size(), 1);
    // The pipe is left in place, not replaced or removed.
    EXPECT_TRUE(pipe.intact());
}

TEST_F(WinterWindow, TheListsStayInMemoryUntilTheEditorCloses)
{
    writeFile(SampleFile);
    {
        ScriptedRandom r{Fails, Fails, One, One};
        click(window.get(), "generer");
        // The two companions fail, and the miscellaneous roll of 1 with pick One takes d1.
        EXPECT_EQ(window->texte(), Heading + "\r\nd1");
    }
    // Another program changes the file: not seen while the lists are held.
    writeFile("[femme]\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\nnouveau\r\n");
    {
        ScriptedRandom r{Fails, Fails, One, One};
        click(window.get(), "generer");
        // The lists read on the first click are still held, so the new file content is not seen.
        EXPECT_EQ(window->texte(), Heading + "\r\nd1");
    }

    // "Ajouter" then "Annuler": the file is left as it was and the addition is lost.
    dialogs.inputAnswers = {QStringLiteral("ajouté puis oublié")};
    dialogs.modalActions = {[&](QDialog &editor) {
        click(&editor, "Command2");
        // Command2 adds to the divers list and "ferm" closes the editor without writing.
        click(&editor, "ferm");
    }};
    click(window.get(), "Evenmnts");
    EXPECT_EQ(fileBytes(), "[femme]\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\nnouveau\r\n");
    {
        ScriptedRandom r{Fails, Fails, One, LargestBelowOne};
        click(window.get(), "generer");
        // Closing the editor let go of the held lists, so this roll reads the changed file, and
        // the last-event pick gives "nouveau".
        EXPECT_EQ(window->texte(), Heading + "\r\nnouveau");
    }

    // "Ajouter" then "O K": written, and drawn from the next click on.
    dialogs.inputAnswers = {QStringLiteral("la récolte est bonne")};
    dialogs.modalActions = {[&](QDialog &editor) {
        click(&editor, "Command2");
        click(&editor, "Command1");
    }};
    click(window.get(), "Evenmnts");
    // "O K" appends the event to divers and writes it in Windows-1252, keeping the other lists as
    // they were.
    EXPECT_EQ(fileBytes(), "[femme]\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\nnouveau\r\nla r\xE9" "colte est bonne\r\n");
    ScriptedRandom r{Fails, Fails, One, LargestBelowOne};
    click(window.get(), "generer");
    EXPECT_EQ(window->texte(), Heading + "\r\nla récolte est bonne");
}

// ---------------------------------------------------------------------------------------------

class EventEditor : public WinterTest {
protected:
    void open()
    {
        // The editor shows the lists as held when it is built, so the file must be written before
        // open.
        editor = std::make_unique<frmHiverEvenmt>();
        editor->show();
    }

    QListView *list(const char *name) const { return child<QListView>(editor.get(), name); }

    QStringList rows(const char *name) const
    {
        QStringList texts;
        // Reads the display text in column 0 of every row of the list's model.
        const QAbstractItemModel *model = list(name)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, 0).data().toString());
        return texts;
    }

    // The editor's Modifier and Supprimer act on the current row of their tab's list.
    void select(const char *name, int row) const
    {
        QListView *view = list(name);
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    void press(const char *name) const { click(editor.get(), name); }

    std::unique_ptr<frmHiverEvenmt> editor;
};

TEST_F(EventEditor, FiveTabsShowTheFiveListsInFileOrder)
{
    writeFile("[femme]\r\nf1\r\n\r\n[enfants]\r\ne1\r\n[terres]\r\nt1\r\n[homme]\r\nh1\r\nh2\r\n[divers]\r\nd1\r\n");
    open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Liste des événements"));
    auto *tabs = child<QTabWidget>(editor.get(), "SSTab1");
    ASSERT_EQ(tabs->count(), 5);
    const QStringList captions{"Compagne", "Compagnon", "Enfants", "Possessions", "Divers"};
    const char *const names[] = {"List6", "List7", "List8", "List9", "List10"};
    // The second tab, Compagnon, shows the homme list and the fourth shows terres, so List7 holds
    // h1 and h2.
    const QStringList contents[] = {{"f1", ""}, {"h1", "h2"}, {"e1"}, {"t1"}, {"d1"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_EQ(rows(names[i]), contents[i]) << names[i];
        EXPECT_TRUE(tabs->widget(i)->isAncestorOf(list(names[i]))) << names[i];
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(EventEditor, AjouterAsksWithTheTabsTextsAndAddsAtTheEnd)
{
    writeFile(SampleFile);
    open();
    struct Case {
        const char *button;
        const char *list;
        const char *prompt;
        const char *title;
    };
    const Case cases[] = {
        {"Command11", "List6", "Ajouter un événements pour la compagne", "Evénements pour la compagne"},
        {"Command8", "List7", "Ajouter un événements pour le compagnon", "Evénements pour le compagnon"},
        {"Command14", "List8", "Ajouter un événements pour les enfants", "Evénements pour les enfants"},
        {"Command5", "List9", "Ajouter un événements pour les possessions", "Evénements pour les possessions"},
        {"Command2", "List10", "Ajouter un événements divers", "Evénements divers"},
    };
    for (const Case &c : cases) {
        const QStringList before = rows(c.list);
        // Cancel and an empty answer add nothing; spaces alone are an event.
        dialogs.inputAnswers = {std::nullopt, QString(), QStringLiteral("  ")};
        for (int i = 0; i < 3; ++i)
            press(c.button);
        EXPECT_EQ(dialogs.inputPrompts.last(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(dialogs.inputTitles.last(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialogs.inputDefaults.last(), QString());
        EXPECT_EQ(rows(c.list), before + QStringList{"  "}) << c.list;
    }
    // Additions stay in the editor until "O K" (Command1).
    EXPECT_EQ(fileBytes(), SampleFile);   // nothing written before "O K"

    press("Command1");
    EXPECT_FALSE(editor->isVisible());
    // Each tab's addition goes at the end of its own section.
    EXPECT_EQ(fileBytes(), "[femme]\r\nf1\r\n\r\n  \r\n[enfants]\r\ne1\r\n  \r\n[terres]\r\n  \r\n[homme]\r\nh1\r\n  \r\n"
                           "[divers]\r\nd1\r\nd2\r\n  \r\n");
}

TEST_F(EventEditor, ModifierChangesTheSelectedEventThroughItsDialog)
{
    writeFile(SampleFile);
    open();

    // Nothing selected: said, and no dialog.
    press("Command12");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Aucun événement n'est sélectionné"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Modification d'un événement"));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_TRUE(dialogs.modalTitles.isEmpty());

    // The empty event opens with an empty box; "O K" keeps the text typed.
    select("List6", 1);
    QString label, shown;
    dialogs.modalActions = {[&](QDialog &change) {
        label = child<QLabel>(&change, "Label1")->text();
        auto *text = child<QLineEdit>(&change, "Text1");
        shown = text->text();
        text->setText(QStringLiteral("a pris le voile"));
        // In the change dialog Command2 keeps the typed text, while in the editor Command1 is "O
        // K".
        click(&change, "Command2");
    }};
    press("Command12");
    EXPECT_EQ(dialogs.modalTitles, QStringList{"Modifier un événement"});
    EXPECT_EQ(label, QStringLiteral("La compagne ..."));
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(rows("List6"), (QStringList{"f1", "a pris le voile"}));

    // "Annuler" and the close box change nothing; an empty text makes an empty event.
    select("List10", 0);
    // The three actions run for the three presses in turn: Annuler (Command1) and the close box
    // change nothing; the third keeps an empty text as an empty event.
    dialogs.modalActions = {
        [](QDialog &change) {
            child<QLineEdit>(&change, "Text1")->clear();
            click(&change, "Command1");
        },
        [](QDialog &change) {
            child<QLineEdit>(&change, "Text1")->clear();
            change.close();
        },
        [&](QDialog &change) {
            label = child<QLabel>(&change, "Label1")->text();
            child<QLineEdit>(&change, "Text1")->clear();
            click(&change, "Command2");
        }};
    for (int i = 0; i < 3; ++i)
        press("Command3");
    EXPECT_EQ(label, QStringLiteral("Evénement divers :"));
    EXPECT_EQ(rows("List10"), (QStringList{"", "d2"}));

    press("Command1");
    EXPECT_EQ(fileBytes(), "[femme]\r\nf1\r\na pris le voile\r\n[enfants]\r\ne1\r\n[terres]\r\n[homme]\r\nh1\r\n"
                           "[divers]\r\n\r\nd2\r\n");
}

TEST_F(EventEditor, SupprimerAlwaysAsksAndRemovesOnlyTheSelectedEventOnYes)
{
    writeFile(SampleFile);
    open();

    // Nothing selected: asked all the same; Yes then changes nothing.
    dialogs.messageAnswers = {Answer::Yes};
    press("Command4");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Souhaitez-vous effacer cet événements?"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Suppression d'un événement"));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::YesNo);
    // The question defaults to No.
    EXPECT_EQ(dialogs.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(rows("List10"), (QStringList{"d1", "d2"}));

    select("List10", 0);
    dialogs.messageAnswers = {Answer::No};
    press("Command4");
    EXPECT_EQ(rows("List10"), (QStringList{"d1", "d2"}));

    dialogs.messageAnswers = {Answer::Yes, Answer::Yes};
    press("Command4");
    EXPECT_EQ(rows("List10"), QStringList{"d2"});
    // The next row is not taken in its place.
    press("Command4");
    EXPECT_EQ(rows("List10"), QStringList{"d2"});

    // Each tab acts on its own list.
    select("List6", 1);
    dialogs.messageAnswers = {Answer::Yes};
    // Command13 is the wife's tab's delete and removes only the selected empty event.
    press("Command13");
    EXPECT_EQ(rows("List6"), QStringList{"f1"});
    EXPECT_EQ(rows("List10"), QStringList{"d2"});
}

TEST_F(EventEditor, AnnulerAndTheCloseBoxDropTheChanges)
{
    writeFile(SampleFile);
    for (bool closeBox : {false, true}) {
        open();
        dialogs.inputAnswers = {QStringLiteral("perdu")};
        press("Command14");
        // Each pass builds a new editor on the same file and adds to the children's list.
        EXPECT_EQ(rows("List8"), (QStringList{"e1", "perdu"}));
        if (closeBox)
            editor->close();
        else
            press("ferm");
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(fileBytes(), SampleFile);
        // Both ways out leave the file and the held children's list as they were before the
        // addition.
        EXPECT_EQ(Winter::listesEvenements()[Winter::Section::Enfants], QStringList{"e1"});
    }
}

TEST_F(EventEditor, OKThatCannotWriteSaysWhyAndKeepsTheEditorAndItsChanges)
{
    writeFile(SampleFile);
    open();
    dialogs.inputAnswers = {QStringLiteral("gardé")};
    press("Command11");

    const QString folder = QFileInfo(Winter::eventsPath()).path();
    // Removing the folder makes the write fail.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    press("Command1");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Impossible d'enregistrer la liste des événements")));
    // The system's reason follows the first line of the message.
    EXPECT_FALSE(dialogs.messages[0].text.section('\n', 1).isEmpty());   // the system's reason
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(editor->isVisible());
    // A failed "O K" keeps the editor open with its changes, so the user can retry.
    EXPECT_EQ(rows("List6"), (QStringList{"f1", "", "gardé"}));

    ASSERT_TRUE(QDir().mkpath(folder));
    press("Command1");
    // Once the folder is back, the same "O K" writes and closes the editor.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(fileBytes(), "[femme]\r\nf1\r\n\r\ngard\xE9\r\n[enfants]\r\ne1\r\n[terres]\r\n[homme]\r\nh1\r\n"
                           "[divers]\r\nd1\r\nd2\r\n");
}

TEST_F(EventEditor, TextsTheFileCouldNotHoldAreRefused)
{
    writeFile(SampleFile);
    open();
    // A header of a later list would split this one when read again; a character outside the
    // code page would come back as "?".
    dialogs.inputAnswers = {QStringLiteral("[terres]"), QStringLiteral("Ω"), QStringLiteral("[femme]")};
    for (int i = 0; i < 3; ++i)
        press("Command11");
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("« [terres] »")));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("Ω")));
    // Only the accepted text is added; the two refused texts each give one message.
    EXPECT_EQ(rows("List6"), (QStringList{"f1", "", "[femme]"}));

    // In the change dialog, the refusal keeps the dialog open with its text.
    select("List8", 0);
    bool stillOpen = false;
    dialogs.modalActions = {[&](QDialog &change) {
        child<QLineEdit>(&change, "Text1")->setText(QStringLiteral("[divers]"));
        // "[divers]" is a later header for the children's list, so confirming gives a message and
        // the dialog stays open; Command1 then cancels it.
        click(&change, "Command2");
        stillOpen = change.isVisible();
        click(&change, "Command1");
    }};
    press("Command15");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialogs.messages.size(), 3);
    EXPECT_EQ(rows("List8"), QStringList{"e1"});
}

// ---------------------------------------------------------------------------------------------

class WinterPrinting : public WinterWindow {
protected:
    void roll()
    {
        writeFile(SampleFile);
        // The two companions fail and the miscellaneous pick gives d1.
        ScriptedRandom r{Fails, Fails, One, One};
        click(window.get(), "generer");
    }
    // Records each surface printed on; last() is null until something is printed.
    FakePrinting printers;
};

TEST_F(WinterPrinting, AsksFirstThenPrintsTheTextAsShown)
{
    roll();
    box()->moveCursor(QTextCursor::End);
    QTest::keyClick(box(), Qt::Key_Return);
    box()->insertPlainText(QStringLiteral("ajouté"));

    window->setCursor(Qt::PointingHandCursor);
    dialogs.messageAnswers = {Answer::Cancel};
    // Printing asks first; Cancel leaves no printer used and does not change the cursor.
    click(window.get(), "print");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Impression des événements de la phase hivernale"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Impression"));
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::OkCancel);
    EXPECT_EQ(printers.last(), nullptr);
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);

    dialogs.messageAnswers = {Answer::Ok};
    click(window.get(), "print");
    ASSERT_NE(printers.last(), nullptr);
    // The box is printed as it stands, typed line included, after the opening space.
    EXPECT_EQ(printers.last()->texts(), (QStringList{" ", Heading, "d1", "ajouté"}));
    EXPECT_EQ(printers.last()->documents, 1);
    EXPECT_EQ(dialogs.messages.size(), 2);
    // No further message follows a successful print, and the cursor ends as the arrow.
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WinterPrinting, FailuresAreReportedWithTheirNumber)
{
    roll();
    // The printer refuses the document.
    printers.failToFinish = QStringLiteral("L'imprimante est hors ligne.");
    dialogs.messageAnswers = {Answer::Ok};
    click(window.get(), "print");
    ASSERT_EQ(dialogs.messages.size(), 2);
    // The printer error message uses "Ouvrir un fichier..." as its title.
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Erreur d'imprimante. 482  L'imprimante est hors ligne."));
    EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("Ouvrir un fichier..."));
    EXPECT_EQ(dialogs.messages[1].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(dialogs.messages[1].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    // A font size that is not a number: nothing goes to the printer.
    printers.failToFinish.clear();
    RecordingSurface *before = printers.last();
    Settings::setValue("Settings", "FontSize", "grand");
    dialogs.messageAnswers = {Answer::Ok};
    click(window.get(), "print");
    ASSERT_EQ(dialogs.messages.size(), 4);
    // A font size that can't be read stops printing before any surface is opened, so last() is
    // unchanged.
    EXPECT_TRUE(dialogs.messages[3].text.startsWith(QStringLiteral("Erreur d'imprimante. 13  ")));
    EXPECT_EQ(printers.last(), before);
}

TEST_F(WinterPrinting, WithoutAPrinterAPdfFileIsOffered)
{
    roll();
    printers.printerInstalled = false;
    dialogs.messageAnswers = {Answer::Ok, Answer::No};
    click(window.get(), "print");
    ASSERT_EQ(dialogs.messages.size(), 2);
    // With no printer installed, a second message offers a PDF instead; No ends there.
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(QStringLiteral("Aucune imprimante n'est installée.")));
    EXPECT_EQ(printers.last(), nullptr);

    dialogs.messageAnswers = {Answer::Ok, Answer::Yes};
    // The file dialog's answer is used as the PDF's path, and the PDF gets the same text.
    dialogs.fileAnswers = {QStringLiteral("/tmp/hiver.pdf")};
    click(window.get(), "print");
    ASSERT_EQ(printers.pdfs.size(), 1);
    EXPECT_EQ(printers.pdfs[0]->texts(), (QStringList{" ", Heading, "d1"}));
    EXPECT_EQ(printers.pdfs[0]->documents, 1);
}

}  // namespace
