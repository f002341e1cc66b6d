/*
 * Builds the fixed-size "Phase hivernale" dialog from twip positions, and wires its buttons to
 * generating, copying and printing the winter events and to opening their editor. Generating reads
 * the ticks and counts into a Winter::Household and writes the result into Text1 with CR LF line
 * ends. The list warning is shown at most once per window, tracked by unreadTold_. Printing goes
 * through ImprimerTexte, which asks first, then reads the font settings, then picks a printer, and
 * stops at the first step that fails or is declined.
 */
#include "tools/winter/winterwindow.h"

#include "platform/printersurface.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printing.h"
#include "shell/pictures.h"
#include "tools/toolwindow.h"
#include "tools/winter/eventswindow.h"
#include "tools/winter/winter.h"
#include "tools/winter/winterprint.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The inside of the window in twips: its outer size (5544 × 5772) less a single border and the
// caption.
constexpr int InsideWidth = 5424;
constexpr int InsideHeight = 5352;

using ToolWindow::place;

// A count box is used only while its check box is ticked: otherwise it is greyed, in the colour
// of a button's face, keeping what it holds.
void setCountBoxUsed(QLineEdit *box, bool used)
{
    // Disabling alone would keep the white field. The Base role is therefore also set in all three
    // colour groups, so the greyed colour shows whether the window is active or not.
    box->setEnabled(used);
    QPalette colours = box->palette();
    // The colours come from a default palette, not the box's own, so ticking again restores the
    // standard field colour even after earlier changes.
    const QPalette standard = QPalette();
    const QColor background = used ? standard.color(QPalette::Base) : standard.color(QPalette::Button);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, background);
    box->setPalette(colours);
}

