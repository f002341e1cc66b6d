/*
 * Builds the "Options" dialog and shows it modally through Afficher. The constructor lays out
 * three sample pages far to the left of the dialog and three buttons; only "OK" and "Annuler" are
 * connected, to accept and reject.
 */
#include "shell/optionswindow.h"

#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "tools/toolwindow.h"

#include <QGroupBox>
#include <QPushButton>

frmOptions::frmOptions(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(Twips::size(6180, 5064));

    // Sample pages for settings to come, out of sight until a page selector shows them.
    for (int i = 1; i <= 3; ++i) {
        auto *page = new QWidget(this);
        page->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
        // A left edge of -20000 puts each page well outside the fixed 6180-wide dialog, so none of
        // them can be seen.
        page->setGeometry(Twips::rect(-20000, 480, 5685, 3780));
        // The frame captions and names use i + 1, so pages 1 to 3 show "Exemple 2" to "Exemple 4",
        // while the page names keep i.
        auto *frame = new QGroupBox(QStringLiteral("Exemple %1").arg(i + 1), page);
        frame->setObjectName(QStringLiteral("fraSample%1").arg(i + 1));
        frame->setGeometry(Twips::rect(505, 502, 2033, 1720));
    }

    QPushButton *ok = ToolWindow::button("cmdOK", QStringLiteral("OK"), this, Twips::rect(2490, 4455, 1095, 375));
    QPushButton *cancel = ToolWindow::button("cmdCancel", QStringLiteral("Annuler"), this,
                                             Twips::rect(3720, 4455, 1095, 375));
    QPushButton *apply = ToolWindow::button("cmdApply", QStringLiteral("&Appliquer"), this,
                                            Twips::rect(4920, 4455, 1095, 375));
    ok->setDefault(true);
    // Nothing to set: both buttons only close, and "Appliquer" applies nothing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Q_UNUSED(apply);

    // The dialog is centred after its fixed size is set, so the placement uses its final size.
    ToolWindow::centreOnOwner(this, owner);
}

int frmOptions::Afficher(QWidget *owner)
{
    frmOptions dialog(owner);
    // The dialog lives on the stack for the modal run only. The value returned is whatever
    // runModal gives back when it closes.
    return dialogs().runModal(&dialog);
}
