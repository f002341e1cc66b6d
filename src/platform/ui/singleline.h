#pragma once

#include <QtGlobal>

#include <functional>

class QLineEdit;
class QString;

// A box whose text is written one value a line: whatever arrives in it (typed, pasted, dropped
// or set) holds no line break; each run of breaks becomes one space (TextFile::oneLine).
void keepOnOneLine(QLineEdit *box);

// The same, in a box that holds at most `limit` characters of what the user adds. A longer text
// set by the program (setWholeText) is kept whole, but does not grow. What does not fit of a
// paste or a drop is left out, never half a character; `cut` is then told, once the box shows
// the change, how many characters were left out. A character typed into a full box is refused.
void keepOnOneLine(QLineEdit *box, int limit, std::function<void(qsizetype left)> cut);

// Sets a box's text from the program, kept whole whatever its limit.
void setWholeText(QLineEdit *box, const QString &text);
