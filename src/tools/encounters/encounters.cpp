#include "tools/encounters/encounters.h"

#include "platform/appfolder.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/textfile.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Encounters {

namespace {

const QCollator &collator()
{
    static const QCollator c = [] {
        QCollator french{QLocale(QLocale::French, QLocale::France)};
        french.setCaseSensitivity(Qt::CaseInsensitive);
        return french;
    }();
    return c;
}

}  // namespace

QString listPath()
{
    return AppFolder::donnees(QStringLiteral("rencontres.korv"));
}

void sortEntries(QStringList &entries)
{
    // A list this program wrote is in order already (but for entries changed by "Modifier"):
    // one pass over the neighbours tells, and stops at the first pair out of order.
    const auto before = [](const QString &a, const QString &b) { return collator().compare(a, b) < 0; };
    if (std::is_sorted(entries.cbegin(), entries.cend(), before))
        return;
    // One sort key per entry, then byte comparisons: far cheaper than comparing the texts
    // through the collator at every step of the sort.
    struct Keyed {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.push_back({collator().sortKey(entries.at(i)), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(entries.size());
    for (const Keyed &k : keyed)
        sorted.append(entries.at(k.index));
    entries = std::move(sorted);
}

qsizetype sortedPosition(const QStringList &sorted, const QString &entry)
{
    const auto it = std::upper_bound(sorted.cbegin(), sorted.cend(), entry,
                                     [](const QString &a, const QString &b) {
                                         return collator().compare(a, b) < 0;
                                     });
    return it - sorted.cbegin();
}

LoadResult loadList(const QString &path)
{
    LoadResult result;
    TextFile::ReadResult read = TextFile::readLines(path);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    if (read.lines.size() > MaxEntries) {
        read.lines.resize(MaxEntries);
        result.truncated = true;
    }
    result.entries = std::move(read.lines);
    sortEntries(result.entries);
    return result;
}

QString saveList(const QString &path, const QStringList &entries)
{
    // The entries joined by CR LF, then one CR LF more: an empty list still writes one line end.
    if (entries.isEmpty())
        return TextFile::writeLines(path, QStringList{QString()});
    return TextFile::writeLines(path, entries);
}

int distinctCount(const QStringList &entries)
{
    QSet<QString> seen;
    seen.reserve(entries.size());
    for (const QString &e : entries)
        seen.insert(e);
    return int(seen.size());
}

CountCheck checkCount(const QString &typed, const QStringList &known)
{
    CountCheck check;
    if (known.isEmpty()) {
        check.refusal = QStringLiteral("La liste des rencontres est vide : il n'y a rien à tirer.");
        return check;
    }
    const int different = distinctCount(known);
    const double wanted = Numbers::leadingNumber(typed);
    if (wanted < 1 || wanted > different || std::floor(wanted) != wanted) {
        check.refusal = QStringLiteral("Le nombre de rencontres doit être un nombre entier de 1 à %1 "
                                       "(le nombre de rencontres différentes de la liste).")
                            .arg(different);
        return check;
    }
    check.count = int(wanted);
    return check;
}

QStringList TirerRencontres(const QStringList &known, int count)
{
    // Every draw picks a position among all entries, so a text listed twice comes up twice as
    // often; a text already drawn is passed over. The set keeps that check constant-time.
    QStringList chosen;
    if (known.isEmpty() || count < 1 || count > distinctCount(known))
        return chosen;
    chosen.reserve(count);
    QSet<QString> drawn;
    drawn.reserve(count);
    const int n = int(known.size());
    while (chosen.size() < count) {
        const QString &e = known.at(drawIndex(n));
        if (!drawn.contains(e)) {
            drawn.insert(e);
            chosen.append(e);
        }
    }
    return chosen;
}

QString ComposerTable(const QStringList &chosen)
{
    const QString rule(35, QLatin1Char('_'));
    const QLatin1String crlf("\r\n");
    const qsizetype m = chosen.size();

    QString table = rule + crlf;
    table += QStringLiteral("| 1D%1 |   LES RENCONTRES               ").arg(m) + crlf;
    table += rule + crlf;
    for (qsizetype k = 1; k <= m; ++k) {
        // A die of 9 faces or more gets a narrower left margin and, for the numbers 1 to 9, a
        // wider gap before the bar.
        const bool narrow = m < 9;
        table += narrow ? QLatin1String("|    ") : QLatin1String("|   ");
        table += QString::number(k);
        if (narrow)
            table += QLatin1String("   |    ");
        else if (k <= 9)
            table += QLatin1String("      |    ");
        else
            table += QLatin1String("    |    ");
        table += chosen.at(k - 1) + crlf;
    }
    table += rule;
    return table;
}

}  // namespace Encounters
