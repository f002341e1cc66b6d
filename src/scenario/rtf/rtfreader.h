#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

// Reading RTF into a QTextDocument: the text with its character formatting (font, size, bold,
// italic, underline, strike-out, colours, superscript and subscript, hidden text), its paragraphs
// (alignment, indents, spacing, line spacing, tab stops, page breaks), pictures (kept with their
// bytes), tables (as QTextTable, with merged cells), lists (as QTextList), hyperlinks, and the
// text of text boxes. Headers, footers, notes, comments, objects with no picture and fields other
// than links are passed over and counted, so that the user can be told.
namespace Rtf {

// True when the bytes begin, after an optional UTF-8 byte order mark and blanks, with "{\rtf".
bool looksLikeRtf(const QByteArray &bytes);

struct ReadOutcome {
    bool ok = false;
    QString error;       // why the bytes could not be read, in French
    QStringList lost;    // what the file holds that the document does not, one French line per kind
};

// Replaces the document's whole content with what the RTF holds. Any byte sequence gives a
// document or a failure: a truncated file gives what was read up to its end, text after the
// closing brace of the file is ignored. Every run of text carries an explicit font family (from
// \f and the font table; the default font \deff when none) and an explicit point size (12 pt when
// the file gives none), so that it keeps them when inserted into another document. The
// document's undo history is cleared.
// With maxCharacters given, reading stops and fails, in French, as soon as the document holds
// more characters: the document then holds part of the text.
ReadOutcome read(const QByteArray &rtf, QTextDocument &document, qsizetype maxCharacters = -1);

// Link targets that a click may open: http, https and mailto. Any other scheme (a file, a
// program, a script) is shown but never opened.
bool isOpenableLink(const QString &href);

}  // namespace Rtf
