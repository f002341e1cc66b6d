#pragma once

#include <QWidget>

// A document held by the main window as a child window: a character sheet or a scenario.
// Its kind routes the main window's document commands (Save, Print, Cut, Copy, Paste,
// formatting): the main window sets its value `fenetre` to the kind of the window activated last.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    enum Kind : qint16 { None = 0, Scenario = 1, Sheet = 2 };

    using QWidget::QWidget;
    virtual Kind kind() const = 0;
    // The document changed since its window was created (never cleared while it lives).
    virtual bool isModified() const = 0;
};
