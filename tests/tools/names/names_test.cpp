/*
 * Checks the Arthurian name generator: the numbered tables of first and second parts, the window
 * that joins one part from each, and how evenly the parts are drawn. A name draws its first part,
 * then its second. A checked keep box (Check1 for the first part, Check2 for the second) stops
 * that part from being drawn, so one draw is made instead of two. Definir, called directly or
 * through the "Partie du nom" dialog, sets a part from text and checks its box, while typing in
 * the name box changes only what is shown and copied.
 */
#include "tools/names/definewindow.h"
#include "tools/names/generateur.h"
#include "tools/names/nameswindow.h"

#include "support/scriptedrandom.h"
#include "support/seededrandom.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

class NameGenerator : public ::testing::Test {
protected:
    // T defaults to QPushButton, which `click` and `checked` also use for the keep boxes.
    template <typename T = QPushButton>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString shown() const { return child<QLineEdit>("Text1")->text(); }
    void click(const char *name) const { child(name)->click(); }
    bool checked(const char *name) const { return child(name)->isChecked(); }

    // Opens the "Partie du nom" dialog with "&Définir une partie du nom" and, while it is modal,
    // types `text`, chooses which half and closes it with `button` ("ok" or "annuler").
    void defineThroughDialog(const QString &text, bool secondPart, const char *button)
    {
        // The timer fires inside the modal loop that the Command1 click starts, so its lambda acts
        // on the open dialog; `answered` proves the lambda ran before the click returned.
        bool answered = false;
        QTimer::singleShot(0, window.get(), [&] {
            auto *dialog = qobject_cast<FrmDefinir *>(QApplication::activeModalWidget());
            // A failed ASSERT here ends only the lambda, and `answered` then stays false.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Partie du nom"));
            // The first-part option is selected when the dialog opens, so `secondPart` only has to
            // switch to Option2.
            EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Text1")), text);
            if (secondPart)
                dialog->findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
            dialog->findChild<QPushButton *>(QLatin1String(button))->click();
            answered = true;
        });
        click("Command1");
        EXPECT_TRUE(answered);
    }

    // Each test starts with a fresh, shown window and nothing drawn.
    std::unique_ptr<frmgenerateur> window = [] {
        auto w = std::make_unique<frmgenerateur>();
        w->show();
        return w;
    }();
};

}  // namespace

TEST(NameTables, PartsKeepTheirNumbers)
{
    // Near-duplicates and out-of-alphabet places: the number of a part is its place in the table.
    const std::vector<std::pair<int, const char *>> firsts = {
        {1, "Acca"}, {11, "Ar"}, {14, "Bal"}, {30, "I"}, {64, "Din"}, {102, "Bala"}, {110, "Dina"}, {119, "Veli"}};
    // debut(n) returns the n-th first part as listed, counting from 1, whatever its spelling.
    for (const auto &[n, part] : firsts)
        EXPECT_EQ(generateur::debut(n), QLatin1String(part)) << n;
    const std::vector<std::pair<int, const char *>> seconds = {
        {1, "dan"}, {31, "mant"}, {32, "magus"}, {46, "red"}, {60, "wys"}};
    for (const auto &[n, part] : seconds)
        EXPECT_EQ(generateur::fin(n), QLatin1String(part)) << n;
    // Number 0 and number 61 lie outside the tables and give an empty text.
    EXPECT_EQ(generateur::debut(0), QString());
    EXPECT_EQ(generateur::fin(61), QString());
}

TEST_F(NameGenerator, OpensEmptyAndTheFirstDrawTakesBothEndsOfTheTables)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Générateur de noms arthuriens"));
    EXPECT_EQ(shown(), QString());
    EXPECT_FALSE(checked("Check1"));
    EXPECT_FALSE(checked("Check2"));

    // Two names with two draws each: 0 picks part 1 of each table (Acca, dan), and the largest
    // draw below one picks the last (Veli at 119, wys at 60).
    ScriptedRandom r{0.0f, 0.0f, LargestBelowOne, LargestBelowOne};
    click("generer");
    EXPECT_EQ(shown(), QStringLiteral("Accadan"));
    click("generer");
    EXPECT_EQ(shown(), QStringLiteral("Veliwys"));
    EXPECT_EQ(r.drawn(), 4u);
}

TEST_F(NameGenerator, KeepingAPartBeforeAnyDrawKeepsArOrThur)
{
    struct Case {
        const char *box;
        float draw;
        const char *name;
    };
    // Before any draw, the kept parts are "Ar" and "thur": keeping the first part draws only the
    // second (wys at the top), and keeping the second draws only the first (Acca at 0).
    for (const Case &c : {Case{"Check1", LargestBelowOne, "Arwys"}, Case{"Check2", 0.0f, "Accathur"}}) {
        // A new window for each case, so no earlier draw or check carries over.
        window = std::make_unique<frmgenerateur>();
        window->show();
        ScriptedRandom r{c.draw};
        click(c.box);
        EXPECT_TRUE(checked(c.box)) << c.box;
        click("generer");
        EXPECT_EQ(shown(), QLatin1String(c.name)) << c.box;
        EXPECT_EQ(r.drawn(), 1u) << c.box;
    }
}

