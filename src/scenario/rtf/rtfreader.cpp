#include "scenario/rtf/rtfreader.h"

#include "scenario/rtf/rtfcodepage.h"
#include "scenario/rtf/rtfobjects.h"
#include "scenario/rtf/rtftokenizer.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <map>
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
constexpr int MaxColumns = 63;                // as many as Word allows in a table
constexpr int MaxRows = 32767;
constexpr int MaxTabs = 64;
constexpr int MaxListLevels = 9;
constexpr char16_t Replacement = 0xFFFD;
constexpr char16_t LineSeparator = 0x2028;
constexpr double TwipsPerPixel = 15.0;        // at 96 dots per inch

enum class Destination : quint8 {
    Text, FontTable, ColorTable, Picture, ListTable, LevelText, ListOverrides, ListText,
    FieldInstruction, Pn, Upr, ShapeProperty, ShapePropertyName, Ignored,
};

struct CharState {
    int font = -1;   // -1: the default font (\deff)
    int halfPoints = DefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false;
    qint8 vertical = 0;   // 1 superscript, -1 subscript
    bool doubleByte = false;   // \dbch: the associated font and size apply
    int associatedFont = -1;   // \af
    int associatedHalfPoints = 0;   // \afs
    int foreground = 0;   // index in the colour table; 0 is the automatic colour
    int background = 0;
    int link = 0;         // 1 + index of the link target, in a link's text
    bool operator==(const CharState &) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;   // twips
    int lineSpacing = 0;   // \sl
    bool lineMultiple = false;   // \slmult1
    bool keepNext = false, keepTogether = false, pageBefore = false;
    bool inTable = false;
    int nesting = 1;   // \itap
    int ls = 0, ilvl = 0;
    qint8 pnLevel = 0, pnStyle = 0;
    std::vector<QTextOption::Tab> tabs;
};

struct GroupState {
    CharState chr;
    ParaState para;
    int uc = 1;   // bytes of fallback that follow every \uN
    Destination dest = Destination::Text;
    Destination beforeUpr = Destination::Text;   // where the Unicode part of \upr goes
    int field = -1;   // the field this group belongs to
    int shape = 0;    // the shape this group belongs to (0: none)
    bool textBox = false;   // inside the text of a text box
    bool pairPart = false;   // inside \shppict or \nonshppict
};

// What the file holds that a scenario does not keep: counted, then said.
enum class Lost : quint8 { Header, Footer, Note, Comment, Object, Picture, Field, TextBox, Count };

enum class Kw : quint8 {
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FontTbl, ColorTbl, Skip, SkipCounted, Upr, Ud,
    // tables of fonts and colours
    FCharset, Cpg, Red, Green, Blue,
    // text
    Par, Sect, Page, Line, Tab, Cell, NestCell, Row, NestRow, Char, U, Uc,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, Tx, Tqr, Tqc, Tqdec, KeepN, Keep, PageBb,
    InTbl, Itap,
    // characters
    Plain, F, Fs, B, I, Ul, UlNone, Strike, Cf, Cb, Super, Sub, NoSuperSub, Up, Dn, V,
    Loch, Hich, Dbch, Af, Afs,
    // pictures
    Pict, PngBlip, JpegBlip, EmfBlip, WMetafile, DiBitmap, WBitmap, MacPict, PicW, PicH, PicWGoal,
    PicHGoal, PicScaleX, PicScaleY, WbmWidthBytes, WbmBitsPixel, ShpPict, NonShpPict, Object, Result,
    // shapes and text boxes
    Shp, ShpInst, ShpTxt, ShpRslt, Sp, Sn, Sv, Do, DpTxbx,
    // fields
    Field, FldInst, FldRslt,
    // tables
    Trowd, Cellx, ClMgf, ClMrg, ClVmgf, ClVmrg, ClCbPat, ClBrdrT, ClBrdrL, ClBrdrB, ClBrdrR,
    TrBrdrT, TrBrdrL, TrBrdrB, TrBrdrR, TrBrdrH, TrBrdrV, BrdrNone, BrdrStyle, BrdrW, BrdrCf, TrLeft,
    ParaBorder,
    // lists
    ListTable, List, ListId, ListLevel, LevelNfc, LevelText, ListOverrideTable, ListOverride, Ls, Ilvl,
    ListText, Pn, PnLvl, PnLvlBlt, PnLvlBody, PnDec, PnUcLtr, PnLcLtr, PnUcRm, PnLcRm,
};

struct Keyword {
    Kw kw;
    char16_t ch = 0;   // Kw::Char: the character it stands for; SkipCounted: the kind lost
};

