// The File menu beyond saving: print preview, PDF export, « Fermer », « Propriétés », the recent
// files; and the derived values of a sheet computed on request.

#include "platform/settings.h"
#include "scenario/scenariowindow.h"
#include "shell/mainwindow.h"
#include "shell/propertieswindow.h"
#include "sheet/sheetwindow.h"
#include "support/fakedialogs.h"
#include "support/fakeprinting.h"
#include "support/files.h"
#include "support/pdftext.h"
#include "support/startmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <gtest/gtest.h>

namespace {

// Compares every recorded field, page included, so a preview that matched the print's strokes but
// split them over other pages would still fail.
bool sameDrawing(const RecordingSurface::Drawing &a, const RecordingSurface::Drawing &b)
{
    return a.op == b.op && a.at == b.at && a.to == b.to && a.text == b.text && a.fontName == b.fontName
        && a.fontSize == b.fontSize && a.bold == b.bold && a.colour == b.colour && a.lineWidth == b.lineWidth
        && a.pictureSize == b.pictureSize && a.page == b.page;
}

// Each test gets a fresh main window from startMain and a temporary folder for files it writes.
// Members are destroyed in reverse order, so the window goes before the fake dialogs and the
// folder it may still use.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(main); }

    // Actions are found by object name, so each name given must match an action of the main
    // window.
    void trigger(const char *name) { main->findChild<QAction *>(QString::fromUtf8(name))->trigger(); }
    QAction *item(const char *name) const { return main->findChild<QAction *>(QString::fromUtf8(name)); }
    // Paths are built inside the temporary folder so that written files vanish with the test.
    QString file(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
    QList<QMdiSubWindow *> windows() const { return main->mdiArea()->subWindowList(); }

    // Fills a new sheet with the player, character, glory and one further skill. The properties
    // test reads back "Marc", "Gauvain" and "1250" as joueur, personnage and gloire.
    fdpForm1 *gauvain()
    {
        fdpForm1 *sheet = main->NouvelleFiche();
        sheet->setValue(u"Text2", "Marc");
        sheet->setValue(u"Text3(0)", "Gauvain");
        sheet->setValue(u"Text13", "1250");
        sheet->setValue(u"Text33(26)", "6");
        sheet->setValue(u"Text48", "Orientation");
        return sheet;
    }

    FakeDialogs dialogs;
    QTemporaryDir folder;
    // Built after dialogs and folder, so the fakes are in place before the window starts.
    std::unique_ptr<frmMain> main = startMain();
};

}  // namespace

// The preview of a sheet draws exactly what « Imprimer » draws, through the same device.
TEST_F(FileCommands, SheetPreviewDrawsWhatImprimerDraws)
{
    FakePrinting printers;
    // With no document open the command must return without opening a preview.
    trigger("mnuFilePrintPreview");   // no document: nothing
    EXPECT_TRUE(dialogs.previewTitles.isEmpty());

    gauvain();
    // Printing first records the real print's drawings on printers.printers, while the preview's
    // device is collected in printers.chosen.
    trigger("mnuFilePrint");
    ASSERT_EQ(printers.printers.size(), 1);
    trigger("mnuFilePrintPreview");
    ASSERT_EQ(dialogs.previewTitles.size(), 1);
    EXPECT_TRUE(dialogs.previewTitles[0].contains("Fiche1"));
    ASSERT_EQ(printers.chosen.size(), 1);
    const QList<RecordingSurface::Drawing> printed = printers.printers[0]->drawings;
    const QList<RecordingSurface::Drawing> previewed = printers.chosen[0]->drawings;
    ASSERT_EQ(previewed.size(), printed.size());
    // Guards against two empty lists that would compare equal and prove nothing.
    ASSERT_GT(printed.size(), 100);
    for (qsizetype i = 0; i < printed.size(); ++i)
        EXPECT_TRUE(sameDrawing(printed[i], previewed[i])) << i;
    // One document per preview: a second begin would mean the sheet was drawn twice.
    EXPECT_EQ(printers.chosen[0]->documents, 1);
}

// A scenario's preview shows its pages.
TEST_F(FileCommands, ScenarioPreviewShowsItsText)
{
    // The PDF text is read through pdftotext, so without it the check cannot run and the test is
    // skipped rather than failed.
    if (pdftotextProgram().isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("Le tournoi de Camelot");
    // The fake dialogs write the preview to this PDF instead of showing it, which lets the text of
    // the pages be searched.
    dialogs.previewFile = file("apercu.pdf");
    trigger("mnuFilePrintPreview");
    const PdfText pdf = readPdfText(file("apercu.pdf"));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.find("Camelot").size(), 1);
}

