/*
 * Shared helpers for the tool dialogs: fonts, named buttons, caption fitting, centring, the
 * clipboard, and converting a text box's line ends to and from CR LF.
 */
#include "tools/toolwindow.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace ToolWindow {

QFont sansSerif(double points, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // If the named family is not installed, the style hint lets Qt fall back to another sans-serif
    // face.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent, QRect place)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    // Without auto-default, Enter presses no button unless one is made default with setDefault.
    b->setAutoDefault(false);
    return b;
}

void fitCaption(QPushButton *button)
{
    constexpr double Smallest = 6;
    constexpr int Margin = 8;   // pixels left for the button's own border
    QString caption = button->text();
    caption.remove(QLatin1Char('&'));
    QFont font = button->font();
    // Steps the size down by 0.2 point until the caption, with ampersands removed, fits inside the
    // width less Margin, stopping at 6 points. For example, an 8-point caption that is slightly
    // too wide tries 7.8, then 7.6, and so on.
    while (font.pointSizeF() > Smallest
           && QFontMetrics(font).horizontalAdvance(caption) > button->width() - Margin)
        font.setPointSizeF(std::max(Smallest, font.pointSizeF() - 0.2));
    button->setFont(font);
}

void centreOnScreen(QWidget *window)
{
    // A 400 × 300 window on an available area of 0,0,1920,1040 has centres (199,149) and
    // (959,519), so it moves to (760,370).
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void centreOnOwner(QWidget *window, QWidget *owner)
{
    if (owner)
        window->move(owner->geometry().center() - window->rect().center());
    else
        centreOnScreen(window);
}

void copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString textWithCrLf(const QPlainTextEdit *box)
{
    // QPlainTextEdit separates lines with \n, so "a\nb" comes out as "a\r\nb". setTextWithCrLf
    // reverses the conversion.
    return box->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void setTextWithCrLf(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

}  // namespace ToolWindow
