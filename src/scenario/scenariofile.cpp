/*
 * Fills a QTextDocument from any file and saves one as RTF. load reads at most MaxBytes, then
 * takes the RTF path when the bytes look like RTF and the plain-text path otherwise; the character
 * limit is checked on both. On the plain-text path the text is decoded and its line ends made
 * uniform by plainText before the size check, so the document is touched only once the text fits.
 * save hands the RTF bytes to TextFile::writeBytes and returns its reason, or an empty string.
 */
#include "scenario/scenariofile.h"

#include "platform/textfile.h"
#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>

namespace ScenarioFile {

namespace {

QString plainText(const QByteArray &bytes)
{
    // Any invalid UTF-8 sets hasError, and the whole file is then decoded again by
    // TextFile::decode; the leading U+FEFF is dropped only on the UTF-8 path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = TextFile::decode(bytes);
    else if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // A QTextDocument ends a paragraph at CR and at LF alike: CR LF would make two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

LoadOutcome load(const QString &path, QTextDocument &document)
{
    const TextFile::BytesResult read = TextFile::readAll(path, MaxBytes);
    if (!read.ok())
        return {false, read.error, {}};
    const QByteArray &bytes = read.bytes;

    const QString tooLong = QStringLiteral("Son texte dépasse %L1 caractères : il ne s'ouvrirait qu'après de longues "
                                           "minutes. Découpez-le en plusieurs fichiers.")
                                .arg(MaxCharacters);
    if (Rtf::looksLikeRtf(bytes)) {
        const Rtf::ReadOutcome rtf = Rtf::read(bytes, document, MaxCharacters);
        // A failed read whose document already holds more than MaxCharacters is reported as too
        // long in place of the reader's own error.
        if (!rtf.ok && document.characterCount() > MaxCharacters)
            return {false, tooLong, {}, true};
        return {rtf.ok, rtf.error, rtf.lost, true};
    }
    const QString text = plainText(bytes);
    if (text.size() > MaxCharacters)
        return {false, tooLong, {}, false};
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(text);
    document.setUndoRedoEnabled(undo);
    return {true, {}, {}, false};
}

QString save(const QString &path, const QTextDocument &document)
{
    return TextFile::writeBytes(path, Rtf::write(document));
}

}  // namespace ScenarioFile