TEST_F(FileCommands, ExportWritesTheSheetOrTheScenarioAsPdf)
{
    if (pdftotextProgram().isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    // No document is active, so no file dialog may be asked.
    trigger("mnuFileExportPdf");   // no document: nothing asked
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());

    // A sheet: one A4 page with its values, proposed under the document's name.
    gauvain();
    dialogs.fileAnswers = {file("Gauvain.pdf")};
    trigger("mnuFileExportPdf");
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "PDF (*.pdf)|*.pdf");
    EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "pdf");
    // An unsaved sheet has no path, so the proposed name is built from its window title plus the
    // .pdf suffix.
    EXPECT_EQ(dialogs.fileRequests[0].fileName, "Fiche1.pdf");
    PdfText pdf = readPdfText(file("Gauvain.pdf"));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pages.size(), 1);
    // 595 by 842 points is the A4 page size in PDF units; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(pdf.pages[0].width(), 595, 2);
    EXPECT_NEAR(pdf.pages[0].height(), 842, 2);
    EXPECT_EQ(pdf.find("Gauvain").size(), 1);
    EXPECT_EQ(pdf.find("1250").size(), 1);
    // A further skill's value stands apart from its name.
    const QList<PdfText::Word> skill = pdf.find("Orientation");
    ASSERT_EQ(skill.size(), 1);

    // A scenario with a file: proposed beside it; its pages hold its text.
    ASSERT_TRUE(writeBytes(file("quete.rtf"), "{\\rtf1\\ansi La qu\\'eate du Graal\\par}"));
    frmDocument *scenario = main->NouveauScenario();
    ASSERT_TRUE(scenario->ouvrir(file("quete.rtf")));
    dialogs.fileAnswers = {file("quete.pdf")};
    trigger("mnuFileExportPdf");
    // A scenario with a file is proposed beside it, so the proposed name is a full path in the
    // same folder.
    EXPECT_EQ(dialogs.fileRequests.last().fileName, file("quete.pdf"));
    pdf = readPdfText(file("quete.pdf"));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.find("Graal").size(), 1);

    // A failure leaves no file and says why.
    dialogs.messages.clear();
    // The subfolder "absent" is never created, so writing there must fail.
    dialogs.fileAnswers = {file("absent/quete.pdf")};
    trigger("mnuFileExportPdf");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("absent")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Critical);
    EXPECT_FALSE(QFile::exists(file("absent/quete.pdf")));
    // Only Gauvain.pdf and quete.pdf may remain; a partial file from the failed export would make
    // three.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(".pdf").size(), 2);
}

