/*
 * Tests the encounter list's file handling, random draw and table layout. loadList reads a
 * Windows-1252 file with CRLF line ends into entries sorted without regard to case or accents,
 * keeping at most MaxEntries, and saveList writes entries back one per line. sortedPosition gives
 * the place for a new entry. TirerRencontres draws different texts using ScriptedRandom draws,
 * checkCount checks a typed count against the number of different texts, and ComposerTable lays
 * the chosen ones out as a text table.
 */
#include "tools/encounters/encounters.h"

#include "platform/appfolder.h"
#include "support/scriptedrandom.h"

#include <QFile>
#include <gtest/gtest.h>

#include "support/files.h"

using namespace Encounters;

namespace {

// A draw that lands on position k of a list of n entries.
float at(int k, int n)
{
    // For example, at(2, 5) = 2.5 / 5 = 0.5, the middle of the third of five equal shares of [0,
    // 1).
    return (k + 0.5f) / n;
}

}  // namespace

TEST(EncounterFile, LoadsEveryLineInAlphabeticalOrder)
{
    struct Case {
        const char *what;
        QByteArray bytes;   // Windows-1252
        QStringList expected;
    };
    const Case cases[] = {
        {"lines in any order", "charrette\r\nAbbaye\r\nbrigands\r\n",
         {"Abbaye", "brigands", "charrette"}},
        {"a blank line is an entry, first", "ours\r\n\r\nloup\r\n", {"", "loup", "ours"}},
        {"case and accents aside", "Elfe\r\n\xC9" "cuyer\r\nf\xE9" "e\r\necho\r\nEa\r\n",
         {"Ea", "echo", "Écuyer", "Elfe", "fée"}},
        {"last line without its line end", "b\r\na", {"a", "b"}},
        {"equal entries kept", "Loup\r\nOurs\r\nLoup\r\n", {"Loup", "Loup", "Ours"}},
        {"texts kept as they are", "  ogre \r\nOGRE\r\n", {"  ogre ", "OGRE"}},
    };
    for (const Case &c : cases) {
        // Every case rewrites the same file, so no case sees another case's entries.
        ASSERT_TRUE(writeBytes(listPath(), c.bytes));
        const LoadResult r = loadList(listPath());
        EXPECT_TRUE(r.error.isNull()) << c.what;
        EXPECT_FALSE(r.truncated) << c.what;
        EXPECT_EQ(r.entries, c.expected) << c.what;
    }
}

TEST(EncounterFile, AMissingFileGivesTheSystemsReason)
{
    // No file is written first, so loadList must report a non-empty reason and no entries.
    const LoadResult r = loadList(listPath());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.entries.isEmpty());
}

TEST(EncounterFile, KeepsAtMostTheEntriesAListCanHold)
{
    QByteArray bytes;
    // The `<=` writes MaxEntries + 1 lines, one more than can be kept.
    for (int i = 0; i <= MaxEntries; ++i)
        bytes += "x\r\n";
    ASSERT_TRUE(writeBytes(listPath(), bytes));
    const LoadResult r = loadList(listPath());
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.entries.size(), MaxEntries);
}

