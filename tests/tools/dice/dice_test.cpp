/*
 * Tests the dice window and the rolling function by fixing every random draw in advance. Each test
 * fills a ScriptedRandom with the draws it wants, types counts or sizes and clicks buttons found
 * by object name through the Des::Rangees table, then reads each row's results and sum labels and
 * the grand total. drawFor and LargestBelowOne choose particular faces, and drawn() checks how
 * many draws were used, so a refused input must use none. The last test uses a SeededRandom
 * instead and checks that many D20 rolls spread evenly over the faces.
 */
#include "tools/dice/dice.h"
#include "tools/dice/dicewindow.h"

#include "support/scriptedrandom.h"
#include "support/seededrandom.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The draw that gives `roll` (1 … n) on a die of n faces: the middle of its share of [0, 1).
float drawFor(int roll, int n)
{
    // For example, a roll of 3 on a six-faced die gives 2.5 / 6 ≈ 0.417, which lies inside that
    // face's share [2/6, 3/6).
    return float((roll - 0.5) / n);
}

// Indices into Des::Rangees. The faces list in EachRowRollsItsOwnDice puts the D2 at 0, the D6 at
// 3 and the D100 at 7.
constexpr int D2 = 0, D6 = 3, D100 = 7;

class DiceWindow : public ::testing::Test {
protected:
    template <typename T>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    // The index is cast to size_t for the table, with no range check.
    const Des::Rangee &row(int index) const { return Des::Rangees[size_t(index)]; }
    QString results(int index) const { return text(row(index).resultats); }
    QString sum(int index) const { return text(row(index).somme); }
    QString total() const { return text("Label28"); }
    void click(const char *name) const { child<QPushButton>(name)->click(); }

    // Types `count` as the number of dice of the row and rolls it.
    void roll(int index, const QString &count) const
    {
        // setEditText puts any text into the editable combo, so counts that are not among its ten
        // items can be tried.
        child<QComboBox>(row(index).nombre)->setEditText(count);
        click(row(index).lancer);
    }
    void rollOther(const QString &size) const
    {
        auto *box = child<QLineEdit>("Text1");
        box->clear();
        // keyClicks types as a user would, so the text goes through the edit's input handling,
        // including its maxLength of 4.
        QTest::keyClicks(box, size);
        click("Command7");
    }

    // Built and shown in the member initializer, so every test starts from a new, visible window.
    std::unique_ptr<FrmDe> window = [] {
        auto w = std::make_unique<FrmDe>();
        w->show();
        return w;
    }();
};

}  // namespace

TEST_F(DiceWindow, OpensWithEveryRowAtZero)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dés"));
    for (int i = 0; i < Des::NombreRangees; ++i) {
        EXPECT_EQ(child<QGroupBox>(row(i).cadre)->title(), QString::fromUtf8(row(i).titre));
        EXPECT_EQ(results(i), QString()) << i;
        EXPECT_EQ(sum(i), QStringLiteral("0")) << i;
        // The other-die row has no count combo; its size is typed into Text1.
        if (i == Des::AutreDe)
            continue;
        auto *combo = child<QComboBox>(row(i).nombre);
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->currentText(), QStringLiteral("1"));
        ASSERT_EQ(combo->count(), 10);
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(combo->itemText(n), QString::number(n + 1));
    }
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), QString());
    EXPECT_EQ(child<QLineEdit>("Text1")->maxLength(), 4);
    EXPECT_EQ(total(), QStringLiteral("0"));
}

TEST_F(DiceWindow, EachRowRollsItsOwnDice)
{
    // One die a row, each at its top face: the faces, and the total of them all.
    ScriptedRandom r(std::vector<float>(Des::NombreRangees - 1, LargestBelowOne));
    int expected = 0;
    const std::array<int, 8> faces = {2, 3, 4, 6, 8, 10, 20, 100};
    // The script holds one top-face draw per row except the other die. Each row shows its highest
    // face, so after all eight the total is 2+3+4+6+8+10+20+100 = 153.
    for (int i = 0; i < 8; ++i) {
        click(row(i).lancer);
        EXPECT_EQ(results(i), QString::number(faces[size_t(i)])) << row(i).titre;
        EXPECT_EQ(sum(i), QString::number(faces[size_t(i)])) << row(i).titre;
        expected += faces[size_t(i)];
        EXPECT_EQ(total(), QString::number(expected));
    }
}

