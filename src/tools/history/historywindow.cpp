/*
 * Builds the character-history dialog: a scrolling text box above a row of four buttons, laid out
 * in twips. Générer fills the box from the pass generator. Copier and Imprimer take the box's
 * current text, edits included, and Fermer closes. The box is the only state: each button either
 * reads it or rewrites it, so the next Générer replaces whatever was there.
 */
#include "tools/history/historywindow.h"

#include "platform/twips.h"
#include "tools/history/pass.h"
#include "tools/toolwindow.h"
#include "tools/winter/winterwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

frmPasse::frmPasse(QWidget *owner)
    : QDialog(owner, ToolWindow::FixedDialog)
{
    setObjectName(QStringLiteral("frmPasse"));
    setWindowTitle(QStringLiteral("Passé du Personnage"));
    setFixedSize(Twips::size(6180, 4944));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::rect(120, 120, 5940, 3972));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    struct Row {
        const char *name;
        const char *caption;
    };
    constexpr Row Buttons[] = {
        {"generer", "&Générer"}, {"copie", "&Copier"}, {"imprim", "&Imprimer"}, {"Command1", "&Fermer"},
    };
    // Buttons start at 120, 1640, 3160 and 4680 twips. The last one ends at 6060, the right edge
    // of the text box (120 + 5940).
    constexpr int ButtonWidth = 1380;
    constexpr int ButtonStep = 1520;
    int x = 120;
    for (const Row &row : Buttons) {
        ToolWindow::button(row.name, QString::fromUtf8(row.caption), this, Twips::rect(x, 4260, ButtonWidth, 432));
        x += ButtonStep;
    }
    // The buttons are found by the names in Buttons. A name changed on one side only leaves
    // findChild returning null and that button unconnected.
    connect(findChild<QPushButton *>(QStringLiteral("generer")), &QPushButton::clicked, this,
            &frmPasse::generer);
    connect(findChild<QPushButton *>(QStringLiteral("copie")), &QPushButton::clicked, this,
            &frmPasse::copier);
    connect(findChild<QPushButton *>(QStringLiteral("imprim")), &QPushButton::clicked, this,
            &frmPasse::imprimer);
    connect(findChild<QPushButton *>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &QDialog::close);

    ToolWindow::centreOnScreen(this);
}

int frmPasse::Afficher(QWidget *owner)
{
    frmPasse window(owner);
    return window.exec();
}

QString frmPasse::texte() const
{
    return ToolWindow::textWithCrLf(Text1);
}

void frmPasse::setTexte(const QString &texte)
{
    ToolWindow::setTextWithCrLf(Text1, texte);
}

void frmPasse::generer()
{
    // The parents go into the box first because the sibling lines are appended to what texte()
    // reads back from it.
    setTexte(pass::GenererParents());
    setTexte(pass::GenererFreresSoeurs(texte()));
}

void frmPasse::copier()
{
    ToolWindow::copy(texte());
}

void frmPasse::imprimer()
{
    ImprimerTexte(this, QStringLiteral("Impression du passé du personnage"), texte());
}
