#include "scenario/rtf/rtfwriter.h"

#include "scenario/rtf/rtfcodepage.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace Rtf {

namespace {

constexpr double DefaultPoints = 12.0;

void appendNumber(QByteArray &out, const char *word, int value)
{
    out += word;
    out += QByteArray::number(value);
}

void appendHex(QByteArray &out, int byte)
{
    static constexpr char Digits[] = "0123456789abcdef";
    out += "\\'";
    out += Digits[byte >> 4];
    out += Digits[byte & 15];
}

void appendUnicode(QByteArray &out, char16_t c)
{
    // Parameters are signed 16-bit numbers; the '?' stands in for readers that do not know \u.
    appendNumber(out, "\\u", int(qint16(c)));
    out += '?';
}

// Text as RTF: braces and backslashes escaped, tabs and line breaks as control words, code page
// 1252 as \'hh and everything else as \uN?. Control characters and the marks of objects that are
// not written (pictures) are left out.
void appendText(QByteArray &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += char(c);
            } else if (c == '\t') {
                out += "\\tab ";
            } else if (c >= 0x20) {
                out += char(c);
            }
        } else if (c == 0x2028) {
            out += "\\line ";
        } else if (c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC) {
            continue;
        } else if (const int b = CodePage::windows1252Byte(c); b >= 0) {
            appendHex(out, b);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUnicode(out, c);
            appendUnicode(out, text[++i].unicode());
        } else if (QChar::isSurrogate(c)) {
            appendUnicode(out, 0xFFFD);
        } else {
            appendUnicode(out, c);
        }
    }
}

class Writer {
public:
    explicit Writer(const QFont &base)
        : baseFamily_(base.family()), basePoints_(base.pointSizeF() > 0 ? base.pointSizeF() : DefaultPoints)
    {
        fontIndex(baseFamily_);
    }

    QByteArray write(const QTextDocument &document);

private:
    void appendBlock(QByteArray &out, const QTextBlock &block);
    const QByteArray &runProperties(const QTextFragment &fragment);
    QString family(const QTextCharFormat &format) const;
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);

    QString baseFamily_;
    double basePoints_;
    QStringList fonts_;
    QHash<QString, int> fontIndices_;
    QList<QRgb> colors_;   // written from index 1; 0 is the automatic colour
    QHash<QRgb, int> colorIndices_;
    QHash<int, QByteArray> properties_;   // by the document's format index
};

QByteArray Writer::write(const QTextDocument &document)
{
    QByteArray body;
    body.reserve(document.characterCount() * 2 + 64);
    // Every paragraph ends with \par, the last one too, as word processors write it.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        appendBlock(body, block);
        body += "\\par\r\n";
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        appendNumber(out, "{\\f", int(i));
        out += "\\fnil\\fcharset0 ";
        QString name = fonts_.at(i);
        name.remove(QLatin1Char(';'));   // a semicolon ends the name
        appendText(out, name);
        out += ";}";
    }
    out += "}\r\n{\\colortbl;";
    for (QRgb c : std::as_const(colors_)) {
        appendNumber(out, "\\red", qRed(c));
        appendNumber(out, "\\green", qGreen(c));
        appendNumber(out, "\\blue", qBlue(c));
        out += ';';
    }
    out += "}\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

void Writer::appendBlock(QByteArray &out, const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    out += "\\pard";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    else if (a & Qt::AlignRight)
        out += "\\qr";
    else
        out += "\\ql";
    const std::pair<const char *, double> margins[] = {
        {"\\li", f.leftMargin()}, {"\\ri", f.rightMargin()}, {"\\fi", f.textIndent()},
        {"\\sb", f.topMargin()}, {"\\sa", f.bottomMargin()},
    };
    for (const auto &[word, points] : margins)
        if (const int twips = qRound(points * 20); twips != 0)
            appendNumber(out, word, twips);

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.charFormat().isImageFormat())
            continue;
        out += '{';
        out += runProperties(fragment);
        out += ' ';
        appendText(out, fragment.text());
        out += '}';
    }
}

const QByteArray &Writer::runProperties(const QTextFragment &fragment)
{
    const int key = fragment.charFormatIndex();
    const auto found = properties_.constFind(key);
    if (found != properties_.cend())
        return *found;

    const QTextCharFormat f = fragment.charFormat();
    QByteArray p;
    appendNumber(p, "\\f", fontIndex(family(f)));
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : basePoints_;
    appendNumber(p, "\\fs", std::max(1, qRound(points * 2)));
    if (f.fontWeight() >= QFont::Bold)
        p += "\\b";
    if (f.fontItalic())
        p += "\\i";
    const auto underline = f.underlineStyle();
    if (f.fontUnderline() || (underline != QTextCharFormat::NoUnderline && underline != QTextCharFormat::SpellCheckUnderline))
        p += "\\ul";
    if (f.fontStrikeOut())
        p += "\\strike";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        appendNumber(p, "\\cf", colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        appendNumber(p, "\\highlight", colorIndex(f.background().color()));
    return *properties_.insert(key, p);
}

QString Writer::family(const QTextCharFormat &format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    const QString single = format.stringProperty(QTextFormat::FontFamily);
    if (!single.isEmpty())
        return single;
    return baseFamily_;
}

int Writer::fontIndex(const QString &family)
{
    const auto found = fontIndices_.constFind(family);
    if (found != fontIndices_.cend())
        return *found;
    fonts_.append(family);
    return *fontIndices_.insert(family, int(fonts_.size() - 1));
}

int Writer::colorIndex(const QColor &color)
{
    const QRgb rgb = color.rgb() | 0xFF000000u;
    const auto found = colorIndices_.constFind(rgb);
    if (found != colorIndices_.cend())
        return *found;
    colors_.append(rgb);
    return *colorIndices_.insert(rgb, int(colors_.size()));
}

}  // namespace

QByteArray write(const QTextDocument &document)
{
    return Writer(document.defaultFont()).write(document);
}

QByteArray write(const QTextDocumentFragment &fragment, const QFont &baseFont)
{
    QTextDocument document;
    document.setDefaultFont(baseFont);
    QTextCursor(&document).insertFragment(fragment);
    return Writer(baseFont).write(document);
}

QByteArray write(const QTextDocumentFragment &fragment)
{
    return write(fragment, QFont());
}

}  // namespace Rtf
