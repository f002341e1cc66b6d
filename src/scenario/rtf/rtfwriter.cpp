/*
 * Turns a QTextDocument into RTF bytes. Writer walks the root frame's children (paragraphs, tables
 * and other frames) and appends the body to body_, gathering the fonts, colours and lists it meets
 * into its tables along the way. finish then writes the header with the font, colour and list
 * tables ahead of the body, because those tables are complete only once the whole body has been
 * written. Calls must run begin, then step until it returns true, then finish; write does all
 * three at once, and StepWriter spreads the steps over several calls, each with a time budget.
 */
#include "scenario/rtf/rtfwriter.h"

#include "scenario/rtf/rtfcodepage.h"
#include "scenario/rtf/rtfobjects.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <climits>
#include <cmath>

namespace Rtf {

namespace {

// The size used when neither the base font nor a run gives a point size.
constexpr double DefaultPoints = 12.0;
// 1440 twips to an inch at 96 pixels per inch.
constexpr double TwipsPerPixel = 15.0;
constexpr int PageTextTwips = 9638;   // the text's width on an A4 page with margins of 2 cm

// A measure of a format as a whole number; formats made elsewhere (pasted HTML) may hold any
// value, which the file keeps within the range of its numbers.
int whole(double v)
{
    // NaN and infinities become 0; 3e9, for example, becomes 2000000000.
    return std::isfinite(v) ? qRound(std::clamp(v, -2e9, 2e9)) : 0;
}

void appendNumber(QByteArray &out, const char *word, int value)
{
    out += word;
    out += QByteArray::number(value);
}

void appendHex(QByteArray &out, int byte)
{
    // Callers pass a value from 0 to 255; for example, 0x3b gives \'3b.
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
// 1252 as \'hh and everything else as \uN?. Control characters and the marks of objects are
// left out. In a font's name a semicolon would end the name: it is written as \'3b.
void appendText(QByteArray &out, QStringView text, bool fontName = false)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += char(c);
            } else if (c == ';' && fontName) {
                appendHex(out, ';');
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
            // A surrogate without its partner becomes U+FFFD.
            appendUnicode(out, 0xFFFD);
        } else {
            appendUnicode(out, c);
        }
    }
}

// A picture's data as hex, 128 digits to a line.
void appendPictureData(QByteArray &out, const QByteArray &bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    const qsizetype start = out.size();
    // Room for two digits per byte plus a CRLF for every 64 bytes, with one line to spare. For 100
    // bytes that is 200 + 2 * 2 = 204; for 64 bytes it is 132, although only 130 are written.
    out.resize(start + bytes.size() * 2 + (bytes.size() / 64 + 1) * 2);
    char *p = out.data() + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A line break comes before each line of 64 bytes, the first line included.
        if (i % 64 == 0) {
            *p++ = '\r';
            *p++ = '\n';
        }
        const uchar b = uchar(bytes[i]);
        *p++ = Digits[b >> 4];
        *p++ = Digits[b & 15];
    }
    // Trims the spare room that was reserved.
    out.resize(p - out.constData());
}

// The size in pixels that a PNG or JPEG holds, read from its header; empty when not found.
QSize pixelSize(const QByteArray &b, PictureType type)
{
    // Reads a big-endian 16-bit value at the given offset.
    const auto u16 = [&](qsizetype at) { return int(uchar(b[at])) << 8 | uchar(b[at + 1]); };
    // In a PNG, the width and height are big-endian 32-bit values at offsets 16 and 20; each is
    // capped at INT_MAX.
    if (type == PictureType::Png && b.size() >= 24)
        return QSize(int(std::min<quint32>(quint32(u16(16)) << 16 | quint32(u16(18)), INT_MAX)),
                     int(std::min<quint32>(quint32(u16(20)) << 16 | quint32(u16(22)), INT_MAX)));
    // In a JPEG, the markers are walked from just after the start marker. The frame headers, C0 to
    // CF except C4, C8 and CC, hold the height at offset 5 and the width at offset 7.
    if (type == PictureType::Jpeg) {
        qsizetype i = 2;
        // Staying 9 bytes short of the end keeps the size fields of a frame header within the
        // data.
        while (i + 9 < b.size()) {
            if (uchar(b[i]) != 0xFF) {
                ++i;
                continue;
            }
            const uchar marker = uchar(b[i + 1]);
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return QSize(u16(i + 7), u16(i + 5));
            // These markers have no length field, so only their two bytes are skipped.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            // Any other segment is skipped by its length, which counts the two length bytes. A
            // length of 0 still moves i forward by 2.
            i += 2 + u16(i + 2);
        }
    }
    return {};
}

