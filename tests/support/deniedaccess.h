#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
// Windows: rights are access control lists, and Wine, where the Windows build is tested, keeps
// none; a denied access cannot be made there, and the tests that need one skip.
class DeniedAccess {
public:
    enum What { ReadOnlyFolder, UnreadableFile };
    DeniedAccess(const QString &, What) {}
    QString unavailable() const
    {
        return QStringLiteral("file rights cannot be taken away here (Windows)");
    }
};
#else
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a folder read-only or a file unreadable for the file operations of this thread, for
// the life of the object, so that they fail as they would for a user without the rights. Rights
// taken away with chmod stop no one who runs as root (the tests do, in CI too); so when the
// process runs as root, this thread also acts as an unprivileged user (its file-system user and
// group ids only: root's override of file rights goes with them). The folders above must be open
// to others; the test's own temporary folder is opened for the purpose.
class DeniedAccess {
public:
    enum What { ReadOnlyFolder, UnreadableFile };

    DeniedAccess(const QString &path, What what) : path_(QFile::encodeName(path))
    {
        struct stat st{};
        if (stat(path_.constData(), &st) != 0) {
            reason_ = QStringLiteral("cannot stat %1").arg(path);
            return;
        }
        mode_ = st.st_mode & 07777;
        const mode_t denied = what == ReadOnlyFolder ? mode_t(0555) : mode_t(0);
        if (chmod(path_.constData(), denied) != 0) {
            reason_ = QStringLiteral("cannot chmod %1").arg(path);
            return;
        }
        changedMode_ = true;
        if (geteuid() == 0 && !actAsAnotherUser(path))
            return;
        // Prove that the denial holds before a test relies on it.
        const QByteArray probe = path_ + "/.probe";
        const int fd = what == ReadOnlyFolder ? ::open(probe.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644)
                                              : ::open(path_.constData(), O_RDONLY);
        if (fd >= 0) {
            ::close(fd);
            if (what == ReadOnlyFolder)
                ::unlink(probe.constData());
            reason_ = QStringLiteral("the access to %1 is not denied").arg(path);
        }
    }

private:
    bool actAsAnotherUser(const QString &path)
    {
        // Every folder above must let the other user through.
        for (QDir up = QFileInfo(path).absoluteDir(); !up.isRoot(); up.cdUp()) {
            const QByteArray folder = QFile::encodeName(up.absolutePath());
            struct stat fs{};
            if (stat(folder.constData(), &fs) == 0 && (fs.st_mode & 0001) == 0) {
                chmod(folder.constData(), (fs.st_mode & 07777) | 0001);
                opened_.append({folder, mode_t(fs.st_mode & 07777)});
            }
        }
        setfsgid(Nobody);
        setfsuid(Nobody);
        if (setfsuid(-1) != Nobody) {
            setfsgid(0);
            reason_ = QStringLiteral("this process runs as root and may not act as another user (setfsuid)");
            return false;
        }
        asOther_ = true;
        return true;
    }

public:
    ~DeniedAccess()
    {
        if (asOther_) {
            setfsuid(0);
            setfsgid(0);
        }
        if (changedMode_)
            chmod(path_.constData(), mode_);
        for (const auto &[folder, mode] : opened_)
            chmod(folder.constData(), mode);
    }
    DeniedAccess(const DeniedAccess &) = delete;
    DeniedAccess &operator=(const DeniedAccess &) = delete;

    // Empty when the access is denied; otherwise why it could not be.
    QString unavailable() const { return reason_; }

private:
    static constexpr uid_t Nobody = 65534;
    QByteArray path_;
    mode_t mode_ = 0;
    bool changedMode_ = false;
    bool asOther_ = false;
    QString reason_;
    QList<std::pair<QByteArray, mode_t>> opened_;
};
#endif