const Keyword *keyword(std::string_view word)
{
    static const std::unordered_map<std::string_view, Keyword> table = [] {
        std::unordered_map<std::string_view, Keyword> t{
            {"ansi", {Kw::Ansi}}, {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}}, {"deff", {Kw::Deff}},
            {"fonttbl", {Kw::FontTbl}}, {"colortbl", {Kw::ColorTbl}}, {"upr", {Kw::Upr}}, {"ud", {Kw::Ud}},
            {"fcharset", {Kw::FCharset}}, {"cpg", {Kw::Cpg}},
            {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"par", {Kw::Par}}, {"sect", {Kw::Sect}}, {"page", {Kw::Page}}, {"line", {Kw::Line}},
            {"tab", {Kw::Tab}}, {"cell", {Kw::Cell}}, {"nestcell", {Kw::NestCell}},
            {"row", {Kw::Row}}, {"nestrow", {Kw::NestRow}}, {"u", {Kw::U}}, {"uc", {Kw::Uc}},
            {"pard", {Kw::Pard}}, {"ql", {Kw::Ql}}, {"qc", {Kw::Qc}}, {"qr", {Kw::Qr}},
            {"qj", {Kw::Qj}}, {"qd", {Kw::Qj}},
            {"li", {Kw::Li}}, {"ri", {Kw::Ri}}, {"fi", {Kw::Fi}}, {"sb", {Kw::Sb}}, {"sa", {Kw::Sa}},
            {"sl", {Kw::Sl}}, {"slmult", {Kw::SlMult}}, {"tx", {Kw::Tx}}, {"tqr", {Kw::Tqr}},
            {"tqc", {Kw::Tqc}}, {"tqdec", {Kw::Tqdec}}, {"keepn", {Kw::KeepN}}, {"keep", {Kw::Keep}},
            {"pagebb", {Kw::PageBb}}, {"intbl", {Kw::InTbl}}, {"itap", {Kw::Itap}},
            {"plain", {Kw::Plain}}, {"f", {Kw::F}}, {"fs", {Kw::Fs}}, {"b", {Kw::B}}, {"i", {Kw::I}},
            {"ulnone", {Kw::UlNone}}, {"strike", {Kw::Strike}}, {"striked", {Kw::Strike}},
            {"cf", {Kw::Cf}}, {"cb", {Kw::Cb}}, {"highlight", {Kw::Cb}}, {"chcbpat", {Kw::Cb}},
            {"super", {Kw::Super}}, {"sub", {Kw::Sub}}, {"nosupersub", {Kw::NoSuperSub}},
            {"up", {Kw::Up}}, {"dn", {Kw::Dn}}, {"v", {Kw::V}},
            {"loch", {Kw::Loch}}, {"hich", {Kw::Hich}}, {"dbch", {Kw::Dbch}}, {"af", {Kw::Af}},
            {"afs", {Kw::Afs}},
            {"pict", {Kw::Pict}}, {"pngblip", {Kw::PngBlip}}, {"jpegblip", {Kw::JpegBlip}},
            {"emfblip", {Kw::EmfBlip}}, {"wmetafile", {Kw::WMetafile}}, {"dibitmap", {Kw::DiBitmap}},
            {"wbitmap", {Kw::WBitmap}}, {"macpict", {Kw::MacPict}}, {"pmmetafile", {Kw::MacPict}},
            {"picw", {Kw::PicW}}, {"pich", {Kw::PicH}}, {"picwgoal", {Kw::PicWGoal}},
            {"pichgoal", {Kw::PicHGoal}}, {"picscalex", {Kw::PicScaleX}}, {"picscaley", {Kw::PicScaleY}},
            {"wbmwidthbytes", {Kw::WbmWidthBytes}}, {"wbmbitspixel", {Kw::WbmBitsPixel}},
            {"shppict", {Kw::ShpPict}}, {"nonshppict", {Kw::NonShpPict}}, {"object", {Kw::Object}},
            {"result", {Kw::Result}},
            {"shp", {Kw::Shp}}, {"shpinst", {Kw::ShpInst}}, {"shptxt", {Kw::ShpTxt}},
            {"shprslt", {Kw::ShpRslt}}, {"sp", {Kw::Sp}}, {"sn", {Kw::Sn}}, {"sv", {Kw::Sv}},
            {"do", {Kw::Do}}, {"dptxbx", {Kw::DpTxbx}}, {"dptxbxtext", {Kw::DpTxbx}},
            {"field", {Kw::Field}}, {"fldinst", {Kw::FldInst}}, {"fldrslt", {Kw::FldRslt}},
            {"trowd", {Kw::Trowd}}, {"cellx", {Kw::Cellx}}, {"clmgf", {Kw::ClMgf}}, {"clmrg", {Kw::ClMrg}},
            {"clvmgf", {Kw::ClVmgf}}, {"clvmrg", {Kw::ClVmrg}}, {"clcbpat", {Kw::ClCbPat}},
            {"clbrdrt", {Kw::ClBrdrT}}, {"clbrdrl", {Kw::ClBrdrL}}, {"clbrdrb", {Kw::ClBrdrB}},
            {"clbrdrr", {Kw::ClBrdrR}}, {"trbrdrt", {Kw::TrBrdrT}}, {"trbrdrl", {Kw::TrBrdrL}},
            {"trbrdrb", {Kw::TrBrdrB}}, {"trbrdrr", {Kw::TrBrdrR}}, {"trbrdrh", {Kw::TrBrdrH}},
            {"trbrdrv", {Kw::TrBrdrV}}, {"brdrnone", {Kw::BrdrNone}}, {"brdrw", {Kw::BrdrW}},
            {"brdrcf", {Kw::BrdrCf}}, {"trleft", {Kw::TrLeft}},
            {"brdrt", {Kw::ParaBorder}}, {"brdrl", {Kw::ParaBorder}}, {"brdrb", {Kw::ParaBorder}},
            {"brdrr", {Kw::ParaBorder}}, {"box", {Kw::ParaBorder}},
            {"listtable", {Kw::ListTable}}, {"list", {Kw::List}}, {"listid", {Kw::ListId}},
            {"listlevel", {Kw::ListLevel}}, {"levelnfc", {Kw::LevelNfc}}, {"levelnfcn", {Kw::LevelNfc}},
            {"leveltext", {Kw::LevelText}}, {"listoverridetable", {Kw::ListOverrideTable}},
            {"listoverride", {Kw::ListOverride}}, {"ls", {Kw::Ls}}, {"ilvl", {Kw::Ilvl}},
            {"listtext", {Kw::ListText}}, {"pntext", {Kw::ListText}}, {"pn", {Kw::Pn}},
            {"pnlvl", {Kw::PnLvl}}, {"pnlvlblt", {Kw::PnLvlBlt}}, {"pnlvlbody", {Kw::PnLvlBody}},
            {"pndec", {Kw::PnDec}}, {"pnucltr", {Kw::PnUcLtr}}, {"pnlcltr", {Kw::PnLcLtr}},
            {"pnucrm", {Kw::PnUcRm}}, {"pnlcrm", {Kw::PnLcRm}},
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
        // Every style of border line reads as a plain line.
        for (std::string_view style : {"brdrs", "brdrth", "brdrsh", "brdrdb", "brdrdot", "brdrdash",
                                       "brdrhair", "brdrdashsm", "brdrdashd", "brdrdashdd", "brdrtriple",
                                       "brdrinset", "brdroutset", "brdrwavy", "brdremboss", "brdrengrave"})
            t.emplace(style, Keyword{Kw::BrdrStyle});
        // Destinations whose content is not text of the document: styles, document information,
        // objects' data, separators of notes, bookmarks, revision tables.
        for (std::string_view skip :
             {"info", "stylesheet", "objdata", "themedata", "colorschememapping", "latentstyles",
              "datastore", "xmlnstbl", "rsidtbl", "generator", "filetbl", "revtbl", "private",
              "xe", "tc", "tcn", "atnid", "atnauthor", "atndate", "atnref", "atnicn",
              "bkmkstart", "bkmkend", "template", "comment", "author", "operator", "title",
              "subject", "keywords", "doccomm", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
              "aftncn", "listpicture", "background", "pgdsctbl", "userprops", "listname",
              "levelnumbers", "pntxta", "pntxtb", "picprop", "blipuid", "objclass", "objname",
              "mmathPr", "fldtype", "formfield", "datafield", "nesttableprops", "pnseclvl"})
            t.emplace(skip, Keyword{Kw::Skip});
        // Destinations that a scenario cannot hold: skipped and counted.
        const std::pair<std::string_view, Lost> counted[] = {
            {"header", Lost::Header}, {"headerl", Lost::Header}, {"headerr", Lost::Header},
            {"headerf", Lost::Header}, {"footer", Lost::Footer}, {"footerl", Lost::Footer},
            {"footerr", Lost::Footer}, {"footerf", Lost::Footer}, {"footnote", Lost::Note},
            {"annotation", Lost::Comment},
        };
        for (const auto &[word, kind] : counted)
            t.emplace(word, Keyword{Kw::SkipCounted, char16_t(kind)});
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

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Font {
    int codePage = -1;   // -1: none given, the document's code page
    QString family;
};

// The font table entry being read.
struct PendingFont {
    bool active = false;
    int number = 0;
    int charset = -1;
    int cpg = -1;
    QByteArray bytes;
    QString name;
};

struct PendingColor {
    bool given = false;
    int red = 0, green = 0, blue = 0;
};

// A picture being read: its kind, sizes and data.
struct PendingPicture {
    enum Kind { None, Png, Jpeg, Emf, Wmf, Dib, WBitmap, Other } kind = None;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int mapMode = 8, widthBytes = 0, bitsPixel = 1;
    QByteArray data;
    int nibble = -1;   // the first half of a byte whose second half has not come yet
};

struct Border {
    int width = 0;   // twips
    int color = 0;
    bool on = false;
};

struct CellDef {
    int right = 0;
    bool mergeFirst = false, merged = false, vmergeFirst = false, vmerged = false;
    int shading = 0;
    Border borders[4];   // top, left, bottom, right
};

struct RowDef {
    std::vector<CellDef> cells;
    CellDef pending;
    Border rowBorders[6];   // top, left, bottom, right, inside horizontal, inside vertical
    int left = 0;
};

struct ListLevelDef {
    int nfc = 0;
    QString text;
};

struct ListDef {
    int id = 0;
    std::vector<ListLevelDef> levels;
};

struct FieldState {
    QString instruction;
    bool resultSeen = false;
};

class Reader {
public:
    Reader(QByteArrayView rtf, QTextDocument &document)
        : tokens_(rtf), document_(document), cursor_(&document), defaultFamily_(document.defaultFont().family())
    {
        stack_.reserve(64);
    }

    void run();
    QStringList lost() const;
    // Stops reading once the document holds more than this many characters.
    void stopPast(qsizetype characters) { maxCharacters_ = characters; }
    bool stoppedPastLimit() const { return pastLimit_; }

private:
    void openGroup();
    void closeGroup();
    void endDestination(const GroupState &closing);
    void skipGroup();
    bool takeFallback(Token &t);

    void onWord(const Token &t);
    bool onDestinationWord(const Keyword &k);
    void onTextWord(const Keyword &k, const Token &t);
    void onTableWord(const Keyword &k, const Token &t);
    void onPictureWord(const Keyword &k, const Token &t);
    void onListWord(const Keyword &k, const Token &t);
    void onSymbol(char c);
    void onBytes(std::string_view bytes, bool escaped = false);
    void onUnicode(int value);

    void commitFont();
    int pendingFontCodePage() const;
    void fontBytes(std::string_view bytes, bool escaped);
    void colorBytes(std::string_view bytes);
    void pictureBytes(std::string_view bytes);
    void endPicture();
    void placePicture(const Picture &picture);
    void flushPicturePair();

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
    void finishBlock();
    void finish();

    // Tables: a row begins with its first content; its cells go into the QTextTable's cells.
    bool belongsToTable() const;
    void enterTableIfNeeded();
    void startRow();
    void fitColumns(const std::vector<int> &rights);
    void endCell();
    void endRow();
    void leaveTable();
    void mergeVertically();
    void moveToCell(int rtfCell);

    void applyList(const QTextBlock &block);
    QTextListFormat listFormat(int ls, int ilvl) const;
    bool inList() const;

    int codePage(int font);
    int resolvedFont(int font) const { return font < 0 ? defaultFont_ : font; }
    const QTextCharFormat &charFormat(const CharState &c);
    QTextBlockFormat blockFormat() const;
    std::optional<QColor> color(int index) const;
    void count(Lost kind, int n = 1) { lost_[std::size_t(kind)] += n; }

    Tokenizer tokens_;
    QTextDocument &document_;
    QTextCursor cursor_;
    QString defaultFamily_;
    std::vector<GroupState> stack_;
    GroupState st_;
    std::size_t overflow_ = 0;   // open groups beyond MaxStackDepth
    bool done_ = false;
    qsizetype maxCharacters_ = -1;
    bool pastLimit_ = false;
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
    bool cellPending_ = false;   // a nested table's cell ended: a tab goes before the next text
    QString listText_;           // \listtext: shown only when the paragraph is in no list

    PendingPicture picture_;
    std::vector<Picture> pair_;   // pictures of a \shppict / \nonshppict pair, one of them shown

    std::vector<FieldState> fields_;
    QStringList links_;

    int shapes_ = 0;
    std::vector<bool> shapeShown_;   // by shape: its text or picture was read
    std::vector<bool> shapeIsObject_;
    QTextOption::TabType tabType_ = QTextOption::LeftTab;   // of the next \tx
    bool pageBreakPending_ = false;   // \page: the next paragraph begins a page
    QString shapePropertyName_;

    // tables
    RowDef rowDef_;
    Border *border_ = nullptr;   // the border that \brdrw, \brdrcf and the styles describe
    bool rowDefPending_ = false;   // a \trowd came since the last \row
    QTextTable *table_ = nullptr;
    std::vector<int> grid_;      // the right edges of the table's columns, in twips
    int tableLeft_ = 0;
    int row_ = -1;               // the row being filled, -1 between rows
    RowDef rowInUse_;
    std::vector<int> cellColumn_;   // for each cell of the row's definition, its first column
    int cell_ = 0;               // the cell of the row being filled
    bool cellHasParagraph_ = false;
    bool pardSinceParagraph_ = false;   // a \pard since the last \par: a paragraph is begun
    // The \clvmrg cells of the table, each by its row and the left edge of its first column
    // (a column's index moves when a later row splits a column): they join the cells above
    // them once the table is whole.
    struct VerticalMerge {
        int row;
        std::optional<int> leftEdge;   // none: the table's first column
    };
    std::vector<VerticalMerge> verticalMerges_;

    // lists
    std::vector<ListDef> lists_;
    std::map<int, std::size_t> listIndex_;   // \listid → its place in lists_
    std::map<int, int> overrides_;   // \ls → \listid
    int overrideListId_ = 0;
    // A list whose last item went (a paragraph merged away) is deleted by its document: held
    // weakly, and made anew when gone or empty.
    std::map<std::pair<int, int>, QPointer<QTextList>> textLists_;

    int lost_[std::size_t(Lost::Count)] = {};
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
        case Token::Hex: onBytes(std::string_view(reinterpret_cast<const char *>(&t.byte), 1), true); break;
        case Token::Text: onBytes(t.word); break;
        case Token::Binary:
            if (st_.dest == Destination::Picture)
                picture_.data.append(t.word.data(), qsizetype(t.word.size()));
            break;
        case Token::End: break;
        }
    }
    if (!done_)
        finish();   // a truncated file: what was read
    cursor_.endEditBlock();
}