// Example: 14 gives "xiv". The result is cut at 40 characters, and 0 or a negative number gives an
// empty string.
QString roman(int n, bool upper)
{
    static const std::pair<int, const char *> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                         {100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"},
                                                         {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString s;
    for (const auto &[value, text] : parts)
        while (n >= value && s.size() < 40) {
            s += QLatin1String(text);
            n -= value;
        }
    return upper ? s.toUpper() : s;
}

// Counts in base 26 with no zero digit. Trace for 28: n becomes 27, 27 % 26 = 1 gives 'b', and n
// becomes 1; then n becomes 0, which gives 'a', so the result is "ab". At most 10 letters are
// made.
QString letters(int n, bool upper)
{
    QString s;
    while (n > 0 && s.size() < 10) {
        --n;
        s.prepend(QChar(char16_t((upper ? u'A' : u'a') + n % 26)));
        n /= 26;
    }
    return s;
}

// These are the RTF \levelnfc codes: 0 decimal, 1 and 2 upper and lower Roman, 3 and 4 upper and
// lower letters, 23 bullet.
int listNumberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

// White bullet for circles, small black square for squares, and the bullet character for
// everything else.
char16_t bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle: return 0x25E6;
    case QTextListFormat::ListSquare: return 0x25AA;
    default: return 0x2022;
    }
}

// What a simple reader shows before a list's item: its number or bullet.
QString itemLabel(const QTextList *list, const QTextBlock &block)
{
    const QTextListFormat::Style style = list->format().style();
    // itemNumber counts from 0, so the first item shows "1." or "a.".
    const int n = list->itemNumber(block) + 1;
    switch (style) {
    case QTextListFormat::ListDecimal: return QString::number(n) + QLatin1Char('.');
    case QTextListFormat::ListUpperRoman: return roman(n, true) + QLatin1Char('.');
    case QTextListFormat::ListLowerRoman: return roman(n, false) + QLatin1Char('.');
    case QTextListFormat::ListUpperAlpha: return letters(n, true) + QLatin1Char('.');
    case QTextListFormat::ListLowerAlpha: return letters(n, false) + QLatin1Char('.');
    default: return QString(QChar(bulletOf(style)));
    }
}

class Writer {
public:
    // The base family is registered first, so it gets index 0, the font that \deff0 in finish
    // names as the default.
    explicit Writer(const QFont &base)
        : baseFamily_(base.family()), basePoints_(base.pointSizeF() > 0 ? base.pointSizeF() : DefaultPoints)
    {
        fontIndex(baseFamily_);
    }

    QByteArray write(const QTextDocument &document);

