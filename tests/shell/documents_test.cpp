// Document windows: numbering, the kind of the active document, the program's message box,
// the closing question, and sheets read from and saved to .fdp files through the main window.

#include "platform/settings.h"
#include "platform/twips.h"
#include "scenario/scenariowindow.h"
#include "shell/messagebox.h"
#include "sheet/sheetwindow.h"
#include "support/fakedialogs.h"
#include "support/filesizelimit.h"
#include "support/startmain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "support/files.h"

namespace {

QPushButton *visibleButton(QDialog &box, const char *name)
{
    auto *b = box.findChild<QPushButton *>(QString::fromLatin1(name));
    return b && b->isVisible() ? b : nullptr;
}

// Modal actions for the program's message box.
const auto clickYes = [](QDialog &box) { visibleButton(box, "cmdYes")->click(); };
const auto clickNo = [](QDialog &box) { visibleButton(box, "cmdNo")->click(); };
const auto clickCancel = [](QDialog &box) { visibleButton(box, "cmdCancel")->click(); };
const auto closeBox = [](QDialog &box) { box.close(); };

class Documents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(main); }

    QList<QMdiSubWindow *> windows() const { return main->mdiArea()->subWindowList(); }
    QStringList captions() const
    {
        QStringList c;
        for (QMdiSubWindow *w : windows())
            c << w->windowTitle();
        return c;
    }
    void trigger(const char *name) { main->findChild<QAction *>(QString::fromLatin1(name))->trigger(); }
    fdpForm1 *activeSheet() const { return qobject_cast<fdpForm1 *>(main->activeDocument()); }

    // Opens a .fdp file through "&Ouvrir" › "Fiche de Perso".
    fdpForm1 *open(const QString &path)
    {
        dialogs.fileAnswers.push_back(path);
        trigger("mnuOpenFiche");
        return activeSheet();
    }

    QString file(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main = startMain();
};

}  // namespace

TEST_F(Documents, NewDocumentsAreNumberedByTwoCountersAndSetTheKind)
{
    trigger("mnuScenario");
    EXPECT_EQ(main->fenetre, DocumentWindow::Scenario);
    trigger("mnuNewScenario");
    trigger("mnuFiche");
    EXPECT_EQ(main->fenetre, DocumentWindow::Sheet);
    EXPECT_EQ(captions(), QStringList({"Scénario 1", "Scénario 2", "Fiche1"}));

    // Activation sets the kind; closing never resets it; numbers are never reused.
    main->mdiArea()->setActiveSubWindow(windows().at(0));
    EXPECT_EQ(main->fenetre, DocumentWindow::Scenario);
    windows().at(1)->close();
    windows().at(0)->close();
    EXPECT_EQ(main->fenetre, DocumentWindow::Sheet);
    trigger("mnuScenario");
    EXPECT_EQ(captions(), QStringList({"Fiche1", "Scénario 3"}));

    // Reading a sheet from a file uses up a sheet number.
    ASSERT_TRUE(writeBytes(file("Gauvain.fdp"), NewSheetBytes));
    open(file("Gauvain.fdp"));
    main->NouvelleFiche();
    EXPECT_EQ(captions(), QStringList({"Fiche1", "Scénario 3", "Gauvain.fdp", "Fiche3"}));
}

