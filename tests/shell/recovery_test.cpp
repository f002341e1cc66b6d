// Copies of the changed documents against a crash: when they are taken, what they hold, what
// removes them, and what the next start offers and brings back.

#include "platform/recoverystore.h"
#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"
#include "scenario/scenariowindow.h"
#include "sheet/fdpfile.h"
#include "sheet/sheetwindow.h"
#include "shell/recovery.h"
#include "support/fakedialogs.h"
#include "support/startmain.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>


namespace {

QString plainTextOfRtf(const QByteArray &rtf)
{
    QTextDocument document;
    if (!Rtf::read(rtf, document).ok)
        return QStringLiteral("<not RTF>");
    return document.toPlainText();
}

QStringList copiesInFolder()
{
    return QDir(RecoveryStore::folder()).entryList({QStringLiteral("*.meta")}, QDir::Files, QDir::Name);
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(main); }

    QString file(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    // What the copy of the document holds now, as plain text; empty when there is none.
    QString copyOf(frmDocument *scenario)
    {
        main->recovery()->waitForWrites();
        const std::optional<RecoveryStore::Entry> entry = main->recovery()->entryOf(scenario);
        if (!entry || !QFile::exists(entry->dataPath()))
            return {};
        return plainTextOfRtf(RecoveryStore::read(*entry));
    }

    // What a crash leaves: the copies on disk, and no program holding them. The program is
    // ended cleanly (changes dropped), then its copies are laid back as they were.
    void crash()
    {
        main->recovery()->waitForWrites();
        QHash<QString, QByteArray> left;
        const QDir dir(RecoveryStore::folder());
        for (const QString &name : dir.entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".lock"))) {
                QFile f(dir.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                left.insert(name, f.readAll());
            }
        main->close();   // the closing questions are closed by their title bar: nothing saved
        main.reset();
        for (auto it = left.begin(); it != left.end(); ++it) {
            QFile f(dir.filePath(it.key()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        main = startMain();
        ASSERT_TRUE(main);
        dialogs.modalTitles.clear();
        dialogs.messages.clear();
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main = startMain();
};

const auto clickNo = [](QDialog &box) { box.findChild<QPushButton *>(QStringLiteral("cmdNo"))->click(); };
const auto clickYes = [](QDialog &box) { box.findChild<QPushButton *>(QStringLiteral("cmdYes"))->click(); };

}  // namespace

// A copy waits for a pause of the keyboard (2 s) and comes again 20 s after the last one, at
// such a pause; one who types on with short pauses only gets it 25 s after the last, at a pause of
// 0.5 s; one who never pauses is never interrupted.
TEST_F(Recovery, CopiesWaitForAPauseOfTheKeyboard)
{
    qint64 clock = 0;
    RecoveryCopier *copier = main->recovery();
    copier->setClock([&] { return clock; });
    copier->setTiming({20000, 2000, 25000, 500});
    frmDocument *scenario = main->NouveauScenario();
    QList<qint64> copies;
    QObject::connect(copier, &RecoveryCopier::copied, [&] { copies << clock; });
    // From `from` to `to` in steps of 100 ms, a key every `every` ms until `keysUntil`, the
    // copier's timer standing in for at every other step.
    const auto typing = [&](qint64 from, qint64 to, qint64 every, qint64 keysUntil) {
        for (clock = from; clock <= to; clock += 100) {
            if (clock <= keysUntil && (clock - from) % every == 0)
                QTest::keyClick(scenario->rtfText, Qt::Key_B);
            else
                copier->check();
        }
    };

    typing(0, 2900, 100000, 0);             // one key, then a pause
    typing(3000, 40900, 300, 40000);        // no pause of 0.5 s: no copy at all
    typing(41000, 80900, 1000, 80000);      // pauses of 1 s
    typing(81000, 200000, 3000, 120000);    // pauses of 3 s, then nothing
    EXPECT_EQ(copies, QList<qint64>({2000, 40400, 65500, 86000, 107000, 127000}));

    // The copy holds what was typed until it was taken.
    EXPECT_EQ(copyOf(scenario), scenario->rtfText->toPlainText());
    EXPECT_EQ(copyOf(scenario).size(), 1 + 124 + 40 + 14);
}

// A copy is made a paragraph or a table at a time between the events; what it makes is what a
// save writes.
TEST_F(Recovery, CopyMadeInStepsIsTheFileASaveWrites)
{
    frmDocument *scenario = main->NouveauScenario();
    ASSERT_TRUE(scenario->ouvrir(QStringLiteral(TORVALE_FIXTURES_DIR "/rtf/lo-features.rtf")));
    const std::unique_ptr<DocumentWindow::RecoveryCopy> copy = scenario->startRecoveryCopy();
    int steps = 1;
    while (!copy->step(0))
        ++steps;
    EXPECT_GT(steps, 3);
    EXPECT_EQ(copy->take(), Rtf::write(*scenario->rtfText->document()));
}

// A copy being made is thrown away by a keystroke, and by a file opened into the scenario: what
// is written is always one whole state of the text.
TEST_F(Recovery, CopyBeingMadeIsThrownAwayWhenTheTextChanges)
{
    RecoveryCopier *copier = main->recovery();
    RecoveryCopier::Timing oneParagraphASlice = copier->timing();
    oneParagraphASlice.sliceNs = 0;
    copier->setTiming(oneParagraphASlice);
    frmDocument *scenario = main->NouveauScenario();
    for (const char *line : {"un", "deux", "trois"}) {
        if (*line != 'u')
            QTest::keyClick(scenario->rtfText, Qt::Key_Return);
        QTest::keyClicks(scenario->rtfText, QString::fromLatin1(line));
    }
    const auto finishSlices = [&] {
        for (int i = 0; i < 1000 && copier->copying(); ++i)
            QCoreApplication::processEvents();
    };

    copier->copySoon(scenario);
    ASSERT_TRUE(copier->copying());
    QTest::keyClicks(scenario->rtfText, QStringLiteral("!"));
    EXPECT_FALSE(copier->copying());
    EXPECT_EQ(copyOf(scenario), "");

    copier->copySoon(scenario);
    finishSlices();
    EXPECT_EQ(copyOf(scenario), "un\ndeux\ntrois!");

    const QString other = file("autre.rtf");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Autre texte\\par Suite\\par}");
    }
    QTest::keyClicks(scenario->rtfText, QStringLiteral("?"));
    copier->copySoon(scenario);
    ASSERT_TRUE(copier->copying());
    ASSERT_TRUE(scenario->ouvrir(other));
    finishSlices();
    EXPECT_EQ(copyOf(scenario), "un\ndeux\ntrois!");   // the copy of a text gone is not written
    copier->copyNow(scenario);
    EXPECT_EQ(copyOf(scenario), "Autre texte\nSuite");
}

// A scenario that had a file comes back under that file, changed, with its formatting; saving it
// writes that file, and its old copy has made room for one of the new run.
TEST_F(Recovery, ScenarioComesBackChangedUnderItsOwnFileAndSavesThere)
{
    const QString path = file("Le Graal.rtf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Ancien texte}");
    }
    main->ouvrirFichiers({path});
    auto *scenario = qobject_cast<frmDocument *>(main->activeDocument());
    ASSERT_TRUE(scenario);
    scenario->rtfText->moveCursor(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    scenario->rtfText->textCursor().insertText(QStringLiteral(" et le nouveau, en gras ☃"), bold);
    main->recovery()->copyNow(scenario);
    crash();

    const QList<RecoveryStore::Entry> offered = RecoveryStore::orphans(main->recovery()->sessionId());
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().filePath, path);
    const QList<DocumentWindow *> opened = ::Recovery::recover(main.get(), offered);
    ASSERT_EQ(opened.size(), 1);
    auto *back = qobject_cast<frmDocument *>(opened.first());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isModified());
    EXPECT_EQ(back->windowTitle(), path);
    EXPECT_EQ(back->cheminFichier(), path);
    EXPECT_EQ(back->rtfText->toPlainText(), "Ancien texte et le nouveau, en gras ☃");
    QTextCursor at(back->rtfText->document());
    at.setPosition(back->rtfText->toPlainText().indexOf(QStringLiteral("gras")) + 1);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);

    // The old copy is gone; the document is copied under this run.
    main->recovery()->waitForWrites();
    ASSERT_EQ(copiesInFolder().size(), 1);
    EXPECT_TRUE(copiesInFolder().first().startsWith(main->recovery()->sessionId()));
    EXPECT_TRUE(RecoveryStore::orphans(main->recovery()->sessionId()).isEmpty());

    // Save writes the document's own file, without asking where.
    ASSERT_TRUE(main->mdiArea()->activeSubWindow()->widget() == back);
    main->findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(plainTextOfRtf(saved.readAll()), "Ancien texte et le nouveau, en gras ☃");
    main->recovery()->waitForWrites();
    EXPECT_TRUE(copiesInFolder().isEmpty());   // saved: nothing left to recover

    // Closing still asks, since the document is changed.
    dialogs.modalActions = {clickNo};
    back->parentWidget()->close();
    EXPECT_EQ(dialogs.modalTitles.size(), 1);
}

