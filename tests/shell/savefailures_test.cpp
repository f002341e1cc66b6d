// A save that cannot be made, on a full disk or into a read-only folder, is said in French with
// the system's reason and loses nothing: the old file stays as it was, and the window keeps its
// content, its caption and its changed flag. (A sheet on a full disk is covered with the other
// document tests.)

#include "platform/appfolder.h"
#include "platform/textfile.h"
#include "scenario/scenariofile.h"
#include "scenario/scenariowindow.h"
#include "sheet/sheetwindow.h"
#include "support/deniedaccess.h"
#include "support/fakedialogs.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/startmain.h"
#include "tools/database/database.h"
#include "tools/encounters/encounters.h"
#include "tools/encounters/encounterswindow.h"
#include "tools/winter/eventswindow.h"
#include "tools/winter/winter.h"

#include "tools/database/databasecopy.h"

#include <QAction>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The two ways a save is made to fail; each test but the sheet one runs its whole check once for
// each.
enum class Failure { FullDisk, ReadOnlyFolder };

// Labels each pass through SCOPED_TRACE, so a failed expectation says which failure was in place.
const char *describe(Failure f)
{
    return f == Failure::FullDisk ? "a full disk" : "a read-only folder";
}

// Runs the save with the failure in place: a file size limit of `bytes` (smaller than what the
// save writes), or `folder` read-only. Empty when it ran; otherwise why the failure could not be
// brought about here, and the save did not run.
QString failWhile(Failure failure, const QString &folder, std::uint64_t bytes, const std::function<void()> &save)
{
    // The size limit lives only while `save` runs: `disk` goes out of scope at the return, so the
    // checks after failWhile run without it. `bytes` must be below what the save writes, e.g. 5000
    // typed characters against 2000 in the scenario test.
    if (failure == Failure::FullDisk) {
        FileSizeLimit disk(bytes);
        if (!disk.unavailable().isEmpty())
            return disk.unavailable();
        save();
        return {};
    }
    // `bytes` plays no part here. The folder's rights come back when `readOnly` is destroyed after
    // `save` returns, which lets the sheet test save again once failWhile is done.
    DeniedAccess readOnly(folder, DeniedAccess::ReadOnlyFolder);
    if (!readOnly.unavailable().isEmpty())
        return QStringLiteral("a read-only folder cannot be made here: ") + readOnly.unavailable();
    save();
    return {};
}

// The system's reason, the line after the program's own sentence.
QString reasonLine(const QString &message, const char *separator = "\r\n")
{
    // section(separator, 1) keeps everything after the first separator, so "La fiche …\r\nl'accès
    // est refusé (…)" gives "l'accès est refusé (…)". The document windows split with "\r\n"; the
    // encounter and winter tests pass "\n".
    return message.section(QLatin1String(separator), 1).trimmed();
}

// The reason begins in French; the system's own words follow in brackets. A file size limit
// stands in for the full disk: the system calls it a file too large.
void expectFrenchReason(Failure failure, const QString &reason)
{
    // Only the French opening and the closing bracket are checked; the system's wording inside the
    // brackets is not.
    const QString french = failure == Failure::FullDisk ? QStringLiteral("le fichier est trop grand (")
                                                        : QStringLiteral("l'accès est refusé (");
    EXPECT_TRUE(reason.startsWith(french)) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(QLatin1Char(')'))) << reason.toStdString();
}

// Members are destroyed in reverse order, so `main` goes first, while `dialogs` is still installed
// and `folder` still exists.
class SaveFailures : public ::testing::Test {
protected:
    // Runs a menu command as the user would, by finding the action through its object name.
    void trigger(const char *name) { main->findChild<QAction *>(QString::fromLatin1(name))->trigger(); }
    QString file(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
};

}  // namespace

