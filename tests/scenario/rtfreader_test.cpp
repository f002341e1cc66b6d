// Reading RTF: the files of three other writers, the pieces of the format one by one, and input
// written to do harm.

#include "scenario/rtf/rtfreader.h"

#include "scenario/rtfdocument.h"

#include <QColor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using RtfTest::blockOf;
using RtfTest::family;
using RtfTest::fixture;
using RtfTest::formatOf;

namespace {

QString readText(const QByteArray &rtf)
{
    QTextDocument document;
    const Rtf::ReadOutcome outcome = Rtf::read(rtf, document);
    EXPECT_TRUE(outcome.ok) << rtf.left(200).toStdString();
    return RtfTest::text(document);
}

QString shownText(const QByteArray &rtf)
{
    QTextDocument document;
    EXPECT_TRUE(Rtf::read(rtf, document).ok) << rtf.left(200).toStdString();
    return RtfTest::shownText(document);
}

// Word processors lay out what is not text with blanks of their own: list bullets are indented
// with spaces, each table cell goes on a line of its own, and the file's last empty paragraph
// may or may not give an empty line. So both sides are compared as their words in order, every run of
// blanks and line ends being one space: a word lost, added, changed or glued to the next still
// shows. Where paragraphs begin and end is checked apart, by the formatting tests below.
QString words(QString text)
{
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    return text.simplified();
}

}  // namespace

TEST(RtfReaderFixtureTest, TextOfEachWriterMatchesWhatAWordProcessorReads)
{
    // The converter's file holds the same scenario as the word processor's.
    const std::pair<const char *, const char *> cases[] = {
        {"lo-scenario.rtf", "lo-scenario.txt"},
        {"pandoc-scenario.rtf", "lo-scenario.txt"},
        {"wordpad-style.rtf", "wordpad-style.txt"},
    };
    for (const auto &[rtf, txt] : cases) {
        const QByteArray bytes = fixture(QString::fromLatin1(rtf));
        ASSERT_FALSE(bytes.isEmpty()) << rtf;
        EXPECT_EQ(words(shownText(bytes)).toStdString(),
                  words(QString::fromUtf8(fixture(QString::fromLatin1(txt)))).toStdString())
            << rtf;
    }
}

TEST(RtfReaderFixtureTest, RichTextControlFileKeepsItsFormatting)
{
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(fixture("wordpad-style.rtf"), d).ok);

    EXPECT_EQ(RtfTest::text(d).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8("Le tournoi de Noël"));
    const QTextCharFormat title = formatOf(d, QString::fromUtf8("Le tournoi de Noël"));
    EXPECT_EQ(family(title), "Arial");
    EXPECT_EQ(title.fontPointSize(), 18);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(blockOf(d, "Le tournoi").alignment(), Qt::AlignHCenter);
    EXPECT_EQ(blockOf(d, "Le tournoi").bottomMargin(), 10);   // \sa200

    const QTextCharFormat body = formatOf(d, "Les chevaliers");
    EXPECT_EQ(family(body), "Times New Roman");
    EXPECT_EQ(body.fontPointSize(), 12);
    EXPECT_NE(body.fontWeight(), QFont::Bold);
    EXPECT_FALSE(body.fontItalic());
    EXPECT_EQ(blockOf(d, "Les chevaliers").alignment(), Qt::AlignLeft);

    EXPECT_TRUE(formatOf(d, "Sire Lancelot").fontItalic());
    EXPECT_FALSE(formatOf(d, " porte").fontItalic());
    EXPECT_EQ(formatOf(d, "reine").foreground().color(), QColor(192, 0, 0));
    EXPECT_FALSE(formatOf(d, ". Prix").hasProperty(QTextFormat::ForegroundBrush));   // \cf0
    EXPECT_TRUE(formatOf(d, QString::fromUtf8("Première manche")).fontUnderline());
    EXPECT_FALSE(formatOf(d, " : ").fontUnderline());
    const QTextCharFormat both = formatOf(d, "gras et italique");
    EXPECT_TRUE(both.fontItalic());
    EXPECT_EQ(both.fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(d, QString::fromUtf8("barré")).fontStrikeOut());

    const QTextCharFormat right = formatOf(d, QString::fromUtf8("Aligné"));
    EXPECT_EQ(family(right), "Calibri");
    EXPECT_EQ(right.fontPointSize(), 11);
    EXPECT_EQ(blockOf(d, QString::fromUtf8("Aligné")).alignment(), Qt::AlignRight);
    EXPECT_FALSE(d.find(QString::fromUtf8("Łódź")).isNull());
    EXPECT_FALSE(d.find(QString::fromUtf8("\tTabulation\u2028puis")).isNull());
}

