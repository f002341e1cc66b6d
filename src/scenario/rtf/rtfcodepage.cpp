#include "scenario/rtf/rtfcodepage.h"

#include <QStringDecoder>
#include <array>
#include <map>
#include <memory>

namespace Rtf::CodePage {

namespace {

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
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

bool isMultiByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 65001;
}

// 0 means: drop the character.
char16_t plain(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' ? c : 0;
    if (c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC)
        return 0xFFFD;
    return c;
}

struct Converter {
    const char *name = nullptr;
    bool multiByte = false;
    std::array<char16_t, 256> table{};   // single-byte code pages only
};

const Converter &converter(int codePage)
{
    static std::map<int, std::unique_ptr<Converter>> cache;
    auto &slot = cache[codePage];
    if (!slot) {
        slot = std::make_unique<Converter>();
        slot->name = nameOf(codePage);
        slot->multiByte = isMultiByte(codePage);
        if (!slot->multiByte) {
            for (int b = 0; b < 256; ++b) {
                const char byte = char(b);
                QStringDecoder decoder(slot->name, QStringDecoder::Flag::Stateless);
                const QString one = decoder(QByteArrayView(&byte, 1));
                slot->table[b] = one.size() == 1 ? plain(one.at(0).unicode()) : char16_t(0xFFFD);
            }
        }
    }
    return *slot;
}

}  // namespace

int known(int codePage)
{
    const char *name = nameOf(codePage);
    if (!name)
        return Windows1252;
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
    case 77: return known(10000);          // Mac Roman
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
    default: return Windows1252;          // ANSI (0), Symbol (2) and the rest
    }
}

void decode(int codePage, QByteArrayView bytes, QString &out)
{
    if (bytes.isEmpty())
        return;
    const Converter &c = converter(known(codePage));
    if (!c.multiByte) {
        const qsizetype start = out.size();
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
    QStringDecoder decoder(c.name, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    out.reserve(out.size() + text.size());
    for (QChar ch : text)
        if (const char16_t u = plain(ch.unicode()))
            out += QChar(u);
}

int windows1252Byte(char16_t c)
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<qint16, 0x10000>>();
        t->fill(-1);
        for (int b = 0; b < 256; ++b) {
            // The decoder's own answer, before the table drops controls and marks.
            const char byte = char(b);
            QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
            const QString one = decoder(QByteArrayView(&byte, 1));
            if (one.size() == 1 && one.at(0) != QChar::ReplacementCharacter)
                (*t)[one.at(0).unicode()] = qint16(b);
        }
        return t;
    }();
    return (*table)[c];
}

}  // namespace Rtf::CodePage