TEST_F(Documents, MessageBoxShowsItsButtonsAndIconAndLeavesTheAnswer)
{
    struct Seen {
        QSize size;
        QString title, text;
        QStringList buttons;
        bool help = false, cri = false;
    } seen;
    const auto look = [&](QDialog &box) {
        seen.size = box.size();
        seen.title = box.windowTitle();
        seen.text = box.findChild<QLabel *>("lblMsg")->text();
        seen.buttons.clear();
        for (const char *name : {"cmdYes", "cmdNo", "cmdCancel", "cmdOk"})
            if (QPushButton *b = visibleButton(box, name))
                seen.buttons << b->text();
        seen.help = box.findChild<QLabel *>("imgHelp")->isVisible();
        seen.cri = box.findChild<QLabel *>("imgCri")->isVisible();
    };

    dialogs.modalActions = {[&](QDialog &box) { look(box); clickNo(box); }};
    AnswerFlags a = AfficherMessage(main.get(), "Ligne un\r\nLigne deux", "Titre", 1, false);
    EXPECT_EQ(seen.size, Twips::size(5736, 1596));
    EXPECT_EQ(seen.title, "Titre");
    EXPECT_EQ(seen.text, "Ligne un\nLigne deux");
    EXPECT_EQ(seen.buttons, QStringList({"&Oui", "&Non", "&Annuler"}));
    EXPECT_TRUE(seen.help);
    EXPECT_FALSE(seen.cri);
    EXPECT_TRUE(a.no && !a.yes && !a.cancel);
    EXPECT_TRUE(main->bNo && !main->bYes && !main->bCancel);

    // A fresh box at every call: the error icon and "&OK" alone; "&OK" answers nothing.
    dialogs.modalActions = {[&](QDialog &box) { look(box); visibleButton(box, "cmdOk")->click(); }};
    a = AfficherMessage(main.get(), "Erreur", "", 0, true);
    EXPECT_EQ(seen.buttons, QStringList({"&OK"}));
    EXPECT_TRUE(seen.cri);
    EXPECT_FALSE(seen.help);
    EXPECT_FALSE(main->bYes || main->bNo || main->bCancel);

    // Escape does not answer; the title bar's close button closes with no answer at all.
    bool stillOpenAfterEscape = false;
    dialogs.modalActions = {[&](QDialog &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        stillOpenAfterEscape = box.isVisible();
        clickYes(box);
    }};
    AfficherMessage(main.get(), "?", "", 1, false);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_TRUE(main->bYes);
    dialogs.modalActions = {closeBox};
    AfficherMessage(main.get(), "?", "", 1, false);
    EXPECT_FALSE(main->bYes || main->bNo || main->bCancel);

    // Return answers with the button that has the focus, whichever it is.
    for (const char *name : {"cmdYes", "cmdNo", "cmdCancel"}) {
        bool closedByReturn = false;
        dialogs.modalActions = {[&](QDialog &box) {
            box.activateWindow();
            visibleButton(box, name)->setFocus();
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
            closedByReturn = !box.isVisible();
            if (!closedByReturn)
                closeBox(box);
        }};
        const AnswerFlags answer = AfficherMessage(main.get(), "?", "", 1, false);
        EXPECT_TRUE(closedByReturn) << name;
        EXPECT_EQ(answer.yes, QByteArray(name) == "cmdYes") << name;
        EXPECT_EQ(answer.no, QByteArray(name) == "cmdNo") << name;
        EXPECT_EQ(answer.cancel, QByteArray(name) == "cmdCancel") << name;
    }
    dialogs.modalActions = {clickCancel};
    AfficherMessage(main.get(), "?", "", 1, false);
    EXPECT_TRUE(main->bCancel);
}

TEST_F(Documents, ClosingAChangedDocumentAsksAndFollowsTheAnswer)
{
    // Never changed: no question.
    main->NouvelleFiche();
    windows().at(0)->close();
    EXPECT_TRUE(dialogs.modalTitles.isEmpty());
    EXPECT_TRUE(windows().isEmpty());

    fdpForm1 *sheet = main->NouvelleFiche();
    sheet->setValue(u"Text2", "Perceval");
    QString question;
    dialogs.modalActions = {[&](QDialog &box) {
        question = box.findChild<QLabel *>("lblMsg")->text();
        clickCancel(box);
    }};
    windows().at(0)->close();
    EXPECT_EQ(question, "Le fichier 'Fiche2' a été modifié !\nVoulez-vous enregistrer les changements ?");
    EXPECT_EQ(dialogs.modalTitles, QStringList({"Scrivane"}));
    ASSERT_EQ(windows().size(), 1);   // "&Annuler" keeps it open, still changed
    EXPECT_TRUE(sheet->FicheChange);

    dialogs.modalActions = {clickNo};   // asked again; "&Non" closes without saving
    windows().at(0)->close();
    EXPECT_EQ(dialogs.modalTitles.size(), 2);
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());

    main->NouveauScenario()->rtfText->setPlainText("Il était une fois");
    dialogs.modalActions = {closeBox};   // the title bar: closed without saving
    windows().at(0)->close();
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(Documents, YesSavesBeforeClosingAndAFailedOrCancelledSaveKeepsTheWindow)
{
    fdpForm1 *sheet = main->NouvelleFiche();
    sheet->setValue(u"Text2", "Perceval");

    // "&Oui" on a sheet with no file: Save As is asked; cancelling it keeps the window and its text.
    dialogs.modalActions = {clickYes};
    windows().at(0)->close();
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Fiche de Perso (*.fdp)|*.fdp");
    EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "fdp");
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(sheet->value(u"Text2"), "Perceval");

    // A save that fails is reported and keeps the window open too.
    dialogs.modalActions = {clickYes};
    dialogs.fileAnswers = {file("absent/Perceval.fdp")};
    windows().at(0)->close();
    ASSERT_EQ(windows().size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("n'a pas pu être enregistrée"));
    EXPECT_EQ(sheet->windowTitle(), "Fiche1");

    // A save that works closes it.
    dialogs.modalActions = {clickYes};
    dialogs.fileAnswers = {file("Perceval.fdp")};
    windows().at(0)->close();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_TRUE(readBytes(file("Perceval.fdp")).startsWith("Perceval\r\n"));
}

