#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QTextFormat>
#include <optional>

class QImage;
class QTextCursor;
class QTextDocument;

// What a scenario holds beyond formatted text, as the RTF reader puts it into a QTextDocument
// and the writer takes it out: pictures with the bytes they were read with, hidden text, and the
// paragraph properties that Qt has no word for.
namespace Rtf {

// Properties of formats that only this reader and writer use.
enum Property {
    PictureBytes = QTextFormat::UserProperty + 0x5200,   // QByteArray: the picture as the file held it
    PictureKind,        // int, PictureType
    PictureNativeWidth,   // int: \picw, for a metafile (its own units)
    PictureNativeHeight,  // int: \pich
    PictureMapMode,     // int: the mapping mode of a Windows metafile (\wmetafileN)
    HiddenText,         // QString: the text of a hidden run (\v)
    KeepWithNext,       // bool, on a block: \keepn
};

// Hidden text sits in the document as one object character that shows nothing.
constexpr int HiddenTextObject = QTextFormat::UserObject + 0x52;

enum class PictureType : int { Png = 1, Jpeg = 2, Emf = 3, Wmf = 4 };

// A picture's format with its bytes: the name under which the document holds what it shows, its
// size on screen in pixels, and the bytes kept to be written back unchanged.
struct Picture {
    PictureType type = PictureType::Png;
    QByteArray bytes;
    QSizeF size;            // pixels at 96 dots per inch; empty: the picture's own size
    int nativeWidth = 0;    // metafiles: \picw and \pich as read
    int nativeHeight = 0;
    int mapMode = 8;        // Windows metafiles: \wmetafileN
};

// Inserts the picture at the cursor with the cursor's character format, and gives the document
// what it shows: PNG and JPEG bytes are the document's image resource themselves (held once,
// decoded when painted); a metafile shows as a framed box of its size.
void insertPicture(QTextCursor &cursor, const Picture &picture);

// A picture from a QImage (a pasted one): stored as PNG.
Picture pictureFromImage(const QImage &image);

// After pictures were inserted from another document (a pasted fragment), gives the document the
// resources they show, from the bytes their formats carry.
void restorePictureResources(QTextDocument &document);

// The picture an image format of the document carries, if it was read or pasted; otherwise the
// image the document shows for it encoded as PNG; nothing when there is neither.
std::optional<Picture> pictureOf(const QTextDocument &document, const QTextImageFormat &format);

// The type of picture the bytes hold, judged by their first bytes.
std::optional<PictureType> sniffPicture(const QByteArray &bytes);

}  // namespace Rtf
