// The program on a real display, as a user meets it: every window and dialog reached through
// its menu item, toolbar button or button, at its default size, each checked by the layout rule
// and photographed; and the habits a new user brings (French everywhere, the keys of other
// programs, windows that open usable).
//
// The tests run in order against one running program; each leaves it as it found it.

#include "display/driver.h"
#include "display/program.h"
#include "platform/twips.h"
#include "scenario/scenariowindow.h"
#include "shell/application.h"
#include "shell/mainwindow.h"
#include "sheet/sheetwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>
#include <QTextTable>
#include <QTextDocument>
#include <QTextBlock>
#include <QToolBar>
#include <gtest/gtest.h>

using Drive::checkWindow;
using Drive::chooseMenu;
using Drive::click;
using Drive::clickButton;
using Drive::press;
using Drive::type;
using Drive::whileModal;

namespace {

// gtest messages stream std::string, not QString, so every QString in a failure message passes
// through this.
std::string str(const QString &s)
{
    return s.toStdString();
}

// The visible texts of a window, joined with " | ", so a failure message shows what the window
// actually displayed.
std::string texts(QWidget *w)
{
    return str(Drive::visibleTexts(w).join(QStringLiteral(" | ")));
}

// The English texts of Qt's dialogs and menus that a French interface never shows.
const QStringList EnglishWords = {
    "Cancel", "Open", "Save", "Look in:", "File name:", "Files of type:", "Yes", "No", "Basic colors",
    "Custom colors", "Add to Custom Colors", "Pick Screen Color", "Print", "Printer", "Properties", "Copies",
    "Options", "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Close", "Advanced",
    "Printer Properties",
};

// What a file dialog's list says of its files (size, type, date): in French too.
void expectFrenchFileList(QFileDialog *dialog)
{
    // Sizes and dates are written by Qt in the system's own formats (QLocale::system()), like the
    // system's error reasons; the words of the list are Qt's and must be French.
    const QRegularExpression english(QStringLiteral("\\b(Folder|Drive|Shortcut|Unknown)\\b"));
    // Every item view of the dialog that has a model and is visible is checked; a hidden view,
    // such as the list or the detail view not in use, is skipped.
    for (const QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *model = view->model();
        if (!model || !view->isVisible())
            continue;
        // Only the first three rows under the view's root are sampled, fewer when the folder holds
        // fewer entries; each row is checked in every column.
        for (int row = 0; row < std::min(3, model->rowCount(view->rootIndex())); ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QString shown = model->index(row, column, view->rootIndex()).data().toString();
                EXPECT_FALSE(shown.contains(english)) << "the file dialog's list shows « " << str(shown) << " »";
            }
        }
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QString header = model->headerData(column, Qt::Horizontal).toString();
            // The column headers are checked against EnglishWords and also against "Size" and
            // "Date Modified", which that list does not hold.
            EXPECT_FALSE(EnglishWords.contains(header) || header == QLatin1String("Size") || header == QLatin1String("Date Modified"))
                << "the file dialog's list has the column « " << str(header) << " »";
        }
    }
}

void expectFrench(QWidget *window, const QString &what, const QStringList &mustShow)
{
    // QStringList::contains matches whole strings, so a visible text counts only when it equals
    // the word exactly; an English word inside a longer label is not caught.
    const QStringList shown = Drive::visibleTexts(window);
    for (const QString &word : EnglishWords)
        EXPECT_FALSE(shown.contains(word)) << str(what) << " shows the English « " << str(word) << " »; it shows: "
                                           << texts(window);
    for (const QString &word : mustShow)
        EXPECT_TRUE(shown.contains(word)) << str(what) << " does not show « " << str(word) << " »; it shows: "
                                          << texts(window);
}

// The base fixture: every test gets the running program's main window and its workspace, and is
// left with the main window alone.
class Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first test's SetUp is the one that starts the program; every later test gets the
        // cached window.
        main = Program::main();
        // An ASSERT in SetUp stops the test before its body runs, so no test body meets a null
        // main window.
        ASSERT_NE(main, nullptr) << "the program did not start";
        area = main->mdiArea();
        // Each test starts from the main window alone (the start's own test, from the start).
        if (startsClean())
            Program::tidy();
    }

    // Runs even after a failed test, so what a test left open never reaches the next one.
    void TearDown() override { Program::tidy(); }

    // Overridden to false by Start, whose test must see the document opened at start-up before
    // anything closes it.
    virtual bool startsClean() const { return true; }

    // Toolbars are found by object name; this returns nullptr when no toolbar has that name.
    QToolBar *toolbar(const char *name) const { return main->findChild<QToolBar *>(QLatin1String(name)); }

    QMdiSubWindow *active() const { return area->activeSubWindow(); }

    frmMain *main = nullptr;
    QMdiArea *area = nullptr;

    // Runs `open` and returns the document window it added.
    QMdiSubWindow *newDocument(const QString &how, const std::function<void()> &open)
    {
        // The new window is recognised only by the count of document windows rising; the one taken
        // is the last of subWindowList, whose default creation order puts the newest last.
        const qsizetype before = area->subWindowList().size();
        open();
        // When nothing was added within waitFor's default time, the failure is recorded and
        // nullptr returned, so callers wrap this in ASSERT_NE.
        if (!Drive::waitFor([&] { return area->subWindowList().size() > before; })) {
            ADD_FAILURE() << str(how) << " opened no document window";
            return nullptr;
        }
        Drive::settle(main);
        return area->subWindowList().constLast();
    }

    // The toolbar button's caption is matched as "Nouveau".
    QMdiSubWindow *newScenario() { return newDocument("Nouveau", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "Nouveau"); }); }

    // A scenario opens at 3744 × 2496 twips frame included, or the nearest size the workspace
    // allows, with the keyboard in its text box: what is typed lands there.
    void expectUsableScenario(QMdiSubWindow *window, const QString &how)
    {
        ASSERT_NE(window, nullptr) << str(how);
        auto *scenario = qobject_cast<frmDocument *>(window->widget());
        ASSERT_NE(scenario, nullptr) << str(how) << ": the new window is not a scenario";
        // The design size is given in twips and comes back in pixels, so the expectation follows
        // the screen's resolution.
        const QSize designed = Twips::size(3744, 2496);
        const QSize room = area->viewport()->size();
        // boundedTo keeps the smaller of each dimension: a 250 × 166 px design in a 600 × 140 px
        // viewport gives an expected 250 × 140 px.
        const QSize expected = designed.boundedTo(room);
        const QSize frame = window->frameGeometry().size();
        // A tolerance of one pixel each way is allowed on width and on height.
        EXPECT_LE(std::abs(frame.width() - expected.width()), 1)
            << str(how) << ": the scenario opens " << frame.width() << " × " << frame.height() << " px, frame included; "
            << "designed " << designed.width() << " × " << designed.height() << " px, workspace " << room.width()
            << " × " << room.height();
        EXPECT_LE(std::abs(frame.height() - expected.height()), 1)
            << str(how) << ": the scenario opens " << frame.width() << " × " << frame.height() << " px, frame included; "
            << "designed " << designed.width() << " × " << designed.height() << " px, workspace " << room.width()
            << " × " << room.height();
        // A text box of zero width or height would hold the keyboard but show nothing of what is
        // typed.
        EXPECT_GT(scenario->rtfText->width(), 0) << str(how) << ": the text box is empty";
        EXPECT_GT(scenario->rtfText->height(), 0) << str(how) << ": the text box is 0 px high";
        // The focus is compared exactly with the scenario's text box, so a parent or sibling
        // holding the keyboard fails.
        EXPECT_EQ(main->focusWidget(), scenario->rtfText)
            << str(how) << ": the keyboard is in " << (main->focusWidget() ? str(main->focusWidget()->objectName()) : "nothing");
        const QString before = scenario->rtfText->toPlainText();
        // type() sends keys to whatever has the focus, so the check below proves where typing
        // lands, not only which widget is focused.
        type(QStringLiteral("Yvain"));
        EXPECT_TRUE(scenario->rtfText->toPlainText().contains(QLatin1String("Yvain")))
            << str(how) << ": what was typed did not land in the scenario's text box";
    }
};

