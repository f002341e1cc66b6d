// Builds an SQLite database file from an SQL script at build time (the database browser's
// Basedonnee.sqlite from data/Basedonnee.sql), through Qt's own SQLite driver: the build needs no
// sqlite3 command-line tool. The file is written beside its final place and renamed over it only
// when every statement has run, so a faulty script never leaves half a database behind.
//
// usage: sqlscript IN.sql OUT.sqlite
//
// Statements end with ";" outside quotes and comments ('text', "identifier", -- line, /* block */).

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

struct Statement {
    QString text;
    int line;   // where it starts in the script, for error messages
};

QList<Statement> splitStatements(const QString &script)
{
    QList<Statement> statements;
    QString current;
    int line = 1;
    int startLine = 1;
    enum { Plain, Single, Double, LineComment, BlockComment } state = Plain;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('\n'))
            ++line;
        switch (state) {
        case Plain:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = LineComment;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                ++i;
                continue;
            }
            if (c == QLatin1Char(';')) {
                if (!current.trimmed().isEmpty())
                    statements.append({current.trimmed(), startLine});
                current.clear();
                continue;
            }
            if (current.trimmed().isEmpty() && !c.isSpace())
                startLine = line;
            if (c == QLatin1Char('\''))
                state = Single;
            else if (c == QLatin1Char('"'))
                state = Double;
            break;
        case Single:   // a doubled quote closes and reopens: the same on both sides
            if (c == QLatin1Char('\''))
                state = Plain;
            break;
        case Double:
            if (c == QLatin1Char('"'))
                state = Plain;
            break;
        case LineComment:
            if (c == QLatin1Char('\n'))
                state = Plain;
            continue;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Plain;
                ++i;
            }
            continue;
        }
        current.append(c);
    }
    if (!current.trimmed().isEmpty())
        statements.append({current.trimmed(), startLine});
    return statements;
}

bool build(const QString &scriptPath, const QString &outPath)
{
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sqlscript: %s: %s\n", qPrintable(scriptPath), qPrintable(script.errorString()));
        return false;
    }
    const QList<Statement> statements = splitStatements(QString::fromUtf8(script.readAll()));

    const QString partPath = outPath + QStringLiteral(".part");
    QFile::remove(partPath);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
        db.setDatabaseName(partPath);
        if (!db.open()) {
            std::fprintf(stderr, "sqlscript: %s: %s\n", qPrintable(partPath), qPrintable(db.lastError().text()));
            return false;
        }
        db.transaction();
        QSqlQuery query(db);
        for (const Statement &s : statements) {
            if (!query.exec(s.text)) {
                std::fprintf(stderr, "%s:%d: %s\n", qPrintable(scriptPath), s.line,
                             qPrintable(query.lastError().text()));
                ok = false;
                break;
            }
        }
        query.finish();
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
    if (ok) {
        QFile::remove(outPath);
        ok = QFile::rename(partPath, outPath);
        if (!ok)
            std::fprintf(stderr, "sqlscript: cannot write %s\n", qPrintable(outPath));
    }
    if (!ok)
        QFile::remove(partPath);
    return ok;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: sqlscript IN.sql OUT.sqlite\n");
        return 2;
    }
    return build(args[1], args[2]) ? 0 : 1;
}
