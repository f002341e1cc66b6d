#pragma once

// Helpers for tests that read documents: their text block by block, and the formatting of a
// piece of text found in them.

#include <QFile>
#include <QTextBlock>
#include <QTextList>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace RtfTest {

inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(TORVALE_FIXTURES_DIR "/rtf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The paragraphs joined by '\n', each as the document holds it (line breaks stay U+2028,
// non-breaking spaces stay U+00A0).
inline QString text(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(QLatin1Char('\n'));
}

// The text as a word processor shows it: each item of a list begins with its bullet or number
// and a tab; a table's cells come one paragraph after another.
inline QString shownText(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        QString label;
        if (const QTextList *list = b.textList()) {
            switch (list->format().style()) {
            case QTextListFormat::ListDisc: label = QString::fromUtf8("•"); break;
            case QTextListFormat::ListCircle: label = QString::fromUtf8("◦"); break;
            case QTextListFormat::ListSquare: label = QString::fromUtf8("▪"); break;
            default: label = list->itemText(b); break;
            }
            label += QLatin1Char('\t');
        }
        blocks << label + b.text();
    }
    return blocks.join(QLatin1Char('\n'));
}

// The character format of the first occurrence of the text; the test fails when the text is not
// there or its characters do not all share one format.
inline QTextCharFormat formatOf(const QTextDocument &document, const QString &what)
{
    const QTextCursor found = document.find(what);
    EXPECT_FALSE(found.isNull()) << what.toStdString();
    if (found.isNull())
        return {};
    QTextCursor c(const_cast<QTextDocument *>(&document));
    c.setPosition(found.selectionStart() + 1);
    const QTextCharFormat first = c.charFormat();
    for (int p = found.selectionStart() + 2; p <= found.selectionEnd(); ++p) {
        c.setPosition(p);
        EXPECT_EQ(c.charFormat(), first) << "mixed formatting in " << what.toStdString();
    }
    return first;
}

inline QTextBlockFormat blockOf(const QTextDocument &document, const QString &what)
{
    const QTextCursor found = document.find(what);
    EXPECT_FALSE(found.isNull()) << what.toStdString();
    return found.isNull() ? QTextBlockFormat() : found.block().blockFormat();
}

inline QString family(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace RtfTest