QStringList Reader::lost() const
{
    static const char *const names[][2] = {
        {"en-tête", "en-têtes"},
        {"pied de page", "pieds de page"},
        {"note de bas de page ou de fin", "notes de bas de page ou de fin"},
        {"commentaire", "commentaires"},
        {"objet incorporé sans image", "objets incorporés sans image"},
        {"image d'un format que le scénario ne lit pas", "images d'un format que le scénario ne lit pas"},
        {"champ autre qu'un lien (seul son texte affiché est gardé)",
         "champs autres que des liens (seul leur texte affiché est gardé)"},
        {"zone de texte ou forme (son texte est devenu du texte ordinaire)",
         "zones de texte ou formes (leur texte est devenu du texte ordinaire)"},
    };
    QStringList out;
    for (std::size_t k = 0; k < std::size_t(Lost::Count); ++k)
        if (const int n = lost_[k])
            out << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(names[k][n > 1 ? 1 : 0]));
    return out;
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
    const GroupState closing = std::move(st_);
    st_ = std::move(stack_.back());
    stack_.pop_back();
    if (closing.dest != st_.dest || closing.pairPart != st_.pairPart || closing.shape != st_.shape)
        endDestination(closing);
}

// What ends with the group of a destination.
void Reader::endDestination(const GroupState &closing)
{
    switch (closing.dest) {
    case Destination::Picture: endPicture(); break;
    case Destination::Pn:
        st_.para.pnLevel = closing.para.pnLevel;
        st_.para.pnStyle = closing.para.pnStyle;
        break;
    default: break;
    }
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
    if (st_.dest == Destination::Ignored || st_.dest == Destination::Upr) {
        // Inside \upr only its Unicode part, \ud, is read.
        if (k && k->kw == Kw::Ud && st_.dest == Destination::Upr)
            st_.dest = st_.beforeUpr;
        else if (starred)
            skipGroup();
        return;
    }
    if (k && onDestinationWord(*k))
        return;
    if (starred || (k && (k->kw == Kw::Skip || k->kw == Kw::SkipCounted))) {
        if (k && k->kw == Kw::SkipCounted)
            count(Lost(k->ch));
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
        } else if (k->kw == Kw::Cpg) {
            font_.cpg = t.parameter;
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
    case Destination::Picture:
        onPictureWord(*k, t);
        return;
    case Destination::ListTable:
    case Destination::ListOverrides:
    case Destination::LevelText:
        onListWord(*k, t);
        return;
    case Destination::Pn:
        switch (k->kw) {
        case Kw::PnLvlBlt: st_.para.pnLevel = 1; st_.para.pnStyle = 23; break;
        case Kw::PnLvlBody: st_.para.pnLevel = 1; if (st_.para.pnStyle == 0 || st_.para.pnStyle == 23) st_.para.pnStyle = 100; break;
        case Kw::PnLvl: st_.para.pnLevel = qint8(std::clamp(t.parameter, 1, MaxListLevels)); if (st_.para.pnStyle == 0) st_.para.pnStyle = 100; break;
        case Kw::PnDec: st_.para.pnStyle = 100; break;
        case Kw::PnUcRm: st_.para.pnStyle = 1; break;
        case Kw::PnLcRm: st_.para.pnStyle = 2; break;
        case Kw::PnUcLtr: st_.para.pnStyle = 3; break;
        case Kw::PnLcLtr: st_.para.pnStyle = 4; break;
        default: break;
        }
        return;
    case Destination::Text:
    case Destination::ListText:
        onTextWord(*k, t);
        return;
    default:
        return;
    }
}

