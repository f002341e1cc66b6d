#include "scenario/rtf/rtfreader.h"

#include "scenario/rtf/rtfcodepage.h"
#include "scenario/rtf/rtftokenizer.h"

#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Rtf {

namespace {

// Where "{\rtf" begins, after an optional UTF-8 byte order mark and blanks; -1 when it does not.
qsizetype rtfStart(QByteArrayView bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf") ? i : -1;
}

// Bounds that keep a hostile file's values within what a word processor can show; real
// documents stay far inside them.
constexpr std::size_t MaxStackDepth = 4096;   // deeper groups share the state of this depth
constexpr int MaxTwips = 31680;               // 22 inches, the widest page there is
constexpr int MinHalfPoints = 2;              // 1 pt
constexpr int MaxHalfPoints = 3276;           // 1638 pt
constexpr int DefaultHalfPoints = 24;         // 12 pt
constexpr char16_t Replacement = 0xFFFD;
constexpr char16_t LineSeparator = 0x2028;

enum class Destination : quint8 { Text, FontTable, ColorTable };

struct CharState {
    int font = -1;   // -1: the default font (\deff)
    int halfPoints = DefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strike = false;
    int foreground = 0;   // index in the colour table; 0 is the automatic colour
    int background = 0;
    bool operator==(const CharState &) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;   // twips
};

struct GroupState {
    CharState chr;
    ParaState para;
    int uc = 1;   // bytes of fallback that follow every \uN
    Destination dest = Destination::Text;
};

enum class Kw : quint8 {
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FontTbl, ColorTbl, Skip,
    // tables of fonts and colours
    FCharset, Red, Green, Blue,
    // text
    Par, Sect, Page, Line, Tab, Cell, Row, Char, U, Uc,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa,
    // characters
    Plain, F, Fs, B, I, Ul, UlNone, Strike, Cf, Cb,
};

struct Keyword {
    Kw kw;
    char16_t ch = 0;   // Kw::Char: the character it stands for
};

const Keyword *keyword(std::string_view word)
{
    static const std::unordered_map<std::string_view, Keyword> table = [] {
        std::unordered_map<std::string_view, Keyword> t{
            {"ansi", {Kw::Ansi}}, {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}}, {"deff", {Kw::Deff}},
            {"fonttbl", {Kw::FontTbl}}, {"colortbl", {Kw::ColorTbl}},
            {"fcharset", {Kw::FCharset}}, {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"par", {Kw::Par}}, {"sect", {Kw::Sect}}, {"page", {Kw::Page}}, {"line", {Kw::Line}},
            {"tab", {Kw::Tab}}, {"cell", {Kw::Cell}}, {"nestcell", {Kw::Cell}},
            {"row", {Kw::Row}}, {"nestrow", {Kw::Row}}, {"u", {Kw::U}}, {"uc", {Kw::Uc}},
            {"pard", {Kw::Pard}}, {"ql", {Kw::Ql}}, {"qc", {Kw::Qc}}, {"qr", {Kw::Qr}},
            {"qj", {Kw::Qj}}, {"qd", {Kw::Qj}},
            {"li", {Kw::Li}}, {"ri", {Kw::Ri}}, {"fi", {Kw::Fi}}, {"sb", {Kw::Sb}}, {"sa", {Kw::Sa}},
            {"plain", {Kw::Plain}}, {"f", {Kw::F}}, {"fs", {Kw::Fs}}, {"b", {Kw::B}}, {"i", {Kw::I}},
            {"ulnone", {Kw::UlNone}}, {"strike", {Kw::Strike}}, {"striked", {Kw::Strike}},
            {"cf", {Kw::Cf}}, {"cb", {Kw::Cb}}, {"highlight", {Kw::Cb}}, {"chcbpat", {Kw::Cb}},
            {"emdash", {Kw::Char, 0x2014}}, {"endash", {Kw::Char, 0x2013}},
            {"bullet", {Kw::Char, 0x2022}}, {"lquote", {Kw::Char, 0x2018}},
            {"rquote", {Kw::Char, 0x2019}}, {"ldblquote", {Kw::Char, 0x201C}},
            {"rdblquote", {Kw::Char, 0x201D}}, {"emspace", {Kw::Char, 0x2003}},
            {"enspace", {Kw::Char, 0x2002}}, {"qmspace", {Kw::Char, 0x2005}},
            {"zwj", {Kw::Char, 0x200D}}, {"zwnj", {Kw::Char, 0x200C}},
        };
        // Every kind of underline reads as underline.
        for (std::string_view ul : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                    "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                    "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(ul, Keyword{Kw::Ul});
        // Destinations whose content is not text of the document: styles, lists' definitions,
        // document information, pictures and objects, headers, footers and notes, field codes
        // (a field shows its result, \fldrslt, which is read).
        for (std::string_view skip :
             {"info", "stylesheet", "pict", "listtable", "listoverridetable", "header", "headerl",
              "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
              "fldinst", "object", "objdata", "themedata", "colorschememapping", "latentstyles",
              "datastore", "xmlnstbl", "rsidtbl", "generator", "filetbl", "revtbl", "pn", "private",
              "shp", "shpinst", "nonshppict", "xe", "tc", "tcn", "annotation", "atnid", "atnauthor",
              "bkmkstart", "bkmkend", "upr", "template", "comment", "author", "operator", "title",
              "subject", "keywords", "doccomm", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
              "aftncn", "listpicture", "background", "pgdsctbl", "userprops"})
            t.emplace(skip, Keyword{Kw::Skip});
        return t;
    }();
    const auto it = table.find(word);
    return it == table.end() ? nullptr : &it->second;
}

// Halves of surrogate pairs that stand alone become U+FFFD.
void replaceLoneSurrogates(QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            s[i] = QChar(Replacement);
    }
}