TEST(RtfReaderFixtureTest, WordProcessorFileKeepsItsFormatting)
{
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(fixture("lo-scenario.rtf"), d).ok);

    const QTextCharFormat title = formatOf(d, QString::fromUtf8("La Quête du Graal"));
    EXPECT_EQ(family(title), "Liberation Serif");
    EXPECT_EQ(title.fontPointSize(), 18);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(blockOf(d, "La Qu").alignment(), Qt::AlignHCenter);
    EXPECT_EQ(blockOf(d, "La Qu").bottomMargin(), 7);   // \sa140

    EXPECT_EQ(family(formatOf(d, "Les chevaliers")), "Liberation Sans");
    EXPECT_TRUE(formatOf(d, "Camelot").fontItalic());
    const QTextCharFormat boar = formatOf(d, "sanglier");
    EXPECT_TRUE(boar.fontUnderline());
    EXPECT_EQ(boar.fontPointSize(), 10);
    const QTextCharFormat glory = formatOf(d, "gloire 100");
    EXPECT_TRUE(glory.fontItalic());
    EXPECT_EQ(glory.fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(d, "en rouge").foreground().color(), QColor(192, 0, 0));

    // Runs with no \f take the default font, \deff3.
    const QTextCharFormat price = formatOf(d, "Prix : 12");
    EXPECT_EQ(family(price), "DejaVu Serif");
    EXPECT_EQ(price.fontPointSize(), 8);
    EXPECT_EQ(blockOf(d, "Prix").alignment(), Qt::AlignRight);
    EXPECT_FALSE(d.find(QString::fromUtf8("œuvre, « guillemets », naïve, Noël, Œdipe, Łódź, 日本.")).isNull());

    EXPECT_FALSE(d.find(QString::fromUtf8("Ligne avec\u2028un saut")).isNull());
    // A bulleted list of two items, then a table of two rows and two columns.
    const QTextBlock item = d.find("premier point").block();
    ASSERT_NE(item.textList(), nullptr);
    EXPECT_EQ(item.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(item.text(), "premier point");
    EXPECT_EQ(d.find("second point").block().textList(), item.textList());
    const QTextTable *table = QTextCursor(d.find("TAI").block()).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "10");
}

TEST(RtfReaderFixtureTest, ConverterFileKeepsItsFormatting)
{
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(fixture("pandoc-scenario.rtf"), d).ok);
    const QTextCharFormat title = formatOf(d, QString::fromUtf8("La Quête du Graal"));
    EXPECT_EQ(family(title), "Helvetica");
    EXPECT_EQ(title.fontPointSize(), 12);   // no \fs anywhere
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(d, "Camelot").fontItalic());
    EXPECT_TRUE(formatOf(d, "sanglier").fontUnderline());
    EXPECT_EQ(blockOf(d, "premier point").leftMargin(), 18);   // \li360
    // Cells that end their own paragraphs (and reset \intbl with \pard) are one paragraph each.
    const QTextTable *table = QTextCursor(d.find("TAI").block()).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "15");
    EXPECT_EQ(table->cellAt(0, 1).lastCursorPosition().block().text(), "15");
}

