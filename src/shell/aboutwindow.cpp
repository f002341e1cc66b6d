/*
 * Builds the about box as a fixed-size dialog whose children are placed by hand in twips: a
 * stretched background picture, a picture at the top left, labels drawn in their own colours over
 * the background, two one-pixel rules and an OK button. The web-site label becomes clickable
 * through this dialog's event filter, which calls OuvrirSite. OuvrirSite goes through the
 * replaceable Explorer function and falls back to a message box when it reports failure. Afficher
 * makes the dialog on the stack and runs it modally, so each opening builds a fresh box.
 */
#include "shell/aboutwindow.h"

#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "shell/pictures.h"
#include "tools/toolwindow.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

const QString frmAbout::WebSite = QStringLiteral("https://www.torvale.example/");

namespace {

// Makes a named label, sizes it to its caption with adjustSize and moves its top-left corner to a
// point given in twips. Sizing comes before the move, so a caller can read the label's final
// geometry as soon as this returns, as the link label's placement does.
QLabel *text(const char *name, const QString &caption, QWidget *parent, QPoint twips, const QFont &font,
             const QColor &colour)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);   // drawn over the background picture: a label fills no background
    label->adjustSize();
    label->move(Twips::point(twips.x(), twips.y()));
    return label;
}

// A one-pixel-high line at `top` twips that starts 120 twips in from the left and stops 120 twips
// short of the right edge. Its length is taken once from parent->width(), so the parent must
// already have its final width.
QFrame *rule(const char *name, QWidget *parent, int top, const QColor &colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(Twips::toPixels(120), Twips::toPixels(top), parent->width() - 2 * Twips::toPixels(120), 1);
    // Without auto-fill the frame paints no background, and the Window colour set below would not
    // show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

}  // namespace

// Explorer starts as the desktop's URL opener. OuvrirSite reads it only at the click, so a caller
// may replace it any time after construction.
frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint),
      Explorer([](const QUrl &address) { return QDesktopServices::openUrl(address); })
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("À propos de Torvale"));
    // The size is fixed before any child is placed: the background takes rect(), and the title's
    // room and the rules' length are measured from width().
    setFixedSize(Twips::size(4692, 2832));

    auto *background = new QLabel(this);
    background->setObjectName(QStringLiteral("Background"));
    background->setGeometry(rect());
    background->setScaledContents(true);
    background->setPixmap(picture(QStringLiteral("splash_background")));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(Twips::rect(120, 120, 1440, 1272));
    image->setScaledContents(true);
    image->setPixmap(picture(QStringLiteral("splash_knight")));

    const QColor gold(0xe8, 0xc6, 0x5a);
    const QColor light(0xf3, 0xe6, 0xc4);

    // The splash window's display face, or a decorative stand-in, shrunk to fit its room.
    QFont title;
    title.setFamilies({QStringLiteral("Wet Pet"), QStringLiteral("URW Chancery L"), QStringLiteral("Liberation Serif")});
    title.setStyleHint(QFont::Decorative);
    title.setPointSizeF(24);
    title.setBold(true);
    // The title's room runs from its left edge at 1680 twips to 120 twips short of the right edge.
    // A wider title is scaled down and floored: 24 pt measuring 300 px in a room of 250 px becomes
    // floor(24 × 250 / 300) = 20 pt.
    const int room = width() - Twips::toPixels(1680 + 120);
    const int wide = QFontMetrics(title).horizontalAdvance(QStringLiteral("LE TORVALE"));
    if (wide > room)
        title.setPointSizeF(std::floor(title.pointSizeF() * room / wide));
    text("Label1", QStringLiteral("LE TORVALE"), this, {1680, 120}, title, gold);

    const QFont small = ToolWindow::sansSerif(8);
    text("Label4", QStringLiteral("Version 0.2 (20/12/2001)"), this, {1680, 780}, small, light);
    text("Label2", QStringLiteral("Auteurs : l'équipe du Torvale"), this, {1680, 1080}, small, light);
    text("Label3", QStringLiteral("Courriel : contact@torvale.example"), this, {1680, 1320}, small, light);
    QLabel *label7 = text("Label7", QStringLiteral("Site officiel :"), this, {120, 1680}, small, light);

    QFont link = ToolWindow::sansSerif(8, true);
    link.setUnderline(true);
    // Placed at x 0 first, then moved 90 twips past label7's right edge on label7's line, because
    // its left edge depends on label7's measured width.
    QLabel *label6 = text("Label6", WebSite, this, {0, 1680}, link, QColor(0x6c, 0xb4, 0xff));
    label6->move(label7->geometry().right() + Twips::toPixels(90), label7->y());
    label6->setCursor(Qt::PointingHandCursor);
    // Sends this label's events to eventFilter, where a left click opens the site.
    label6->installEventFilter(this);

    rule("Line1(0)", this, 2070, Qt::white);
    rule("Line1(1)", this, 2085, QColor(0x80, 0x80, 0x80));

    QPushButton *ok = ToolWindow::button("cmdOK", QStringLiteral("OK"), this, Twips::rect(3300, 2280, 1260, 375));
    ok->setDefault(true);   // Return and Escape both close the box
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Centring comes last, so it uses the fixed size set above.
    ToolWindow::centreOnOwner(this, owner);
}

int frmAbout::Afficher(QWidget *owner)
{
    // The box lives on the stack and is destroyed when runModal returns.
    frmAbout box(owner);
    return dialogs().runModal(&box);
}

void frmAbout::OuvrirSite()
{
    // A null Explorer and one that returns false both end in the message box.
    if (Explorer && Explorer(QUrl(WebSite)))
        return;
    dialogs().message(this, QStringLiteral("Erreur lors de l'affichage du fichier"),
                      QStringLiteral("Aucun navigateur web n'a pu afficher %1").arg(WebSite), Dialogs::Icon::None,
                      Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Events are matched by object name, not by pointer. Only a left-button release inside the
    // label opens the site. A release after dragging off the label, like every other event, goes
    // on to QDialog.
    if (watched->objectName() == QLatin1String("Label6") && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            OuvrirSite();
            // True consumes the release, so no further handler acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
