#pragma once

#include "platform/singleinstance.h"
#include "shell/documentwindow.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class RecoveryCopier;
class fdpForm1;
class frmDocument;

// The main window: a multiple-document window that holds the character sheets and scenarios,
// with the menu bar, the main and formatting toolbars and the status bar. It owns the font
// lists Combo2 (names) and Combo1 (sizes) that the documents read.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's Load: restores the stored placement. The single-instance lock, taken by the
    // start-up before anything showed, is kept by the window until it closes.
    void load(SingleInstance &&instance);

    QComboBox *Combo1 = nullptr;   // font sizes
    QComboBox *Combo2 = nullptr;   // font names
    QMdiArea *mdiArea() const { return mdiArea_; }
    QStringList fontNames() const;

    // Kind of the document window activated last: 0 none yet, 1 scenario, 2 sheet. Never reset.
    qint16 fenetre = DocumentWindow::None;
    // Answer flags of the program's own message box.
    bool bYes = false;
    bool bNo = false;
    bool bCancel = false;

    fdpForm1 *NouvelleFiche();
    frmDocument *NouveauScenario();
    // Asks for a .fdp file and opens it in a new sheet window.
    void LireFiche();
    // Opens the .fdp file in a new sheet window titled with the file's name. A file that cannot
    // be read, or that stops short, leaves the window with what was read.
    fdpForm1 *ouvrirFiche(const QString &path);
    // Opens the files given on the command line, in order: a .fdp file as a sheet, any other file
    // as a scenario. A file that cannot be opened is said and no window is left for it.
    void ouvrirFichiers(const QStringList &paths);
    DocumentWindow *activeDocument() const;
    // Keeps a copy of every changed document against a crash.
    RecoveryCopier *recovery() const { return recovery_; }

    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createFormatBar();
    void createStatusBar();
    void readSettings();
    void writeSettings();
    void addDocument(DocumentWindow *document, const QString &caption, const QString &icon,
                     Qt::WindowFlags flags = Qt::SubWindow);
    void updateWindowMenu();
    void documentActivated(QMdiSubWindow *window);
    void onToolButton(QAction *action);
    bool closeAllDocuments();

    QAction *action(const QString &name) const;
    QAction *makeAction(const QString &name, const QString &caption,
                        const QKeySequence &shortcut = {});

    // Menu commands whose windows or document operations are not there yet do nothing.
    // The active document, when its kind is the kind activated last and one of those given.
    DocumentWindow *documentFor(std::initializer_list<DocumentWindow::Kind> kinds) const;
    void Enregistrer();
    void EnregistrerSous();
    void Couper();
    void Copier();
    void Coller();

    void Imprimer();
    void MiseEnPage();
    void OuvrirScenario();
    // Opens the file in the active scenario, or a new one when a sheet is active; false when it
    // could not be read (it was said).
    bool chargerScenario(const QString &path);
    void Fermer();
    void AfficherProprietes();
    void ApercuAvantImpression();
    void ExporterPdf();
    void CalculerValeursDerivees();

    static constexpr int RecentCount = 3;
    QStringList fichiersRecents() const;
    void ecrireFichiersRecents(const QStringList &paths);
    void noterFichierRecent(const QString &path);
    void afficherFichiersRecents();
    void ouvrirFichierRecent(int index);
    void AfficherOptions();
    void AideSur();
    void AfficherAPropos();
    void AfficherBaseDonnees();
    void AfficherGenerateurNoms();
    void AfficherRencontres();
    void AfficherPasse();
    void AfficherHiver();
    void AfficherDes();
    frmDocument *activeScenario() const;
    void ChoisirPolice();
    void ChoisirTaille();
    void Formater(const QString &key);

    QMdiArea *mdiArea_ = nullptr;
    QMenu *windowMenu_ = nullptr;
    QList<QAction *> windowListActions_;
    int scenarioCounter_ = 0;
    int sheetCounter_ = 0;
    SingleInstance instance_;
    void sayInstanceUnchecked();
    RecoveryCopier *recovery_ = nullptr;
};
