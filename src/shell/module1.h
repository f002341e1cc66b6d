#pragma once

#include <functional>

class QComboBox;
class frmMain;

// Start-up: the entry routine and the font lists of the main window.
namespace Module1 {

// Waits for the given milliseconds of elapsed time while the user interface processes events.
void Attendre(int milliseconds);

struct StartOptions {
    int splashMilliseconds = 2000;
    std::function<void(int)> wait = Attendre;
};

// The entry routine: the single-instance check, the user's data folder made ready (a problem is
// said and the start goes on), the splash window shown; then, while it is up, the main window
// built with its placement and font lists; the splash stays its time (splashMilliseconds from
// the moment it showed: wait is given what is left), then the main window shows. Returns the
// main window, or nullptr when another copy runs (its message has then been shown, and no
// window).
frmMain *Demarrer(const StartOptions &options = {});

// "6", "8", … "72", then the text "10".
void RemplirTailles(QComboBox *sizes);
// Every font family installed, sorted, then the text "Arial" (even when no such family exists).
void RemplirPolices(QComboBox *names);

}  // namespace Module1