TEST_F(Documents, QuittingStopsAtTheFirstRefusalAndStoresThePlacementOnlyOnceAllAreClosed)
{
    main->NouvelleFiche()->setValue(u"Text2", "Lancelot");
    main->NouveauScenario()->rtfText->setPlainText("Le tournoi");
    dialogs.modalActions = {clickNo, clickCancel};
    trigger("mnuFileExit");
    EXPECT_EQ(dialogs.modalTitles.size(), 2);
    EXPECT_EQ(captions(), QStringList({"Scénario 1"}));   // the first already closed
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Settings::value("Settings", "MainLeft"), QString());

    // "&Oui" whose save fails stops the quitting too.
    auto *scenario = qobject_cast<frmDocument *>(main->activeDocument());
    ASSERT_TRUE(scenario);
    dialogs.modalActions = {clickYes};
    trigger("mnuFileExit");
    EXPECT_EQ(captions(), QStringList({"Scénario 1"}));
    EXPECT_EQ(Settings::value("Settings", "MainLeft"), QString());

    dialogs.modalActions = {clickNo};
    trigger("mnuFileExit");
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_FALSE(main->isVisible());
    EXPECT_NE(Settings::value("Settings", "MainLeft"), QString());
}

TEST_F(Documents, CommandsActOnlyOnTheKindsTheyServe)
{
    // No document: nothing asked, nothing shown.
    for (const char *command : {"mnuFileSave", "mnuFileSaveAs", "mnuEditCut", "mnuEditCopy", "mnuEditPaste"})
        trigger(command);
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A sheet: the edit commands and the formatting bar change nothing.
    fdpForm1 *sheet = main->NouvelleFiche();
    auto *name = sheet->findChild<QLineEdit *>("Text2");
    name->setText("Tristan");
    name->setFocus();
    name->selectAll();
    QApplication::clipboard()->setText("presse-papiers");
    for (const char *command : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste"})
        trigger(command);
    for (const char *key : {"gras", "italic", "souligne"})
        trigger(key);
    EXPECT_EQ(name->text(), "Tristan");
    EXPECT_EQ(QApplication::clipboard()->text(), "presse-papiers");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A scenario: the edit commands reach its text.
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("Merlin");
    scenario->rtfText->selectAll();
    trigger("mnuEditCopy");
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("{\\rtf1"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Merlin"));
}

TEST_F(Documents, OpeningASheetFillsANewWindowFromTheFile)
{
    // A cancelled dialog opens nothing.
    trigger("mnuOpenFiche");
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(dialogs.fileRequests.at(0).filter, "Fiche de Perso (*.fdp)|*.fdp");
    EXPECT_TRUE(dialogs.fileRequests.at(0).mustExist);

    QByteArray bytes = NewSheetBytes;
    bytes.replace(0, 2, " Yvain \r\n");
    bytes.replace("Arial\r\n", "Police Inconnue\r\n");
    bytes.replace("Label5\r\n", file("absent.bmp").toUtf8() + "\r\n");
    bytes.replace(bytes.size() - 3, 3, "255\r\n");
    ASSERT_TRUE(writeBytes(file("Yvain.fdp"), bytes));
    fdpForm1 *sheet = open(file("Yvain.fdp"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), "Yvain.fdp");
    EXPECT_EQ(sheet->filePath(), file("Yvain.fdp"));
    EXPECT_EQ(sheet->value(u"Text2"), " Yvain ");
    EXPECT_EQ(sheet->findChild<QComboBox *>("Policefiche")->currentText(), "Police Inconnue");
    EXPECT_EQ(sheet->inkColour(), QColor(255, 0, 0));
    EXPECT_FALSE(sheet->FicheChange);   // read, not changed: closing asks nothing
    EXPECT_TRUE(dialogs.messages.isEmpty());   // a missing picture says nothing
    EXPECT_EQ(main->fenetre, DocumentWindow::Sheet);

    // A short file fills what it has; the rest keeps the new sheet's values.
    ASSERT_TRUE(writeBytes(file("courte.fdp"), "Bohort\r\nchevalier\r\n"));
    sheet = open(file("courte.fdp"));
    EXPECT_EQ(sheet->value(1), "Bohort");
    EXPECT_EQ(sheet->value(2), "chevalier");
    EXPECT_EQ(sheet->value(15), "10");
    EXPECT_EQ(sheet->value(163), "Label5");
}

TEST_F(Documents, SaveWritesToTheSheetsFileAndAsksForANameWhenItHasNone)
{
    // A never-edited sheet, saved as: the 165 lines of a new sheet.
    main->NouvelleFiche();
    dialogs.fileAnswers = {file("Neuve.fdp")};
    trigger("mnuFileSave");
    EXPECT_EQ(readBytes(file("Neuve.fdp")), NewSheetBytes);
    EXPECT_EQ(activeSheet()->windowTitle(), "Neuve.fdp");
    EXPECT_EQ(activeSheet()->filePath(), file("Neuve.fdp"));

    // A file whose name begins with "Fiche" is a file all the same: Save writes it, silently.
    ASSERT_TRUE(writeBytes(file("Fiche Gauvain.fdp"), NewSheetBytes));
    fdpForm1 *gauvain = open(file("Fiche Gauvain.fdp"));
    EXPECT_EQ(gauvain->windowTitle(), "Fiche Gauvain.fdp");
    EXPECT_FALSE(gauvain->isUntitled());
    gauvain->setValue(u"Text2", "Gauvain");
    int asked = dialogs.fileRequests.size();
    trigger("mnuFileSave");
    EXPECT_EQ(dialogs.fileRequests.size(), asked);
    EXPECT_TRUE(readBytes(file("Fiche Gauvain.fdp")).startsWith("Gauvain\r\n"));

    // A new sheet asks for a name at every Save until it has a file.
    fdpForm1 *sheet = main->NouvelleFiche();
    sheet->setValue(u"Text2", "Galaad");
    asked = dialogs.fileRequests.size();
    dialogs.fileAnswers = {file("Galaad.fdp")};
    trigger("mnuFileSave");
    EXPECT_EQ(dialogs.fileRequests.size(), asked + 1);
    EXPECT_TRUE(readBytes(file("Galaad.fdp")).startsWith("Galaad\r\n"));

    // Save after Save As writes the new file, silently, and keeps the caption.
    sheet->setValue(u"Text2", "Galaad le Pur");
    trigger("mnuFileSave");
    EXPECT_EQ(dialogs.fileRequests.size(), asked + 1);
    EXPECT_TRUE(readBytes(file("Galaad.fdp")).startsWith("Galaad le Pur\r\n"));
    EXPECT_EQ(sheet->windowTitle(), "Galaad.fdp");

    // Save As always asks, even for a sheet with a file; a cancel writes nothing.
    trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.fileRequests.size(), asked + 2);
    EXPECT_EQ(sheet->windowTitle(), "Galaad.fdp");
}

TEST_F(Documents, AFailedSaveIsReportedAndLeavesTheFileAndTheWindowAsTheyWere)
{
    ASSERT_TRUE(writeBytes(file("Keu.fdp"), NewSheetBytes));
    fdpForm1 *sheet = open(file("Keu.fdp"));
    sheet->setValue(u"Text2", QString(3000, QLatin1Char('K')));
    {
        FileSizeLimit disk(1000);   // the disk fills up halfway through the write
        if (!disk.unavailable().isEmpty())
            GTEST_SKIP() << disk.unavailable().toStdString();
        trigger("mnuFileSave");
    }
    EXPECT_EQ(readBytes(file("Keu.fdp")), NewSheetBytes);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_TRUE(dialogs.messages[0].text.contains(file("Keu.fdp")));
    EXPECT_GT(dialogs.messages[0].text.split("\r\n").value(1).size(), 0);   // the system's reason

    dialogs.fileAnswers = {file("absent/Keu.fdp")};
    trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(sheet->windowTitle(), "Keu.fdp");
    EXPECT_EQ(sheet->filePath(), file("Keu.fdp"));
}

TEST_F(Documents, ValuesTheFileCannotHoldAreNamedBeforeWriting)
{
    fdpForm1 *sheet = main->NouvelleFiche();
    sheet->setValue(u"Text2", QString::fromUtf8("Łancelot"));
    dialogs.fileAnswers = {file("Lancelot.fdp")};
    dialogs.messageAnswers = {Dialogs::Answer::No};
    trigger("mnuFileSave");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("« Łancelot » : Ł")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].defaultAnswer, Dialogs::Answer::No);
    EXPECT_FALSE(QFile::exists(file("Lancelot.fdp")));
    EXPECT_EQ(sheet->windowTitle(), "Fiche1");

    dialogs.fileAnswers = {file("Lancelot.fdp")};
    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    trigger("mnuFileSave");
    EXPECT_TRUE(readBytes(file("Lancelot.fdp")).startsWith("?ancelot\r\n"));
    EXPECT_EQ(sheet->windowTitle(), "Lancelot.fdp");
}

