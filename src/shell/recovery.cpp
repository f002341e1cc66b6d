/*
 * Keeps crash-recovery copies of changed documents and offers, at start-up, the copies left by
 * other runs. RecoveryCopier notes each watched document's changes, and check uses timing_ to
 * decide when a copy is due. At most one copy job runs at a time: copySoon steps it in slices
 * driven by slicer_, and copyNow runs it to the end at once. finishCopy hands the bytes to writer_
 * and records the entry. Saving, closing or destroying a document removes its written copy.
 * RecoveryDialog lists leftover entries, each with a check box, and Recovery::offerAtStart
 * reopens, deletes or keeps the ones checked.
 */
#include "shell/recovery.h"

#include "platform/ui/dialogs.h"
#include "shell/documentwindow.h"
#include "shell/mainwindow.h"
#include "scenario/scenariowindow.h"
#include "sheet/sheetwindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

RecoveryCopier::RecoveryCopier(QObject *parent)
    : QObject(parent), session_(std::make_unique<RecoveryStore::Session>())
{
    steady_.start();
    timer_.setSingleShot(true);
    // timer_ fires once at the next due time and calls check. slicer_, with interval 0, runs one
    // slice each time the event loop is free.
    connect(&timer_, &QTimer::timeout, this, &RecoveryCopier::check);
    slicer_.setInterval(0);
    connect(&slicer_, &QTimer::timeout, this, &RecoveryCopier::runSlice);
}

RecoveryCopier::~RecoveryCopier()
{
    // The copies given are written or removed before the writer's thread ends (~Writer).
    disconnect();
}

qint64 RecoveryCopier::now() const
{
    // When clock_ is set, its value replaces the elapsed milliseconds of the steady clock as the
    // current time.
    return clock_ ? clock_() : steady_.elapsed();
}

void RecoveryCopier::watch(DocumentWindow *document)
{
    // Watching the same document twice is ignored, so it keeps one entry and one set of
    // connections.
    if (!session_ || watched_.contains(document))
        return;
    const auto kind = document->kind() == DocumentWindow::Sheet ? RecoveryStore::Kind::Sheet
                                                                : RecoveryStore::Kind::Scenario;
    Watched watched;
    watched.entry = session_->newEntry(kind);
    watched_.insert(document, watched);
    connect(document, &DocumentWindow::contentsChanged, this, [this, document] { changed(document); });
    connect(document, &DocumentWindow::closed, this, [this, document] { forget(document); });
    // destroyed passes a QObject, which is why forget and changed take QObject pointers. watched_
    // is looked up by pointer, so this still works once the DocumentWindow part is gone.
    connect(document, &QObject::destroyed, this, &RecoveryCopier::forget);
}

void RecoveryCopier::changed(QObject *document)
{
    auto it = watched_.find(document);
    if (it == watched_.end())
        return;
    // A job running for this document is dropped, because the text it was copying has changed.
    abandonCopyOf(document);   // the text it was made from is no more
    // firstChange is set only on the first change since the last copy or save. Later changes only
    // move lastChange_.
    if (!it->changed)
        it->firstChange = now();
    it->changed = true;
    lastChange_ = now();
    check();
}

void RecoveryCopier::forget(QObject *document)
{
    abandonCopyOf(document);
    auto it = watched_.find(document);
    if (it == watched_.end())
        return;
    // A copy already on disk is removed through writer_ before the entry is dropped.
    if (it->written)
        writer_.remove(it->entry);
    watched_.erase(it);
}

void RecoveryCopier::abandonCopyOf(const QObject *document)
{
    if (!job_ || job_->document != document)
        return;
    job_.reset();
    slicer_.stop();
}

void RecoveryCopier::saved(DocumentWindow *document)
{
    auto it = watched_.find(document);
    if (it == watched_.end())
        return;
    abandonCopyOf(document);
    // After a save the file holds the changes, so the copy is removed. The document then counts as
    // unchanged with no last copy, which in check makes its next change due at once.
    if (it->written)
        writer_.remove(it->entry);
    it->written = false;
    it->changed = false;
    it->lastCopy.reset();
}

void RecoveryCopier::copyNow(DocumentWindow *document)
{
    if (!watched_.contains(document))
        return;
    // The other document's job is dropped, but its changed flag stays true, so a later check
    // copies it again.
    if (job_ && job_->document != document)
        abandonCopyOf(job_->document);   // made again afterwards
    if (!job_)
        start(document);
    // Steps with a budget that does not run out until the copy reports done, so the copy finishes
    // within this call.
    while (job_ && !job_->copy->step(LLONG_MAX / 2)) {
    }
    finishCopy();
}