// The dialog lists every copy left; what is not checked stays for later, « Ignorer » keeps all,
// « Supprimer » removes the checked ones once confirmed.
TEST_F(Recovery, DialogRecoversTheCheckedIgnoresOrDeletes)
{
    // A sheet read from a file, given a value the .fdp file's code page cannot hold, and a new
    // scenario.
    const QString sheetPath = file("Gauvain.fdp");
    FicheDePerso::Record record;
    record[2] = QStringLiteral("Gauvain");
    ASSERT_EQ(FdpFile::write(sheetPath, record), QString());
    fdpForm1 *sheet = main->ouvrirFiche(sheetPath);
    ASSERT_TRUE(sheet->setValue(u"Text3(0)", QStringLiteral("Gauvain ☃ Ælfgifu")));
    ASSERT_TRUE(sheet->setValue(FicheDePerso::ColourNumber, QStringLiteral("255")));
    frmDocument *scenario = main->NouveauScenario();
    QTest::keyClicks(scenario->rtfText, QStringLiteral("Notes de campagne"));
    main->recovery()->copyNow(sheet);
    main->recovery()->copyNow(scenario);
    crash();

    // What the user is shown: names, kinds, times; all checked.
    QStringList rows;
    dialogs.modalActions = {[&](QDialog &box) {
        auto *list = box.findChild<QTreeWidget *>(QStringLiteral("lstCopies"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            rows << item->text(0) + " | " + item->text(1) + " | " + QString::number(item->checkState(0) == Qt::Checked)
                        + " | " + QString::number(item->text(2).contains(QStringLiteral(" à ")));
        }
        box.findChild<QPushButton *>(QStringLiteral("cmdIgnorer"))->click();
    }};
    ::Recovery::offerAtStart(main.get());
    EXPECT_EQ(dialogs.modalTitles, QStringList{"Récupération de documents"});
    rows.sort();
    EXPECT_EQ(rows, QStringList({"Gauvain.fdp | Fiche de Perso | 1 | 1", "Scénario 1 | Scénario | 1 | 1"}));
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(copiesInFolder().size(), 2);   // « Ignorer »: kept for later

    // The scenario unchecked, « Récupérer »: the sheet alone comes back, as it was.
    dialogs.modalActions = {[&](QDialog &box) {
        auto *list = box.findChild<QTreeWidget *>(QStringLiteral("lstCopies"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == QStringLiteral("Scénario"))
                list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        box.findChild<QPushButton *>(QStringLiteral("cmdRecuperer"))->click();
    }};
    ::Recovery::offerAtStart(main.get());
    main->recovery()->waitForWrites();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    auto *back = qobject_cast<fdpForm1 *>(main->activeDocument());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isModified());
    EXPECT_EQ(back->windowTitle(), "Gauvain.fdp");
    EXPECT_EQ(back->filePath(), sheetPath);
    EXPECT_EQ(back->value(u"Text3(0)"), "Gauvain ☃ Ælfgifu");
    EXPECT_EQ(back->value(FicheDePerso::ColourNumber), "255");
    EXPECT_EQ(back->record()[1], record[1]);

    // The unchecked scenario is still offered; « Supprimer » asks, « Non » keeps it, « Oui » removes it.
    const auto clickDelete = [](QDialog &box) { box.findChild<QPushButton *>(QStringLiteral("cmdSupprimer"))->click(); };
    dialogs.messageAnswers = {Dialogs::Answer::No, Dialogs::Answer::Yes};
    dialogs.modalActions = {clickDelete, clickDelete};
    ::Recovery::offerAtStart(main.get());   // « Non » leaves the dialog open: it is then closed
    ASSERT_GE(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().text,
              "Supprimer la copie de « Scénario 1 » ? Les modifications qu'elle garde seront perdues.");
    EXPECT_EQ(RecoveryStore::orphans(main->recovery()->sessionId()).size(), 1);
    ::Recovery::offerAtStart(main.get());
    main->recovery()->waitForWrites();
    EXPECT_TRUE(RecoveryStore::orphans(main->recovery()->sessionId()).isEmpty());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

// Whichever way a document closes cleanly, and when the program ends, its copy goes.
TEST_F(Recovery, CleanCloseAndCleanExitLeaveNoCopy)
{
    struct Case {
        const char *how;
        std::function<void(frmDocument *)> close;
    };
    const QList<Case> cases = {
        {"closed, answered « Non »", [&](frmDocument *s) { dialogs.modalActions = {clickNo}; s->parentWidget()->close(); }},
        {"closed, answered « Oui » and saved",
         [&](frmDocument *s) {
             dialogs.modalActions = {clickYes};
             dialogs.fileAnswers = {file("oui.rtf")};
             s->parentWidget()->close();
         }},
        {"saved with « Enregistrer », left open",
         [&](frmDocument *) {
             dialogs.fileAnswers = {file("enregistre.rtf")};
             main->findChild<QAction *>(QStringLiteral("mnuFileSave"))->trigger();
         }},
        {"the program ended", [&](frmDocument *) { main->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        frmDocument *scenario = main->NouveauScenario();
        QTest::keyClicks(scenario->rtfText, QStringLiteral("texte"));
        main->recovery()->copyNow(scenario);
        main->recovery()->waitForWrites();
        ASSERT_EQ(copiesInFolder().size(), 1);
        c.close(scenario);
        main->recovery()->waitForWrites();
        EXPECT_EQ(copiesInFolder(), QStringList());
    }
    // The program's own lock went with it.
    EXPECT_EQ(QDir(RecoveryStore::folder()).entryList(QDir::Files), QStringList());
}

// A copy that cannot be read is said, and kept for another try.
TEST_F(Recovery, CopyThatCannotBeReadIsSaidAndKept)
{
    fdpForm1 *sheet = main->NouvelleFiche();
    sheet->setValue(2, QStringLiteral("Perceval"));
    main->recovery()->copyNow(sheet);
    main->recovery()->waitForWrites();
    const RecoveryStore::Entry entry = *main->recovery()->entryOf(sheet);
    crash();
    {
        QFile f(entry.dataPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"valeurs\": [\"coupé");
    }
    const QList<DocumentWindow *> opened =
        ::Recovery::recover(main.get(), RecoveryStore::orphans(main->recovery()->sessionId()));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(
        QStringLiteral("La copie de « Fiche1 » n'a pas pu être lue : la copie ne contient pas les 165 valeurs")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(RecoveryStore::orphans(main->recovery()->sessionId()).size(), 1);
}

// Copies that cannot be written are said in the status bar, once for a reason, without stopping
// the user.
TEST_F(Recovery, CopiesThatCannotBeWrittenAreSaidOnceInTheStatusBar)
{
    QFile blocker(file("fichier"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecoveryStore::setFolder(file("fichier/recuperation"));   // a folder under a file
    frmDocument *scenario = main->NouveauScenario();
    QStringList said;
    QObject::connect(main->recovery(), &RecoveryCopier::copyFailed, [&](const QString &r) { said << r; });
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(scenario->rtfText, QStringLiteral("x"));
        main->recovery()->copyNow(scenario);
        main->recovery()->waitForWrites();
    }
    EXPECT_EQ(said.size(), 1);
    EXPECT_TRUE(main->statusBar()->currentMessage().startsWith(
        QStringLiteral("La copie de secours des documents n'a pas pu être écrite : ")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
