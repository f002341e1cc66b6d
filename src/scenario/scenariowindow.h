#pragma once

#include "shell/documentwindow.h"

#include <QTextEdit>

// The rich-text box of a scenario. Its clipboard carries the selection as RTF markup in the
// plain-text format (and as "text/rtf"), so that a copy and paste between scenarios keeps bold,
// italic, underline, font and size; what is pasted is read as RTF when it is RTF markup and as
// plain text otherwise. The box's own keys (Ctrl+C, Ctrl+V) and the main window's commands go
// the same way.
class ScenarioTextBox : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

    // Replaces the selection by the clipboard's text; an empty clipboard removes the selection.
    void pasteFromClipboard();
    // Clears the clipboard and puts the selection's RTF markup on it.
    void copyToClipboard();

    // Ctrl+click on a link: an http, https or mailto address opens; any other is shown but not
    // opened, and a message says why. True when the position held a link.
    bool openLinkAt(const QPoint &position);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A pasted picture (an image, or HTML holding pictures) goes in as a picture kept as PNG.
    bool insertPictures(const QMimeData *source);
};

// A scenario: one rich-text box that fills the window, 100 twips in from every side.
class frmDocument : public DocumentWindow {
    Q_OBJECT
public:
    explicit frmDocument(QWidget *parent = nullptr);

    Kind kind() const override { return Scenario; }
    bool isModified() const override { return ScenChange; }

    // Set by any change of the text typed or pasted; a file just read leaves it clear.
    bool ScenChange = false;

    // A scenario has no file until it was read from an RTF file or saved with Save As; its
    // caption says nothing about it (a file may be named « Scénario 1.rtf »).
    bool isUntitled() const { return filePath_.isEmpty(); }

    // Save: a scenario without a file asks for one every time (its caption stays); otherwise its
    // file is rewritten. A scenario read from a file that is not RTF has its text but not the
    // file: Save goes through Save As, proposing the file's name with « .rtf », so that the file
    // it came from is never replaced by RTF unasked. True when the file was written.
    bool Enregistrer() override;
    // Asks for a file, writes the text there as RTF and takes the file's full path as caption.
    bool EnregistrerSous() override;
    // Writes the text as RTF; a failure is reported with the system's reason.
    bool ecrire(const QString &path);
    // Replaces the whole text by the file's content (RTF, or plain text) and takes the file's
    // full path as caption; the scenario is unchanged until the user changes it. A file that
    // cannot be read is reported and changes nothing.
    bool ouvrir(const QString &path);

    // Shows the print dialog, the selection chosen beforehand when text is selected, and prints
    // the selection or the whole text on the printer chosen. A printer fault is reported.
    bool Imprimer() override;

    void Couper() override;
    void Copier() override;
    void Coller() override;

    void imprimerSur(QPrinter &printer) override;
    QString exporterPdf(const QString &path) override;
    QString cheminFichier() const override { return filePath_; }
    // Where Save As proposes to write; empty for no proposal.
    QString fichierPropose() const { return proposedFile_; }

    // The copy is the text as RTF, written a few paragraphs at a time.
    std::unique_ptr<RecoveryCopy> startRecoveryCopy() const override;
    QString restoreRecovery(const QString &copyPath, const QString &filePath) override;

    // The formatting bar: the font and size chosen from the lists, and the three toggles
    // ("gras", "italic", "souligne"). Without a selection they set the format of the text typed
    // next; a toggle on a selection of mixed formatting changes nothing.
    void choisirPolice(const QString &family);
    void choisirTaille(const QString &size);
    void basculer(const QString &key);

    ScenarioTextBox *rtfText = nullptr;

    // 3744 × 2496 twips, frame included.
    QSize designedFrameSize() const override;
    // Room for a few words on two lines inside the margins, so that no arrangement of the
    // windows leaves the text box empty.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    // What the opened file holds that a scenario does not keep, said once at opening.
    void tellWhatIsLost(const QString &path, const QStringList &lost);
    // Saving over that file asks first, once; false when the user says no.
    bool confirmLosingContent(const QString &path);

    QString filePath_;        // the RTF file the text was read from or saved to
    QString proposedFile_;    // a file not RTF the text came from, its name ending in .rtf
    QString lostFrom_;        // the file opened that held content a scenario does not keep
    QStringList lost_;
};
