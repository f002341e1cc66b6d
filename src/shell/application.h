#pragma once

class QApplication;
class frmMain;

// What the entry routine does before the event loop, shared by the program and the tests that
// start it on a real display: the application's names, Qt's own texts in French, the start-up
// (splash, then the main window), and the files given on the command line.
namespace Application {

// Loads Qt's French translation into the application, whatever the system's language, so that
// Qt's own dialogs and menus (file dialogs, colour dialog, print dialog, a text box's right-click
// menu) speak French. Returns false when the translation file cannot be found or read.
bool installFrenchTranslation(QApplication &app);

// The whole start of the program before app.exec(). Returns the main window, or nullptr when
// another copy runs (it has been said).
frmMain *start(QApplication &app);

}  // namespace Application
