#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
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
    // The code page is Latin-1 but for the bytes 0x80 to 0x9F: convert as Latin-1, then put
    // those bytes right where there are any.
    QString text = QString::fromLatin1(bytes);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    unsigned char apart = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        apart |= static_cast<unsigned char>((data[i] & 0xE0) == 0x80);
    if (apart) {
        const auto &toUnicode = tables().toUnicode;
        char16_t *c = reinterpret_cast<char16_t *>(text.data());
        for (const char byte : bytes) {
            const unsigned char b = static_cast<unsigned char>(byte);
            if (b - 0x80u < 0x20u)
                *c = toUnicode[b];
            ++c;
        }
    }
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
    // Text that holds nothing outside Latin-1, nor any of its characters that the code page puts
    // elsewhere, is Latin-1 itself.
    const auto *units = reinterpret_cast<const char16_t *>(text.constData());
    char16_t apart = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        apart |= char16_t((units[i] & 0xFFE0) == 0x80 || units[i] > 0xFF);
    if (!apart)
        return text.toLatin1();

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

QStringList splitLines(const QString &input)
{
    // A vertical tab or form feed, the other line breaks Windows-1252 can hold, is no line end
    // of these files, but the lines read hold no break of any kind: each run becomes a space,
    // as it would where a text is typed.
    QString cleaned;
    const bool otherBreaks = input.contains(QLatin1Char('\v')) || input.contains(QLatin1Char('\f'));
    if (otherBreaks) {
        static const QRegularExpression runs(QStringLiteral("[\\v\\f]+"));
        cleaned = QString(input).replace(runs, QStringLiteral(" "));
    }
    const QString &text = otherBreaks ? cleaned : input;
    // Line feeds are found by Qt's vectorised search; a carriage return is looked for only
    // within the line that a line feed ends.
    QStringList lines;
    const QStringView view(text);
    const qsizetype n = view.size();
    qsizetype start = 0;
    qsizetype lineFeed = -1;
    while (start < n) {
        if (lineFeed < start) {
            lineFeed = view.indexOf(u'\n', start);
            if (lineFeed < 0)
                lineFeed = n;
        }
        const qsizetype cr = view.first(lineFeed).indexOf(u'\r', start);
        const qsizetype end = cr < 0 ? lineFeed : cr;
        lines.append(view.sliced(start, end - start).toString());
        start = end + 1;
        if (cr >= 0 && start == lineFeed)
            ++start;   // CR LF
    }
    return lines;
}

QString describeSize(qint64 bytes)
{
    const QLocale french(QLocale::French, QLocale::France);
    if (bytes < 1024)
        return QStringLiteral("%1 octet%2").arg(bytes).arg(bytes > 1 ? "s" : "");
    const char *const units[] = {"Ko", "Mo", "Go", "To"};
    double size = double(bytes) / 1024;
    int unit = 0;
    while (size >= 1024 && unit < 3) {
        size /= 1024;
        ++unit;
    }
    return french.toString(size, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString notAPlainFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    if (info.isDir())
        return QStringLiteral("« %1 » est un dossier, pas un fichier.").arg(info.fileName());
    return QStringLiteral("« %1 » n'est pas un fichier ordinaire.").arg(info.fileName());
}

BytesResult readAll(const QString &path, qint64 maxBytes)
{
    BytesResult result;
    // A pipe would keep the open waiting and a device may never end: neither is opened.
    result.error = notAPlainFile(path);
    if (!result.error.isNull())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        result.error = QStringLiteral("Le fichier « %1 » fait %2 : c'est plus que les %3 qu'il peut faire au plus.")
                           .arg(QFileInfo(path).fileName(), describeSize(size), describeSize(maxBytes));
        return result;
    }
    // The file may have grown since its size was read: never more than the limit.
    result.bytes.reserve(size);
    while (result.bytes.size() <= maxBytes) {
        const QByteArray chunk = file.read(std::min<qint64>(1024 * 1024, maxBytes + 1 - result.bytes.size()));
        if (chunk.isEmpty())
            break;
        result.bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = file.errorString();
    } else if (result.bytes.size() > maxBytes) {
        result.bytes.clear();
        result.error = QStringLiteral("Le fichier « %1 » fait plus que les %2 qu'il peut faire au plus.")
                           .arg(QFileInfo(path).fileName(), describeSize(maxBytes));
    }
    return result;
}

ReadResult readLines(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    const BytesResult read = readAll(path, maxBytes);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    result.lines = splitLines(decode(read.bytes));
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

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool holdsLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

QString oneLine(const QString &text)
{
    if (!holdsLineBreak(text))
        return text;
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            if (!inBreak)
                out += QLatin1Char(' ');
            inBreak = true;
        } else {
            out += c;
            inBreak = false;
        }
    }
    return out;
}

QString lineBreakRefusal(const QStringList &values, const QString &what)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!holdsLineBreak(values.at(i)))
            continue;
        const QString shown = oneLine(values.at(i));
        return QStringLiteral("%1 n° %2 (« %3 ») contient un saut de ligne : il se lirait comme plusieurs "
                              "lignes. Rien n'a été enregistré.")
            .arg(what)
            .arg(i + 1)
            .arg(shown.size() > 40 ? shown.left(40) + QStringLiteral("…") : shown);
    }
    return {};
}

QString writeLines(const QString &path, const QStringList &lines)
{
    const QString refusal = lineBreakRefusal(lines, QStringLiteral("La ligne"));
    if (!refusal.isEmpty())
        return refusal;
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
