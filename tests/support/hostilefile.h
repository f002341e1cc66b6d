#pragma once

#include "support/deniedaccess.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// What a user may point the program at in place of one of its files.
enum class Hostile {
    Folder,       // a folder of that name
    Unreadable,   // a file this user may not read
    Garbage,      // random bytes, NULs and line ends among them
    Empty,
    Sparse,       // a file of 4 GiB and a byte, made with ftruncate: it takes no disk
    Device,       // a link to /dev/zero, which never ends
    Pipe,         // a named pipe that no one writes: opening it waits for a writer
};

inline const char *describe(Hostile h)
{
    switch (h) {
    case Hostile::Folder: return "a folder";
    case Hostile::Unreadable: return "an unreadable file";
    case Hostile::Garbage: return "binary garbage";
    case Hostile::Empty: return "an empty file";
    case Hostile::Sparse: return "a sparse file of 4 GiB";
    case Hostile::Device: return "a link to /dev/zero";
    case Hostile::Pipe: return "a named pipe";
    }
    return "";
}

constexpr qint64 SparseSize = (qint64(4) << 30) + 1;

// 64 KiB of bytes from a fixed seed.
inline QByteArray garbageBytes()
{
    std::mt19937 random(1252);
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random() & 0xFF);
    return bytes;
}

// Puts the hostile thing at path and keeps it so while it lives: an unreadable file stays
// unreadable for this thread until the object goes. `unavailable()` says why it could not be
// made; a test then skips.
class HostileFile {
public:
    HostileFile(Hostile what, const QString &path) : what_(what), path_(path)
    {
        switch (what) {
        case Hostile::Folder:
            if (!QDir().mkpath(path))
                reason_ = QStringLiteral("cannot make the folder");
            break;
        case Hostile::Unreadable:
            if (!writeBytes(path, "secret\r\n")) {
                reason_ = QStringLiteral("cannot write the file");
                break;
            }
            denied_ = std::make_unique<DeniedAccess>(path, DeniedAccess::UnreadableFile);
            reason_ = denied_->unavailable();
            break;
        case Hostile::Garbage:
            if (!writeBytes(path, garbageBytes()))
                reason_ = QStringLiteral("cannot write the file");
            break;
        case Hostile::Empty:
            if (!writeBytes(path, {}))
                reason_ = QStringLiteral("cannot write the file");
            break;
        case Hostile::Sparse: {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || !f.resize(SparseSize))
                reason_ = QStringLiteral("cannot make a sparse file: ") + f.errorString();
            break;
        }
#ifdef Q_OS_WIN
        case Hostile::Device:
        case Hostile::Pipe:
            reason_ = QStringLiteral("Windows has no device file or named pipe in a folder");
            break;
#else
        case Hostile::Device:
            if (!QFile::link(QStringLiteral("/dev/zero"), path))
                reason_ = QStringLiteral("cannot link /dev/zero");
            break;
        case Hostile::Pipe:
            if (mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
                reason_ = QStringLiteral("cannot make a named pipe");
            break;
#endif
        }
    }

    // Lets the test read the file again (an unreadable file becomes readable).
    void allowAccess() { denied_.reset(); }

    QString unavailable() const { return reason_; }

    // The thing is still there as it was made: nothing wrote over it.
    bool intact() const
    {
        const QFileInfo info(path_);
        switch (what_) {
        case Hostile::Folder: return info.isDir();
        case Hostile::Unreadable: return denied_ ? info.size() == 8 : readBytes(path_) == "secret\r\n";
        case Hostile::Garbage: return readBytes(path_) == garbageBytes();
        case Hostile::Empty: return info.isFile() && info.size() == 0;
        case Hostile::Sparse: return info.isFile() && info.size() == SparseSize;
        case Hostile::Device: return info.isSymLink() && info.symLinkTarget() == QLatin1String("/dev/zero");
        case Hostile::Pipe: {
#ifdef Q_OS_WIN
            return false;
#else
            struct stat st{};
            return stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
#endif
        }
        }
        return false;
    }

    ~HostileFile()
    {
        denied_.reset();
        if (what_ == Hostile::Folder)
            QDir(path_).removeRecursively();
        else
            QFile::remove(path_);
    }
    HostileFile(const HostileFile &) = delete;
    HostileFile &operator=(const HostileFile &) = delete;

private:
    Hostile what_;
    QString path_;
    std::unique_ptr<DeniedAccess> denied_;
    QString reason_;
};

// The most memory this process held at once since the object was made, in bytes (the peak
// resident size, reset at the start). -1 where the system does not tell.
class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        start_ = current("VmRSS:");
    }
    qint64 growth() const
    {
        const qint64 peak = current("VmHWM:");
        return peak < 0 || start_ < 0 ? -1 : peak - start_;
    }

private:
    static qint64 current(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }
    qint64 start_ = -1;
};

// Runs `read`, which may open the named pipe at `pipe`. A reader still waiting on the pipe after a
// few seconds is let go (a writer opens the pipe and closes it, so that the reader sees its end)
// so that a fault fails the test instead of hanging it. True when `read` never had to be let go.
inline bool returnsWithoutWaiting(const QString &pipe, const std::function<void()> &read)
{
#ifdef Q_OS_WIN
    Q_UNUSED(pipe);
    read();
    return true;
#else
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> letGo{false};
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        auto patience = std::chrono::seconds(10);
        while (!finished.wait_for(lock, patience, [&] { return done; })) {
            // Opening for writing without waiting succeeds only while someone waits to read.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                letGo = true;
                ::close(fd);
            }
            patience = std::chrono::seconds(1);
        }
    });
    read();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watch.join();
    return !letGo;
#endif
}
