// The winter events file, the rolling of a winter's events, and the printing of a text.

#include "platform/printersurface.h"
#include "platform/recordingsurface.h"
#include "platform/settings.h"
#include "support/scriptedrandom.h"
#include "tools/winter/winter.h"
#include "tools/winter/winterprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "support/files.h"

#include <vector>

using Winter::ListesEvenements;
using Winter::Section;
using Op = RecordingSurface::Op;

namespace {

// Gives the five lists in the argument order femme, enfants, terres, homme, divers, which is the
// order the write tests below expect the headers in the file.
ListesEvenements lists(QStringList femme, QStringList enfants, QStringList terres, QStringList homme,
                       QStringList divers)
{
    return {{femme, enfants, terres, homme, divers}};
}

// Lines as the file holds them, one string with "|" for each CR LF.
QStringList linesOf(const char *text)
{
    // Splitting on "|" keeps a trailing empty piece, so "[divers]|" ends with an empty line, and
    // the first case below expects that line as an empty event in the last list.
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The file

TEST(WinterEventsFile, ReadsEachSectionBetweenTheFirstOccurrencesOfTheHeaders)
{
    // what names the case in a failure message; lines is in the "|" form read by linesOf; expected
    // holds the five lists parseEvents must give.
    struct Case {
        const char *what;
        const char *lines;
        ListesEvenements expected;
    };
    const Case cases[] = {
        {"empty sections and blank events", "[femme]|[enfants]||a| |[terres]|[homme]|b|[divers]|",
         lists({}, {"", "a", " "}, {}, {"b"}, {""})},
        {"near-headers are events", "[femme]|[Enfants]|[enfants] |[enfants]|x|[terres]|[homme]|[divers]",
         lists({"[Enfants]", "[enfants] "}, {"x"}, {}, {}, {})},
        {"a second header is an event where it stands", "[femme]|[enfants]|[terres]|[homme]|[divers]|[enfants]|[divers]",
         lists({}, {}, {}, {}, {"[enfants]", "[divers]"})},
        {"no [divers]: the men's events run to the end", "[femme]|[enfants]|[terres]|[homme]|a|b",
         lists({}, {}, {}, {"a", "b"}, {})},
        {"the first line is passed over whatever it holds", "un événement|a|[enfants]|b|[terres]|[homme]|[divers]",
         lists({"a"}, {"b"}, {}, {}, {})},
        {"no header at all: everything after the first line is the wife's", "a|b|c",
         lists({"b", "c"}, {}, {}, {}, {})},
        {"headers out of order", "[femme]|[terres]|t|[enfants]|e|[homme]|[divers]",
         lists({"[terres]", "t"}, {}, {"t", "[enfants]", "e"}, {}, {})},
    };
    // The case label goes into the failure message so that a failing row can be told apart.
    for (const Case &c : cases)
        EXPECT_EQ(Winter::parseEvents(linesOf(c.lines)), c.expected) << c.what;
    // With no lines at all there is no first line to pass over, and the result is still five empty
    // lists.
    EXPECT_EQ(Winter::parseEvents({}), ListesEvenements{});
}

TEST(WinterEventsFile, WritesAndReadsBackWithoutAnExtraEventAndInWindows1252)
{
    const QString path = Winter::eventsPath();
    // Accented text, an empty event, a near-header and space-only events in the middle lists, and
    // a real header in divers, which comes last and has no later header to be split by.
    const ListesEvenements events = lists({"s'est remariée à l'été", ""}, {}, {"[Terres]", "  "}, {"œuvre à Noël"},
                                          {"[enfants]", "dernier"});
    // An empty reason means the write succeeded; a failed write returns a non-empty one, as the
    // next test checks.
    ASSERT_EQ(Winter::writeEvents(path, events), QString());
    // Every header and every event ends in CR LF, the last one included. The empty wife's event is
    // the bare CR LF before [enfants], and accented characters take one byte each in the
    // Windows-1252 encoding.
    EXPECT_EQ(readBytes(path), QByteArray("[femme]\r\ns'est remari\xE9" "e \xE0 l'\xE9t\xE9\r\n\r\n[enfants]\r\n"
                                          "[terres]\r\n[Terres]\r\n  \r\n[homme]\r\n\x9C" "uvre \xE0 No\xEBl\r\n"
                                          "[divers]\r\n[enfants]\r\ndernier\r\n"));
    // The final CR LF must not read back as an extra empty event in divers, or this comparison
    // would fail.
    EXPECT_EQ(Winter::readEvents(path), events);

    ASSERT_EQ(Winter::writeEvents(path, {}), QString());
    // Five empty lists still write all five headers, so the file keeps the shape the reader
    // expects.
    EXPECT_EQ(readBytes(path), QByteArray("[femme]\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\n"));
    EXPECT_EQ(Winter::readEvents(path), ListesEvenements{});
}

TEST(WinterEventsFile, AMissingOrUnreadableFileGivesFiveEmptyListsAndAFailedWriteSaysWhy)
{
    const QString path = Winter::eventsPath();
    // Nothing has been written at this path yet in this test, so this is the missing-file case.
    EXPECT_EQ(Winter::readEvents(path), ListesEvenements{});
    // A directory can't be read as a file, so the read gives empty lists and the write below must
    // return a reason.
    ASSERT_TRUE(QDir().mkpath(path));   // a folder where the file should be
    EXPECT_EQ(Winter::readEvents(path), ListesEvenements{});
    EXPECT_NE(Winter::writeEvents(path, lists({"a"}, {}, {}, {}, {})), QString());
    // Takes the directory away again so that the next step tests a missing parent folder rather
    // than a blocked path.
    ASSERT_TRUE(QDir().rmdir(path));

    // Without the donnees folder nothing is written, and the reason is given.
    ASSERT_TRUE(QDir(QFileInfo(path).path()).removeRecursively());
    // writeEvents does not create the missing folder; it fails with a reason, and no file appears.
    EXPECT_NE(Winter::writeEvents(path, lists({"a"}, {}, {}, {}, {})), QString());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// readsAsHeader is true only when the text exactly equals the header of a section after the given
// one. Its own header, an earlier header, a header seen from divers (which has none after it) and
// any near-header all stay inside the list.
TEST(WinterEventsFile, OnlyAHeaderOfALaterSectionWouldSplitASection)
{
    struct Case {
        Section section;
        const char *text;
        bool splits;
    };
    const Case cases[] = {
        {Section::Femme, "[enfants]", true},  {Section::Femme, "[divers]", true},
        {Section::Femme, "[femme]", false},   {Section::Enfants, "[enfants]", false},
        {Section::Terres, "[enfants]", false}, {Section::Homme, "[divers]", true},
        {Section::Divers, "[divers]", false}, {Section::Femme, "[Enfants]", false},
        {Section::Femme, " [terres]", false},
    };
    for (const Case &c : cases) {
        // Homme with "[divers]" splits because divers follows homme; Terres with "[enfants]"
        // doesn't because enfants comes before terres.
        EXPECT_EQ(Winter::readsAsHeader(c.section, QString::fromUtf8(c.text)), c.splits) << c.text;
        // Whatever is accepted survives a write and a read.
        if (!c.splits) {
            // Only the section under test holds the text, so the round trip proves that reading
            // puts it back in the same section.
            ListesEvenements events;
            events[c.section] = QStringList{QString::fromUtf8(c.text)};
            ASSERT_EQ(Winter::writeEvents(Winter::eventsPath(), events), QString());
            EXPECT_EQ(Winter::readEvents(Winter::eventsPath()), events) << c.text;
        }
    }
}

TEST(WinterEventsFile, TheListsAreReadOnceAndKeptUntilLetGo)
{
    const QString path = Winter::eventsPath();
    // listesEvenements reads the file on its first call, so this content is what it holds.
    ASSERT_TRUE(writeBytes(path, "[femme]\r\na\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\n"));
    EXPECT_EQ(Winter::listesEvenements()[Section::Femme], QStringList{"a"});
    // Changing the file on disk leaves the held lists as they were; the second read still gives
    // "a".
    ASSERT_TRUE(writeBytes(path, "[femme]\r\nb\r\n"));
    EXPECT_EQ(Winter::listesEvenements()[Section::Femme], QStringList{"a"});

    // listesEvenements gives lists that can be changed in place, and EnregistrerEvenements writes
    // what is held, not what is on disk.
    Winter::listesEvenements()[Section::Divers].append("ajouté");
    ASSERT_EQ(Winter::EnregistrerEvenements(), QString());
    EXPECT_EQ(readBytes(path), QByteArray("[femme]\r\na\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\najout\xE9\r\n"));

    ASSERT_TRUE(writeBytes(path, "[femme]\r\nb\r\n"));
    // After oublierEvenements the next call reads again; "b" alone with no other header is the
    // wife's, as the file has no later header.
    Winter::oublierEvenements();
    EXPECT_EQ(Winter::listesEvenements()[Section::Femme], QStringList{"b"});
    // Lets go once more so that no held list carries over into later tests.
    Winter::oublierEvenements();
}

TEST(WinterEventsFile, TheShippedListHoldsEventsInEverySectionAndWritesBackTheSame)
{
    // TORVALE_SOURCE_DIR points at the source tree, so this reads the file that ships, not the
    // test's own path.
    const QString shipped = QStringLiteral(TORVALE_SOURCE_DIR "/data/donnees/evenements.korv");
    const ListesEvenements events = Winter::readEvents(shipped);
    for (Section s : Winter::Sections) {
        EXPECT_GE(events[s].size(), 12) << qPrintable(Winter::header(s));
        for (const QString &event : events[s])
            EXPECT_FALSE(event.trimmed().isEmpty() || event.contains(QChar::ReplacementCharacter)) << qPrintable(event);
    }
    ASSERT_EQ(Winter::writeEvents(Winter::eventsPath(), events), QString());
    // Equal bytes mean the writer's format (headers, CR LF, encoding) matches the shipped file
    // exactly.
    EXPECT_EQ(readBytes(Winter::eventsPath()), readBytes(shipped));
}

// ---------------------------------------------------------------------------------------------
// The rolling

namespace {

// First line of every generated text; the events follow it, one per CR LF.
const QString Heading = QStringLiteral("Les événements arrivés pour ce personnage sont :");
constexpr float Fails = 0.9f;   // a roll of 2 out of 2, or 3 out of 3
constexpr float One = 0.0f;     // a roll of 1; as a pick, the first event

// Sizes 2, 3, 1, 2, 2. Companions draw from homme and femme, children from enfants, holdings from
// terres, and the last event from divers.
const ListesEvenements Sample = lists({"f1", "f2"}, {"e1", "e2", "e3"}, {"t1"}, {"h1", "h2"}, {"d1", "d2"});

}  // namespace

TEST(WinterGenerator, NoBoxTickedGivesTheHeadingAloneOrWithOneMiscellaneousEvent)
{
    // A default Household ticks nothing.
    const Winter::Household none;
    {
        // The companions are rolled for even when not ticked; their 1s change nothing.
        ScriptedRandom r{One, One, Fails};
        EXPECT_EQ(Winter::GenererPhaseHivernale(none, Sample), Heading);
        EXPECT_EQ(r.drawn(), 3u);
    }
    // Both companions fail; the miscellaneous roll of 1 is followed by a pick draw, and
    // LargestBelowOne picks the last divers event, d2. That makes four draws against three when
    // the roll fails.
    ScriptedRandom r{Fails, Fails, One, LargestBelowOne};
    EXPECT_EQ(Winter::GenererPhaseHivernale(none, Sample), Heading + "\r\nd2");
    EXPECT_EQ(r.drawn(), 4u);
}

// Output order is companion, female companion, children, holdings, then the miscellaneous event.
// Children and holdings keep their place number even when an earlier one fails (#1 then #3).
TEST(WinterGenerator, EveryMemberInTurnAndChildrenNumberedInOrder)
{
    Winter::Household all;
    all.compagnon = all.epouse = all.enfants = all.possessions = true;
    all.nbEnfants = "3";
    all.nbTerre = "2";
    // A roll of 1 on a ticked member is followed by a pick; a failing roll costs one draw. The
    // picks 0.5 and 0.4 both give the second of three events.
    ScriptedRandom r{One, LargestBelowOne,            // the male companion, his last event
                     One, One,                        // the female companion, her first
                     One, 0.5f, Fails, One, 0.4f,     // child 1 (second event), child 2 fails, child 3
                     Fails, One, One,                 // holding 1 fails, holding 2
                     One, One};                       // a miscellaneous event
    EXPECT_EQ(Winter::GenererPhaseHivernale(all, Sample),
              Heading + "\r\nLe compagnon h2\r\nLa compagne f1\r\nL'enfant #1 e2\r\nL'enfant #3 e2"
                        "\r\nLa terre #2 t1\r\nd1");
    EXPECT_EQ(r.drawn(), 14u);
}

TEST(WinterGenerator, EmptySectionsStillGiveTheirLines)
{
    Winter::Household all;
    all.compagnon = all.epouse = all.enfants = all.possessions = true;
    all.nbEnfants = all.nbTerre = "1";
    // Each of the five successes still takes a pick draw from its empty list. The miscellaneous
    // event is then an empty line, which is why the expected text ends with CR LF.
    ScriptedRandom r{One, Fails, One, Fails, One, Fails, One, Fails, One, Fails};
    EXPECT_EQ(Winter::GenererPhaseHivernale(all, ListesEvenements{}),
              Heading + "\r\nLe compagnon \r\nLa compagne \r\nL'enfant #1 \r\nLa terre #1 \r\n");
}

TEST(WinterGenerator, CountsAreReadByTheirLeadingNumberAndBounded)
{
    struct Case {
        const char *typed;
        int rolls;
    };
    // The leading number is used ("2.5" gives 2, " 3 enfants" gives 3). Negatives, fractions below
    // one, non-numbers and the overflowing "1e999" give no rolls, and any count above
    // Winter::MaxCount is cut to it.
    const Case cases[] = {{"0", 0},  {"", 0},   {"abc", 0},   {"2.5", 2}, {" 3 enfants", 3},
                          {"-2", 0}, {"0.9", 0}, {"1e999", 0}, {"100000", Winter::MaxCount}};
    for (const Case &c : cases) {
        for (bool children : {true, false}) {
            Winter::Household h;
            (children ? h.enfants : h.possessions) = true;
            (children ? h.nbEnfants : h.nbTerre) = QString::fromUtf8(c.typed);
            // Every roll of a child or holding fails, so each costs exactly one draw.
            ScriptedRandom r(std::vector<float>(size_t(c.rolls) + 3, Fails));
            EXPECT_EQ(Winter::GenererPhaseHivernale(h, Sample), Heading) << c.typed;
            EXPECT_EQ(r.drawn(), size_t(c.rolls) + 3) << c.typed;
        }
    }
    // An unticked box leaves its count unused.
    Winter::Household unticked;
    unticked.nbEnfants = unticked.nbTerre = "5";
    // Only the three unconditional rolls are drawn when both boxes are unticked, whatever the
    // counts hold.
    ScriptedRandom r{Fails, Fails, Fails};
    EXPECT_EQ(Winter::GenererPhaseHivernale(unticked, Sample), Heading);
}

// ---------------------------------------------------------------------------------------------
// The printing

namespace {

// text is what was drawn, at is its position in inches, and page is its page number, with the
// first page numbered 1.
struct Printed {
    QString text;
    QPointF at;
    int page;
};

// What went on paper, without the single space that opens each page.
QList<Printed> printedLines(const RecordingSurface &page)
{
    QList<Printed> found;
    for (const RecordingSurface::Drawing &d : page.all(Op::Text))
        if (!(d.text == " " && d.at.x() == 0))
            found.append({d.text, d.at, d.page});
    return found;
}

QStringList textsOf(const QList<Printed> &printed)
{
    QStringList texts;
    for (const Printed &p : printed)
        texts.append(p.text);
    return texts;
}

}  // namespace

TEST(WinterPrint, TheLineLimitIsTheWidthInWholeInchesLessTwo)
{
    // Half widths round to the even whole inch before 2 is taken off: 7.5 rounds to 8 and gives 6,
    // 8.5 also rounds to 8 and gives 6, 6.5 gives 4, 9.5 rounds to 10 and gives 8, and 8.51 gives
    // 7.
    const std::pair<double, double> cases[] = {{7.5, 6}, {8.5, 6}, {8.49, 6}, {8.51, 7}, {6.5, 4}, {9.5, 8}};
    for (const auto &[width, limit] : cases)
        EXPECT_EQ(Winter::lineLimit(width), limit) << width;
}

TEST(WinterPrint, LinesStartAnInchInAndFollowEachOtherDownThePage)
{
    RecordingSurface page({7.5, 10.0});
    // printText returns a PrintError; an empty font argument means the default font.
    ASSERT_FALSE(Winter::printText(page, "Première ligne\r\n\r\nTroisième\r\n", {}).failed());
    EXPECT_TRUE(page.portrait);
    EXPECT_EQ(page.documents, 1);

    const QList<Printed> lines = printedLines(page);
    // The blank middle line prints as an empty string, and the trailing CR LF gives one more empty
    // line at the end.
    EXPECT_EQ(textsOf(lines), (QStringList{"Première ligne", "", "Troisième", ""}));
    const double step = page.lineHeightInches();
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(lines[i].at.x(), 1) << i;
        // Lines start at y 0 and each one sits one line height below the previous one; no top
        // margin is added to y.
        EXPECT_NEAR(lines[i].at.y(), i * step, 1e-9) << i;
    }
    // The page opens with a space at its top-left corner; then Arial 10, regular, by default.
    const auto texts = page.all(Op::Text);
    EXPECT_EQ(texts[0].text, " ");
    EXPECT_EQ(texts[0].at, QPointF(0, 0));
    EXPECT_EQ(texts[1].fontName, "Arial");
    EXPECT_EQ(texts[1].fontSize, 10);
    EXPECT_FALSE(texts[1].bold || texts[1].italic);
}

TEST(WinterPrint, AnEmptyTextPrintsOneBlankPage)
{
    RecordingSurface page;
    ASSERT_FALSE(Winter::printText(page, "", {}).failed());
    // Even an empty text prints the opening space and one empty line on a single page, as one
    // document.
    EXPECT_EQ(page.texts(), (QStringList{" ", ""}));
    EXPECT_TRUE(page.all(Op::NewPage).isEmpty());
    EXPECT_EQ(page.documents, 1);
}

TEST(WinterPrint, ALongLineBreaksAfterItsLastSpaceThatStaysWithTheFirstPiece)
{
    const QString text = QStringLiteral("Le seigneur a perdu un procès contre son voisin au sujet d'un moulin, "
                                        "et la rivière a emporté le pont de bois qui menait au village ; "
                                        "les paysans ont reconstruit le gué avant la Noël, puis la dame a fait bâtir "
                                        "une chapelle sur la colline où l'on voit encore les ruines du vieux fort.");
    // 7.5 and 8.5 inches both give lines of 6 inches, so the same pieces.
    QStringList pieces;
    for (double width : {7.5, 8.5}) {
        RecordingSurface page({width, 10.0});
        ASSERT_FALSE(Winter::printText(page, text, {}).failed());
        const QStringList printed = textsOf(printedLines(page));
        if (pieces.isEmpty())
            pieces = printed;
        EXPECT_EQ(printed, pieces) << width;
    }
    ASSERT_GE(pieces.size(), 2);
    // Joining the pieces gives the text back, so no space is dropped at a break.
    EXPECT_EQ(pieces.join(QString()), text);

    RecordingSurface page({7.5, 10.0});
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_TRUE(pieces[i].endsWith(' ')) << qPrintable(pieces[i]);
        // Greedy fill: a piece without its trailing space stays under 6 inches, while adding the
        // next word would reach 6.
        EXPECT_LT(page.textWidth(pieces[i].chopped(1)), 6.0) << qPrintable(pieces[i]);
        // The next word would not have fitted.
        const QString nextWord = pieces[i + 1].section(' ', 0, 0);
        EXPECT_GE(page.textWidth(pieces[i] + nextWord), 6.0) << qPrintable(pieces[i]);
    }

    // On a wider page the limit moves with the width.
    RecordingSurface wide({14.0, 10.0});
    ASSERT_FALSE(Winter::printText(wide, text, {}).failed());
    // A 14-inch page rounds to 14 and gives a 12-inch line, so the text needs fewer lines.
    EXPECT_LT(printedLines(wide).size(), pieces.size());
}

TEST(WinterPrint, ARunWithoutASpaceIsCutWhereTheLineIsFull)
{
    const QString run = QString(300, QLatin1Char('m'));
    RecordingSurface page({7.5, 10.0});
    ASSERT_FALSE(Winter::printText(page, run + "\r\nfin", {}).failed());
    const QStringList printed = textsOf(printedLines(page));
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed.last(), "fin");
    EXPECT_EQ(printed.mid(0, printed.size() - 1).join(QString()), run);
    // Each full piece of the run is under 6 inches, and one more "m" would reach 6; the last,
    // partial piece and "fin" are left out of the loop.
    for (int i = 0; i + 2 < printed.size(); ++i) {
        EXPECT_LT(page.textWidth(printed[i]), 6.0);
        EXPECT_GE(page.textWidth(printed[i] + "m"), 6.0);
    }
}