TEST(RtfReaderTest, PiecesOfTheFormatGiveTheirText)
{
    const std::pair<const char *, const char *> cases[] = {
        // paragraphs, line breaks, tabs, escapes, special characters
        {R"({\rtf1 un\par deux\line trois\tab quatre})", "un\ndeux\u2028trois\tquatre"},
        {R"({\rtf1 a\par})", "a"},
        {R"({\rtf1 a\par\par})", "a\n"},
        {"{\\rtf1 a\\\r\nb}", "a\nb"},
        {R"({\rtf1 \{x\} \\ a\~b\_c\-d})", "{x} \\ a\u00A0b\u2011cd"},
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", "—–•‘’“”"},
        {"{\\rtf1 a\r\nb\rc\n}", "abc"},
        // code pages: the document's, a font's character set, the default font's
        {R"({\rtf1\ansi \'e9\'80\'9c})", "é€œ"},
        {R"({\rtf1\ansi\ansicpg1251 \'c0\'e1})", "Аб"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\f1 \'c0\f0 \'c0})", "АÀ"},
        {R"({\rtf1\ansi\deff1{\fonttbl{\f1\fcharset238 B;}}\'b3})", "ł"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0a})", "あa"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset161 G;}}\f0 \'e1})", "α"},
        // \uN and the bytes that stand in for it
        {R"({\rtf1 \u233?t\u233?})", "été"},
        {R"({\rtf1 \uc2\u8364\'80\'80 x\uc0\u8364 y})", "€ x€y"},
        {R"({\rtf1 \uc3\u8364 ab})", "€"},
        {R"({\rtf1 {\uc3\u8364 a}b})", "€b"},
        {R"({\rtf1 \u-4064?\u-10179?\u-8704?})", "\uF020😀"},
        {R"({\rtf1 \u-10179?x\u-8704?})", "\uFFFDx\uFFFD"},
        {R"({\rtf1 \u70000?a\u-40000?b\u0?c})", "\uFFFDa\uFFFDbc"},
        // destinations that hold no text, fields, tables, \bin, pictures
        {R"({\rtf1 a{\*\unknown x{y}}b{\info{\title t}}c{\stylesheet{\s0 N;}}d})", "abcd"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt lien}}})", "lien"},
        {R"({\rtf1 {\header en-tete}{\footer pied}{\footnote note}texte})", "texte"},
        {R"({\rtf1 a\nestcell b\nestcell\nestrow c})", "a\tb\nc"},
        {"{\\rtf1 a\\bin3 }}}b}", "ab"},
        {"{\\rtf1 a{\\*\\foo\\bin3 }}}b}c}", "ac"},
        {R"({\rtf1 {\listtext \u8226\'95\tab}item})", "•\titem"},
        // control words of either case, as Word writes them; \upr read through its \ud
        {R"({\rtf1 {\mmathPr\mmathFont34\mbrkBin0\mdispDef1}\ApplyBrkRules a\trftsWidth1\clwWidth1783 b})", "ab"},
        {R"({\rtf1 {\upr{ancien ?}{\*\ud{nouveau \u8364?}}}!})", "nouveau €!"},
        // a font's \cpg wins over its \fcharset; Mac code pages; the Symbol font
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset0\cpg65001 U;}}\f0 \'c3\'a9\'e2\'82\'ac})", "é€"},
        {R"({\rtf1\mac \'8e\'89})", "éâ"},
        {R"({\rtf1\ansi\ansicpg10007 \'8c})", "М"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset78 Osaka;}}\f0 \'93\'fa})", "日"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset88 CE;}}\f0 \'e1})", "Š"},
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset2 Symbol;}{\f1 Times;}}\f0 abg p\u-3913 ?\'b3\f1 ab})", "αβγ π•≥ab"},
        // the document ends with its group
        {R"({\rtf1 a}b{c})", "a"},
        {R"(  {\rtf1 a})", "a"},
        {"\xEF\xBB\xBF{\\rtf1 a}", "a"},
    };
    for (const auto &[rtf, expected] : cases)
        EXPECT_EQ(readText(rtf).toStdString(), std::string(expected)) << rtf;
}

TEST(RtfReaderTest, FormattingFollowsGroupsPlainAndPard)
{
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(R"({\rtf1{\fonttbl{\f0 Alpha;}{\f1\fnil Beta}{\f2{\*\panose 0202}Gamma{\*\falt G};}}
{\colortbl;\red10\green20\blue30;\red255\green255\blue0;}
\qc\li400\ri200\fi-100\sb60\sa120 n{\b\i\ul\strike\f1\fs36\cf1\highlight2 fmt}n\b b\plain p{\f2 g}\par
\pard after\par
\qr\ul u\ulnone\b0 v\fs0\cf99 w})", d).ok);

    const QTextCharFormat plain = formatOf(d, "n");
    EXPECT_EQ(family(plain), "Alpha");
    EXPECT_EQ(plain.fontPointSize(), 12);
    EXPECT_NE(plain.fontWeight(), QFont::Bold);

    const QTextCharFormat f = formatOf(d, "fmt");
    EXPECT_EQ(family(f), "Beta");   // an entry ended by its group instead of ';'
    EXPECT_EQ(f.fontPointSize(), 18);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_TRUE(f.fontStrikeOut());
    EXPECT_EQ(f.foreground().color(), QColor(10, 20, 30));
    EXPECT_EQ(f.background().color(), QColor(255, 255, 0));

    EXPECT_EQ(formatOf(d, "b").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(d, "p").fontWeight(), QFont::Bold);
    EXPECT_EQ(family(formatOf(d, "g")), "Gamma");

    const QTextBlockFormat first = blockOf(d, "fmt");
    EXPECT_EQ(first.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(first.leftMargin(), 20);
    EXPECT_EQ(first.rightMargin(), 10);
    EXPECT_EQ(first.textIndent(), -5);
    EXPECT_EQ(first.topMargin(), 3);
    EXPECT_EQ(first.bottomMargin(), 6);

    const QTextBlockFormat after = blockOf(d, "after");
    EXPECT_EQ(after.alignment(), Qt::AlignLeft);
    EXPECT_EQ(after.leftMargin(), 0);

    // The last paragraph takes what is in force at the end of the file.
    EXPECT_EQ(blockOf(d, "uvw").alignment(), Qt::AlignRight);
    EXPECT_TRUE(formatOf(d, "u").fontUnderline());
    const QTextCharFormat w = formatOf(d, "w");
    EXPECT_FALSE(w.fontUnderline());
    EXPECT_EQ(w.fontPointSize(), 12);   // \fs0 is no size: the default
    EXPECT_FALSE(w.hasProperty(QTextFormat::ForegroundBrush));   // no such colour
}

