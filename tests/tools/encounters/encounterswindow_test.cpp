/*
 * Drives the encounter generator window through its named buttons and checks what it shows, asks
 * and writes, with dialogs, printing and random draws replaced by test doubles. Each test writes
 * the list file as raw bytes with CRLF line ends, opens the window, then reads the file back to
 * see whether a command rewrote it and how. Command6 adds to the known list, Command7 modifies it
 * and Command8 deletes from it, and each of these writes the whole list. Command3 copies checked
 * entries into the chosen table, Command4 draws a new table and Command1 shows it. Answers to
 * questions and input boxes are queued in the fake dialogs before the click that asks for them.
 */
#include "tools/encounters/encounterswindow.h"

#include "platform/appfolder.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/scriptedrandom.h"
#include "tools/encounters/encounters.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Answer = Dialogs::Answer;

// Fixture shared by the window tests; `open` must run before any helper that reaches into
// `window`.
class EncounterWindow : public ::testing::Test {
protected:
    // A failed ASSERT here leaves only this helper, so the test goes on with whatever the file
    // holds.
    static void writeList(const QByteArray &bytes)
    {
        QFile f(Encounters::listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Comparing the written count to the size catches a short write, not only a failed open.
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Reads the whole file as bytes so tests can compare exact line ends and one-byte characters.
    static QByteArray listBytes()
    {
        QFile f(Encounters::listPath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Calling it again destroys the previous window through the unique_ptr and builds a new one
    // that reads the file afresh, which the tests that reopen rely on.
    void open()
    {
        window = std::make_unique<rencontre>();
        window->show();
    }

    template <typename T>
    T *child(const char *name) const
    {
        // Looks the widget up by object name and type; a wrong name and a wrong type both give
        // null, which is reported with the name.
        T *w = window->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void click(const char *name) { child<QPushButton>(name)->click(); }

    // The entries as the window's known list holds them, in display order.
    QStringList known() const { return window->knownList()->entries(); }

    // Ticks the check boxes of the given rows the way the user does, through the view's model.
    void check(std::initializer_list<int> rows)
    {
        // Setting CheckStateRole on the model of the "données" view is what a click on one of its
        // check boxes does.
        QAbstractItemModel *model = child<QListView>("données")->model();
        // Rows are model rows counted from 0; a failed setData stops only this helper.
        for (int row : rows)
            ASSERT_TRUE(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    }

    // The spinner beside the count box; its maximum follows the number of known entries.
    Encounters::UpDown *upDown() const { return child<Encounters::UpDown>("UpDown1"); }

    // Command1 shows the table window, which is then found as a child of the encounter window;
    // null is reported and returned.
    tableRencontres *showTable()
    {
        click("Command1");
        auto *table = window->findChild<tableRencontres *>();
        EXPECT_NE(table, nullptr);
        return table;
    }

    // Declared before `window`, and members are destroyed in reverse order, so the fakes outlive
    // the window.
    FakeDialogs dialogs;
    std::unique_ptr<rencontre> window;
};

}  // namespace

TEST_F(EncounterWindow, OpensWithTheListSortedAndTheCountAtOne)
{
    // The \xC9 byte opens as É and the blank line is kept as an entry; sorting puts "" first and
    // places É after "chevalier noir" and before "Enchanteresse".
    writeList("ogre\r\n\xC9" "cuyer errant\r\nchevalier noir\r\n\r\nEnchanteresse\r\n");
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Générateur de Rencontres"));
    EXPECT_EQ(known(), (QStringList{"", "chevalier noir", "Écuyer errant", "Enchanteresse", "ogre"}));
    EXPECT_EQ(child<QListView>("données")->model()->data(child<QListView>("données")->model()->index(2, 0),
                                                         Qt::CheckStateRole),
              QVariant(Qt::Unchecked));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), QStringLiteral("1"));
    EXPECT_EQ(upDown()->minimum(), 1);
    // Five entries, the empty one included, so the count runs from 1 to 5.
    EXPECT_EQ(upDown()->maximum(), 5);
    EXPECT_EQ(child<QListWidget>("rencontres")->count(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(EncounterWindow, AFileThatCannotBeReadIsReportedAndTheWindowOpens)
{
    // No list was written before opening, so the read fails; this assumes the list path does not
    // exist when the test starts.
    open();
    ASSERT_EQ(dialogs.messages.size(), 1);
    // A French caption; the text says what could not be read, then why, in French first.
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Erreur lors de l'ouverture"));
    // The path in the message uses the platform's separators.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("La liste des rencontres « %1 » n'a pas pu être lue : ")
                                                        .arg(QDir::toNativeSeparators(Encounters::listPath()))))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("le fichier ou son dossier est introuvable")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_TRUE(known().isEmpty());
    EXPECT_TRUE(window->isVisible());

    // The first entry then creates the file.
    dialogs.inputAnswers = {QStringLiteral("Un pèlerin")};
    click("Command6");
    EXPECT_EQ(listBytes(), QByteArray("Un p\xE8lerin\r\n"));
}

TEST_F(EncounterWindow, AjouterPutsTheEntryInItsPlaceAndWritesTheList)
{
    writeList("dragon\r\nbrigands\r\n");   // out of order: any writing shows
    open();

    // A cancelled input (nullopt) and an empty answer both add nothing, and the file keeps its
    // unsorted bytes, which shows that neither click wrote it.
    dialogs.inputAnswers = {std::nullopt, QString()};
    click("Command6");
    click("Command6");
    EXPECT_EQ(known(), (QStringList{"brigands", "dragon"}));
    EXPECT_EQ(listBytes(), QByteArray("dragon\r\nbrigands\r\n"));

    dialogs.inputAnswers = {QStringLiteral("Chevalier"), QStringLiteral("Brigands")};
    click("Command6");
    click("Command6");
    EXPECT_EQ(dialogs.inputPrompts.last(), QStringLiteral("Ajouter une rencontre"));
    EXPECT_EQ(dialogs.inputTitles.last(), QStringLiteral("Rencontre"));
    EXPECT_EQ(dialogs.inputDefaults.last(), QString());
    // "brigands" and "Brigands" both stay, the lowercase one first, and the file is written in
    // this sorted order.
    EXPECT_EQ(known(), (QStringList{"brigands", "Brigands", "Chevalier", "dragon"}));
    EXPECT_EQ(listBytes(), QByteArray("brigands\r\nBrigands\r\nChevalier\r\ndragon\r\n"));
    // Four entries now, so the spinner's maximum follows the add.
    EXPECT_EQ(upDown()->maximum(), 4);

    // Reopening reads the file just written and gives the same order.
    open();
    EXPECT_EQ(known(), (QStringList{"brigands", "Brigands", "Chevalier", "dragon"}));
}

TEST_F(EncounterWindow, ModifierAsksForEachCheckedEntryWithItsOwnText)
{
    writeList("a\r\nb\r\nc\r\n");
    open();
    // Rows 0 and 2 are checked, so the input box opens twice, each time showing that entry's
    // current text as its default.
    check({0, 2});
    dialogs.inputAnswers = {QStringLiteral("z"), QStringLiteral("B2")};
    click("Command7");
    EXPECT_EQ(dialogs.inputPrompts, (QStringList{"Modifier une rencontre", "Modifier une rencontre"}));
    EXPECT_EQ(dialogs.inputDefaults, (QStringList{"a", "c"}));
    // Changed in place, not sorted again until the next opening.
    EXPECT_EQ(known(), (QStringList{"z", "b", "B2"}));
    EXPECT_EQ(listBytes(), QByteArray("z\r\nb\r\nB2\r\n"));
    // The check on row 0 survives the rename.
    EXPECT_TRUE(window->knownList()->isChecked(0));
}

TEST_F(EncounterWindow, ModifierStopsAtTheFirstEmptyAnswerAndKeepsWhatWasChanged)
{
    writeList("a\r\nb\r\nc\r\n");
    open();
    check({0, 1, 2});
    // The empty second answer ends the loop: "c" is never asked for and the file is not written,
    // yet "x" stays in the list held in memory.
    dialogs.inputAnswers = {QStringLiteral("x"), QString(), QStringLiteral("never asked")};
    click("Command7");
    EXPECT_EQ(dialogs.inputPrompts.size(), 2);
    EXPECT_EQ(known(), (QStringList{"x", "b", "c"}));
    EXPECT_EQ(listBytes(), QByteArray("a\r\nb\r\nc\r\n"));

    // The next command that writes takes the change along.
    dialogs.inputAnswers = {QStringLiteral("d")};
    click("Command6");
    // Adding "d" writes the whole list, so the rename that was held only in memory reaches the
    // file too.
    EXPECT_TRUE(QString::fromLatin1(listBytes()).split("\r\n").contains("x"));
}

TEST_F(EncounterWindow, ModifierWithNothingCheckedWritesTheListUnchanged)
{
    writeList("b\r\na\r\n");
    open();
    // With nothing checked, no input box opens, but the list is still written, now sorted.
    click("Command7");
    EXPECT_TRUE(dialogs.inputPrompts.isEmpty());
    EXPECT_EQ(listBytes(), QByteArray("a\r\nb\r\n"));
}

TEST_F(EncounterWindow, SupprimerWithNothingCheckedSaysSoAndAsksNothing)
{
    writeList("a\r\nb\r\n");
    open();
    // Delete with nothing checked shows a plain notice instead of a question.
    click("Command8");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Aucune case n'est cochée"));
    EXPECT_EQ(dialogs.messages[0].title, QString());   // the application's title
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(known(), (QStringList{"a", "b"}));
}

TEST_F(EncounterWindow, SupprimerRemovesTheCheckedEntriesOnYes)
{
    writeList("a\r\nb\r\nc\r\nd\r\n");
    open();
    check({1, 2});
    // The first answer, No, leaves all four entries; the second click, answered Yes, removes rows
    // 1 and 2.
    dialogs.messageAnswers = {Answer::No, Answer::Yes};
    click("Command8");
    EXPECT_EQ(known().size(), 4);
    const FakeDialogs::Message &q = dialogs.messages[0];
    EXPECT_EQ(q.text, QStringLiteral("Souhaitez-vous supprimer définitivement cettes rencontres ?"));
    EXPECT_EQ(q.title, QStringLiteral("Suppression d'une rencontre"));
    EXPECT_EQ(q.icon, Dialogs::Icon::Question);
    EXPECT_EQ(q.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(q.defaultAnswer, Answer::No);

    click("Command8");
    EXPECT_EQ(known(), (QStringList{"a", "d"}));
    EXPECT_EQ(listBytes(), QByteArray("a\r\nd\r\n"));
    // Two entries are left, so the spinner's maximum drops to 2.
    EXPECT_EQ(upDown()->maximum(), 2);
}

TEST_F(EncounterWindow, DeletingEveryEntryWritesOneLineEndThatOpensAsOneEmptyEntry)
{
    writeList("a\r\nb\r\n");
    open();
    check({0, 1});
    dialogs.messageAnswers = {Answer::Yes};
    click("Command8");
    EXPECT_TRUE(known().isEmpty());
    // An empty list is written as a single CRLF, not as an empty file.
    EXPECT_EQ(listBytes(), QByteArray("\r\n"));

    open();
    // That lone CRLF reads back as one empty entry, like the blank line in the first test.
    EXPECT_EQ(known(), QStringList{QString()});
}

TEST_F(EncounterWindow, AListThatCannotBeWrittenIsReportedAndLeftAsItWas)
{
    writeList("b\r\nd\r\n");
    open();
    check({0});
    // Removing the data folder makes every later write fail.
    ASSERT_TRUE(QDir(AppFolder::donnees()).removeRecursively());

    struct Step {
        const char *command;
        std::optional<QString> input;
        Answer answer;
    };
    // Each step gives its own input (none for delete), then its message answer: Ok for the error
    // notice, and Yes for the delete question.
    const Step steps[] = {
        {"Command6", QStringLiteral("c"), Answer::Ok},
        {"Command7", QStringLiteral("a"), Answer::Ok},
        {"Command8", std::nullopt, Answer::Yes},
    };
    for (const Step &s : steps) {
        dialogs.messages.clear();
        dialogs.inputAnswers = {s.input};
        dialogs.messageAnswers = {s.answer};
        click(s.command);
        // After a failed write, the list, its checks and the spinner's maximum are as they were
        // before the command, and the last message is a critical error.
        EXPECT_EQ(known(), (QStringList{"b", "d"})) << s.command;
        EXPECT_TRUE(window->knownList()->isChecked(0)) << s.command;
        ASSERT_FALSE(dialogs.messages.isEmpty()) << s.command;
        EXPECT_TRUE(dialogs.messages.last().text.startsWith("Impossible d'enregistrer")) << s.command;
        EXPECT_EQ(dialogs.messages.last().icon, Dialogs::Icon::Critical) << s.command;
        EXPECT_EQ(upDown()->maximum(), 2) << s.command;
    }
}

TEST_F(EncounterWindow, TextsTheFileCannotHoldAreRefused)
{
    writeList("a\r\n");
    open();
    // The emoji cannot be stored one byte per character, so the add is refused, the message quotes
    // the refused text at its end, and the file stays as written.
    dialogs.inputAnswers = {QStringLiteral("Dragon 🐉")};
    click("Command6");
    EXPECT_EQ(known(), QStringList{"a"});
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("🐉")));
    EXPECT_EQ(listBytes(), QByteArray("a\r\n"));
}

TEST_F(EncounterWindow, AjouterVersLaTableAppendsTheCheckedEntriesEveryTime)
{
    writeList("a\r\nb\r\nc\r\n");
    open();
    // Checked in the order 2 then 0, the entries are still appended as "a", "c", in list order.
    // Command3 leaves the checks in place, so the next click adds row 0 again.
    check({2, 0});
    click("Command3");
    check({1});
    click("Command3");
    EXPECT_EQ(window->chosenEntries(), (QStringList{"a", "c", "a", "b", "c"}));
    EXPECT_TRUE(window->knownList()->isChecked(0));

    auto *table = showTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isModal());
    const QStringList lines = table->table().split("\r\n");
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[1], QStringLiteral("| 1D5 |   LES RENCONTRES               "));
    EXPECT_EQ(lines[3], QStringLiteral("|    1   |    a"));
    EXPECT_EQ(lines[5], QStringLiteral("|    3   |    a"));
    EXPECT_EQ(lines[7], QStringLiteral("|    5   |    c"));
}

TEST_F(EncounterWindow, SupprimerOfTheTableAsksThenRemovesTheSelectedEntry)
{
    writeList("a\r\nb\r\n");
    open();
    check({0, 1});
    click("Command3");
    auto *chosen = child<QListWidget>("rencontres");

    dialogs.messageAnswers = {Answer::Yes};
    click("Command5");   // nothing selected: asked all the same, nothing removed
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Souhaitez-vous retirer ce choix de la table des rencontre ?"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Suppression d'une rencontre"));
    EXPECT_EQ(dialogs.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(chosen->count(), 2);

    // With row 1 selected, the first click is answered No and keeps both entries; the second,
    // answered Yes, removes "b".
    chosen->setCurrentRow(1);
    dialogs.messageAnswers = {Answer::No, Answer::Yes};
    click("Command5");
    EXPECT_EQ(window->chosenEntries(), (QStringList{"a", "b"}));
    click("Command5");
    EXPECT_EQ(window->chosenEntries(), QStringList{"a"});
}

