#pragma once

#include "platform/recoverystore.h"
#include "shell/documentwindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QTreeWidget;
class frmMain;

// Keeps a copy of every changed document against a crash, in the per-user recovery folder.
//
// A document that changes is copied at the first pause of the keyboard (no change in any
// document for `pauseMs`), then again `copyEveryMs` after its last copy, at the next such pause,
// while it goes on changing. Never while the user types: one who types on without such a pause
// gets the copy `hurryAfterMs` after the last one, at the first short pause (`shortPauseMs`),
// so that a crash loses at most the typing of the last 30 seconds or so. The copy is made on
// this thread a few milliseconds at a time between its events (a keystroke waits for one such
// slice at most, and throws the copy away: it is made again at the next pause), then written
// on a thread of its own. Closing a document, saving it, and ending the program cleanly remove
// its copy.
class RecoveryCopier : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int copyEveryMs = 20000;
        int pauseMs = 2000;
        int hurryAfterMs = 25000;
        int shortPauseMs = 500;
        // How long one slice of a copy holds the thread: a keystroke that comes meanwhile waits
        // this long at most, well within a frame.
        qint64 sliceNs = 4'000'000;
    };

    explicit RecoveryCopier(QObject *parent = nullptr);
    ~RecoveryCopier() override;

    void watch(DocumentWindow *document);
    // The document was written to its own file: its copy is dropped until it changes again.
    void saved(DocumentWindow *document);
    // Makes a copy of the document now, whatever the time, and gives it to the writer.
    void copyNow(DocumentWindow *document);
    // Starts a copy of the document now; it is made slice by slice between the events.
    void copySoon(DocumentWindow *document);
    // A copy is being made (not yet given to the writer).
    bool copying() const { return job_ != nullptr; }
    // The program ends cleanly: waits for the copies being written or removed, then gives the
    // session up, so that nothing of it is offered at the next start.
    void finish();

    // Copies the documents that are due, if the keyboard rests; otherwise sets the timer for
    // the moment one will be. Run by the timer and by every change.
    void check();

    void setTiming(Timing timing) { timing_ = timing; }
    Timing timing() const { return timing_; }
    // Milliseconds on a steady clock; tests give their own.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // Waits until every copy given to the writer is on disk (or removed).
    void waitForWrites() { writer_.wait(); }

    QString sessionId() const { return session_ ? session_->id() : QString(); }
    // The entry under which the document is copied; nothing for a document not watched.
    std::optional<RecoveryStore::Entry> entryOf(const DocumentWindow *document) const;
    // Removes a copy left by an earlier run, after the copies given before it.
    void discard(const RecoveryStore::Entry &entry) { writer_.remove(entry); }

signals:
    // A copy of the document was made (it is then being written).
    void copied(DocumentWindow *document);
    // Copies cannot be written: the system's reason, said once for each new reason.
    void copyFailed(const QString &reason);

private:
    struct Watched {
        RecoveryStore::Entry entry;
        bool changed = false;               // since the last copy
        qint64 firstChange = 0;             // the first change since the last copy
        std::optional<qint64> lastCopy;     // when the last copy was taken
        bool written = false;               // a copy was given to the writer and not removed
    };
    struct Job {
        DocumentWindow *document = nullptr;
        std::unique_ptr<DocumentWindow::RecoveryCopy> copy;
        qint64 startedAt = 0;
    };
    void changed(QObject *document);
    void forget(QObject *document);
    void start(DocumentWindow *document);
    void runSlice();
    void finishCopy();
    void abandonCopyOf(const QObject *document);
    qint64 now() const;

    std::unique_ptr<RecoveryStore::Session> session_;
    RecoveryStore::Writer writer_;
    QHash<const QObject *, Watched> watched_;
    Timing timing_;
    QTimer timer_;
    QElapsedTimer steady_;
    std::function<qint64()> clock_;
    std::optional<qint64> lastChange_;
    std::unique_ptr<Job> job_;
    QTimer slicer_;
    QString failureSaid_;
};

// The dialog of the first start after a crash: the documents whose copy can be brought back,
// with the time of each copy, a check box each (all checked). « Récupérer » opens the checked
// ones, « Supprimer » deletes their copies (after asking), « Ignorer » keeps every copy for the
// next start. What is not checked is kept.
class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Ignore, Recover, Delete };

    explicit RecoveryDialog(const QList<RecoveryStore::Entry> &entries, QWidget *parent = nullptr);

    Choice choice() const { return choice_; }
    QList<RecoveryStore::Entry> checked() const;
    QTreeWidget *list() const { return list_; }

    // How a copy is named in the list: its file's name, or the caption of a document that had none.
    static QString documentName(const RecoveryStore::Entry &entry);
    // "13/12/2026 à 17:42:05", local time.
    static QString copyTime(const RecoveryStore::Entry &entry);

private:
    void choose(Choice choice);
    void updateButtons();

    QList<RecoveryStore::Entry> entries_;
    QTreeWidget *list_ = nullptr;
    QList<QWidget *> needChecked_;
    Choice choice_ = Choice::Ignore;
};

namespace Recovery {

// Opens the copies as documents of the main window, each under its own name and marked
// changed; a copy that cannot be read is said and kept. A copy brought back is written again
// under this run's session, then the old one is removed. Returns the documents opened.
QList<DocumentWindow *> recover(frmMain *main, const QList<RecoveryStore::Entry> &entries);

// At start: when copies left by a crash are there, shows the dialog and does what it chose.
void offerAtStart(frmMain *main);

}  // namespace Recovery
