#pragma once

#include "tools/encounters/encounterlist.h"

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace Encounters {

// A spin control bound to a text box: its arrows step the number the box holds by 1, within
// its bounds, and write it back into the box. Whatever the user types stays as typed.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, QWidget *parent);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void stepBy(int steps);

private:
    QLineEdit *buddy_;
    QToolButton *up_;
    QToolButton *down_;
    int minimum_ = 1;
    int maximum_ = 1;
};

}  // namespace Encounters

// The encounter generator: the known encounters (données, kept in the list file) on the left,
// the encounters chosen for a table (rencontres) on the right, picked by hand or drawn at
// random. Every control carries its name as objectName ("données", "Command6", "Text1",
// "UpDown1", ...).
class rencontre : public QDialog {
    Q_OBJECT
public:
    // Builds the window and loads the known encounters from the list file.
    explicit rencontre(QWidget *parent = nullptr);

    // Opens the window modally over its owner until it is closed.
    static int Afficher(QWidget *owner);

    // Fills the known list from the file; a file that cannot be read is reported.
    void ChargerRencontres();
    // Writes the known list to the file and bounds the count by its number of entries. Returns
    // the system's reason when the file could not be written, else an empty string. A file that
    // is there but could not be read is never written over: the list shown is not its content.
    QString EnregistrerRencontres();

    EncounterList *knownList() const { return known_; }
    QStringList chosenEntries() const;

private slots:
    void Command6Clicked();   // Ajouter
    void Command7Clicked();   // Modifier
    void Command8Clicked();   // Supprimer
    void Command3Clicked();   // Ajouter >>
    void Command5Clicked();   // Supprimer (chosen list)
    void Command4Clicked();   // Générer
    void Command1Clicked();   // Voir Table

private:
    void buildControls();
    void boundCount();
    bool fitsListFile(const QString &text);
    void saveOrUndo(const EncounterList::Snapshot &before);

    EncounterList *known_;
    QString unread_;   // why the file, which is there, could not be read; empty when it was
    QListView *donnees_ = nullptr;
    QListWidget *rencontres_ = nullptr;
    QLineEdit *count_ = nullptr;
    Encounters::UpDown *upDown_ = nullptr;
};

// The table of encounters as text, editable before it is copied.
class tableRencontres : public QDialog {
    Q_OBJECT
public:
    explicit tableRencontres(QWidget *parent = nullptr);

    // The table with its lines joined by CR LF, as shown (edits included).
    QString table() const;
    void setTable(const QString &text);

private slots:
    void copieClicked();

private:
    QPlainTextEdit *text_;
};
