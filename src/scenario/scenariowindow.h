#pragma once

#include "shell/documentwindow.h"

class QTextEdit;

// A scenario: one rich-text box that fills the window.
class frmDocument : public DocumentWindow {
    Q_OBJECT
public:
    explicit frmDocument(QWidget *parent = nullptr);

    Kind kind() const override { return Scenario; }
    bool isModified() const override { return ScenChange; }

    // Set by any change of the text; never cleared.
    bool ScenChange = false;

    // Scenario files come with the rich-text reader and writer; until then nothing is written.
    bool Enregistrer() override { return false; }
    bool EnregistrerSous() override { return false; }

    void Couper() override;
    void Copier() override;
    void Coller() override;

    QTextEdit *rtfText = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