TEST_F(FileCommands, FermerClosesTheActiveDocumentByItsClosingRules)
{
    trigger("mnuFileClose");   // no document: nothing
    EXPECT_TRUE(dialogs.messages.isEmpty());

    frmDocument *scenario = main->NouveauScenario();
    // Typing through key clicks marks the scenario as changed, which is what makes closing ask a
    // question.
    QTest::keyClicks(scenario->rtfText, "notes");
    // Each modal action answers one dialog in turn: here « Annuler » on the save question.
    dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdCancel")->click(); }};
    trigger("mnuFileClose");
    EXPECT_EQ(dialogs.modalTitles, QStringList{"Scrivane"});
    EXPECT_EQ(windows().size(), 1);   // « Annuler » keeps it
    // « Non » discards the typed notes, so the window closes without a save.
    dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdNo")->click(); }};
    trigger("mnuFileClose");
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(FileCommands, PropertiesGiveTheFiguresOfTheDocument)
{
    QMap<QString, QString> shown;
    // Collects every named label of the properties dialog, then closes it with « fermer » so the
    // modal call returns. The map is cleared first so a second call shows only its own values.
    const auto look = [&](QDialog &dialog) {
        shown.clear();
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (!label->objectName().isEmpty())
                shown.insert(label->objectName(), label->text());
        dialog.findChild<QPushButton *>("fermer")->click();
    };

    gauvain();
    dialogs.modalActions = {look};
    trigger("mnuFileProperties");
    EXPECT_EQ(shown.value("fichier"), "jamais enregistré");
    EXPECT_EQ(shown.value("personnage"), "Gauvain");
    EXPECT_EQ(shown.value("joueur"), "Marc");
    EXPECT_EQ(shown.value("gloire"), "1250");

    // Three paragraphs, the middle one empty. The words are four plus three, seven in all; the
    // character count is the text of the two non-empty paragraphs joined, the double space kept,
    // with no paragraph breaks.
    ASSERT_TRUE(writeBytes(file("quete.rtf"), "{\\rtf1\\ansi Le roi Arthur part.\\par\\par Trois  mots ici\\par}"));
    frmDocument *scenario = main->NouveauScenario();
    ASSERT_TRUE(scenario->ouvrir(file("quete.rtf")));
    // The cursor starts at the beginning of the document, so the image goes in front of the text.
    // It must be counted as one image and add nothing to words or characters.
    QTextCursor(scenario->rtfText->document()).insertImage(QImage(4, 4, QImage::Format_RGB32), "blason");
    dialogs.modalActions = {look};
    trigger("mnuFileProperties");
    EXPECT_EQ(shown.value("fichier"), "quete.rtf");
    EXPECT_EQ(shown.value("dossier"), QDir::toNativeSeparators(folder.path()));
    EXPECT_FALSE(shown.value("taille").isEmpty());
    EXPECT_FALSE(shown.value("modifie").isEmpty());
    EXPECT_EQ(shown.value("mots"), "7");
    EXPECT_EQ(shown.value("caracteres"), QString::number(QString("Le roi Arthur part.Trois  mots ici").size()));
    // Two, not three: the empty paragraph between the lines is not counted.
    EXPECT_EQ(shown.value("paragraphes"), "2");
    EXPECT_EQ(shown.value("images"), "1");
}

TEST_F(FileCommands, RecentFilesListTheLastThreeOpenedOrSaved)
{
    // Reads the three recent-file actions and keeps only the visible ones, each as its menu text
    // and its status tip, the full native path.
    const auto menuItems = [&] {
        QStringList items;
        for (int i = 1; i <= 3; ++i)
            if (QAction *a = item(qPrintable(QStringLiteral("mnuFileMRU(%1)").arg(i))); a->isVisible())
                items << a->text() + "|" + a->statusTip();
        return items;
    };
    EXPECT_TRUE(menuItems().isEmpty());
    // The separator before the list is hidden while the list is empty.
    EXPECT_FALSE(item("mnuFileBar4")->isVisible());

    for (const char *name : {"a.fdp", "b.fdp", "c.fdp", "d.fdp"})
        ASSERT_TRUE(writeBytes(file(name), NewSheetBytes));
    // Four sheet files exist but only three are opened, so d.fdp never reaches the list.
    for (const char *name : {"a.fdp", "b.fdp", "c.fdp"})
        main->ouvrirFiche(file(name));
    ASSERT_TRUE(writeBytes(file("quete.rtf"), "{\\rtf1\\ansi Graal\\par}"));
    dialogs.fileAnswers = {file("quete.rtf")};
    trigger("mnuOpenScenario");
    // Newest first and only three kept: a.fdp, the first opened, has dropped off.
    EXPECT_EQ(menuItems(), QStringList({"&1 quete.rtf|" + QDir::toNativeSeparators(file("quete.rtf")),
                                        "&2 c.fdp|" + QDir::toNativeSeparators(file("c.fdp")),
                                        "&3 b.fdp|" + QDir::toNativeSeparators(file("b.fdp"))}));
    EXPECT_TRUE(item("mnuFileBar4")->isVisible());

    // Saving a sheet under a new name puts it first; opening again moves it up, once.
    windows().at(0)->widget()->setFocus();
    // Both focus and the active subwindow are set so that « Enregistrer sous » acts on a.fdp, the
    // first window.
    main->mdiArea()->setActiveSubWindow(windows().at(0));   // a.fdp
    dialogs.fileAnswers = {file("e.fdp")};
    trigger("mnuFileSaveAs");
    // After the save the order is e, quete, c; reopening c moves it to the top rather than adding
    // a second entry, so quete.rtf falls to third.
    main->ouvrirFiche(file("c.fdp"));
    EXPECT_EQ(menuItems().size(), 3);
    EXPECT_TRUE(menuItems()[0].startsWith("&1 c.fdp"));
    EXPECT_TRUE(menuItems()[1].startsWith("&2 e.fdp"));
    EXPECT_TRUE(menuItems()[2].startsWith("&3 quete.rtf"));

    // Choosing an item opens it as « Ouvrir » would.
    const qsizetype before = windows().size();
    // The second entry is e.fdp. It opens in a new window even though the renamed sheet is already
    // open.
    trigger("mnuFileMRU(2)");
    EXPECT_EQ(windows().size(), before + 1);
    EXPECT_EQ(main->activeDocument()->windowTitle(), "e.fdp");

    // A file that is gone is said and taken off.
    QFile::remove(file("quete.rtf"));
    // The third entry is quete.rtf, just removed from disk.
    trigger("mnuFileMRU(3)");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("n'existe plus"));
    EXPECT_EQ(menuItems().size(), 2);

    // The list is there at the next start.
    const QStringList kept = menuItems();
    // The window is closed before being destroyed, and the list must come back from the stored
    // settings at the next start.
    main->close();
    main.reset();
    main = startMain();
    ASSERT_TRUE(main);
    EXPECT_EQ(menuItems(), kept);
}