TEST_F(EncounterWindow, GenererReplacesTheTableWithDifferentDrawnEntries)
{
    writeList("a\r\nb\r\nc\r\nd\r\ne\r\n");
    open();
    check({0});
    click("Command3");

    // at(k) is the middle of the k-th fifth of [0, 1), so it picks entry k (0 to 4) of the five
    // known entries; for example at(4) = 0.9 picks "e".
    auto at = [](int k) { return (k + 0.5f) / 5; };
    child<QLineEdit>("Text1")->setText("3");
    {
        // For three entries the draws give e, e, b, d; the repeated e is drawn once more, so the
        // result is e, b, d, which replaces the earlier table "a". The braces end this script
        // before the next one starts.
        ScriptedRandom r{at(4), at(4), at(1), at(3)};
        click("Command4");
    }
    EXPECT_EQ(window->chosenEntries(), (QStringList{"e", "b", "d"}));

    child<QLineEdit>("Text1")->setText("5");
    // For five entries: b, a, a (repeat), e, b (repeat), c, d gives b, a, e, c, d; draws come from
    // the known entries, not from the table.
    ScriptedRandom r{at(1), at(0), at(0), at(4), at(1), at(2), at(3)};
    click("Command4");
    EXPECT_EQ(window->chosenEntries(), (QStringList{"b", "a", "e", "c", "d"}));
}