bool isOn(const Token &t) { return !t.hasParameter || t.parameter != 0; }
int twips(const Token &t) { return t.hasParameter ? std::clamp(t.parameter, -MaxTwips, MaxTwips) : 0; }
int index(const Token &t) { return t.hasParameter ? std::max(t.parameter, 0) : 0; }

struct Font {
    int charset = -1;   // -1: none given, the document's code page
    QString family;
};

// The font table entry being read.
struct PendingFont {
    bool active = false;
    int number = 0;
    int charset = -1;
    QByteArray bytes;
    QString name;
};

struct PendingColor {
    bool given = false;
    int red = 0, green = 0, blue = 0;
};

class Reader {
public:
    Reader(QByteArrayView rtf, QTextDocument &document)
        : tokens_(rtf), cursor_(&document), defaultFamily_(document.defaultFont().family())
    {
        stack_.reserve(64);
    }

    void run();

private:
    void openGroup();
    void closeGroup();
    void skipGroup();
    bool takeFallback(Token &t);

    void onWord(const Token &t);
    void onTextWord(const Keyword &k, const Token &t);
    void onSymbol(char c);
    void onBytes(std::string_view bytes);
    void onUnicode(int value);

    void commitFont();
    int pendingFontCodePage() const;
    void fontBytes(std::string_view bytes);
    void colorBytes(std::string_view bytes);

    // The text of the current paragraph: bytes in one code page wait in bytes_, decoded text of
    // one formatting waits in text_ and goes into the document in one insertion.
    void beginText();
    void appendBytes(std::string_view bytes);
    void appendChar(char16_t c);
    void appendUnicode(char16_t c);
    void dropHighSurrogate();
    void flushBytes();
    void flushRun();
    void endParagraph();
    void finish();

    int codePage(int font);
    int resolvedFont(int font) const { return font < 0 ? defaultFont_ : font; }
    const QTextCharFormat &charFormat(const CharState &c);
    QTextBlockFormat blockFormat() const;
    std::optional<QColor> color(int index) const;

