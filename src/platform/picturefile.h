#pragma once

#include <QImage>
#include <QString>

// Pictures read from files the user names (a sheet's picture, a character's portrait). Like every
// file the program reads, a picture is read only when it is a plain file (links followed), never
// waiting on a pipe, and only up to a size.
namespace PictureFile {

// Far beyond a bitmap of a sheet's picture box (a 4000 by 4000 picture of 24 bits takes 46 MiB).
constexpr qint64 MaxBytes = 64 * 1024 * 1024;

struct ReadResult {
    QImage image;    // null when the file could not be read as a picture
    QString error;   // why not, in French; empty when the picture was read
    bool ok() const { return error.isEmpty(); }
};

ReadResult read(const QString &path, qint64 maxBytes = MaxBytes);

}  // namespace PictureFile
