/*
 * Builds the small dialog where the user types one half of a name and picks which half it is, then
 * hands both to the owning generator window.
 */
#include "tools/names/definewindow.h"

#include "platform/twips.h"
#include "tools/names/nameswindow.h"
#include "tools/toolwindow.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The generator is both the parent, so the dialog stays over it, and the target of the OK
// callback.
FrmDefinir::FrmDefinir(frmgenerateur *generator)
    : QDialog(generator, ToolWindow::FixedDialog),
      generator_(generator)
{
    setObjectName(QStringLiteral("FrmDefinir"));
    setWindowTitle(QStringLiteral("Partie du nom"));
    setFixedSize(Twips::size(2424, 1932));

    auto *Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(Twips::rect(120, 60, 2172, 1212));

    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::rect(120, 120, 1932, 420));
    Text1->setFont(ToolWindow::sansSerif(10.8, true));

    Option1 = new QRadioButton(QStringLiteral("Début du nom"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(Twips::rect(120, 660, 1932, 252));
    // The first part is the default choice. Both radio buttons sit in Frame1, so exactly one of
    // them stays checked.
    Option1->setChecked(true);
    auto *Option2 = new QRadioButton(QStringLiteral("Fin du nom"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(Twips::rect(120, 900, 1932, 252));

    QPushButton *ok = ToolWindow::button("ok", QStringLiteral("&O K"), this, Twips::rect(120, 1380, 972, 372));
    QPushButton *annuler = ToolWindow::button("annuler", QStringLiteral("&Annuler"), this,
                                              Twips::rect(1320, 1380, 972, 372));
    // button() turns auto-default off, so this makes OK the only button that Enter presses.
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, &FrmDefinir::accepter);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmDefinir::accepter()
{
    // The text goes through even when it is empty. The generator ignores empty text and a single
    // space, and the dialog closes either way.
    generator_->Definir(Text1->text(),
                        Option1->isChecked() ? generateur::Partie::Debut : generateur::Partie::Fin);
    accept();
}