    Tokenizer tokens_;
    QTextCursor cursor_;
    QString defaultFamily_;
    std::vector<GroupState> stack_;
    GroupState st_;
    std::size_t overflow_ = 0;   // open groups beyond MaxStackDepth
    bool done_ = false;
    bool star_ = false;          // "\*" seen: the next control word starts an optional destination
    int fallback_ = 0;           // fallback bytes still to skip after \uN

    int documentCodePage_ = CodePage::Windows1252;
    int defaultFont_ = 0;
    QHash<int, Font> fonts_;
    std::vector<std::optional<QColor>> colors_;
    PendingFont font_;
    PendingColor color_;

    int cpFont_ = INT_MIN, cpValue_ = 0;   // the last font's code page
    std::optional<CharState> formatFor_;
    QTextCharFormat format_;

    CharState runChr_;
    QByteArray bytes_;
    int bytesCodePage_ = CodePage::Windows1252;
    QString text_;
    char16_t highSurrogate_ = 0;
    bool paraHasText_ = false;
    bool paragraphEnded_ = false;
    bool cellPending_ = false;   // a table cell ended: a tab goes before the paragraph's next text
};

void Reader::run()
{
    cursor_.beginEditBlock();
    while (!done_) {
        Token t = tokens_.next();
        if (t.type == Token::End)
            break;
        if (fallback_ > 0 && takeFallback(t))
            continue;
        if (t.type != Token::Word)
            star_ = false;
        switch (t.type) {
        case Token::GroupStart: openGroup(); break;
        case Token::GroupEnd: closeGroup(); break;
        case Token::Word: onWord(t); break;
        case Token::Symbol: onSymbol(t.symbol); break;
        case Token::Hex: onBytes(std::string_view(reinterpret_cast<const char *>(&t.byte), 1)); break;
        case Token::Text: onBytes(t.word); break;
        case Token::Binary:
        case Token::End: break;
        }
    }
    if (!done_)
        finish();   // a truncated file: what was read
    cursor_.endEditBlock();
}

// The bytes that stand in for a \uN character in readers that do not know it: \ucN of them, each
// a text byte, a \'hh, a control word or symbol; a brace ends them early.
bool Reader::takeFallback(Token &t)
{
    switch (t.type) {
    case Token::GroupStart:
    case Token::GroupEnd:
    case Token::End:
        fallback_ = 0;
        return false;
    case Token::Text: {
        const auto n = std::min<std::size_t>(std::size_t(fallback_), t.word.size());
        fallback_ -= int(n);
        t.word.remove_prefix(n);
        return t.word.empty();
    }
    default:
        --fallback_;
        return true;
    }
}

void Reader::openGroup()
{
    if (stack_.size() < MaxStackDepth)
        stack_.push_back(st_);
    else
        ++overflow_;
}

void Reader::closeGroup()
{
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    // A font entry may end with its group instead of a semicolon.
    if (st_.dest == Destination::FontTable && (!font_.bytes.isEmpty() || !font_.name.isEmpty()))
        commitFont();
    if (stack_.size() <= 1) {
        // The file's own group closes: the document ends here, whatever follows.
        finish();
        done_ = true;
        return;
    }
    st_ = stack_.back();
    stack_.pop_back();
}

void Reader::skipGroup()
{
    if (!tokens_.skipGroup()) {
        finish();
        done_ = true;
        return;
    }
    closeGroup();
}

