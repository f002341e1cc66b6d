#include "shell/documentwindow.h"

#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QCloseEvent>

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (!isModified()) {
        event->accept();
        return;
    }
    const QString question = QStringLiteral("Le fichier '") + windowTitle()
        + QStringLiteral("' a été modifié !\r\nVoulez-vous enregistrer les changements ?");
    const AnswerFlags answer =
        AfficherMessage(qobject_cast<frmMain *>(window()), question, QStringLiteral("Scrivane"), 1, false);
    if (answer.cancel || (answer.yes && !EnregistrerDocument()))
        event->ignore();
    else
        event->accept();
}
