// Where an installed program keeps its data: the user's folder, filled at the first start from the
// installed copy without ever overwriting what the user has; the build tree's folder as it is.

#include "platform/appfolder.h"
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The files under a folder, as paths relative to it, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The system's data folders (XDG_DATA_DIRS) replaced for the life of the object, so that an
// installed copy of the program on the machine stays out of the test.
class SystemDataFolders {
public:
    explicit SystemDataFolders(const QString &folders)
        : saved_(qgetenv("XDG_DATA_DIRS")), had_(qEnvironmentVariableIsSet("XDG_DATA_DIRS"))
    {
        qputenv("XDG_DATA_DIRS", folders.toLocal8Bit());
    }
    ~SystemDataFolders()
    {
        if (had_)
            qputenv("XDG_DATA_DIRS", saved_);
        else
            qunsetenv("XDG_DATA_DIRS");
    }

private:
    QByteArray saved_;
    bool had_;
};

class InstalledData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // An installation as the package lays it: the programs in bin/, the data beside in share/.
        ASSERT_TRUE(QDir().mkpath(bin));
        for (const auto &[name, bytes] : Shipped) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(shipped(name)).absolutePath()));
            ASSERT_TRUE(writeBytes(shipped(name), bytes));
        }
    }

    QString at(const QString &relative) const { return root.filePath(relative); }
    QString shipped(const QString &name) const { return QDir(data).filePath(name); }
    QString own(const QString &name) const { return QDir(user).filePath(name); }

    const std::vector<std::pair<QString, QByteArray>> Shipped = {
        {"donnees/rencontres.korv", "rencontre 1\r\n"},
        {"donnees/evenements.korv", "hiver 1\r\n"},
        {"images/blanc.bmp", QByteArray("BM\0\1\2", 5)},
        {"Basedonnee.sqlite", "SQLite format 3"},
    };

    QTemporaryDir root;
    SystemDataFolders system{at("system")};
    const QString bin = at("usr/bin");
    const QString data = QDir::cleanPath(QDir(bin).filePath(TORVALE_INSTALLED_DATA));
    const QString user = at("home/.local/share/Torvale");
};

}  // namespace

TEST(AppFolderChoice, ExecutablesFolderIsUsedOnlyWhenItHoldsDonnees)
{
    QTemporaryDir root;
    const QString withData = root.filePath("build/bin");
    const QString withFile = root.filePath("odd/bin");
    const QString bare = root.filePath("usr/bin");
    ASSERT_TRUE(QDir().mkpath(withData + "/donnees"));
    ASSERT_TRUE(QDir().mkpath(withFile));
    ASSERT_TRUE(writeBytes(withFile + "/donnees", "not a folder"));
    ASSERT_TRUE(QDir().mkpath(bare));
    const QString user = root.filePath("home/Torvale");

    EXPECT_EQ(AppFolder::chooseFolder(withData, user), withData);
    EXPECT_EQ(AppFolder::chooseFolder(withFile, user), user);
    EXPECT_EQ(AppFolder::chooseFolder(bare, user), user);

    // The build tree is used as it is: nothing is made or copied anywhere.
    EXPECT_EQ(AppFolder::prepare(withData, user), "");
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_EQ(filesUnder(withData), QStringList());
}