// Words that open or steer a destination. Returns true when the word was taken.
bool Reader::onDestinationWord(const Keyword &k)
{
    switch (k.kw) {
    case Kw::Upr:
        st_.beforeUpr = st_.dest;
        st_.dest = Destination::Upr;
        return true;
    case Kw::Ud:
        return true;   // \ud outside \upr: its text is read as it comes
    case Kw::Pict:
        if (st_.dest == Destination::ShapeProperty && shapePropertyName_ != QLatin1String("pib")) {
            skipGroup();   // a fill or a texture, not what the shape shows
            return true;
        }
        picture_ = PendingPicture{};
        st_.dest = Destination::Picture;
        return true;
    case Kw::ShpPict:
        // Word's picture and its fallback for older readers: one of the pair is shown.
        flushPicturePair();
        st_.pairPart = true;
        return true;
    case Kw::NonShpPict:
        if (!pair_.empty())
            st_.pairPart = true;   // read, and compared with the picture before it
        return true;
    case Kw::Object:
        count(Lost::Object);   // taken back when its result holds a picture
        st_.shape = ++shapes_;
        shapeShown_.resize(std::size_t(shapes_) + 1);
        shapeIsObject_.resize(std::size_t(shapes_) + 1);
        shapeIsObject_.back() = true;
        return true;
    case Kw::Result:
        return true;
    case Kw::Shp:
        st_.shape = ++shapes_;
        shapeShown_.resize(std::size_t(shapes_) + 1);
        shapeIsObject_.resize(std::size_t(shapes_) + 1);
        return true;
    case Kw::ShpInst:
    case Kw::Do:
        return true;
    case Kw::Sp:
        if (st_.dest == Destination::Text || st_.dest == Destination::ShapeProperty) {
            st_.dest = Destination::ShapeProperty;
            shapePropertyName_.clear();
        }
        return true;
    case Kw::Sn:
        if (st_.dest == Destination::ShapeProperty)
            st_.dest = Destination::ShapePropertyName;
        return true;
    case Kw::Sv:
        return true;
    case Kw::ShpTxt:
    case Kw::DpTxbx:
        if (st_.dest != Destination::Text)
            return false;
        if (!st_.textBox) {
            st_.textBox = true;
            const bool shown = st_.shape > 0 && shapeShown_[std::size_t(st_.shape)];
            if (!shown)
                count(Lost::TextBox);
            if (st_.shape > 0)
                shapeShown_[std::size_t(st_.shape)] = true;
            // The box's paragraphs stand where the shape is, apart from the text around it.
            if (paraHasText_)
                endParagraph();
        }
        return true;
    case Kw::ShpRslt:
        // What older readers show for the shape: read when the shape itself showed nothing.
        if (st_.shape > 0 && shapeShown_[std::size_t(st_.shape)])
            skipGroup();
        return true;
    case Kw::Field:
        if (st_.dest != Destination::Text)
            return false;
        fields_.emplace_back();
        st_.field = int(fields_.size()) - 1;
        return true;
    case Kw::FldInst:
        if (st_.field < 0 || st_.dest != Destination::Text)
            return false;
        st_.dest = Destination::FieldInstruction;
        return true;
    case Kw::FldRslt: {
        if (st_.field < 0 || st_.dest != Destination::Text)
            return true;
        FieldState &field = fields_[std::size_t(st_.field)];
        const QString inst = field.instruction.trimmed();
        if (!field.resultSeen) {
            field.resultSeen = true;
            if (inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
                QString target;
                const qsizetype q = inst.indexOf(QLatin1Char('"'));
                if (q >= 0) {
                    const qsizetype e = inst.indexOf(QLatin1Char('"'), q + 1);
                    target = inst.mid(q + 1, e < 0 ? -1 : e - q - 1);
                } else {
                    target = inst.mid(9).trimmed().section(QLatin1Char(' '), 0, 0);
                }
                if (inst.contains(QLatin1String("\\l")) && q >= 0
                    && inst.lastIndexOf(QLatin1String("\\l"), q) >= 0)
                    target.prepend(QLatin1Char('#'));   // a place in the document
                // Tabs and line ends are no part of an address (browsers drop them too), and
                // written back they would come back as nothing.
                target.removeIf([](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; });
                replaceLoneSurrogates(target);   // as it will be written back
                if (!target.isEmpty()) {
                    links_.append(target);
                    st_.chr.link = int(links_.size());
                }
            } else if (!inst.isEmpty()) {
                count(Lost::Field);
            }
        } else if (!links_.isEmpty() && inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
            st_.chr.link = int(links_.size());
        }
        return true;
    }
    case Kw::ListTable:
        st_.dest = Destination::ListTable;
        return true;
    case Kw::ListOverrideTable:
        st_.dest = Destination::ListOverrides;
        return true;
    case Kw::ListText:
        if (st_.dest != Destination::Text)
            return false;
        st_.dest = Destination::ListText;
        listText_.clear();
        return true;
    case Kw::Pn:
        if (st_.dest != Destination::Text)
            return false;
        st_.dest = Destination::Pn;
        st_.para.pnLevel = 0;
        st_.para.pnStyle = 0;
        return true;
    case Kw::LevelText:
        if (st_.dest != Destination::ListTable)
            return false;
        st_.dest = Destination::LevelText;
        return true;
    default:
        return false;
    }
}

