// The scenario window: layout, formatting bar, clipboard, opening and saving files.

#include "platform/twips.h"
#include "scenario/scenariowindow.h"
#include "sheet/sheetwindow.h"
#include "support/fakedialogs.h"
#include "support/startmain.h"
#include "support/urlrecorder.h"
#include "scenario/rtf/rtfobjects.h"
#include "scenario/rtf/rtfreader.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/pdftext.h"

namespace {

// The character format at a position of the text (the character that follows it).
QTextCharFormat formatAt(QTextEdit *box, int position)
{
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past the position: formatAt(box, 0) puts it at 1 and reads the first character.
    QTextCursor c(box->document());
    c.setPosition(position + 1);
    return c.charFormat();
}

// Each test gets a freshly started main window, a temporary folder for its files, and fake dialogs
// that record each request and hand out the answers the test queued.
class Scenarios : public ::testing::Test {
protected:
    // Every test below works through main, so the test stops at once when the main window did not
    // start.
    void SetUp() override { ASSERT_TRUE(main); }

    // Looks the action up by its object name anywhere under the main window and triggers it,
    // taking the same path as a menu click or a shortcut.
    void trigger(const char *name) { main->findChild<QAction *>(QString::fromUtf8(name))->trigger(); }
    QList<QMdiSubWindow *> windows() const { return main->mdiArea()->subWindowList(); }
    // qobject_cast yields null when the active document is not a scenario, for example when a
    // sheet is active.
    frmDocument *active() const { return qobject_cast<frmDocument *>(main->activeDocument()); }
    // Builds paths inside the temporary folder, which is removed together with the fixture.
    QString file(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Selects characters [from, to) of the active scenario.
    void select(frmDocument *scenario, int from, int to)
    {
        // textCursor returns a copy, so the moved cursor has to be set back before the box shows
        // the selection.
        QTextCursor c = scenario->rtfText->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        scenario->rtfText->setTextCursor(c);
    }

    // Chooses an entry of a list of the formatting bar, as a click in its list does.
    void choose(QComboBox *box, const QString &entry)
    {
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice,
        // so the signal is emitted by hand to reach the handlers connected to it.
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

    // Members are built in declaration order: the fake dialogs and the folder exist before the
    // main window starts, and the main window is destroyed before them.
    FakeDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main = startMain();
};

}  // namespace

TEST_F(Scenarios, BoxFillsTheWindowAndANarrowWindowKeepsTheLastLayout)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->resize(600, 400);
    // The box is inset by 100 twips on every side, so its width and its height each lose 200
    // twips.
    const QRect expected(Twips::toPixels(100), Twips::toPixels(100), 600 - Twips::toPixels(200),
                         400 - Twips::toPixels(200));
    EXPECT_EQ(scenario->rtfText->geometry(), expected);
    // The wrap width is a further 400 twips narrower than the box.
    EXPECT_EQ(scenario->rtfText->lineWrapColumnOrWidth(), expected.width() - Twips::toPixels(400));

    scenario->resize(10, 10);
    // Shrinking the window to 10×10 leaves the box at its last geometry instead of laying it out
    // again.
    EXPECT_EQ(scenario->rtfText->geometry(), expected);
    // A new scenario counts as unchanged until something is typed; this flag decides whether
    // closing asks to save.
    EXPECT_FALSE(scenario->ScenChange);
    QTest::keyClicks(scenario->rtfText, "Le roi");
    EXPECT_TRUE(scenario->ScenChange);
}

TEST_F(Scenarios, TogglesTurnOverAUniformSelectionAndLeaveAMixedOneAlone)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("Excalibur");
    // Selects "Exc" of "Excalibur"; position 5 is the "i", outside the selection.
    select(scenario, 0, 3);
    trigger("gras");
    EXPECT_TRUE(formatAt(scenario->rtfText, 0).fontWeight() >= QFont::Bold);
    EXPECT_FALSE(formatAt(scenario->rtfText, 5).fontWeight() >= QFont::Bold);

    // The selection is now partly bold, so the toggle leaves every character as it was.
    select(scenario, 0, 9);   // partly bold: nothing changes
    trigger("gras");
    EXPECT_TRUE(formatAt(scenario->rtfText, 0).fontWeight() >= QFont::Bold);
    EXPECT_FALSE(formatAt(scenario->rtfText, 5).fontWeight() >= QFont::Bold);