void RecoveryCopier::copySoon(DocumentWindow *document)
{
    // A job already running keeps its place; this call does nothing then.
    if (!watched_.contains(document) || job_)
        return;
    start(document);
    // The first slice runs at once. runSlice starts slicer_ when more slices are needed.
    runSlice();
}

void RecoveryCopier::start(DocumentWindow *document)
{
    job_ = std::make_unique<Job>();
    job_->document = document;
    job_->copy = document->startRecoveryCopy();
    // startedAt is taken when the copy starts, because finishCopy records it as lastCopy: the
    // moment the copied text was current.
    job_->startedAt = now();
}

void RecoveryCopier::runSlice()
{
    if (!job_)
        return;
    // step returns true once the copy is complete. Until then slicer_ keeps calling runSlice.
    if (job_->copy->step(timing_.sliceNs)) {
        finishCopy();
        check();   // other documents may be due
    } else if (!slicer_.isActive()) {
        slicer_.start();
    }
}

void RecoveryCopier::finishCopy()
{
    slicer_.stop();
    if (!job_)
        return;
    // Moving the job into a local empties job_ whichever return follows. The Job is destroyed when
    // this function ends.
    const std::unique_ptr<Job> job = std::move(job_);
    auto it = watched_.find(job->document);
    // If the document was forgotten meanwhile, nothing is written.
    if (it == watched_.end())
        return;
    QByteArray bytes = job->copy->take();
    if (bytes.isEmpty())
        return;   // its text went away: still changed, copied at the next pause
    it->entry.title = job->document->windowTitle();
    it->entry.filePath = job->document->cheminFichier();
    it->entry.copiedAt = QDateTime::currentDateTimeUtc();
    // The writer is given a function that returns the bytes. How the write went is learnt later,
    // through lastError.
    writer_.write(it->entry, [bytes = std::move(bytes)] { return bytes; });
    it->written = true;
    it->changed = false;
    // lastCopy becomes the start time, not the end time. It is the base for the next due time in
    // check.
    it->lastCopy = job->startedAt;
    emit copied(job->document);
    // The writer's thread tells how the copies before this one went.
    const QString failure = writer_.lastError();
    // Each failure is said once until the error text changes. An empty error resets failureSaid_,
    // so the same failure coming back after a success is said again.
    if (!failure.isEmpty() && failure != failureSaid_)
        emit copyFailed(failure);
    failureSaid_ = failure;
}

void RecoveryCopier::check()
{
    // No timer is set while a job runs. runSlice calls check again when the job finishes.
    if (job_)
        return;   // it looks again once its copy is made
    const qint64 t = now();
    std::optional<qint64> next;
    for (auto it = watched_.begin(); it != watched_.end(); ++it) {
        // The key is a QObject. qobject_cast gives null once the DocumentWindow part is destroyed,
        // and such entries are skipped.
        auto *document = const_cast<DocumentWindow *>(qobject_cast<const DocumentWindow *>(it.key()));
        if (!it->changed || !document)
            continue;
        if (!document->isModified()) {   // a change that does not count (a file read into it)
            it->changed = false;
            continue;
        }
        // Due a while after the last copy (the first at once), at a pause of the keyboard; a
        // little later at a short pause, for one who types on.
        const qint64 base = it->lastCopy ? *it->lastCopy : it->firstChange - timing_.copyEveryMs;
        const qint64 typed = lastChange_.value_or(t);
        // The earlier of two times wins: a full pause once copyEveryMs has passed, or a short
        // pause once hurryAfterMs has passed. For example, with copyEveryMs 60000, pauseMs 2000,
        // hurryAfterMs 120000, shortPauseMs 500, the last copy at 0 and the last keystroke at
        // 70000, the result is min(max(60000, 72000), max(120000, 70500)), which is 72000.
        const qint64 ready = std::min(std::max(base + timing_.copyEveryMs, typed + timing_.pauseMs),
                                      std::max(base + timing_.hurryAfterMs, typed + timing_.shortPauseMs));
        if (t < ready) {
            // The earliest due time among the documents not yet due is kept for the timer.
            next = std::min(next.value_or(ready), ready);
            continue;
        }
        timer_.stop();
        // Only one document starts per check. When copySoon's first slice finishes the copy,
        // runSlice calls check again for the others.
        copySoon(document);
        return;   // made at once, it looked again; otherwise it will when it is
    }
    if (next)
        timer_.start(int(std::clamp<qint64>(*next - t, 0, 24 * 3600 * 1000)));
    else
        timer_.stop();
}

