#pragma once

#include <QString>

class QApplication;
class frmMain;

// The program as the suite runs it: started once, as main() starts it, on the display given.
namespace Program {

// The files the suite works with, in the folder that is the program's working folder (where the
// file dialogs open).
struct Files {
    QString folder;
    QString commandLineScenario;   // given on the command line
    QString dotless;               // a text file whose name has no dot
    QString longSheet;             // a sheet whose values are longer than their boxes
    QString existingScenario;      // a file that Save As would replace
    QString richScenario;          // a word processor's file: pictures, a table, lists, links
    QString notesScenario;         // a file with a header and footnotes, which a scenario drops
};

// Lays out a temporary AppFolder (a copy of the shipped data), settings, lock and the files
// above. Call before the QApplication is made.
void prepare();
const Files &files();

// Starts the program on first use (the splash is checked and photographed while it shows) and
// returns its main window; nullptr when it did not start.
frmMain *main();
// The main window when the program was started and still runs, without starting it.
frmMain *current();
// True when the splash showed during the start.
bool splashSeen();

// Closes what a test left open: modal windows by force, documents without saving.
void tidy();

}  // namespace Program