TEST(WinterPrint, ALongTextPrintsWholeOverSeveralPages)
{
    // Far more than 32 767 characters: 2 000 numbered lines.
    QStringList lines;
    for (int i = 1; i <= 2000; ++i)
        lines.append(QStringLiteral("Ligne numéro %1 de la chronique du domaine").arg(i));
    const QString text = lines.join("\r\n");
    // Makes sure the text is longer than 32 767 characters, the length the comment above names.
    ASSERT_GT(text.size(), 32767);

    RecordingSurface page({7.5, 10.0});
    ASSERT_FALSE(Winter::printText(page, text, {}).failed());
    const QList<Printed> printed = printedLines(page);
    // Every line is printed once, in order, all in one document.
    EXPECT_EQ(textsOf(printed), lines);
    EXPECT_EQ(page.documents, 1);

    // A new page once a line has gone past 10 − 1.25 inches; each page starts at its top.
    const int pages = printed.last().page;
    // Pages are numbered from 1, so the number of NewPage calls is one less than the last line's
    // page.
    EXPECT_EQ(page.all(Op::NewPage).size(), pages - 1);
    ASSERT_GT(pages, 10);
    for (int i = 1; i < printed.size(); ++i) {
        if (printed[i].page != printed[i - 1].page) {
            // A break comes only after the previous line's bottom has passed 8.75 inches, that is
            // 10 less 1.25.
            EXPECT_GT(printed[i - 1].at.y() + page.lineHeightInches(), 8.75) << i;
            EXPECT_DOUBLE_EQ(printed[i].at.y(), 0) << i;
        } else {
            EXPECT_LE(printed[i].at.y(), 8.75 + 1e-9) << i;
        }
    }
}