// --- Start-up and the main window ---

class Start : public Display {
protected:
    // With the workspace left as the start made it, the command-line scenario is still open for
    // this test.
    bool startsClean() const override { return false; }
};

// Valid only while no earlier test has tidied the workspace: the test expects exactly one
// document, the one opened at start-up.
TEST_F(Start, SplashThenTheMainWindowAndTheScenarioGivenOnItsCommandLine)
{
    EXPECT_TRUE(Program::splashSeen()) << "no splash window showed during the start";
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(area->subWindowList().size(), 1) << "the scenario given on the command line did not open";
    QMdiSubWindow *window = area->subWindowList().constFirst();
    auto *scenario = qobject_cast<frmDocument *>(window->widget());
    ASSERT_NE(scenario, nullptr);
    // The words come from the RTF that prepare() wrote for the command line.
    EXPECT_TRUE(scenario->rtfText->toPlainText().contains(QLatin1String("cerf blanc")));
    checkWindow(main, QStringLiteral("main-window"));
    // This also types into the scenario; TearDown's tidy discards the change without a question.
    expectUsableScenario(window, QStringLiteral("a scenario given on the command line"));
}

// A second Application::start must refuse to run and return nullptr; its message is answered from
// the handler passed to whileModal.
TEST_F(Display, ASecondCopySaysTheFirstRuns)
{
    // A second start, as main() makes it, while this copy runs.
    whileModal("a second start of the program",
               [] { EXPECT_EQ(Application::start(*qApp), nullptr) << "a second copy started"; }, [](QWidget *box) {
                   // The message must show this exact French sentence as one of its visible texts.
                   EXPECT_TRUE(Drive::visibleTexts(box).contains(QStringLiteral("Le Torvale est déjà en cours d'exécution")))
                       << texts(box);
                   checkWindow(box, QStringLiteral("second-copy-message"));
                   clickButton(box, "OK");
               });
    // The running copy must still be shown after the refused second start.
    EXPECT_TRUE(main->isVisible());
}

// Each top-level menu is opened by its own caption and photographed; only the Fichier menu is also
// checked for its keys.
TEST_F(Display, MenusShowTheirShortcutsAndToolbarsOfferNoBlankItems)
{
    for (QAction *top : main->menuBar()->actions()) {
        QMenu *menu = Drive::openMenu(main, top->text());
        ASSERT_NE(menu, nullptr);
        checkWindow(menu, QStringLiteral("menu-") + Drive::plain(top->text()));
        if (Drive::plain(top->text()) == QLatin1String("Fichier")) {
            // The keys of other programs, shown beside the items.
            const QList<QPair<QString, QKeySequence>> keys = {
                {"Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S)},
                {"Enregistrer sous...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                {"Imprimer...", QKeySequence(Qt::CTRL | Qt::Key_P)},
            };
            // shortcuts() lists every key of an action, so a key set as a second shortcut counts
            // as well as the first.
            for (const auto &[caption, key] : keys) {
                QAction *item = nullptr;
                // When two items share a caption, the last one wins.
                for (QAction *a : menu->actions())
                    if (Drive::plain(a->text()) == caption)
                        item = a;
                ASSERT_NE(item, nullptr) << "the File menu has no « " << str(caption) << " »";
                EXPECT_TRUE(item->shortcuts().contains(key))
                    << "« " << str(caption) << " » shows the key « " << str(item->shortcut().toString()) << " », not « "
                    << str(key.toString()) << " »";
            }
        }
        // The menu is closed and waited on, so the next openMenu does not find it still open.
        menu->close();
        Drive::waitFor([menu] { return !menu->isVisible(); });
    }

    // A right click on a toolbar: no menu, or one whose every item has a caption.
    for (QToolBar *bar : main->findChildren<QToolBar *>()) {
        QStringList captions;
        // The right click lands 4 px inside the toolbar's right edge, half-way down: on a 300 × 30
        // px toolbar, at (296, 15).
        const QPoint end(bar->width() - 4, bar->height() / 2);
        QMenu *menu = Drive::popupAfter([&] { click(bar, Qt::RightButton, end); }, &captions);
        // A toolbar with no right-click menu passes; only a menu that did open has its captions
        // checked.
        if (menu) {
            for (const QString &caption : captions)
                EXPECT_FALSE(Drive::plain(caption).trimmed().isEmpty())
                    << "the right-click menu of the toolbar " << str(bar->objectName()) << " has an item without text";
        }
    }
}

// --- Scenarios ---

TEST_F(Display, NewScenarioOpensAtItsSizeWithTheKeyboardInItsText)
{
    // One way of opening a scenario: its description, used in failure messages, and the action
    // that performs it.
    struct Route {
        QString how;
        std::function<void()> open;
    };
    const QList<Route> routes = {
        {"the toolbar button « Nouveau »", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "Nouveau"); }},
        {"the toolbar button « Editeur de scénario »", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "scenar"); }},
        {"Fichier › Nouveau › Scénario", [&] { chooseMenu(main, {"&Fichier", "&Nouveau", "Scénario"}); }},
        {"Outils › Nouveau scénario", [&] { chooseMenu(main, {"&Outils", "Nouveau scénario"}); }},
    };
    // Every route must give a usable scenario; tidy() between routes closes it, so each window is
    // measured in an otherwise empty workspace.
    for (const Route &route : routes) {
        expectUsableScenario(newDocument(route.how, route.open), route.how);
        // The address comparison picks out the first element, because the range-for refers to the
        // list's own elements; only the first route's window is photographed.
        if (&route == &routes.first())
            checkWindow(main, QStringLiteral("scenario-new"));
        Program::tidy();
    }
}

