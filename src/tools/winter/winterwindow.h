#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "Phase hivernale": tick the household's members and holdings, roll the winter's events into an
// editable box (Text1), copy or print them, or open the list of events. Controls: epouse,
// Compagnon, enfants with NbEnfants, possessions with NbTerre, Text1; buttons generer, copier,
// print, Evenmnts, quit.
class frmhiver : public QDialog {
    Q_OBJECT
public:
    explicit frmhiver(QWidget *owner = nullptr);

    // Opens a fresh window, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);

    // The box's text with the user's edits, its lines joined by CR LF.
    QString texte() const;

    // Rolls the events for what is ticked into the box, reading the list file if need be.
    void GenererPhaseHivernale();

private:
    void buildControls();
    void setTexte(const QString &texte);
    void copier();
    void imprimer();
    void evenements();

    QCheckBox *epouse_ = nullptr;
    QCheckBox *Compagnon_ = nullptr;
    QCheckBox *enfants_ = nullptr;
    QCheckBox *possessions_ = nullptr;
    QLineEdit *NbEnfants_ = nullptr;
    QLineEdit *NbTerre_ = nullptr;
    QPlainTextEdit *Text1_ = nullptr;
    bool unreadTold_ = false;
};

// Prints a tool's text as the winter phase prints its result: asks first with `question` (OK or
// Cancel), then prints on the default printer (or, without one, a PDF file the user names) in
// the font of the settings, with an hourglass over `window` meanwhile; a failure is reported.
void ImprimerTexte(QWidget *window, const QString &question, const QString &text);
