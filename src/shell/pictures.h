#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures (toolbar icons, window icons, splash), drawn as SVG and built into
// the program as PNG, at their size and at twice their size for high-density screens.
inline QString picturePath(const QString &name)
{
    return QStringLiteral(":/pictures/%1.png").arg(name);
}

inline QIcon pictureIcon(const QString &name)
{
    return QIcon(picturePath(name));
}

inline QPixmap picture(const QString &name)
{
    return QPixmap(picturePath(name));
}
