#pragma once

#include <QLabel>

// A sunken status-bar panel.
class StatusTextPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusTextPanel(const QString &text, QWidget *parent = nullptr);
};

// A status-bar panel that shows the current date or time in the system's short format and
// keeps itself up to date.
class StatusClock : public StatusTextPanel {
    Q_OBJECT
public:
    enum Kind { Date, Time };
    StatusClock(Kind kind, QWidget *parent = nullptr);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void refresh();
    Kind kind_;
};
