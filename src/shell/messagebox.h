#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class frmMain;

// What was answered: exactly one flag after a click on "&Oui", "&Non" or "&Annuler"; none when
// the box was closed otherwise (its close box, or "&OK").
struct AnswerFlags {
    bool yes = false;
    bool no = false;
    bool cancel = false;
};

AnswerFlags AfficherMessage(frmMain *main, const QString &message, const QString &title, int icon,
                            bool okOnly);

// The program's own message box: a question icon or an error icon, a word-wrapped message, and
// either "&Oui", "&Non", "&Annuler" or "&OK" alone. It is made afresh for every question, so each
// call starts from a blank box. Escape does not answer it; its close box closes it unanswered.
class frmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *owner = nullptr);

    bool bYes = false;
    bool bNo = false;
    bool bCancel = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *button(const char *name, const char *caption, int left);

    friend AnswerFlags AfficherMessage(frmMain *, const QString &, const QString &, int, bool);
    QLabel *imgHelp = nullptr;
    QLabel *imgCri = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdOk = nullptr;
};

// Shows the program's message box, modal over the main window, and leaves the answer in the main
// window's bYes, bNo and bCancel (when a main window is given) as well as in the result.
// icon: not zero for the question icon, zero for the error icon. okOnly: "&OK" alone, otherwise
// "&Oui", "&Non" and "&Annuler".
AnswerFlags AfficherMessage(frmMain *main, const QString &message, const QString &title, int icon,
                            bool okOnly);
