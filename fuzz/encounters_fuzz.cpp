// Feeds any bytes, as the encounter list file, to its reader. The entries it gives are the
// file's lines, none lost or changed, sorted; saving them and loading the file again gives the
// same entries in the same order (an empty list saves as one empty line, read back as one
// empty entry).

#include "fuzzing.h"

#include "platform/textfile.h"
#include "tools/encounters/encounters.h"

#include <algorithm>

using Fuzzing::fail;
using Fuzzing::shown;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzzing::bytesOf(data, size);
    const QString path = Fuzzing::scratchFile(QStringLiteral("rencontres.korv"));
    Fuzzing::putFile(path, bytes);
    const Encounters::LoadResult loaded = Encounters::loadList(path);
    if (!loaded.error.isEmpty())
        fail("the list cannot be read", loaded.error);

    // The same texts as the file's lines, whatever their order.
    QStringList lines = TextFile::splitLines(TextFile::decode(bytes));
    const bool tooMany = lines.size() > Encounters::MaxEntries;
    if (loaded.truncated != tooMany || loaded.entries.size() > Encounters::MaxEntries)
        fail("the list is cut wrongly", shown(loaded.entries));
    QStringList entries = loaded.entries;
    if (!tooMany) {
        std::sort(lines.begin(), lines.end());
        std::sort(entries.begin(), entries.end());
        if (entries != lines)
            fail("the entries are not the file's lines", shown(lines), shown(entries));
    }

    // Sorted: sorting again moves nothing.
    entries = loaded.entries;
    Encounters::sortEntries(entries);
    if (entries != loaded.entries)
        fail("the entries are not in order", shown(loaded.entries), shown(entries));

    const QString copy = Fuzzing::scratchFile(QStringLiteral("copie.korv"));
    const QString error = Encounters::saveList(copy, loaded.entries);
    if (!error.isEmpty())
        fail("the list cannot be saved", error);
    const Encounters::LoadResult again = Encounters::loadList(copy);
    const QStringList expected = loaded.entries.isEmpty() ? QStringList{QString()} : loaded.entries;
    if (!again.error.isEmpty() || again.truncated || again.entries != expected)
        fail("the entries changed", shown(expected), shown(again.entries));
    return 0;
}