    // The same in steps: begin, then step until it says the body is whole, then finish.
    void begin(const QTextDocument &document);
    // Returns true once the whole body is written. False means the deadline passed, and next_ then
    // points at the child still to be written.
    bool step(const QElapsedTimer &clock, qint64 deadlineNs);
    QByteArray finish();

private:
    void appendFrame(QByteArray &out, const QTextFrame *frame, bool inTable);
    void appendTable(QByteArray &out, const QTextTable *table);
    void appendCellDefinition(QByteArray &out, const QTextTableCell &cell, int row, int right);
    void appendBlockProperties(QByteArray &out, const QTextBlock &block, bool inTable);
    void appendBlock(QByteArray &out, const QTextBlock &block, bool inTable, const char *end);
    void appendRuns(QByteArray &out, const QTextBlock &block);
    void appendPicture(QByteArray &out, const QTextImageFormat &format);
    void appendListTable(QByteArray &out) const;
    const QByteArray &runProperties(const QTextCharFormat &f, int key);
    QByteArray properties(const QTextCharFormat &f);
    QString family(const QTextCharFormat &format) const;
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);

    const QTextDocument *document_ = nullptr;
    QString baseFamily_;
    double basePoints_;
    QStringList fonts_;
    QHash<QString, int> fontIndices_;
    QList<QRgb> colors_;   // written from index 1; 0 is the automatic colour
    QHash<QRgb, int> colorIndices_;
    QHash<int, QByteArray> properties_;   // by the document's format index
    QList<const QTextList *> lists_;      // \ls is the place in this list, from 1
    QByteArray body_;
    QTextFrame::iterator next_;           // the root frame's next paragraph, table or frame
};

QByteArray Writer::write(const QTextDocument &document)
{
    begin(document);
    QElapsedTimer clock;
    clock.start();
    // A deadline that cannot be reached, so this single step writes everything.
    step(clock, LLONG_MAX);
    return finish();
}

void Writer::begin(const QTextDocument &document)
{
    document_ = &document;
    body_.reserve(document.characterCount() * 2 + 64);
    next_ = document.rootFrame()->begin();
}

// What appendFrame does for the root frame, a child at a time, until the deadline.
bool Writer::step(const QElapsedTimer &clock, qint64 deadlineNs)
{
    // The deadline is checked only after the first child, so each call writes at least one child
    // and always moves on.
    for (bool first = true; !next_.atEnd(); ++next_, first = false) {
        if (!first && clock.nsecsElapsed() >= deadlineNs)
            return false;
        // Top-level tables are written as rows; any other frame is written as its paragraphs.
        if (const QTextFrame *child = next_.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                appendTable(body_, table);
            else
                appendFrame(body_, child, false);
        } else {
            appendBlock(body_, next_.currentBlock(), false, "\\par\r\n");
        }
    }
    return true;
}

QByteArray Writer::finish()
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        appendNumber(out, "{\\f", int(i));
        out += "\\fnil\\fcharset0 ";
        appendText(out, fonts_.at(i), true);
        out += ";}";
    }
    // The ';' straight after \colortbl is entry 0, the automatic colour, so the indices handed out
    // by colorIndex start at 1.
    out += "}\r\n{\\colortbl;";
    for (QRgb c : std::as_const(colors_)) {
        appendNumber(out, "\\red", qRed(c));
        appendNumber(out, "\\green", qGreen(c));
        appendNumber(out, "\\blue", qBlue(c));
        out += ';';
    }
    out += "}\r\n";
    appendListTable(out);
    out += body_;
    out += "}\r\n";
    // The body is emptied after it has been copied into the result.
    body_.clear();
    return out;
}

// Every paragraph ends with \par, the last one too, as word processors write it; in a table
// cell the last paragraph ends with \cell instead.
void Writer::appendFrame(QByteArray &out, const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            // A table inside a table cell is not written as rows: only its paragraphs are written.
            if (const auto *table = qobject_cast<const QTextTable *>(child); table && !inTable)
                appendTable(out, table);
            else
                appendFrame(out, child, inTable);   // a frame, or a table in a cell: its paragraphs
        } else {
            appendBlock(out, it.currentBlock(), inTable, "\\par\r\n");
        }
    }
}