TEST(WinterPrint, TheFontOfTheSettingsHoldsOnEveryPage)
{
    // Settings are stored as strings under "Settings"; "True" and "-1" must both read as true.
    Settings::setValue("Settings", "FontName", "Times New Roman");
    Settings::setValue("Settings", "FontSize", "12");
    Settings::setValue("Settings", "FontBold", "True");
    Settings::setValue("Settings", "Italic", "-1");
    const Winter::FontSettings settings = Winter::readPrintFont();
    ASSERT_FALSE(settings.error.failed());

    RecordingSurface page({7.5, 10.0});
    // Eighty lines are enough to run onto a second page, so the loop below checks that the font is
    // set again after a new page.
    ASSERT_FALSE(Winter::printText(page, QString("ligne\r\n").repeated(80), settings.font).failed());
    const QList<Printed> printed = printedLines(page);
    ASSERT_GT(printed.last().page, 1);
    for (const RecordingSurface::Drawing &d : page.all(Op::Text)) {
        if (d.text != "ligne")
            continue;
        EXPECT_EQ(d.fontName, "Times New Roman");
        EXPECT_EQ(d.fontSize, 12);
        EXPECT_TRUE(d.bold);
        EXPECT_TRUE(d.italic);
    }
}

TEST(WinterPrint, FontSettingsReadAsTheirTypeOrFail)
{
    // With nothing stored, the font is Arial 10.
    EXPECT_EQ(Winter::readPrintFont().font.name, "Arial");
    EXPECT_EQ(Winter::readPrintFont().font.size, 10);

    struct Case {
        const char *key;
        const char *stored;
        bool fails;
        bool flag;   // the bold or italic read, when it reads
    };
    // Booleans accept "True", "False" and numbers, where any non-zero number such as "2.5" or " 1
    // " is true; words like "Vrai" or "oui" fail. A comma decimal such as "11,5" reads as a size
    // of 11.5.
    const Case cases[] = {
        {"FontBold", "False", false, false}, {"FontBold", "true", false, true}, {"FontBold", "0", false, false},
        {"Italic", "2.5", false, true},      {"Italic", " 1 ", false, true},    {"FontBold", "Vrai", true, false},
        {"Italic", "oui", true, false},      {"FontSize", "douze", true, false}, {"FontSize", "11,5", false, false},
    };
    for (const Case &c : cases) {
        Settings::setValue("Settings", c.key, c.stored);
        const Winter::FontSettings read = Winter::readPrintFont();
        EXPECT_EQ(read.error.failed(), c.fails) << c.key << " " << c.stored;
        if (c.fails) {
            EXPECT_EQ(read.error.number, Winter::TypeMismatch);
            // The description quotes the stored value, so the user can see which setting was
            // rejected.
            EXPECT_TRUE(read.error.description.contains(QString::fromUtf8(c.stored))) << qPrintable(read.error.description);
        } else if (QLatin1String(c.key) == "FontSize") {
            EXPECT_EQ(read.font.size, 11.5);
        } else {
            EXPECT_EQ(QLatin1String(c.key) == "FontBold" ? read.font.bold : read.font.italic, c.flag) << c.stored;
        }
        // The key is emptied before the next case; later cases would fail if an empty value did
        // not read as its default.
        Settings::setValue("Settings", c.key, "");
    }
}

TEST(WinterPrint, APrinterFailureGivesItsNumberAndReason)
{
    RecordingSurface page;
    // failToFinish makes the surface fail when the document is finished, with this reason.
    page.failToFinish = "L'imprimante a refusé le document.";
    const Winter::PrintError error = Winter::printText(page, "texte", {});
    EXPECT_EQ(error.number, Winter::PrinterFault);
    // The message is "Erreur d'imprimante. ", then the number, two spaces and the reason.
    EXPECT_EQ(Winter::printErrorMessage(error), "Erreur d'imprimante. 482  L'imprimante a refusé le document.");
}
