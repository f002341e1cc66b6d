#include "sheet/fdpfile.h"

#include "platform/textfile.h"

#include <QFile>


namespace FdpFile {

std::optional<int> colourFromLine(const QString &line)
{
    bool ok = false;
    const qlonglong n = line.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return std::nullopt;
    return int(n);
}

ReadResult parse(const QByteArray &bytes)
{
    ReadResult result;
    QStringList lines = TextFile::splitLines(TextFile::decode(bytes));
    if (lines.size() > FicheDePerso::Count)
        lines.resize(FicheDePerso::Count);
    if (lines.size() == FicheDePerso::Count) {
        result.colour = colourFromLine(lines.constLast());
        if (!result.colour)
            lines.removeLast();   // not a colour: reading stopped there
    }
    result.lines = std::move(lines);
    return result;
}

ReadResult read(const QString &path)
{
    ReadResult failed;
    // A pipe would keep the open waiting and a device may never end: neither is read.
    failed.error = TextFile::notAPlainFile(path);
    if (!failed.error.isEmpty())
        return failed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed.error = file.errorString();
        return failed;
    }
    // Only the first 165 lines count; a huge file is read no further than it takes to find them,
    // nor further than MaxBytes, where reading stops after the last whole line.
    QByteArray bytes;
    qsizetype lineEnds = 0;
    bool endsWithCr = false;   // the bytes read so far end with a CR, whose LF may come next
    while (!file.atEnd() && lineEnds <= FicheDePerso::Count) {
        if (bytes.size() >= MaxBytes) {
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
        failed.error = file.errorString();
        return failed;
    }
    return parse(bytes);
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