void Writer::appendTable(QByteArray &out, const QTextTable *table)
{
    const QTextTableFormat tf = table->format();
    const int columns = table->columns();
    // The columns' right edges in twips.
    QList<int> rights;
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    // The left margin is converted from pixels to twips and kept between 0 and 31680 twips (22
    // inches).
    const int left = whole(std::clamp(tf.leftMargin() * TwipsPerPixel, 0.0, 31680.0));
    int x = left;
    // Without a usable width, the page's text width is shared equally. With 3 columns that is
    // 3212.67, rounded to 3213 per column, so the right edges are 3213, 6426 and 9639. A fixed
    // width of 100 px gives 1500 twips, and 50% gives 4819.
    for (int c = 0; c < columns; ++c) {
        double twips = double(PageTextTwips) / columns;
        if (c < widths.size()) {
            const QTextLength w = widths.at(c);
            if (w.type() == QTextLength::FixedLength && w.rawValue() > 0)
                twips = w.rawValue() * TwipsPerPixel;
            else if (w.type() == QTextLength::PercentageLength && w.rawValue() > 0)
                twips = PageTextTwips * w.rawValue() / 100.0;
        }
        x += whole(std::clamp(twips, 1.0, 31680.0));
        rights << x;
    }
    for (int r = 0; r < table->rows(); ++r) {
        out += "\\trowd\\trgaph60";
        if (left != 0)
            appendNumber(out, "\\trleft", left);
        QList<QTextTableCell> cells;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c)
                continue;   // covered by the cell to its left: one wider cell
            // The cell's right edge is that of the last column it spans, capped at the table's
            // last column; a cell that starts at column 1 and spans two columns takes rights[2].
            appendCellDefinition(out, cell, r, rights.at(std::min(columns, c + cell.columnSpan()) - 1));
            cells << cell;
        }
        out += "\r\n";
        for (const QTextTableCell &cell : std::as_const(cells)) {
            // Below the first row of a vertically merged cell, cellAt returns the cell that starts
            // higher up. That part is written as an empty cell, matching the \clvmrg of its
            // definition.
            if (cell.row() != r) {
                out += "\\pard\\intbl\\cell\r\n";   // the lower part of a merged cell
                continue;
            }
            // The cell's paragraphs; nested tables give theirs.
            QList<QTextBlock> blocks;
            // The paragraphs of a nested frame are collected from its first position up to its
            // last.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame *inner = it.currentFrame()) {
                    for (QTextBlock b = document_->findBlock(inner->firstPosition());
                         b.isValid() && b.position() < inner->lastPosition(); b = b.next())
                        blocks << b;
                } else {
                    blocks << it.currentBlock();
                }
            }
            for (qsizetype i = 0; i < blocks.size(); ++i)
                appendBlock(out, blocks.at(i), true, i + 1 == blocks.size() ? "\\cell\r\n" : "\\par\r\n");
            // A cell with no paragraphs still needs its \cell, so that the row keeps one end mark
            // per cell definition.
            if (blocks.isEmpty())
                out += "\\pard\\intbl\\cell\r\n";
        }
        out += "\\row\r\n";
    }
}

void Writer::appendCellDefinition(QByteArray &out, const QTextTableCell &cell, int row, int right)
{
    // A cell spanning several rows is written with \clvmgf in its first row and \clvmrg in the
    // rows below.
    if (cell.rowSpan() > 1)
        out += cell.row() == row ? "\\clvmgf" : "\\clvmrg";
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const struct {
        const char *word;
        double width;
        QBrush brush;
        QTextFrameFormat::BorderStyle style;
        bool given;
    } sides[] = {
        {"\\clbrdrt", f.topBorder(), f.topBorderBrush(), f.topBorderStyle(), f.hasProperty(QTextFormat::TableCellTopBorder)},
        {"\\clbrdrl", f.leftBorder(), f.leftBorderBrush(), f.leftBorderStyle(), f.hasProperty(QTextFormat::TableCellLeftBorder)},
        {"\\clbrdrb", f.bottomBorder(), f.bottomBorderBrush(), f.bottomBorderStyle(), f.hasProperty(QTextFormat::TableCellBottomBorder)},
        {"\\clbrdrr", f.rightBorder(), f.rightBorderBrush(), f.rightBorderStyle(), f.hasProperty(QTextFormat::TableCellRightBorder)},
    };
    for (const auto &s : sides) {
        // A side is written only when its border is set explicitly, has a positive width and has a
        // style other than none; every side written gets a single line, \brdrs, whatever its
        // style.
        if (!s.given || s.width <= 0 || s.style == QTextFrameFormat::BorderStyle_None)
            continue;
        out += s.word;
        out += "\\brdrs";
        // The width in pixels becomes twips and is kept between 1 and 255; 1 px, for example,
        // gives \brdrw15.
        appendNumber(out, "\\brdrw", std::clamp(whole(s.width * TwipsPerPixel), 1, 255));
        if (s.brush.style() != Qt::NoBrush)
            appendNumber(out, "\\brdrcf", colorIndex(s.brush.color()));
    }
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        appendNumber(out, "\\clcbpat", colorIndex(f.background().color()));
    appendNumber(out, "\\cellx", right);
}

