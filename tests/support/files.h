#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of a file, or "<unreadable>" when it cannot be read (so that a missing file never
// passes for an empty one).
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes the bytes as they are, replacing the file; false when it could not be written.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The line given, the number of times given.
inline QByteArray repeat(const char *line, int times)
{
    QByteArray b;
    for (int i = 0; i < times; ++i)
        b += line;
    return b;
}

// The .fdp file of a never-edited sheet: fourteen empty values, the thirteen virtues at 10,
// empty values up to the 162nd, then the picture, font and colour.
inline const QByteArray NewSheetBytes =
    repeat("\r\n", 14) + repeat("10\r\n", 13) + repeat("\r\n", 135) + "Label5\r\nArial\r\n0\r\n";
