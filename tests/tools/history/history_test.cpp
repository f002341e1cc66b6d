/*
 * Checks the character history generator: its table functions in `pass`, run with scripted draws,
 * and its window's generate, copy and print buttons. Each history draws the father, then the
 * mother, then the number of siblings, then one fate per sibling, so a script of draws fixes every
 * line. Lines are joined with CRLF, and copy and print take the box as edited.
 */
#include "tools/history/historywindow.h"
#include "tools/history/pass.h"

#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/scriptedrandom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The draw that gives `roll` (1 … k) out of k: the middle of its share of [0, 1).
float drawFor(int roll, int k)
{
    // For example, drawFor(2, 4) = 0.375, which falls in the second quarter.
    return float((roll - 0.5) / k);
}

QStringList linesOf(const QString &text)
{
    return text.split(QStringLiteral("\r\n"));
}

// First line of every generated history.
const QString Heading = QStringLiteral("l'histoire passée du personnage est la suivante :");

class HistoryWindow : public ::testing::Test {
protected:
    void click(const char *name) const
    {
        auto *b = window->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    QPlainTextEdit *box() const { return window->findChild<QPlainTextEdit *>(QStringLiteral("Text1")); }

    FakeDialogs dialogs;
    // Each test gets a fresh window that is already shown; it is built after `dialogs`, so the
    // fake dialogs are in place first and outlive it.
    std::unique_ptr<frmPasse> window = [] {
        auto w = std::make_unique<frmPasse>();
        w->show();
        return w;
    }();
};

}  // namespace

TEST(HistoryTables, ParentsLinesFollowTheirRolls)
{
    const QStringList fathers = {
        QStringLiteral("Le père est vivant"), QStringLiteral("Le père est mort à la guerre"),
        QStringLiteral("Le père a disparu"), QStringLiteral("Le père est mort de maladie"),
        QStringLiteral("Le père est mort accidentellement")};
    const QStringList mothers = {
        QStringLiteral("La mère est morte dans un accident"), QStringLiteral("La mère est vivante"),
        QStringLiteral("La mère a disparu"), QStringLiteral("La mère a été enlevée")};
    for (int father = 1; father <= 5; ++father) {
        const int mother = 4 - (father - 1) % 4;   // 4, 3, 2, 1, 4
        // The father is drawn out of five, then the mother out of four.
        ScriptedRandom r{drawFor(father, 5), drawFor(mother, 4)};
        EXPECT_EQ(pass::GenererParents(),
                  Heading + "\r\n" + fathers[father - 1] + "\r\n" + mothers[mother - 1])
            << father << " " << mother;
    }
}

TEST(HistoryTables, SiblingsAreNumberedInOrderWhateverTheirFate)
{
    const char *const endings[12] = {
        "        - le frère #%1 est vivant", "        - le frère #%1 est vivant",
        "        - le frère #%1 est vivant", "        - le frère #%1 est mort",
        "        - le frère #%1 est mort",   "        - le frère #%1 a disparu",
        "        - la soeur #%1 est vivante", "        - la soeur #%1 est vivante",
        "        - la soeur #%1 est vivante", "        - la soeur #%1 est morte",
        "        - la soeur #%1 est morte",  "        - la soeur #%1 a diparu"};

    // Ten siblings, the fates 1 to 10 in turn; then two, the fates 11 and 12.
    struct Case {
        int count;
        int firstFate;
    };
    for (const Case &c : {Case{10, 1}, Case{2, 11}}) {
        // The number of siblings is drawn out of ten first, then one fate out of twelve for each
        // sibling.
        std::vector<float> draws{drawFor(c.count, 10)};
        for (int i = 0; i < c.count; ++i)
            draws.push_back(drawFor(c.firstFate + i, 12));
        ScriptedRandom r(draws);
        const QStringList lines = linesOf(pass::GenererFreresSoeurs(Heading));
        ASSERT_EQ(lines.size(), 2 + c.count);
        EXPECT_EQ(lines[0], Heading);
        EXPECT_EQ(lines[1], QString::number(c.count) + QStringLiteral(" frères et soeurs :"));
        // Sibling i gets fate firstFate + i - 1, which sits at index firstFate + i - 2 of
        // `endings`, and is numbered i whatever that fate is.
        for (int i = 1; i <= c.count; ++i)
            EXPECT_EQ(lines[1 + i], QString::fromUtf8(endings[c.firstFate + i - 2]).arg(i)) << c.count << " " << i;
    }
}

