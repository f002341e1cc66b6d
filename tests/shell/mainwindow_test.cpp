// The main window: menus, toolbars, font lists, placement, document windows.

#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "platform/twips.h"
#include "scenario/scenariowindow.h"
#include "shell/application.h"
#include "shell/mainwindow.h"
#include "shell/module1.h"
#include "shell/statusclock.h"
#include "sheet/sheetwindow.h"
#include "support/deniedaccess.h"
#include "support/fakedialogs.h"
#include "support/startmain.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every item of a menu as "name|caption|shortcut", submenus as "name|caption>" then their items and "<".
void describe(const QMenu *menu, QStringList &out)
{
    // Walks the actions in menu order, so the flat list keeps the order the user sees; the caller
    // opens and closes each top-level menu itself.
    for (QAction *a : menu->actions()) {
        // An action that carries a menu is a submenu: its caption ends in ">", its own items
        // follow through recursion, and "<" closes it, so nesting survives in a flat list of
        // strings.
        if (QMenu *sub = a->menu()) {
            out << a->objectName() + "|" + a->text() + ">";
            describe(sub, out);
            out << "<";
        } else {
            // A separator is written as "-" followed by its text, so "mnuFileBar0|-" is a
            // separator with no text, and a separator that gained a caption would no longer match.
            QString line = a->objectName() + "|" + (a->isSeparator() ? "-" + a->text() : a->text());
            // The shortcut field is added only when a shortcut is set:
            // "mnuFileSave|&Enregistrer|Ctrl+S" has three fields, "mnuFileClose|&Fermer" two.
            if (!a->shortcut().isEmpty())
                line += "|" + a->shortcut().toString();
            // Hidden items are still listed, so the empty recent-file slots show as
            // "mnuFileMRU(1)||hidden": an empty caption between the two bars, then the marker.
            if (!a->isVisible())
                line += "|hidden";
            out << line;
        }
    }
}

// Writes the four placement keys as the strings a previous run would have left, so the next
// startMain reads them as stored placement.
void storePlacement(const char *left, const char *top, const char *width, const char *height)
{
    Settings::setValue("Settings", "MainLeft", left);
    Settings::setValue("Settings", "MainTop", top);
    Settings::setValue("Settings", "MainWidth", width);
    Settings::setValue("Settings", "MainHeight", height);
}

// Falls back to -1 when a key is missing, so an unwritten placement fails the comparisons instead
// of passing as zero.
double storedTwips(const char *key)
{
    return Settings::number("Settings", key, -1);
}

}  // namespace

TEST(MainWindow, MenuBarHasEveryItemInOrder)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    QStringList items;
    // Top-level menus get the same ">" and "<" markers as submenus, so the expected list reads as
    // one tree, menu by menu.
    for (QAction *top : main->menuBar()->actions()) {
        items << top->objectName() + "|" + top->text() + ">";
        describe(top->menu(), items);
        items << "<";
    }
    const QStringList expected = {
        "mnuFile|&Fichier>",
        "mnuFileNew|&Nouveau>", "mnuFiche|Fiche de Perso", "mnuScenario|Scénario", "<",
        "mnuFileOpen|&Ouvrir>", "mnuOpenFiche|Fiche de Perso", "mnuOpenScenario|Scénario", "<",
        "mnuFileClose|&Fermer", "mnuFileBar0|-", "mnuFileSave|&Enregistrer|Ctrl+S",
        "mnuFileSaveAs|Enregistrer &sous...|Ctrl+Shift+S", "mnuFileBar1|-", "mnuFileProperties|&Propriétés",
        "mnuFileBar2|-", "mnuFilePageSetup|&Mise en page...",
        "mnuFilePrintPreview|&Aperçu avant impression", "mnuFilePrint|&Imprimer...|Ctrl+P",
        "mnuFileExportPdf|E&xporter en PDF...",
        "mnuFileBar3|-",
        "mnuFileMRU(1)||hidden", "mnuFileMRU(2)||hidden", "mnuFileMRU(3)||hidden",
        "mnuFileBar4|-|hidden", "mnuFileExit|&Quitter", "<",
        "mnuEdit|&Edition>", "mnuEditCut|&Couper|Ctrl+X", "mnuEditCopy|C&opier|Ctrl+C",
        "mnuEditPaste|Co&ller|Ctrl+V", "<",
        "mnuView|Affic&hage>", "mnuViewOptions|&Options...", "<",
        "outils|&Outils>", "database|Base de données", "mnuNewFiche|Nouvelle fiche de perso",
        "mnuDerivedValues|&Calculer les valeurs dérivées",
        "nomsarthurien|&Générateur de noms arthuriens", "mnuRencontre|Générateur de rencontres",
        "passé|Générateur de passé", "hiver|Phase Hivernale", "mnuNewScenario|Nouveau scénario",
        "dé|Lancer de dés", "<",
        "mnuWindow|Fe&nêtre>", "mnuWindowCascade|&En cascade",
        "mnuWindowTileHorizontal|Mosaïque &horizontale", "mnuWindowTileVertical|Mosaïque &verticale",
        "mnuWindowArrangeIcons|&Réorganiser les icônes", "<",
        "mnuHelp|&?>", "mnuHelpSearchForHelpOn|A&ide sur...", "mnuHelpBar0|-",
        "mnuHelpAbout|À &propos de Torvale", "<",
    };
    // One comparison of the whole list: a renamed, moved, missing or extra item, a changed
    // shortcut or a shown recent-file slot all fail here.
    EXPECT_EQ(items, expected);
}

