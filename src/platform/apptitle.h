#pragma once

#include <QString>

// The application's title: the name under which settings are kept and the title of every
// message box that has none of its own.
inline const QString AppTitle = QStringLiteral("Torvale");