TEST_F(FileCommands, DerivedValuesAreComputedFromTheCharacteristics)
{
    // With no sheet the command does nothing and shows no message.
    trigger("mnuDerivedValues");   // no sheet: nothing
    EXPECT_TRUE(dialogs.messages.isEmpty());

    struct Case {
        const char *tai, *dex, *forc, *con;
        const char *degats, *guerison, *vitesse, *pv, *inconscience;   // "" : nothing filled
    };
    // The four inputs are Taille, Dextérité, Force and Constitution. In the fourth case "12,5" is
    // read as 12.5; with Constitution 11 the expected 24 fits Points de Vie as Taille plus
    // Constitution, 23.5 rounded. The last two cases expect nothing filled and one message.
    const Case cases[] = {
        {"10", "12", "14", "13", "4", "3", "3", "23", "6"},
        {"15", "10", "18", "15", "6", "3", "3", "30", "8"},     // 33/6 = 5.5 rounds up, 30/4 = 7.5 too
        {"9", "10", "10", "11", "3", "2", "2", "20", "5"},      // 19/6 = 3.17; 21/10 = 2.1
        {"12,5", "10", "12", "11", "4", "2", "2", "24", "6"},   // a decimal comma
        {"", "10", "10", "10", "", "", "", "", ""},             // an empty box is no number
        {"dix", "10", "abc", "10", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        // Names the failing case by its four inputs in any failure output.
        SCOPED_TRACE(std::string(c.tai) + "/" + c.dex + "/" + c.forc + "/" + c.con);
        fdpForm1 *sheet = main->NouvelleFiche();
        sheet->setValue(u"Text14(0)", QString::fromUtf8(c.tai));
        sheet->setValue(u"Text14(1)", QString::fromUtf8(c.dex));
        sheet->setValue(u"Text14(2)", QString::fromUtf8(c.forc));
        sheet->setValue(u"Text14(3)", QString::fromUtf8(c.con));
        // setValue may already have marked the sheet changed, so the flag is cleared to see only
        // the command's effect.
        sheet->FicheChange = false;
        dialogs.messages.clear();
        trigger("mnuDerivedValues");
        const QStringList got = {sheet->value(u"Text14(5)"), sheet->value(u"Text14(7)"), sheet->value(u"Text14(8)"),
                                 sheet->value(u"Text14(9)"), sheet->value(u"Text14(10)")};
        EXPECT_EQ(got, QStringList({c.degats, c.guerison, c.vitesse, c.pv, c.inconscience}));
        // An empty degats string marks a case expected to fail. The message must name Taille, and
        // name Force only when Force is the unreadable "abc".
        if (!*c.degats) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].text.contains("Taille"));
            EXPECT_EQ(dialogs.messages[0].text.contains("Force"), QByteArray(c.forc) == "abc");
            // A refused computation must leave the sheet unchanged.
            EXPECT_FALSE(sheet->FicheChange);
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_TRUE(sheet->FicheChange);
        }
    }

    // A box holding another value is replaced only after one question listing every change.
    fdpForm1 *sheet = main->NouvelleFiche();
    // The four characteristics are those of the first case, which gives 4, 3, 3, 23 and 6. Dégâts
    // is preset to 9 and Inconscience to 1, both different; Points de Vie is preset to its
    // computed 23.
    for (const auto &[box, value] : {std::pair{u"Text14(0)", "10"}, {u"Text14(1)", "12"}, {u"Text14(2)", "14"},
                                     {u"Text14(3)", "13"}, {u"Text14(5)", "9"}, {u"Text14(9)", "23"},
                                     {u"Text14(10)", "1"}})
        sheet->setValue(box, QString::fromUtf8(value));
    dialogs.messages.clear();
    dialogs.messageAnswers = {Dialogs::Answer::No};
    // The first question is answered « Non », so every box must keep its value, including the
    // empty Guérison.
    trigger("mnuDerivedValues");
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString asked = dialogs.messages[0].text;
    EXPECT_TRUE(asked.contains("Dégâts : 9 → 4")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("Inconscience : 1 → 6")) << asked.toStdString();
    // A box already holding its computed value is left out of the list of changes.
    EXPECT_FALSE(asked.contains("Points de Vie")) << asked.toStdString();   // unchanged
    EXPECT_EQ(sheet->value(u"Text14(5)"), "9");
    EXPECT_EQ(sheet->value(u"Text14(7)"), "");   // « Non »: nothing filled
    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    // With « Oui » every computed box is filled, the replaced ones and the empty ones alike.
    trigger("mnuDerivedValues");
    EXPECT_EQ(sheet->value(u"Text14(5)"), "4");
    EXPECT_EQ(sheet->value(u"Text14(7)"), "3");
    EXPECT_EQ(sheet->value(u"Text14(10)"), "6");
}
