/*
 * Reads 8-bit RTF text into UTF-16 through Qt's converters. nameOf maps a code page number to a
 * converter name. known() checks that name against Qt once per number and falls back to 1252, and
 * forCharset maps font character sets onto those numbers. decode takes one of three paths: the
 * Symbol font through SymbolTable, single-byte pages through a 256-entry table that converter()
 * builds once and caches, and multi-byte pages through a fresh decoder for each call. plain()
 * filters every path, so control characters and marks never reach the document. windows1252Byte is
 * the reverse lookup, built once from the decoder itself.
 */
#include "scenario/rtf/rtfcodepage.h"

#include <QStringDecoder>
#include <array>
#include <map>
#include <memory>

namespace Rtf::CodePage {

namespace {

// Any number not listed gives nullptr, which known() turns into 1252.
const char *nameOf(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    // The Mac code pages: those with no converter of their own read through the nearest one
    // (Mac Japanese is Shift_JIS, Mac Korean EUC-KR, Mac Chinese GB2312 and Big5, Mac Thai
    // TIS-620, Mac Icelandic and Croatian Mac Roman but for a few letters).
    case 10000: return "macintosh";
    case 10001: return "Shift_JIS";
    case 10002: return "Big5";
    case 10003: return "EUC-KR";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10008: return "GB2312";
    case 10017: return "x-mac-cyrillic";   // Ukrainian
    case 10021: return "TIS-620";
    case 10029: return "x-mac-centraleurroman";
    case 10079: return "macintosh";
    case 10081: return "x-mac-turkish";
    case 10082: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

// These pages are decoded whole by QStringDecoder. A page missing here would get a per-byte table,
// where a byte that only starts a character decodes alone to U+FFFD. The list must match the
// multi-byte names in nameOf.
bool isMultiByte(int codePage)
{
    switch (codePage) {
    case 932: case 936: case 949: case 950: case 65001:
    case 10001: case 10002: case 10003: case 10008:
        return true;
    default:
        return false;
    }
}

// 0 means: drop the character.
char16_t plain(char16_t c)
{
    // C0 controls other than tab return 0 and are dropped; CR and LF, for example, vanish from
    // decoded text.
    if (c < 0x20)
        return c == u'\t' ? c : 0;
    // U+2028, the line separator, is not in this list and passes unchanged.
    if (c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC)
        return 0xFFFD;
    return c;
}

// For a multi-byte page, name is used again by decode and the table stays all zero.
struct Converter {
    const char *name = nullptr;
    bool multiByte = false;
    std::array<char16_t, 256> table{};   // single-byte code pages only
};

const Converter &converter(int codePage)
{
    // Entries are never removed, so the returned reference stays valid for the life of the
    // process.
    static std::map<int, std::unique_ptr<Converter>> cache;
    // operator[] inserts an empty slot on the first lookup, and that slot is filled below.
    auto &slot = cache[codePage];
    if (!slot) {
        slot = std::make_unique<Converter>();
        slot->name = nameOf(codePage);
        slot->multiByte = isMultiByte(codePage);
        if (!slot->multiByte) {
            for (int b = 0; b < 256; ++b) {
                const char byte = char(b);
                // A fresh stateless decoder for each byte, so that no byte's state carries into
                // the next.
                QStringDecoder decoder(slot->name, QStringDecoder::Flag::Stateless);
                const QString one = decoder(QByteArrayView(&byte, 1));
                // A byte that decodes to nothing or to two code units stores U+FFFD. For example,
                // byte 0x0A in windows-1252 gives U+000A, which plain() turns into 0, so decode
                // drops it.
                slot->table[b] = one.size() == 1 ? plain(one.at(0).unicode()) : char16_t(0xFFFD);
            }
        }
    }
    return *slot;
}

// Bytes 0x20 to 0xFF of the Symbol font; 0 where the font has no character.
constexpr char16_t SymbolTable[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 to 0x9F hold nothing
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

}  // namespace

char16_t symbolCharacter(char16_t c)
{
    // Word's private-use form folds back to the byte: U+F041 becomes 0x41 and is read at
    // SymbolTable[33].
    const char16_t byte = c >= 0xF020 && c <= 0xF0FF ? c - 0xF000 : c;
    // Anything outside 0x20..0xFF, such as U+2022 or a control character, comes back unchanged.
    if (byte < 0x20 || byte > 0xFF)
        return c;
    const char16_t mapped = SymbolTable[byte - 0x20];
    // Holes in the table, such as 0x80..0x9F, become U+FFFD.
    return mapped ? mapped : char16_t(0xFFFD);
}

int known(int codePage)
{
    // Symbol (42) has no converter, so it is returned without a lookup.
    if (codePage == Symbol)
        return Symbol;
    const char *name = nameOf(codePage);
    if (!name)
        return Windows1252;
    // Qt's answer is cached per number, so each QStringDecoder is built only once.
    static std::map<int, bool> valid;
    auto it = valid.find(codePage);
    if (it == valid.end())
        it = valid.emplace(codePage, QStringDecoder(name).isValid()).first;
    return it->second ? codePage : Windows1252;
}

int forCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 1: return documentCodePage;      // DEFAULT_CHARSET
    case 2: return Symbol;
    case 77: return known(10000);          // Mac Roman
    case 78: return known(10001);          // Mac Japanese
    case 79: return known(10003);          // Mac Korean
    case 80: return known(10008);          // Mac Simplified Chinese
    case 81: return known(10002);          // Mac Traditional Chinese
    case 82: return known(10003);          // Mac Johab: read as Mac Korean
    case 85: return known(10006);          // Mac Greek
    case 86: return known(10081);          // Mac Turkish
    case 87: return known(10021);          // Mac Thai
    case 88: return known(10029);          // Mac Central European
    case 89: return known(10007);          // Mac Cyrillic
    case 128: return known(932);           // Japanese
    case 129: return known(949);           // Korean
    case 134: return known(936);           // Simplified Chinese
    case 136: return known(950);           // Traditional Chinese
    case 161: return known(1253);          // Greek
    case 162: return known(1254);          // Turkish
    case 163: return known(1258);          // Vietnamese
    case 177: return known(1255);          // Hebrew
    case 178: return known(1256);          // Arabic
    case 186: return known(1257);          // Baltic
    case 204: return known(1251);          // Cyrillic
    case 222: return known(874);           // Thai
    case 238: return known(1250);          // Central European
    default: return Windows1252;          // ANSI (0), Mac Hebrew and Arabic, the rest
    }
}

void decode(int codePage, QByteArrayView bytes, QString &out)
{
    // Empty input leaves out untouched.
    if (bytes.isEmpty())
        return;
    if (codePage == Symbol) {
        // Each byte gives at most one code unit.
        out.reserve(out.size() + bytes.size());
        for (char b : bytes)
            if (const char16_t u = plain(symbolCharacter(uchar(b))))
                out += QChar(u);
        return;
    }
    // known() again, so an unknown number reads as 1252 and converter() only ever sees a checked
    // number.
    const Converter &c = converter(known(codePage));
    if (!c.multiByte) {
        const qsizetype start = out.size();
        // The string grows to its upper bound of one unit per byte and is shrunk at the end. With
        // five bytes, one of them a control, out grows by 5 and then shrinks by 1.
        out.resize(start + bytes.size());
        QChar *dst = out.data() + start;
        for (char b : bytes) {
            const char16_t u = c.table[uchar(b)];
            if (u)
                *dst++ = QChar(u);
        }
        out.resize(dst - out.constData());
        return;
    }
    // The decoder keeps no state between calls, so the bytes of one character must arrive in a
    // single call.
    QStringDecoder decoder(c.name, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    out.reserve(out.size() + text.size());
    // This output has no prepared table, so plain() filters it character by character.
    for (QChar ch : text)
        if (const char16_t u = plain(ch.unicode()))
            out += QChar(u);
}

int windows1252Byte(char16_t c)
{
    // 65536 entries, one for each UTF-16 code unit, built on first use and kept on the heap. -1
    // marks a unit that has no byte.
    static const auto table = [] {
        auto t = std::make_unique<std::array<qint16, 0x10000>>();
        t->fill(-1);
        for (int b = 0; b < 256; ++b) {
            // The decoder's own answer, before the table drops controls and marks.
            const char byte = char(b);
            QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
            const QString one = decoder(QByteArrayView(&byte, 1));
            // plain() is not applied, so controls keep their bytes: windows1252Byte(u'\t') returns
            // 9.
            if (one.size() == 1 && one.at(0) != QChar::ReplacementCharacter)
                (*t)[one.at(0).unicode()] = qint16(b);
        }
        return t;
    }();
    // Every char16_t value indexes inside the table.
    return (*table)[c];
}

}  // namespace Rtf::CodePage
