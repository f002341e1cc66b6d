#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The winter phase: the list file of events that befall a household (evenements.korv), its five
// lists in memory, and the rolling of one winter's events.
namespace Winter {

// The five sections, in the order in which they stand in the file.
enum class Section { Femme, Enfants, Terres, Homme, Divers };
constexpr int SectionCount = 5;
constexpr std::array<Section, SectionCount> Sections{Section::Femme, Section::Enfants, Section::Terres,
                                                    Section::Homme, Section::Divers};

// The line that opens a section in the file: "[femme]", "[enfants]", ...
QString header(Section section);

// The five lists of event texts, each in the order of the file. An event is one line kept as
// typed; an empty text is an event too.
struct ListesEvenements {
    std::array<QStringList, SectionCount> lists;

    QStringList &operator[](Section s) { return lists[size_t(s)]; }
    const QStringList &operator[](Section s) const { return lists[size_t(s)]; }
    bool operator==(const ListesEvenements &) const = default;
};

// <AppFolder>/donnees/evenements.korv
QString eventsPath();

// The lists held by the lines of a file. The first line is passed over unread (it opens the
// wife's section); each other header counts at its first occurrence only, later copies being
// events of the section they stand in; a header that never occurs stands at the end of the file.
ListesEvenements parseEvents(const QStringList &lines);
// The same, taking the lines' texts rather than copying them.
ListesEvenements parseEvents(QStringList &&lines);

// Reads the file. One that is missing or cannot be read gives five empty lists.
ListesEvenements readEvents(const QString &path);
// Writes the file whole, atomically, in Windows-1252 with CR LF after every line. Returns the
// system's reason when it could not be written (the previous file is then left whole), else an
// empty string.
QString writeEvents(const QString &path, const ListesEvenements &events);

// Whether an event of this section with this text would read back as a header and split the
// section when the file is read again: it equals the header of a section written after it.
bool readsAsHeader(Section section, const QString &text);

// The lists in memory: read from the file the first time they are needed, then kept, unchanged
// by the generator, until the event list editor closes and lets them go.
ListesEvenements &listesEvenements();
// Reads the file into memory now, replacing the lists held.
void ChargerEvenements();
// Writes the lists held in memory to the file; as writeEvents. A file that is there but could
// not be read is never written over (the lists held are not its content): the reason says so.
QString EnregistrerEvenements();
// Lets the lists go: the next use reads the file again.
void oublierEvenements();
// Why the file, which is there, could not be read into the lists held (they are then empty), in
// French; empty when it was read or is missing. Reads the file if need be.
QString evenementsIllisibles();
// What the user is told when the lists are empty because the file could not be read.
QString unreadMessage(const QString &reason);

// What the winter phase window holds when its events are rolled.
struct Household {
    bool compagnon = false;   // a male companion
    bool epouse = false;      // a female companion
    bool enfants = false;
    QString nbEnfants;        // the number of children as typed
    bool possessions = false;
    QString nbTerre;          // the number of land holdings as typed
};

constexpr int MaxCount = 32767;

// A number of children or holdings as typed: its leading number, from 0 up to MaxCount.
double countOf(const QString &typed);

// Rolls one winter's events for the household from the lists: the companions (one chance in
// two each, always rolled), each child and each holding when ticked (one chance in three each),
// then one chance in two of a miscellaneous event whatever is ticked. Lines joined by CR LF, no
// line end after the last.
QString GenererPhaseHivernale(const Household &household, const ListesEvenements &events);

}  // namespace Winter
