// Feeds any bytes to the RTF reader, alone (the writer's target carries the round trip). It
// reads exactly the bytes that look like RTF; what it reads replaces the document whole, leaves
// no undo history, and gives every run an explicit font family and a point size within the
// reader's bounds, and every paragraph indents and spacing within them.

#include "fuzzing.h"

#include "scenario/rtf/rtfreader.h"
#include "scenario/rtfdescribe.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

using Fuzzing::fail;

namespace {

constexpr double MaxPoints = 31680 / 20.0;   // 22 inches
constexpr double MaxPointSize = 1638;

bool within(double v, double bound) { return std::isfinite(v) && std::abs(v) <= bound; }

void checkDocument(const QTextDocument &d)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        for (double v : {f.leftMargin(), f.rightMargin(), f.textIndent(), f.topMargin(), f.bottomMargin()})
            if (!within(v, MaxPoints))
                fail("a paragraph's indent or spacing is out of bounds", RtfTest::describe(d));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            if (c.fontFamilies().toStringList().value(0).isEmpty())
                fail("a run has no font family", RtfTest::describe(d));
            if (!c.hasProperty(QTextFormat::FontPointSize) || c.fontPointSize() < 1
                || c.fontPointSize() > MaxPointSize)
                fail("a run has no point size, or one out of bounds", RtfTest::describe(d));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzzing::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzzing::bytesOf(data, size);

    // Into a document that already holds text, with undo on, as the editor's does.
    QTextDocument used;
    used.setPlainText(QStringLiteral("ancien texte\nsur deux lignes"));
    const Rtf::ReadOutcome outcome = Rtf::read(bytes, used);
    if (outcome.ok != Rtf::looksLikeRtf(bytes))
        fail(outcome.ok ? "bytes that do not look like RTF were read" : "RTF was refused", outcome.error);
    if (!outcome.ok) {
        if (outcome.error.isEmpty())
            fail("a refusal without its reason");
        return 0;
    }
    if (!used.isUndoRedoEnabled() || used.isUndoAvailable())
        fail("the reading left undo off, or an undo history");
    checkDocument(used);

    // The former content leaves nothing behind: a fresh document reads the same.
    QTextDocument fresh;
    Rtf::read(bytes, fresh);
    const QString a = RtfTest::describe(used), b = RtfTest::describe(fresh);
    if (a != b)
        fail("reading into a used document differs from reading into a fresh one", a, b);
    return 0;
}