    select(scenario, 0, 3);   // entirely bold: the bold goes
    trigger("gras");
    EXPECT_FALSE(formatAt(scenario->rtfText, 0).fontWeight() >= QFont::Bold);

    // Selects "cali": position 3 lies inside it and position 7 outside.
    select(scenario, 2, 6);
    trigger("italic");
    trigger("souligne");
    EXPECT_TRUE(formatAt(scenario->rtfText, 3).fontItalic());
    EXPECT_TRUE(formatAt(scenario->rtfText, 3).fontUnderline());
    EXPECT_FALSE(formatAt(scenario->rtfText, 7).fontItalic());
}

TEST_F(Scenarios, FontAndSizeFromTheListsApplyToTheSelectionOrToWhatIsTypedNext)
{
    frmDocument *scenario = main->NouveauScenario();
    // With nothing selected, the size goes into the typing format, so it applies to the text typed
    // right after.
    choose(main->Combo1, "72");   // no selection: the text typed next
    QTest::keyClicks(scenario->rtfText, "Graal");
    EXPECT_EQ(formatAt(scenario->rtfText, 2).fontPointSize(), 72);

    // The list's first entry is a family the test knows the list holds.
    const QString family = main->Combo2->itemText(0);
    select(scenario, 0, 2);
    choose(main->Combo2, family);
    // Only "Gr" was selected, so position 0 takes the family and position 3 does not.
    EXPECT_EQ(formatAt(scenario->rtfText, 0).fontFamilies().toStringList().value(0), family);
    EXPECT_NE(formatAt(scenario->rtfText, 3).fontFamilies().toStringList().value(0), family);

    // With a sheet active the lists change nothing.
    main->NouvelleFiche();
    // The sheet made just before is now active, so choosing 8 must leave the scenario's text at
    // 72.
    choose(main->Combo1, "8");
    EXPECT_EQ(formatAt(scenario->rtfText, 2).fontPointSize(), 72);
}

TEST_F(Scenarios, CopyAndPasteCarryTheFormattingAsRtfMarkup)
{
    frmDocument *first = main->NouveauScenario();
    QTextCursor c = first->rtfText->textCursor();
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setFontItalic(true);
    f.setFontUnderline(true);
    f.setFontFamilies({QStringLiteral("Liberation Serif")});
    f.setFontPointSize(18);
    c.insertText("Morgane", f);
    first->rtfText->selectAll();
    trigger("mnuEditCopy");
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The plain-text flavour holds the RTF markup itself, so a program that reads only text still
    // gets the formatting as markup.
    EXPECT_TRUE(data->text().startsWith("{\\rtf1"));   // another program receives the markup
    EXPECT_TRUE(data->hasFormat("text/rtf"));

    frmDocument *second = main->NouveauScenario();
    // The paste goes at the end; position 8 of "La fée Morgane" is the "o", inside the pasted
    // word.
    second->rtfText->setPlainText("La fée ");
    second->rtfText->moveCursor(QTextCursor::End);
    trigger("mnuEditPaste");
    EXPECT_EQ(second->rtfText->toPlainText(), "La fée Morgane");
    const QTextCharFormat pasted = formatAt(second->rtfText, 8);
    EXPECT_TRUE(pasted.fontWeight() >= QFont::Bold);
    EXPECT_TRUE(pasted.fontItalic());
    EXPECT_TRUE(pasted.fontUnderline());
    EXPECT_EQ(pasted.fontPointSize(), 18);
    EXPECT_EQ(pasted.fontFamilies().toStringList().value(0), "Liberation Serif");

    // Cut takes the selection away; text that is not RTF pastes as it stands.
    select(second, 0, 7);
    // The selection is "La fée " (seven characters), so the cut leaves only the pasted word.
    trigger("mnuEditCut");
    EXPECT_EQ(second->rtfText->toPlainText(), "Morgane");
    // Text that starts with a brace but not with the RTF header is inserted literally at the
    // start.
    QApplication::clipboard()->setText("{pas du rtf} ");
    second->rtfText->moveCursor(QTextCursor::Start);
    trigger("mnuEditPaste");
    EXPECT_EQ(second->rtfText->toPlainText(), "{pas du rtf} Morgane");

    // An empty clipboard removes the selection.
    QApplication::clipboard()->clear();
    // The 13 selected characters are "{pas du rtf} ", and pasting from an empty clipboard deletes
    // them.
    select(second, 0, 13);
    trigger("mnuEditPaste");
    EXPECT_EQ(second->rtfText->toPlainText(), "Morgane");
}

