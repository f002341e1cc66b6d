// Writing RTF, and reading back what was written: text and formatting come back whole.

#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"

#include "scenario/rtfdocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using RtfTest::family;
using RtfTest::formatOf;

namespace {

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
    left.setTextIndent(-9);
    left.setTopMargin(6);
    left.setBottomMargin(12.5);
    c.setBlockFormat(left);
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

    for (const Qt::Alignment a : {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}) {
        QTextBlockFormat b;
        b.setAlignment(a);
        c.insertBlock(b);
        c.insertText(QStringLiteral("aligné %1").arg(int(a)), run("Liberation Sans", 72));
    }
    c.insertBlock(QTextBlockFormat());   // an empty last paragraph
}

// What the reader must give back: each paragraph's text and formatting, and each run's.
QStringList describe(const QTextDocument &d)
{
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        out << QStringLiteral("block %1 %2 %3 %4 %5 %6")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(f.leftMargin()).arg(f.rightMargin()).arg(f.textIndent())
                   .arg(f.topMargin()).arg(f.bottomMargin());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            out << QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 fg%8 bg%9")
                       .arg(it.fragment().text(), family(c)).arg(c.fontPointSize())
                       .arg(c.fontWeight() >= QFont::Bold).arg(c.fontItalic()).arg(c.fontUnderline())
                       .arg(c.fontStrikeOut())
                       .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name() : "-",
                            c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name() : "-");
        }
    }
    return out;
}

}  // namespace

TEST(RtfWriterTest, WhatIsWrittenReadsBackWithTextAndFormatting)
{
    QTextDocument original;
    fill(original);
    const QByteArray rtf = Rtf::write(original);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.left(60).toStdString();
    // Code page 1252 as bytes, the rest as \uN? (signed), surrogate pairs as two.
    EXPECT_TRUE(rtf.contains("\\'c9t\\'e9 \\'e0 No\\'ebl : 5 \\'80, \\'9cuvre, \\'ab ici \\'bb"));
    EXPECT_TRUE(rtf.contains("\\u321?\\'f3d\\u378?"));
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?"));
    EXPECT_TRUE(rtf.contains("\\{accolades\\} \\\\ barre\\tab tab\\line ligne"));

    QTextDocument copy;
    ASSERT_TRUE(Rtf::read(rtf, copy).ok);
    EXPECT_EQ(copy.toPlainText(), original.toPlainText());
    EXPECT_EQ(describe(copy).join('\n').toStdString(), describe(original).join('\n').toStdString());
}

TEST(RtfWriterTest, RunsWithoutFontOrSizeTakeTheDocumentDefault)
{
    QTextDocument d;
    d.setDefaultFont(QFont("Liberation Serif", 9));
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
    copy.setPlainText("x\ny");
    ASSERT_TRUE(Rtf::read(Rtf::write(empty), copy).ok);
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
    selection.setPosition(selection.selectionStart());
    selection.setPosition(source.find("Łódź").selectionEnd(), QTextCursor::KeepAnchor);
    const QByteArray rtf = Rtf::write(selection.selection(), source.defaultFont());

    QTextDocument clipboard;
    ASSERT_TRUE(Rtf::read(rtf, clipboard).ok);
    QTextDocument target;
    target.setDefaultFont(QFont("DejaVu Sans", 30));
    QTextCursor at(&target);
    at.insertText("avant ");
    at.insertFragment(QTextDocumentFragment(&clipboard));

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
    EXPECT_EQ(RtfTest::blockOf(copy, "aligné 4").alignment(), Qt::AlignHCenter);
    EXPECT_EQ(RtfTest::blockOf(copy, "aligné 2").alignment(), Qt::AlignRight);
}
