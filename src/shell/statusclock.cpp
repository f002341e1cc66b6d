#include "shell/statusclock.h"

#include <QDateTime>
#include <QLocale>

StatusTextPanel::StatusTextPanel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(4, 0, 4, 0);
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