TEST_F(Scenarios, OpenMakesAScenarioWhenNoneIsOpenAndReplacesTheActiveText)
{
    // No file answer is queued, so the open dialog is cancelled; the command still leaves one
    // scenario, since none was open, and it records the dialog's title and filter.
    trigger("mnuOpenScenario");   // cancelled: the new empty scenario stays
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows()[0]->windowTitle(), "Scénario 1");
    EXPECT_EQ(dialogs.fileRequests.at(0).title, "Ouvrir");
    EXPECT_EQ(dialogs.fileRequests.at(0).filter, "Tous les fichiers (*.*)|*.*");

    frmDocument *scenario = active();
    QTest::keyClicks(scenario->rtfText, "brouillon");
    ASSERT_TRUE(writeBytes(file("quete.rtf"), "{\\rtf1\\ansi {\\b La qu\\'eate} du Graal\\par}"));
    dialogs.fileAnswers = {file("quete.rtf")};
    // The typing made the scenario changed, so opening first asks whether to save; the queued
    // action answers No and the text is replaced without a save.
    dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdNo")->click(); }};
    trigger("mnuOpenScenario");
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(scenario->rtfText->toPlainText(), "La quête du Graal");
    EXPECT_TRUE(formatAt(scenario->rtfText, 0).fontWeight() >= QFont::Bold);
    // The caption becomes the full path of the opened file.
    EXPECT_EQ(scenario->windowTitle(), file("quete.rtf"));
    EXPECT_FALSE(scenario->ScenChange);   // read, not changed: closing asks nothing

    // Once changed, the closing question names the path.
    QTest::keyClicks(scenario->rtfText, "!");
    QString question;
    // The action reads the question's text and then cancels, so the window stays open for the rest
    // of the test.
    dialogs.modalActions = {[&](QDialog &box) {
        question = box.findChild<QLabel *>("lblMsg")->text();
        box.findChild<QPushButton *>("cmdCancel")->click();
    }};
    windows()[0]->close();
    EXPECT_TRUE(question.startsWith("Le fichier '" + file("quete.rtf") + "' a été modifié !"));

    // A plain text file opens as text; with a sheet active it opens in a new scenario.
    ASSERT_TRUE(writeBytes(file("notes.txt"), "Chevaliers à Camelot\nfin"));
    // With a sheet active, opening goes to a new scenario instead of replacing text, which gives
    // three windows: the first scenario, the sheet and the new scenario.
    main->NouvelleFiche();
    dialogs.fileAnswers = {file("notes.txt")};
    trigger("mnuOpenScenario");
    ASSERT_TRUE(active());
    EXPECT_NE(active(), scenario);
    EXPECT_EQ(active()->rtfText->toPlainText(), "Chevaliers à Camelot\nfin");
    EXPECT_EQ(windows().size(), 3);
}

TEST_F(Scenarios, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("à garder");
    // A folder path makes the read fail; a No answer is queued for the save question that may come
    // first, since the text was changed.
    dialogs.fileAnswers = {folder.path()};   // a folder, not a file
    dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdNo")->click(); }};
    trigger("mnuOpenScenario");
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Exactly one message says the file could not be opened, and both the text and the caption
    // stay as they were.
    EXPECT_TRUE(dialogs.messages[0].text.contains("n'a pas pu être ouvert"));
    EXPECT_EQ(scenario->rtfText->toPlainText(), "à garder");
    EXPECT_EQ(scenario->windowTitle(), "Scénario 1");
}

