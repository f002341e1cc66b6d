#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class frmgenerateur;

// "Partie du nom": the user types the first or the second part of a name for the generator that
// owns the dialog. "&O K" hands the text to the generator and closes; "&Annuler" only closes.
class FrmDefinir : public QDialog {
    Q_OBJECT
public:
    explicit FrmDefinir(frmgenerateur *generator);

private:
    void accepter();

    frmgenerateur *generator_;
    QLineEdit *Text1 = nullptr;
    QRadioButton *Option1 = nullptr;
};
