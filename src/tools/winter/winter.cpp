#include "tools/winter/winter.h"

#include "platform/appfolder.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/textfile.h"

#include <QDir>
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

namespace {

// Where each header first stands; the first line is the wife's header whatever it holds.
std::array<qsizetype, SectionCount> headerPositions(const QStringList &lines)
{
    std::array<qsizetype, SectionCount> at{};
    at[0] = 0;
    for (size_t s = 1; s < SectionCount; ++s) {
        const qsizetype found = lines.indexOf(QLatin1String(Headers[s]));
        at[s] = found < 0 ? lines.size() : found;
    }
    return at;
}

// Where the run of section s ends (excluded).
qsizetype runEnd(const std::array<qsizetype, SectionCount> &at, size_t s, qsizetype n)
{
    return s + 1 < SectionCount ? at[s + 1] : n;
}

}  // namespace

ListesEvenements parseEvents(const QStringList &lines)
{
    const auto at = headerPositions(lines);
    ListesEvenements events;
    for (size_t s = 0; s < SectionCount; ++s)
        events.lists[s] = run(lines, at[s] + 1, runEnd(at, s, lines.size()) - 1);
    return events;
}

ListesEvenements parseEvents(QStringList &&lines)
{
    const auto at = headerPositions(lines);
    // Headers out of order make runs that share lines: those are copied.
    if (!std::is_sorted(at.begin(), at.end()))
        return parseEvents(std::as_const(lines));
    ListesEvenements events;
    for (size_t s = 0; s < SectionCount; ++s) {
        const qsizetype end = runEnd(at, s, lines.size());
        QStringList &list = events.lists[s];
        if (end > at[s] + 1)
            list.reserve(end - at[s] - 1);
        for (qsizetype i = at[s] + 1; i < end; ++i)
            list.append(std::move(lines[i]));
    }
    return events;
}

ListesEvenements readEvents(const QString &path)
{
    TextFile::ReadResult read = TextFile::readLines(path);
    return read.ok() ? parseEvents(std::move(read.lines)) : ListesEvenements{};
}

QString writeEvents(const QString &path, const ListesEvenements &events)
{
    // Each header followed by its events, all five headers always, encoded straight into the
    // file's bytes. An event holding a line break would read back as two, or as a header: then
    // nothing is written.
    qsizetype size = 64;
    for (const QStringList &list : events.lists)
        for (const QString &event : list)
            size += event.size() + 2;
    TextFile::LineEncoder encoder(size);
    for (size_t s = 0; s < SectionCount; ++s) {
        encoder.append(QString::fromLatin1(Headers[s]));
        for (const QString &event : events.lists[s])
            if (!encoder.append(event))
                return TextFile::lineBreakRefusal(events.lists[s], QStringLiteral("L'événement"));
    }
    return TextFile::writeBytes(path, encoder.take());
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
    TextFile::ReadResult read = TextFile::readLines(path);
    if (read.ok())
        held() = Held{parseEvents(std::move(read.lines)), path, {}};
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

QString evenementsIllisibles()
{
    listesEvenements();
    return held()->unread;
}

QString unreadMessage(const QString &reason)
{
    return QStringLiteral("Le fichier des événements « %1 » n'a pas pu être lu : %2\r\n"
                          "Les listes d'événements restent vides.")
        .arg(QDir::toNativeSeparators(eventsPath()), reason);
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