TEST_F(Documents, FilesGivenOnTheCommandLineOpenAsSheetsOrScenarios)
{
    QByteArray sheetBytes = NewSheetBytes;
    sheetBytes.replace(0, 2, "Gauvain\r\n");
    ASSERT_TRUE(writeBytes(file("Gauvain.fdp"), sheetBytes));
    ASSERT_TRUE(writeBytes(file("PERCEVAL.FDP"), "Perceval\r\n"));
    ASSERT_TRUE(writeBytes(file("quete.rtf"), "{\\rtf1\\ansi La quete du Graal\\par}"));
    QDir(folder.path()).mkdir("dossier.fdp");

    // A relative path is taken from the current folder and kept whole, so that Save writes
    // back where the file was found.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    main->ouvrirFichiers({"Gauvain.fdp", file("absent.fdp"), file("PERCEVAL.FDP"), file("quete.rtf"),
                          file("absent.rtf"), file("dossier.fdp")});
    QDir::setCurrent(before);

    // A sheet not read whole (absent, cut short, a folder) opens untitled with what was read,
    // by the rule of the menu's Ouvrir; a scenario that cannot be read leaves no window.
    ASSERT_EQ(captions(), QStringList({"Gauvain.fdp", "Fiche2", "Fiche3", file("quete.rtf"), "Fiche4"}));
    auto *gauvain = qobject_cast<fdpForm1 *>(windows().at(0)->widget());
    ASSERT_TRUE(gauvain);
    EXPECT_EQ(gauvain->filePath(), file("Gauvain.fdp"));
    EXPECT_EQ(gauvain->value(1), "Gauvain");
    auto *perceval = qobject_cast<fdpForm1 *>(windows().at(2)->widget());
    ASSERT_TRUE(perceval);
    EXPECT_EQ(perceval->value(1), "Perceval");
    EXPECT_TRUE(perceval->isUntitled());
    auto *quete = qobject_cast<frmDocument *>(windows().at(3)->widget());
    ASSERT_TRUE(quete);
    EXPECT_EQ(quete->rtfText->toPlainText().trimmed(), "La quete du Graal");

    ASSERT_EQ(dialogs.messages.size(), 4);
    const QStringList named = {file("absent.fdp"), file("PERCEVAL.FDP"), file("absent.rtf"), file("dossier.fdp")};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(dialogs.messages.at(i).text.contains(QDir::toNativeSeparators(named[i])))
            << dialogs.messages.at(i).text.toStdString();
    EXPECT_TRUE(dialogs.messages.at(1).text.contains("1 des 165 valeurs"));
    EXPECT_EQ(dialogs.messages.at(2).icon, Dialogs::Icon::Critical);
}

