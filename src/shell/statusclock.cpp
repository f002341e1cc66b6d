/*
 * Sunken status-bar labels: a plain panel, a notice that shortens itself to fit its width and
 * shows the whole text plus a detail in its tooltip, and a clock that rewrites its date or time
 * every second.
 */
#include "shell/statusclock.h"

#include <QDateTime>
#include <QLocale>

StatusTextPanel::StatusTextPanel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(4, 0, 4, 0);
}

StatusNotice::StatusNotice(const QString &text, const QString &detail, QWidget *parent)
    : StatusTextPanel(text, parent), notice_(text)
{
    setToolTip(text + QStringLiteral("\n") + detail);
}

QSize StatusNotice::sizeHint() const
{
    const QMargins m = contentsMargins();
    // The preferred width fits the whole notice plus both margins and the frame on each side, so a
    // layout that has room shows it uncut.
    return QSize(fontMetrics().horizontalAdvance(notice_) + m.left() + m.right() + 2 * frameWidth(),
                 StatusTextPanel::sizeHint().height());
}

QSize StatusNotice::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("Un seul…")), StatusTextPanel::minimumSizeHint().height());
}

void StatusNotice::resizeEvent(QResizeEvent *event)
{
    StatusTextPanel::resizeEvent(event);
    // The text is elided from the kept notice_, not from the label's current text, so widening the
    // panel again brings back what was cut.
    setText(fontMetrics().elidedText(notice_, Qt::ElideRight, contentsRect().width()));
}

StatusClock::StatusClock(Kind kind, QWidget *parent) : StatusTextPanel(QString(), parent), kind_(kind)
{
    setObjectName(kind == Date ? QStringLiteral("sbDate") : QStringLiteral("sbTime"));
    refresh();
    startTimer(1000);
}

void StatusClock::timerEvent(QTimerEvent *)
{
    refresh();
}

void StatusClock::refresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The program's locale: French, whatever the system's language.
    const QLocale locale;
    setText(kind_ == Date ? locale.toString(now.date(), QLocale::ShortFormat)
                          : locale.toString(now.time(), QLocale::ShortFormat));
}
