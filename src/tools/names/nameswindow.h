#pragma once

#include "tools/names/generateur.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Générateur de noms arthuriens": draws Arthurian names, keeps or fixes either half, copies the
// name. Every control carries its name as objectName (Text1, Check1, Check2, Command1, generer,
// copier, quitter). The two keep boxes are checkable buttons that exclude each other but can both
// be unchecked. Its state lives only while the window is open.
class frmgenerateur : public QDialog {
    Q_OBJECT
public:
    explicit frmgenerateur(QWidget *owner = nullptr);

    // Opens a fresh generator, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);

    const generateur::Etat &etat() const { return etat_; }

    // Sets one part of the name as the user typed it (the "Partie du nom" dialog). Empty text
    // and a single space are ignored.
    void Definir(const QString &texte, generateur::Partie partie);

private:
    void build();
    void showKeepBoxes();
    void generer();
    void copier();
    void definirPartie();

    generateur::Etat etat_;
    QLineEdit *Text1 = nullptr;
    QPushButton *Check1 = nullptr;
    QPushButton *Check2 = nullptr;
};