void RecoveryCopier::finish()
{
    // The running job and timers stop first, so nothing new is written. The removals are queued
    // before writer_.wait, which lets them complete. Resetting the session then makes later watch
    // calls do nothing.
    timer_.stop();
    job_.reset();
    slicer_.stop();
    for (auto it = watched_.begin(); it != watched_.end(); ++it)
        if (it->written)
            writer_.remove(it->entry);
    watched_.clear();
    writer_.wait();
    session_.reset();
}

std::optional<RecoveryStore::Entry> RecoveryCopier::entryOf(const DocumentWindow *document) const
{
    auto it = watched_.find(document);
    if (it == watched_.end())
        return std::nullopt;
    return it->entry;
}

namespace {

enum Column { NameColumn, KindColumn, TimeColumn };

}  // namespace

RecoveryDialog::RecoveryDialog(const QList<RecoveryStore::Entry> &entries, QWidget *parent)
    : QDialog(parent), entries_(entries)
{
    setObjectName(QStringLiteral("frmRecuperation"));
    setWindowTitle(QStringLiteral("Récupération de documents"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *text = new QLabel(
        QStringLiteral("Le Torvale ne s'est pas fermé normalement. Des modifications de ces documents "
                       "n'avaient pas été enregistrées ; une copie en a été gardée.\n"
                       "Cochez les documents à récupérer. Un document récupéré s'ouvre comme modifié : "
                       "enregistrez-le pour garder ses modifications."),
        this);
    text->setObjectName(QStringLiteral("lblRecuperation"));
    text->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lstCopies"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Document"), QStringLiteral("Type"), QStringLiteral("Copie du")});
    for (const RecoveryStore::Entry &entry : entries_) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(NameColumn, documentName(entry));
        item->setText(KindColumn, entry.kind == RecoveryStore::Kind::Sheet ? QStringLiteral("Fiche de Perso")
                                                                          : QStringLiteral("Scénario"));
        item->setText(TimeColumn, copyTime(entry));
        item->setToolTip(NameColumn, entry.filePath.isEmpty()
                                         ? QStringLiteral("Jamais enregistré")
                                         : QDir::toNativeSeparators(entry.filePath));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every row starts checked, so "&Récupérer" applies to all copies unless the user unchecks
        // some.
        item->setCheckState(NameColumn, Qt::Checked);
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    // itemChanged fires when a check box is toggled, which updates the buttons.
    connect(list_, &QTreeWidget::itemChanged, this, &RecoveryDialog::updateButtons);

    auto *buttons = new QDialogButtonBox(this);
    auto *recover = buttons->addButton(QStringLiteral("&Récupérer"), QDialogButtonBox::AcceptRole);
    recover->setObjectName(QStringLiteral("cmdRecuperer"));
    recover->setDefault(true);
    auto *ignore = buttons->addButton(QStringLiteral("&Ignorer"), QDialogButtonBox::RejectRole);
    ignore->setObjectName(QStringLiteral("cmdIgnorer"));
    ignore->setToolTip(QStringLiteral("Garder les copies : elles seront proposées au prochain démarrage"));
    auto *remove = buttons->addButton(QStringLiteral("&Supprimer"), QDialogButtonBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("cmdSupprimer"));
    remove->setToolTip(QStringLiteral("Supprimer les copies des documents cochés"));
    connect(recover, &QPushButton::clicked, this, [this] { choose(Choice::Recover); });
    connect(ignore, &QPushButton::clicked, this, [this] { choose(Choice::Ignore); });
    connect(remove, &QPushButton::clicked, this, [this] { choose(Choice::Delete); });
    // "&Récupérer" and "&Supprimer" are enabled only while some row is checked. "&Ignorer" stays
    // enabled.
    needChecked_ = {recover, remove};

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(560, 300);
    updateButtons();
}

QString RecoveryDialog::documentName(const RecoveryStore::Entry &entry)
{
    // A saved document is named after its file; an unsaved one uses the title stored with the
    // copy.
    return entry.filePath.isEmpty() ? entry.title : QFileInfo(entry.filePath).fileName();
}

