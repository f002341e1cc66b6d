#pragma once

#include "tools/database/database.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabBar;

// A record navigator: first, previous, next and last record of one table, with its caption between
// the arrows. The buttons are named "First", "Previous", "Next" and "Last".
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    RecordNavigator(const QString &name, const QString &caption, QWidget *parent);

signals:
    void moveAsked(Database::RecordSet::Move move);
};

// "Base de donnée": the characters, game animals and monsters of the database, one record at a
// time, on three tabs. Each tab keeps its own record; edits of the text boxes are written back to
// the record when its navigator moves or the window closes. Every control carries its name as
// objectName.
class frmBasedonnee : public QDialog {
    Q_OBJECT
public:
    explicit frmBasedonnee(QWidget *owner = nullptr, const QString &databasePath = Database::filePath());
    ~frmBasedonnee() override;

    // Opens a fresh browser, modal over `owner`, and returns when it closes.
    static int Afficher(QWidget *owner);

    // Shows the portrait named by the hidden Label69 (the column "nom"), or the blank picture.
    void ChargerPortrait();

    // What could not be opened, as told to the user when the window shows; empty when all is well.
    QStringList problems() const;

    // Writes back the edits of every tab; false when one could not be written and the user kept it.
    bool saveEdits();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // A control bound to a column of its tab's table; box is set for the text boxes.
    struct Binding {
        QString column;
        QLabel *label = nullptr;
        QPlainTextEdit *box = nullptr;
        QString shown;   // the text as last filled in, to tell the user's edits
    };
    struct Page {
        Database::RecordSet *records = nullptr;
        RecordNavigator *navigator = nullptr;
        QGroupBox *frame = nullptr;
        QList<Binding> bindings;
        QString nameColumn;
    };

    void buildTabs();
    void buildPage(int index);
    void showPage(int index);
    void navigate(Page &page, Database::RecordSet::Move move);
    void fill(Page &page);
    bool writeBack(Page &page);
    void reportProblems();
    // Opens the file anew and shows the first record of each table.
    void reopen();
    void imprimer();

    QString databasePath_;
    std::unique_ptr<Database::Base> base_;
    std::array<Page, 3> pages_;
    QTabBar *TabStrip1 = nullptr;
    QLabel *Label69 = nullptr;
    QLabel *Picture1 = nullptr;
    bool reported_ = false;
};
