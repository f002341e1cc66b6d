/*
 * Builds and runs the main window: a multi-document workspace holding sheets and scenarios, menus
 * built from a table of rows, a toolbar whose buttons trigger menu actions by name, a formatting
 * bar that acts on the active scenario, and a status bar. Menu actions are found by objectName
 * among the window's direct children, so createActions must run before createMenus and
 * afficherFichiersRecents. Document commands go through documentFor, which answers only when the
 * active document's kind matches `fenetre`, the kind recorded at the last activation. Placement
 * and the three recent files live in the "Settings" section, and every added document is handed to
 * the recovery copier, which hears of saves and is finished when all documents have closed.
 */
#include "shell/mainwindow.h"

#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "shell/aboutwindow.h"
#include "shell/optionswindow.h"
#include "shell/propertieswindow.h"
#include "shell/recovery.h"
#include "shell/pictures.h"
#include "shell/statusclock.h"
#include "shell/windowarrangement.h"
#include "scenario/scenariowindow.h"
#include "sheet/fdpfile.h"
#include "sheet/fichedeperso.h"
#include "sheet/sheetwindow.h"
#include "tools/database/databasewindow.h"
#include "tools/dice/dicewindow.h"
#include "tools/encounters/encounterswindow.h"
#include "tools/history/historywindow.h"
#include "tools/names/nameswindow.h"
#include "tools/winter/winterwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

namespace {

const QString SettingsSection = QStringLiteral("Settings");

// The stored placement, in twips, and its defaults on a first start.
struct PlacementKey {
    const char *key;
    double defaultTwips;
};
// Defaults in twips. readPlacement and writePlacement convert, so the settings hold twips while
// the window is moved and sized in pixels.
constexpr PlacementKey MainLeft{"MainLeft", 1000};
constexpr PlacementKey MainTop{"MainTop", 1000};
constexpr PlacementKey MainWidth{"MainWidth", 6500};
constexpr PlacementKey MainHeight{"MainHeight", 6500};

double readPlacement(const PlacementKey &k)
{
    return Settings::number(SettingsSection, QString::fromLatin1(k.key), k.defaultTwips);
}

void writePlacement(const PlacementKey &k, int pixels)
{
    // The pixel value is converted back to twips and stored as text.
    Settings::setValue(SettingsSection, QString::fromLatin1(k.key),
                       QString::number(Twips::fromPixels(pixels)));
}

// True when at least a corner's worth of the window lies on one of the screens.
bool onSomeScreen(const QRect &window)
{
    // With no screen reported there is nothing to test against, and the stored place is kept.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return true;
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        const QRect shared = screen->availableGeometry().intersected(window);
        // At least 48 × 24 pixels of the window must overlap one screen's available area; a window
        // showing only a 30-pixel-wide strip on every screen counts as lost.
        return shared.width() >= 48 && shared.height() >= 24;
    });
}

QIcon icon(const QString &key)
{
    return pictureIcon(key);
}

// The menu bar, item by item. A row whose parent is empty is a top-level menu; a row with
// children is a submenu; "-" is a separator.
struct MenuRow {
    const char *name;
    const char *caption;
    const char *parent;
    const char *shortcut = "";
    bool hidden = false;
};

// Table order is menu order. Each row must come after its parent row, because createMenus looks
// the parent up among the menus made so far. A row that some other row names as parent becomes a
// menu; every other row, separators included, becomes an action. The three MRU rows and
// mnuFileBar4 start hidden until afficherFichiersRecents shows them.
const MenuRow MenuTable[] = {
    {"mnuFile", "&Fichier", ""},
    {"mnuFileNew", "&Nouveau", "mnuFile"},
    {"mnuFiche", "Fiche de Perso", "mnuFileNew"},
    {"mnuScenario", "Scénario", "mnuFileNew"},
    {"mnuFileOpen", "&Ouvrir", "mnuFile"},
    {"mnuOpenFiche", "Fiche de Perso", "mnuFileOpen"},
    {"mnuOpenScenario", "Scénario", "mnuFileOpen"},
    {"mnuFileClose", "&Fermer", "mnuFile"},
    {"mnuFileBar0", "-", "mnuFile"},
    {"mnuFileSave", "&Enregistrer", "mnuFile", "Ctrl+S"},
    {"mnuFileSaveAs", "Enregistrer &sous...", "mnuFile", "Ctrl+Shift+S"},
    {"mnuFileBar1", "-", "mnuFile"},
    {"mnuFileProperties", "&Propriétés", "mnuFile"},
    {"mnuFileBar2", "-", "mnuFile"},
    {"mnuFilePageSetup", "&Mise en page...", "mnuFile"},
    {"mnuFilePrintPreview", "&Aperçu avant impression", "mnuFile"},
    {"mnuFilePrint", "&Imprimer...", "mnuFile", "Ctrl+P"},
    {"mnuFileExportPdf", "E&xporter en PDF...", "mnuFile"},
    {"mnuFileBar3", "-", "mnuFile"},
    {"mnuFileMRU(1)", "", "mnuFile", "", true},
    {"mnuFileMRU(2)", "", "mnuFile", "", true},
    {"mnuFileMRU(3)", "", "mnuFile", "", true},
    {"mnuFileBar4", "-", "mnuFile", "", true},
    {"mnuFileExit", "&Quitter", "mnuFile"},
    {"mnuEdit", "&Edition", ""},
    {"mnuEditCut", "&Couper", "mnuEdit", "Ctrl+X"},
    {"mnuEditCopy", "C&opier", "mnuEdit", "Ctrl+C"},
    {"mnuEditPaste", "Co&ller", "mnuEdit", "Ctrl+V"},
    {"mnuView", "Affic&hage", ""},
    {"mnuViewOptions", "&Options...", "mnuView"},
    {"outils", "&Outils", ""},
    {"database", "Base de données", "outils"},
    {"mnuNewFiche", "Nouvelle fiche de perso", "outils"},
    {"mnuDerivedValues", "&Calculer les valeurs dérivées", "outils"},
    {"nomsarthurien", "&Générateur de noms arthuriens", "outils"},
    {"mnuRencontre", "Générateur de rencontres", "outils"},
    {"passé", "Générateur de passé", "outils"},
    {"hiver", "Phase Hivernale", "outils"},
    {"mnuNewScenario", "Nouveau scénario", "outils"},
    {"dé", "Lancer de dés", "outils"},
    {"mnuWindow", "Fe&nêtre", ""},
    {"mnuWindowCascade", "&En cascade", "mnuWindow"},
    {"mnuWindowTileHorizontal", "Mosaïque &horizontale", "mnuWindow"},
    {"mnuWindowTileVertical", "Mosaïque &verticale", "mnuWindow"},
    {"mnuWindowArrangeIcons", "&Réorganiser les icônes", "mnuWindow"},
    {"mnuHelp", "&?", ""},
    {"mnuHelpSearchForHelpOn", "A&ide sur...", "mnuHelp"},
    {"mnuHelpBar0", "-", "mnuHelp"},
    {"mnuHelpAbout", "À &propos de Torvale", "mnuHelp"},
};

