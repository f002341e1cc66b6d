#pragma once

// A document's paragraphs and runs written out with what RTF keeps, one line each: two documents
// with the same description read and look the same. Shared by the tests and the fuzz targets.
// Pictures are described by their kind, their size in twips and their bytes (size and hash), not
// by their resource names, which every reading makes anew.

#include "scenario/rtf/rtfobjects.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace RtfTest {

inline QString describeList(const QTextBlock &b)
{
    const QTextList *list = b.textList();
    if (!list)
        return QStringLiteral("-");
    return QStringLiteral("list(%1,%2,#%3)").arg(int(list->format().style())).arg(list->format().indent())
        .arg(list->itemNumber(b));
}

inline QString describeCell(const QTextBlock &b)
{
    const QTextTable *table = QTextCursor(b).currentTable();
    if (!table)
        return QStringLiteral("-");
    const QTextTableCell cell = table->cellAt(b.position());
    return QStringLiteral("cell(%1x%2 at %3,%4 span %5x%6)")
        .arg(table->rows()).arg(table->columns()).arg(cell.row()).arg(cell.column())
        .arg(cell.rowSpan()).arg(cell.columnSpan());
}

inline QString describeRun(const QTextFragment &fragment)
{
    const QTextCharFormat c = fragment.charFormat();
    QString what = fragment.text();
    if (c.isImageFormat()) {
        const QTextImageFormat image = c.toImageFormat();
        const QByteArray bytes = image.property(Rtf::PictureBytes).toByteArray();
        what = QStringLiteral("picture %1 %2x%3 twips, %4 bytes %5")
                   .arg(image.intProperty(Rtf::PictureKind))
                   .arg(qRound(image.width() * 15)).arg(qRound(image.height() * 15))
                   .arg(bytes.size())
                   .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()))
                   .repeated(fragment.length());
    } else if (c.objectType() == Rtf::HiddenTextObject) {
        what = (QStringLiteral("hidden:") + c.stringProperty(Rtf::HiddenText)).repeated(fragment.length());
    }
    const int vertical = c.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                         : c.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1 : 0;
    return QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 v%8 fg%9 bg%10 link%11\n")
        .arg(what, c.fontFamilies().toStringList().value(0))
        .arg(c.fontPointSize())
        .arg(c.fontWeight() >= QFont::Bold).arg(c.fontItalic()).arg(c.fontUnderline())
        .arg(c.fontStrikeOut()).arg(vertical)
        .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name() : "-",
             c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name() : "-",
             c.isAnchor() ? c.anchorHref() : "-");
}

inline QString describe(const QTextDocument &d)
{
    QString out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        QStringList tabs;
        for (const QTextOption::Tab &t : f.tabPositions())
            tabs << QStringLiteral("%1:%2").arg(t.position).arg(int(t.type));
        out += QStringLiteral("block %1 %2 %3 %4 %5 %6 lh%7/%8 tabs[%9] pb%10 keep%11%12 %13 %14\n")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(f.leftMargin()).arg(f.rightMargin()).arg(f.textIndent())
                   .arg(f.topMargin()).arg(f.bottomMargin())
                   .arg(f.lineHeightType() == QTextBlockFormat::SingleHeight ? 0 : f.lineHeight())
                   .arg(f.lineHeightType())
                   .arg(tabs.join(QLatin1Char(' ')))
                   .arg(bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
                   .arg(f.boolProperty(Rtf::KeepWithNext)).arg(f.nonBreakableLines())
                   .arg(describeList(b), describeCell(b));
        if (b.length() <= 1) {
            // An empty paragraph: the font and size of its mark, which give its height; a mark
            // with none shows in the document's default font.
            const QTextCharFormat mark = b.charFormat();
            QString family = mark.fontFamilies().toStringList().value(0);
            if (family.isEmpty())
                family = d.defaultFont().family();
            const double size = mark.fontPointSize() > 0 ? mark.fontPointSize() : d.defaultFont().pointSizeF();
            out += QStringLiteral("  (empty) %1 %2\n").arg(family).arg(size);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out += describeRun(it.fragment());
    }
    return out;
}

}  // namespace RtfTest
