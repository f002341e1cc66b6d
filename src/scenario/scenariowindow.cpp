#include "scenario/scenariowindow.h"

#include "platform/twips.h"

#include <QTextEdit>

frmDocument::frmDocument(QWidget *parent) : DocumentWindow(parent)
{
    setObjectName(QStringLiteral("frmDocument"));
    rtfText = new QTextEdit(this);
    rtfText->setObjectName(QStringLiteral("rtfText"));
    rtfText->setGeometry(Twips::rect(100, 100, 4000, 3000));
    connect(rtfText, &QTextEdit::textChanged, this, [this] { ScenChange = true; });
    resize(Twips::size(6000, 4500));
}

void frmDocument::resizeEvent(QResizeEvent *event)
{
    DocumentWindow::resizeEvent(event);
    // 100 twips in from every side.
    const int in = Twips::toPixels(100);
    if (width() > 2 * in && height() > 2 * in)
        rtfText->setGeometry(in, in, width() - 2 * in, height() - 2 * in);
}

void frmDocument::Couper()
{
    rtfText->cut();
}

void frmDocument::Copier()
{
    rtfText->copy();
}

void frmDocument::Coller()
{
    rtfText->paste();
}