// A sheet file not read whole opens untitled with what was read and says why, so that Save asks
// for a file (starting from the one read) instead of replacing it.
TEST_F(Documents, ASheetNotReadWholeOpensUntitledAndSaveAsks)
{
    const QByteArray lines164 = NewSheetBytes.left(NewSheetBytes.lastIndexOf("0\r\n"));
    QByteArray tenLines;
    for (int i = 1; i <= 10; ++i)
        tenLines += "valeur " + QByteArray::number(i) + "\r\n";
    QDir(folder.path()).mkdir("dossier.fdp");   // a file that cannot be read
    struct Case {
        const char *name;
        QByteArray bytes;   // none for the folder
        const char *count;
        const char *why;
    };
    const Case cases[] = {
        {"dix.fdp", tenLines, "10 des 165", "s'arrête après 10 lignes"},
        {"dossier.fdp", {}, "0 des 165", "n'a pas pu être lu"},
        {"couleur.fdp", lines164 + "rouge\r\n", "164 des 165", "« rouge », n'est pas un numéro de couleur"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name);
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(writeBytes(path, c.bytes));
        }
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        dialogs.fileAnswers = {path};
        trigger("mnuOpenFiche");
        auto *sheet = qobject_cast<fdpForm1 *>(main->activeDocument());
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->isUntitled()) << sheet->windowTitle().toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1);
        const QString said = dialogs.messages[0].text;
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.count))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.why))) << said.toStdString();
        if (QByteArray(c.name) == "dix.fdp") {
            EXPECT_EQ(sheet->value(10), "valeur 10");
        }

        // Save asks, from the file that was read; cancelled, it writes nothing.
        dialogs.fileAnswers = {std::nullopt};
        trigger("mnuFileSave");
        ASSERT_EQ(dialogs.fileRequests.size(), 2);
        EXPECT_EQ(dialogs.fileRequests.last().fileName, path);
        if (!c.bytes.isNull()) {
            EXPECT_EQ(readBytes(path), c.bytes);
        }
    }
}

