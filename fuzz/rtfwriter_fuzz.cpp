// Feeds the RTF writer with whatever the reader makes of any bytes: the writer's RTF must read,
// and give back the same text, the same paragraphs' formatting and the same runs' formatting.

#include "fuzzing.h"

#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"
#include "scenario/rtfdescribe.h"

#include <QTextDocument>

using Fuzzing::fail;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTextDocument first;
    if (!Rtf::read(Fuzzing::bytesOf(data, size), first).ok)
        return 0;
    const QByteArray written = Rtf::write(first);
    QTextDocument second;
    if (!Rtf::read(written, second).ok)
        fail("the writer's RTF does not read", first.toPlainText(), QString::fromLatin1(written));
    if (first.toPlainText() != second.toPlainText())
        fail("the text changed", first.toPlainText(), second.toPlainText());
    const QString a = RtfTest::describe(first), b = RtfTest::describe(second);
    if (a != b)
        fail("the formatting changed", a, b);
    return 0;
}
