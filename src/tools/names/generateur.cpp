/*
 * Holds the two name-part tables and the rules that change an Etat: drawing either half, marking
 * one half as kept, and setting one half from typed text. GenererNom reads the keep flags and
 * partieGardee, as set by GarderPremiere, GarderSeconde or Definir, to decide which half to draw
 * again. No state is held here besides the two tables.
 */
#include "tools/names/generateur.h"

#include "platform/numbers.h"
#include "platform/random.h"

#include <array>

namespace generateur {

namespace {

// The order matters: a part is chosen by its number.
constexpr std::array<const char *, NombreDebuts> TableDebuts = {
    "Acca", "Agla", "Agra", "An", "And", "Gar", "Ge", "Ger", "Ging", "Gir",
    "Ar", "Aug", "Ba", "Bal", "Bande", "Gola", "Gor", "Gorne", "Gorve", "Gringe",
    "Baude", "Bed", "Bel", "Bellan", "Ber", "Guine", "Har", "Her", "Hum", "I",
    "Berci", "Ble", "Bod", "Bra", "Bran", "Iva", "Lamo", "Lan", "Lar", "Leode",
    "Bre", "Bru", "Ca", "Cad", "Caher", "Lio", "Ma", "Mabona", "Mad", "Mar",
    "Cal", "Cane", "Car", "Celi", "Clama", "Med", "Melea", "Mer", "Meria", "Mor",
    "Clau", "Dago", "Di", "Din", "Dodi", "Mord", "Nero", "Or", "Pal", "Par",
    "Dris", "Dru", "Dur", "Ec", "Eli", "Pedi", "Pel", "Perce", "Pere", "Sagre",
    "Er", "Esca", "Esco", "Ev", "Fal", "Sar", "Sel", "Sor", "Tor", "Tris",
    "Fer", "Foran", "Ga", "Gale", "Gan", "Tyo", "Uri", "Val", "Vel", "Vorti",
    "Ando", "Bala", "Gora", "Bedi", "Bele", "Heri", "Lara", "Calo", "Cara", "Dina",
    "Ora", "Pala", "Peli", "Eva", "Fala", "Sara", "Sele", "Vala", "Veli",
};

// The array length and the draw range in GenererFin come from the same constant, NombreFins.
constexpr std::array<const char *, NombreFins> TableFins = {
    "dan", "das", "deles", "din", "dinis", "doc", "don", "dor", "dos", "dur",
    "ens", "flet", "gan", "ger", "gern", "gore", "gran", "gros", "halt", "heret",
    "heris", "holt", "hus", "lac", "lan", "lant", "les", "lin", "lois", "lon",
    "mant", "magus", "mart", "medes", "mor", "nant", "nas", "nel", "net", "nor",
    "ons", "rain", "ran", "rant", "reint", "red", "ret", "reth", "ris", "ron",
    "sor", "stan", "tan", "tor", "vain", "val", "ver", "wain", "wyn", "wys",
};

template <size_t N>
QString entry(const std::array<const char *, N> &table, int number)
{
    // Numbers are 1-based: fin(1) is "dan" and fin(60) is "wys". Zero or anything past the table
    // gives an empty string instead of reading outside the array.
    if (number < 1 || number > int(N))
        return {};
    return QString::fromLatin1(table[size_t(number - 1)]);
}

}  // namespace

QString debut(int number)
{
    return entry(TableDebuts, number);
}

QString fin(int number)
{
    return entry(TableFins, number);
}

void GenererDebut(Etat &etat)
{
    etat.premiere = debut(drawFrom1(NombreDebuts));
}

void GenererFin(Etat &etat)
{
    etat.seconde = fin(drawFrom1(NombreFins));
}

QString GenererNom(Etat &etat)
{
    // With no box checked, both halves are drawn. Otherwise partieGardee says which half stays.
    // "1" keeps the first part, so with premiere "Ar" only the ending is drawn again. Any other
    // leading number keeps the second part and draws a new beginning.
    if (!etat.garderPremiere && !etat.garderSeconde) {
        GenererDebut(etat);
        GenererFin(etat);
    } else if (Numbers::leadingNumber(etat.partieGardee) == 1) {
        GenererFin(etat);
    } else {
        GenererDebut(etat);
    }
    return etat.nom();
}

void GarderPremiere(Etat &etat, bool coche)
{
    // Unchecking still records the part. With both flags false, GenererNom draws both halves and
    // never reads partieGardee.
    etat.garderPremiere = coche;
    etat.garderSeconde = false;
    etat.partieGardee = QStringLiteral("1");
}

void GarderSeconde(Etat &etat, bool coche)
{
    etat.garderSeconde = coche;
    etat.garderPremiere = false;
    etat.partieGardee = QStringLiteral("2");
}

std::optional<QString> Definir(Etat &etat, const QString &texte, Partie partie)
{
    // Nothing is set for empty text or a lone space. The window uses the empty optional to leave
    // its display unchanged.
    if (texte.isEmpty() || texte == QLatin1String(" "))
        return std::nullopt;
    const QString dots = QStringLiteral("...");
    if (partie == Partie::Debut) {
        etat.premiere = texte;
        GarderPremiere(etat, true);
        return texte + dots;
    }
    etat.seconde = texte;
    GarderSeconde(etat, true);
    return dots + texte;
}

}  // namespace generateur