TEST_F(NameGenerator, KeepBoxesExcludeEachOtherAndUncheckOnASecondClick)
{
    // Checking Check2 unchecks Check1, and the other way round.
    click("Check1");
    click("Check2");
    EXPECT_FALSE(checked("Check1"));
    EXPECT_TRUE(checked("Check2"));
    click("Check1");
    EXPECT_TRUE(checked("Check1"));
    EXPECT_FALSE(checked("Check2"));

    click("Check1");   // unchecks it: the next name draws both parts again
    EXPECT_FALSE(checked("Check1"));
    EXPECT_FALSE(checked("Check2"));
    ScriptedRandom r{0.0f, 0.0f};
    click("generer");
    EXPECT_EQ(shown(), QStringLiteral("Accadan"));
    EXPECT_EQ(r.drawn(), 2u);
}

TEST_F(NameGenerator, ADefinedPartIsShownKeptAndJoinedToTheNextDraw)
{
    struct Case {
        const char *text;
        generateur::Partie part;
        const char *pattern;
        const char *keptBox;
        const char *otherBox;
        float draw;
        const char *name;
    };
    // Two spaces count as a part, unlike the empty and single-space texts in the next test.
    const Case cases[] = {
        {"Gal", generateur::Partie::Debut, "Gal...", "Check1", "Check2", 0.0f, "Galdan"},
        {"ahad", generateur::Partie::Fin, "...ahad", "Check2", "Check1", LargestBelowOne, "Veliahad"},
        {"  ", generateur::Partie::Debut, "  ...", "Check1", "Check2", 0.0f, "  dan"},
    };
    for (const Case &c : cases) {
        // The other box checked first: the definition must move the check.
        click(c.otherBox);
        // Definir shows the part with "..." on the side still to be drawn, checks its box and
        // unchecks the other.
        window->Definir(QString::fromLatin1(c.text), c.part);
        EXPECT_EQ(shown(), QLatin1String(c.pattern)) << c.text;
        EXPECT_TRUE(checked(c.keptBox)) << c.text;
        EXPECT_FALSE(checked(c.otherBox)) << c.text;
        // One draw fills the other half: Gal + dan, Veli + ahad, and "  " + dan.
        ScriptedRandom r{c.draw};
        click("generer");
        EXPECT_EQ(shown(), QLatin1String(c.name)) << c.text;
    }
}

TEST_F(NameGenerator, EmptyOrSingleSpaceDefinitionsChangeNothing)
{
    {
        ScriptedRandom r{0.0f, 0.0f};
        click("generer");
    }
    // The keep box and the name from the first draw must both survive each ignored definition.
    click("Check2");
    for (const char *text : {"", " "}) {
        for (auto part : {generateur::Partie::Debut, generateur::Partie::Fin}) {
            window->Definir(QString::fromLatin1(text), part);
            EXPECT_EQ(shown(), QStringLiteral("Accadan"));
            EXPECT_FALSE(checked("Check1"));
            EXPECT_TRUE(checked("Check2"));
            EXPECT_EQ(window->etat().nom(), QStringLiteral("Accadan"));
        }
    }
}

TEST_F(NameGenerator, TheDefinitionDialogSetsAPartOnlyWithOK)
{
    // Annuler leaves the box empty and keeps no part.
    defineThroughDialog(QStringLiteral("Morg"), false, "annuler");
    EXPECT_EQ(shown(), QString());
    EXPECT_FALSE(checked("Check1"));

    defineThroughDialog(QStringLiteral("ahad"), true, "ok");
    EXPECT_EQ(shown(), QStringLiteral("...ahad"));
    EXPECT_TRUE(checked("Check2"));
    // Only the first part is drawn: Acca + ahad.
    ScriptedRandom r{0.0f};
    click("generer");
    EXPECT_EQ(shown(), QStringLiteral("Accaahad"));
}

TEST_F(NameGenerator, CopyTakesTheBoxAsShownButTypedTextNeverBecomesAPart)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // With the box empty, copying replaces the clipboard's "avant" with an empty text.
    click("copier");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());

    auto *box = child<QLineEdit>("Text1");
    QTest::keyClicks(box, QStringLiteral("Merlin"));
    click("copier");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Merlin"));

    // Keeping the first part after typing "Merlin" keeps "Ar", so typed text never becomes a part.
    click("Check1");
    ScriptedRandom r{0.0f};
    click("generer");
    EXPECT_EQ(shown(), QStringLiteral("Ardan"));
}

TEST(NameDraws, EveryPartOfBothTablesComesOutEvenly)
{
    // A fixed seed gives the same counts on every run.
    SeededRandom seeded(20261213);
    constexpr int PerPart = 2000;
    std::map<QString, int> firsts, seconds;
    generateur::Etat etat;
    // 2000 draws for each part of each table, counted by the text each draw stores in the state.
    for (int i = 0; i < generateur::NombreDebuts * PerPart; ++i) {
        generateur::GenererDebut(etat);
        ++firsts[etat.premiere];
    }
    for (int i = 0; i < generateur::NombreFins * PerPart; ++i) {
        generateur::GenererFin(etat);
        ++seconds[etat.seconde];
    }
    // The parts are all different, so counting by text counts by number.
    std::vector<int> first, second;
    for (int n = 1; n <= generateur::NombreDebuts; ++n)
        first.push_back(firsts[generateur::debut(n)]);
    for (int n = 1; n <= generateur::NombreFins; ++n)
        second.push_back(seconds[generateur::fin(n)]);
    // A map as large as the table means every part came out at least once.
    EXPECT_EQ(firsts.size(), size_t(generateur::NombreDebuts));
    EXPECT_EQ(seconds.size(), size_t(generateur::NombreFins));
    // Expected 2000 a part, standard deviation about 45: 15 % is over six deviations.
    EXPECT_TRUE(evenlySpread(first, 0.15));
    EXPECT_TRUE(evenlySpread(second, 0.15));
}
