#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Passé du Personnage": rolls a character's family background into an editable box (Text1) and
// copies or prints it. Buttons: generer, copie, imprim, Command1 (close).
class frmPasse : public QDialog {
    Q_OBJECT
public:
    explicit frmPasse(QWidget *owner = nullptr);

    // Opens a fresh window, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);

    // The box's text with the user's edits, its lines joined by CR LF.
    QString texte() const;

private:
    void setTexte(const QString &texte);
    void generer();
    void copier();
    void imprimer();

    QPlainTextEdit *Text1 = nullptr;
};
