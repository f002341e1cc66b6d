#pragma once

// A document's paragraphs and runs written out with the formatting that RTF keeps, one line
// each: two documents with the same description read and look the same. Shared by the tests and
// the fuzz target.

#include <QTextBlock>
#include <QTextDocument>

namespace RtfTest {

inline QString describe(const QTextDocument &d)
{
    QString out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        out += QStringLiteral("block %1 %2 %3 %4 %5 %6\n")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(f.leftMargin()).arg(f.rightMargin()).arg(f.textIndent())
                   .arg(f.topMargin()).arg(f.bottomMargin());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            out += QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 fg%8 bg%9\n")
                       .arg(it.fragment().text(), c.fontFamilies().toStringList().value(0))
                       .arg(c.fontPointSize())
                       .arg(c.fontWeight() >= QFont::Bold).arg(c.fontItalic()).arg(c.fontUnderline())
                       .arg(c.fontStrikeOut())
                       .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name() : "-",
                            c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name() : "-");
        }
    }
    return out;
}

}  // namespace RtfTest
