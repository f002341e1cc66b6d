#include "platform/textfile.h"

#include "platform/filereason.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Narrows 16 code units into out when every one is a Latin-1 character that Windows-1252 keeps
// as it stands (none from 0x80 to 0x9F, none beyond 0xFF) and none is a line break (LF, VT, FF,
// CR); otherwise writes nothing and returns false.
bool narrowPlainBlock(const char16_t *p, char *out)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i zero = _mm_setzero_si128();
    const auto plain = [&](__m128i v) {
        const __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF00))), zero);
        const __m128i c1 = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFE0))), _mm_set1_epi16(0x80));
        const __m128i lineBreak = _mm_cmpeq_epi16(
            _mm_and_si128(_mm_sub_epi16(v, _mm_set1_epi16(0x0A)), _mm_set1_epi16(short(0xFFFC))), zero);
        return _mm_andnot_si128(_mm_or_si128(c1, lineBreak), latin1);
    };
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
    if (_mm_movemask_epi8(_mm_and_si128(plain(low), plain(high))) != 0xFFFF)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(low, high));
    return true;
#else
    unsigned other = 0;
    for (int k = 0; k < 16; ++k) {
        const unsigned u = p[k];
        other |= (u >> 8) | unsigned((u & 0xE0) == 0x80) | unsigned(u - 0x0A < 4);
    }
    if (other)
        return false;
    for (int k = 0; k < 16; ++k)
        out[k] = char(p[k]);
    return true;
#endif
}

// How many CR and LF bytes there are.
qsizetype countLineEnds(const char *data, qsizetype n)
{
    qsizetype count = 0;
    qsizetype i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Each CR or LF byte becomes a 1, summed into two 64-bit counts.
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(ends, _mm_set1_epi8(1)), _mm_setzero_si128()));
    }
    count = qsizetype(_mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    for (; i < n; ++i)
        count += data[i] == '\n' || data[i] == '\r';
    return count;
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
    // those bytes right where there are any, looked for 16 at a time.
    QString text = QString::fromLatin1(bytes);
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const auto &toUnicode = tables().toUnicode;
    char16_t *c = nullptr;   // the text's own units, taken only when there is something to change
    const auto put = [&](qsizetype i) {
        if (!c)
            c = reinterpret_cast<char16_t *>(text.data());
        c[i] = toUnicode[b[i]];
    };
    qsizetype i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)))));
        for (; mask; mask &= mask - 1)
            put(i + std::countr_zero(mask));
    }
#endif
    for (; i < n; ++i)
        if (b[i] - 0x80u < 0x20u)
            put(i);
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
        static const QRegularExpression runs(QStringLiteral("[\\x{0B}\\x{0C}]+"));   // not \v: in a pattern it is any vertical space, line ends included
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

QString openPlainFile(QFile &file, const QString &path)
{
    // A pipe would keep the open waiting and a device may never end: neither is opened.
    QString refusal = notAPlainFile(path);
    if (!refusal.isNull())
        return refusal;
#ifdef Q_OS_WIN
    // Windows keeps no pipe or device in a folder: the check above is enough.
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FileReason::of(file);
    return {};
#else
    // The file may have been replaced since the check: the open does not wait, and what it
    // opened is checked again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileReason::fromErrno(errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QStringLiteral("« %1 » n'est pas un fichier ordinaire.").arg(QFileInfo(path).fileName());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileReason::of(file);
    }
    return {};
#endif
}

BytesResult readAll(const QString &path, qint64 maxBytes)
{
    BytesResult result;
    QFile file;
    result.error = openPlainFile(file, path);
    if (!result.error.isNull())
        return result;
    const qint64 size = file.size();
    if (size > maxBytes) {
        result.error = QStringLiteral("Le fichier « %1 » fait %2 : c'est plus que les %3 qu'il peut faire au plus.")
                           .arg(QFileInfo(path).fileName(), describeSize(size), describeSize(maxBytes));
        return result;
    }
    // Read straight into one buffer of the file's size and one byte more, so that the end shows
    // in the next read. The file may have grown since its size was read: never more than the limit.
    QByteArray &bytes = result.bytes;
    bytes.resize(std::min(size, maxBytes) + 1);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                break;
            bytes.resize(std::min<qint64>(2 * done, maxBytes + 1));
        }
        const qint64 n = file.read(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = FileReason::of(file);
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
    result.lines = decodeLines(read.bytes);
    return result;
}