void Writer::appendBlockProperties(QByteArray &out, const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat f = block.blockFormat();
    out += "\\pard";
    if (inTable)
        out += "\\intbl";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    else if (a & Qt::AlignRight)
        out += "\\qr";
    else
        out += "\\ql";
    const QTextList *list = block.textList();
    if (list) {
        // Each list gets its number the first time one of its paragraphs is met; \ls counts from
        // 1.
        qsizetype ls = lists_.indexOf(list);
        if (ls < 0) {
            lists_ << list;
            ls = lists_.size() - 1;
        }
        // An indent of 1 to 9 gives level 0 to 8, and anything outside is clamped into that range.
        // Level 2, for example, gives \li2160.
        const int level = std::clamp(list->format().indent(), 1, 9) - 1;
        appendNumber(out, "\\ls", int(ls) + 1);
        appendNumber(out, "\\ilvl", level);
        appendNumber(out, "\\li", 720 * (level + 1));
        out += "\\fi-360";
    }
    // In a list the left margin and first-line indent come from the list itself, so the
    // paragraph's own values are set to 0 here and then skipped.
    const std::pair<const char *, double> margins[] = {
        {"\\li", list ? 0.0 : f.leftMargin()}, {"\\ri", f.rightMargin()},
        {"\\fi", list ? 0.0 : f.textIndent()}, {"\\sb", f.topMargin()}, {"\\sa", f.bottomMargin()},
    };
    for (const auto &[word, points] : margins)
        if (const int twips = whole(points * 20); twips != 0)
            appendNumber(out, word, twips);
    const double height = f.lineHeight();
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (height > 0) {
            // Proportional spacing is in 240ths of a line: 100% gives \sl240 and 150% gives
            // \sl360.
            appendNumber(out, "\\sl", whole(height * 240 / 100));
            out += "\\slmult1";
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        if (height > 0) {
            // A minimum height is written as a positive \sl and a fixed height as a negative one;
            // a fixed 14 gives \sl-280.
            appendNumber(out, "\\sl", whole(height * 20));
            out += "\\slmult0";
        }
        break;
    case QTextBlockFormat::FixedHeight:
        if (height > 0) {
            appendNumber(out, "\\sl", -whole(height * 20));
            out += "\\slmult0";
        }
        break;
    default:
        break;
    }
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    for (const QTextOption::Tab &tab : tabs) {
        // Left tabs, the default, get no type word before their \tx.
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            out += "\\tqdec";
        appendNumber(out, "\\tx", std::max(0, whole(tab.position * 20)));
    }
    if (f.boolProperty(KeepWithNext))
        out += "\\keepn";
    if (f.nonBreakableLines())
        out += "\\keep";
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\pagebb";
    if (list) {
        // The number as text, for readers that do not know lists.
        out += "{\\listtext";
        out += properties(block.charFormat());
        out += ' ';
        // For example, the third item of a lower Roman list gives "iii.".
        appendText(out, itemLabel(list, block));
        out += "\\tab}";
    }
}

void Writer::appendBlock(QByteArray &out, const QTextBlock &block, bool inTable, const char *end)
{
    appendBlockProperties(out, block, inTable);
    // A length of 1 means the paragraph holds only its end mark.
    if (block.length() <= 1) {
        // An empty paragraph keeps its font and size: its mark carries them.
        out += '{';
        out += properties(block.charFormat());
        out += ' ';
        // The end word is placed inside the group so that the paragraph mark takes the run
        // formatting.
        out += end;
        out += '}';
        return;
    }
    appendRuns(out, block);
    out += end;
}

