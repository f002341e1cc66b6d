#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Tells whether another copy of the program runs: the first copy holds a lock file until it
// ends. A copy that crashed leaves a stale lock, which the next start takes over. A lock that
// cannot be made at all (a temporary folder that is full or read-only) says nothing of other
// copies: that is told apart from a lock that another copy holds.
class SingleInstance {
public:
    // Where the lock lives: a per-user file in the temporary folder unless tests moved it.
    static QString lockPath();
    static void setLockPath(const QString &path);   // empty: back to the default

    enum class Outcome {
        Only,          // this copy holds the lock while the object lives
        AnotherRuns,   // another copy holds it
        Unchecked,     // no lock could be made: whether another copy runs is unknown
    };
    Outcome acquire();
    bool held() const { return lock_ != nullptr; }
    void release() { lock_.reset(); }
    // After Unchecked: why the lock could not be made, in French, with the folder and the
    // system's words; and the same in a few words.
    QString failure() const { return failure_; }
    QString failureInShort() const { return failureInShort_; }

private:
    std::unique_ptr<QLockFile> lock_;
    QString failure_;
    QString failureInShort_;
};