TEST(EncounterFile, WritesOneEntryALineInListOrder)
{
    struct Case {
        QStringList entries;
        QByteArray bytes;
    };
    // An empty list writes one bare CRLF, and entries are written in the order given, without
    // sorting.
    const Case cases[] = {
        {{}, "\r\n"},
        {{"Loup", "Loup"}, "Loup\r\nLoup\r\n"},
        {{"", "Écuyer", "zèbre"}, "\r\n\xC9" "cuyer\r\nz\xE8" "bre\r\n"},
        {{"b", "a"}, "b\r\na\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(saveList(listPath(), c.entries), QString());
        EXPECT_EQ(readBytes(listPath()), c.bytes) << c.entries.join('|').toStdString();
    }
    // An empty list reads back as one empty entry.
    EXPECT_EQ(saveList(listPath(), {}), QString());
    EXPECT_EQ(loadList(listPath()).entries, QStringList{QString()});
}

TEST(EncounterFile, AFailedWriteGivesTheReasonAndKeepsTheOldFile)
{
    ASSERT_TRUE(writeBytes(listPath(), "ancien\r\n"));
    // The save goes to a path inside a folder named "absent" and must return a reason; the bytes
    // at listPath are compared afterwards.
    const QString elsewhere = AppFolder::donnees(QStringLiteral("absent/rencontres.korv"));
    EXPECT_FALSE(saveList(elsewhere, {"nouveau"}).isEmpty());
    EXPECT_EQ(readBytes(listPath()), QByteArray("ancien\r\n"));
}

TEST(EncounterFile, NewEntriesGoAfterTheirEqualsAndBesideTheirBaseLetter)
{
    // "BÊTE" goes after both spellings of bête, at 4. "Écuyer" goes between bête and ermite, also
    // at 4. "" goes after the existing empty entry, at 1, "zèbre" goes at the end, and an empty
    // list gives 0.
    const QStringList sorted{"", "abbaye", "Bête", "bête", "ermite", "ours"};
    EXPECT_EQ(sortedPosition(sorted, "BÊTE"), 4);
    EXPECT_EQ(sortedPosition(sorted, "Écuyer"), 4);
    EXPECT_EQ(sortedPosition(sorted, ""), 1);
    EXPECT_EQ(sortedPosition(sorted, "zèbre"), 6);
    EXPECT_EQ(sortedPosition({}, "a"), 0);
}

TEST(EncounterDraw, DrawsEachTextOnceInTheOrderFirstDrawn)
{
    const QStringList known{"a", "b", "c", "d", "e"};
    // The second at(2, 5) repeats "c" and the second 0.0 repeats "a". Repeats are drawn again
    // rather than counted, so five texts take seven draws.
    ScriptedRandom r{at(2, 5), at(2, 5), 0.0f, LargestBelowOne, 0.0f, at(1, 5), at(3, 5)};
    EXPECT_EQ(TirerRencontres(known, 5), (QStringList{"c", "a", "e", "b", "d"}));
    EXPECT_EQ(r.drawn(), 7u);
}

TEST(EncounterDraw, EqualTextsAreOneTextAndCaseMakesThemDifferent)
{
    // Positions 0 and 1 hold the same text: the second draw brings nothing new.
    const QStringList known{"Loup", "Loup", "loup"};
    // The second draw repeats "Loup"; only the third draw, "loup", brings the second text.
    ScriptedRandom r{at(0, 3), at(1, 3), at(2, 3)};
    EXPECT_EQ(TirerRencontres(known, 2), (QStringList{"Loup", "loup"}));
    EXPECT_EQ(r.drawn(), 3u);
}

TEST(EncounterDraw, TheCountMustBeAWholeNumberWithinTheDifferentTexts)
{
    const QStringList known{"chevalier", "ermite", "ermite", "fée"};   // 3 different texts
    struct Case {
        const char *typed;
        int count;   // 0: refused
    };
    // "3.0" is accepted and "2 rencontres" gives its leading number, while "2.5" and "4", which is
    // more than the three different texts, are refused. A refusal names the range 1 to 3.
    const Case cases[] = {
        {"1", 1}, {"3", 3}, {"  2", 2}, {"2 rencontres", 2}, {"3.0", 3},
        {"0", 0}, {"-1", 0}, {"", 0}, {"abc", 0}, {"2.5", 0}, {"4", 0}, {"1e10", 0},
    };
    for (const Case &c : cases) {
        const CountCheck check = checkCount(QString::fromUtf8(c.typed), known);
        EXPECT_EQ(check.count, c.count) << c.typed;
        if (c.count == 0)
            EXPECT_TRUE(check.refusal.contains("de 1 à 3")) << c.typed << ": " << check.refusal.toStdString();
        else
            EXPECT_TRUE(check.refusal.isEmpty()) << c.typed;
    }
    // An empty list refuses even a count of 1, and the refusal mentions the emptiness.
    const CountCheck none = checkCount("1", {});
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.refusal.contains("vide"));
}

