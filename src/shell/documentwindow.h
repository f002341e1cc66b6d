#pragma once

#include <QByteArray>
#include <QWidget>

#include <memory>

class QPrinter;

// A document held by the main window as a child window: a character sheet or a scenario.
// Its kind routes the main window's document commands (Save, Print, Cut, Copy, Paste,
// formatting): the main window sets its value `fenetre` to the kind of the window activated last.
//
// Closing a changed document asks, in the program's own message box, whether to save it:
// "&Oui" saves and closes (a save that fails or is cancelled keeps the window open, so that no
// change the user asked to keep is lost), "&Non" and the box's close button close without saving,
// "&Annuler" keeps the window open.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    enum Kind : qint16 { None = 0, Scenario = 1, Sheet = 2 };

    using QWidget::QWidget;
    virtual Kind kind() const = 0;
    // The document changed since its window was created (never cleared while it lives).
    virtual bool isModified() const = 0;

    // Save: rewrites the document's file, or asks for one when it has none yet (Save As).
    // True when the file was written.
    virtual bool Enregistrer() = 0;
    // Save As: asks for a file, writes it and retitles the window. True when the file was written.
    virtual bool EnregistrerSous() = 0;
    // The save that runs when the closing question is answered "&Oui".
    bool EnregistrerDocument() { return Enregistrer(); }

    // Asks, in the program's own message box, whether the changes are to be saved (the closing
    // question), and saves on "&Oui". True when the changes are safe to drop or were saved:
    // the document was not changed, or the answer was "&Non", or "&Oui" and the save succeeded.
    // "&Annuler", the box's close button and a failed or cancelled save give false.
    bool maybeSave();

    // Print: a sheet prints at once on the default printer, a scenario asks with the print
    // dialog first. True when the document was printed.
    virtual bool Imprimer() { return false; }

    // The size its window opens at, frame and title bar included; an invalid size lets the
    // window take the size its contents ask for.
    virtual QSize designedFrameSize() const { return {}; }

    // Draws the printout on a printer the user chose (the print preview's, or the printer chosen
    // from it), with the same code as Imprimer.
    virtual void imprimerSur(QPrinter &printer) = 0;
    // Writes the printout into a PDF file, atomically: an empty string, or why not (French).
    virtual QString exporterPdf(const QString &path) = 0;
    // The file the document was read from or last saved to; empty while it has none.
    virtual QString cheminFichier() const = 0;

    // Edit and formatting commands; a kind of document that has none does nothing.
    virtual void Couper() {}
    virtual void Copier() {}
    virtual void Coller() {}

    // The copy kept against a crash, made in steps between the events of this thread; a copy
    // whose document changes before it is made is thrown away.
    class RecoveryCopy {
    public:
        virtual ~RecoveryCopy() = default;
        // Goes on for about budgetNs; true once the copy is made.
        virtual bool step(qint64 budgetNs) = 0;
        // The copy's bytes, once made; empty when the document went away meanwhile.
        virtual QByteArray take() = 0;
    };
    virtual std::unique_ptr<RecoveryCopy> startRecoveryCopy() const = 0;
    // Replaces the content by such a copy read from `copyPath`, ties the window to the
    // document's own file (`filePath`; empty: the document had none and stays untitled) and
    // marks it changed. An empty string, or why the copy could not be read (French).
    virtual QString restoreRecovery(const QString &copyPath, const QString &filePath) = 0;

signals:
    // The document's content changed: typing, a paste, a file read into it.
    void contentsChanged();
    // The window accepted to close (its changes saved or given up).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
