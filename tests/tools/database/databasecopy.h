#pragma once

#include "platform/appfolder.h"
#include "tools/database/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The shipped database and portraits, as the build lays them beside the test program, copied into
// the test's own AppFolder.
inline void copyShippedDatabase()
{
    const QDir shipped(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(QFile::copy(shipped.filePath(Database::FileName), Database::filePath()));
    const QDir images(shipped.filePath(QStringLiteral("images")));
    const QStringList pictures = images.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString &picture : pictures)
        ASSERT_TRUE(QFile::copy(images.filePath(picture), AppFolder::images(picture)));
}

// Runs statements on the test's database file through a connection of its own.
class DatabaseFile {
public:
    DatabaseFile() : db_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-side")))
    {
        db_.setDatabaseName(Database::filePath());
        EXPECT_TRUE(db_.open());
    }
    ~DatabaseFile()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("test-side"));
    }

    void exec(const QString &sql)
    {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }

    QString value(const QString &sql)
    {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
        return query.value(0).toString();
    }

private:
    QSqlDatabase db_;
};

// Another program that holds the test's database file locked while it lives: the sqlite3
// command-line shell inside a transaction of its own. `unavailable()` says why it could not.
class LockingProgram {
public:
    LockingProgram()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty()) {
            reason_ = QStringLiteral("the sqlite3 shell (Debian package sqlite3) is not installed");
            return;
        }
        shell_.start(shell, {Database::filePath()});
        shell_.write("BEGIN EXCLUSIVE;\nSELECT 'verrou pris';\n");
        // The lock is held once the shell has answered the statement after it.
        while (!shell_.readAllStandardOutput().contains("verrou pris"))
            if (!shell_.waitForReadyRead(10000)) {
                reason_ = QStringLiteral("the sqlite3 shell did not take the lock: ")
                          + QString::fromLocal8Bit(shell_.readAllStandardError());
                return;
            }
    }
    ~LockingProgram()
    {
        shell_.closeWriteChannel();   // the shell ends, and its lock with it
        if (!shell_.waitForFinished(10000))
            shell_.kill();
        shell_.waitForFinished(10000);
    }
    QString unavailable() const { return reason_; }

private:
    QProcess shell_;
    QString reason_;
};