TEST_F(Display, OpenScenarioWithNoWindowListsEveryFileAndOpensItUsable)
{
    // Only the file name is typed into the dialog, which opens in the documents folder made the
    // working folder by prepare().
    const QString dotless = QFileInfo(Program::files().dotless).fileName();
    whileModal("Fichier › Ouvrir › Scénario", [&] { chooseMenu(main, {"&Fichier", "&Ouvrir", "Scénario"}); },
               [&](QWidget *window) {
                   auto *dialog = qobject_cast<QFileDialog *>(window);
                   ASSERT_NE(dialog, nullptr) << "the window is not a file dialog: " << texts(window);
                   // fileTypeCombo, listView and fileNameEdit are object names inside Qt's
                   // widget-based file dialog.
                   auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                   ASSERT_NE(types, nullptr);
                   EXPECT_EQ(str(types->currentText()), "Tous les fichiers (*.*)");
                   auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
                   ASSERT_NE(list, nullptr);
                   // Searches column 0 of the rows under the list's root for an exact file name.
                   const auto listed = [list](const QString &name) {
                       const QAbstractItemModel *model = list->model();
                       for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
                           if (model->index(row, 0, list->rootIndex()).data().toString() == name)
                               return true;
                       return false;
                   };
                   // The file list fills in the background, so the first check waits for a known
                   // file before the others read the list.
                   EXPECT_TRUE(Drive::waitFor([&] { return listed(QStringLiteral("Existant.rtf")); }))
                       << "the folder's files are not listed";
                   // The name has no dot, so a literal match of "*.*" would leave it out; the test
                   // requires it listed.
                   EXPECT_TRUE(listed(dotless)) << "« Tous les fichiers (*.*) » hides « " << str(dotless) << " »";
                   expectFrench(dialog, "the Open dialog", {"Annuler"});
                   expectFrenchFileList(dialog);
                   checkWindow(dialog, QStringLiteral("file-dialog-open-scenario"));
                   auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                   ASSERT_NE(name, nullptr);
                   click(name);
                   type(dotless);
                   // Typing opens the name's completion popup; Escape closes it first, so the
                   // Return below reaches the dialog and not the completer.
                   if (QApplication::activePopupWidget())   // the name's completion
                       press(Qt::Key_Escape);
                   press(Qt::Key_Return);
               });
    QMdiSubWindow *window = active();
    ASSERT_NE(window, nullptr) << "Ouvrir › Scénario with no window open left no scenario";
    Drive::settle(main);
    auto *scenario = qobject_cast<frmDocument *>(window->widget());
    ASSERT_NE(scenario, nullptr);
    EXPECT_TRUE(scenario->rtfText->toPlainText().contains(QLatin1String("chevaliers partent")))
        << "the file without a dot was not read; the scenario holds: " << str(scenario->rtfText->toPlainText());
    // A file just read must not count as changed, or closing it would ask to save.
    EXPECT_FALSE(scenario->isModified()) << "a file just read counts as changed";
    expectUsableScenario(window, QStringLiteral("Fichier › Ouvrir › Scénario with no window open"));

    // The file is text, not RTF: Ctrl+S asks where to write, proposing the same name as .rtf,
    // and never writes over the text file.
    whileModal("Ctrl+S on a scenario read from a text file", [&] { press(Qt::Key_S, Qt::ControlModifier); },
               [&](QWidget *window) {
                   // A window other than a file dialog here means Ctrl+S took another path instead
                   // of asking for a name.
                   auto *dialog = qobject_cast<QFileDialog *>(window);
                   ASSERT_NE(dialog, nullptr) << "Ctrl+S wrote without asking: " << texts(window);
                   EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                   auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                   ASSERT_NE(name, nullptr);
                   // The proposed name is the text file's name with ".rtf" added: "notes de
                   // campagne.rtf".
                   EXPECT_EQ(str(name->text()), str(dotless + QStringLiteral(".rtf")));
                   checkWindow(dialog, QStringLiteral("file-dialog-save-text-as-rtf"));
                   press(Qt::Key_Escape);
               });
    QFile text(Program::files().dotless);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The file is read back: had Ctrl+S written RTF over it, it would begin with "{\rtf".
    EXPECT_FALSE(text.readAll().startsWith("{\\rtf")) << "the text file was written over as RTF";
}

// A word processor's file opened the user's way shows its pictures, its table and its lists; a
// file holding what a scenario cannot keep says so, in French, before anything is lost.
TEST_F(Display, WordProcessorFilesShowTheirPicturesTablesAndListsAndSayWhatTheyDrop)
{
    // The extra handlers are taken by value, so prepending the file dialog's handler leaves the
    // caller's list alone; whileModals then meets the file dialog first and the others in their
    // order. Returns the active scenario, or nullptr when none is active.
    const auto openThroughTheMenu = [&](const QString &path, QList<std::function<void(QWidget *)>> after) {
        after.prepend([path](QWidget *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            ASSERT_NE(dialog, nullptr) << "the window is not a file dialog: " << texts(window);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            click(name);
            type(QFileInfo(path).fileName());
            if (QApplication::activePopupWidget())   // the name's completion
                press(Qt::Key_Escape);
            press(Qt::Key_Return);
        });
        Drive::whileModals(QStringLiteral("Fichier › Ouvrir › Scénario, then %1").arg(QFileInfo(path).fileName()),
                           [&] { chooseMenu(main, {"&Fichier", "&Ouvrir", "Scénario"}); }, after);
        Drive::settle(main);
        QMdiSubWindow *window = active();
        return window ? qobject_cast<frmDocument *>(window->widget()) : nullptr;
    };

    frmDocument *rich = openThroughTheMenu(Program::files().richScenario, {});
    ASSERT_NE(rich, nullptr) << "the word processor's file did not open";
    const QTextDocument *doc = rich->rtfText->document();
    // list paragraphs, pictures and tables are counted straight from the document the text box
    // shows.
    int pictures = 0, tables = 0, listed = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Every paragraph that belongs to a list counts once, so "at least 8" means eight list
        // paragraphs, not eight lists.
        if (b.textList())
            ++listed;
        // A picture counts only when the document can give the image its format names; an image
        // format whose resource is missing does not count.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()
                && !doc->resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()))
                        .isNull())
                ++pictures;
    }
    // Only the root frame's direct children are looked at, so a table nested inside another frame
    // is not counted.
    for (QTextFrame *frame : doc->rootFrame()->childFrames())
        if (qobject_cast<QTextTable *>(frame))
            ++tables;
    EXPECT_EQ(pictures, 2) << "the pictures are not shown";
    EXPECT_EQ(tables, 1) << "the table is not a table";
    EXPECT_GE(listed, 8) << "the lists are not lists";
    EXPECT_TRUE(rich->rtfText->toPlainText().contains(QStringLiteral("Caractéristiques")));
    checkWindow(main, QStringLiteral("scenario-word-processor-file"));
    // The table scrolled into view, as the user scrolls to it (a photograph only: the layout
    // rule wants text boxes at their beginning).
    click(rich->rtfText);
    // Ctrl+End moves the cursor to the end of the document, which scrolls the table into view.
    press(Qt::Key_End, Qt::ControlModifier);
    Drive::settle(main);
    Drive::screenshot(main, QStringLiteral("scenario-word-processor-file-end"));
    // The rich file is closed before the second file is opened, so the active window afterwards is
    // the new one.
    Program::tidy();

    QString said;
    // This handler meets the message after the file dialog; its texts are kept so the counts can
    // be checked once the file has opened.
    frmDocument *notes = openThroughTheMenu(Program::files().notesScenario, {[&](QWidget *box) {
                                                EXPECT_NE(qobject_cast<QMessageBox *>(box), nullptr)
                                                    << "not a message: " << texts(box);
                                                said = Drive::visibleTexts(box).join(QLatin1Char(' '));
                                                checkWindow(box, QStringLiteral("what-a-scenario-drops"));
                                                press(Qt::Key_Return);
                                            }});
    ASSERT_NE(notes, nullptr) << "the file with footnotes did not open";
    EXPECT_TRUE(said.contains(QStringLiteral("1 en-tête"))) << str(said);
    EXPECT_TRUE(said.contains(QLatin1String("2 notes de bas de page ou de fin"))) << str(said);
    // "Le tournoi{\footnote A Camelot.} commence{\footnote Au printemps.}." without the header or
    // the footnotes leaves exactly "Le tournoi commence.".
    EXPECT_EQ(str(notes->rtfText->toPlainText()), "Le tournoi commence.");
    Program::tidy();
}