TEST(MainWindow, ToolbarsCarryTheirKeysTooltipsAndIcons)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    // Found by object name; the ASSERT stops the test before a renamed toolbar would be used
    // through a null pointer.
    auto *bar = main->findChild<QToolBar *>("tbToolBar");
    ASSERT_TRUE(bar);
    QStringList keys;
    for (QAction *a : bar->actions()) {
        // Each button is recorded as "name|tooltip"; the dice button "de|" is expected to have an
        // empty tooltip.
        keys << a->objectName() + "|" + a->toolTip();
        // A null 16 by 16 pixmap means the action has no icon, or its icon yields nothing at that
        // size.
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->objectName().toStdString();
    }
    EXPECT_EQ(keys, QStringList({"Nouveau|Nouveau", "Ouvrir|Ouvrir", "Enregistrer|Enregistrer",
                                 "Imprimer|Imprimer", "Couper|Couper", "Copier|Copier", "Coller|Coller",
                                 "basedonnee|Base de donnée", "fiche2|Fiche de Personnage",
                                 "A|Générateur de noms arthuriens", "drag|Table des rencontres",
                                 "SBW|Histoire du personnage", "SNOW|Phase hivernale",
                                 "scenar|Editeur de scénario", "de|", "Aide|Aide"}));

    auto *format = main->findChild<QToolBar *>("rtftoolbar");
    ASSERT_TRUE(format);
    QStringList formatItems;
    for (QAction *a : format->actions()) {
        // Font boxes sit on the toolbar as widget actions and are listed by widget name; every
        // other action is listed by name and tooltip.
        if (QWidget *w = format->widgetForAction(a); w && qobject_cast<QComboBox *>(w))
            formatItems << w->objectName();
        else
            formatItems << a->objectName() + "|" + a->toolTip();
    }
    // Order matters: the names box Combo2 comes before the sizes box Combo1, and the three style
    // buttons carry no tooltip.
    EXPECT_EQ(formatItems, QStringList({"Combo2", "Combo1", "gras|", "italic|", "souligne|"}));
}

TEST(MainWindow, ToolbarButtonsRunTheirCommands)
{
    FakeDialogs dialogs;
    auto main = startMain();
    ASSERT_TRUE(main);
    auto *bar = main->findChild<QToolBar *>("tbToolBar");
    // Triggers the action found under the toolbar by name, as a click on its button would.
    const auto click = [&](const char *key) { bar->findChild<QAction *>(key)->trigger(); };

    click("Ouvrir");   // does nothing: files open through the menu only
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // No file request either: the toolbar's Ouvrir does not even ask for a path.
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());

    // The sheet button opens one sheet, numbered from 1 on a fresh start.
    click("fiche2");
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->mdiArea()->subWindowList().first()->windowTitle(), "Fiche1");
}