TEST_F(Scenarios, SaveAsksEveryTimeUntilSaveAsGivesTheScenarioItsFile)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("Tintagel");
    // Two answers for two saves: an untitled scenario asks for a path on each Save and does not
    // keep it, so its caption stays "Scénario 1".
    dialogs.fileAnswers = {file("un"), file("deux")};
    trigger("mnuFileSave");
    trigger("mnuFileSave");
    ASSERT_EQ(dialogs.fileRequests.size(), 2);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Enregistrer");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Fichiers rtf (*.rtf)|*.rtf");
    // An empty default suffix means the path is used as typed; the file "un" has no extension and
    // still holds RTF.
    EXPECT_EQ(dialogs.fileRequests[0].defaultSuffix, "");
    EXPECT_EQ(scenario->windowTitle(), "Scénario 1");
    EXPECT_TRUE(readBytes(file("un")).startsWith("{\\rtf1"));   // used as typed, no extension added
    EXPECT_TRUE(readBytes(file("deux")).contains("Tintagel"));

    dialogs.fileAnswers = {file("tintagel.rtf")};
    // Save As does bind the file: the caption changes, and the Save after it writes there without
    // asking, so the file requests stay at three.
    trigger("mnuFileSaveAs");
    EXPECT_EQ(dialogs.fileRequests[2].title, "Enregistrer sous");
    EXPECT_EQ(scenario->windowTitle(), file("tintagel.rtf"));
    scenario->rtfText->setPlainText("Tintagel, la nuit");
    trigger("mnuFileSave");
    EXPECT_EQ(dialogs.fileRequests.size(), 3);
    EXPECT_TRUE(readBytes(file("tintagel.rtf")).contains("Tintagel, la nuit"));

    // A write that fails is reported; the caption stays.
    dialogs.fileAnswers = {file("absent/x.rtf")};
    // A path in a missing folder makes the write fail; the failure is reported and the caption
    // keeps the last file that was written.
    trigger("mnuFileSaveAs");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("n'a pas pu être enregistré"));
    EXPECT_EQ(scenario->windowTitle(), file("tintagel.rtf"));
}

TEST_F(Scenarios, YesOnClosingWithACancelledSaveKeepsTheScenarioOpen)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("Avalon");
    // Yes asks for a save, but no file answer is queued, so the save dialog is cancelled and the
    // close is abandoned with the text kept.
    dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdYes")->click(); }};
    windows()[0]->close();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(scenario->rtfText->toPlainText(), "Avalon");

    dialogs.modalActions = {[](QDialog &box) { box.findChild<QPushButton *>("cmdYes")->click(); }};
    // This time the save dialog gets a path, so the save succeeds, the window closes and the file
    // holds the text.
    dialogs.fileAnswers = {file("avalon.rtf")};
    windows()[0]->close();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_TRUE(readBytes(file("avalon.rtf")).contains("Avalon"));
}

TEST_F(Scenarios, PrintAsksWithTheDialogAndPrintsTheSelectionOrTheWholeText)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText("Premier acte\nSecond acte");
    // printFile names the PDF that the fake print dialog prints into.
    dialogs.printFile = file("scenario.pdf");

    // No print answer is queued, so the dialog is cancelled; selectionChosen is false because
    // nothing is selected, and no PDF is made.
    trigger("mnuFilePrint");   // cancelled: nothing printed
    ASSERT_EQ(dialogs.printRequests.size(), 1);
    EXPECT_EQ(dialogs.printRequests[0].title, "Imprimer");
    EXPECT_FALSE(dialogs.printRequests[0].selectionChosen);
    EXPECT_FALSE(QFile::exists(file("scenario.pdf")));

    // "Premier" is selected, so the dialog must be offered with the selection chosen.
    select(scenario, 0, 7);
    dialogs.printAnswers = {true};
    trigger("mnuFilePrint");
    EXPECT_TRUE(dialogs.printRequests[1].selectionChosen);
    EXPECT_TRUE(readBytes(file("scenario.pdf")).startsWith("%PDF-"));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // pdftotext is optional; without it only the PDF header is checked.
    if (!pdftotext.isEmpty()) {   // the page holds the selection only
        QProcess text;
        text.start(pdftotext, {file("scenario.pdf"), "-"});
        // Waits up to 30 seconds for the conversion to finish.
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains("Premier")) << printed.toStdString();
        EXPECT_FALSE(printed.contains("Second")) << printed.toStdString();

        // Whatever range is then chosen in the dialog, the selection prints alone.
        QFile::remove(file("scenario.pdf"));
        dialogs.printAnswers = {false};
        trigger("mnuFilePrint");
        text.start(pdftotext, {file("scenario.pdf"), "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(all.contains("Premier")) << all.toStdString();
        EXPECT_FALSE(all.contains("Second")) << all.toStdString();
    }

    // Page set-up shows the dialog under its own title and prints nothing.
    QFile::remove(file("scenario.pdf"));
    dialogs.printAnswers = {false};
    // Page set-up is recorded as a print request under its own title and must make no PDF, even
    // with an answer queued.
    trigger("mnuFilePageSetup");
    EXPECT_EQ(dialogs.printRequests.last().title, "Mise en page");
    EXPECT_FALSE(QFile::exists(file("scenario.pdf")));
}

