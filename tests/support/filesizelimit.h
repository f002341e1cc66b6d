#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

// While it lives, no file of this process can grow beyond the given size: a write past it fails
// as on a full disk (EFBIG), whatever the rights of the user running the tests. Windows has no
// such limit: there `unavailable()` says so and the test skips.
class FileSizeLimit {
public:
    static constexpr std::uint64_t Unlimited = ~std::uint64_t(0);

#ifndef Q_OS_WIN
    explicit FileSizeLimit(std::uint64_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    QString unavailable() const { return {}; }
#else
    explicit FileSizeLimit(std::uint64_t) {}
    QString unavailable() const
    {
        return QStringLiteral("Windows has no file size limit for a process: a full disk cannot be made here");
    }
#endif
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
#ifndef Q_OS_WIN
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
#endif
};