void Reader::onWord(const Token &t)
{
    const bool starred = std::exchange(star_, false);
    const Keyword *k = keyword(t.word);
    if (starred || (k && k->kw == Kw::Skip)) {
        // An optional destination that this reader does not know, or one that holds no text.
        skipGroup();
        return;
    }
    if (!k)
        return;
    switch (k->kw) {
    case Kw::Ansi: documentCodePage_ = CodePage::Windows1252; cpFont_ = INT_MIN; return;
    case Kw::Mac: documentCodePage_ = CodePage::known(10000); cpFont_ = INT_MIN; return;
    case Kw::Pc: documentCodePage_ = CodePage::known(437); cpFont_ = INT_MIN; return;
    case Kw::Pca: documentCodePage_ = CodePage::known(850); cpFont_ = INT_MIN; return;
    case Kw::AnsiCpg: documentCodePage_ = CodePage::known(t.parameter); cpFont_ = INT_MIN; return;
    case Kw::Deff: defaultFont_ = t.parameter; cpFont_ = INT_MIN; formatFor_.reset(); return;
    case Kw::FontTbl: st_.dest = Destination::FontTable; return;
    case Kw::ColorTbl: st_.dest = Destination::ColorTable; return;
    case Kw::Uc: st_.uc = std::max(t.parameter, 0); return;
    case Kw::U: onUnicode(t.parameter); return;
    default: break;
    }
    switch (st_.dest) {
    case Destination::FontTable:
        if (k->kw == Kw::F) {
            commitFont();
            font_ = PendingFont{};
            font_.active = true;
            font_.number = t.parameter;
        } else if (k->kw == Kw::FCharset) {
            font_.charset = t.parameter;
        }
        return;
    case Destination::ColorTable: {
        const int value = std::clamp(t.parameter, 0, 255);
        if (k->kw == Kw::Red) color_.red = value;
        else if (k->kw == Kw::Green) color_.green = value;
        else if (k->kw == Kw::Blue) color_.blue = value;
        else return;
        color_.given = true;
        return;
    }
    case Destination::Text:
        onTextWord(*k, t);
        return;
    }
}

void Reader::onTextWord(const Keyword &k, const Token &t)
{
    CharState &c = st_.chr;
    ParaState &p = st_.para;
    switch (k.kw) {
    case Kw::Par: endParagraph(); break;
    case Kw::Sect:
    case Kw::Page:
        if (paraHasText_)
            endParagraph();
        break;
    case Kw::Line: appendChar(LineSeparator); break;
    case Kw::Tab: appendChar(u'\t'); break;
    case Kw::Char: appendChar(k.ch); break;
    case Kw::Cell:
        // Cells of a row read as text with a tab between them; a cell that ended its own
        // paragraph needs none.
        if (paraHasText_)
            cellPending_ = true;
        break;
    case Kw::Row:
        cellPending_ = false;
        if (paraHasText_)
            endParagraph();
        break;
    case Kw::Pard: p = ParaState{}; break;
    case Kw::Ql: p.alignment = Qt::AlignLeft; break;
    case Kw::Qc: p.alignment = Qt::AlignHCenter; break;
    case Kw::Qr: p.alignment = Qt::AlignRight; break;
    case Kw::Qj: p.alignment = Qt::AlignJustify; break;
    case Kw::Li: p.left = twips(t); break;
    case Kw::Ri: p.right = twips(t); break;
    case Kw::Fi: p.first = twips(t); break;
    case Kw::Sb: p.before = twips(t); break;
    case Kw::Sa: p.after = twips(t); break;
    case Kw::Plain: c = CharState{}; break;
    case Kw::F: c.font = t.hasParameter ? t.parameter : 0; break;
    case Kw::Fs:
        c.halfPoints = t.hasParameter && t.parameter > 0
                           ? std::clamp(t.parameter, MinHalfPoints, MaxHalfPoints)
                           : DefaultHalfPoints;
        break;
    case Kw::B: c.bold = isOn(t); break;
    case Kw::I: c.italic = isOn(t); break;
    case Kw::Ul: c.underline = isOn(t); break;
    case Kw::UlNone: c.underline = false; break;
    case Kw::Strike: c.strike = isOn(t); break;
    case Kw::Cf: c.foreground = index(t); break;
    case Kw::Cb: c.background = index(t); break;
    default: break;
    }
}