TEST_F(Display, ScenarioKeysFormatTheSelection)
{
    QMdiSubWindow *window = newScenario();
    ASSERT_NE(window, nullptr);
    auto *scenario = qobject_cast<frmDocument *>(window->widget());
    ASSERT_NE(scenario, nullptr);
    click(scenario->rtfText);
    type(QStringLiteral("Perceval"));
    struct Case {
        Qt::Key key;
        const char *what;
        std::function<bool(const QTextCharFormat &)> on;
    };
    // Ctrl+G and Ctrl+B are both expected to toggle bold; each case carries the test that reads
    // its format.
    const QList<Case> cases = {
        {Qt::Key_G, "Ctrl+G (gras)", [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Normal; }},
        {Qt::Key_B, "Ctrl+B (bold)", [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Normal; }},
        {Qt::Key_I, "Ctrl+I (italic)", [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {Qt::Key_U, "Ctrl+U (souligne)", [](const QTextCharFormat &f) { return f.fontUnderline(); }},
    };
    for (const Case &c : cases) {
        // Ctrl+A before each case makes every key act on the whole word, and the assertion checks
        // that a selection exists.
        press(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(scenario->rtfText->textCursor().hasSelection());
        // A cursor's charFormat is the format of the character just before its position, here the
        // end of the selection.
        const bool before = c.on(scenario->rtfText->textCursor().charFormat());
        press(c.key, Qt::ControlModifier);
        EXPECT_NE(c.on(scenario->rtfText->textCursor().charFormat()), before) << c.what << " changed nothing";
        // The same key pressed again must give the state back, so each key toggles rather than
        // only switching on.
        press(c.key, Qt::ControlModifier);
        EXPECT_EQ(c.on(scenario->rtfText->textCursor().charFormat()), before) << c.what << " pressed again did not undo it";
    }
    // Had a key typed a letter, it would have replaced the selected word, and the text would no
    // longer be "Perceval".
    EXPECT_EQ(str(scenario->rtfText->toPlainText()), "Perceval") << "a key typed text instead of formatting";
}

TEST_F(Display, TextBoxRightClickMenuSpeaksFrench)
{
    QMdiSubWindow *window = newScenario();
    ASSERT_NE(window, nullptr);
    auto *scenario = qobject_cast<frmDocument *>(window->widget());
    ASSERT_NE(scenario, nullptr);
    type(QStringLiteral("Lancelot du Lac"));
    // The right click lands 20 px in and 10 px down inside the text box, on the text typed.
    Drive::whilePopup("the scenario's right-click menu",
                      [&] { click(scenario->rtfText, Qt::RightButton, QPoint(20, 10)); },
                      [&](QMenu *menu) {
                          expectFrench(menu, "the text box's right-click menu", {"Copier", "Tout sélectionner", "Coller"});
                          checkWindow(menu, QStringLiteral("scenario-right-click-menu"));
                          press(Qt::Key_Escape);
                      });
}

TEST_F(Display, SaveAsAndPrintDialogsSpeakFrench)
{
    QMdiSubWindow *window = newScenario();
    ASSERT_NE(window, nullptr);
    type(QStringLiteral("Galaad"));
    // Save As onto a file that is there: Qt's own question, in French; « Non » goes back.
    whileModal("Fichier › Enregistrer sous...", [&] { chooseMenu(main, {"&Fichier", "Enregistrer &sous..."}); },
               [](QWidget *w) {
                   // The Save As dialog must run in save mode, show French captions and offer «
                   // Enregistrer ».
                   auto *dialog = qobject_cast<QFileDialog *>(w);
                   ASSERT_NE(dialog, nullptr) << "Enregistrer sous... opened no file dialog: " << texts(w);
                   EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
                   expectFrench(dialog, "the Save As dialog", {"Annuler", "Enregistrer"});
                   checkWindow(dialog, QStringLiteral("file-dialog-save-as"));
                   auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                   ASSERT_NE(name, nullptr);
                   click(name);
                   type(QFileInfo(Program::files().existingScenario).fileName());
                   if (QApplication::activePopupWidget())
                       press(Qt::Key_Escape);
                   // Return on the name of a file that exists must raise Qt's replace question
                   // before anything is written.
                   whileModal("replacing a file", [] { press(Qt::Key_Return); }, [](QWidget *question) {
                       auto *box = qobject_cast<QMessageBox *>(question);
                       ASSERT_NE(box, nullptr) << texts(question);
                       EXPECT_TRUE(box->text().contains(QStringLiteral("existe déjà"))) << str(box->text());
                       expectFrench(box, "the question before replacing a file", {"Oui", "Non"});
                       checkWindow(box, QStringLiteral("file-dialog-replace-question"));
                       // « Non » returns to the file dialog, which is then cancelled: the existing
                       // file is never replaced.
                       clickButton(box, "Non");
                   });
                   clickButton(dialog, "Annuler");
               });
    whileModal("Fichier › Imprimer... on a scenario", [&] { chooseMenu(main, {"&Fichier", "&Imprimer..."}); },
               [](QWidget *dialog) {
                   expectFrench(dialog, "the print dialog", {"Annuler", "Imprimer"});
                   checkWindow(dialog, QStringLiteral("print-dialog"));
                   // The button is found by its caption; a print dialog without « Propriétés »
                   // fails here and shows its texts.
                   QAbstractButton *properties = Drive::button(dialog, "Propriétés");
                   ASSERT_NE(properties, nullptr) << texts(dialog);
                   whileModal("the printer's properties", [&] { click(properties); }, [](QWidget *setup) {
                       expectFrench(setup, "the printer's properties", {"Annuler"});
                       checkWindow(setup, QStringLiteral("print-dialog-properties"));
                       clickButton(setup, "Annuler");
                   });
                   clickButton(dialog, "Annuler");
               });
    // After both dialogs are cancelled, the only document must still be the new scenario.
    EXPECT_EQ(area->subWindowList().size(), 1) << "a cancelled dialog closed or added a document";
}

TEST_F(Display, SaveSaveAsAndPrintHaveTheirKeys)
{
    ASSERT_NE(newScenario(), nullptr);
    type(QStringLiteral("Gareth"));
    struct Key {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Only the two save keys must bring a file dialog; for Ctrl+P any modal window is accepted
        // and cancelled.
        bool fileDialog;
    };
    const Key keys[] = {
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, true},
        {"Ctrl+Maj+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, false},
    };
    for (const Key &k : keys) {
        // The scenario has never been saved, so Ctrl+S asks for a name as Save As does.
        whileModal(QStringLiteral("%1 on a new scenario").arg(k.name), [&] { press(k.key, k.modifiers); },
                   [&](QWidget *dialog) {
                       if (k.fileDialog) {
                           EXPECT_NE(qobject_cast<QFileDialog *>(dialog), nullptr) << k.name << ": " << texts(dialog);
                       }
                       clickButton(dialog, "Annuler");
                   });
    }
}

// Clicks the close button of a document window's title bar.
void clickCloseButton(QMdiSubWindow *window)
{
    // The close button's place depends on the style, so it is computed from the style's own
    // title-bar layout instead of a fixed offset.
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.titleBarFlags = window->windowFlags();
    option.subControls = QStyle::SC_TitleBarCloseButton;
    // The title bar is taken as the window's full width at the top, as high as the style's
    // title-bar height.
    const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(0, 0, window->width(), height);
    const QRect button =
        window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window);
    // The click lands in the middle of the close button the style reports.
    click(window, Qt::LeftButton, button.center());
}

QString focusedCaption(QWidget *box)
{
    // The caption of the focused button, or "(no button)" when the focus is not on a button.
    auto *button = qobject_cast<QAbstractButton *>(box->focusWidget());
    return button ? Drive::plain(button->text()) : QStringLiteral("(no button)");
}

TEST_F(Display, ClosingQuestionAnswersReturnWithTheFocusedButton)
{
    QMdiSubWindow *first = newScenario();
    ASSERT_NE(first, nullptr);
    type(QStringLiteral("Bohort"));
    // « &Oui » has the focus when the question opens: Return saves, which asks for a file.
    Drive::whileModals("the close button of a changed scenario", [&] { clickCloseButton(first); },
                       {[](QWidget *box) {
                            // frmMsgBox is the program's own closing question, which the test
                            // tells apart from Qt's message boxes by object name.
                            EXPECT_EQ(str(box->objectName()), "frmMsgBox");
                            checkWindow(box, QStringLiteral("closing-question"));
                            // Escape must leave the question open: the window must still be
                            // visible afterwards.
                            press(Qt::Key_Escape);
                            EXPECT_TRUE(box->isVisible()) << "Escape answered the question";
                            // The focus starts on « Oui », so the Return that follows answers «
                            // Oui ».
                            EXPECT_EQ(str(focusedCaption(box)), "Oui");
                            press(Qt::Key_Return);
                        },
                        [](QWidget *dialog) {
                            EXPECT_NE(qobject_cast<QFileDialog *>(dialog), nullptr)
                                << "« Oui » did not ask where to save: " << texts(dialog);
                            // Cancelling the file dialog keeps the changed scenario; the tidy()
                            // that follows discards it.
                            clickButton(dialog, "Annuler");
                        }});
    Program::tidy();

    // Tab to « &Non », Return: the scenario closes unsaved.
    QMdiSubWindow *second = newScenario();
    // This second scenario is closed through the question, not by tidy().
    ASSERT_NE(second, nullptr);
    type(QStringLiteral("Lionel"));
    whileModal("the close button of a changed scenario", [&] { clickCloseButton(second); }, [](QWidget *box) {
        // Up to three Tabs move the focus to « Non »; the ASSERT below fails when it never gets
        // there.
        for (int i = 0; i < 3 && focusedCaption(box) != QLatin1String("Non"); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(str(focusedCaption(box)), "Non");
        press(Qt::Key_Return);
        // The question must close within 2000 ms of Return.
        EXPECT_TRUE(Drive::waitFor([box] { return !box->isVisible(); }, 2000)) << "Return on « Non » did not answer";
    });
    EXPECT_TRUE(Drive::waitFor([&] { return area->subWindowList().isEmpty(); }, 2000))
        << "the scenario answered « Non » is still open";
}

TEST_F(Display, CtrlF4ClosesTheActiveDocumentThroughItsQuestion)
{
    ASSERT_NE(newScenario(), nullptr);
    type(QStringLiteral("Dinadan"));
    // Ctrl+F4 on a changed scenario must raise the program's own closing question.
    whileModal("Ctrl+F4 on a changed scenario", [] { press(Qt::Key_F4, Qt::ControlModifier); }, [](QWidget *box) {
        EXPECT_EQ(str(box->objectName()), "frmMsgBox");
        clickButton(box, "Annuler");
    });
    EXPECT_EQ(area->subWindowList().size(), 1) << "« Annuler » did not keep the scenario";
    // A sheet opened from the toolbar and never changed: Ctrl+F4 must close it with no question.
    ASSERT_NE(newDocument("fiche2", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "fiche2"); }), nullptr);
    press(Qt::Key_F4, Qt::ControlModifier);   // an unchanged sheet closes without a question
    // The count drops back to one, the changed scenario kept by « Annuler ».
    EXPECT_TRUE(Drive::waitFor([&] { return area->subWindowList().size() == 1; }, 2000))
        << "Ctrl+F4 did not close the unchanged sheet";
}

TEST_F(Display, QuittingWithAChangedDocumentAsksAndAnnulerKeepsTheProgram)
{
    ASSERT_NE(newScenario(), nullptr);
    type(QStringLiteral("Keu"));
    // Quitting with a changed scenario must ask; « Annuler » must keep both the program and the
    // document.
    whileModal("Fichier › Quitter", [&] { chooseMenu(main, {"&Fichier", "&Quitter"}); }, [](QWidget *box) {
        EXPECT_EQ(str(box->objectName()), "frmMsgBox");
        clickButton(box, "Annuler");
    });
    EXPECT_TRUE(main->isVisible()) << "« Annuler » did not keep the program";
    EXPECT_EQ(area->subWindowList().size(), 1);
}

// Three documents, two scenarios and one sheet, are arranged by each Fenêtre command in turn.
TEST_F(Display, ArrangementsNeverLeaveADocumentEmpty)
{
    ASSERT_NE(newScenario(), nullptr);
    ASSERT_NE(newScenario(), nullptr);
    ASSERT_NE(newDocument("fiche2", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "fiche2"); }), nullptr);
    const QStringList commands = {"&En cascade", "Mosaïque &horizontale", "Mosaïque &verticale", "&Réorganiser les icônes"};
    for (const QString &command : commands) {
        // The first document is minimised before the last command, so « Réorganiser les icônes »
        // has an icon to place.
        if (command == commands.last())
            area->subWindowList().first()->showMinimized();
        ASSERT_TRUE(chooseMenu(main, {"Fe&nêtre", command}));
        Drive::settle(main);
        for (QMdiSubWindow *window : area->subWindowList()) {
            // A minimised window shows no inside, so it is left out of the size checks.
            if (window->isMinimized())
                continue;
            QWidget *inside = window->widget();
            EXPECT_TRUE(inside->isVisible() && inside->width() > 0 && inside->height() > 0)
                << str(Drive::plain(command)) << " left « " << str(window->windowTitle()) << " » with an inside of "
                << inside->width() << " × " << inside->height();
            if (auto *scenario = qobject_cast<frmDocument *>(inside)) {
                EXPECT_TRUE(scenario->rtfText->width() > 0 && scenario->rtfText->height() > 0)
                    << str(Drive::plain(command)) << " left « " << str(window->windowTitle()) << " » with a text box of "
                    << scenario->rtfText->width() << " × " << scenario->rtfText->height();
            }
        }
        // Each arrangement is photographed under a name made from its command, spaces turned into
        // hyphens.
        checkWindow(main, QStringLiteral("arranged-") + Drive::plain(command).replace(' ', '-'));
    }
}

