#include "tools/history/pass.h"

#include "platform/random.h"

#include <array>

namespace pass {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

constexpr std::array<const char *, 5> Pere = {
    "Le père est vivant",
    "Le père est mort à la guerre",
    "Le père a disparu",
    "Le père est mort de maladie",
    "Le père est mort accidentellement",
};

constexpr std::array<const char *, 4> Mere = {
    "La mère est morte dans un accident",
    "La mère est vivante",
    "La mère a disparu",
    "La mère a été enlevée",
};

constexpr int MaxFreresSoeurs = 10;

struct Destin {
    const char *prefixe;
    const char *fin;
};

constexpr const char *Frere = "        - le frère #";
constexpr const char *Soeur = "        - la soeur #";

// One roll of 1 to 12: a brother or a sister with one chance in two each, alive 1 in 4, dead
// 1 in 6, missing 1 in 12.
constexpr std::array<Destin, 12> FreresSoeurs = {{
    {Frere, " est vivant"}, {Frere, " est vivant"}, {Frere, " est vivant"},
    {Frere, " est mort"}, {Frere, " est mort"},
    {Frere, " a disparu"},
    {Soeur, " est vivante"}, {Soeur, " est vivante"}, {Soeur, " est vivante"},
    {Soeur, " est morte"}, {Soeur, " est morte"},
    {Soeur, " a diparu"},
}};

// One roll of 1 to N, where N is the table's size, and the entry it names.
template <typename T, size_t N>
const T &roll(const std::array<T, N> &table)
{
    return table[size_t(drawFrom1(int(N)) - 1)];
}

}  // namespace

QString GenererParents()
{
    QString texte = QStringLiteral("l'histoire passée du personnage est la suivante :");
    texte += LineEnd + QString::fromUtf8(roll(Pere));
    texte += LineEnd + QString::fromUtf8(roll(Mere));
    return texte;
}

QString GenererFreresSoeurs(const QString &texte)
{
    QString result = texte;
    const int n = drawFrom1(MaxFreresSoeurs);
    result += LineEnd + QString::number(n) + QStringLiteral(" frères et soeurs :");
    for (int i = 1; i <= n; ++i) {
        const Destin &d = roll(FreresSoeurs);
        result += LineEnd + QString::fromUtf8(d.prefixe) + QString::number(i) + QString::fromUtf8(d.fin);
    }
    return result;
}

}  // namespace pass