QStringList decodeLines(const QByteArray &input)
{
    // Runs of vertical tabs and form feeds become spaces first, as splitLines does; they are
    // rare, and a file without them is split as it stands.
    QByteArray cleaned;
    if (input.contains('\v') || input.contains('\f')) {
        cleaned.reserve(input.size());
        bool inRun = false;
        for (const char c : input) {
            const bool other = c == '\v' || c == '\f';
            if (!other)
                cleaned += c;
            else if (!inRun)
                cleaned += ' ';
            inRun = other;
        }
    }
    const QByteArray &bytes = cleaned.isNull() ? input : cleaned;
    const char *const data = bytes.constData();
    const qsizetype n = bytes.size();
    if (n == 0)
        return {};

    // The whole file is converted at once into one text, and every line is a piece of that text
    // rather than an allocation of its own: each holds a reference to the one block, which lives
    // as long as any line does. A line changed later is copied out by QString as any shared
    // string is. The character after each line (its CR or LF) becomes a NUL, so that every line
    // ends as a QString does.
    QString text = decode(bytes);
    char16_t *const units = reinterpret_cast<char16_t *>(text.data());
    QString::DataPointer &block = text.data_ptr();

    // Line feeds are found by memchr; a carriage return is looked for only within the line that
    // a line feed ends, so that a file of CR-ended lines is still read in one pass.
    // Room for every line first (there are no more than line ends, plus one), so that appending
    // a line never allocates: the references the lines hold are then counted in one go.
    QStringList lines;
    lines.reserve(countLineEnds(data, n) + 1);
    qsizetype start = 0;
    qsizetype lineFeed = -1;
    while (start < n) {
        if (lineFeed < start) {
            const void *found = std::memchr(data + start, '\n', size_t(n - start));
            lineFeed = found ? static_cast<const char *>(found) - data : n;
        }
        const void *cr = std::memchr(data + start, '\r', size_t(lineFeed - start));
        const qsizetype end = cr ? static_cast<const char *>(cr) - data : lineFeed;
        units[end] = u'\0';   // the line end, or the text's own terminator after the last line
        lines.append(QString(QString::DataPointer(block.d_ptr(), units + start, end - start)));
        start = end + 1;
        if (cr && start == lineFeed)
            ++start;   // CR LF
    }
    block.d_ptr()->ref_.fetchAndAddRelaxed(int(lines.size()));
    return lines;
}

bool LineEncoder::append(QStringView line)
{
    // Room for the line and its CR LF: a code unit never gives more than one byte.
    const qsizetype needed = used_ + line.size() + 2;
    if (needed > bytes_.size())
        bytes_.resize(std::max(needed, 2 * bytes_.size()));
    char *out = bytes_.data() + used_;
    const char16_t *p = line.utf16();
    const qsizetype n = line.size();

    // Blocks of Latin-1 text that is also Windows-1252 text (nothing from 0x80 to 0x9F, nothing
    // beyond 0xFF) without a line break are narrowed as they stand; a block that holds anything
    // else goes through the table, character by character.
    const Tables &t = tables();
    qsizetype i = 0;
    char *const lineStart = out;
    while (i < n) {
        if (i + 16 <= n && narrowPlainBlock(p + i, out)) {
            out += 16;
            i += 16;
            continue;
        }
        // The last units of a line of 16 or more, while each unit so far made one byte: the
        // last 16 are taken again, those already narrowed written again as they were.
        if (i + 16 > n && n >= 16 && out - lineStart == i && narrowPlainBlock(p + n - 16, out - (i - (n - 16)))) {
            out += n - i;
            break;
        }
        for (const qsizetype end = std::min<qsizetype>(i + 16, n); i < end; ++i) {
            const char16_t u = p[i];
            if (u - 0x20u < 0x60u) {   // printable ASCII, the most of any text: as it stands
                *out++ = char(u);
                continue;
            }
            if (isLineBreak(QChar(u)))
                return false;   // nothing of the line is kept: used_ has not moved
            *out++ = char(t.fromUnicode[u]);   // '?' for what the code page cannot hold
            // A character beyond the first plane is two code units and one '?'.
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
                ++i;
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    used_ = out - bytes_.data();
    return true;
}

QByteArray LineEncoder::take()
{
    bytes_.truncate(used_);
    used_ = 0;
    return std::move(bytes_);
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    // Unbuffered, so that a write cut short (a full disk) shows in the count it returns: a
    // buffered QSaveFile would commit the truncated file as if all were well.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileReason::of(file);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = FileReason::of(file);
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (!file.commit())
        return FileReason::of(file);
    return {};
}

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
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    LineEncoder encoder(size);
    for (const QString &line : lines)
        if (!encoder.append(line))
            return lineBreakRefusal(lines, QStringLiteral("La ligne"));
    return writeBytes(path, encoder.take());
}

}  // namespace TextFile
