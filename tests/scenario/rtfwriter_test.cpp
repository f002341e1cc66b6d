// Writing RTF, and reading back what was written: text and formatting come back whole.

#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"

#include "scenario/rtfdescribe.h"
#include "scenario/rtfdocument.h"

#include <QColor>
#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using RtfTest::family;
using RtfTest::formatOf;

namespace {

// Builds a character format that sets only a family and a point size, so every run in the scenario
// carries an explicit font that the reader has to give back.
QTextCharFormat run(const QString &fontFamily, double points)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{fontFamily});
    f.setFontPointSize(points);
    return f;
}

// A scenario that holds every formatting the writer knows, one paragraph per alignment.
void fill(QTextDocument &d)
{
    QTextCursor c(&d);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    left.setLeftMargin(36);
    left.setRightMargin(18);
    // A negative text indent makes the first line start left of the paragraph's left margin, so
    // the writer has to keep the sign.
    left.setTextIndent(-9);
    left.setTopMargin(6);
    // A half-point margin checks that fractional values come back from the round trip without
    // being rounded.
    left.setBottomMargin(12.5);
    c.setBlockFormat(left);
    // Every non-ASCII character in this run exists in code page 1252, so each one is written as a
    // \'hh byte escape, as the expected string below shows.
    c.insertText(QString::fromUtf8("Été à Noël : 5 €, œuvre, « ici » "), run("Times New Roman", 12));
    QTextCharFormat bold = run("Arial", 18);
    bold.setFontWeight(QFont::Bold);
    c.insertText("gras", bold);
    QTextCharFormat mixed = run("Courier New", 9.5);
    mixed.setFontItalic(true);
    mixed.setFontUnderline(true);
    mixed.setFontStrikeOut(true);
    mixed.setForeground(QColor(192, 0, 0));
    mixed.setBackground(QColor(255, 255, 0));
    c.insertText(QString::fromUtf8(" Łódź 😀 {accolades} \\ barre\ttab\u2028ligne"), mixed);

    // One more paragraph per alignment, so that all four alignments go through the round trip; the
    // left one is the first block's.
    for (const Qt::Alignment a : {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}) {
        QTextBlockFormat b;
        b.setAlignment(a);
        c.insertBlock(b);
        // int(a) puts the flag value into the text, so AlignHCenter (4) gives "aligné 4" and
        // AlignRight (2) gives "aligné 2", which the selection test looks up.
        c.insertText(QStringLiteral("aligné %1").arg(int(a)), run("Liberation Sans", 72));
    }
    c.insertBlock(QTextBlockFormat());   // an empty last paragraph
}

}  // namespace

TEST(RtfWriterTest, WhatIsWrittenReadsBackWithTextAndFormatting)
{
    QTextDocument original;
    fill(original);
    const QByteArray rtf = Rtf::write(original);
    // The header must name code page 1252 and font 0 as the default; on failure the first 60 bytes
    // are printed to show what was written instead.
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.left(60).toStdString();
    // Code page 1252 as bytes, the rest as \uN? (signed), surrogate pairs as two.
    EXPECT_TRUE(rtf.contains("\\'c9t\\'e9 \\'e0 No\\'ebl : 5 \\'80, \\'9cuvre, \\'ab ici \\'bb"));
    EXPECT_TRUE(rtf.contains("\\u321?\\'f3d\\u378?"));
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?"));
    EXPECT_TRUE(rtf.contains("\\{accolades\\} \\\\ barre\\tab tab\\line ligne"));

    QTextDocument copy;
    ASSERT_TRUE(Rtf::read(rtf, copy).ok);
    EXPECT_EQ(copy.toPlainText(), original.toPlainText());
    // Both descriptions are turned into std::string so that gtest prints them readably when they
    // differ.
    EXPECT_EQ(RtfTest::describe(copy).toStdString(), RtfTest::describe(original).toStdString());
}

TEST(RtfWriterTest, RunsWithoutFontOrSizeTakeTheDocumentDefault)
{
    QTextDocument d;
    d.setDefaultFont(QFont("Liberation Serif", 9));
    // The run sets neither a family nor a size, so the values read back can only come from the
    // document default, which the written RTF must therefore carry.
    QTextCursor(&d).insertText("rien");
    QTextDocument copy;
    ASSERT_TRUE(Rtf::read(Rtf::write(d), copy).ok);
    const QTextCharFormat f = formatOf(copy, "rien");
    EXPECT_EQ(family(f), "Liberation Serif");
    EXPECT_EQ(f.fontPointSize(), 9);
}