void Reader::onSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        onBytes(std::string_view(&c, 1));
        break;
    case '*':
        star_ = true;
        break;
    default:
        if (st_.dest != Destination::Text)
            break;
        if (c == '~')
            appendChar(0x00A0);   // non-breaking space
        else if (c == '_')
            appendChar(0x2011);   // non-breaking hyphen
        else if (c == '\r' || c == '\n')
            endParagraph();       // a backslash at the end of a line is an old way to write \par
        // \- (optional hyphen) and the index marks \: \| show nothing.
        break;
    }
}

void Reader::onBytes(std::string_view bytes)
{
    switch (st_.dest) {
    case Destination::Text: appendBytes(bytes); break;
    case Destination::FontTable: fontBytes(bytes); break;
    case Destination::ColorTable: colorBytes(bytes); break;
    }
}

void Reader::onUnicode(int value)
{
    fallback_ = st_.uc;
    // Parameters are signed 16-bit numbers: characters above 32767 come negative.
    if (value < 0 && value >= -0x8000)
        value += 0x10000;
    char16_t c = value >= 0 && value <= 0xFFFF ? char16_t(value) : Replacement;
    if (c < 0x20 && c != u'\t')
        return;
    if (c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC)
        c = Replacement;
    if (st_.dest == Destination::FontTable) {
        if (font_.active) {
            CodePage::decode(pendingFontCodePage(), font_.bytes, font_.name);
            font_.bytes.clear();
            font_.name += QChar(c);
        }
        return;
    }
    if (st_.dest != Destination::Text)
        return;
    if (c == 0x2029) {
        endParagraph();
        return;
    }
    beginText();
    appendUnicode(c);
}

void Reader::commitFont()
{
    if (!font_.active)
        return;
    font_.active = false;
    CodePage::decode(pendingFontCodePage(), font_.bytes, font_.name);
    replaceLoneSurrogates(font_.name);
    // No font's name holds a control character, a line or paragraph separator or the mark of an
    // object: they would not survive a save.
    font_.name.removeIf([](QChar ch) {
        const char16_t c = ch.unicode();
        return c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC;
    });
    fonts_.insert(font_.number, Font{font_.charset, font_.name.trimmed()});
    cpFont_ = INT_MIN;
    formatFor_.reset();
}

int Reader::pendingFontCodePage() const
{
    return font_.charset >= 0 ? CodePage::forCharset(font_.charset, documentCodePage_) : documentCodePage_;
}

void Reader::fontBytes(std::string_view bytes)
{
    if (!font_.active)
        return;
    const auto end = bytes.find(';');
    font_.bytes.append(bytes.data(), qsizetype(std::min(end, bytes.size())));
    if (end != std::string_view::npos)
        commitFont();
}

void Reader::colorBytes(std::string_view bytes)
{
    for (char b : bytes) {
        if (b != ';')
            continue;
        colors_.push_back(color_.given ? std::optional<QColor>(QColor(color_.red, color_.green, color_.blue))
                                       : std::nullopt);
        color_ = PendingColor{};
        formatFor_.reset();
    }
}

// Called before anything goes into the paragraph: a change of formatting closes the run.
void Reader::beginText()
{
    if (!(st_.chr == runChr_)) {
        flushRun();
        runChr_ = st_.chr;
    }
    paraHasText_ = true;
    if (cellPending_) {
        cellPending_ = false;
        appendUnicode(u'\t');
    }
}

void Reader::appendBytes(std::string_view bytes)
{
    beginText();
    const int cp = codePage(st_.chr.font);
    if (cp != bytesCodePage_) {
        flushBytes();
        bytesCodePage_ = cp;
    }
    bytes_.append(bytes.data(), qsizetype(bytes.size()));
}

void Reader::appendChar(char16_t c)
{
    beginText();
    appendUnicode(c);
}

