#include "tools/winter/winter.h"

#include "platform/appfolder.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/textfile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Winter {

namespace {

constexpr std::array<const char *, SectionCount> Headers{"[femme]", "[enfants]", "[terres]", "[homme]",
                                                         "[divers]"};

// The lists in memory and the file they were read from: lists read for another folder are not
// those of the current one.
struct Held {
    ListesEvenements events;
    QString path;
    QString unread;   // why the file, which is there, could not be read; empty when it was
};

std::optional<Held> &held()
{
    static std::optional<Held> lists;
    return lists;
}

// The lines first to last, both included; none when first lies past last.
QStringList run(const QStringList &lines, qsizetype first, qsizetype last)
{
    return last < first ? QStringList() : lines.mid(first, last - first + 1);
}

QString pick(const QStringList &events)
{
    // An empty section still gives its line, with an empty event.
    const int position = drawIndex(int(events.size()));
    return position < events.size() ? events.at(position) : QString();
}

}  // namespace

QString header(Section section)
{
    return QLatin1String(Headers[size_t(section)]);
}

QString eventsPath()
{
    return AppFolder::donnees(QStringLiteral("evenements.korv"));
}

ListesEvenements parseEvents(const QStringList &lines)
{
    const qsizetype n = lines.size();
    // Where each header first stands; the first line is the wife's header whatever it holds.
    std::array<qsizetype, SectionCount> at{};
    at[0] = 0;
    for (size_t s = 1; s < SectionCount; ++s) {
        const qsizetype found = lines.indexOf(QLatin1String(Headers[s]));
        at[s] = found < 0 ? n : found;
    }
    ListesEvenements events;
    for (size_t s = 0; s < SectionCount; ++s) {
        const qsizetype end = s + 1 < SectionCount ? at[s + 1] : n;
        events.lists[s] = run(lines, at[s] + 1, end - 1);
    }
    return events;
}

ListesEvenements readEvents(const QString &path)
{
    const TextFile::ReadResult read = TextFile::readLines(path);
    return read.ok() ? parseEvents(read.lines) : ListesEvenements{};
}

QString writeEvents(const QString &path, const ListesEvenements &events)
{
    // An event holding a line break would read back as two, or as a header: none is written.
    for (const QStringList &list : events.lists) {
        const QString refusal = TextFile::lineBreakRefusal(list, QStringLiteral("L'événement"));
        if (!refusal.isEmpty())
            return refusal;
    }
    // Each header followed by its events, all five headers always; the text is built whole,
    // without a list of its lines.
    qsizetype size = 0;
    for (const QStringList &list : events.lists)
        for (const QString &event : list)
            size += event.size() + 2;
    QString text;
    text.reserve(size + 64);
    for (size_t s = 0; s < SectionCount; ++s) {
        text += QLatin1String(Headers[s]);
        text += QLatin1String("\r\n");
        for (const QString &event : events.lists[s]) {
            text += event;
            text += QLatin1String("\r\n");
        }
    }
    return TextFile::writeBytes(path, TextFile::encode(text));
}

bool readsAsHeader(Section section, const QString &text)
{
    for (size_t later = size_t(section) + 1; later < SectionCount; ++later)
        if (text == QLatin1String(Headers[later]))
            return true;
    return false;
}

ListesEvenements &listesEvenements()
{
    if (!held() || held()->path != eventsPath())
        ChargerEvenements();
    return held()->events;
}

void ChargerEvenements()
{
    const QString path = eventsPath();
    const TextFile::ReadResult read = TextFile::readLines(path);
    if (read.ok())
        held() = Held{parseEvents(read.lines), path, {}};
    else   // a missing file is made by the first save
        held() = Held{{}, path, QFileInfo::exists(path) ? read.error : QString()};
}

QString EnregistrerEvenements()
{
    listesEvenements();
    if (!held()->unread.isEmpty())
        return QStringLiteral("Le fichier des événements n'a pas pu être lu ; il n'est pas remplacé.\n")
            + held()->unread;
    return writeEvents(eventsPath(), held()->events);
}

void oublierEvenements()
{
    held().reset();
}

double countOf(const QString &typed)
{
    return std::clamp(Numbers::leadingNumber(typed), 0.0, double(MaxCount));
}

QString GenererPhaseHivernale(const Household &household, const ListesEvenements &events)
{
    QStringList lines{QStringLiteral("Les événements arrivés pour ce personnage sont :")};

    // Both companions are rolled for, ticked or not; only a ticked one can meet an event.
    if (drawFrom1(2) == 1 && household.compagnon)
        lines.append(QStringLiteral("Le compagnon ") + pick(events[Section::Homme]));
    if (drawFrom1(2) == 1 && household.epouse)
        lines.append(QStringLiteral("La compagne ") + pick(events[Section::Femme]));

    // One roll for each child or holding, numbered from 1; "2.5" counts children 1 and 2.
    const auto each = [&](bool ticked, const QString &count, const QString &prefix, Section section) {
        if (!ticked)
            return;
        const double n = countOf(count);
        for (int i = 1; i <= n; ++i)
            if (drawFrom1(3) == 1)
                lines.append(prefix + QString::number(i) + QLatin1Char(' ') + pick(events[section]));
    };
    each(household.enfants, household.nbEnfants, QStringLiteral("L'enfant #"), Section::Enfants);
    each(household.possessions, household.nbTerre, QStringLiteral("La terre #"), Section::Terres);

    if (drawFrom1(2) == 1)
        lines.append(pick(events[Section::Divers]));
    return lines.join(QLatin1String("\r\n"));
}

}  // namespace Winter
