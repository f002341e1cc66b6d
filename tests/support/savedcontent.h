#pragma once

#include "platform/textfile.h"
#include "scenario/scenariofile.h"
#include "sheet/fdpfile.h"
#include "tools/encounters/encounters.h"
#include "tools/winter/winter.h"

#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

// Documents of every kind that the program saves, two versions of each (0 and 1) that differ
// from their first byte to their last and are large enough that writing one takes a while. The
// test that kills a saving child process and the child itself build them the same way.
namespace SavedContent {

enum class Kind { Sheet, Scenario, Encounters, Winter };

inline const char *name(Kind kind)
{
    switch (kind) {
    case Kind::Sheet: return "sheet";
    case Kind::Scenario: return "scenario";
    case Kind::Encounters: return "encounters";
    case Kind::Winter: return "winter";
    }
    return "";
}

inline std::optional<Kind> kindNamed(const QString &text)
{
    for (Kind k : {Kind::Sheet, Kind::Scenario, Kind::Encounters, Kind::Winter})
        if (text == QLatin1String(name(k)))
            return k;
    return std::nullopt;
}

// A line of text that tells the versions apart, with accented letters that the code page holds.
inline QString line(int version, int n, int width)
{
    QString text = QStringLiteral("v%1 ligne %2 : Gauvain chevauche vers l'été ").arg(version).arg(n);
    while (text.size() < width)
        text += QChar(u'a' + (n + version + int(text.size())) % 26);
    return text;
}

inline FicheDePerso::Record sheet(int version)
{
    FicheDePerso::Record r;
    for (int n = 1; n <= FicheDePerso::TextCount; ++n)
        r[n] = line(version, n, 12000);   // about 2 MB in all
    r[FicheDePerso::ColourNumber] = QString::number(version ? 255 : 65280);
    return r;
}

inline void scenario(int version, QTextDocument &document)
{
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int n = 0; n < 3000; ++n) {
        cursor.insertText(line(version, n, 300), n % 7 ? QTextCharFormat() : bold);
        cursor.insertBlock();
    }
}

inline QStringList encounters(int version)
{
    QStringList entries;
    for (int n = 0; n < 20000; ++n)
        entries << line(version, n, 80);
    Encounters::sortEntries(entries);
    return entries;
}

inline Winter::ListesEvenements winter(int version)
{
    Winter::ListesEvenements events;
    for (size_t s = 0; s < events.lists.size(); ++s)
        for (int n = 0; n < 4000; ++n)
            events.lists[s] << line(version, n * 5 + int(s), 80);
    return events;
}

// Both versions of one kind of document, built once, saved with the program's own writer.
class Prepared {
public:
    explicit Prepared(Kind kind) : kind_(kind)
    {
        for (int v : {0, 1}) {
            switch (kind) {
            case Kind::Sheet: sheets_[v] = sheet(v); break;
            case Kind::Scenario: scenario(v, documents_[v]); break;
            case Kind::Encounters: lists_[v] = encounters(v); break;
            case Kind::Winter: events_[v] = winter(v); break;
            }
        }
    }

    // The system's reason on failure, else an empty string.
    QString save(int version, const QString &path) const
    {
        switch (kind_) {
        case Kind::Sheet: return FdpFile::write(path, sheets_[version]);
        case Kind::Scenario: return ScenarioFile::save(path, documents_[version]);
        case Kind::Encounters: return Encounters::saveList(path, lists_[version]);
        case Kind::Winter: return Winter::writeEvents(path, events_[version]);
        }
        return QStringLiteral("unknown kind");
    }

private:
    Kind kind_;
    FicheDePerso::Record sheets_[2];
    QTextDocument documents_[2];
    QStringList lists_[2];
    Winter::ListesEvenements events_[2];
};

}  // namespace SavedContent