TEST_F(DiceWindow, RollsReplaceClearsLowerTheTotal)
{
    // Three draws for the 3D6 (1, 6, 3), one for the D2 (2), one for the single D6 (4) and two for
    // the 2D100 (1, 1): seven in all, as drawn() checks.
    ScriptedRandom r{0.0f, LargestBelowOne, drawFor(3, 6), LargestBelowOne, drawFor(4, 6), 0.0f, 0.0f};
    roll(D6, QStringLiteral("3"));
    EXPECT_EQ(results(D6), QStringLiteral("1+6+3"));
    EXPECT_EQ(sum(D6), QStringLiteral("10"));
    EXPECT_EQ(total(), QStringLiteral("10"));

    click(row(D2).lancer);   // one D2: one result, no "+"
    EXPECT_EQ(results(D2), QStringLiteral("2"));
    EXPECT_EQ(total(), QStringLiteral("12"));

    roll(D6, QStringLiteral("1"));   // the second roll replaces the first
    EXPECT_EQ(results(D6), QStringLiteral("4"));
    EXPECT_EQ(sum(D6), QStringLiteral("4"));
    // 2 from the D2 plus the new 4 from the D6; the old sum of 10 is gone.
    EXPECT_EQ(total(), QStringLiteral("6"));

    roll(D100, QStringLiteral("2"));
    EXPECT_EQ(total(), QStringLiteral("8"));
    click(row(D6).effacer);
    EXPECT_EQ(results(D6), QString());
    EXPECT_EQ(sum(D6), QStringLiteral("0"));
    EXPECT_EQ(results(D2), QStringLiteral("2"));
    EXPECT_EQ(results(D100), QStringLiteral("1+1"));
    EXPECT_EQ(total(), QStringLiteral("4"));

    // Command19 clears every row at once, and the total with them.
    click("Command19");
    for (int i = 0; i < Des::NombreRangees; ++i) {
        EXPECT_EQ(results(i), QString()) << i;
        EXPECT_EQ(sum(i), QStringLiteral("0")) << i;
    }
    EXPECT_EQ(total(), QStringLiteral("0"));
    EXPECT_EQ(r.drawn(), 7u);
}

TEST_F(DiceWindow, CountsBelowOneAboveTheLimitOrNotNumbersLeaveTheRowAsItWas)
{
    {
        ScriptedRandom r{0.0f, 0.0f};
        roll(D6, QStringLiteral("2"));
    }
    // Empty script: none of the refused counts below may draw at all.
    ScriptedRandom none{};
    // "32768" is one past the largest signed 16-bit value; "1e9" and "inf" are also refused.
    for (const char *count : {"0", "-2", "0.5", "abc", "3 dés", "", "32768", "1e9", "inf"}) {
        roll(D6, QString::fromUtf8(count));
        EXPECT_EQ(results(D6), QStringLiteral("1+1")) << count;
        EXPECT_EQ(sum(D6), QStringLiteral("2")) << count;
        EXPECT_EQ(total(), QStringLiteral("2")) << count;
    }
    EXPECT_EQ(none.drawn(), 0u);
}

TEST_F(DiceWindow, FractionalAndSpacedCountsRollTheirWholePart)
{
    struct Case {
        const char *count;
        const char *results;
    };
    // "2.5" and "2,5" both roll two dice, so a point and a comma both separate the fraction. "1e1"
    // is read as 10.
    for (const Case &c : {Case{"2.5", "1+1"}, Case{"2,5", "1+1"}, Case{" 3 ", "1+1+1"}, Case{"1e1", "1+1+1+1+1+1+1+1+1+1"}}) {
        ScriptedRandom r(std::vector<float>(10, 0.0f));
        roll(D6, QString::fromLatin1(c.count));
        EXPECT_EQ(results(D6), QLatin1String(c.results)) << c.count;
    }
}

TEST_F(DiceWindow, SumsAndTotalsBeyondSixteenBitsShowTheirTrueValue)
{
    // 400 D100 dice at their top face give 40000, which is above 32767 and is shown in full.
    ScriptedRandom r(std::vector<float>(400, LargestBelowOne));
    roll(D100, QStringLiteral("400"));
    EXPECT_EQ(sum(D100), QStringLiteral("40000"));
    EXPECT_EQ(total(), QStringLiteral("40000"));
}