TEST_F(SaveFailures, SheetInAReadOnlyFolder)
{
    main = startMain();
    ASSERT_TRUE(main);
    ASSERT_TRUE(writeBytes(file("Keu.fdp"), NewSheetBytes));
    // The fake open dialog answers with this path.
    dialogs.fileAnswers = {file("Keu.fdp")};
    trigger("mnuOpenFiche");
    auto *sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
    ASSERT_NE(sheet, nullptr);
    // Editing a field sets the changed flag, which the failed saves must leave set.
    sheet->setValue(u"Text2", QStringLiteral("Keu le sénéchal"));
    ASSERT_TRUE(sheet->isModified());

    // Both Save and Save As run under the same denial. The Save As answer is queued only after
    // Save has run, so Save cannot use it.
    const QString why = failWhile(Failure::ReadOnlyFolder, folder.path(), 0, [&] {
        trigger("mnuFileSave");
        dialogs.fileAnswers = {file("Keu2.fdp")};
        trigger("mnuFileSaveAs");
    });
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // One message per attempt: the first from Save, the second from Save As.
    ASSERT_EQ(dialogs.messages.size(), 2);
    for (const FakeDialogs::Message &m : dialogs.messages) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("La fiche n'a pas pu être enregistrée"))) << m.text.toStdString();
        expectFrenchReason(Failure::ReadOnlyFolder, reasonLine(m.text));
        EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    }
    EXPECT_TRUE(dialogs.messages[1].text.contains(file("Keu2.fdp")));
    EXPECT_EQ(readBytes(file("Keu.fdp")), NewSheetBytes);
    EXPECT_FALSE(QFile::exists(file("Keu2.fdp")));
    // Listing hidden files as well shows that neither attempt left a temporary or partial file
    // behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Keu.fdp"});
    // The failed Save As must not move the window to the new name.
    EXPECT_EQ(sheet->windowTitle(), "Keu.fdp");
    EXPECT_EQ(sheet->filePath(), file("Keu.fdp"));
    EXPECT_TRUE(sheet->isModified());
    EXPECT_EQ(sheet->value(u"Text2"), QStringLiteral("Keu le sénéchal"));

    // Once the folder can be written again, the same save goes through.
    trigger("mnuFileSave");
    // The denial has ended by now, so this Save writes to the window's own file, Keu.fdp.
    EXPECT_TRUE(readBytes(file("Keu.fdp")).startsWith("Keu le s\xE9n\xE9" "chal\r\n"));
}

TEST_F(SaveFailures, Scenario)
{
    main = startMain();
    ASSERT_TRUE(main);
    for (Failure failure : {Failure::FullDisk, Failure::ReadOnlyFolder}) {
        SCOPED_TRACE(describe(failure));
        const QString path = file("quete.rtf");
        {
            QTextDocument old;
            old.setPlainText(QStringLiteral("Ancienne quête"));
            ASSERT_EQ(ScenarioFile::save(path, old), QString());
        }
        const QByteArray before = readBytes(path);
        dialogs.messages.clear();
        dialogs.fileAnswers = {path};
        // The open command loads the file into this window, as the caption check below confirms.
        frmDocument *scenario = main->NouveauScenario();
        trigger("mnuOpenScenario");
        ASSERT_EQ(scenario->windowTitle(), path);
        // The 5000 x's make the file larger than the 2000-byte limit passed below.
        const QString typed = QStringLiteral("Nouvelle quête ") + QString(5000, QLatin1Char('x'));
        scenario->rtfText->setPlainText(typed);
        ASSERT_TRUE(scenario->isModified());

        const QString why = failWhile(failure, folder.path(), 2000, [&] { trigger("mnuFileSave"); });
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Le scénario n'a pas pu être enregistré dans le fichier « ")
                                                        + path)) << dialogs.messages[0].text.toStdString();
        expectFrenchReason(failure, reasonLine(dialogs.messages[0].text));
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Critical);
        EXPECT_EQ(readBytes(path), before);
        // No leftover file is allowed next to quete.rtf after the failed save.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quete.rtf"});
        EXPECT_EQ(scenario->windowTitle(), path);
        EXPECT_TRUE(scenario->isModified());
        EXPECT_EQ(scenario->rtfText->toPlainText(), typed);
        // The flag is cleared right before close; each pass opens a new window from
        // NouveauScenario.
        scenario->ScenChange = false;
        scenario->close();
    }
}