void Reader::onTextWord(const Keyword &k, const Token &t)
{
    CharState &c = st_.chr;
    ParaState &p = st_.para;
    if (st_.dest == Destination::ListText) {
        // The number or bullet written for readers that do not know lists: its own formatting
        // words change nothing outside it.
        if (k.kw == Kw::Tab)
            listText_ += QLatin1Char('\t');
        else if (k.kw == Kw::Char)
            listText_ += QChar(k.ch);
        return;
    }
    switch (k.kw) {
    case Kw::Par: endParagraph(); break;
    case Kw::Sect:
        if (paraHasText_)
            endParagraph();
        break;
    case Kw::Page:
        if (paraHasText_)
            endParagraph();
        pageBreakPending_ = true;   // the next paragraph begins a page
        break;
    case Kw::Line: appendChar(LineSeparator); break;
    case Kw::Tab: appendChar(u'\t'); break;
    case Kw::Char: appendChar(k.ch); break;
    case Kw::Cell:
        if (p.nesting > 1) {
            if (paraHasText_)
                cellPending_ = true;
        } else if (belongsToTable() || table_) {
            endCell();
        } else if (paraHasText_) {
            cellPending_ = true;   // a cell with no row around it reads as text and a tab
        }
        break;
    case Kw::NestCell:
        if (paraHasText_)
            cellPending_ = true;
        break;
    case Kw::Row:
        if (p.nesting > 1 || !table_) {
            cellPending_ = false;
            if (paraHasText_)
                endParagraph();
        } else {
            endRow();
        }
        break;
    case Kw::NestRow:
        cellPending_ = false;
        if (paraHasText_)
            endParagraph();
        break;
    case Kw::Pard:
        p = ParaState{};
        pardSinceParagraph_ = true;
        break;
    case Kw::Ql: p.alignment = Qt::AlignLeft; break;
    case Kw::Qc: p.alignment = Qt::AlignHCenter; break;
    case Kw::Qr: p.alignment = Qt::AlignRight; break;
    case Kw::Qj: p.alignment = Qt::AlignJustify; break;
    case Kw::Li: p.left = twips(t); break;
    case Kw::Ri: p.right = twips(t); break;
    case Kw::Fi: p.first = twips(t); break;
    case Kw::Sb: p.before = twips(t); break;
    case Kw::Sa: p.after = twips(t); break;
    case Kw::Sl: p.lineSpacing = twips(t); break;
    case Kw::SlMult: p.lineMultiple = isOn(t); break;
    case Kw::Tqr: tabType_ = QTextOption::RightTab; break;
    case Kw::Tqc: tabType_ = QTextOption::CenterTab; break;
    case Kw::Tqdec: tabType_ = QTextOption::DelimiterTab; break;
    case Kw::Tx:
        if (p.tabs.size() < std::size_t(MaxTabs))
            p.tabs.emplace_back(std::max(twips(t), 0) / 20.0, tabType_,
                                tabType_ == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
        tabType_ = QTextOption::LeftTab;
        break;
    case Kw::KeepN: p.keepNext = isOn(t); break;
    case Kw::Keep: p.keepTogether = isOn(t); break;
    case Kw::PageBb: p.pageBefore = isOn(t); break;
    case Kw::InTbl: p.inTable = isOn(t); break;
    case Kw::Itap: p.nesting = std::max(t.parameter, 0); if (p.nesting > 0) p.inTable = true; break;
    case Kw::Ls: p.ls = std::max(t.parameter, 0); break;
    case Kw::Ilvl: p.ilvl = std::clamp(t.parameter, 0, MaxListLevels - 1); break;
    case Kw::Plain: c = CharState{.link = c.link}; break;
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
    case Kw::Super: c.vertical = 1; break;
    case Kw::Sub: c.vertical = -1; break;
    case Kw::NoSuperSub: c.vertical = 0; break;
    case Kw::Up: c.vertical = isOn(t) ? 1 : 0; break;
    case Kw::Dn: c.vertical = isOn(t) ? -1 : 0; break;
    case Kw::V: c.hidden = isOn(t); break;
    case Kw::Loch:
    case Kw::Hich: c.doubleByte = false; break;
    case Kw::Dbch: c.doubleByte = true; break;
    case Kw::Af: c.associatedFont = t.hasParameter ? t.parameter : 0; break;
    case Kw::Afs:
        c.associatedHalfPoints = t.hasParameter && t.parameter > 0 ? std::clamp(t.parameter, MinHalfPoints, MaxHalfPoints) : 0;
        break;
    default:
        onTableWord(k, t);
        break;
    }
}

void Reader::onTableWord(const Keyword &k, const Token &t)
{
    CellDef &cell = rowDef_.pending;
    switch (k.kw) {
    case Kw::Trowd:
        rowDef_ = RowDef{};
        rowDefPending_ = true;
        border_ = nullptr;
        break;
    case Kw::TrLeft: rowDef_.left = twips(t); break;
    case Kw::Cellx:
        if (rowDef_.cells.size() < std::size_t(MaxColumns)) {
            // An edge that goes back is set just after the one before, which may take the last
            // edges of a row up to one twip a column past the widest page: such a row, written
            // back, reads the same.
            cell.right = t.hasParameter ? std::clamp(t.parameter, -MaxTwips, MaxTwips + MaxColumns) : 0;
            rowDef_.cells.push_back(cell);
        }
        cell = CellDef{};
        rowDefPending_ = true;
        border_ = nullptr;
        break;
    case Kw::ClMgf: cell.mergeFirst = true; break;
    case Kw::ClMrg: cell.merged = true; break;
    case Kw::ClVmgf: cell.vmergeFirst = true; break;
    case Kw::ClVmrg: cell.vmerged = true; break;
    case Kw::ClCbPat: cell.shading = index(t); break;
    case Kw::ClBrdrT: border_ = &cell.borders[0]; break;
    case Kw::ClBrdrL: border_ = &cell.borders[1]; break;
    case Kw::ClBrdrB: border_ = &cell.borders[2]; break;
    case Kw::ClBrdrR: border_ = &cell.borders[3]; break;
    case Kw::TrBrdrT: border_ = &rowDef_.rowBorders[0]; break;
    case Kw::TrBrdrL: border_ = &rowDef_.rowBorders[1]; break;
    case Kw::TrBrdrB: border_ = &rowDef_.rowBorders[2]; break;
    case Kw::TrBrdrR: border_ = &rowDef_.rowBorders[3]; break;
    case Kw::TrBrdrH: border_ = &rowDef_.rowBorders[4]; break;
    case Kw::TrBrdrV: border_ = &rowDef_.rowBorders[5]; break;
    case Kw::ParaBorder: border_ = nullptr; break;
    case Kw::BrdrStyle: if (border_) border_->on = true; break;
    case Kw::BrdrNone: if (border_) border_->on = false; break;
    case Kw::BrdrW: if (border_) border_->width = std::clamp(t.parameter, 0, 255); break;
    case Kw::BrdrCf: if (border_) border_->color = index(t); break;
    default: break;
    }
}

void Reader::onPictureWord(const Keyword &k, const Token &t)
{
    PendingPicture &p = picture_;
    const int value = t.hasParameter ? t.parameter : 0;
    switch (k.kw) {
    case Kw::PngBlip: p.kind = PendingPicture::Png; break;
    case Kw::JpegBlip: p.kind = PendingPicture::Jpeg; break;
    case Kw::EmfBlip: p.kind = PendingPicture::Emf; break;
    case Kw::WMetafile: p.kind = PendingPicture::Wmf; p.mapMode = value; break;
    case Kw::DiBitmap: p.kind = PendingPicture::Dib; break;
    case Kw::WBitmap: p.kind = PendingPicture::WBitmap; break;
    case Kw::MacPict: p.kind = PendingPicture::Other; break;
    case Kw::PicW: p.picw = std::clamp(value, 0, 1 << 20); break;
    case Kw::PicH: p.pich = std::clamp(value, 0, 1 << 20); break;
    case Kw::PicWGoal: p.goalw = std::clamp(value, 0, MaxTwips); break;
    case Kw::PicHGoal: p.goalh = std::clamp(value, 0, MaxTwips); break;
    case Kw::PicScaleX: p.scalex = std::clamp(value, 1, 1000); break;
    case Kw::PicScaleY: p.scaley = std::clamp(value, 1, 1000); break;
    case Kw::WbmWidthBytes: p.widthBytes = std::clamp(value, 0, 1 << 20); break;
    case Kw::WbmBitsPixel: p.bitsPixel = std::clamp(value, 1, 32); break;
    default: break;
    }
}

void Reader::onListWord(const Keyword &k, const Token &t)
{
    if (st_.dest == Destination::ListOverrides) {
        if (k.kw == Kw::ListOverride)
            overrideListId_ = 0;
        else if (k.kw == Kw::ListId)
            overrideListId_ = t.parameter;
        else if (k.kw == Kw::Ls)
            overrides_[t.parameter] = overrideListId_;
        return;
    }
    switch (k.kw) {
    case Kw::List:
        lists_.emplace_back();
        break;
    case Kw::ListId:
        if (!lists_.empty()) {
            lists_.back().id = t.parameter;
            listIndex_.emplace(t.parameter, lists_.size() - 1);
        }
        break;
    case Kw::ListLevel:
        if (!lists_.empty() && lists_.back().levels.size() < std::size_t(MaxListLevels))
            lists_.back().levels.emplace_back();
        break;
    case Kw::LevelNfc:
        if (!lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().nfc = t.parameter;
        break;
    default:
        break;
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

void Reader::onBytes(std::string_view bytes, bool escaped)
{
    switch (st_.dest) {
    case Destination::Text: appendBytes(bytes); break;
    case Destination::FontTable: fontBytes(bytes, escaped); break;
    case Destination::ColorTable: colorBytes(bytes); break;
    case Destination::Picture:
        if (escaped)
            picture_.data.append(bytes.data(), qsizetype(bytes.size()));
        else
            pictureBytes(bytes);
        break;
    case Destination::ListText:
        CodePage::decode(codePage(st_.chr.font), QByteArrayView(bytes.data(), qsizetype(bytes.size())), listText_);
        break;
    case Destination::LevelText:
        // The level's text begins with its length, a byte below 32: kept as it is.
        if (!lists_.empty() && !lists_.back().levels.empty()) {
            QString &text = lists_.back().levels.back().text;
            if (escaped)
                text += QChar(uchar(bytes.front()));
            else
                CodePage::decode(CodePage::Windows1252, QByteArrayView(bytes.data(), qsizetype(bytes.size())), text);
        }
        break;
    case Destination::FieldInstruction:
        if (st_.field >= 0)
            CodePage::decode(documentCodePage_, QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                             fields_[std::size_t(st_.field)].instruction);
        break;
    case Destination::ShapePropertyName:
        shapePropertyName_ += QString::fromLatin1(bytes.data(), qsizetype(bytes.size())).trimmed();
        break;
    default:
        break;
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
    if (st_.dest == Destination::ListText) {
        listText_ += QChar(c);
        return;
    }
    if (st_.dest == Destination::LevelText) {
        if (!lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().text += QChar(c);
        return;
    }
    if (st_.dest == Destination::FieldInstruction) {
        if (st_.field >= 0)
            fields_[std::size_t(st_.field)].instruction += QChar(c);
        return;
    }
    if (st_.dest != Destination::Text)
        return;
    if (c == 0x2029) {
        endParagraph();
        return;
    }
    if (codePage(st_.chr.font) == CodePage::Symbol)
        c = CodePage::symbolCharacter(c);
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
    Font f;
    f.family = font_.name.trimmed();
    if (font_.cpg > 0 && CodePage::known(font_.cpg) == font_.cpg)
        f.codePage = font_.cpg;   // a code page of its own wins over the character set
    else if (font_.charset >= 0)
        f.codePage = CodePage::forCharset(font_.charset, documentCodePage_);
    fonts_.insert(font_.number, f);
    cpFont_ = INT_MIN;
    formatFor_.reset();
}

int Reader::pendingFontCodePage() const
{
    if (font_.cpg > 0 && CodePage::known(font_.cpg) == font_.cpg && font_.cpg != CodePage::Symbol)
        return font_.cpg;
    // A symbol font's name is written in ordinary letters.
    if (font_.charset >= 0 && font_.charset != 2)
        return CodePage::forCharset(font_.charset, documentCodePage_);
    return documentCodePage_;
}

// A semicolon ends the font's name; a semicolon written as \'3b belongs to it.
void Reader::fontBytes(std::string_view bytes, bool escaped)
{
    if (!font_.active)
        return;
    if (escaped) {
        font_.bytes.append(bytes.data(), qsizetype(bytes.size()));
        return;
    }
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

// A picture's data in hex: reserved once at its full size, so that its bytes are held once.
void Reader::pictureBytes(std::string_view bytes)
{
    PendingPicture &p = picture_;
    if (p.data.isEmpty() && p.data.capacity() == 0)
        p.data.reserve((qsizetype(bytes.size()) + tokens_.hexDigitsAhead()) / 2 + 1);
    for (char ch : bytes) {
        const int v = hexValue(ch);
        if (v < 0)
            continue;
        if (p.nibble < 0) {
            p.nibble = v;
        } else {
            p.data.append(char(p.nibble * 16 + v));
            p.nibble = -1;
        }
    }
}

// A Windows device-independent bitmap, as \dibitmap holds it: the header and pixels of a BMP
// file without the file's own header.
QImage imageFromDib(const QByteArray &dib)
{
    if (dib.size() < 16)
        return {};
    const auto u32 = [&](int at) {
        return quint32(uchar(dib[at])) | quint32(uchar(dib[at + 1])) << 8 | quint32(uchar(dib[at + 2])) << 16
               | quint32(uchar(dib[at + 3])) << 24;
    };
    const quint32 headerSize = u32(0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 colors = 0;
    int bitCount = 0;
    if (headerSize == 12) {
        bitCount = uchar(dib[10]) | uchar(dib[11]) << 8;
        colors = bitCount <= 8 ? (1u << bitCount) * 3 : 0;
    } else if (headerSize >= 40) {
        bitCount = uchar(dib[14]) | uchar(dib[15]) << 8;
        const quint32 used = u32(32);
        const quint32 compression = u32(16);
        colors = (used ? used : (bitCount <= 8 ? 1u << bitCount : 0)) * 4;
        if (compression == 3 && headerSize == 40)
            colors += 12;   // the three masks of BI_BITFIELDS
    }
    if (colors > 1024 * 4)
        return {};
    QByteArray bmp("BM");
    const quint32 total = quint32(dib.size()) + 14;
    const quint32 offset = 14 + headerSize + colors;
    for (quint32 v : {total, 0u, offset})
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    bmp.append(dib);
    return QImage::fromData(bmp, "BMP");
}

// An old Windows bitmap (\wbitmap): raw rows of pixels, as wide as \wbmwidthbytes.
QImage imageFromWBitmap(const QByteArray &bits, int width, int height, int widthBytes, int bitsPixel)
{
    if (width <= 0 || height <= 0 || widthBytes <= 0 || qint64(widthBytes) * height > bits.size())
        return {};
    if (bitsPixel == 1) {
        QImage image(reinterpret_cast<const uchar *>(bits.constData()), width, height, widthBytes, QImage::Format_Mono);
        QImage copy = image.copy();
        copy.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        return copy;
    }
    if (bitsPixel == 24) {
        QImage image(reinterpret_cast<const uchar *>(bits.constData()), width, height, widthBytes, QImage::Format_BGR888);
        return image.copy();
    }
    return {};
}

void Reader::endPicture()
{
    PendingPicture p = std::move(picture_);
    picture_ = PendingPicture{};
    if (p.data.isEmpty())
        return;
    Picture pic;
    QSizeF size;
    if (p.goalw > 0 && p.goalh > 0)
        size = QSizeF(p.goalw / TwipsPerPixel, p.goalh / TwipsPerPixel);
    switch (p.kind) {
    case PendingPicture::Png:
    case PendingPicture::Jpeg: {
        // The bytes say what they are; the word before them may be wrong.
        const auto sniffed = sniffPicture(p.data);
        pic.type = sniffed == PictureType::Jpeg || (!sniffed && p.kind == PendingPicture::Jpeg)
                       ? PictureType::Jpeg : PictureType::Png;
        pic.bytes = std::move(p.data);
        // With no goal, its own size, which its header gives (not \picw, which may say otherwise).
        break;
    }
    case PendingPicture::Dib:
    case PendingPicture::WBitmap: {
        const QImage image = p.kind == PendingPicture::Dib
                                 ? imageFromDib(p.data)
                                 : imageFromWBitmap(p.data, p.picw, p.pich, p.widthBytes, p.bitsPixel);
        if (image.isNull()) {
            count(Lost::Picture);
            return;
        }
        pic = pictureFromImage(image);
        if (size.isEmpty())
            size = image.size();
        break;
    }
    case PendingPicture::Emf:
    case PendingPicture::Wmf:
        pic.type = p.kind == PendingPicture::Emf ? PictureType::Emf : PictureType::Wmf;
        pic.bytes = std::move(p.data);
        pic.nativeWidth = p.picw;
        pic.nativeHeight = p.pich;
        pic.mapMode = p.mapMode;
        if (size.isEmpty()) {
            // \picw and \pich of an EMF, and of a WMF scaled by its own extent (mapping modes 7
            // and 8), are hundredths of a millimetre; otherwise pixels.
            if (p.kind == PendingPicture::Emf || p.mapMode == 7 || p.mapMode == 8)
                size = QSizeF(p.picw * 96 / 2540.0, p.pich * 96 / 2540.0);
            else
                size = QSizeF(p.picw, p.pich);
        }
        break;
    default:
        count(Lost::Picture);   // pictures of other systems (Mac PICT, OS/2) are not shown
        return;
    }
    size = QSizeF(size.width() * p.scalex / 100.0, size.height() * p.scaley / 100.0);
    if (size.width() < 1 || size.height() < 1)
        size = QSizeF();
    pic.size = size;
    if (st_.shape > 0) {
        // The picture is shown: the object it stands for is not lost.
        const std::size_t shape = std::size_t(st_.shape);
        if (shapeIsObject_[shape] && !shapeShown_[shape])
            --lost_[std::size_t(Lost::Object)];
        shapeShown_[shape] = true;
    }
    if (st_.pairPart)
        pair_.push_back(std::move(pic));
    else
        placePicture(pic);
}

// Of a picture and its fallback, the one that shows best: a PNG or JPEG before a metafile.
void Reader::flushPicturePair()
{
    if (pair_.empty())
        return;
    std::vector<Picture> pair = std::move(pair_);
    pair_.clear();
    const Picture *best = &pair.front();
    for (const Picture &p : pair)
        if ((best->type == PictureType::Emf || best->type == PictureType::Wmf)
            && (p.type == PictureType::Png || p.type == PictureType::Jpeg))
            best = &p;
    placePicture(*best);
}

void Reader::placePicture(const Picture &picture)
{
    beginText();
    flushRun();
    cursor_.setCharFormat(charFormat(runChr_));
    insertPicture(cursor_, picture);
}

// Called before anything goes into the paragraph: a change of formatting closes the run.
void Reader::beginText()
{
    if (!pair_.empty() && !st_.pairPart)
        flushPicturePair();
    enterTableIfNeeded();
    if (!(st_.chr == runChr_)) {
        flushRun();
        runChr_ = st_.chr;
    }
    paraHasText_ = true;
    if (cellPending_) {
        cellPending_ = false;
        appendUnicode(u'\t');
    }
    if (!listText_.isEmpty()) {
        // A number written for readers that do not know lists: shown when the paragraph is in no
        // list the file defines.
        QString number = std::exchange(listText_, QString());
        if (!inList()) {
            replaceLoneSurrogates(number);   // as in the text: a half pair alone is U+FFFD
            flushBytes();
            dropHighSurrogate();
            text_ += number;
        }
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
    if (st_.dest != Destination::Text)
        return;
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
    if (text_.isEmpty())
        return;
    if (runChr_.hidden) {
        // Hidden text is kept, not shown: one object character that carries it.
        QTextCharFormat f = charFormat(runChr_);
        f.setObjectType(HiddenTextObject);
        if (cursor_.positionInBlock() > 0) {
            // Hidden text right after hidden text of the same formatting is one piece: as it
            // is written back.
            QTextCharFormat before = cursor_.charFormat();
            const QString held = before.stringProperty(HiddenText);
            before.clearProperty(HiddenText);
            if (before.objectType() == HiddenTextObject && before == f) {
                QTextCursor previous = cursor_;
                previous.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
                f.setProperty(HiddenText, held + text_);
                previous.setCharFormat(f);
                text_.clear();
                return;
            }
        }
        f.setProperty(HiddenText, text_);
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), f);
    } else {
        cursor_.insertText(text_, charFormat(runChr_));
    }
    text_.clear();
    if (maxCharacters_ >= 0 && document_.characterCount() > maxCharacters_) {
        pastLimit_ = true;
        done_ = true;
    }
}

// The paragraph's formats, its list and the number written for older readers.
void Reader::finishBlock()
{
    cursor_.setBlockFormat(blockFormat());
    if (cursor_.block().length() == 1) {
        // An empty line is as high as its font, which the mark before it holds. The first
        // paragraph of a table cell, and the one after a table, follow the mark of the cell or of
        // the table's end, which holds their format (spans, borders, the table itself): left alone.
        const int at = cursor_.block().position();
        const QChar before = at > 0 ? document_.characterAt(at - 1) : QChar(QChar::ParagraphSeparator);
        if (before == QChar::ParagraphSeparator)
            cursor_.setBlockCharFormat(charFormat(st_.chr));
    }
    applyList(cursor_.block());
    listText_.clear();
    pageBreakPending_ = false;
}

void Reader::endParagraph()
{
    if (st_.dest != Destination::Text)
        return;
    if (!pair_.empty())
        flushPicturePair();
    enterTableIfNeeded();
    if (!listText_.isEmpty() && !inList())
        beginText();
    flushRun();
    finishBlock();
    cursor_.insertBlock();
    paragraphEnded_ = true;
    paraHasText_ = false;
    cellPending_ = false;
    pardSinceParagraph_ = false;
    if (table_ && row_ >= 0)
        cellHasParagraph_ = true;
}

void Reader::finish()
{
    if (!pair_.empty())
        flushPicturePair();
    flushRun();
    if (table_ && row_ >= 0)
        endRow();
    if (table_)
        mergeVertically();
    if (!paraHasText_ && paragraphEnded_ && !table_) {
        // Every paragraph ends with \par: when nothing follows the last one, no paragraph follows.
        cursor_.deletePreviousChar();
        return;
    }
    table_ = nullptr;
    finishBlock();
}

// Tables ---------------------------------------------------------------------------------------

// Content belongs to a table when its paragraph says so (\intbl), or when a row was defined and
// not yet ended: some writers reset \intbl with \pard inside a cell.
bool Reader::belongsToTable() const
{
    if (st_.para.nesting > 1)
        return table_ != nullptr;
    return st_.para.inTable || (rowDefPending_ && !rowDef_.cells.empty()) || row_ >= 0;
}

void Reader::enterTableIfNeeded()
{
    if (st_.dest != Destination::Text)
        return;
    if (belongsToTable()) {
        if (row_ < 0) {
            flushRun();
            startRow();
        }
    } else if (table_) {
        flushRun();
        leaveTable();
    }
}

void Reader::startRow()
{
    rowInUse_ = rowDef_;
    if (rowInUse_.cells.empty()) {
        CellDef one;
        one.right = grid_.empty() ? 1440 : grid_.back();
        rowInUse_.cells.push_back(one);
    }
    // Edges that go back are set just after the one before.
    // The edges of the row's cells: a cell merged into the one before it (\clmrg) moves that
    // cell's edge, so that every edge of the grid ends some cell.
    std::vector<int> rights;
    int last = rowInUse_.left;
    for (std::size_t k = 0; k < rowInUse_.cells.size(); ++k) {
        CellDef &c = rowInUse_.cells[k];
        c.right = std::max(c.right, last + 1);
        last = c.right;
        if (c.merged && k > 0 && !rights.empty())
            rights.back() = c.right;
        else
            rights.push_back(c.right);
    }
    if (!table_) {
        if (paragraphEnded_ && !paraHasText_ && cursor_.block().length() == 1
            && cursor_.block().previous().isValid() && !cursor_.currentTable()) {
            // The table follows the paragraph before it, with no empty paragraph between.
            cursor_.deletePreviousChar();
        } else if (!paragraphEnded_ && cursor_.block().length() == 1 && cursor_.block().position() == 0) {
            // The file begins with the table: the empty paragraph before it takes the default font.
            cursor_.setBlockCharFormat(charFormat(CharState{}));
        }
        QTextTableFormat f;
        f.setBorderCollapse(true);
        f.setBorder(0);
        f.setCellSpacing(0);
        f.setCellPadding(4);
        f.setLeftMargin(std::max(0, rowInUse_.left) / TwipsPerPixel);
        f.setAlignment(Qt::AlignLeft);
        tableLeft_ = rowInUse_.left;
        grid_ = rights;
        table_ = cursor_.insertTable(1, int(grid_.size()), f);
        fitColumns(rights);   // the columns' widths
        row_ = 0;
    } else {
        fitColumns(rights);
        row_ = table_->rows();
        if (row_ >= MaxRows) {
            row_ = table_->rows() - 1;
        } else {
            table_->appendRows(1);
        }
    }
    // Each cell of the definition covers the columns between its left and right edges.
    cellColumn_.clear();
    int column = 0;
    const int columns = table_->columns();
    for (std::size_t k = 0; k < rowInUse_.cells.size(); ++k) {
        const CellDef &c = rowInUse_.cells[k];
        const int first = std::min(column, columns - 1);
        int end = first;
        while (end + 1 < columns && std::size_t(end) < grid_.size() && grid_[std::size_t(end)] < c.right)
            ++end;
        cellColumn_.push_back(first);
        if (c.merged && k > 0) {
            // \clmrg: the cell joins the one before it.
            cellColumn_.back() = cellColumn_[k - 1];
        }
        column = end + 1;
    }
    // Spans: from each cell's first column to the next cell's, the last to the table's edge
    // only when the row reaches it.
    for (std::size_t k = 0; k < cellColumn_.size(); ++k) {
        const int first = cellColumn_[k];
        std::size_t next = k + 1;
        while (next < cellColumn_.size() && cellColumn_[next] == first)
            ++next;
        int end;
        if (next < cellColumn_.size()) {
            end = cellColumn_[next] - 1;
        } else {
            end = first;
            while (end + 1 < columns && grid_[std::size_t(end)] < rowInUse_.cells.back().right)
                ++end;
        }
        if (end > first && table_->cellAt(row_, first).column() == first)
            table_->mergeCells(row_, first, 1, end - first + 1);
        k = next - 1;
    }
    // Borders and shading.
    const auto border = [&](const Border &b, const Border &row) { return b.on ? b : row; };
    for (std::size_t k = 0; k < rowInUse_.cells.size(); ++k) {
        const CellDef &c = rowInUse_.cells[k];
        QTextTableCell cell = table_->cellAt(row_, cellColumn_[k]);
        if (!cell.isValid() || cell.column() != cellColumn_[k] || (c.merged && k > 0))
            continue;
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (const auto shade = color(c.shading))
            f.setBackground(*shade);
        const Border sides[4] = {
            border(c.borders[0], rowInUse_.rowBorders[row_ == 0 ? 0 : 4]),
            border(c.borders[1], rowInUse_.rowBorders[k == 0 ? 1 : 5]),
            border(c.borders[2], rowInUse_.rowBorders[2]),
            border(c.borders[3], rowInUse_.rowBorders[k + 1 == rowInUse_.cells.size() ? 3 : 5]),
        };
        for (int s = 0; s < 4; ++s) {
            if (!sides[s].on)
                continue;
            const double w = std::max(1.0, sides[s].width / TwipsPerPixel);
            const QBrush brush(color(sides[s].color).value_or(QColor(Qt::black)));
            switch (s) {
            case 0: f.setTopBorder(w); f.setTopBorderBrush(brush); f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
            case 1: f.setLeftBorder(w); f.setLeftBorderBrush(brush); f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
            case 2: f.setBottomBorder(w); f.setBottomBorderBrush(brush); f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
            case 3: f.setRightBorder(w); f.setRightBorderBrush(brush); f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid); break;
            }
        }
        cell.setFormat(f);
    }
    cell_ = 0;
    cellHasParagraph_ = false;
    moveToCell(0);
    paragraphEnded_ = false;
}

// Makes the table's columns hold every edge of the row: a new edge splits a column, and the
// cells of earlier rows that covered it cover both halves.
void Reader::fitColumns(const std::vector<int> &rights)
{
    for (int edge : rights) {
        const auto at = std::lower_bound(grid_.begin(), grid_.end(), edge);
        if (at != grid_.end() && *at == edge)
            continue;
        if (int(grid_.size()) >= MaxColumns)
            break;
        const int i = int(at - grid_.begin());
        if (at == grid_.end()) {
            table_->appendColumns(1);   // earlier rows, shorter, end with an empty cell
        } else {
            // Column i is split: a new column after it, which cells spanning past i already
            // cover; the cells that ended at i take it too.
            table_->insertColumns(i + 1, 1);
            for (int r = 0; r < table_->rows(); ++r) {
                const QTextTableCell c = table_->cellAt(r, i);
                if (c.row() == r && c.column() + c.columnSpan() - 1 == i)
                    table_->mergeCells(r, c.column(), c.rowSpan(), c.columnSpan() + 1);
            }
        }
        grid_.insert(grid_.begin() + i, edge);
    }
    QList<QTextLength> widths;
    int left = tableLeft_;
    for (int right : grid_) {
        widths << QTextLength(QTextLength::FixedLength, std::max(1, right - left) / TwipsPerPixel);
        left = right;
    }
    QTextTableFormat f = table_->format();
    f.setColumnWidthConstraints(widths);
    table_->setFormat(f);
}

void Reader::moveToCell(int rtfCell)
{
    if (cellColumn_.empty())
        return;
    const std::size_t k = std::min<std::size_t>(std::size_t(std::max(rtfCell, 0)), cellColumn_.size() - 1);
    const QTextTableCell cell = table_->cellAt(row_, cellColumn_[k]);
    cursor_ = cell.lastCursorPosition();
    if (std::size_t(rtfCell) >= cellColumn_.size() || (rowInUse_.cells[k].merged && k > 0)
        || cell.row() != row_) {
        // Text beyond the row's cells, or of a cell merged into another: kept, after a tab.
        cellPending_ = cell.lastCursorPosition().block().length() > 1;
    }
}

void Reader::endCell()
{
    if (row_ < 0) {
        if (!belongsToTable() && !table_)
            return;
        startRow();
    }
    flushRun();
    if (!paraHasText_ && cellHasParagraph_ && !pardSinceParagraph_ && cursor_.block().length() == 1) {
        // A cell whose paragraphs end with \par: no empty paragraph after the last one. An
        // empty paragraph begun with \pard is one of the cell's.
        cursor_.deletePreviousChar();
    } else {
        finishBlock();
    }
    ++cell_;
    cellHasParagraph_ = false;
    paraHasText_ = false;
    paragraphEnded_ = false;
    moveToCell(cell_);
}

void Reader::endRow()
{
    if (row_ < 0) {
        startRow();
    }
    if (paraHasText_ || cellHasParagraph_)
        endCell();   // a row cut short: its last cell ends here
    for (std::size_t k = 0; k < rowInUse_.cells.size() && k < cellColumn_.size(); ++k) {
        if (!rowInUse_.cells[k].vmerged || row_ == 0)
            continue;
        const int column = cellColumn_[k];
        verticalMerges_.push_back({row_, column == 0 ? std::nullopt
                                                     : std::optional<int>(grid_[std::size_t(column - 1)])});
    }
    row_ = -1;
    rowDefPending_ = false;
    cellPending_ = false;
    paraHasText_ = false;
    // Until the next content, the cursor waits after the table.
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
}

void Reader::leaveTable()
{
    if (row_ >= 0)
        endRow();
    mergeVertically();
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    grid_.clear();
    paragraphEnded_ = false;
}

// Vertical merges wait for the table's last row: Qt cannot add a column to a table whose cells
// span rows (the new cells of the rows under a span land in the wrong places), and a merge can
// leave a removed cell's paragraph format on another cell of the rows it spans, so every cell's
// paragraph formats are put back afterwards.
void Reader::mergeVertically()
{
    if (verticalMerges_.empty())
        return;
    struct CellFormats {
        int row, column;
        QList<QTextBlockFormat> blocks;
    };
    std::vector<CellFormats> formats;
    for (int r = 0; r < table_->rows(); ++r) {
        for (int column = 0; column < table_->columns(); ++column) {
            const QTextTableCell cell = table_->cellAt(r, column);
            if (cell.row() != r || cell.column() != column)
                continue;
            QList<QTextBlockFormat> blocks;
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    blocks << it.currentBlock().blockFormat();
            formats.push_back({r, column, blocks});
        }
    }
    for (const VerticalMerge &m : verticalMerges_) {
        int column = 0;
        if (m.leftEdge)
            column = int(std::lower_bound(grid_.begin(), grid_.end(), *m.leftEdge) - grid_.begin()) + 1;
        if (m.row <= 0 || m.row >= table_->rows() || column >= table_->columns())
            continue;
        const QTextTableCell here = table_->cellAt(m.row, column);
        const QTextTableCell above = table_->cellAt(m.row - 1, column);
        if (here.row() != m.row || here.column() != above.column() || here.columnSpan() != above.columnSpan())
            continue;
        table_->mergeCells(above.row(), above.column(), m.row - above.row() + 1, above.columnSpan());
    }
    verticalMerges_.clear();
    for (const CellFormats &f : formats) {
        const QTextTableCell cell = table_->cellAt(f.row, f.column);
        if (cell.row() != f.row || cell.column() != f.column)
            continue;   // merged into the cell above: its paragraphs joined that one's
        qsizetype i = 0;
        for (auto it = cell.begin(); !it.atEnd() && i < f.blocks.size(); ++it) {
            if (!it.currentBlock().isValid())
                continue;
            QTextCursor(it.currentBlock()).setBlockFormat(f.blocks[i++]);
        }
    }
}

// Lists ----------------------------------------------------------------------------------------

QTextListFormat Reader::listFormat(int ls, int ilvl) const
{
    QTextListFormat f;
    f.setIndent(ilvl + 1);
    int nfc = 23;
    QString text;
    if (ls > 0) {
        const auto o = overrides_.find(ls);
        const auto found = listIndex_.find(o != overrides_.end() ? o->second : ls);
        if (found != listIndex_.end()) {
            const ListDef &l = lists_[found->second];
            if (std::size_t(ilvl) < l.levels.size()) {
                nfc = l.levels[std::size_t(ilvl)].nfc;
                text = l.levels[std::size_t(ilvl)].text;
            }
        }
    } else {
        nfc = st_.para.pnStyle == 100 ? 0 : st_.para.pnStyle;
    }
    if (ls > 0 && st_.para.pnLevel > 0)
        nfc = st_.para.pnStyle == 100 ? 0 : st_.para.pnStyle;
    switch (nfc) {
    case 1: f.setStyle(QTextListFormat::ListUpperRoman); break;
    case 2: f.setStyle(QTextListFormat::ListLowerRoman); break;
    case 3: f.setStyle(QTextListFormat::ListUpperAlpha); break;
    case 4: f.setStyle(QTextListFormat::ListLowerAlpha); break;
    case 23:
    case 255: {
        // The bullet's character: the level's text holds its length first.
        const QChar bullet = text.size() >= 2 ? text.at(1) : QChar(0x2022);
        const bool privateUse = bullet.unicode() >= 0xF020 && bullet.unicode() <= 0xF0FF;
        const char16_t b = privateUse ? CodePage::symbolCharacter(bullet.unicode()) : bullet.unicode();
        if (b == u'o' || b == 0x25E6 || b == 0x25CB)
            f.setStyle(QTextListFormat::ListCircle);
        else if (b == 0x25AA || b == 0x25A0 || bullet.unicode() == 0xF0A7 || b == 0xA7)
            f.setStyle(QTextListFormat::ListSquare);
        else
            f.setStyle(QTextListFormat::ListDisc);
        break;
    }
    default: f.setStyle(QTextListFormat::ListDecimal); break;
    }
    return f;
}

// A paragraph is in a list when its \ls names one the file defines, or by the older \pn.
bool Reader::inList() const
{
    const ParaState &p = st_.para;
    if (p.pnLevel > 0)
        return true;
    if (p.ls <= 0)
        return false;
    const auto o = overrides_.find(p.ls);
    return listIndex_.count(o != overrides_.end() ? o->second : p.ls) > 0;
}

void Reader::applyList(const QTextBlock &block)
{
    const ParaState &p = st_.para;
    if (!inList())
        return;
    const int key = p.ls > 0 && p.pnLevel == 0 ? p.ls : -1 - p.pnStyle;
    const int level = p.ls > 0 && p.pnLevel == 0 ? p.ilvl : p.pnLevel - 1;
    QPointer<QTextList> &list = textLists_[{key, level}];
    if (!list || list->count() == 0) {
        QTextCursor c(block);
        list = c.createList(listFormat(p.ls, level));
    } else {
        list->add(block);
    }
}

int Reader::codePage(int font)
{
    font = resolvedFont(font);
    if (font != cpFont_) {
        const auto it = fonts_.constFind(font);
        cpFont_ = font;
        cpValue_ = it != fonts_.cend() && it->codePage >= 0 ? it->codePage : documentCodePage_;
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
    const int fontNumber = c.doubleByte && c.associatedFont >= 0 ? c.associatedFont : resolvedFont(c.font);
    QString family;
    const auto it = fonts_.constFind(fontNumber);
    if (it != fonts_.cend())
        family = it->family;
    if (family.isEmpty())
        family = fonts_.value(defaultFont_).family;
    if (family.isEmpty())
        family = defaultFamily_;

    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    const int halfPoints = c.doubleByte && c.associatedHalfPoints > 0 ? c.associatedHalfPoints : c.halfPoints;
    f.setFontPointSize(halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const auto fg = color(c.foreground))
        f.setForeground(*fg);
    if (const auto bg = color(c.background))
        f.setBackground(*bg);
    if (c.link > 0 && c.link <= links_.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links_.at(c.link - 1));
    }
    format_ = f;
    formatFor_ = c;
    return format_;
}

QTextBlockFormat Reader::blockFormat() const
{
    const ParaState &p = st_.para;
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    const bool listed = inList();
    // A list's items are indented by their list: their own indents would count twice.
    f.setLeftMargin(listed ? 0 : p.left / 20.0);
    f.setRightMargin(p.right / 20.0);
    f.setTextIndent(listed ? 0 : p.first / 20.0);
    f.setTopMargin(p.before / 20.0);
    f.setBottomMargin(p.after / 20.0);
    if (p.lineSpacing > 0 && p.lineMultiple)
        f.setLineHeight(std::clamp(p.lineSpacing * 100.0 / 240.0, 10.0, 1000.0), QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(p.lineSpacing / 20.0, QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(-p.lineSpacing / 20.0, QTextBlockFormat::FixedHeight);
    if (!p.tabs.empty())
        f.setTabPositions(QList<QTextOption::Tab>(p.tabs.begin(), p.tabs.end()));
    if (p.keepNext)
        f.setProperty(KeepWithNext, true);
    if (p.keepTogether)
        f.setNonBreakableLines(true);
    if (p.pageBefore || pageBreakPending_)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

}  // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    return rtfStart(bytes) >= 0;
}

ReadOutcome read(const QByteArray &rtf, QTextDocument &document, qsizetype maxCharacters)
{
    const qsizetype start = rtfStart(rtf);
    if (start < 0)
        return {false, QStringLiteral("Ce fichier n'est pas un document RTF."), {}};
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);   // a load is not undone, and keeps no copy
    document.clear();
    Reader reader(QByteArrayView(rtf).sliced(start), document);
    reader.stopPast(maxCharacters);
    reader.run();
    document.setUndoRedoEnabled(undo);
    if (reader.stoppedPastLimit())
        return {false, QStringLiteral("Le texte de ce fichier dépasse %L1 caractères.").arg(maxCharacters), {}};
    return {true, {}, reader.lost()};
}

bool isOpenableLink(const QString &href)
{
    const QUrl url(href.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                             || scheme == QLatin1String("mailto"));
}

}  // namespace Rtf
