#pragma once

#include <QLabel>

// A sunken status-bar panel.
class StatusTextPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusTextPanel(const QString &text, QWidget *parent = nullptr);
};

// A status-bar panel for a notice longer than the room it may get: shortened with an ellipsis when
// narrow, whole in its tooltip.
class StatusNotice : public StatusTextPanel {
    Q_OBJECT
public:
    StatusNotice(const QString &text, const QString &detail, QWidget *parent = nullptr);
    QString notice() const { return notice_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString notice_;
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