void Writer::appendRuns(QByteArray &out, const QTextBlock &block)
{
    QString link;   // the target of the link being written
    // Neighbouring fragments with the same target share one field. When the target changes, the
    // open field is closed with "}}", which ends both the \fldrslt group and the \field group.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        const QString href = f.isAnchor() ? f.anchorHref() : QString();
        if (href != link) {
            if (!link.isEmpty())
                out += "}}";
            link = href;
            if (!link.isEmpty()) {
                out += "{\\field{\\*\\fldinst HYPERLINK \"";
                QString target = link;
                // A quote would end the target's string in the field instruction, so each one
                // becomes %22.
                target.replace(QLatin1Char('"'), QLatin1String("%22"));
                appendText(out, target);
                out += "\"}{\\fldrslt ";
            }
        }
        if (f.isImageFormat()) {
            // In a group with the run's formatting, which the picture's place keeps.
            out += '{';
            // Properties are cached by the document's format index, so runs that share a format
            // reuse the same bytes.
            out += runProperties(f, fragment.charFormatIndex());
            out += ' ';
            // Two pictures of one format side by side make one fragment.
            for (int i = 0; i < fragment.length(); ++i)
                appendPicture(out, f.toImageFormat());
            out += '}';
            continue;
        }
        out += '{';
        out += runProperties(f, fragment.charFormatIndex());
        // Each character of such a fragment stands for the whole HiddenText string, so the string
        // is written once per character, marked with \v.
        if (f.objectType() == HiddenTextObject) {
            out += "\\v ";
            for (int i = 0; i < fragment.length(); ++i)
                appendText(out, f.stringProperty(HiddenText));
        } else {
            out += ' ';
            appendText(out, fragment.text());
        }
        out += '}';
    }
    if (!link.isEmpty())
        out += "}}";
}

void Writer::appendPicture(QByteArray &out, const QTextImageFormat &format)
{
    // A picture that yields no bytes writes nothing at all.
    const std::optional<Picture> p = pictureOf(*document_, format);
    if (!p || p->bytes.isEmpty())
        return;
    out += "{\\pict";
    QSizeF size = p->size;
    switch (p->type) {
    case PictureType::Png:
    case PictureType::Jpeg: {
        out += p->type == PictureType::Png ? "\\pngblip" : "\\jpegblip";
        const QSize pixels = pixelSize(p->bytes, p->type);
        // \picw and \pich are left out when the header gives no size.
        if (!pixels.isEmpty()) {
            appendNumber(out, "\\picw", pixels.width());
            appendNumber(out, "\\pich", pixels.height());
        }
        break;
    }
    case PictureType::Emf:
        out += "\\emfblip";
        appendNumber(out, "\\picw", p->nativeWidth);
        appendNumber(out, "\\pich", p->nativeHeight);
        break;
    case PictureType::Wmf:
        // For WMF, the map mode is the parameter of \wmetafile.
        appendNumber(out, "\\wmetafile", p->mapMode);
        appendNumber(out, "\\picw", p->nativeWidth);
        appendNumber(out, "\\pich", p->nativeHeight);
        break;
    }
    if (!size.isEmpty()) {
        // Within the bounds of a page, whatever the format says.
        appendNumber(out, "\\picwgoal", whole(std::clamp(size.width() * TwipsPerPixel, 1.0, 31680.0)));
        appendNumber(out, "\\pichgoal", whole(std::clamp(size.height() * TwipsPerPixel, 1.0, 31680.0)));
    }
    appendPictureData(out, p->bytes);
    out += "}\r\n";
}