// Joins the halves of a character beyond the first plane; a half alone becomes U+FFFD.
void Reader::appendUnicode(char16_t c)
{
    flushBytes();
    if (QChar::isHighSurrogate(c)) {
        dropHighSurrogate();
        highSurrogate_ = c;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        if (highSurrogate_) {
            text_ += QChar(highSurrogate_);
            text_ += QChar(c);
            highSurrogate_ = 0;
        } else {
            text_ += QChar(Replacement);
        }
        return;
    }
    dropHighSurrogate();
    text_ += QChar(c);
}

void Reader::dropHighSurrogate()
{
    if (highSurrogate_) {
        text_ += QChar(Replacement);
        highSurrogate_ = 0;
    }
}

void Reader::flushBytes()
{
    if (bytes_.isEmpty())
        return;
    dropHighSurrogate();
    CodePage::decode(bytesCodePage_, bytes_, text_);
    bytes_.clear();
}

void Reader::flushRun()
{
    flushBytes();
    dropHighSurrogate();
    if (!text_.isEmpty()) {
        cursor_.insertText(text_, charFormat(runChr_));
        text_.clear();
    }
}

void Reader::endParagraph()
{
    flushRun();
    cursor_.setBlockFormat(blockFormat());
    if (!paraHasText_)
        cursor_.setBlockCharFormat(charFormat(st_.chr));   // an empty line is as high as its font
    cursor_.insertBlock();
    paragraphEnded_ = true;
    paraHasText_ = false;
    cellPending_ = false;
}

void Reader::finish()
{
    flushRun();
    if (!paraHasText_ && paragraphEnded_) {
        // Every paragraph ends with \par: when nothing follows the last one, no paragraph follows.
        cursor_.deletePreviousChar();
        return;
    }
    cursor_.setBlockFormat(blockFormat());
    if (!paraHasText_)
        cursor_.setBlockCharFormat(charFormat(st_.chr));
}

int Reader::codePage(int font)
{
    font = resolvedFont(font);
    if (font != cpFont_) {
        const auto it = fonts_.constFind(font);
        cpFont_ = font;
        cpValue_ = it != fonts_.cend() && it->charset >= 0
                       ? CodePage::forCharset(it->charset, documentCodePage_)
                       : documentCodePage_;
    }
    return cpValue_;
}

std::optional<QColor> Reader::color(int index) const
{
    return index > 0 && std::size_t(index) < colors_.size() ? colors_[std::size_t(index)] : std::nullopt;
}

const QTextCharFormat &Reader::charFormat(const CharState &c)
{
    if (formatFor_ && *formatFor_ == c)
        return format_;
    QString family;
    const auto it = fonts_.constFind(resolvedFont(c.font));
    if (it != fonts_.cend())
        family = it->family;
    if (family.isEmpty())
        family = fonts_.value(defaultFont_).family;
    if (family.isEmpty())
        family = defaultFamily_;

    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    if (const auto fg = color(c.foreground))
        f.setForeground(*fg);
    if (const auto bg = color(c.background))
        f.setBackground(*bg);
    format_ = f;
    formatFor_ = c;
    return format_;
}

QTextBlockFormat Reader::blockFormat() const
{
    const ParaState &p = st_.para;
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    f.setLeftMargin(p.left / 20.0);
    f.setRightMargin(p.right / 20.0);
    f.setTextIndent(p.first / 20.0);
    f.setTopMargin(p.before / 20.0);
    f.setBottomMargin(p.after / 20.0);
    return f;
}

}  // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    return rtfStart(bytes) >= 0;
}

ReadOutcome read(const QByteArray &rtf, QTextDocument &document)
{
    const qsizetype start = rtfStart(rtf);
    if (start < 0)
        return {false, QStringLiteral("Ce fichier n'est pas un document RTF.")};
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);   // a load is not undone, and keeps no copy
    document.clear();
    Reader(QByteArrayView(rtf).sliced(start), document).run();
    document.setUndoRedoEnabled(undo);
    return {true, {}};
}

}  // namespace Rtf