TEST_F(Scenarios, WhatAFileHoldsBeyondTheScenarioIsSaidAtOpeningAndBeforeItIsOverwritten)
{
    // Besides its text the file holds one header, two footers and one footnote; the repeated
    // footer checks that each part is counted, not just noted.
    const QByteArray rtf = "{\\rtf1{\\header en-tete}{\\footer pied}{\\footer pied}texte{\\footnote note}\\par}";
    ASSERT_TRUE(writeBytes(file("campagne.rtf"), rtf));
    dialogs.fileAnswers = {file("campagne.rtf")};
    trigger("mnuOpenScenario");
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Opening lists what a scenario cannot keep, one CRLF-separated line per kind with its count.
    EXPECT_EQ(dialogs.messages[0].title, "Éléments non repris");
    EXPECT_EQ(dialogs.messages[0].text.toStdString(),
              "Le fichier « " + file("campagne.rtf").toStdString()
                  + " » contient des éléments qu'un scénario ne peut pas garder :\r\n- 1 en-tête\r\n"
                    "- 2 pieds de page\r\n- 1 note de bas de page ou de fin\r\n"
                    "Ils ne sont pas affichés, et un enregistrement du scénario ne les gardera pas.");

    // Saving over it asks; "No" writes nothing, "Yes" writes, and the question is not asked again.
    frmDocument *scenario = active();
    // Saving over the file would drop those parts, so Enregistrer asks first with No as the
    // default; answering No writes nothing and returns false, leaving the bytes unchanged.
    dialogs.messageAnswers = {Dialogs::Answer::No};
    EXPECT_FALSE(scenario->Enregistrer());
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.messages[1].defaultAnswer, Dialogs::Answer::No);
    EXPECT_TRUE(dialogs.messages[1].text.contains("2 pieds de page"));
    EXPECT_EQ(readBytes(file("campagne.rtf")), rtf);
    dialogs.messageAnswers = {Dialogs::Answer::Yes};
    // After Yes the file is rewritten without the header; a second save asks nothing more, so the
    // message count stays at three.
    EXPECT_TRUE(scenario->Enregistrer());
    EXPECT_FALSE(readBytes(file("campagne.rtf")).contains("header"));
    EXPECT_TRUE(scenario->Enregistrer());
    EXPECT_EQ(dialogs.messages.size(), 3);

    // Another file is written without a question; a file with nothing lost says nothing.
    dialogs.fileAnswers = {file("copie.rtf")};
    // Save As to another path writes without asking; opening a file that loses nothing adds no
    // message.
    EXPECT_TRUE(scenario->EnregistrerSous());
    ASSERT_TRUE(writeBytes(file("simple.rtf"), "{\\rtf1 simple\\par}"));
    dialogs.fileAnswers = {file("simple.rtf")};
    trigger("mnuOpenScenario");
    EXPECT_EQ(dialogs.messages.size(), 3);
}

