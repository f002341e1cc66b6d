#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>

namespace {

constexpr auto CodePage = "windows-1252";

// The code page both ways, read once from Qt's own converter: the character of every byte, and
// the byte of every UTF-16 code unit that the code page holds. Converting through these tables
// gives what the converter gives, several times faster on long files.
struct Tables {
    std::array<char16_t, 256> toUnicode;
    std::array<bool, 0x10000> encodable;
    std::array<unsigned char, 0x10000> fromUnicode;
};

const Tables &tables()
{
    static const auto t = [] {
        auto tables = std::make_unique<Tables>();
        tables->encodable.fill(false);
        tables->fromUnicode.fill('?');
        for (int b = 0; b < 256; ++b) {
            QStringDecoder decoder(CodePage);
            const QString c = decoder(QByteArray(1, char(b)));
            const char16_t unit = c.size() == 1 ? c.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
            tables->toUnicode[b] = unit;
            if (unit != QChar::ReplacementCharacter) {
                tables->encodable[unit] = true;
                tables->fromUnicode[unit] = static_cast<unsigned char>(b);
            }
        }
        return tables;
    }();
    return *t;
}

const std::array<bool, 0x10000> &encodable()
{
    return tables().encodable;
}

}  // namespace

namespace TextFile {

QString decode(const QByteArray &bytes)
{
    const auto &toUnicode = tables().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = toUnicode[static_cast<unsigned char>(byte)];
    return text;
}

bool fitsCodePage(const QString &text)
{
    const auto &ok = encodable();
    for (QChar c : text)
        if (!ok[c.unicode()])
            return false;
    return true;
}

QString charactersOutsideCodePage(const QString &text)
{
    const auto &ok = encodable();
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (ok[c.unicode()])
            continue;
        // A character beyond the first plane is two code units; keep them together.
        QString one(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            one += text.at(++i);
        if (!found.contains(one))
            found += one;
    }
    return found;
}

QByteArray encode(const QString &text)
{
    const Tables &t = tables();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *const end = reinterpret_cast<const char16_t *>(text.constData()) + text.size();
    for (const char16_t *p = reinterpret_cast<const char16_t *>(text.constData()); p != end; ++p) {
        *out++ = char(t.fromUnicode[*p]);   // '?' for what the code page cannot hold
        // A character beyond the first plane is two code units and one '?'.
        if (QChar::isHighSurrogate(*p) && p + 1 != end && QChar::isLowSurrogate(p[1]))
            ++p;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    const char16_t *start = begin;
    for (const char16_t *p = begin; p != end; ++p) {
        if (*p > u'\r' || (*p != u'\r' && *p != u'\n'))
            continue;
        lines.append(QString(reinterpret_cast<const QChar *>(start), p - start));
        if (*p == u'\r' && p + 1 != end && p[1] == u'\n')
            ++p;
        start = p + 1;
    }
    if (start != end)
        lines.append(QString(reinterpret_cast<const QChar *>(start), end - start));
    return lines;
}

ReadResult readLines(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.lines = splitLines(decode(bytes));
    return result;
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    // Unbuffered, so that a write cut short (a full disk) shows in the count it returns: a
    // buffered QSaveFile would commit the truncated file as if all were well.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString writeLines(const QString &path, const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return writeBytes(path, encode(text));
}

}  // namespace TextFile
