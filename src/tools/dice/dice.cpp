/*
 * Rolls dice: Lancer rolls a given count of dice of one size and joins their results,
 * LancerAutreDe rolls one die of a size the user typed, and CalculerTotal adds sums given as text.
 */
#include "tools/dice/dice.h"

#include "platform/numbers.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Des {

namespace {

std::optional<double> nombreEntier(const QString &text)
{
    return Numbers::wholeTextNumber(text);
}

}  // namespace

std::optional<Jet> Lancer(int faces, const QString &nombre)
{
    const std::optional<double> count = nombreEntier(nombre);
    // Counts under 1 or from MaxDes + 1 up give no roll; "3" gives three dice, e.g. resultats
    // "4+1+6" and somme 11.
    if (!count || *count < 1 || *count >= MaxDes + 1)
        return std::nullopt;
    const int des = static_cast<int>(std::floor(*count));
    Jet jet;
    QStringList results;
    results.reserve(des);
    for (int i = 0; i < des; ++i) {
        const int x = drawFrom1(faces);
        results.append(QString::number(x));
        jet.somme += x;
    }
    jet.resultats = results.join(QLatin1Char('+'));
    return jet;
}

std::optional<int> LancerAutreDe(const QString &taille)
{
    // An empty or all-space size gives no roll.
    if (std::all_of(taille.begin(), taille.end(), [](QChar c) { return c == QLatin1Char(' '); }))
        return std::nullopt;
    int faces = 0;
    if (const std::optional<double> value = nombreEntier(taille)) {
        // Rounds half to even, so "2.5" gives 2; a size that does not parse or falls outside
        // 16-bit range leaves faces at 0, still passed to drawFrom1.
        const double rounded = Numbers::roundHalfEven(*value);
        if (rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max())
            faces = static_cast<int>(rounded);
    }
    return drawFrom1(faces);
}

qint64 CalculerTotal(const QStringList &sommes)
{
    qint64 total = 0;
    for (const QString &s : sommes)
        total += s.trimmed().toLongLong();
    return total;
}

}  // namespace Des
