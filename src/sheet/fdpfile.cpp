#include "sheet/fdpfile.h"

#include "platform/filereason.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QStringDecoder>


namespace FdpFile {

std::optional<int> colourFromLine(const QString &line)
{
    // Written as a plain whole number; read leniently, as other programs and hands write it:
    // blanks around it, a decimal point or comma, an exponent, or "&H" hexadecimal.
    const QString t = line.trimmed();
    double value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString hex = t.mid(2);
        if (hex.endsWith(QLatin1Char('&')))
            hex.chop(1);
        bool ok = false;
        const qlonglong n = hex.toLongLong(&ok, 16);
        if (!ok || hex.isEmpty() || !hex.at(0).isLetterOrNumber())
            return std::nullopt;
        value = double(n);
    } else {
        const std::optional<double> number = Numbers::wholeTextNumber(t);
        if (!number)
            return std::nullopt;
        value = *number;
    }
    const double rounded = std::floor(value + 0.5);
    if (!(rounded >= 0 && rounded <= 0xFFFFFF))
        return std::nullopt;
    return int(rounded);
}

namespace {

// Windows-1252 is the sheet file's code page, but a file written by another program may be
// UTF-8: bytes beyond ASCII that form valid UTF-8 are taken as UTF-8 (such a sequence is most
// unlikely in Windows-1252 text).
std::optional<QString> asUtf8(const QByteArray &bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return std::nullopt;
    // Judged on whole lines: reading may have stopped inside a character of the last one.
    const qsizetype whole = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1;
    QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString head = check(QByteArrayView(bytes).first(whole > 0 ? whole : bytes.size()));
    if (check.hasError() || std::all_of(head.begin(), head.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Where the text after the given number of line ends begins (CR LF counted as one end).
qsizetype afterLines(const QByteArray &bytes, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype ends = 0; i < bytes.size() && ends < count; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++ends;
    }
    return i;
}

}  // namespace

ReadResult parse(const QByteArray &bytes)
{
    ReadResult result;
    QStringList lines;
    if (const std::optional<QString> text = asUtf8(bytes)) {
        lines = TextFile::splitLines(*text);
        result.utf8 = true;
    } else {
        lines = TextFile::decodeLines(bytes);
    }
    if (lines.size() > FicheDePerso::Count) {
        result.extraLines = std::any_of(lines.begin() + FicheDePerso::Count, lines.end(),
                                        [](const QString &line) { return !line.trimmed().isEmpty(); });
        lines.resize(FicheDePerso::Count);
    }
    if (lines.size() == FicheDePerso::Count) {
        result.colour = colourFromLine(lines.constLast());
        if (!result.colour) {
            result.badColourLine = true;
            result.colourLine = lines.takeLast();   // not a colour: reading stopped there
        }
    }
    result.lines = std::move(lines);
    return result;
}

QString ReadResult::shortfall() const
{
    if (complete())
        return {};
    if (!error.isEmpty())
        return QStringLiteral("le fichier n'a pas pu être lu (%1)").arg(error);
    if (badColourLine)
        return QStringLiteral("sa ligne 165, « %1 », n'est pas un numéro de couleur")
            .arg(colourLine.left(40));
    if (extraLines)
        return QStringLiteral("il a plus de 165 lignes : une fiche en a 165, et ce qui suit sa ligne 165 a été ignoré");
    if (cutAtSize >= 0)
        return QStringLiteral("il fait %1 et n'a pas 165 lignes dans ses %2 premiers : ce n'est pas une fiche")
            .arg(TextFile::describeSize(cutAtSize), TextFile::describeSize(MaxBytes));
    if (lines.isEmpty())
        return QStringLiteral("le fichier est vide");
    return lines.size() == 1 ? QStringLiteral("le fichier s'arrête après sa première ligne")
                             : QStringLiteral("le fichier s'arrête après %1 lignes").arg(lines.size());
}

ReadResult read(const QString &path)
{
    ReadResult failed;
    // A pipe would keep the open waiting and a device may never end: neither is read.
    QFile file;
    failed.error = TextFile::openPlainFile(file, path);
    if (!failed.error.isEmpty())
        return failed;
    // Only the first 165 lines are values; a huge file is read no further than it takes to find
    // them and to see whether any text follows them, nor further than MaxBytes, where reading
    // stops after the last whole line.
    QByteArray bytes;
    qsizetype lineEnds = 0;
    bool endsWithCr = false;   // the bytes read so far end with a CR, whose LF may come next
    qsizetype blankFrom = -1;  // after line 165: bytes before this one are all blank
    bool cut = false;
    const auto textAfterLastLine = [&] {
        if (lineEnds <= FicheDePerso::Count)
            return false;
        if (blankFrom < 0)
            blankFrom = afterLines(bytes, FicheDePerso::Count);
        for (; blankFrom < bytes.size(); ++blankFrom) {
            if (!isBlank(bytes[blankFrom]))
                return true;
        }
        return false;
    };
    while (!file.atEnd() && !textAfterLastLine()) {
        if (bytes.size() >= MaxBytes) {
            cut = lineEnds < FicheDePerso::Count;
            bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
            break;
        }
        const QByteArray chunk = file.read(std::min<qint64>(64 * 1024, MaxBytes - bytes.size()));
        if (chunk.isEmpty())
            break;
        // Every LF, every CR that no LF follows; a CR LF split between two chunks is one.
        lineEnds += chunk.count('\n') + chunk.count('\r') - chunk.count(QByteArrayView("\r\n"));
        if (endsWithCr && chunk.startsWith('\n'))
            --lineEnds;
        endsWithCr = chunk.endsWith('\r');
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        failed.error = FileReason::of(file);
        return failed;
    }
    ReadResult result = parse(bytes);
    if (cut && !result.complete())
        result.cutAtSize = file.size();
    return result;
}

QByteArray bytes(const FicheDePerso::Record &record)
{
    QStringList lines;
    lines.reserve(FicheDePerso::Count);
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        lines << record[n];
    QString text = lines.join(QLatin1String("\r\n"));
    text += QLatin1String("\r\n");
    return TextFile::encode(text);
}

QString write(const QString &path, const FicheDePerso::Record &record)
{
    // One value a line: a value holding a line break would shift every value after it.
    QStringList values;
    values.reserve(FicheDePerso::Count);
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        values << record[n];
    const QString refusal = TextFile::lineBreakRefusal(values, QStringLiteral("La valeur"));
    if (!refusal.isEmpty())
        return refusal;
    return TextFile::writeBytes(path, bytes(record));
}

QList<LossyValue> lossyValues(const FicheDePerso::Record &record)
{
    QList<LossyValue> found;
    for (int n = 1; n <= FicheDePerso::Count; ++n) {
        const QString lost = TextFile::charactersOutsideCodePage(record[n]);
        if (!lost.isEmpty())
            found.append({n, lost});
    }
    return found;
}

}  // namespace FdpFile