TEST(EncounterDraw, DrawsAllOfALargeListWithoutHanging)
{
    // Every text of a list at its largest, in a fixed pseudo-random order of draws.
    QStringList known;
    for (int i = 0; i < MaxEntries; ++i)
        known.append(QString::number(i));
    std::vector<float> draws;
    for (int i = 0; i < MaxEntries; ++i)
        draws.push_back(at(int((i * 7919LL) % MaxEntries), MaxEntries));
    ScriptedRandom r(draws);
    const QStringList chosen = TirerRencontres(known, MaxEntries);
    ASSERT_EQ(chosen.size(), MaxEntries);
    EXPECT_EQ(chosen.at(1), QString::number(7919));
    EXPECT_EQ(distinctCount(chosen), MaxEntries);
}

TEST(EncounterTable, IsLaidOutToTheCharacter)
{
    // The rule is 35 underscores. An empty choice still gives the header, with 1D0.
    const QString rule(35, '_');
    EXPECT_EQ(ComposerTable({}),
              rule + "\r\n| 1D0 |   LES RENCONTRES               \r\n" + rule + "\r\n" + rule);
    EXPECT_EQ(ComposerTable({"Un ogre", "Deux fées"}),
              rule + "\r\n| 1D2 |   LES RENCONTRES               \r\n" + rule +
                  "\r\n|    1   |    Un ogre\r\n|    2   |    Deux fées\r\n" + rule);

    struct Row {
        int m, k;
        const char *row;
    };
    // Up to 8 entries, the number sits in "|    k   |". From 9 entries, a one-digit number sits in
    // "|   k      |" and a two-digit one in "|   k    |"; for example, row 10 of 12 is "|   10
    // |    e10".
    const Row rows[] = {
        {8, 1, "|    1   |    e1"},       {8, 8, "|    8   |    e8"},
        {9, 1, "|   1      |    e1"},     {9, 9, "|   9      |    e9"},
        {12, 9, "|   9      |    e9"},    {12, 10, "|   10    |    e10"},
        {12, 12, "|   12    |    e12"},
    };
    for (const Row &r : rows) {
        QStringList chosen;
        for (int k = 1; k <= r.m; ++k)
            chosen.append(QStringLiteral("e%1").arg(k));
        const QStringList lines = ComposerTable(chosen).split("\r\n");
        // m rows plus the rule, header and rule above them and the closing rule: m + 4 lines.
        ASSERT_EQ(lines.size(), r.m + 4) << r.m;
        EXPECT_EQ(lines.at(1), QStringLiteral("| 1D%1 |   LES RENCONTRES               ").arg(r.m));
        EXPECT_EQ(lines.at(0), rule);
        EXPECT_EQ(lines.at(2), rule);
        EXPECT_EQ(lines.last(), rule);
        EXPECT_EQ(lines.at(2 + r.k), QString::fromUtf8(r.row)) << r.m << " " << r.k;
    }
}

TEST(EncounterFile, TheShippedListIsWindows1252WithCrLfAndDifferentEntries)
{
    const QString shipped = QStringLiteral(TORVALE_SOURCE_DIR "/data/donnees/rencontres.korv");
    const QByteArray bytes = readBytes(shipped);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Every LF, and every CR, is part of a CRLF pair.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    // UTF-8 read as Windows-1252 would show "Ã" before every accented letter.
    EXPECT_FALSE(bytes.contains('\xC3'));

    const LoadResult r = loadList(shipped);
    ASSERT_TRUE(r.error.isNull());
    EXPECT_GE(r.entries.size(), 24);
    EXPECT_EQ(distinctCount(r.entries), r.entries.size());
    // The shipped list holds no blank entry.
    EXPECT_FALSE(r.entries.contains(QString()));
}
