/*
 * Carries out the closing rules shared by all document windows. The close event and maybeSave ask
 * the same question, worded with the window's caption, and both send "&Oui" to
 * EnregistrerDocument. closed is emitted only when the close is accepted.
 */
#include "shell/documentwindow.h"

#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QCloseEvent>

namespace {

AnswerFlags askClosingQuestion(DocumentWindow *document)
{
    const QString question = QStringLiteral("Le fichier '") + document->windowTitle()
        + QStringLiteral("' a été modifié !\r\nVoulez-vous enregistrer les changements ?");
    // window() is the top-level window; qobject_cast gives null when it is not a frmMain.
    return AfficherMessage(qobject_cast<frmMain *>(document->window()), question, QStringLiteral("Scrivane"), 1,
                           false);
}

}  // namespace

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (!isModified()) {
        event->accept();
        emit closed();
        return;
    }
    const AnswerFlags answer = askClosingQuestion(this);
    if (answer.cancel || (answer.yes && !EnregistrerDocument())) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

bool DocumentWindow::maybeSave()
{
    if (!isModified())
        return true;
    const AnswerFlags answer = askClosingQuestion(this);
    if (answer.yes)
        return EnregistrerDocument();
    return answer.no;
}