// « Ouvrir » over a scenario with unsaved changes asks the closing question first.
TEST_F(Documents, OpeningOverAChangedScenarioAsksFirst)
{
    ASSERT_TRUE(writeBytes(file("quete.rtf"), "{\\rtf1\\ansi La quete\\par}"));
    const auto answer = [](const char *button) {
        return [button](QDialog &box) { box.findChild<QPushButton *>(QString::fromLatin1(button))->click(); };
    };
    frmDocument *scenario = main->NouveauScenario();

    // « Annuler »: nothing happens, not even the file dialog.
    QTest::keyClicks(scenario->rtfText, "mes notes");
    dialogs.modalActions = {answer("cmdCancel")};
    trigger("mnuOpenScenario");
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
    EXPECT_EQ(scenario->rtfText->toPlainText(), "mes notes");

    // « Oui »: the notes are saved (an untitled scenario asks where), then the file opens.
    dialogs.modalActions = {answer("cmdYes")};
    dialogs.fileAnswers = {file("notes.rtf"), file("quete.rtf")};
    trigger("mnuOpenScenario");
    EXPECT_TRUE(readBytes(file("notes.rtf")).contains("mes notes"));
    EXPECT_EQ(scenario->rtfText->toPlainText().trimmed(), "La quete");

    // « Oui » whose save is cancelled: the text stays, nothing is opened.
    main->mdiArea()->closeAllSubWindows();
    scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("encore");
    dialogs.modalActions = {answer("cmdYes")};
    dialogs.fileAnswers = {std::nullopt};
    const qsizetype asked = dialogs.fileRequests.size();
    trigger("mnuOpenScenario");
    EXPECT_EQ(dialogs.fileRequests.size(), asked + 1);   // the save dialog only
    EXPECT_EQ(scenario->rtfText->toPlainText(), "encore");

    // « Non »: the file opens over the changes.
    dialogs.modalActions = {answer("cmdNo")};
    dialogs.fileAnswers = {file("quete.rtf")};
    trigger("mnuOpenScenario");
    EXPECT_EQ(scenario->rtfText->toPlainText().trimmed(), "La quete");
    EXPECT_FALSE(QFile::exists(file("Scénario 2")));
}