TEST(MainWindow, FontListsAreFilledAtStart)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    QComboBox *sizes = main->Combo1;
    // 34 sizes run from 6 to 72; index 33 is the last, and 10 is chosen at start.
    ASSERT_EQ(sizes->count(), 34);
    EXPECT_EQ(sizes->itemText(0), "6");
    EXPECT_EQ(sizes->itemText(1), "8");
    EXPECT_EQ(sizes->itemText(33), "72");
    EXPECT_EQ(sizes->currentText(), "10");

    QComboBox *names = main->Combo2;
    ASSERT_GT(names->count(), 0);
    // The names must already be in case-insensitive order: the list is compared with a copy sorted
    // that way.
    QStringList entries = main->fontNames();
    QStringList sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(entries, sorted);
    // A set built from the list has the same size only when no name appears twice.
    EXPECT_EQ(entries.size(), QSet<QString>(entries.begin(), entries.end()).size());
    // "Arial" shows even when no family of that name is installed.
    EXPECT_EQ(names->currentText(), "Arial");
}

TEST(MainWindow, FontNameListIsRefilledFromEmptyAndShowsArial)
{
    QComboBox box;
    box.setEditable(true);
    box.addItem("Ancienne");
    // A first fill on a box that already holds "Ancienne" must drop it, so the fill empties the
    // box before adding names.
    Module1::RemplirPolices(&box);
    const int once = box.count();
    EXPECT_EQ(box.findText("Ancienne"), -1);
    // The edit text is changed before the second fill; after it the count is unchanged, so fills
    // never pile up, and the text is set back to "Arial".
    box.setEditText("x");
    Module1::RemplirPolices(&box);
    EXPECT_EQ(box.count(), once);
    // The text shows "Arial" whether or not a family of that name is in the list.
    EXPECT_EQ(box.currentText(), "Arial");
}

TEST(MainWindow, FirstStartOpensAtTheDefaultPlacement)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    // With no stored placement the window opens at 1000 by 1000 twips and is 6500 twips square,
    // converted to pixels.
    EXPECT_EQ(main->pos(), Twips::point(1000, 1000));
    EXPECT_EQ(main->size(), Twips::size(6500, 6500));
}

TEST(MainWindow, PlacementIsStoredOnExitAndRestoredAtStart)
{
    {
        auto main = startMain();
        ASSERT_TRUE(main);
        // Placement is set in twips converted to pixels, as a user would leave the window.
        main->move(Twips::point(1500, 2250));
        main->resize(Twips::size(9000, 7500));
        // Closing the window is what stores the placement.
        EXPECT_TRUE(main->close());
    }
    // The stored value is the pixel position turned back into twips, so any rounding of the
    // conversion shows in both sides of the comparison and the test holds at any screen density.
    EXPECT_DOUBLE_EQ(storedTwips("MainLeft"), Twips::fromPixels(Twips::toPixels(1500)));
    EXPECT_DOUBLE_EQ(storedTwips("MainTop"), Twips::fromPixels(Twips::toPixels(2250)));
    EXPECT_DOUBLE_EQ(storedTwips("MainWidth"), Twips::fromPixels(Twips::toPixels(9000)));
    EXPECT_DOUBLE_EQ(storedTwips("MainHeight"), Twips::fromPixels(Twips::toPixels(7500)));

    auto again = startMain();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pos(), Twips::point(1500, 2250));
    EXPECT_EQ(again->size(), Twips::size(9000, 7500));
}

TEST(MainWindow, MinimisedExitKeepsTheStoredPlacement)
{
    // A placement stored beforehand must survive a minimised exit: the four keys keep exactly
    // these strings, and the move to 6000 twips is not stored.
    storePlacement("3000", "2000", "7000", "5000");
    auto main = startMain();
    ASSERT_TRUE(main);
    main->move(Twips::point(6000, 6000));
    main->showMinimized();
    ASSERT_TRUE(main->isMinimized());
    EXPECT_TRUE(main->close());
    EXPECT_EQ(Settings::value("Settings", "MainLeft"), "3000");
    EXPECT_EQ(Settings::value("Settings", "MainTop"), "2000");
    EXPECT_EQ(Settings::value("Settings", "MainWidth"), "7000");
    EXPECT_EQ(Settings::value("Settings", "MainHeight"), "5000");
}

