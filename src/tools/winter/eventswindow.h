#pragma once

#include "tools/winter/winter.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListView;

namespace Winter {
class EventListModel;
}

// "Liste des événements": the five lists of winter events on five tabs (SSTab1), each with its
// list box and its "Ajouter", "Modifier" and "Supprimer" buttons, then "&O K" (Command1), which
// writes the file and closes, and "&Annuler" (ferm), which closes without writing. The lists are
// changed in memory at once; however the window closes, they are let go, so the next use reads
// the file again.
class frmHiverEvenmt : public QDialog {
    Q_OBJECT
public:
    explicit frmHiverEvenmt(QWidget *owner = nullptr);
    ~frmHiverEvenmt() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTab(int index);
    void ajouter(int tab);
    void modifier(int tab);
    void supprimer(int tab);
    void enregistrer();
    // Whether the text can stand as an event of the section in the file; says why not.
    bool acceptable(Winter::Section section, const QString &text);
    int selectedRow(int tab) const;
    void letListsGo();

    std::array<QListView *, Winter::SectionCount> lists_{};
    std::array<Winter::EventListModel *, Winter::SectionCount> models_{};
    bool unreadTold_ = false;
};

// "Modifier un événement": the text of one event, changed in a one-line box (Text1) under the
// label that names its list (Label1); "&O K" (Command2) keeps the change, "&Annuler" (Command1)
// drops it.
class frmHiverModif : public QDialog {
    Q_OBJECT
public:
    // `acceptable` may refuse the text (and say why); the dialog then stays open.
    frmHiverModif(QWidget *parent, const QString &label, const QString &text,
                  std::function<bool(const QString &)> acceptable = {});

    QString texte() const;

private:
    QLabel *Label1_ = nullptr;
    QLineEdit *Text1_ = nullptr;
};
