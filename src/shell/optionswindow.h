#pragma once

#include <QDialog>

// "Options": a dialog with nothing to set yet. Its three sample pages lie out of sight and no
// page selector shows them; "OK" and "Annuler" close it, "&Appliquer" does nothing. It stores
// no setting.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *owner = nullptr);

    // Opens the dialog, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);
};
