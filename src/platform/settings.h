#pragma once

#include <QString>

// The per-user settings store: the registry on Windows, an INI file elsewhere, under the
// application's title. Values are kept as text, as they always were.
namespace Settings {

QString value(const QString &section, const QString &key, const QString &defaultValue = {});
void setValue(const QString &section, const QString &key, const QString &value);

// A number stored as text; the default when the key is absent or does not read as a number.
double number(const QString &section, const QString &key, double defaultValue);

// Keeps the settings in the given INI file instead of the user's store (tests); empty: the user's.
void useFile(const QString &iniPath);

}  // namespace Settings