TEST(MainWindow, MaximisedExitStoresTheMaximisedRectangleForANormalWindow)
{
    QRect maximised;
    {
        auto main = startMain();
        ASSERT_TRUE(main);
        main->showMaximized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->isMaximized());
        // The maximised geometry, read before closing, is what the next start must open at as a
        // normal window.
        maximised = main->geometry();
        EXPECT_TRUE(main->close());
    }
    auto again = startMain();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isMaximized());
    EXPECT_EQ(again->size(), maximised.size());
}

TEST(MainWindow, PlacementOffEveryScreenOpensAtTheDefaultPlace)
{
    // As left by a second monitor that has since been unplugged.
    storePlacement("150000", "2000", "7000", "5000");
    auto main = startMain();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->pos(), Twips::point(1000, 1000));
    EXPECT_EQ(main->size(), Twips::size(7000, 5000));
}

TEST(MainWindow, UnreadableStoredPlacementTakesTheDefaults)
{
    // "abc" cannot be read as a number, so the left edge takes its default of 1000 twips, while
    // the readable width of 8000 is kept; a bad key does not spoil the others.
    Settings::setValue("Settings", "MainLeft", "abc");
    Settings::setValue("Settings", "MainWidth", "8000");
    auto main = startMain();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->pos().x(), Twips::toPixels(1000));
    EXPECT_EQ(main->width(), Twips::toPixels(8000));
}

TEST(MainWindow, SecondCopyIsRefusedWithItsMessage)
{
    // This object holds the lock as the running copy would; Outcome::Only says it got the lock.
    SingleInstance first;
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Only);
    FakeDialogs dialogs;
    bool waited = false;
    Module1::StartOptions options;
    // The wait hook marks whether the splash wait ran; a refused start must return before reaching
    // it.
    options.wait = [&](int) { waited = true; };
    // A refused start gives no main window.
    EXPECT_EQ(Module1::Demarrer(options), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Le Torvale est déjà en cours d'exécution");
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_FALSE(waited);
    // Neither splash nor main window may be left on screen after the refusal.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    // Once the lock is given back, a fresh start succeeds.
    first.release();   // once the first copy has ended, a new one starts
    auto main = startMain();
    EXPECT_TRUE(main);
}

// A temporary folder where no lock can be made (read-only, or full) is no other copy: the
// program starts, and its status bar says that the rule of one copy is not kept.
TEST(MainWindow, StartsWhenNoLockCanBeMadeAndSaysSo)
{
    QTemporaryDir folder;
    const QString lockFolder = folder.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(lockFolder));
    // The usual lock path is kept aside and put back after, so later tests lock in their usual
    // place.
    const QString saved = SingleInstance::lockPath();
    SingleInstance::setLockPath(QDir(lockFolder).filePath(QStringLiteral("torvale.lock")));
    FakeDialogs dialogs;
    std::unique_ptr<frmMain> main;
    QString unavailable;
    {
        // The folder is read-only only while this object lives, so startMain runs inside the block
        // and the lock cannot be made; leaving the block gives access back.
        DeniedAccess readOnly(lockFolder, DeniedAccess::ReadOnlyFolder);
        unavailable = readOnly.unavailable();
        if (unavailable.isEmpty())
            main = startMain();
    }
    // The lock path is restored before a possible skip, so a skipped test leaves nothing changed.
    SingleInstance::setLockPath(saved);
    if (!unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    ASSERT_TRUE(main);
    // The streamed text is built only when the check fails, so messages[0] is read only when a
    // message exists.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages[0].text.toStdString();
    auto *panel = main->findChild<StatusNotice *>(QStringLiteral("sbInstance"));
    ASSERT_TRUE(panel);
    // The notice gives the reason the lock could not be made, and the tooltip names the folder.
    EXPECT_EQ(panel->notice(), QStringLiteral("Un seul exemplaire : contrôle impossible (dossier temporaire : l'accès est "
                                            "refusé)"));
    EXPECT_TRUE(panel->toolTip().contains(QDir::toNativeSeparators(lockFolder))) << panel->toolTip().toStdString();
    // Shortened, never cut, when the window is narrow; whole when there is room.
    main->resize(400, main->height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->text().endsWith(QStringLiteral("…"))) << panel->text().toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    main->resize(1400, main->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->text(), panel->notice());
    QStatusBar *bar = main->findChild<QStatusBar *>("sbStatusBar");
    // Direct children only: the notice takes no place from the first panel, which still reads
    // "État".
    const QList<QLabel *> panels = bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_EQ(panels[0]->text(), "État");
}