TEST_F(EncounterWindow, GenererRefusesACountThatCouldNeverBeDrawn)
{
    writeList("a\r\nb\r\nb\r\n");   // two different texts
    open();
    check({0});
    click("Command3");
    ScriptedRandom none{};   // any draw fails the test

    // Zero, negatives, decimals, text and counts above the two different texts are all refused
    // before any draw; the message names the range 1 to 2 and the table keeps "a".
    for (const char *typed : {"0", "-1", "1.5", "abc", "3"}) {
        dialogs.messages.clear();
        child<QLineEdit>("Text1")->setText(QString::fromUtf8(typed));
        click("Command4");
        ASSERT_EQ(dialogs.messages.size(), 1) << typed;
        EXPECT_TRUE(dialogs.messages[0].text.contains("de 1 à 2")) << typed;
        EXPECT_EQ(window->chosenEntries(), QStringList{"a"}) << typed;
    }
}

TEST_F(EncounterWindow, GenererWithAnEmptyListSaysSo)
{
    open();   // no file
    // The open error is cleared first, so only Generer's message is counted.
    dialogs.messages.clear();
    ScriptedRandom none{};
    click("Command4");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("vide"));
}

TEST_F(EncounterWindow, TheSpinnerStepsTheCountWithinOneAndTheNumberOfEntries)
{
    writeList("a\r\nb\r\nc\r\n");
    open();
    auto *up = upDown()->findChild<QToolButton *>("up");
    auto *down = upDown()->findChild<QToolButton *>("down");
    auto *count = child<QLineEdit>("Text1");
    struct Case {
        const char *typed;
        QToolButton *button;
        const char *shown;
    };
    // Each button click reads the count box and keeps the result between 1 and the three entries:
    // "3" up stays 3, "40" down gives 3, and both "abc" up and "2 rencontres" down give 1.
    const Case cases[] = {
        {"1", up, "2"}, {"3", up, "3"}, {"1", down, "1"}, {"abc", up, "1"},
        {"2 rencontres", down, "1"}, {"40", down, "3"},
    };
    for (const Case &c : cases) {
        count->setText(QString::fromUtf8(c.typed));
        c.button->click();
        EXPECT_EQ(count->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(EncounterWindow, CopierCopiesTheTableAsShownEditsIncluded)
{
    writeList("a\r\nb\r\n");
    open();
    check({0, 1});
    click("Command3");
    auto *table = showTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Table des rencontres"));
    QClipboard *clipboard = QGuiApplication::clipboard();

    table->findChild<QPushButton *>("copie")->click();
    // The copy equals the table that ComposerTable builds from the chosen entries.
    EXPECT_EQ(clipboard->text(), Encounters::ComposerTable({"a", "b"}));

    auto *text = table->findChild<QPlainTextEdit *>("Text1");
    text->moveCursor(QTextCursor::End);
    // A key typed at the end of the box shows up in the next copy, so Copier reads the edit box
    // rather than composing the table again.
    QTest::keyClicks(text, "!");
    table->findChild<QPushButton *>("copie")->click();
    EXPECT_EQ(clipboard->text(), Encounters::ComposerTable({"a", "b"}) + "!");

    // Fermer hides the table window.
    table->findChild<QPushButton *>("fermer")->click();
    EXPECT_FALSE(table->isVisible());
}

// « Imprimer » prints the table as shown, the way the history and the winter's events print:
// the question first, then the lines of the window in the settings' font.
TEST_F(EncounterWindow, ImprimerPrintsTheTableAsShown)
{
    writeList("Brigands\r\nDragon\r\nOgre\r\n");
    open();
    check({0, 1, 2});
    click("Command3");
    auto *table = showTable();
    ASSERT_NE(table, nullptr);
    auto *text = table->findChild<QPlainTextEdit *>("Text1");
    text->moveCursor(QTextCursor::End);
    // The text is edited before printing to show that the printed lines come from the box.
    QTest::keyClicks(text, " (nuit)");

    FakePrinting printers;
    // Cancel to the print question prints nothing; Ok prints one document.
    dialogs.messageAnswers = {Answer::Cancel};
    table->findChild<QPushButton *>("Imprimer")->click();
    EXPECT_EQ(printers.last(), nullptr);   // « Annuler »: nothing printed

    dialogs.messageAnswers = {Answer::Ok};
    table->findChild<QPushButton *>("Imprimer")->click();
    // Both print questions are recorded, the cancelled one first.
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Impression de la table des rencontres"));
    EXPECT_EQ(dialogs.messages[1].buttons, Dialogs::Buttons::OkCancel);
    ASSERT_NE(printers.last(), nullptr);
    // The box separates lines with \n; printing puts a first line of one space before them.
    QStringList shown = text->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(printers.last()->texts(), QStringList{" "} + shown);
    EXPECT_TRUE(printers.last()->texts().last().endsWith(" (nuit)"));
    EXPECT_EQ(printers.last()->documents, 1);
}
