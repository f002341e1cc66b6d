#pragma once

#include <QString>

#include <optional>

// The name generator: a name is a first part drawn from TableDebuts joined, with no space and no
// change of case, to a second part drawn from TableFins. Either part can be kept while the other
// is drawn again, or typed by the user.
namespace generateur {

constexpr int NombreDebuts = 119;
constexpr int NombreFins = 60;

// Entry `number` (1 … NombreDebuts, 1 … NombreFins) of each table; the order is the tables'.
QString debut(int number);
QString fin(int number);

// The state of one generator window; every opening starts from these values.
struct Etat {
    QString premiere = QStringLiteral("Ar");        // first part last drawn or defined
    QString seconde = QStringLiteral("thur");       // second part last drawn or defined
    // Which part is kept: "1" the first, "2" the second. It is read only while one of the two
    // keep boxes is checked, and is always set before a box gets checked.
    QString partieGardee = QStringLiteral("label2");
    bool garderPremiere = false;   // the "keep the first part" box
    bool garderSeconde = false;    // the "keep the second part" box

    QString nom() const { return premiere + seconde; }
};

// Draw a new first part / second part, one draw of the random source each.
void GenererDebut(Etat &etat);
void GenererFin(Etat &etat);

// "Générer": draws both halves when no box is checked, otherwise only the half not kept, and
// returns the name to show.
QString GenererNom(Etat &etat);

// A click on a keep box (the button has already taken its new checked state `coche`): the other
// box is unchecked and the clicked part becomes the kept one.
void GarderPremiere(Etat &etat, bool coche);
void GarderSeconde(Etat &etat, bool coche);

enum class Partie { Debut, Fin };

// The user types part `texte` of a name. An empty text or a single space changes nothing and
// gives nothing back; otherwise that half is set and kept, and the pattern to show is returned:
// "Gal..." for a first part, "...ahad" for a second one.
std::optional<QString> Definir(Etat &etat, const QString &texte, Partie partie);

}  // namespace generateur