// Every printing failure, whether from the settings or from the printer, reaches the user through
// this single critical box with only OK.
void reportPrintError(QWidget *window, const Winter::PrintError &error)
{
    dialogs().message(window, Winter::printErrorMessage(error), QStringLiteral("Ouvrir un fichier..."),
                      Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

}  // namespace

frmhiver::frmhiver(QWidget *owner) : QDialog(owner, ToolWindow::FixedDialog)
{
    setObjectName(QStringLiteral("frmhiver"));
    setWindowTitle(QStringLiteral("Phase hivernale"));
    setFixedSize(Twips::size(InsideWidth, InsideHeight));
    buildControls();
    // Shown over the middle of its owner, as a dialog is by default.
}

// The window lives on the stack, so each call builds fresh controls and a fresh unreadTold_. It
// returns the code that exec gives when the dialog closes.
int frmhiver::Afficher(QWidget *owner)
{
    frmhiver window(owner);
    return window.exec();
}

void frmhiver::buildControls()
{
    auto *life = place(new QGroupBox(QStringLiteral("Vie du personnage"), this), "Frame1", 120, 60, 3975, 2100);
    epouse_ = place(new QCheckBox(QStringLiteral("Compagne"), life), "epouse", 240, 360, 1500, 300);
    Compagnon_ = place(new QCheckBox(QStringLiteral("Compagnon"), life), "Compagnon", 240, 780, 1500, 300);
    enfants_ = place(new QCheckBox(QStringLiteral("Enfants"), life), "enfants", 240, 1200, 1200, 300);
    // Two characters at most, for example "12". The text is passed on as typed, without any
    // numeric check here.
    NbEnfants_ = place(new QLineEdit(QStringLiteral("1"), life), "NbEnfants", 1500, 1185, 450, 330);
    NbEnfants_->setMaxLength(2);
    possessions_ = place(new QCheckBox(QStringLiteral("Terres"), life), "possessions", 240, 1620, 1200, 300);
    NbTerre_ = place(new QLineEdit(QStringLiteral("1"), life), "NbTerre", 1500, 1605, 450, 330);
    // Both count boxes start greyed because their check boxes start unticked.
    setCountBoxUsed(NbEnfants_, false);
    setCountBoxUsed(NbTerre_, false);
    // clicked comes from the user or from click(), not from setChecked. A tick changed in code
    // would therefore leave the box's greying as it was.
    connect(enfants_, &QCheckBox::clicked, this, [this] { setCountBoxUsed(NbEnfants_, enfants_->isChecked()); });
    connect(possessions_, &QCheckBox::clicked, this,
            [this] { setCountBoxUsed(NbTerre_, possessions_->isChecked()); });

    // A snowflake on a winter sky.
    auto *sky = place(new QLabel(life), "Picture1", 2280, 300, 1560, 1680);
    sky->setAutoFillBackground(true);
    QPalette night = sky->palette();
    night.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    sky->setPalette(night);
    sky->setAlignment(Qt::AlignCenter);
    QPixmap flake = picture(QStringLiteral("SNOW@2x"));
    // The picture is drawn at double size. With a pixel ratio of 1, its size counts in plain
    // pixels, so scaling to 1080 × 1080 twips gives the shown size directly.
    flake.setDevicePixelRatio(1);
    sky->setPixmap(flake.scaled(Twips::size(1080, 1080), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    auto *events = place(new QGroupBox(QStringLiteral("Evénements pendant la phase hivernale"), this), "Frame2",
                         120, 2280, 3975, 2955);
    Text1_ = place(new QPlainTextEdit(events), "Text1", 120, 300, 3735, 2535);
    Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // All buttons share x 4215 and a size of 1110 × 435 twips. The first four step down by 495
    // twips (120, 615, 1110, 1605), and Fermer sits apart at 4800.
    const auto button = [this](const char *name, const char *caption, int y) {
        auto *b = ToolWindow::button(name, QString::fromUtf8(caption), this, Twips::rect(4215, y, 1110, 435));
        ToolWindow::fitCaption(b);
        return b;
    };
    connect(button("generer", "&Générer", 120), &QPushButton::clicked, this, &frmhiver::GenererPhaseHivernale);
    connect(button("copier", "&Copier", 615), &QPushButton::clicked, this, &frmhiver::copier);
    connect(button("print", "&Imprimer", 1110), &QPushButton::clicked, this, &frmhiver::imprimer);
    connect(button("Evenmnts", "Evénements", 1605), &QPushButton::clicked, this, &frmhiver::evenements);
    connect(button("quit", "&Fermer", 4800), &QPushButton::clicked, this, &QDialog::close);
}

QString frmhiver::texte() const
{
    return ToolWindow::textWithCrLf(Text1_);
}

void frmhiver::setTexte(const QString &texte)
{
    ToolWindow::setTextWithCrLf(Text1_, texte);
}

void frmhiver::GenererPhaseHivernale()
{
    Winter::Household household;
    household.compagnon = Compagnon_->isChecked();
    household.epouse = epouse_->isChecked();
    household.enfants = enfants_->isChecked();
    household.nbEnfants = NbEnfants_->text();
    household.possessions = possessions_->isChecked();
    household.nbTerre = NbTerre_->text();
    setTexte(Winter::GenererPhaseHivernale(household, Winter::listesEvenements()));
    // Events drawn from lists left empty by a file that could not be read: said once a window.
    const QString unread = Winter::evenementsIllisibles();
    // This warns at most once per window. A new window from Afficher warns again if the lists are
    // still unread.
    if (!unread.isEmpty() && !unreadTold_) {
        unreadTold_ = true;
        dialogs().message(this, Winter::unreadMessage(unread), {}, Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                          Dialogs::Answer::Ok);
    }
}

void frmhiver::copier()
{
    ToolWindow::copy(texte());
}

void frmhiver::imprimer()
{
    ImprimerTexte(this, QStringLiteral("Impression des événements de la phase hivernale"), texte());
}

void frmhiver::evenements()
{
    frmHiverEvenmt editor(this);
    dialogs().runModal(&editor);
}

void ImprimerTexte(QWidget *window, const QString &question, const QString &text)
{
    const Dialogs::Answer answer = dialogs().message(window, question, QStringLiteral("Impression"),
                                                     Dialogs::Icon::Question, Dialogs::Buttons::OkCancel,
                                                     Dialogs::Answer::Ok);
    // Cancel returns before the settings are read or any printer is chosen.
    if (answer != Dialogs::Answer::Ok)
        return;
    const Winter::FontSettings settings = Winter::readPrintFont();
    // The settings are checked before the printer choice, so an unreadable setting stops the
    // printing before any printer dialog opens.
    if (settings.error.failed()) {
        reportPrintError(window, settings.error);
        return;
    }
    const std::unique_ptr<PrinterSurface> device = choosePrinter(window);
    // No device means no printer was chosen, so nothing prints and nothing is reported.
    if (!device)
        return;
    window->setCursor(Qt::WaitCursor);
    const Winter::PrintError error = Winter::printText(*device, text, settings.font);
    // The cursor is reset before any error box, so the message does not show the hourglass.
    window->unsetCursor();
    if (error.failed())
        reportPrintError(window, error);
}