void Writer::appendListTable(QByteArray &out) const
{
    if (lists_.isEmpty())
        return;
    out += "{\\*\\listtable";
    for (qsizetype i = 0; i < lists_.size(); ++i) {
        const QTextListFormat::Style style = lists_.at(i)->format().style();
        const int nfc = listNumberFormat(style);
        appendNumber(out, "\r\n{\\list\\listtemplateid", int(i) + 1);
        // Every list gets nine levels, all with the list's one number format. For a numbered
        // level, \leveltext has length 2: the placeholder for the level's number, then '.', and
        // \levelnumbers points to character 1. Level 2, for example, gives \'02\'02.;.
        for (int level = 0; level < 9; ++level) {
            out += "{\\listlevel";
            appendNumber(out, "\\levelnfc", nfc);
            appendNumber(out, "\\levelnfcn", nfc);
            out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
            if (nfc == 23) {
                out += "{\\leveltext\\'01";
                appendUnicode(out, bulletOf(style));
                out += ";}{\\levelnumbers;}";
            } else {
                out += "{\\leveltext\\'02";
                appendHex(out, level);
                out += ".;}{\\levelnumbers\\'01;}";
            }
            appendNumber(out, "\\fi-360\\li", 720 * (level + 1));
            out += '}';
        }
        appendNumber(out, "\\listid", int(i) + 1);
        out += '}';
    }
    out += "}\r\n{\\*\\listoverridetable";
    // Each \ls N refers to list N, with no overrides.
    for (qsizetype i = 0; i < lists_.size(); ++i) {
        appendNumber(out, "{\\listoverride\\listid", int(i) + 1);
        appendNumber(out, "\\listoverridecount0\\ls", int(i) + 1);
        out += '}';
    }
    out += "}\r\n";
}

const QByteArray &Writer::runProperties(const QTextCharFormat &f, int key)
{
    const auto found = properties_.constFind(key);
    if (found != properties_.cend())
        return *found;
    return *properties_.insert(key, properties(f));
}

QByteArray Writer::properties(const QTextCharFormat &f)
{
    QByteArray p;
    appendNumber(p, "\\f", fontIndex(family(f)));
    // A run with no size takes the base size; the size is written in half points, so 12 pt gives
    // \fs24, and never less than 1.
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : basePoints_;
    appendNumber(p, "\\fs", std::max(1, whole(points * 2)));
    if (f.fontWeight() >= QFont::Bold)
        p += "\\b";
    if (f.fontItalic())
        p += "\\i";
    const auto underline = f.underlineStyle();
    if (f.fontUnderline() || (underline != QTextCharFormat::NoUnderline && underline != QTextCharFormat::SpellCheckUnderline))
        p += "\\ul";
    if (f.fontStrikeOut())
        p += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p += "\\sub";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        appendNumber(p, "\\cf", colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        appendNumber(p, "\\highlight", colorIndex(f.background().color()));
    return p;
}

QString Writer::family(const QTextCharFormat &format) const
{
    // The family is the first of the run's font families, else its single family property, else
    // the base family.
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
    // Alpha is forced to opaque, so colours that differ only in alpha share one entry. The index
    // is the entry's position plus 1, because entry 0 is the automatic colour.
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

// The fragment is placed in a temporary document whose default font is baseFont, so that runs
// without a family or size take baseFont's.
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

struct StepWriter::State {
    Writer writer;
    QElapsedTimer clock;
    bool done = false;
};

// Writing starts at construction, and the Writer keeps a pointer to the document, so the document
// must outlive this object.
StepWriter::StepWriter(const QTextDocument &document)
    : state_(std::make_unique<State>(State{Writer(document.defaultFont()), {}, false}))
{
    state_->writer.begin(document);
    state_->clock.start();
}

StepWriter::~StepWriter() = default;

bool StepWriter::step(qint64 budgetNs)
{
    // Each call's deadline is the current time plus the budget; once done is set, further calls
    // write nothing.
    if (!state_->done)
        state_->done = state_->writer.step(state_->clock, state_->clock.nsecsElapsed() + budgetNs);
    return state_->done;
}

QByteArray StepWriter::take()
{
    // Until step has returned true, this gives an empty array.
    return state_->done ? state_->writer.finish() : QByteArray();
}

}  // namespace Rtf