TEST_F(HistoryWindow, OneClickWritesFiveToFourteenLinesThatCopyWithCrLf)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Passé du Personnage"));
    EXPECT_EQ(box()->toPlainText(), QString());

    {
        // The fewest siblings: one, still counted with the plural words.
        ScriptedRandom r{0.0f, 0.0f, 0.0f, LargestBelowOne};
        click("generer");
        // Exactly four draws, because one sibling takes a single fate.
        EXPECT_EQ(r.drawn(), 4u);
    }
    // Draws of 0 pick the first father, the first mother and a single sibling; the largest draw
    // below one picks fate 12.
    const QString fewest = Heading + QStringLiteral("\r\nLe père est vivant\r\nLa mère est morte dans un accident"
                                                    "\r\n1 frères et soeurs :\r\n        - la soeur #1 a diparu");
    EXPECT_EQ(window->texte(), fewest);
    // The clipboard is filled first, so the copy has to replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    click("copie");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), fewest);

    // With no answer queued, printing leaves both the text and the clipboard as they were.
    click("imprim");
    EXPECT_EQ(window->texte(), fewest);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), fewest);

    {
        // Every draw at the top picks the last row: ten siblings, so 13 draws and 3 + 1 + 10 = 14
        // lines.
        ScriptedRandom r(std::vector<float>(13, LargestBelowOne));
        click("generer");
        EXPECT_EQ(r.drawn(), 13u);
    }
    const QStringList most = linesOf(window->texte());
    ASSERT_EQ(most.size(), 14);
    EXPECT_EQ(most[3], QStringLiteral("10 frères et soeurs :"));
    EXPECT_EQ(most[13], QStringLiteral("        - la soeur #10 a diparu"));
    // Lines are joined, not ended, so no line end follows the last one.
    EXPECT_FALSE(window->texte().endsWith(QStringLiteral("\n")));
}

TEST_F(HistoryWindow, EditsAreCopiedAndLostOnTheNextClick)
{
    {
        ScriptedRandom r{0.0f, 0.0f, 0.0f, 0.0f};
        click("generer");
    }
    box()->moveCursor(QTextCursor::End);
    QTest::keyClicks(box(), QStringLiteral(", et un cousin"));
    // Return puts a \n in the box, which the copy turns into a CRLF, so the five generated lines
    // become six.
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClicks(box(), QStringLiteral("fin"));
    click("copie");
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("#1 est vivant, et un cousin\r\nfin"))) << qPrintable(copied);
    EXPECT_EQ(linesOf(copied).size(), 6);

    ScriptedRandom r{0.0f, 0.0f, 0.0f, 0.0f};
    // Generating again rebuilds the text from the draws and drops the edits.
    click("generer");
    EXPECT_EQ(linesOf(window->texte()).size(), 5);
    EXPECT_FALSE(window->texte().contains(QStringLiteral("cousin")));
}

TEST_F(HistoryWindow, ImprimerPrintsTheTextAsTheWinterPhaseResultPrints)
{
    {
        ScriptedRandom r{0.0f, 0.0f, 0.0f, LargestBelowOne};
        click("generer");
    }
    box()->moveCursor(QTextCursor::End);
    QTest::keyClicks(box(), QStringLiteral(" et un cousin"));

    // FakePrinting records what is printed while it lives.
    FakePrinting printers;
    dialogs.messageAnswers = {Dialogs::Answer::Ok};
    click("imprim");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Impression du passé du personnage"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Impression"));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::OkCancel);
    ASSERT_NE(printers.last(), nullptr);
    // The first printed text is a single space, then come the lines of the box.
    EXPECT_EQ(printers.last()->texts(), QStringList{" "} + linesOf(window->texte()));
    EXPECT_TRUE(printers.last()->texts().last().endsWith(QStringLiteral(" et un cousin")));
    EXPECT_EQ(printers.last()->documents, 1);
    // mid(1) skips that first space; every other line starts at the same x, 1.0.
    for (const RecordingSurface::Drawing &line : printers.last()->all(RecordingSurface::Op::Text).mid(1))
        EXPECT_DOUBLE_EQ(line.at.x(), 1.0);
}