TEST(RtfReaderTest, ReadingReplacesTheDocumentAndAFailureLeavesIt)
{
    QTextDocument d;
    d.setPlainText("ancien texte");
    const Rtf::ReadOutcome wrong = Rtf::read("Bonjour {\\rtf1 x}", d);
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.error, QString::fromUtf8("Ce fichier n'est pas un document RTF."));
    EXPECT_EQ(d.toPlainText(), "ancien texte");

    ASSERT_TRUE(Rtf::read("{\\rtf1 nouveau}", d).ok);
    EXPECT_EQ(d.toPlainText(), "nouveau");
    EXPECT_FALSE(d.isUndoAvailable());
}

TEST(RtfReaderTest, LooksLikeRtfOnlyAtTheStart)
{
    EXPECT_TRUE(Rtf::looksLikeRtf("{\\rtf1}"));
    EXPECT_TRUE(Rtf::looksLikeRtf(" \r\n\t{\\rtf"));
    EXPECT_TRUE(Rtf::looksLikeRtf("\xEF\xBB\xBF {\\rtf1"));
    EXPECT_FALSE(Rtf::looksLikeRtf(""));
    EXPECT_FALSE(Rtf::looksLikeRtf("{\\rt"));
    EXPECT_FALSE(Rtf::looksLikeRtf("x{\\rtf1}"));
    EXPECT_FALSE(Rtf::looksLikeRtf("{\\RTF1}"));
}

// Input written to do harm reads to a document within bounds, or fails cleanly.
TEST(RtfReaderHostileTest, HundredThousandNestedGroupsKeepTheirFormatting)
{
    const int n = 100000;
    const QByteArray rtf = "{\\rtf1 a" + QByteArray("{\\b ").repeated(n) + "x" + QByteArray("}").repeated(n) + "b}";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    EXPECT_EQ(d.toPlainText(), "axb");
    EXPECT_EQ(formatOf(d, "x").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(d, "b").fontWeight(), QFont::Bold);

    const QByteArray open = "{\\rtf1 a" + QByteArray("{").repeated(n) + "z";
    EXPECT_EQ(readText(open), "az");
}

TEST(RtfReaderHostileTest, EveryTruncationOfAFileReads)
{
    const QByteArray whole = fixture("wordpad-style.rtf");
    ASSERT_FALSE(whole.isEmpty());
    for (qsizetype n = 5; n <= whole.size(); ++n) {
        QTextDocument d;
        ASSERT_TRUE(Rtf::read(whole.left(n), d).ok) << n;
    }
    EXPECT_EQ(readText("{\\rtf1 Bonjour \\b le mon"), "Bonjour le mon");
    EXPECT_EQ(readText("{\\rtf1 a\\'e"), "a");
    EXPECT_EQ(readText("{\\rtf1 a\\u233"), "aé");
}

TEST(RtfReaderHostileTest, HugeNumbersAreBounded)
{
    EXPECT_EQ(readText("{\\rtf1 a\\bin999999999999 xyz}"), "a");
    EXPECT_EQ(readText("{\\rtf1 a\\bin-5 b}"), "ab");
    EXPECT_EQ(readText("{\\rtf1 {\\uc99999999999\\u233 abc}d}"), "éd");
    EXPECT_EQ(readText("{\\rtf1\\ansicpg99999999999 \\'e9}"), "é");
    EXPECT_EQ(readText("{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz123456789012345678901234 a}"), "a");

    QTextDocument d;
    ASSERT_TRUE(Rtf::read("{\\rtf1{\\fonttbl{\\f0 Alpha;}}\\fs99999999999\\li-99999999999\\ri99999999999"
                          "\\f99999999999\\cf99999999999 a}", d).ok);
    const QTextCharFormat a = formatOf(d, "a");
    EXPECT_EQ(a.fontPointSize(), 1638);
    EXPECT_EQ(family(a), "Alpha");
    EXPECT_FALSE(a.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(blockOf(d, "a").leftMargin(), -1584);
    EXPECT_EQ(blockOf(d, "a").rightMargin(), 1584);
}

TEST(RtfReaderHostileTest, UnbalancedBracesEndOrContinueTheDocument)
{
    EXPECT_EQ(readText("{\\rtf1 a}}}} b"), "a");
    EXPECT_EQ(readText("{\\rtf1 {\\b a}}}b}"), "a");
    EXPECT_EQ(readText("{\\rtf1 {{{a"), "a");
    EXPECT_EQ(readText("{\\rtf1 \\*\\x a}b"), "");
}