TEST(MainWindow, SplashStaysWhileTheWaitRunsThenTheMainWindowShows)
{
    // Starting values that fail unless the hook runs: asked stays -1 and mainShown stays true if
    // the wait is never called.
    int asked = -1;
    bool splashShown = false;
    bool mainShown = true;
    bool listsFilled = false;
    Module1::StartOptions options;
    QElapsedTimer sinceStart;
    qint64 beforeWait = 0;
    // The hook samples, at the moment of waiting, which windows are shown and whether the font
    // lists are full.
    options.wait = [&](int ms) {
        asked = ms;
        beforeWait = sinceStart.elapsed();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "frmSplash")
                splashShown = w->isVisible();
            if (auto *m = qobject_cast<frmMain *>(w)) {
                mainShown = m->isVisible();
                // Both font lists must be filled before the wait: 34 sizes and at least one name.
                listsFilled = m->Combo1->count() == 34 && m->Combo2->count() > 0;
            }
        }
    };
    sinceStart.start();
    std::unique_ptr<frmMain> main(Module1::Demarrer(options));
    ASSERT_TRUE(main);
    // With delete-on-close off, the unique_ptr is the window's only owner, and closing it cannot
    // delete it from under the pointer.
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    // The wait is what is left of the two seconds once the main window is ready: never more,
    // and with the time the start took before it, at least the whole two seconds.
    EXPECT_GE(asked, 0);
    EXPECT_LE(asked, 2000);
    // For example, a start that took 300 ms before the wait must ask for at least 1700 ms, and
    // never more than 2000.
    EXPECT_GE(asked + beforeWait, 2000);
    EXPECT_TRUE(splashShown);
    EXPECT_FALSE(mainShown);
    EXPECT_TRUE(listsFilled);
    EXPECT_TRUE(main->isVisible());
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "frmSplash") {
            EXPECT_FALSE(w->isVisible());
        }
    }
}

// Records whether the splash was on screen when the main window was first built.
class SplashFirst : public QObject {
public:
    // Latch: only the first event that reaches the main window is looked at.
    bool mainBuilt = false;
    bool splashShownFirst = false;

    // The filter sees the events of every object in the application, and casts each target to find
    // the main window.
    bool eventFilter(QObject *watched, QEvent *) override
    {
        if (!mainBuilt && qobject_cast<frmMain *>(watched)) {
            mainBuilt = true;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmSplash" && w->isVisible())
                    splashShownFirst = true;
        }
        // Returning false lets every event through unchanged.
        return false;
    }
};

TEST(MainWindow, SplashShowsBeforeTheMainWindowIsBuilt)
{
    SplashFirst watch;
    // Installed on the application before the start and removed right after, so later tests run
    // without it.
    qApp->installEventFilter(&watch);
    auto main = startMain();
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(main);
    EXPECT_TRUE(watch.mainBuilt);
    EXPECT_TRUE(watch.splashShownFirst);
}

