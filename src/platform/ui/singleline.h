#pragma once

class QLineEdit;

// A box whose text is written one value a line: whatever arrives in it (typed, pasted, dropped
// or set) holds no line break; each run of breaks becomes one space (TextFile::oneLine).
void keepOnOneLine(QLineEdit *box);
