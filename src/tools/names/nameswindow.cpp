/*
 * Builds the Arthurian name generator window and wires its buttons to the generateur functions,
 * which do all the drawing and keep-box logic on the window's own Etat. Each handler changes etat_
 * through those functions, then brings the display into line: the name box after Générer or
 * Definir, and the two keep buttons after any change to the keep flags. The Définir button opens
 * FrmDefinir, which calls Definir back on this window.
 */
#include "tools/names/nameswindow.h"

#include "platform/twips.h"
#include "tools/names/definewindow.h"
#include "tools/toolwindow.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using ToolWindow::button;
using ToolWindow::sansSerif;

frmgenerateur::frmgenerateur(QWidget *owner)
    : QDialog(owner, ToolWindow::FixedDialog)
{
    setObjectName(QStringLiteral("frmgenerateur"));
    setWindowTitle(QStringLiteral("Générateur de noms arthuriens"));
    setFixedSize(Twips::size(3012, 3096));
    build();
    ToolWindow::centreOnScreen(this);
}

int frmgenerateur::Afficher(QWidget *owner)
{
    // The window lives on the stack, so each call starts from a default Etat, and the state is
    // gone once exec returns.
    frmgenerateur window(owner);
    return window.exec();
}

void frmgenerateur::build()
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::rect(120, 120, 2772, 372));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(sansSerif(7.8, true));
    // Only the text colour changes. The box's current palette is copied, so its other roles stay
    // as the style sets them.
    QPalette blue = Text1->palette();
    blue.setColor(QPalette::Text, QColor(0x00, 0x00, 0xC0));
    Text1->setPalette(blue);

    auto *Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame2->setGeometry(Twips::rect(120, 600, 2772, 1452));

    Check1 = button("Check1", QStringLiteral("Garder la &première partie du nom"), Frame2,
                    Twips::rect(60, 120, 2652, 372));
    Check2 = button("Check2", QStringLiteral("Garder la &seconde partie du nom"), Frame2,
                    Twips::rect(60, 540, 2652, 372));
    for (QPushButton *box : {Check1, Check2}) {
        box->setCheckable(true);
        // Shrinks each caption's font until the long caption fits the button's fixed width.
        ToolWindow::fitCaption(box);
    }
    QPushButton *Command1 = button("Command1", QStringLiteral("&Définir une partie du nom"), Frame2,
                                   Twips::rect(60, 960, 2652, 372));

    QPushButton *generer = button("generer", QStringLiteral("&Générer"), this,
                                  Twips::rect(120, 2160, 1452, 852));
    generer->setFont(sansSerif(9.6, true));
    QPushButton *copier = button("copier", QStringLiteral("&Copier"), this,
                                 Twips::rect(1680, 2160, 1212, 372));
    QPushButton *quitter = button("quitter", QStringLiteral("&Fermer"), this,
                                  Twips::rect(1680, 2640, 1212, 372));

    // clicked, not toggled: unchecking the other box from here must not count as its click.
    connect(Check1, &QPushButton::clicked, this, [this](bool checked) {
        generateur::GarderPremiere(etat_, checked);
        showKeepBoxes();
    });
    connect(Check2, &QPushButton::clicked, this, [this](bool checked) {
        generateur::GarderSeconde(etat_, checked);
        showKeepBoxes();
    });
    connect(Command1, &QPushButton::clicked, this, &frmgenerateur::definirPartie);
    connect(generer, &QPushButton::clicked, this, &frmgenerateur::generer);
    connect(copier, &QPushButton::clicked, this, &frmgenerateur::copier);
    connect(quitter, &QPushButton::clicked, this, &QDialog::close);
}

void frmgenerateur::showKeepBoxes()
{
    // The state decides what is shown. After a click on Check1 while Check2 was on, GarderPremiere
    // clears garderSeconde and this line unchecks Check2. setChecked emits no clicked signal, so
    // nothing loops back.
    Check1->setChecked(etat_.garderPremiere);
    Check2->setChecked(etat_.garderSeconde);
}

void frmgenerateur::generer()
{
    Text1->setText(generateur::GenererNom(etat_));
}

void frmgenerateur::copier()
{
    ToolWindow::copy(Text1->text());
}

void frmgenerateur::definirPartie()
{
    // Opens modally over this window. Its OK button calls Definir below before the dialog closes.
    FrmDefinir dialog(this);
    dialog.exec();
}

void frmgenerateur::Definir(const QString &texte, generateur::Partie partie)
{
    // The box shows the typed part as a pattern ("Gal...") instead of a full name. The keep
    // buttons are refreshed because generateur::Definir checked the box for the typed half.
    if (const std::optional<QString> shown = generateur::Definir(etat_, texte, partie)) {
        Text1->setText(*shown);
        showKeepBoxes();
    }
}
