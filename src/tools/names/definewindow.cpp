#include "tools/names/definewindow.h"

#include "platform/twips.h"
#include "tools/names/nameswindow.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FrmDefinir::FrmDefinir(frmgenerateur *generator)
    : QDialog(generator, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowCloseButtonHint),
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
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setStyleHint(QFont::SansSerif);
    bold.setPointSizeF(10.8);
    bold.setBold(true);
    Text1->setFont(bold);

    Option1 = new QRadioButton(QStringLiteral("Début du nom"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(Twips::rect(120, 660, 1932, 252));
    Option1->setChecked(true);
    auto *Option2 = new QRadioButton(QStringLiteral("Fin du nom"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(Twips::rect(120, 900, 1932, 252));

    auto *ok = new QPushButton(QStringLiteral("&O K"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(Twips::rect(120, 1380, 972, 372));
    auto *annuler = new QPushButton(QStringLiteral("&Annuler"), this);
    annuler->setObjectName(QStringLiteral("annuler"));
    annuler->setGeometry(Twips::rect(1320, 1380, 972, 372));
    annuler->setAutoDefault(false);
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, &FrmDefinir::accepter);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmDefinir::accepter()
{
    generator_->Definir(Text1->text(),
                        Option1->isChecked() ? generateur::Partie::Debut : generateur::Partie::Fin);
    accept();
}