QString RecoveryDialog::copyTime(const RecoveryStore::Entry &entry)
{
    // copiedAt is stored in UTC by finishCopy and is shown here in local time.
    return entry.copiedAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm:ss"));
}

QList<RecoveryStore::Entry> RecoveryDialog::checked() const
{
    QList<RecoveryStore::Entry> chosen;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
            chosen << entries_.at(i);
    return chosen;
}

void RecoveryDialog::updateButtons()
{
    const bool any = !checked().isEmpty();
    for (QWidget *button : needChecked_)
        button->setEnabled(any);
}

void RecoveryDialog::choose(Choice choice)
{
    if (choice == Choice::Delete) {
        const int n = int(checked().size());
        // With one copy the message names it. With several it gives their number, and the verb
        // agrees with the plural.
        const QString what = n == 1 ? QStringLiteral("la copie de « %1 »").arg(documentName(checked().first()))
                                    : QStringLiteral("les copies de %1 documents").arg(n);
        // The default answer is No. Any answer but Yes leaves the dialog open with no choice made.
        if (dialogs().message(this,
                              QStringLiteral("Supprimer %1 ? Les modifications qu'elle%2 garde%3 seront perdues.")
                                  .arg(what, n == 1 ? QString() : QStringLiteral("s"),
                                       n == 1 ? QString() : QStringLiteral("nt")),
                              QStringLiteral("Supprimer les copies"), Dialogs::Icon::Question,
                              Dialogs::Buttons::YesNo, Dialogs::Answer::No)
            != Dialogs::Answer::Yes)
            return;
    }
    choice_ = choice;
    // "&Ignorer" rejects and the other two accept. offerAtStart acts on choice(), not on the
    // dialog's result.
    if (choice == Choice::Ignore)
        reject();
    else
        accept();
}

namespace Recovery {

QList<DocumentWindow *> recover(frmMain *main, const QList<RecoveryStore::Entry> &entries)
{
    QList<DocumentWindow *> opened;
    for (const RecoveryStore::Entry &entry : entries) {
        DocumentWindow *document = nullptr;
        // Each entry gets a new window of its own kind.
        if (entry.kind == RecoveryStore::Kind::Sheet)
            document = main->NouvelleFiche();
        else
            document = main->NouveauScenario();
        // restoreRecovery returns an empty string when the copy was read, and otherwise the
        // problem.
        const QString problem = document->restoreRecovery(entry.dataPath(), entry.filePath);
        if (!problem.isEmpty()) {
            // Nothing was read into it: the window closes without a question.
            if (auto *frame = qobject_cast<QMdiSubWindow *>(document->parentWidget()))
                frame->close();
            dialogs().message(main,
                              QStringLiteral("La copie de « %1 » n'a pas pu être lue : %2.\r\n"
                                             "Elle est gardée dans le dossier « %3 ».")
                                  .arg(RecoveryDialog::documentName(entry), problem,
                                       QDir::toNativeSeparators(RecoveryStore::folder())),
                              QStringLiteral("Récupération de documents"), Dialogs::Icon::Warning,
                              Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
            // A copy that could not be read is not discarded. It stays on disk and is offered
            // again at the next start.
            continue;
        }
        // Copied again under this run before the old copy goes: a crash in between still
        // leaves one of them.
        main->recovery()->copyNow(document);
        main->recovery()->discard(entry);
        opened << document;
    }
    return opened;
}

void offerAtStart(frmMain *main)
{
    // Only entries not belonging to this run's session are offered.
    const QList<RecoveryStore::Entry> entries = RecoveryStore::orphans(main->recovery()->sessionId());
    if (entries.isEmpty())
        return;
    RecoveryDialog dialog(entries, main);
    dialogs().runModal(&dialog);
    // The checked rows are read after the modal run, while the dialog still exists.
    const QList<RecoveryStore::Entry> chosen = dialog.checked();
    switch (dialog.choice()) {
    case RecoveryDialog::Choice::Ignore:
        // "&Ignorer" keeps every copy on disk, to be offered at the next start.
        return;
    case RecoveryDialog::Choice::Recover:
        recover(main, chosen);
        return;
    case RecoveryDialog::Choice::Delete:
        for (const RecoveryStore::Entry &entry : chosen)
            main->recovery()->discard(entry);
        return;
    }
}

}  // namespace Recovery
