#pragma once

#include "tools/dice/dice.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

// "Dés": nine rows that roll dice (D2 … D100, and "Autre Dé" of a typed size), each showing its
// results joined by "+" and their sum, and the total of the sums (Label28). Every control
// carries its name as objectName; the rows' names are in Des::Rangees.
class FrmDe : public QDialog {
    Q_OBJECT
public:
    explicit FrmDe(QWidget *owner = nullptr);

    // Opens a fresh roller, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);

    void CalculerTotal();

private:
    struct Row {
        QComboBox *nombre = nullptr;   // nullptr for "Autre Dé"
        QLabel *resultats = nullptr;
        QLabel *somme = nullptr;
    };

    void buildRow(int index);
    void buildTotal();
    void lancer(int index);
    void lancerAutreDe();
    void effacer(int index);
    void effacerTout();
    void copierTotal();

    std::array<Row, Des::NombreRangees> rows_;
    QLineEdit *Text1 = nullptr;
    QLabel *Label28 = nullptr;
};
