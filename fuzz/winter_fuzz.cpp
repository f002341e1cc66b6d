// Feeds any bytes, as the file of winter events, to its reader. Whatever the lists read, when
// none of their events reads as a header of a later section (those would split a section on
// the next reading), writing them and reading the file again gives the same five lists.

#include "fuzzing.h"

#include "platform/textfile.h"
#include "tools/winter/winter.h"

using Fuzzing::fail;

namespace {

QString shown(const Winter::ListesEvenements &events)
{
    QString out;
    for (Winter::Section s : Winter::Sections)
        out += Winter::header(s) + QLatin1Char('\n') + Fuzzing::shown(events[s]);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzzing::scratchFile(QStringLiteral("evenements.korv"));
    Fuzzing::putFile(path, Fuzzing::bytesOf(data, size));
    const Winter::ListesEvenements events = Winter::readEvents(path);

    // The reader splits and converts the bytes in one go; it reads what the text, converted
    // whole and then split, holds, and takes the lines as a copy would.
    const QByteArray bytes = Fuzzing::bytesOf(data, size);
    const QStringList lines = TextFile::splitLines(TextFile::decode(bytes));
    if (TextFile::decodeLines(bytes) != lines)
        fail("the lines read differ from the text split", Fuzzing::shown(lines), Fuzzing::shown(TextFile::decodeLines(bytes)));
    if (bytes.size() <= TextFile::MaxListBytes && Winter::parseEvents(lines) != events)
        fail("the lists read differ from the lines parsed", shown(Winter::parseEvents(lines)), shown(events));

    for (Winter::Section s : Winter::Sections)
        for (const QString &event : events[s]) {
            if (event.contains(QLatin1Char('\r')) || event.contains(QLatin1Char('\n')))
                fail("an event holds a line break", shown(events));
            if (Winter::readsAsHeader(s, event))
                return 0;
        }

    const QString copy = Fuzzing::scratchFile(QStringLiteral("copie.korv"));
    const QString error = Winter::writeEvents(copy, events);
    if (!error.isEmpty())
        fail("the lists cannot be written", error);
    const Winter::ListesEvenements again = Winter::readEvents(copy);
    if (again != events)
        fail("the lists changed", shown(events), shown(again));
    return 0;
}
