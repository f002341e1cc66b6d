#pragma once

#include <QString>

// The folder that holds the sub-folders "donnees" (the program's own list files) and "images"
// (pictures), and the database file. Tests point it at a temporary folder.
//
// A program that has "donnees" beside its executable (the build tree, a portable folder) keeps
// its data there. An installed program keeps it in the user's data folder instead, filled at the
// first start from the installed copy (<prefix>/share/torvale): the lists and the database the
// user edits live there, and nothing is ever written beside the executable.
namespace AppFolder {

QString path();
void setPath(const QString &folder);   // an empty path goes back to the folder chosen below

QString donnees(const QString &fileName = {});   // <AppFolder>/donnees/<fileName>
QString images(const QString &fileName = {});    // <AppFolder>/images/<fileName>

// The executable's folder when it holds "donnees", otherwise the user's folder.
QString chooseFolder(const QString &executableFolder, const QString &userFolder);

// The user's data folder: QStandardPaths' application data location (~/.local/share/Torvale on
// Linux, %APPDATA%/Torvale on Windows).
QString userFolder();

// The installed data: <executable's folder>/../share/torvale as installed, otherwise a
// "torvale" folder in the system's data folders; never userFolder itself. Empty when none.
QString installedData(const QString &executableFolder);

// Copies into target every file of source (sub-folders included) that target lacks. A file
// already in target, edited or not, is left as it is; a file the user deleted comes back.
// Each copy is written whole or not at all. Empty on success, otherwise the reason in French.
QString fillMissing(const QString &source, const QString &target);

// Makes the folder ready at start-up: nothing to do for a folder beside the executable or one a
// test chose; otherwise creates the user's folder and fills it from the installed data. Empty
// on success, otherwise the reason in French.
QString prepare();
// The same for the folders given.
QString prepare(const QString &executableFolder, const QString &userFolder);

}  // namespace AppFolder
