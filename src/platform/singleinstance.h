#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Tells whether another copy of the program runs: the first copy holds a lock file until it
// ends. A copy that crashed leaves a stale lock, which the next start takes over.
class SingleInstance {
public:
    // Where the lock lives: a per-user file in the temporary folder unless tests moved it.
    static QString lockPath();
    static void setLockPath(const QString &path);   // empty: back to the default

    // True when this copy is the only one; it then holds the lock while the object lives.
    bool acquire();
    bool held() const { return lock_ != nullptr; }
    void release() { lock_.reset(); }

private:
    std::unique_ptr<QLockFile> lock_;
};
