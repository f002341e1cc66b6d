#pragma once

#include <QString>

// The folder that holds the executable and, beside it, the sub-folders "donnees" (the
// program's own list files) and "images" (pictures). Tests point it at a temporary folder.
namespace AppFolder {

QString path();
void setPath(const QString &folder);   // an empty path goes back to the executable's folder

QString donnees(const QString &fileName = {});   // <AppFolder>/donnees/<fileName>
QString images(const QString &fileName = {});    // <AppFolder>/images/<fileName>

}  // namespace AppFolder