TEST_F(Display, WindowMenuListsTheDocumentsAndActivatesTheOneChosen)
{
    QMdiSubWindow *first = newScenario();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(newScenario(), nullptr);
    // The second scenario is active, so choosing the first from the menu is a real change of
    // active window.
    ASSERT_NE(active(), first);
    QMenu *menu = Drive::openMenu(main, "Fe&nêtre");
    ASSERT_NE(menu, nullptr);
    // The menu must list the first document as "1 " followed by its title.
    EXPECT_TRUE(Drive::visibleTexts(menu).contains("1 " + first->windowTitle())) << texts(menu);
    checkWindow(menu, QStringLiteral("menu-Fenêtre-with-documents"));
    menu->close();
    // The item is chosen by its caption with the "&1 " accelerator prefix.
    chooseMenu(main, {"Fe&nêtre", "&1 " + first->windowTitle()});
    EXPECT_TRUE(Drive::waitFor([&] { return active() == first; }, 2000)) << "the window chosen in the menu is not active";
}

// --- Character sheets ---

class SheetDisplay : public Display {
protected:
    void SetUp() override
    {
        Display::SetUp();
        // The whole sheet in view, as a user would make room for it.
        sizeBefore = main->size();
        // The design size in pixels of the sheet, from its size in twips.
        const QSize sheet = Twips::size(8304, 6948);
        // expandedTo((0, 0)) keeps only growth: a 600 × 500 px sheet in a 650 × 450 px viewport
        // differs by (-50, 50), kept as (0, 50); with 40 px added each way, the main window grows
        // by 40 × 90 px.
        main->resize(main->size() + (sheet - main->mdiArea()->viewport()->size()).expandedTo(QSize(0, 0))
                     + QSize(40, 40));
        Drive::settle(main);
    }
    void TearDown() override
    {
        // Documents are closed first, then the main window gets back its size; when SetUp failed
        // before the window was known, main is null and nothing is resized.
        Display::TearDown();
        if (main)
            main->resize(sizeBefore);
    }

    // Every tab of the sheet in turn, clicked, checked and photographed.
    void checkEveryTab(fdpForm1 *sheet, const QString &name)
    {
        // The sheet must have exactly five tabs; each is clicked at the centre of its tab.
        auto *tabs = sheet->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 5);
        for (int i = 0; i < tabs->count(); ++i) {
            click(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(i).center());
            EXPECT_EQ(tabs->currentIndex(), i) << "a click on the tab « " << str(tabs->tabText(i)) << " » did not show it";
            checkWindow(main, QStringLiteral("%1-tab%2").arg(name).arg(i + 1));
        }
        // Ending on the first tab leaves the sheet as it opened for the steps that follow.
        click(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(0).center());
    }

    QSize sizeBefore;
};

