#pragma once

#include <QByteArray>

#include <memory>

class QFont;
class QTextDocument;
class QTextDocumentFragment;

// Writing a QTextDocument as RTF that word processors read: "\rtf1\ansi\ansicpg1252\deff0", a
// font table and a colour table, text in Windows-1252 with the characters outside it as \uN?,
// the character formatting (font, size, bold, italic, underline, strike-out, colour, background)
// and each paragraph's alignment, indents and spacing (points become twips, 20 to the point).
// A run with no font or size of its own is written with those of the document's default font,
// which is what it shows.
namespace Rtf {

QByteArray write(const QTextDocument &document);
// A selection: its runs with no font or size of their own take those of the application's font.
QByteArray write(const QTextDocumentFragment &fragment);
// The same, with the runs that have no font or size of their own taking those of baseFont.
QByteArray write(const QTextDocumentFragment &fragment, const QFont &baseFont);

// The same bytes as write(document), made a little at a time, so that a large document is
// written between the events of the thread it belongs to. The document must not change while
// the steps go on: a writer whose document changed is thrown away.
class StepWriter {
public:
    explicit StepWriter(const QTextDocument &document);
    ~StepWriter();
    // Writes on for about budgetNs (at least one paragraph or table); true once all is written.
    bool step(qint64 budgetNs);
    // The RTF, once step() said all is written; empty before.
    QByteArray take();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Rtf
