// Feeds any bytes to the character sheet reader. Whatever the bytes, it gives at most 165
// values, none holding a line break, and reading them from a file gives the same. When it
// reads a whole sheet of Windows-1252, writing those values and reading them again gives the
// same values and the same colour: every byte of Windows-1252 decodes to a character the code
// page holds, so nothing is lost on the way back.

#include "fuzzing.h"

#include "platform/textfile.h"
#include "sheet/fdpfile.h"

using Fuzzing::fail;
using Fuzzing::shown;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzzing::bytesOf(data, size);
    const FdpFile::ReadResult read = FdpFile::parse(bytes);
    if (!read.error.isEmpty())
        fail("bytes in memory read with a file error", read.error);
    if (read.lines.size() > FicheDePerso::Count)
        fail("more values than a sheet holds", shown(read.lines));
    if (read.colour.has_value() != (read.lines.size() == FicheDePerso::Count))
        fail("a colour without 165 values, or 165 values without their colour", shown(read.lines));
    if (read.complete() && read.extraLines)
        fail("a sheet followed by more text counted as whole", shown(read.lines));
    for (const QString &line : read.lines)
        if (TextFile::holdsLineBreak(line))
            fail("a value holds a line break", line);

    const QString path = Fuzzing::scratchFile(QStringLiteral("fiche.fdp"));
    Fuzzing::putFile(path, bytes);
    const FdpFile::ReadResult fromFile = FdpFile::read(path);
    if (!fromFile.error.isEmpty() || fromFile.lines != read.lines || fromFile.colour != read.colour)
        fail("the file reads otherwise than its bytes", shown(read.lines), shown(fromFile.lines));

    // A sheet read as UTF-8 is converted to Windows-1252 when saved, as the user is told: what
    // the code page cannot hold is asked about then, and is not a loss here.
    if (!read.complete() || read.utf8)
        return 0;
    FicheDePerso::Record record;
    for (int n = 1; n <= FicheDePerso::Count; ++n)
        record[n] = read.lines.at(n - 1);
    if (!FdpFile::lossyValues(record).isEmpty())
        fail("a value read from a file cannot be written back", shown(read.lines));
    const FdpFile::ReadResult again = FdpFile::parse(FdpFile::bytes(record));
    if (again.lines != read.lines)
        fail("the values changed", shown(read.lines), shown(again.lines));
    if (again.colour != read.colour)
        fail("the colour changed", QString::number(*read.colour),
             again.colour ? QString::number(*again.colour) : QStringLiteral("none"));
    return 0;
}