TEST_F(SaveFailures, EncounterList)
{
    // The entry is about 230 characters, so `before` is the whole list file as it stands before
    // the add.
    const QString entry = QStringLiteral("Un chevalier noir garde le gué ") + QString(200, QLatin1Char('.'));
    const QByteArray before = TextFile::encode(entry + QStringLiteral("\r\n"));
    for (Failure failure : {Failure::FullDisk, Failure::ReadOnlyFolder}) {
        SCOPED_TRACE(describe(failure));
        // Each pass writes the list again, and the window reads it when constructed, as the next
        // check shows.
        ASSERT_TRUE(writeBytes(Encounters::listPath(), before));
        dialogs.messages.clear();
        rencontre window;
        ASSERT_EQ(window.knownList()->entries(), QStringList{entry});
        dialogs.inputAnswers = {QStringLiteral("Une dame du lac")};
        // The limit is the old file plus 5 bytes, so the old list fits but the list with "Une dame
        // du lac" added does not. The read-only case denies AppFolder::donnees().
        const QString why = failWhile(failure, AppFolder::donnees(), std::uint64_t(before.size()) + 5, [&] {
            window.findChild<QPushButton *>(QStringLiteral("Command6"))->click();   // Ajouter
        });
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Impossible d'enregistrer la liste des rencontres")));
        expectFrenchReason(failure, reasonLine(dialogs.messages[0].text, "\n"));
        // The window's list keeps only the old entry; the entry whose save failed is not kept in
        // it.
        EXPECT_EQ(window.knownList()->entries(), QStringList{entry});
        EXPECT_EQ(readBytes(Encounters::listPath()), before);
        EXPECT_EQ(QDir(AppFolder::donnees()).entryList(QDir::Files | QDir::Hidden), QStringList{"rencontres.korv"});
    }
}

TEST_F(SaveFailures, WinterEvents)
{
    // The 300 f's make the file about 360 bytes, well above the 200-byte limit, so any rewrite of
    // it fails.
    const QByteArray before = "[femme]\r\n" + QByteArray(300, 'f') + "\r\n[enfants]\r\n[terres]\r\n[homme]\r\n[divers]\r\n";
    for (Failure failure : {Failure::FullDisk, Failure::ReadOnlyFolder}) {
        SCOPED_TRACE(describe(failure));
        ASSERT_TRUE(writeBytes(Winter::eventsPath(), before));
        dialogs.messages.clear();
        {
            // The editor lives in this block so that it is destroyed before
            // Winter::oublierEvenements runs and the next pass rewrites the file.
            frmHiverEvenmt editor;
            editor.show();
            dialogs.inputAnswers = {QStringLiteral("Un hiver rude")};
            // The entry is added before the denial; only OK writes the file.
            editor.findChild<QPushButton *>(QStringLiteral("Command11"))->click();   // Ajouter, wife's tab
            const QString why = failWhile(failure, AppFolder::donnees(), 200, [&] {
                editor.findChild<QPushButton *>(QStringLiteral("Command1"))->click();   // OK
            });
            if (!why.isEmpty())
                GTEST_SKIP() << why.toStdString();
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Impossible d'enregistrer la liste des événements")));
            expectFrenchReason(failure, reasonLine(dialogs.messages[0].text, "\n"));
            // On failure the editor stays open with both rows: the old 300-f line and the new
            // entry.
            EXPECT_TRUE(editor.isVisible());
            const QAbstractItemModel *rows = editor.findChild<QListView *>(QStringLiteral("List6"))->model();
            ASSERT_EQ(rows->rowCount(), 2);
            EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("Un hiver rude"));
            EXPECT_EQ(readBytes(Winter::eventsPath()), before);
            EXPECT_EQ(QDir(AppFolder::donnees()).entryList(QDir::Files | QDir::Hidden), QStringList{"evenements.korv"});
        }
        Winter::oublierEvenements();
    }
}

TEST_F(SaveFailures, DatabaseRecord)
{
    // Every pass works on the same copied database; `before` holds its bytes as copied.
    copyShippedDatabase();
    const QByteArray before = readBytes(Database::filePath());
    for (Failure failure : {Failure::FullDisk, Failure::ReadOnlyFolder}) {
        SCOPED_TRACE(describe(failure));
        Database::Base base;
        ASSERT_TRUE(base.monstres().isOpen());
        const QString old = base.monstres().value(QStringLiteral("attaque"));
        // Starts true, so the check below only passes if the write itself returned false.
        bool written = true;
        // 3000 a's exceed the 1000-byte limit; the read-only case denies AppFolder::path().
        const QString why = failWhile(failure, AppFolder::path(), 1000, [&] {
            written = base.monstres().write({{QStringLiteral("attaque"), QString(3000, QLatin1Char('a'))}});
        });
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        EXPECT_FALSE(written);
        EXPECT_FALSE(base.monstres().error().isEmpty());
        // The failed write leaves the field's old value in the open table and the file's bytes as
        // they were.
        EXPECT_EQ(base.monstres().value(QStringLiteral("attaque")), old);
        EXPECT_EQ(readBytes(Database::filePath()), before);
    }
}
