#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The dice roller: eight rows that roll a chosen number of dice of one size, a ninth ("Autre
// Dé") that rolls one die of a typed size, and the total of the nine sums.
namespace Des {

// The controls of one row of the window, by name, and the size of its dice (0 for "Autre Dé",
// whose size is typed in its box).
struct Rangee {
    const char *titre;      // the frame's caption
    const char *cadre;      // the frame
    int faces;
    const char *nombre;     // the combo box with the number of dice ("Autre Dé": its text box)
    const char *lancer;     // "Lancer"
    const char *resultats;  // the results, joined by "+"
    const char *egal;       // the "=" sign
    const char *somme;      // their sum
    const char *effacer;    // "Effacer"
};

constexpr int NombreRangees = 9;
constexpr int AutreDe = 8;   // the row of "Autre Dé"

constexpr std::array<Rangee, NombreRangees> Rangees = {{
    {"D2", "Frame1", 2, "Combo1", "Command1", "Label1", "Label3", "Label2", "Command10"},
    {"D3", "Frame2", 3, "Combo2", "Command2", "Label6", "Label4", "Label5", "Command11"},
    {"D4", "Frame3", 4, "Combo3", "Command3", "Label9", "Label7", "Label8", "Command12"},
    {"D6", "Frame4", 6, "Combo4", "Command4", "Label12", "Label10", "Label11", "Command13"},
    {"D8", "Frame5", 8, "Combo5", "Command5", "Label15", "Label13", "Label14", "Command14"},
    {"D10", "Frame6", 10, "Combo6", "Command6", "Label18", "Label16", "Label17", "Command15"},
    {"D20", "Frame8", 20, "Combo8", "Command8", "Label24", "Label22", "Label23", "Command16"},
    {"D100", "Frame9", 100, "Combo9", "Command9", "Label27", "Label25", "Label26", "Command17"},
    {"Autre Dé", "Frame7", 0, "Text1", "Command7", "Label19", "Label21", "Label20", "Command18"},
}};

// The most dice one row rolls at once, and the longest size typed for "Autre Dé".
constexpr int MaxDes = 32767;
constexpr int LongueurAutreDe = 4;

struct Jet {
    QString resultats;   // "3+1+6"
    qint64 somme = 0;    // 10
};

// Rolls the number of dice of `faces` faces that `nombre` reads (a fractional count rolls its
// whole part), one draw each. Nothing when the count is below 1, above MaxDes, or not a number.
std::optional<Jet> Lancer(int faces, const QString &nombre);

// Rolls one die of the size typed in `taille`, rounded half to even. Nothing when the text is
// empty or blank; a text that is not a number, or a size out of the 16-bit range, counts as 0,
// which always gives 1. A negative size N gives a value from N + 1 up to 1.
std::optional<int> LancerAutreDe(const QString &taille);

// The sum of the nine sum labels' numbers (a text that is not a number counts as 0).
qint64 CalculerTotal(const QStringList &sommes);

}  // namespace Des