TEST(RtfWriterTest, EmptyDocumentStaysOneEmptyParagraph)
{
    QTextDocument empty, copy;
    // The target starts with two paragraphs, so finding one empty block afterwards shows that
    // reading replaces the content instead of appending to it.
    copy.setPlainText("x\ny");
    ASSERT_TRUE(Rtf::read(Rtf::write(empty), copy).ok);
    // A QTextDocument always keeps at least one block, so an empty document comes back as exactly
    // one empty paragraph.
    EXPECT_EQ(copy.blockCount(), 1);
    EXPECT_EQ(copy.toPlainText(), "");
}

// Copy and paste between scenarios: a selection is written, the RTF is read into a document of
// its own, and that document is inserted at the cursor of another one with another default font.
TEST(RtfWriterTest, SelectionPastedIntoAnotherDocumentKeepsItsFormatting)
{
    QTextDocument source;
    fill(source);
    QTextCursor selection = source.find("gras");
    // Collapses the found selection to the start of "gras", so that the next move, made with
    // KeepAnchor, extends from there to the end of "Łódź".
    selection.setPosition(selection.selectionStart());
    selection.setPosition(source.find("Łódź").selectionEnd(), QTextCursor::KeepAnchor);
    const QByteArray rtf = Rtf::write(selection.selection(), source.defaultFont());

    QTextDocument clipboard;
    ASSERT_TRUE(Rtf::read(rtf, clipboard).ok);
    QTextDocument target;
    // A large and different default font in the target would make any run that lost its own family
    // or size fail the checks below.
    target.setDefaultFont(QFont("DejaVu Sans", 30));
    QTextCursor at(&target);
    at.insertText("avant ");
    at.insertFragment(QTextDocumentFragment(&clipboard));

    // The mixed run begins with a space, so the selection is "gras Łódź" and it lands right after
    // the target's "avant ".
    EXPECT_EQ(target.toPlainText(), QString::fromUtf8("avant gras Łódź"));
    const QTextCharFormat bold = formatOf(target, "gras");
    EXPECT_EQ(family(bold), "Arial");
    EXPECT_EQ(bold.fontPointSize(), 18);
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    const QTextCharFormat mixed = formatOf(target, QString::fromUtf8(" Łódź"));
    EXPECT_EQ(family(mixed), "Courier New");
    EXPECT_EQ(mixed.fontPointSize(), 9.5);
    EXPECT_TRUE(mixed.fontItalic());
    EXPECT_TRUE(mixed.fontUnderline());
    EXPECT_EQ(mixed.foreground().color(), QColor(192, 0, 0));
}

TEST(RtfWriterTest, WholeParagraphsOfASelectionKeepTheirAlignment)
{
    QTextDocument source;
    fill(source);
    QTextCursor all(&source);
    all.select(QTextCursor::Document);
    QTextDocument copy;
    ASSERT_TRUE(Rtf::read(Rtf::write(all.selection(), source.defaultFont()), copy).ok);
    EXPECT_EQ(copy.toPlainText(), source.toPlainText());
    // Each paragraph's text holds its alignment's flag value, so "aligné 4" must come back centred
    // and "aligné 2" right-aligned.
    EXPECT_EQ(RtfTest::blockOf(copy, "aligné 4").alignment(), Qt::AlignHCenter);
    EXPECT_EQ(RtfTest::blockOf(copy, "aligné 2").alignment(), Qt::AlignRight);
}

// Inputs that once read back differently (found by fuzzing), each read, written and read again.
TEST(RtfWriterTest, InputsFoundByFuzzingReadBackTheSame)
{
    const QDir dir(QStringLiteral(TORVALE_FIXTURES_DIR "/rtf/fuzz"));
    const QStringList names = dir.entryList(QDir::Files);
    // With an empty fixture folder the loop would pass without checking anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTextDocument first, second;
        // Each assertion streams the file name, so a failure says which input broke.
        ASSERT_TRUE(Rtf::read(f.readAll(), first).ok) << name.toStdString();
        ASSERT_TRUE(Rtf::read(Rtf::write(first), second).ok) << name.toStdString();
        // The second reading is compared with the first, not with the raw input, so only a stable
        // round trip is required, not a faithful reading of the fuzzed bytes.
        EXPECT_EQ(RtfTest::describe(second).toStdString(), RtfTest::describe(first).toStdString())
            << name.toStdString();
    }
}