TEST_F(SheetDisplay, NewSheetAllTabsColourPictureAndPrint)
{
    QMdiSubWindow *window = newDocument("Fichier › Nouveau › Fiche de Perso",
                                        [&] { chooseMenu(main, {"&Fichier", "&Nouveau", "Fiche de Perso"}); });
    ASSERT_NE(window, nullptr);
    auto *sheet = qobject_cast<fdpForm1 *>(window->widget());
    ASSERT_NE(sheet, nullptr);
    checkEveryTab(sheet, QStringLiteral("sheet-new"));

    // The name box is found by its object name Text3(0); typing into it makes the sheet a changed
    // one.
    auto *name = sheet->findChild<QLineEdit *>(QStringLiteral("Text3(0)"));
    ASSERT_NE(name, nullptr);
    click(name);
    type(QStringLiteral("Gauvain"));
    Drive::whilePopup("a sheet box's right-click menu", [&] { click(name, Qt::RightButton); }, [](QMenu *menu) {
        expectFrench(menu, "a text box's right-click menu", {"Copier", "Tout sélectionner", "Coller"});
        checkWindow(menu, QStringLiteral("sheet-box-right-click-menu"));
        press(Qt::Key_Escape);
    });

    // The colour and picture buttons are found by object name, « couleur » and « Command1 ».
    whileModal("the sheet's colour button", [&] { click(sheet->findChild<QWidget *>(QStringLiteral("couleur"))); },
               [](QWidget *dialog) {
                   expectFrench(dialog, "the colour dialog", {"Annuler"});
                   checkWindow(dialog, QStringLiteral("colour-dialog"));
                   clickButton(dialog, "Annuler");
               });
    whileModal("the sheet's picture button", [&] { click(sheet->findChild<QWidget *>(QStringLiteral("Command1"))); },
               [](QWidget *dialog) {
                   EXPECT_NE(qobject_cast<QFileDialog *>(dialog), nullptr) << texts(dialog);
                   expectFrench(dialog, "the picture's Open dialog", {"Annuler"});
                   checkWindow(dialog, QStringLiteral("file-dialog-picture"));
                   clickButton(dialog, "Annuler");
               });
    // The no-printer branch runs only on a machine with no installed printer.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // A sheet prints at once on the default printer; without one the program offers a PDF file.
        whileModal("Ctrl+P on a sheet without a printer", [] { press(Qt::Key_P, Qt::ControlModifier); },
                   [](QWidget *box) {
                       checkWindow(box, QStringLiteral("sheet-print-no-printer"));
                       clickButton(box, "Non");
                   });
    } else {
        // With a printer, Ctrl+P is skipped, and a line on standard output says why.
        std::printf("display: a printer is installed: a sheet would print at once, Ctrl+P on a sheet is not tried\n");
    }
}

TEST_F(SheetDisplay, SheetOpenedFromAFileShowsTheBeginningOfLongValues)
{
    const QString name = QFileInfo(Program::files().longSheet).fileName();
    whileModal("Fichier › Ouvrir › Fiche de Perso", [&] { chooseMenu(main, {"&Fichier", "&Ouvrir", "Fiche de Perso"}); },
               [&](QWidget *dialog) {
                   expectFrench(dialog, "the sheet's Open dialog", {"Annuler"});
                   checkWindow(dialog, QStringLiteral("file-dialog-open-sheet"));
                   auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                   ASSERT_NE(edit, nullptr);
                   click(edit);
                   type(name);
                   if (QApplication::activePopupWidget())
                       press(Qt::Key_Escape);
                   press(Qt::Key_Return);
               });
    QMdiSubWindow *window = active();
    ASSERT_NE(window, nullptr);
    auto *sheet = qobject_cast<fdpForm1 *>(window->widget());
    ASSERT_NE(sheet, nullptr);
    // The window title must be the file name, Gauvain.fdp.
    EXPECT_EQ(str(window->windowTitle()), str(name));
    Drive::settle(main);
    for (const char *box : {"Text3(0)", "Text3(6)"}) {
        auto *edit = sheet->findChild<QLineEdit *>(QLatin1String(box));
        ASSERT_NE(edit, nullptr) << box;
        // Both boxes hold values longer than 30 characters in the file, so an empty or short box
        // means the file was not read.
        ASSERT_GT(edit->text().size(), 30) << box << " was not filled from the file";
        // The character at the box's left edge must be the first one: a box scrolled to the end of
        // its value shows its tail instead, and the message quotes what is shown.
        EXPECT_EQ(edit->cursorPositionAt(QPoint(0, edit->height() / 2)), 0)
            << box << " shows « …" << str(edit->text().mid(edit->cursorPositionAt(QPoint(0, edit->height() / 2)))) << " »";
    }
    checkEveryTab(sheet, QStringLiteral("sheet-from-file"));

    // A paste that does not fit « Age » says so, once.
    auto *age = sheet->findChild<QLineEdit *>(QStringLiteral("Text3(9)"));
    // The age box is Text3(9), on the first tab.
    ASSERT_NE(age, nullptr);
    // The first tab is set directly, so the box is shown whatever the tab clicks left.
    sheet->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    Drive::settle(main);
    click(age);
    // Ctrl+A first, so the paste replaces the whole box instead of adding to it.
    press(Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    whileModal("Ctrl+V of « 12345 » into « Age »", [&] { press(Qt::Key_V, Qt::ControlModifier); },
               [&](QWidget *box) {
                   expectFrench(box, "the message of a paste cut short", {"OK"});
                   // The test expects "12" kept of "12345", so the message must name the 3
                   // characters dropped.
                   EXPECT_NE(texts(box).find("3 derniers caractères"), std::string::npos) << texts(box);
                   checkWindow(box, QStringLiteral("message-paste-cut"));
                   press(Qt::Key_Return);
               });
    EXPECT_EQ(str(age->text()), "12");
}

// --- The main window's other commands ---

TEST_F(Display, HelpShowsItsMessage)
{
    // The help item's message is only photographed and closed with OK.
    whileModal("? › Aide sur...", [&] { chooseMenu(main, {"&?", "A&ide sur..."}); }, [&](QWidget *box) {
        checkWindow(box, QStringLiteral("message-Aide-sur"));
        clickButton(box, "OK");
    });
}

// Fermer, Propriétés, Aperçu avant impression, Exporter en PDF, and the derived values of a sheet.
TEST_F(Display, FileCommandsBeyondSaving)
{
    QMdiSubWindow *window = newScenario();
    ASSERT_NE(window, nullptr);
    type(QStringLiteral("Le roi Arthur tient sa cour à Camelot."));
    whileModal("Fichier › Propriétés", [&] { chooseMenu(main, {"&Fichier", "&Propriétés"}); }, [](QWidget *dialog) {
        EXPECT_EQ(str(dialog->objectName()), "frmProprietes");
        const QStringList shown = Drive::visibleTexts(dialog);
        // A scenario never saved must say « jamais enregistré ».
        EXPECT_TRUE(shown.contains("jamais enregistré")) << texts(dialog);
        // "Le roi Arthur tient sa cour à Camelot." has 8 words: Le, roi, Arthur, tient, sa, cour,
        // à, Camelot.
        EXPECT_TRUE(shown.contains("8")) << texts(dialog);   // words
        checkWindow(dialog, QStringLiteral("properties-scenario"));
        clickButton(dialog, "Fermer");
    });
    whileModal("Fichier › Aperçu avant impression", [&] { chooseMenu(main, {"&Fichier", "&Aperçu avant impression"}); },
               [](QWidget *dialog) {
                   expectFrench(dialog, "the print preview", {});
                   Drive::settle(dialog);
                   checkWindow(dialog, QStringLiteral("print-preview-scenario"));
                   dialog->close();
               });
    whileModal("Fichier › Exporter en PDF...", [&] { chooseMenu(main, {"&Fichier", "E&xporter en PDF..."}); },
               [](QWidget *dialog) {
                   EXPECT_NE(qobject_cast<QFileDialog *>(dialog), nullptr) << texts(dialog);
                   expectFrench(dialog, "the PDF export's dialog", {"Annuler"});
                   auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                   ASSERT_NE(edit, nullptr);
                   // The PDF export must propose a file name ending in ".pdf".
                   EXPECT_TRUE(edit->text().endsWith(".pdf")) << str(edit->text());
                   checkWindow(dialog, QStringLiteral("file-dialog-export-pdf"));
                   clickButton(dialog, "Annuler");
               });
    // Counted before « Fermer », which must then remove exactly one document.
    const qsizetype open = area->subWindowList().size();
    whileModal("Fichier › Fermer on a changed scenario", [&] { chooseMenu(main, {"&Fichier", "&Fermer"}); },
               [](QWidget *box) {
                   EXPECT_EQ(str(box->objectName()), "frmMsgBox");
                   // « Non » closes the changed scenario without saving it.
                   clickButton(box, "Non");
               });
    EXPECT_TRUE(Drive::waitFor([&] { return area->subWindowList().size() == open - 1; }))
        << "« Fermer » left the scenario open";

    QMdiSubWindow *sheetWindow = newDocument("Fiche de Personnage", [&] {
        Drive::clickToolButton(toolbar("tbToolBar"), "fiche2");
    });
    ASSERT_NE(sheetWindow, nullptr);
    // On a sheet with no values, the derived values cannot be computed; the message must name «
    // Taille ».
    whileModal("Outils › Calculer les valeurs dérivées on an empty sheet",
               [&] { chooseMenu(main, {"&Outils", "&Calculer les valeurs dérivées"}); }, [](QWidget *box) {
                   EXPECT_TRUE(Drive::visibleTexts(box).join(" ").contains("Taille")) << texts(box);
                   checkWindow(box, QStringLiteral("derived-values-not-numbers"));
                   clickButton(box, "OK");
               });
    whileModal("Fichier › Aperçu avant impression of a sheet",
               [&] { chooseMenu(main, {"&Fichier", "&Aperçu avant impression"}); }, [](QWidget *dialog) {
                   Drive::settle(dialog);
                   checkWindow(dialog, QStringLiteral("print-preview-sheet"));
                   dialog->close();
               });
}

TEST_F(Display, PageSetupShowsThePrintDialog)
{
    whileModal("Fichier › Mise en page...", [&] { chooseMenu(main, {"&Fichier", "&Mise en page..."}); },
               [](QWidget *dialog) {
                   // The page set-up is told apart by its title, "Mise en page".
                   EXPECT_EQ(str(dialog->windowTitle()), "Mise en page");
                   expectFrench(dialog, "the page set-up", {"Annuler"});
                   checkWindow(dialog, QStringLiteral("page-setup"));
                   clickButton(dialog, "Annuler");
               });
}

TEST_F(Display, AboutBoxAndOptions)
{
    // The « Aide » toolbar button must open the About box, frmAbout, the same window as the menu
    // item.
    whileModal("the toolbar button « Aide »", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "Aide"); },
               [](QWidget *box) {
                   EXPECT_EQ(str(box->objectName()), "frmAbout");
                   checkWindow(box, QStringLiteral("about"));
                   clickButton(box, "OK");
               });
    whileModal("? › À propos de Torvale", [&] { chooseMenu(main, {"&?", "À &propos de Torvale"}); }, [](QWidget *box) {
        EXPECT_EQ(str(box->objectName()), "frmAbout");
        // Escape must close the About box; whileModal's handler ends with that key.
        press(Qt::Key_Escape);
    });
    whileModal("Affichage › Options...", [&] { chooseMenu(main, {"Affic&hage", "&Options..."}); }, [](QWidget *box) {
        EXPECT_EQ(str(box->objectName()), "frmOptions");
        checkWindow(box, QStringLiteral("options"));
        clickButton(box, "Annuler");
    });
}

