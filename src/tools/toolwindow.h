#pragma once

#include "platform/twips.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// What the tool windows share: their frame, their fonts, their buttons and their "Copier".
namespace ToolWindow {

// A fixed border with a title and a close box, no minimise or maximise box.
constexpr Qt::WindowFlags FixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// "MS Sans Serif", or the system's sans-serif face where it is missing.
QFont sansSerif(double points, bool bold = false);

// A push button named `name`, at `place` in `parent`, that does not take Return for itself.
QPushButton *button(const char *name, const QString &caption, QWidget *parent, QRect place);

// Where the stand-in for "MS Sans Serif" runs wider, lowers the button's font size until its
// caption fits (down to 6 points).
void fitCaption(QPushButton *button);

void centreOnScreen(QWidget *window);
// Centred over its owner, or on the screen when it has none.
void centreOnOwner(QWidget *window, QWidget *owner);

// Empties the clipboard, then puts `text` on it as plain text.
void copy(const QString &text);

// Gives a control its name and its place, in twips within its parent.
template <typename W>
W *place(W *control, const char *name, int x, int y, int width, int height)
{
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(Twips::rect(x, y, width, height));
    return control;
}

// A multi-line box's text with its lines joined by CR LF, edits included; and the reverse.
QString textWithCrLf(const QPlainTextEdit *box);
void setTextWithCrLf(QPlainTextEdit *box, const QString &text);

}  // namespace ToolWindow
