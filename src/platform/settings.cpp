/*
 * Reads and writes text values under "section/key", either in an INI file chosen by useFile or in
 * the user's native store named after the application's title, opening a fresh store for each
 * call.
 */
#include "platform/settings.h"

#include "platform/apptitle.h"

#include <QSettings>

namespace {
QString &iniFile()
{
    static QString path;
    return path;
}

QSettings store()
{
    if (!iniFile().isEmpty())
        return QSettings(iniFile(), QSettings::IniFormat);
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, AppTitle, AppTitle);
}

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}
}  // namespace

namespace Settings {

QString value(const QString &section, const QString &key, const QString &defaultValue)
{
    return store().value(fullKey(section, key), defaultValue).toString();
}

void setValue(const QString &section, const QString &key, const QString &value)
{
    QSettings s = store();
    s.setValue(fullKey(section, key), value);
    // Written out at once, so a later call's fresh store sees the value.
    s.sync();
}

double number(const QString &section, const QString &key, double defaultValue)
{
    bool ok = false;
    // An absent key reads as empty and fails, giving the default; " 2.5 " reads as 2.5 once
    // trimmed.
    const double v = value(section, key).trimmed().toDouble(&ok);
    return ok ? v : defaultValue;
}

void useFile(const QString &iniPath)
{
    iniFile() = iniPath;
}

}  // namespace Settings