// The main toolbar, button by button: key, picture, tooltip.
struct ToolRow {
    const char *key;
    const char *icon;
    const char *tooltip;
};

// The key becomes the button's objectName, which onToolButton maps to a menu command; the icon
// field names the picture.
const ToolRow ToolTable[] = {
    {"Nouveau", "New", "Nouveau"},
    {"Ouvrir", "Open", "Ouvrir"},
    {"Enregistrer", "Save", "Enregistrer"},
    {"Imprimer", "Print", "Imprimer"},
    {"Couper", "Cut", "Couper"},
    {"Copier", "Copy", "Copier"},
    {"Coller", "Paste", "Coller"},
    {"basedonnee", "basedonnee", "Base de donnée"},
    {"fiche2", "fiche2", "Fiche de Personnage"},
    {"A", "A", "Générateur de noms arthuriens"},
    {"drag", "drag", "Table des rencontres"},
    {"SBW", "SBW", "Histoire du personnage"},
    {"SNOW", "SNOW", "Phase hivernale"},
    {"scenar", "scenar", "Editeur de scénario"},
    {"de", "de", ""},
    {"Aide", "Help", "Aide"},
};

// The formatting buttons and their keys: the French Ctrl+G for « gras », and Ctrl+B as well.
struct FormatRow {
    const char *key;
    QKeySequence::StandardKey standard;
    const char *french;
};
// An empty french field means only the platform's standard keys; "gras" gets Ctrl+G first,
// followed by the platform's Bold keys.
const FormatRow FormatTable[] = {
    {"gras", QKeySequence::Bold, "Ctrl+G"},
    {"italic", QKeySequence::Italic, ""},
    {"souligne", QKeySequence::Underline, ""},
};

// A document's window frame: it opens at the size its document was designed for, and the
// cascade gives it that size again.
class DocumentSubWindow : public QMdiSubWindow {
public:
    DocumentSubWindow(QWidget *parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags)
    {
        // Ctrl+F4 closes the document on every desktop, as on Windows: the window's own « Fermer »
        // takes it besides the desktop's own key for closing.
        // Qt puts « Fermer » last in that menu.
        QMenu *menu = systemMenu();
        // The system menu's last action is taken as its close item. A separator in that place, or
        // an item that already has Ctrl+F4, is left alone, so the key is added only once and goes
        // first.
        QAction *close = menu && !menu->actions().isEmpty() ? menu->actions().constLast() : nullptr;
        const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
        if (close && !close->isSeparator() && !close->shortcuts().contains(ctrlF4))
            close->setShortcuts(QList<QKeySequence>{ctrlF4} + close->shortcuts());
    }

    // Used when the area cascades its windows: a document with a valid designed size gets that
    // size, never less than the frame's minimum; any other document gets the default hint.
    QSize sizeHint() const override
    {
        const auto *document = qobject_cast<const DocumentWindow *>(widget());
        const QSize designed = document ? document->designedFrameSize() : QSize();
        if (!designed.isValid())
            return QMdiSubWindow::sizeHint();
        return designed.expandedTo(minimumSizeHint());
    }
};

}  // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(" Le Torvale"));
    setWindowIcon(icon(QStringLiteral("torvale")));

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(palette().brush(QPalette::Dark));   // the application workspace
    // Documents larger than the workspace can be scrolled into view.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMain::documentActivated);
    // Created before the actions and menus, so every document added later can be handed to it.
    recovery_ = new RecoveryCopier(this);
    connect(recovery_, &RecoveryCopier::copyFailed, this, [this](const QString &reason) {
        statusBar()->showMessage(QStringLiteral("La copie de secours des documents n'a pas pu être écrite : ") + reason,
                                 15000);
    });

    // Order matters: createMenus looks up the actions made by createActions, and
    // afficherFichiersRecents needs the MRU actions and mnuFileBar4.
    createActions();
    createMenus();
    createToolBars();
    createFormatBar();
    createStatusBar();
    // A default size only; load replaces both place and size through readSettings.
    resize(Twips::size(8148, 6120));
    afficherFichiersRecents();
}