TEST(MainWindow, WaitLetsEventsRunAndLastsItsTime)
{
    bool ran = false;
    // A zero timer runs only if Attendre lets the event loop turn, which is what ran records.
    QTimer::singleShot(0, [&] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    // The wait must last at least the 50 ms it was given.
    Module1::Attendre(50);
    EXPECT_TRUE(ran);
    EXPECT_GE(clock.elapsed(), 50);
}

TEST(MainWindow, StatusBarShowsStateDateAndTime)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    QStatusBar *bar = main->findChild<QStatusBar *>("sbStatusBar");
    ASSERT_TRUE(bar);
    QStringList texts;
    // Direct children only, so any label nested inside a panel is not counted among the three
    // panels.
    for (QLabel *l : bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << l->text();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "État");
    // The date is compared in the locale's short format; the time is only checked to be non-empty,
    // since it moves.
    EXPECT_EQ(texts[1], QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_FALSE(texts[2].isEmpty());
}

TEST(MainWindow, NewSheetsAreNumberedAndSetTheDocumentKind)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    // No document has been opened yet, so the document kind is still 0.
    EXPECT_EQ(main->fenetre, 0);
    // Both routes to a new sheet, the File menu and the Tools menu, share one counter: Fiche1 then
    // Fiche2.
    main->findChild<QAction *>("mnuFiche")->trigger();
    main->findChild<QAction *>("mnuNewFiche")->trigger();
    const QList<QMdiSubWindow *> windows = main->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->windowTitle(), "Fiche1");
    EXPECT_EQ(windows[1]->windowTitle(), "Fiche2");
    EXPECT_EQ(main->fenetre, DocumentWindow::Sheet);
    EXPECT_EQ(main->activeDocument(), windows[1]->widget());

    // Numbers are never reused.
    windows[1]->close();
    main->NouvelleFiche();
    EXPECT_EQ(main->mdiArea()->subWindowList().last()->windowTitle(), "Fiche3");
    EXPECT_EQ(main->fenetre, DocumentWindow::Sheet);   // never reset
}

TEST(MainWindow, WindowMenuListsTheOpenDocuments)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    main->NouvelleFiche();
    main->NouvelleFiche();
    auto *menu = main->findChild<QMenu *>("mnuWindow");
    ASSERT_TRUE(menu);
    // Emitting aboutToShow builds the list as opening the menu would; the document entries are
    // added then.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts, QStringList({"&En cascade", "Mosaïque &horizontale", "Mosaïque &verticale",
                                  "&Réorganiser les icônes", "-", "&1 Fiche1", "&2 Fiche2"}));
    // Choosing an entry activates its window; reopening the menu does not pile up entries.
    menu->actions()[5]->trigger();
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->windowTitle(), "Fiche1");
    emit menu->aboutToShow();
    // Seven actions again, four arrangements, a separator and two documents, so a second opening
    // replaces the entries instead of adding more.
    EXPECT_EQ(menu->actions().size(), 7);
}

TEST(MainWindow, ArrangementCommandsPlaceTheDocuments)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    // The window is made large enough that two tiled sheets do not overlap.
    main->resize(1200, 1000);
    main->NouvelleFiche();
    main->NouvelleFiche();
    const QList<QMdiSubWindow *> w = main->mdiArea()->subWindowList();
    const auto trigger = [&](const char *name) { main->findChild<QAction *>(name)->trigger(); };

    trigger("mnuWindowTileHorizontal");   // one above the other
    EXPECT_EQ(w[0]->x(), w[1]->x());
    EXPECT_LT(w[0]->y(), w[1]->y());

    trigger("mnuWindowTileVertical");   // side by side
    EXPECT_EQ(w[0]->y(), w[1]->y());
    EXPECT_LT(w[0]->x(), w[1]->x());

    trigger("mnuWindowCascade");
    EXPECT_LT(w[0]->x(), w[1]->x());
    EXPECT_LT(w[0]->y(), w[1]->y());

    // Both windows are minimised first, so that arranging icons has icons to line up.
    w[0]->showMinimized();
    w[1]->showMinimized();
    trigger("mnuWindowArrangeIcons");   // lined up along the bottom
    EXPECT_EQ(w[0]->geometry().bottom(), w[1]->geometry().bottom());
    EXPECT_NE(w[0]->x(), w[1]->x());
}

TEST(MainWindow, QuitClosesEveryDocument)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    main->NouvelleFiche();
    main->NouvelleFiche();
    // Quitting hides the window, closes both sheets and stores the placement, so MainLeft is no
    // longer empty.
    main->findChild<QAction *>("mnuFileExit")->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_NE(Settings::value("Settings", "MainLeft"), QString());
}