TEST_F(DiceWindow, OtherDieRollsOneDieOfTheTypedSize)
{
    struct Case {
        const char *size;
        float draw;
        const char *shown;
    };
    // For example, "-6" with the top draw shows -5, the highest face in the range from -5 to 1.
    // Each case uses exactly one draw.
    const Case cases[] = {
        {"12", LargestBelowOne, "12"}, {"12", 0.0f, "1"},
        {"abc", LargestBelowOne, "1"}, {"7x", LargestBelowOne, "1"},    // not a number: size 0
        {"2.5", LargestBelowOne, "2"}, {"3.5", LargestBelowOne, "4"},   // half to even
        {"2,5", LargestBelowOne, "2"}, {"3,5", LargestBelowOne, "4"},   // a decimal comma
        {" 9 ", LargestBelowOne, "9"}, {"1e4", LargestBelowOne, "10000"},
        {"9e99", LargestBelowOne, "1"},                                  // beyond 16 bits: size 0
        {"-6", 0.0f, "1"}, {"-6", LargestBelowOne, "-5"},                // N + 1 … 1
    };
    for (const Case &c : cases) {
        ScriptedRandom r{c.draw};
        rollOther(QString::fromLatin1(c.size));
        EXPECT_EQ(results(Des::AutreDe), QLatin1String(c.shown)) << c.size;
        EXPECT_EQ(sum(Des::AutreDe), QLatin1String(c.shown)) << c.size;
        EXPECT_EQ(total(), QLatin1String(c.shown)) << c.size;
        EXPECT_EQ(r.drawn(), 1u) << c.size;
    }
}

TEST_F(DiceWindow, OtherDieWithABlankSizeChangesNothing)
{
    {
        // A D20 at its top face shows 20 and the D2 on 0.0 shows 1, for a total of 21. The blank
        // sizes below must change neither.
        ScriptedRandom r{LargestBelowOne, 0.0f};
        rollOther(QStringLiteral("20"));
        click(row(D2).lancer);
    }
    ScriptedRandom none{};
    for (const char *blank : {"", " ", "    "}) {
        rollOther(QString::fromLatin1(blank));
        EXPECT_EQ(results(Des::AutreDe), QStringLiteral("20")) << '"' << blank << '"';
        EXPECT_EQ(total(), QStringLiteral("21")) << '"' << blank << '"';
    }
    EXPECT_EQ(none.drawn(), 0u);
}

TEST_F(DiceWindow, CopyTotalCopiesItsDigitsOnly)
{
    // The clipboard is filled beforehand, so the copy is seen to replace it; with nothing rolled,
    // the copy is "0".
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    click("Command20");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0"));

    ScriptedRandom r{LargestBelowOne, LargestBelowOne};
    // A size of -99 with the top draw gives -98, and a D6 at its top gives 6, so the total copied
    // is -92.
    rollOther(QStringLiteral("-99"));
    click(row(D6).lancer);
    click("Command20");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-92"));
}

TEST(DiceRolls, EveryFaceOfAD20ComesOutEvenly)
{
    // A fixed seed makes the 40000 rolls the same on every run.
    SeededRandom seeded(20261213);
    std::array<int, 20> counts{};
    for (int round = 0; round < 2; ++round) {
        const std::optional<Des::Jet> jet = Des::Lancer(20, QStringLiteral("20000"));
        ASSERT_TRUE(jet.has_value());
        const QStringList results = jet->resultats.split(QLatin1Char('+'));
        ASSERT_EQ(results.size(), 20000);
        qint64 sum = 0;
        for (const QString &result : results) {
            const int face = result.toInt();
            ASSERT_GE(face, 1);
            ASSERT_LE(face, 20);
            ++counts[size_t(face - 1)];
            sum += face;
        }
        // somme must equal the sum of the faces listed in resultats.
        EXPECT_EQ(jet->somme, sum);
    }
    // Expected 2000 a face, standard deviation about 44: 15 % is over six deviations.
    EXPECT_TRUE(evenlySpread(counts, 0.15));
}
