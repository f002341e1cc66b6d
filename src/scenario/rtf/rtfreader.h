#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reading RTF into a QTextDocument: the text with its character formatting (font, size, bold,
// italic, underline, strike-out, colours) and its paragraphs (alignment, indents, spacing).
// Pictures, tables' layout, lists' numbering, styles, headers and footers are passed over; table
// cells and list bullets read as text.
namespace Rtf {

// True when the bytes begin, after an optional UTF-8 byte order mark and blanks, with "{\rtf".
bool looksLikeRtf(const QByteArray &bytes);

struct ReadOutcome {
    bool ok = false;
    QString error;   // why the bytes could not be read, in French
};

// Replaces the document's whole content with what the RTF holds. Any byte sequence gives a
// document or a failure: a truncated file gives what was read up to its end, text after the
// closing brace of the file is ignored. Every run of text carries an explicit font family (from
// \f and the font table; the default font \deff when none) and an explicit point size (12 pt when
// the file gives none), so that it keeps them when inserted into another document. The
// document's undo history is cleared.
ReadOutcome read(const QByteArray &rtf, QTextDocument &document);

}  // namespace Rtf