TEST_F(InstalledData, FirstStartFillsTheUsersFolderAndLaterStartsKeepTheUsersFiles)
{
    EXPECT_EQ(AppFolder::installedData(bin), data);
    ASSERT_EQ(AppFolder::prepare(bin, user), "");
    QStringList expected;
    for (const auto &[name, bytes] : Shipped) {
        EXPECT_EQ(readBytes(own(name)), bytes) << name.toStdString();
        expected << name;
    }
    expected.sort();
    EXPECT_EQ(filesUnder(user), expected);   // no temporary file left behind

    // The user edits a list, deletes a picture and adds a file; a new version ships a changed
    // list and a new picture.
    ASSERT_TRUE(writeBytes(own("donnees/rencontres.korv"), "ma rencontre\r\n"));
    ASSERT_TRUE(QFile::remove(own("images/blanc.bmp")));
    ASSERT_TRUE(writeBytes(own("images/mien.bmp"), "BM mine"));
    ASSERT_TRUE(writeBytes(shipped("donnees/rencontres.korv"), "rencontre 2\r\n"));
    ASSERT_TRUE(writeBytes(shipped("images/nouveau.bmp"), "BM new"));

    ASSERT_EQ(AppFolder::prepare(bin, user), "");
    EXPECT_EQ(readBytes(own("donnees/rencontres.korv")), "ma rencontre\r\n");
    EXPECT_EQ(readBytes(own("images/blanc.bmp")), QByteArray("BM\0\1\2", 5));   // only missing files come
    EXPECT_EQ(readBytes(own("images/mien.bmp")), "BM mine");
    EXPECT_EQ(readBytes(own("images/nouveau.bmp")), "BM new");
    EXPECT_EQ(readBytes(shipped("images/mien.bmp")), "<unreadable>");   // the installation is only read
}

TEST_F(InstalledData, WhatCannotBeDoneIsSaidInFrench)
{
    // No installed copy and an empty user's folder: the installation's folder is named.
    ASSERT_TRUE(QDir(data).removeRecursively());
    const QString missing = AppFolder::prepare(bin, user);
    EXPECT_TRUE(missing.contains(QDir::toNativeSeparators(data))) << missing.toStdString();
    EXPECT_TRUE(missing.startsWith("Les données du Torvale sont introuvables")) << missing.toStdString();

    // A user's folder filled before needs no installed copy.
    ASSERT_TRUE(QDir().mkpath(own("donnees")));
    EXPECT_EQ(AppFolder::prepare(bin, user), "");

    // A user's folder that cannot be made: a file stands where a folder is needed.
    const QString source = at("source");
    ASSERT_TRUE(QDir().mkpath(source + "/donnees"));
    ASSERT_TRUE(writeBytes(source + "/donnees/rencontres.korv", "rencontre\r\n"));
    ASSERT_TRUE(writeBytes(at("blocked"), "a file"));
    const QString blocked = AppFolder::fillMissing(source, at("blocked/Torvale"));
    EXPECT_TRUE(blocked.contains("n'a pas pu être créé")) << blocked.toStdString();
    EXPECT_TRUE(blocked.contains(QDir::toNativeSeparators(at("blocked/Torvale")))) << blocked.toStdString();

    // A sub-folder that cannot be made is said the same way, and what the user has stays.
    ASSERT_TRUE(QDir().mkpath(at("target")));
    ASSERT_TRUE(writeBytes(at("target/donnees"), "the user's file"));
    const QString sub = AppFolder::fillMissing(source, at("target"));
    EXPECT_TRUE(sub.contains(QDir::toNativeSeparators(at("target/donnees")))) << sub.toStdString();
    EXPECT_EQ(readBytes(at("target/donnees")), "the user's file");
}

TEST_F(InstalledData, SystemsDataFoldersAreTheFallback)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the system's data folders are XDG's (XDG_DATA_DIRS): Windows has none; its data lies beside "
                    "the executable";
#endif
    // A program moved away from its data finds a "torvale" folder in the system's data folders.
    const QString moved = at("opt/bin");
    ASSERT_TRUE(QDir().mkpath(moved));
    EXPECT_EQ(AppFolder::installedData(moved), "");
    ASSERT_TRUE(QDir().mkpath(at("system/torvale/donnees")));
    ASSERT_TRUE(writeBytes(at("system/torvale/donnees/rencontres.korv"), "rencontre système\r\n"));
    EXPECT_EQ(QDir(AppFolder::installedData(moved)), QDir(at("system/torvale")));
    ASSERT_EQ(AppFolder::prepare(moved, user), "");
    EXPECT_EQ(readBytes(own("donnees/rencontres.korv")), "rencontre système\r\n");
}