// --- Tools ---

TEST_F(Display, NameGeneratorAndItsPartOfNameDialog)
{
    whileModal("Outils › Générateur de noms arthuriens",
               [&] { chooseMenu(main, {"&Outils", "&Générateur de noms arthuriens"}); }, [](QWidget *window) {
                   checkWindow(window, QStringLiteral("names"));
                   clickButton(window, "Générer");
                   // After « Générer », the box Text1 must hold a name.
                   EXPECT_FALSE(window->findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
                   checkWindow(window, QStringLiteral("names-generated"));
                   whileModal("Définir une partie du nom", [&] { clickButton(window, "Définir une partie du nom"); },
                              [](QWidget *dialog) {
                                  // The part-of-name dialog is told apart by its title, "Partie du
                                  // nom".
                                  EXPECT_EQ(str(dialog->windowTitle()), "Partie du nom");
                                  checkWindow(dialog, QStringLiteral("names-part-of-name"));
                                  clickButton(dialog, "Annuler");
                              });
                   clickButton(window, "Fermer");
               });
}

TEST_F(Display, EncounterGeneratorItsInputBoxesAndTable)
{
    whileModal("Outils › Générateur de rencontres", [&] { chooseMenu(main, {"&Outils", "Générateur de rencontres"}); },
               [](QWidget *window) {
                   checkWindow(window, QStringLiteral("encounters"));
                   whileModal("Ajouter", [&] { clickButton(window, "Ajouter"); }, [](QWidget *input) {
                       expectFrench(input, "the input box « Ajouter une rencontre »", {"Annuler", "OK"});
                       checkWindow(input, QStringLiteral("encounters-add"));
                       clickButton(input, "Annuler");
                   });
                   // Tick the first known encounter's box, then change it.
                   auto *known = window->findChild<QAbstractItemView *>(QStringLiteral("données"));
                   // The known encounters' view is found by its object name « données » and must
                   // hold at least one row.
                   ASSERT_NE(known, nullptr);
                   ASSERT_GT(known->model()->rowCount(), 0) << "the encounter list is empty";
                   const QModelIndex first = known->model()->index(0, 0);
                   QStyleOptionViewItem item;
                   item.initFrom(known->viewport());
                   item.rect = known->visualRect(first);
                   // HasCheckIndicator makes the style reserve the tick box's place in the item,
                   // so the rectangle below is where a click ticks it.
                   item.features |= QStyleOptionViewItem::HasCheckIndicator;
                   const QRect tick = known->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, known);
                   click(known->viewport(), Qt::LeftButton, tick.center());
                   // The model must report the first encounter as ticked after the click.
                   ASSERT_EQ(first.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked)
                       << "a click on the box did not tick the encounter";
                   whileModal("Modifier", [&] { clickButton(window, "Modifier"); }, [](QWidget *input) {
                       expectFrench(input, "the input box « Modifier une rencontre »", {"Annuler"});
                       checkWindow(input, QStringLiteral("encounters-change"));
                       clickButton(input, "Annuler");
                   });
                   whileModal("Supprimer", [&] { clickButton(window, "Supprimer"); }, [](QWidget *question) {
                       expectFrench(question, "the question « Supprimer »", {"Oui", "Non"});
                       checkWindow(question, QStringLiteral("encounters-delete-question"));
                       clickButton(question, "Non");
                   });
                   // « Générer » runs with the first encounter ticked.
                   clickButton(window, "Générer");
                   checkWindow(window, QStringLiteral("encounters-generated"));
                   whileModal("Voir Table", [&] { clickButton(window, "Voir Table"); }, [](QWidget *table) {
                       // The table window is told apart by its object name, tableRencontres.
                       EXPECT_EQ(str(table->objectName()), "tableRencontres");
                       checkWindow(table, QStringLiteral("encounters-table"));
                       clickButton(table, "Fermer");
                   });
                   clickButton(window, "Fermer");
               });
}