// Files that are not what they seem are never written over unasked, and nothing read is
// counted as a change.
TEST_F(Documents, FilesThatAreNotWhatTheySeemAreNeverReplacedUnasked)
{
    // A text file opened as a scenario keeps its text, not its file: Save asks, proposing the
    // same name as .rtf, and the text file stays as it was.
    const QByteArray notes = "Notes de s\xE9ance\n";
    ASSERT_TRUE(writeBytes(file("notes.txt"), notes));
    ASSERT_TRUE(writeBytes(file("Perceval.fdp"), NewSheetBytes));
    for (const char *name : {"notes.txt", "Perceval.fdp"}) {
        main->mdiArea()->closeAllSubWindows();
        frmDocument *scenario = main->NouveauScenario();
        dialogs.fileAnswers = {file(name)};
        trigger("mnuOpenScenario");
        EXPECT_FALSE(scenario->ScenChange) << name;
        EXPECT_TRUE(scenario->isUntitled()) << name;
        QTest::keyClicks(scenario->rtfText, "x");
        const qsizetype asked = dialogs.fileRequests.size();
        dialogs.fileAnswers = {std::nullopt};
        trigger("mnuFileSave");
        ASSERT_EQ(dialogs.fileRequests.size(), asked + 1) << name;
        const QString proposed = QFileInfo(file(name)).dir().filePath(QFileInfo(file(name)).completeBaseName() + ".rtf");
        EXPECT_EQ(dialogs.fileRequests.last().fileName, proposed) << name;
        dialogs.fileAnswers = {proposed};
        trigger("mnuFileSave");
        EXPECT_TRUE(readBytes(proposed).startsWith("{\\rtf1")) << name;
        EXPECT_EQ(scenario->cheminFichier(), proposed) << name;
        dialogs.modalActions = {clickNo};
        main->mdiArea()->closeAllSubWindows();
    }
    // Read and closed without a change: no question.
    dialogs.modalTitles.clear();
    open(file("Perceval.fdp"));
    dialogs.fileAnswers = {file("notes.txt")};
    trigger("mnuOpenScenario");
    main->mdiArea()->closeAllSubWindows();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_TRUE(dialogs.modalTitles.isEmpty()) << dialogs.modalTitles.join(", ").toStdString();
    EXPECT_EQ(readBytes(file("notes.txt")), notes);
    EXPECT_EQ(readBytes(file("Perceval.fdp")), NewSheetBytes);

    // A sheet file of more than 165 lines opens untitled, and says what was ignored.
    ASSERT_TRUE(writeBytes(file("Longue.fdp"), NewSheetBytes + "Note du MJ\r\n"));
    dialogs.messages.clear();
    fdpForm1 *sheet = open(file("Longue.fdp"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isUntitled());
    EXPECT_FALSE(sheet->FicheChange);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("plus de 165 lignes")) << dialogs.messages[0].text.toStdString();
    sheet->setValue(u"Text2", "Perceval");
    dialogs.fileAnswers = {std::nullopt};
    trigger("mnuFileSave");
    EXPECT_EQ(dialogs.fileRequests.last().fileName, file("Longue.fdp"));   // proposed, not written
    EXPECT_EQ(readBytes(file("Longue.fdp")), NewSheetBytes + "Note du MJ\r\n");

    // A sheet in UTF-8 reads as UTF-8, and says so.
    QByteArray utf8 = NewSheetBytes;
    utf8.replace(0, 2, "Éléonore\r\n");
    ASSERT_TRUE(writeBytes(file("Eleonore.fdp"), utf8));
    dialogs.messages.clear();
    sheet = open(file("Eleonore.fdp"));
    EXPECT_EQ(sheet->value(u"Text2"), "Éléonore");
    EXPECT_FALSE(sheet->isUntitled());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("UTF-8"));
}

// A sheet copied to another computer with its picture: the window finds the picture beside the
// sheet, as torvale-pdf does, and keeps the stored path.
TEST_F(Documents, ASheetsPictureIsFoundBesideIt)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file("blason.bmp"), "BMP"));
    const QString elsewhere = QStringLiteral("C:\\Joueurs\\Marc\\blason.bmp");
    QByteArray bytes = NewSheetBytes;
    bytes.replace("Label5\r\n", elsewhere.toLatin1() + "\r\n");
    ASSERT_TRUE(writeBytes(file("Gauvain.fdp"), bytes));
    fdpForm1 *sheet = main->ouvrirFiche(file("Gauvain.fdp"));
    auto *shown = sheet->findChild<QLabel *>("Image1");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->pixmap().isNull());
    EXPECT_EQ(sheet->value(FicheDePerso::PicturePathNumber), elsewhere);
}
