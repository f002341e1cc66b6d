#pragma once

#include "sheet/fichedeperso.h"

#include <QByteArray>
#include <optional>

// The copy of a character sheet kept against a crash: its 165 values as a JSON list of UTF-8
// texts. Unlike the .fdp file it keeps every character typed, Windows-1252 or not.
namespace SheetCopy {

QByteArray bytes(const FicheDePerso::Record &record);
// The record held by the bytes; nothing when they are not such a copy (not JSON, not 165 texts).
std::optional<FicheDePerso::Record> parse(const QByteArray &bytes);

}  // namespace SheetCopy