frmMain::~frmMain()
{
    // The area announces the activation changes of its closing windows: nobody listens any more.
    disconnect(mdiArea_, nullptr, this, nullptr);
}

QAction *frmMain::makeAction(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    return a;
}

QAction *frmMain::action(const QString &name) const
{
    // Direct children only. Actions made by makeAction belong to the window, toolbar buttons to
    // their bar, and window-list items to their menu, so none of these shadows a menu action. A
    // menu row finds nothing here, which createMenus relies on.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void frmMain::createActions()
{
    using Handler = std::function<void()>;
    // Handlers are matched to table rows by name. A row with no entry here, such as a separator,
    // gets an action that does nothing when triggered.
    const QList<QPair<QString, Handler>> handlers = {
        {"mnuFiche", [this] { NouvelleFiche(); }},
        {"mnuScenario", [this] { NouveauScenario(); }},
        {"mnuOpenFiche", [this] { LireFiche(); }},
        {"mnuOpenScenario", [this] { OuvrirScenario(); }},
        {"mnuFileClose", [this] { Fermer(); }},
        {"mnuFileSave", [this] { Enregistrer(); }},
        {"mnuFileSaveAs", [this] { EnregistrerSous(); }},
        {"mnuFileProperties", [this] { AfficherProprietes(); }},
        {"mnuFilePageSetup", [this] { MiseEnPage(); }},
        {"mnuFilePrintPreview", [this] { ApercuAvantImpression(); }},
        {"mnuFilePrint", [this] { Imprimer(); }},
        {"mnuFileExportPdf", [this] { ExporterPdf(); }},
        {"mnuFileMRU(1)", [this] { ouvrirFichierRecent(0); }},
        {"mnuFileMRU(2)", [this] { ouvrirFichierRecent(1); }},
        {"mnuFileMRU(3)", [this] { ouvrirFichierRecent(2); }},
        {"mnuFileExit", [this] { close(); }},
        {"mnuEditCut", [this] { Couper(); }},
        {"mnuEditCopy", [this] { Copier(); }},
        {"mnuEditPaste", [this] { Coller(); }},
        {"mnuViewOptions", [this] { AfficherOptions(); }},
        {"database", [this] { AfficherBaseDonnees(); }},
        {"mnuNewFiche", [this] { NouvelleFiche(); }},
        {"mnuDerivedValues", [this] { CalculerValeursDerivees(); }},
        {"nomsarthurien", [this] { AfficherGenerateurNoms(); }},
        {"mnuRencontre", [this] { AfficherRencontres(); }},
        {"passé", [this] { AfficherPasse(); }},
        {"hiver", [this] { AfficherHiver(); }},
        {"mnuNewScenario", [this] { NouveauScenario(); }},
        {"dé", [this] { AfficherDes(); }},
        {"mnuWindowCascade", [this] { mdiArea_->cascadeSubWindows(); }},
        {"mnuWindowTileHorizontal", [this] { tileHorizontally(mdiArea_); }},
        {"mnuWindowTileVertical", [this] { tileVertically(mdiArea_); }},
        {"mnuWindowArrangeIcons", [this] { arrangeIcons(mdiArea_); }},
        {"mnuHelpSearchForHelpOn", [this] { AideSur(); }},
        {"mnuHelpAbout", [this] { AfficherAPropos(); }},
    };

    for (const MenuRow &row : MenuTable) {
        const QString name = QString::fromUtf8(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        // A row is a menu when any row of the whole table names it as its parent; such rows are
        // skipped here and built by createMenus.
        const bool isMenu = std::any_of(std::begin(MenuTable), std::end(MenuTable),
                                        [&](const MenuRow &r) { return name == QString::fromUtf8(r.parent); });
        if (isMenu)
            continue;   // menus are made by createMenus
        // An empty shortcut string gives an empty key sequence, that is, no shortcut.
        QAction *a = makeAction(name, caption, QKeySequence(QString::fromLatin1(row.shortcut)));
        if (caption == QLatin1String("-")) {   // a separator is drawn as a line, without text
            a->setSeparator(true);
            a->setText(QString());
        }
        // Rows marked hidden start invisible; the recent-file rows are shown later as needed.
        a->setVisible(!row.hidden);
        for (const auto &[handlerName, handler] : handlers)
            if (handlerName == name)
                connect(a, &QAction::triggered, this, handler);
    }
}

void frmMain::createMenus()
{
    QHash<QString, QMenu *> menus;
    for (const MenuRow &row : MenuTable) {
        const QString name = QString::fromUtf8(row.name);
        const QString parentName = QString::fromUtf8(row.parent);
        // createActions made no action for a menu row, so a null result here means a menu or
        // submenu.
        QAction *item = action(name);
        if (!item) {   // a menu or a submenu
            QMenu *menu = parentName.isEmpty() ? menuBar()->addMenu(QString::fromUtf8(row.caption))
                                               : menus.value(parentName)->addMenu(QString::fromUtf8(row.caption));
            menu->setObjectName(name);
            // The menu's own action carries the name too, so its entry in the parent menu can be
            // found by name.
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            continue;
        }
        menus.value(parentName)->addAction(item);
    }
    windowMenu_ = menus.value(QStringLiteral("mnuWindow"));
    // The list of open windows is rebuilt each time this menu is about to show.
    connect(windowMenu_, &QMenu::aboutToShow, this, &frmMain::updateWindowMenu);
}

void frmMain::createToolBars()
{
    QToolBar *bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("tbToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    for (const ToolRow &row : ToolTable) {
        // The key names the button; the text stays empty so that only the tooltip shows.
        QAction *a = bar->addAction(icon(QString::fromLatin1(row.icon)), QString());
        a->setObjectName(QString::fromLatin1(row.key));
        a->setToolTip(QString::fromUtf8(row.tooltip));
    }
    // One connection serves every button; onToolButton decides by the button's objectName.
    connect(bar, &QToolBar::actionTriggered, this, &frmMain::onToolButton);
}

void frmMain::onToolButton(QAction *button)
{
    // "Ouvrir" has no entry in the map, so that button does nothing. "Nouveau" makes a scenario
    // and "Aide" shows the about box. A key missing from the map, or mapped to a name with no
    // action, is ignored.
    const QString key = button->objectName();
    // Every button but "Ouvrir" runs the command of a menu item.
    static const QHash<QString, QString> sameAs = {
        {"Nouveau", "mnuScenario"},      {"Enregistrer", "mnuFileSave"}, {"Imprimer", "mnuFilePrint"},
        {"Couper", "mnuEditCut"},        {"Copier", "mnuEditCopy"},      {"Coller", "mnuEditPaste"},
        {"basedonnee", "database"},      {"fiche2", "mnuFiche"},         {"A", "nomsarthurien"},
        {"drag", "mnuRencontre"},        {"SBW", "passé"},               {"SNOW", "hiver"},
        {"scenar", "mnuNewScenario"},    {"de", "dé"},                   {"Aide", "mnuHelpAbout"},
    };
    const QString command = sameAs.value(key);
    if (QAction *item = command.isEmpty() ? nullptr : action(command))
        item->trigger();
}

void frmMain::createFormatBar()
{
    addToolBarBreak();
    QToolBar *bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("rtftoolbar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));

    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(6.6);

    Combo2 = new QComboBox(bar);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setFixedWidth(Twips::toPixels(1932));
    Combo2->setFont(small);
    Combo2->setEditText(QStringLiteral("police"));

    Combo1 = new QComboBox(bar);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(small);
    // 510 twips, or what it takes for "72" to show beside the arrow in this style.
    Combo1->setMinimumContentsLength(2);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The wider of 510 twips and the hint computed for two characters beside the arrow and icon.
    Combo1->setFixedWidth(std::max(Twips::toPixels(510), Combo1->sizeHint().width()));
    Combo1->setEditText(QStringLiteral("6"));

    bar->addWidget(Combo2);
    bar->addWidget(Combo1);
    connect(Combo2, &QComboBox::activated, this, [this] { ChoisirPolice(); });
    connect(Combo1, &QComboBox::activated, this, [this] { ChoisirTaille(); });

    for (const FormatRow &row : FormatTable) {
        const QString key = QString::fromLatin1(row.key);
        QAction *a = bar->addAction(icon(key), QString());
        a->setObjectName(key);
        QList<QKeySequence> keys;
        if (*row.french)
            keys << QKeySequence(QString::fromLatin1(row.french));
        keys << QKeySequence::keyBindings(row.standard);
        a->setShortcuts(keys);
        // The key is captured by value, so Formater receives "gras", "italic" or "souligne".
        connect(a, &QAction::triggered, this, [this, key] { Formater(key); });
    }
}

void frmMain::createStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    // The state panel takes the stretch; the date and time panels are permanent and stay at the
    // right.
    statusBar()->addWidget(new StatusTextPanel(QStringLiteral("État"), statusBar()), 1);
    statusBar()->addPermanentWidget(new StatusClock(StatusClock::Date, statusBar()));
    statusBar()->addPermanentWidget(new StatusClock(StatusClock::Time, statusBar()));
}

QMenu *frmMain::createPopupMenu()
{
    // The toolbars cannot be hidden: no menu on a right click.
    return nullptr;
}

// The font list for a new sheet is whatever Combo2 holds at the call, item by item; an empty combo
// gives an empty list.
QStringList frmMain::fontNames() const
{
    QStringList names;
    names.reserve(Combo2->count());
    for (int i = 0; i < Combo2->count(); ++i)
        names << Combo2->itemText(i);
    return names;
}

// Takes over the single-instance lock. A lock not held that comes with a failure reason is
// reported in the status bar; a lock not held without a reason is not reported here. The stored
// placement is read afterwards.
void frmMain::load(SingleInstance &&instance)
{
    instance_ = std::move(instance);
    if (!instance_.held() && !instance_.failure().isEmpty())
        sayInstanceUnchecked();
    readSettings();
}

// Started without the single-instance rule, since no lock could be made: the status bar says
// so while the program runs, at length in its tooltip.
void frmMain::sayInstanceUnchecked()
{
    auto *panel = new StatusNotice(
        QStringLiteral("Un seul exemplaire : contrôle impossible (%1)").arg(instance_.failureInShort()),
        QStringLiteral("Le verrou qui empêche deux exemplaires de Torvale de tourner ensemble n'a pas pu être posé "
                       "(%1) : un second exemplaire ne serait pas arrêté.")
            .arg(instance_.failure()),
        statusBar());
    panel->setObjectName(QStringLiteral("sbInstance"));
    statusBar()->insertWidget(1, panel, 100);   // the room goes to it rather than to « État »
}

void frmMain::readSettings()
{
    // Stored twips become pixels; on a first start this is 1000, 1000 and 6500 × 6500 twips.
    QPoint topLeft(Twips::toPixels(readPlacement(MainLeft)), Twips::toPixels(readPlacement(MainTop)));
    const QSize size(Twips::toPixels(readPlacement(MainWidth)), Twips::toPixels(readPlacement(MainHeight)));
    // A place on a screen that is no longer there (a second monitor unplugged) would leave the
    // window out of reach: it then opens at the default place, with its stored size.
    if (!onSomeScreen(QRect(topLeft, size)))
        topLeft = QPoint(Twips::toPixels(MainLeft.defaultTwips), Twips::toPixels(MainTop.defaultTwips));
    move(topLeft);
    resize(size);
}

void frmMain::writeSettings()
{
    // A maximised window stores its maximised rectangle; a minimised one stores nothing.
    if (isMinimized())
        return;
    // pos() is the frame's top-left corner and geometry() the client area's size, matching what
    // move() and resize() take in readSettings, so a window reopens where it was.
    const QRect r = geometry();
    const QPoint topLeft = pos();
    writePlacement(MainLeft, topLeft.x());
    writePlacement(MainTop, topLeft.y());
    writePlacement(MainWidth, r.width());
    writePlacement(MainHeight, r.height());
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // closeAllDocuments may ask about each changed document; a refusal keeps the main window and
    // the documents still open.
    if (!closeAllDocuments()) {
        event->ignore();
        return;
    }
    // Every document closed cleanly: no copy of this run is left to offer at the next start.
    recovery_->finish();
    // Placement is stored and the lock released only once the close is certain.
    writeSettings();
    instance_.release();
    event->accept();
}

bool frmMain::closeAllDocuments()
{
    // The first document that refuses to close stops the closing; those already closed stay closed.
    for (QMdiSubWindow *window : mdiArea_->subWindowList()) {
        // close() runs the document's closeEvent, which asks about unsaved changes and may refuse.
        if (!window->close())
            return false;
    }
    return true;
}

void frmMain::addDocument(DocumentWindow *document, const QString &caption, const QString &iconKey,
                          Qt::WindowFlags flags)
{
    document->setWindowTitle(caption);
    document->setWindowIcon(icon(iconKey));
    // Closing the frame deletes it and the document it holds.
    auto *window = new DocumentSubWindow(nullptr, flags);
    window->setWidget(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    mdiArea_->addSubWindow(window, flags);
    document->show();
    // A document designed at a size opens at it, or as near as the workspace allows.
    const QSize designed = document->designedFrameSize();
    if (designed.isValid()) {
        const QSize room = mdiArea_->viewport()->size();
        // The designed size is cut down to the viewport, or kept whole while the viewport is still
        // empty, and never made smaller than the frame's minimum. For example, a designed 800 ×
        // 600 in a 700 × 900 viewport opens at 700 × 600.
        window->resize(designed.boundedTo(room.isEmpty() ? designed : room)
                           .expandedTo(window->minimumSizeHint()));
    }
    // A window larger than the workspace starts at its top-left corner, not beyond it.
    window->move(std::max(0, window->x()), std::max(0, window->y()));
    mdiArea_->setActiveSubWindow(window);
    document->setFocus();
    // The recovery copier watches the document once it is in place and active.
    recovery_->watch(document);
}

fdpForm1 *frmMain::NouvelleFiche()
{
    // The counter only grows, so captions such as "Fiche1" and "Fiche2" are not reused after a
    // sheet closes; a sheet read whole is retitled after its file.
    ++sheetCounter_;
    auto *sheet = new fdpForm1(fontNames());
    // A fixed form: no maximise button.
    addDocument(sheet, QStringLiteral("Fiche") + QString::number(sheetCounter_), QStringLiteral("sheet"),
                Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    return sheet;
}

frmDocument *frmMain::NouveauScenario()
{
    ++scenarioCounter_;
    auto *scenario = new frmDocument;
    addDocument(scenario, QStringLiteral("Scénario ") + QString::number(scenarioCounter_),
                QStringLiteral("scenario"));
    return scenario;
}

void frmMain::LireFiche()
{
    Dialogs::FileRequest request;
    request.filter = FdpFile::DialogFilter;
    request.mustExist = true;
    const std::optional<QString> path = dialogs().openFile(this, request);
    if (path)
        ouvrirFiche(*path);
}

fdpForm1 *frmMain::ouvrirFiche(const QString &path)
{
    // The file is read before the window is made; a sheet window opens whether or not the file was
    // read whole.
    const FdpFile::ReadResult read = FdpFile::read(path);
    fdpForm1 *sheet = NouvelleFiche();
    const QString shown = QDir::toNativeSeparators(path);
    // A sheet file is Windows-1252: one in UTF-8 is read as UTF-8, and saving converts it.
    const QString utf8 = read.utf8 ? QStringLiteral("Le fichier est écrit en UTF-8 et non dans le codage des fiches "
                                                    "(Windows-1252) : il a été lu en UTF-8, et un enregistrement "
                                                    "l'écrira en Windows-1252.")
                                   : QString();
    // A sheet read whole takes the file's name as caption and its path as file, then its values,
    // and the file goes to the top of the recent list. The path is set before chargerFichier,
    // which leaves the sheet unchanged.
    if (read.complete()) {
        sheet->setWindowTitle(QFileInfo(path).fileName());
        sheet->setFilePath(path);
        sheet->chargerFichier(read);
        noterFichierRecent(path);
        if (!utf8.isEmpty())
            dialogs().message(this, QStringLiteral("«\u00a0%1\u00a0» : ").arg(shown) + utf8,
                              QStringLiteral("Fiche en UTF-8"), Dialogs::Icon::Information, Dialogs::Buttons::Ok,
                              Dialogs::Answer::Ok);
        return sheet;
    }
    // A sheet not read whole opens untitled with what was read, so that « Enregistrer » asks
    // where to write instead of replacing the file with a sheet it does not wholly hold.
    sheet->setSuggestedFile(path);
    sheet->chargerFichier(read);
    // With extraLines the message gives only the shortfall; otherwise it also counts the values
    // read out of 165.
    const QString what = read.extraLines
        ? QStringLiteral("Le fichier «\u00a0%1\u00a0» n'a pas pu être lu en entier : %2.").arg(shown, read.shortfall())
        : QStringLiteral("Le fichier «\u00a0%1\u00a0» n'a pas pu être lu en entier : %2 des 165 valeurs de la fiche "
                         "ont été lues, car %3.")
              .arg(shown)
              .arg(read.valuesRead())
              .arg(read.shortfall());
    dialogs().message(this,
                      what + QStringLiteral("\r\n")
                          + QStringLiteral("La fiche s'ouvre sans nom (%1), avec ce qui a été lu, pour que le fichier ne "
                                           "soit pas remplacé sans que vous le demandiez : «\u00a0Enregistrer\u00a0» "
                                           "demandera où l'enregistrer.")
                                .arg(sheet->windowTitle())
                          + (utf8.isEmpty() ? QString() : QStringLiteral("\r\n") + utf8),
                      QStringLiteral("Fiche lue en partie"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                      Dialogs::Answer::Ok);
    return sheet;
}

void frmMain::ouvrirFichiers(const QStringList &paths)
{
    for (const QString &given : paths) {
        // Kept as a full path, so that Save writes back where the file was found.
        const QString path = QFileInfo(given).absoluteFilePath();
        // Any suffix other than the sheet extension, compared without case, opens as a scenario.
        if (QFileInfo(path).suffix().compare(FdpFile::Extension, Qt::CaseInsensitive) != 0) {
            frmDocument *scenario = NouveauScenario();
            // A scenario window is made first and closed again when the file cannot be read into
            // it.
            if (scenario->ouvrir(path))
                noterFichierRecent(path);
            else
                scenario->parentWidget()->close();   // the empty scenario of a file not read
            continue;
        }
        // A sheet opens by the same rule as from the menu.
        ouvrirFiche(path);
    }
}

// Open, scenario branch: a new scenario when no document is open (it stays open whatever
// follows); the file replaces the active scenario's text, or goes into a new scenario when a
// sheet is active.
void frmMain::OuvrirScenario()
{
    // The file replaces the active scenario's text: changes not saved are asked about first.
    if (auto *active = qobject_cast<frmDocument *>(activeDocument()); active && !active->maybeSave())
        return;
    // With no document open, an empty scenario is opened before the dialog, so it remains even
    // when the dialog is cancelled.
    if (mdiArea_->subWindowList().isEmpty())
        NouveauScenario();
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Ouvrir");
    request.filter = QStringLiteral("Tous les fichiers (*.*)|*.*");
    const std::optional<QString> path = dialogs().openFile(this, request);
    if (path)
        chargerScenario(*path);
}

bool frmMain::chargerScenario(const QString &path)
{
    // The active document is tested by qobject_cast, not by `fenetre`. When a sheet is active, or
    // nothing is, a new scenario receives the file.
    frmDocument *scenario = qobject_cast<frmDocument *>(activeDocument());
    if (!scenario)
        scenario = NouveauScenario();
    // On failure nothing is noted, and the scenario that was opened stays open.
    if (!scenario->ouvrir(path))
        return false;
    noterFichierRecent(path);
    return true;
}

frmDocument *frmMain::activeScenario() const
{
    // A scenario only when it is active and `fenetre` also records a scenario; otherwise the
    // formatting commands do nothing.
    return qobject_cast<frmDocument *>(documentFor({DocumentWindow::Scenario}));
}

void frmMain::ChoisirPolice()
{
    if (frmDocument *scenario = activeScenario())
        scenario->choisirPolice(Combo2->currentText());
}

void frmMain::ChoisirTaille()
{
    if (frmDocument *scenario = activeScenario())
        scenario->choisirTaille(Combo1->currentText());
}

void frmMain::Formater(const QString &key)
{
    if (frmDocument *scenario = activeScenario())
        scenario->basculer(key);
}

// The tools open modal over the main window and start afresh at every opening.
void frmMain::AfficherGenerateurNoms()
{
    frmgenerateur::Afficher(this);
}

void frmMain::AfficherRencontres()
{
    rencontre::Afficher(this);
}

void frmMain::AfficherPasse()
{
    frmPasse::Afficher(this);
}

void frmMain::AfficherHiver()
{
    frmhiver::Afficher(this);
}

void frmMain::AfficherDes()
{
    FrmDe::Afficher(this);
}

void frmMain::AfficherBaseDonnees()
{
    frmBasedonnee::Afficher(this);
}

void frmMain::AfficherAPropos()
{
    frmAbout::Afficher(this);
}

void frmMain::AfficherOptions()
{
    frmOptions::Afficher(this);
}

// The program has no help file.
void frmMain::AideSur()
{
    dialogs().message(this,
                      QStringLiteral("Aucune Aide n'est associée à ce projet.\r\n"
                                     "Impossible d'afficher le sommaire de l'Aide."),
                      windowTitle(), Dialogs::Icon::Information, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

DocumentWindow *frmMain::documentFor(std::initializer_list<DocumentWindow::Kind> kinds) const
{
    DocumentWindow *document = activeDocument();
    // The active document must have the kind recorded at its activation and be among `kinds`. For
    // example, with a sheet active and kinds {Scenario}, the result is null.
    if (!document || document->kind() != fenetre)
        return nullptr;
    return std::find(kinds.begin(), kinds.end(), document->kind()) != kinds.end() ? document : nullptr;
}

void frmMain::Enregistrer()
{
    if (DocumentWindow *document = documentFor({DocumentWindow::Scenario, DocumentWindow::Sheet}))
        if (document->Enregistrer()) {
            // Only after a successful save is the copier told that the document is saved and its
            // file noted as recent; an empty path is ignored by noterFichierRecent.
            recovery_->saved(document);
            noterFichierRecent(document->cheminFichier());
        }
}

void frmMain::EnregistrerSous()
{
    if (DocumentWindow *document = documentFor({DocumentWindow::Scenario, DocumentWindow::Sheet}))
        if (document->EnregistrerSous()) {
            recovery_->saved(document);
            noterFichierRecent(document->cheminFichier());
        }
}

// « Fermer »: the active document closes by its closing rules.
void frmMain::Fermer()
{
    // closeActiveSubWindow goes through the document's closeEvent and its question.
    if (activeDocument())
        mdiArea_->closeActiveSubWindow();
}

void frmMain::AfficherProprietes()
{
    if (DocumentWindow *document = activeDocument())
        frmProprietes::Afficher(document, this);
}

void frmMain::ApercuAvantImpression()
{
    DocumentWindow *document = activeDocument();
    if (!document)
        return;
    // The preview draws through imprimerSur, the same drawing as printing; the document is
    // captured by pointer for the length of the preview.
    dialogs().printPreview(this, QStringLiteral("Aperçu avant impression de « %1 »").arg(document->windowTitle()),
                           [document](QPrinter *printer) { document->imprimerSur(*printer); });
}

namespace {

// The name a document's PDF is proposed under: its file's, or its caption's, with ".pdf".
QString pdfNameFor(const DocumentWindow *document)
{
    const QString path = document->cheminFichier();
    if (path.isEmpty())
        return document->windowTitle() + QStringLiteral(".pdf");
    const QFileInfo file(path);
    // completeBaseName keeps all but the last suffix: "/a/Gauvain.fdp" gives "/a/Gauvain.pdf" and
    // "a.b.fdp" gives "a.b.pdf". An untitled "Fiche3" is proposed as "Fiche3.pdf".
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

}  // namespace

void frmMain::ExporterPdf()
{
    DocumentWindow *document = activeDocument();
    if (!document)
        return;
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Exporter en PDF");
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.fileName = pdfNameFor(document);
    const std::optional<QString> path = dialogs().saveFile(this, request);
    if (!path)
        return;
    // exporterPdf returns an empty string on success and a French reason otherwise, which is shown
    // as it stands.
    const QString failure = document->exporterPdf(*path);
    if (!failure.isEmpty())
        dialogs().message(this, failure, QStringLiteral("Erreur lors de l'exportation en PDF"),
                          Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

// Recent files: the last three documents opened or saved, most recent first, kept under
// "Settings" as RecentFile1 … RecentFile3.
QStringList frmMain::fichiersRecents() const
{
    QStringList paths;
    for (int i = 1; i <= RecentCount; ++i) {
        const QString path = Settings::value(SettingsSection, QStringLiteral("RecentFile%1").arg(i));
        // Empty and repeated entries are skipped, so the list may be shorter than RecentCount and
        // later entries move up.
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void frmMain::ecrireFichiersRecents(const QStringList &paths)
{
    for (int i = 1; i <= RecentCount; ++i)
        Settings::setValue(SettingsSection, QStringLiteral("RecentFile%1").arg(i), paths.value(i - 1));
    afficherFichiersRecents();
}

void frmMain::noterFichierRecent(const QString &path)
{
    if (path.isEmpty())
        return;
    // Kept absolute, so a file given by relative and by absolute path is one entry. Starting from
    // [A, B, C], noting B gives [B, A, C]; noting D gives [D, A, B] after the cut to RecentCount.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList paths = fichiersRecents();
    paths.removeAll(full);
    paths.prepend(full);
    ecrireFichiersRecents(paths.mid(0, RecentCount));
}

void frmMain::afficherFichiersRecents()
{
    const QStringList paths = fichiersRecents();
    for (int i = 0; i < RecentCount; ++i) {
        QAction *item = action(QStringLiteral("mnuFileMRU(%1)").arg(i + 1));
        const bool shown = i < paths.size();
        item->setVisible(shown);
        // The item's number is its accelerator and its text shows only the file name; the status
        // tip holds the full path in native form.
        item->setText(shown ? QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName()) : QString());
        item->setStatusTip(shown ? QDir::toNativeSeparators(paths[i]) : QString());
    }
    // The separator under the recent files shows only when there is at least one.
    action(QStringLiteral("mnuFileBar4"))->setVisible(!paths.isEmpty());
}

void frmMain::ouvrirFichierRecent(int index)
{
    QStringList paths = fichiersRecents();
    // An index past the compacted list does nothing.
    if (index >= paths.size())
        return;
    const QString path = paths[index];
    // A file that is gone is reported and dropped from the list; the others keep their order.
    if (!QFileInfo(path).isFile()) {
        dialogs().message(this,
                          QStringLiteral("Le fichier «\u00a0%1\u00a0» n'existe plus : il est retiré de la liste des "
                                         "fichiers récents.")
                              .arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("Fichier introuvable"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                          Dialogs::Answer::Ok);
        paths.removeAt(index);
        ecrireFichiersRecents(paths);
        return;
    }
    // The same way in as « Ouvrir ».
    if (QFileInfo(path).suffix().compare(FdpFile::Extension, Qt::CaseInsensitive) == 0) {
        ouvrirFiche(path);
        return;
    }
    // A scenario replaces the active scenario's text, so the same question as in OuvrirScenario
    // comes first.
    if (auto *active = qobject_cast<frmDocument *>(activeDocument()); active && !active->maybeSave())
        return;
    chargerScenario(path);
}

// Fills the derived values of the active sheet from its characteristics.
void frmMain::CalculerValeursDerivees()
{
    auto *sheet = qobject_cast<fdpForm1 *>(documentFor({DocumentWindow::Sheet}));
    if (!sheet)
        return;
    // The four characteristics are passed as text; valeursDerivees names any that are not numbers,
    // and nothing is changed then.
    const FicheDePerso::DerivedResult derived = FicheDePerso::valeursDerivees(
        sheet->value(u"Text14(0)"), sheet->value(u"Text14(1)"), sheet->value(u"Text14(2)"), sheet->value(u"Text14(3)"));
    if (!derived.notNumbers.isEmpty()) {
        QStringList quoted;
        for (const QString &name : derived.notNumbers)
            quoted << QStringLiteral("«\u00a0%1\u00a0»").arg(name);
        dialogs().message(this,
                          QStringLiteral("Les valeurs dérivées ne peuvent pas être calculées : %1 %2.")
                              .arg(quoted.join(QStringLiteral(", ")),
                                   derived.notNumbers.size() > 1 ? QStringLiteral("ne sont pas des nombres")
                                                                 : QStringLiteral("n'est pas un nombre")),
                          QStringLiteral("Valeurs dérivées"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                          Dialogs::Answer::Ok);
        return;
    }
    QStringList changes;
    for (const FicheDePerso::Derived &d : derived.values) {
        const QString now = sheet->value(d.objectName);
        // Only values that are filled in and would change are listed; empty boxes are filled
        // without asking.
        if (!now.isEmpty() && now != d.value)
            changes << QStringLiteral("%1 : %2 → %3").arg(d.label, now, d.value);
    }
    if (!changes.isEmpty()) {
        // "No" is the default answer, so Return keeps the current values.
        const Dialogs::Answer answer = dialogs().message(
            this,
            QStringLiteral("Ces valeurs seront remplacées :\r\n%1\r\nLes remplacer ?").arg(changes.join(QStringLiteral("\r\n"))),
            QStringLiteral("Valeurs dérivées"), Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
        if (answer != Dialogs::Answer::Yes)
            return;
    }
    for (const FicheDePerso::Derived &d : derived.values)
        sheet->setValue(d.objectName, d.value);
}

void frmMain::Imprimer()
{
    if (DocumentWindow *document = documentFor({DocumentWindow::Scenario, DocumentWindow::Sheet}))
        document->Imprimer();
}

// Page set-up shows the print dialog under its own title; nothing is read back from it.
void frmMain::MiseEnPage()
{
    QPrinter printer;
    // The printer is local and dropped when the dialog closes, so no choice made there is kept.
    dialogs().printDialog(this, printer, QStringLiteral("Mise en page"), false);
}

void frmMain::Couper()
{
    // Cut, Copy and Paste act only on a scenario; with a sheet active they do nothing.
    if (DocumentWindow *document = documentFor({DocumentWindow::Scenario}))
        document->Couper();
}

void frmMain::Copier()
{
    if (DocumentWindow *document = documentFor({DocumentWindow::Scenario}))
        document->Copier();
}

void frmMain::Coller()
{
    if (DocumentWindow *document = documentFor({DocumentWindow::Scenario}))
        document->Coller();
}

DocumentWindow *frmMain::activeDocument() const
{
    QMdiSubWindow *window = mdiArea_->activeSubWindow();
    return window ? qobject_cast<DocumentWindow *>(window->widget()) : nullptr;
}

void frmMain::documentActivated(QMdiSubWindow *window)
{
    // A null window, as when every document has closed, leaves `fenetre` at the last kind.
    if (auto *document = window ? qobject_cast<DocumentWindow *>(window->widget()) : nullptr)
        fenetre = document->kind();
}

void frmMain::updateWindowMenu()
{
    // Under the arrangement commands: a separator and one item per open document window.
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    const QList<QMdiSubWindow *> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions_ << windowMenu_->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows.at(i);
        // Items are numbered from 1 in the area's window order; the active window's item is
        // checked.
        QAction *item = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == mdiArea_->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, window] { mdiArea_->setActiveSubWindow(window); });
        windowListActions_ << item;
    }
}