TEST(MainWindow, ToolsOpenModalOverTheMainWindow)
{
    FakeDialogs dialogs;   // answers the encounter tool's message about its missing list
    auto main = startMain();
    ASSERT_TRUE(main);
    const QList<QPair<const char *, QString>> cases = {
        {"nomsarthurien", "frmgenerateur"}, {"mnuRencontre", "rencontre"}, {"passé", "frmPasse"}, {"dé", "FrmDe"},
        {"hiver", "frmhiver"}};
    for (const auto &[item, window] : cases) {
        QString shown;
        bool ownedByMain = false;
        // Looked at once the tool's own event loop runs, then closed.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                // The tool must be a child of the main window, not a window of its own.
                ownedByMain = modal->parentWidget() == main.get();
                modal->close();
            }
        });
        main->findChild<QAction *>(QString::fromUtf8(item))->trigger();
        EXPECT_EQ(shown, window) << item;
        EXPECT_TRUE(ownedByMain) << item;
    }
}

// A document window opens at its designed size with its inside filled, whichever way it is
// opened, and no arrangement leaves a scenario's text box empty.
TEST(MainWindow, ScenariosOpenAtTheirSizeWithTheFocusInTheirText)
{
    FakeDialogs dialogs;
    auto main = startMain();
    ASSERT_TRUE(main);
    main->resize(Twips::size(12000, 9000));
    main->activateWindow();
    // The checks on focus need the main window active, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // 3744 by 2496 twips, the size every scenario window opens at in a workspace large enough.
    const QSize designed = Twips::size(3744, 2496);
    const auto textBox = [](QMdiSubWindow *w) { return w->findChild<QTextEdit *>("rtfText"); };

    // Both routes to a new scenario, the File menu and the Tools menu, must give the same size and
    // focus.
    for (const char *item : {"mnuScenario", "mnuNewScenario"}) {
        main->findChild<QAction *>(item)->trigger();
        QMdiSubWindow *w = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(w) << item;
        EXPECT_EQ(w->size(), designed) << item;
        QTextEdit *text = textBox(w);
        EXPECT_GT(text->height(), Twips::toPixels(1000)) << item;
        // The text box's bottom-right corner, mapped into the window, must fall inside it: the box
        // is not cut off.
        EXPECT_TRUE(w->rect().contains(text->mapTo(w, text->rect().bottomRight()))) << item;
        EXPECT_EQ(QApplication::focusWidget(), text) << item;
    }

    // A workspace smaller than the design: the window takes what there is.
    main->resize(Twips::size(3000, 3000));
    main->findChild<QAction *>("mnuScenario")->trigger();
    QMdiSubWindow *small = main->mdiArea()->activeSubWindow();
    const QSize room = main->mdiArea()->viewport()->size();
    // The window may not shrink below its minimum size hint, so the bound is the larger of the
    // workspace and that hint.
    EXPECT_LE(small->width(), std::max(room.width(), small->minimumSizeHint().width()));
    EXPECT_LE(small->height(), std::max(room.height(), small->minimumSizeHint().height()));
    EXPECT_GT(textBox(small)->height(), 0);

    main->resize(Twips::size(12000, 9000));
    for (const char *arrangement : {"mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical"}) {
        main->findChild<QAction *>(arrangement)->trigger();
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList()) {
            const QRect inside = textBox(w)->geometry();
            // Greater than twice the line spacing minus 1, that is at least two lines of text.
            EXPECT_GT(inside.height(), 2 * textBox(w)->fontMetrics().lineSpacing() - 1) << arrangement;
            EXPECT_GT(inside.width(), 0) << arrangement;
            EXPECT_TRUE(w->widget()->rect().contains(inside)) << arrangement;
            // Only cascading keeps the designed size; tiling resizes the windows to fit.
            if (QByteArray(arrangement) == "mnuWindowCascade") {
                EXPECT_EQ(w->size(), designed);
            }
        }
    }
    // Many windows tiled into the workspace: each keeps room for its text.
    for (int i = 0; i < 12; ++i)
        main->NouveauScenario();
    // With a dozen more scenarios tiled one above another, each text box must still hold two
    // lines.
    main->findChild<QAction *>("mnuWindowTileHorizontal")->trigger();
    for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
        EXPECT_GE(textBox(w)->height(), 2 * textBox(w)->fontMetrics().lineSpacing());
}

