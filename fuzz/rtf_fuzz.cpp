// Feeds any bytes to the RTF reader. Whatever it reads, the writer writes and the reader reads
// again: the text, the paragraphs' formatting and the runs' formatting must come back the same.
// A difference aborts, and libFuzzer keeps the input.

#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"
#include "scenario/rtfdescribe.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QString &first, const QString &second)
{
    std::fprintf(stderr, "%s\n--- first reading:\n%s\n--- after writing and reading again:\n%s\n", what,
                 first.toUtf8().constData(), second.toUtf8().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);   // fonts need it; it lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument first;
    if (!Rtf::read(bytes, first).ok)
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
