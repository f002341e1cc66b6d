#pragma once

#include "sheet/fdpfile.h"
#include "sheet/fichedeperso.h"
#include "sheet/impression.h"
#include "shell/documentwindow.h"

#include <QColor>
#include <QStringList>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QTabWidget;

// A character sheet: the 165 values of FicheDePerso on five tabs, with the picture, the font and
// the ink colour of the printed sheet. Every control carries its name as objectName
// ("Text3(0)", "Policefiche", "couleur", "Label5", "Image1", "SSTab1", ...).
//
// Values are read and written by number (1..165, the order of the .fdp file) or by the object
// name of the control that holds them: 1..162 the text boxes, 163 the picture path (Label5),
// 164 the font name (Policefiche's text), 165 the ink colour as its number (couleur).
class fdpForm1 : public DocumentWindow {
    Q_OBJECT
public:
    // fontNames: the main window's list of font names, offered by Policefiche.
    explicit fdpForm1(const QStringList &fontNames, QWidget *parent = nullptr);

    Kind kind() const override { return Sheet; }
    bool isModified() const override { return FicheChange; }

    // Set by any change of a value box or of the picture path; cleared once a file was read into
    // the sheet. Changing only the font or the ink colour leaves it alone.
    bool FicheChange = false;

    // An empty text for a number out of range or an unknown name.
    QString value(int number) const;
    QString value(QStringView objectName) const;
    // Line breaks become spaces. False, with nothing changed, for a number out of range, an
    // unknown name, or a colour that is not a number from 0 to 16777215.
    bool setValue(int number, const QString &text);
    bool setValue(QStringView objectName, const QString &text);

    FicheDePerso::Record record() const;
    // Sets the values in order; false if one was refused (the others are set all the same).
    bool setRecord(const FicheDePerso::Record &record);

    QColor inkColour() const { return inkColour_; }
    void setInkColour(const QColor &colour);

    // The full path of the .fdp file the sheet was read from or last written to (Label6);
    // "Label6" while the sheet was never saved.
    QString filePath() const;
    void setFilePath(const QString &path);

    void imprimerSur(QPrinter &printer) override;
    QString exporterPdf(const QString &path) override;
    QString cheminFichier() const override { return isUntitled() ? QString() : filePath(); }
    // The copy holds the 165 values as UTF-8 text, so that no character is lost to the code
    // page of the .fdp file.
    std::unique_ptr<RecoveryCopy> startRecoveryCopy() const override;
    QString restoreRecovery(const QString &copyPath, const QString &filePath) override;
    // Where Save As proposes to write, folder and name (a sheet that was not read whole opens
    // untitled, and its Save As starts from the file it came from); empty for none.
    void setSuggestedFile(const QString &path);

    // A sheet is never saved until it was read whole from a file or written with Save As; its
    // caption says nothing about it (a file may be named « Fiche Gauvain.fdp »).
    bool isUntitled() const { return !hasFile_; }

    // Fills the window with what was read from a file, in order, and shows the picture when all
    // 165 values were read. The sheet is then unchanged: nothing was changed by the user.
    void chargerFichier(const FdpFile::ReadResult &read);

    // Save: a never-saved sheet goes through Save As; otherwise its file (Label6) is rewritten
    // and the caption stays.
    bool Enregistrer() override;
    // Asks for a .fdp file, writes the sheet there, then takes the file's name as caption and its
    // full path as Label6.
    bool EnregistrerSous() override;
    // Writes the 165 values to path. A value that the file's code page cannot hold is named
    // first and the user may give up; a write that fails is reported with the system's reason.
    // True when the file was written.
    bool EcrireFiche(const QString &path);

    // Print: the sheet at once on the default printer (or, with no printer installed, into a PDF
    // file if the user wants). A printout that fails is reported, saying what became of the page.
    // True when the page was sent.
    bool Imprimer() override;

    // Shows the picture named by value 163, fitted to the "Blason" box. A picture that cannot
    // be loaded (none chosen yet, file gone) shows nothing, silently. There is no size limit here.
    void ChargerImageFiche();

private slots:
    void couleurClicked();
    void Command1Clicked();

private:
    void buildTopStrip();
    void buildTabs(const QList<QWidget *> &frames);
    QList<QWidget *> buildFrames();
    void buildBoxes(const QList<QWidget *> &frames);
    void buildLabels(const QList<QWidget *> &frames);
    void buildRules(const QList<QWidget *> &frames);
    void buildPicture(const QList<QWidget *> &frames);
    void fillFonts(const QStringList &fontNames);

    QLineEdit *box(int number) const { return boxes_.at(number - 1); }
    void markChanged()
    {
        FicheChange = true;
        emit contentsChanged();
    }
    // Says that what was pasted into value `number` did not fit its box.
    void tellPasteCut(int number, int limit, qsizetype left);
    void setPicturePath(const QString &path);
    void showPicture(const QPixmap &picture);
    void hidePicture();
    void AjusterImage();
    // The picture as Image1 shows it, with its box's size, for the printout.
    impression::SheetPicture printedPicture() const;

    std::array<QLineEdit *, FicheDePerso::TextCount> boxes_{};
    QLineEdit *Text1 = nullptr;
    QComboBox *Policefiche = nullptr;
    QPushButton *couleur = nullptr;
    QPushButton *Command1 = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Shape1 = nullptr;
    QColor inkColour_ = Qt::black;
    QString suggestedFile_;
    bool hasFile_ = false;   // Label6 names the sheet's own file
};
