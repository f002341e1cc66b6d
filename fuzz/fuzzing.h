#pragma once

// What the fuzz targets share: turning libFuzzer's bytes into a QByteArray, stopping with a
// message shown beside the input that caused it, and a scratch folder for the readers and
// writers that take a path. The folder is in memory (/dev/shm) where there is one: the writers
// flush every file they save to disk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzzing {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

[[noreturn]] inline void fail(const char *what, const QString &first = {}, const QString &second = {})
{
    std::fprintf(stderr, "%s\n", what);
    if (!first.isEmpty() || !second.isEmpty())
        std::fprintf(stderr, "--- first reading:\n%s\n--- after writing and reading again:\n%s\n",
                     first.toUtf8().constData(), second.toUtf8().constData());
    std::abort();
}

// A GUI application without a display, for the targets that lay out text (fonts need one); it
// lives as long as the process.
inline void startGuiApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// A file name in a folder that lives as long as the process and is removed at its end.
inline QString scratchFile(const QString &name)
{
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/torvale-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/torvale-fuzz-XXXXXX"));
    if (!folder.isValid())
        fail("no scratch folder");
    return folder.filePath(name);
}

// Puts the bytes as they are into the file, replacing it.
inline void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("the scratch file cannot be written", path);
}

// A list of texts, one a line, for the messages.
inline QString shown(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += QLatin1Char('[') + l + QStringLiteral("]\n");
    return out;
}

}  // namespace Fuzzing
