#pragma once

#include <QWidget>

class frmMain;

// The splash window shown at start-up, while the main window's font lists are filled.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Load: fills the main window's font-size and font-name lists.
    void Load(frmMain &main);
};
