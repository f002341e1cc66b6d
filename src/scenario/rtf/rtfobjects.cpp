#include "scenario/rtf/rtfobjects.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <atomic>

namespace Rtf {

namespace {

// Names unique within the process, so that pictures pasted from one scenario into another
// never take the name of one already there.
QString newPictureName()
{
    static std::atomic<quint64> serial{0};
    return QStringLiteral("rtfpict:%1").arg(++serial);
}

bool isMetafile(PictureType t) { return t == PictureType::Emf || t == PictureType::Wmf; }

// What a metafile shows: a grey frame of its size, the inside left clear. One byte per pixel,
// and no larger than a page.
QImage framedBox(QSizeF size)
{
    const int w = std::clamp(qRound(size.width()), 2, 1600);
    const int h = std::clamp(qRound(size.height()), 2, 1600);
    QImage box(w, h, QImage::Format_Indexed8);
    box.setColorTable({qRgba(0, 0, 0, 0), qRgb(128, 128, 128)});
    box.fill(0);
    for (int x = 0; x < w; ++x) {
        box.setPixel(x, 0, 1);
        box.setPixel(x, h - 1, 1);
    }
    for (int y = 0; y < h; ++y) {
        box.setPixel(0, y, 1);
        box.setPixel(w - 1, y, 1);
    }
    return box;
}

QVariant shownResource(const Picture &p)
{
    if (isMetafile(p.type))
        return framedBox(p.size);
    return p.bytes;   // shared, not copied: Qt decodes the bytes when it paints them
}

}  // namespace

std::optional<PictureType> sniffPicture(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureType::Png;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return PictureType::Jpeg;
    if (bytes.size() >= 44 && bytes.startsWith(QByteArrayView("\x01\0\0\0", 4)) && bytes.mid(40, 4) == " EMF")
        return PictureType::Emf;
    if (bytes.startsWith("\xD7\xCD\xC6\x9A") || bytes.startsWith(QByteArrayView("\x01\0\x09\0", 4))
        || bytes.startsWith(QByteArrayView("\x02\0\x09\0", 4)))
        return PictureType::Wmf;
    return std::nullopt;
}

void insertPicture(QTextCursor &cursor, const Picture &picture)
{
    QTextImageFormat f;
    f.merge(cursor.charFormat());
    const QString name = newPictureName();
    f.setName(name);
    QSizeF size = picture.size;
    if (size.isEmpty() && !isMetafile(picture.type)) {
        // Its own size, from its header: the picture is not decoded here.
        QByteArray bytes = picture.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        size = QImageReader(&buffer).size();
    }
    // No picture is shown larger than a page is wide, 22 inches: a larger one, as a header may
    // claim, is made to fit, keeping its proportions.
    constexpr double MaxSide = 2112;
    if (size.width() > MaxSide || size.height() > MaxSide)
        size.scale(MaxSide, MaxSide, Qt::KeepAspectRatio);
    if (size.width() >= 0.5 && size.height() >= 0.5) {
        f.setWidth(size.width());
        f.setHeight(size.height());
    } else {
        size = QSizeF();
    }
    f.setProperty(PictureBytes, picture.bytes);
    f.setProperty(PictureKind, int(picture.type));
    if (isMetafile(picture.type)) {
        f.setProperty(PictureNativeWidth, picture.nativeWidth);
        f.setProperty(PictureNativeHeight, picture.nativeHeight);
        f.setProperty(PictureMapMode, picture.mapMode);
    }
    Picture shown = picture;
    shown.size = size;
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), shownResource(shown));
    cursor.insertImage(f);
}

Picture pictureFromImage(const QImage &image)
{
    Picture p;
    p.type = PictureType::Png;
    QBuffer buffer(&p.bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    p.size = image.size();
    return p;
}

void restorePictureResources(QTextDocument &document)
{
    const QList<QTextFormat> formats = document.allFormats();
    for (const QTextFormat &format : formats) {
        if (!format.isImageFormat() || !format.hasProperty(PictureBytes))
            continue;
        const QTextImageFormat image = format.toImageFormat();
        const QUrl url(image.name());
        if (document.resource(QTextDocument::ImageResource, url).isValid())
            continue;
        Picture p;
        p.type = PictureType(image.intProperty(PictureKind));
        p.bytes = image.property(PictureBytes).toByteArray();
        p.size = QSizeF(image.width(), image.height());
        document.addResource(QTextDocument::ImageResource, url, shownResource(p));
    }
}

std::optional<Picture> pictureOf(const QTextDocument &document, const QTextImageFormat &format)
{
    Picture p;
    p.size = QSizeF(format.width(), format.height());
    if (format.hasProperty(PictureBytes)) {
        p.bytes = format.property(PictureBytes).toByteArray();
        const int kind = format.intProperty(PictureKind);
        p.type = kind >= 1 && kind <= 4 ? PictureType(kind) : sniffPicture(p.bytes).value_or(PictureType::Png);
        p.nativeWidth = format.intProperty(PictureNativeWidth);
        p.nativeHeight = format.intProperty(PictureNativeHeight);
        p.mapMode = format.hasProperty(PictureMapMode) ? format.intProperty(PictureMapMode) : 8;
        return p;
    }
    // A picture that came in some other way (HTML, a drop): what the document shows, as PNG.
    const QVariant shown = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    if (shown.userType() == QMetaType::QImage)
        image = shown.value<QImage>();
    else if (shown.userType() == QMetaType::QPixmap)
        image = shown.value<QPixmap>().toImage();
    else if (shown.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = shown.toByteArray();
        if (const auto type = sniffPicture(bytes); type == PictureType::Png || type == PictureType::Jpeg) {
            p.type = *type;
            p.bytes = bytes;
        } else {
            image = QImage::fromData(bytes);
        }
    }
    if (p.bytes.isEmpty()) {
        if (image.isNull())
            return std::nullopt;
        const QSizeF size = p.size;
        p = pictureFromImage(image);
        if (!size.isEmpty())
            p.size = size;
    }
    return p;
}

}  // namespace Rtf