// Keys that no menu caption gives: save, save as, print, the formatting of a scenario, and
// closing the active document through its closing question.
TEST(MainWindow, KeyboardShortcutsReachTheirCommands)
{
    FakeDialogs dialogs;
    auto main = startMain();
    ASSERT_TRUE(main);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    frmDocument *scenario = main->NouveauScenario();
    QTextEdit *text = scenario->rtfText;
    QTest::keyClicks(text, "Lancelot");
    text->selectAll();

    const auto format = [&] { return text->textCursor().charFormat(); };
    // Ctrl+G makes the selection bold, and Ctrl+B after it must leave it not bold.
    QTest::keyClick(text, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(format().fontWeight(), QFont::Bold);
    QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    EXPECT_NE(format().fontWeight(), QFont::Bold);
    QTest::keyClick(text, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(format().fontItalic());
    QTest::keyClick(text, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(format().fontUnderline());
    // The keys change only the format: the text is still "Lancelot".
    EXPECT_EQ(text->toPlainText(), "Lancelot");

    // Ctrl+S and Ctrl+Maj+S ask for a file for an untitled scenario; Ctrl+P opens the print dialog.
    dialogs.fileAnswers = {std::nullopt, std::nullopt};
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.fileRequests.size(), 2);
    // The print dialog is answered false, as a cancel, so nothing is printed.
    dialogs.printAnswers = {false};
    QTest::keyClick(text, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.printRequests.size(), 1);

    // Ctrl+F4, the document window's own « Fermer », asks the closing question of a changed document; « Annuler » keeps it open.
    QString asked;
    // The first closing question is answered « Annuler »: the changed scenario stays open.
    dialogs.modalActions = {[&](QDialog &box) {
        asked = box.windowTitle();
        box.findChild<QPushButton *>("cmdCancel")->click();
    }};
    QTest::keyClick(text, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(asked, "Scrivane");
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // The second is answered « Non »: the scenario closes without saving, and the workspace is
    // empty.
    dialogs.modalActions = {[&](QDialog &box) { box.findChild<QPushButton *>("cmdNo")->click(); }};
    QTest::keyClick(text, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

// A right click on a toolbar offers no menu of blank items that would hide it.
TEST(MainWindow, ToolbarsHaveNoContextMenu)
{
    auto main = startMain();
    ASSERT_TRUE(main);
    for (const char *name : {"tbToolBar", "rtftoolbar"}) {
        auto *bar = main->findChild<QToolBar *>(name);
        bool menuShown = false;
        // A zero timer catches any popup menu the event opened, and closes it so the test does not
        // wait on it.
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                menuShown = true;
                menu->close();
            }
        });
        // A mouse context-menu event is sent straight to the toolbar at its point (2, 2), as a
        // right click there would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(bar, &event);
        QApplication::processEvents();
        EXPECT_FALSE(menuShown) << name;
    }
    // The main window also builds no popup menu when asked for one.
    EXPECT_EQ(main->createPopupMenu(), nullptr);
}

// Qt's own texts (dialogs, a text box's right-click menu) are French once the program starts.
TEST(MainWindow, QtsOwnTextsAreFrench)
{
    // The translation must install, or every later check would run against untranslated texts.
    ASSERT_TRUE(Application::installFrenchTranslation(*qApp));
    QLineEdit box(QStringLiteral("Perceval"));
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList items;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            items << a->text().remove(QLatin1Char('&')).split(QLatin1Char('\t')).first();
    EXPECT_TRUE(items.contains("Copier")) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains("Tout sélectionner")) << items.join(", ").toStdString();
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), "Annuler");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')), "Ouvrir");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), "Enregistrer");
    // The file dialog's type of a folder, which Qt's own translation lacks.
    QTemporaryDir folder;
    // The folder type is checked on a real folder made for the test.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder.path())), "Dossier");
}