TEST_F(Scenarios, CtrlClickOpensWebAndMailLinksOnly)
{
    // browser.opened collects the URLs that the window asks to open for these schemes; file is
    // among them, so the program link staying out shows that the window itself refuses it.
    UrlRecorder browser({"http", "https", "mailto", "file", "ftp"});
    frmDocument *scenario = main->NouveauScenario();
    scenario->resize(800, 400);
    // The window is sized and shown, so the text is laid out and cursorRect gives real points to
    // click.
    scenario->show();
    const QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.org/graal\"}{\\fldrslt carte}}"
                           " puis {\\field{\\*\\fldinst HYPERLINK \"file:///usr/bin/xterm\"}{\\fldrslt programme}}"
                           " et {\\field{\\*\\fldinst HYPERLINK \"mailto:mj@example.org\"}{\\fldrslt Merlin}} fin}";
    ASSERT_TRUE(writeBytes(file("liens.rtf"), rtf));
    // ouvrir loads the file directly, without the open dialog.
    ASSERT_TRUE(scenario->ouvrir(file("liens.rtf")));
    QTextEdit *box = scenario->rtfText;
    const auto pointOf = [&](const char *word) {
        QTextCursor c = box->document()->find(QString::fromLatin1(word));
        // Two characters into the word, so the click lands inside the link rather than on its
        // edge; the point clicked is the centre of that cursor rectangle.
        c.setPosition(c.selectionStart() + 2);
        return box->cursorRect(c).center();
    };

    // A plain click places the cursor; Ctrl+click opens.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf("carte"));
    EXPECT_TRUE(browser.opened.isEmpty());
    // Two Ctrl+clicks, on the web link and then on the mail link, must record both URLs in that
    // order.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf("carte"));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf("Merlin"));
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl("https://example.org/graal"), QUrl("mailto:mj@example.org")}));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A link to a program is not opened: a message says why.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf("programme"));
    // The program link adds nothing to the opened list, although its scheme is among those
    // recorded.
    EXPECT_EQ(browser.opened.size(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "Lien non ouvert");
    EXPECT_TRUE(dialogs.messages[0].text.contains("file:///usr/bin/xterm"));
    // Ctrl+click on plain text does nothing.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf("fin"));
    // "fin" lies outside any link, so Ctrl+click there opens nothing and shows no message.
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(Scenarios, PastedPicturesGoInAndAreSavedAsPng)
{
    frmDocument *scenario = main->NouveauScenario();
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 0));
    // QClipboard::setMimeData takes ownership of the data, so it is made with new and never
    // deleted here.
    auto *data = new QMimeData;
    data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);
    // Coller inserts the picture at the cursor, which then sits after it for the next paste.
    scenario->Coller();

    // HTML with a picture written into it; a picture to be fetched from elsewhere is left out.
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(qRgb(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    auto *html = new QMimeData;
    // One picture is embedded as a data URI of PNG bytes; the other points to a remote address.
    html->setHtml("<p>blason <img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64())
                  + "\"> et <img src=\"https://example.org/x.png\"> fin</p>");
    html->setText("blason et fin");
    QApplication::clipboard()->setMimeData(html);
    scenario->Coller();
    // Each inserted picture shows as U+FFFC; the remote picture leaves nothing behind, so two
    // spaces meet between "et" and "fin".
    EXPECT_EQ(scenario->rtfText->toPlainText(), QString::fromUtf8("\uFFFCblason \uFFFC et  fin"));

    // ecrire writes the scenario as RTF, and reading it back shows which pictures were kept.
    ASSERT_TRUE(scenario->ecrire(file("images.rtf")));
    QTextDocument saved;
    ASSERT_TRUE(Rtf::read(readBytes(file("images.rtf")), saved).ok);
    QList<QImage> shown;
    for (QTextBlock b = saved.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // The reader keeps each picture's bytes in this property, and they must start with
                // the PNG signature even for the picture pasted as a raw image.
                const QByteArray bytes = it.fragment().charFormat().property(Rtf::PictureBytes).toByteArray();
                EXPECT_TRUE(bytes.startsWith("\x89PNG"));
                shown << QImage::fromData(bytes);
            }
    ASSERT_EQ(shown.size(), 2);
    // The first picture is the 20×10 one pasted as an image, and the second is the 4×4 one from
    // the HTML.
    EXPECT_EQ(shown[0].size(), QSize(20, 10));
    EXPECT_EQ(shown[0].pixel(3, 3), qRgb(200, 100, 0));
    EXPECT_EQ(shown[1].pixel(0, 0), qRgb(0, 0, 255));
}

// A PDF made from a scenario is named by the scenario's name, never by the folder it lies in:
// the file may be sent to others.
TEST_F(Scenarios, PdfCarriesTheDocumentsNameNotItsFolder)
{
    frmDocument *scenario = main->NouveauScenario();
    scenario->rtfText->setPlainText(QStringLiteral("La quête"));
    const QString untitled = file("sans-titre.pdf");
    // An empty string from exporterPdf means the export worked.
    ASSERT_EQ(scenario->exporterPdf(untitled), QString());
    const QString untitledInfo = readPdfInfo(untitled);
    // When pdfinfo cannot read the PDF files, the title cannot be checked, so the test is skipped.
    if (untitledInfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (Debian package poppler-utils) cannot read the PDF files here";
    // An unsaved scenario is titled by its caption.
    EXPECT_EQ(pdfTitle(untitledInfo), "Scénario 1");

    dialogs.fileAnswers = {file("quete.rtf")};
    trigger("mnuFileSaveAs");
    ASSERT_EQ(scenario->windowTitle(), file("quete.rtf"));
    const QString saved = file("quete.pdf");
    ASSERT_EQ(scenario->exporterPdf(saved), QString());
    const QString info = readPdfInfo(saved);
    // After Save As the title is the bare file name, and no field of the metadata may name the
    // temporary folder.
    EXPECT_EQ(pdfTitle(info), "quete.rtf");
    EXPECT_FALSE(info.contains(QFileInfo(folder.path()).fileName())) << info.toStdString();
}
