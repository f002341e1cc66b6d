/*
 * Reads a picture by first taking the file's bytes through TextFile's bounded reading, then
 * decoding them in memory; each failure leaves a French reason and a null image.
 */
#include "platform/picturefile.h"

#include "platform/textfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace PictureFile {

ReadResult read(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("Aucune image n'est nommée.");
        return result;
    }
    TextFile::BytesResult bytes = TextFile::readAll(path, maxBytes);
    if (!bytes.ok()) {
        result.error = bytes.error;
        return result;
    }
    // The format is found from the bytes, whatever the file's name says.
    QBuffer buffer(&bytes.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.read(&result.image)) {
        // Cleared so that a decoding failure never hands back part of an image.
        result.image = QImage();
        result.error = QStringLiteral("« %1 » n'est pas une image lisible.").arg(QFileInfo(path).fileName());
    }
    return result;
}

}  // namespace PictureFile
