/*
 * Builds the program's own modal message box and shows it through AfficherMessage. The constructor
 * makes both icons and all four buttons hidden, and wires "&Oui", "&Non" and "&Annuler" to set
 * their flag before accepting. AfficherMessage then shows either "&OK" alone or the three answer
 * buttons, plus one icon, runs the box modally, and copies the flags into the returned AnswerFlags
 * and into the main window's bYes, bNo and bCancel. keyPressEvent keeps Escape from closing the
 * box and makes Return click the focused button.
 */
#include "shell/messagebox.h"

#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "shell/mainwindow.h"
#include "shell/pictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmMsgBox::frmMsgBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(QStringLiteral("Scrivane"));
    setFixedSize(Twips::size(5736, 1596));
    setModal(true);

    // Both icons take the same spot, and each starts hidden, so only the one AfficherMessage shows
    // is seen.
    const auto icon = [this](const char *name, const char *pictureName) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(Twips::rect(120, 120, 384, 384));
        label->setPixmap(picture(QString::fromLatin1(pictureName)));
        label->setScaledContents(true);
        label->hide();
        return label;
    };
    imgHelp = icon("imgHelp", "question");
    imgCri = icon("imgCri", "error");

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(Twips::rect(720, 120, 4932, 972));
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdYes = button("cmdYes", "&Oui", 2880);
    cmdNo = button("cmdNo", "&Non", 3840);
    cmdCancel = button("cmdCancel", "&Annuler", 4800);
    // "&OK" sits at the same left as "&Oui" (2880). They never show together, because
    // AfficherMessage shows "&OK" only when the three answer buttons are hidden.
    cmdOk = button("cmdOk", "&OK", 2880);
    cmdOk->setDefault(true);

    connect(cmdYes, &QPushButton::clicked, this, [this] { bYes = true; accept(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { bNo = true; accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { bCancel = true; accept(); });
    // "&OK" accepts without setting a flag, so a box with "&OK" alone always gives all three flags
    // false.
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

QPushButton *frmMsgBox::button(const char *name, const char *caption, int left)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(Twips::rect(left, 1200, 852, 320));
    // With autoDefault off, focus never makes "&Oui", "&Non" or "&Annuler" the default button;
    // Return is handled in keyPressEvent instead.
    b->setAutoDefault(false);
    b->hide();
    return b;
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // No button cancels the box: Escape leaves the question open.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event and returning before QDialog::keyPressEvent keeps QDialog from
        // rejecting the box on Escape.
        event->accept();
        return;
    }
    // Return answers with the button that has the focus, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Focus may be on no button or on a hidden one. Then "&OK" answers when it shows;
        // otherwise nothing is clicked and QDialog gets the key.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (!focused || !focused->isVisible())
            focused = cmdOk->isVisible() ? cmdOk : nullptr;
        if (focused) {
            event->accept();
            focused->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

AnswerFlags AfficherMessage(frmMain *main, const QString &message, const QString &title, int icon,
                            bool okOnly)
{
    frmMsgBox box(main);
    box.cmdOk->setVisible(okOnly);
    box.cmdYes->setVisible(!okOnly);
    box.cmdNo->setVisible(!okOnly);
    box.cmdCancel->setVisible(!okOnly);
    (icon != 0 ? box.imgHelp : box.imgCri)->show();
    box.setWindowTitle(title);
    // The message joins its lines with CR LF; the label breaks lines at LF.
    box.lblMsg->setText(QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    dialogs().runModal(&box);

    // The flags are read after runModal returns. A box closed by its close box leaves all three
    // false.
    const AnswerFlags answer{box.bYes, box.bNo, box.bCancel};
    if (main) {
        main->bYes = answer.yes;
        main->bNo = answer.no;
        main->bCancel = answer.cancel;
    }
    return answer;
}
