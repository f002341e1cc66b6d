#pragma once

#include <QString>

// The character history generator: what became of the character's father and mother, and the
// number and fate of the brothers and sisters. Lines are joined by CR LF, with no line end after
// the last one.
namespace pass {

// The heading, the father's line and the mother's line: three draws.
QString GenererParents();

// `texte` (the parents' lines) followed by the count of brothers and sisters (1 to 10) and one
// line for each of them, numbered from 1 in order whatever their sex: one draw for the count and
// one for each.
QString GenererFreresSoeurs(const QString &texte);

}  // namespace pass