TEST_F(Display, HistoryGenerator)
{
    whileModal("Outils › Générateur de passé", [&] { chooseMenu(main, {"&Outils", "Générateur de passé"}); },
               [](QWidget *window) {
                   checkWindow(window, QStringLiteral("history"));
                   clickButton(window, "Générer");
                   checkWindow(window, QStringLiteral("history-generated"));
                   // « Imprimer » must first ask a question; it is answered « Annuler », so
                   // nothing prints.
                   whileModal("Imprimer", [&] { clickButton(window, "Imprimer"); }, [](QWidget *question) {
                       checkWindow(question, QStringLiteral("history-print-question"));
                       clickButton(question, "Annuler");
                   });
                   clickButton(window, "Fermer");
               });
}

TEST_F(Display, WinterPhaseItsEventEditorAndInputBoxes)
{
    whileModal("Outils › Phase Hivernale", [&] { chooseMenu(main, {"&Outils", "Phase Hivernale"}); }, [](QWidget *window) {
        checkWindow(window, QStringLiteral("winter"));
        clickButton(window, "Générer");
        checkWindow(window, QStringLiteral("winter-generated"));
        // Printing is only asked, and cancelled, as in the history generator.
        whileModal("Imprimer", [&] { clickButton(window, "Imprimer"); }, [](QWidget *question) {
            checkWindow(question, QStringLiteral("winter-print-question"));
            clickButton(question, "Annuler");
        });
        whileModal("Evénements", [&] { clickButton(window, "Evénements"); }, [](QWidget *editor) {
            auto *tabs = editor->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
            ASSERT_NE(tabs, nullptr);
            // Every tab of the event editor is clicked and photographed, then the first one is
            // shown again.
            for (int i = 0; i < tabs->count(); ++i) {
                click(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(i).center());
                EXPECT_EQ(tabs->currentIndex(), i);
                checkWindow(editor, QStringLiteral("winter-events-tab%1").arg(i + 1));
            }
            click(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(0).center());
            // The buttons are looked for inside the current page only, so those of the first tab
            // are the ones clicked.
            QWidget *page = tabs->currentWidget();
            whileModal("Ajouter", [&] { clickButton(page, "Ajouter"); }, [](QWidget *input) {
                expectFrench(input, "the input box « Ajouter un événement »", {"Annuler", "OK"});
                checkWindow(input, QStringLiteral("winter-events-add"));
                clickButton(input, "Annuler");
            });
            auto *list = page->findChild<QAbstractItemView *>();
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->model()->rowCount(), 0) << "the first list of events is empty";
            // The first event is selected before « Modifier » and « Supprimer ».
            click(list->viewport(), Qt::LeftButton, list->visualRect(list->model()->index(0, 0)).center());
            whileModal("Modifier", [&] { clickButton(page, "Modifier"); }, [](QWidget *change) {
                EXPECT_EQ(str(change->objectName()), "frmHiverModif");
                checkWindow(change, QStringLiteral("winter-events-change"));
                clickButton(change, "Annuler");
            });
            whileModal("Supprimer", [&] { clickButton(page, "Supprimer"); }, [](QWidget *question) {
                expectFrench(question, "the question « Supprimer »", {"Oui", "Non"});
                checkWindow(question, QStringLiteral("winter-events-delete-question"));
                clickButton(question, "Non");
            });
            clickButton(editor, "Annuler");
        });
        clickButton(window, "Fermer");
    });
}

TEST_F(Display, DiceReadADecimalCommaLikeAPoint)
{
    whileModal("Outils › Lancer de dés", [&] { chooseMenu(main, {"&Outils", "Lancer de dés"}); }, [](QWidget *window) {
        checkWindow(window, QStringLiteral("dice"));
        // Types into a row's count, rolls it, and counts the dice shown.
        const auto roll = [window](const char *count, const char *button, const char *results, const QString &typed) {
            // A count box may be a QLineEdit or a combo box; for a combo box the text goes into
            // its line edit, and when neither is found the roll gives an empty string.
            auto *box = window->findChild<QWidget *>(QLatin1String(count));
            QLineEdit *edit = qobject_cast<QLineEdit *>(box);
            if (auto *combo = qobject_cast<QComboBox *>(box))
                edit = combo->lineEdit();
            EXPECT_NE(edit, nullptr) << count;
            if (!edit)
                return QString();
            click(edit);
            press(Qt::Key_A, Qt::ControlModifier);
            type(typed);
            // The roll button is clicked and the result label's text returned as shown.
            click(window->findChild<QWidget *>(QLatin1String(button)));
            return window->findChild<QLabel *>(QLatin1String(results))->text();
        };
        // Each run of digits counts as one die shown: "3 5" counts as 2.
        const auto diceShown = [](const QString &shown) { return shown.count(QRegularExpression(QStringLiteral("\\d+"))); };
        // 2.5 dice round half to even: two dice.
        const QString point = roll("Combo5", "Command5", "Label15", QStringLiteral("2.5"));
        // Rolled with the comma; it must show as many dice as the roll with the point.
        const QString comma = roll("Combo4", "Command4", "Label12", QStringLiteral("2,5"));
        EXPECT_EQ(diceShown(point), 2) << "« 2.5 » D8 gave « " << str(point) << " »";
        EXPECT_EQ(diceShown(comma), diceShown(point)) << "« 2,5 » D6 gave « " << str(comma) << " », « 2.5 » D8 gave « "
                                                      << str(point) << " »";
        // « Autre Dé » of size 2,5 rolls like one of size 2.5.
        const QString other = roll("Text1", "Command7", "Label19", QStringLiteral("2,5"));
        // « Autre Dé » shows a single number; 1 to 3 accepts a die of size 2 or of size 3,
        // whichever way 2,5 is rounded.
        bool number = false;
        const int value = other.toInt(&number);
        EXPECT_TRUE(number && value >= 1 && value <= 3) << "« Autre Dé » of « 2,5 » gave « " << str(other) << " »";
        checkWindow(window, QStringLiteral("dice-rolled"));
        clickButton(window, "Fermer");
    });
}

TEST_F(Display, DatabaseBrowserItsThreeTabs)
{
    // The browser is opened from the toolbar button matched as "basedonnee".
    whileModal("the toolbar button « Base de donnée »", [&] { Drive::clickToolButton(toolbar("tbToolBar"), "basedonnee"); },
               [](QWidget *window) {
                   auto *tabs = window->findChild<QTabBar *>(QStringLiteral("TabStrip1"));
                   ASSERT_NE(tabs, nullptr);
                   // Exactly three tabs; each is clicked and photographed under the tab's own
                   // text.
                   ASSERT_EQ(tabs->count(), 3);
                   for (int i = 0; i < tabs->count(); ++i) {
                       click(tabs, Qt::LeftButton, tabs->tabRect(i).center());
                       EXPECT_EQ(tabs->currentIndex(), i);
                       checkWindow(window, QStringLiteral("database-") + tabs->tabText(i));
                   }
                   // The print question is tried only where no printer is installed; « Non »
                   // declines it.
                   if (QPrinterInfo::availablePrinters().isEmpty()) {
                       whileModal("Imprimer without a printer", [&] { clickButton(window, "Imprimer"); },
                                  [](QWidget *box) {
                                      checkWindow(box, QStringLiteral("database-print-no-printer"));
                                      clickButton(box, "Non");
                                  });
                   }
                   clickButton(window, "Fermer");
               });
}

}  // namespace
