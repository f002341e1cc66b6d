#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

constexpr auto CodePage = "windows-1252";

// Which UTF-16 code units the code page can hold, read once from Qt's own decoder.
const std::array<bool, 0x10000> &encodable()
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<bool, 0x10000>>();
        t->fill(false);
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QStringDecoder decoder(CodePage);
        const QString chars = decoder(all);
        for (QChar c : chars)
            if (c != QChar::ReplacementCharacter)
                (*t)[c.unicode()] = true;
        return t;
    }();
    return *table;
}

}  // namespace

namespace TextFile {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder(CodePage);
    return decoder(bytes);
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
    QString safe;
    const QString *source = &text;
    if (!fitsCodePage(text)) {
        const auto &ok = encodable();
        safe.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (ok[c.unicode()]) {
                safe += c;
            } else {
                safe += QLatin1Char('?');
                if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                    ++i;
            }
        }
        source = &safe;
    }
    QStringEncoder encoder(CodePage);
    return encoder(*source);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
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
