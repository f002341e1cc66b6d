// Scenario files: any file opens (RTF as rich text, anything else as plain text), and a scenario
// is saved as RTF, atomically.

#include "scenario/scenariofile.h"
#include "scenario/rtf/rtfreader.h"

#include "scenario/rtfdocument.h"
#include "support/filesizelimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

TEST(ScenarioFileTest, AnyFileOpensAsRtfOrAsPlainText)
{
    QTemporaryDir dir;
    const std::pair<QByteArray, QString> cases[] = {
        // RTF, also after blanks
        {"\r\n {\\rtf1\\ansi Sc\\'e9nario\\par}", QString::fromUtf8("Scénario")},
        // valid UTF-8, with or without its byte order mark; line ends of every kind
        {"\xEF\xBB\xBF" "D\xC3\xA9" "but\r\nfin", QString::fromUtf8("Début\nfin")},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA\n\nx\ry", QString::fromUtf8("Łódź\n\nx\ny")},
        // not UTF-8: Windows-1252
        {"No\xEBl \x80 \x9C" "uvre\r\n", QString::fromUtf8("Noël € œuvre\n")},
        // looks like RTF only at the start
        {"texte {\\rtf1 x}", "texte {\\rtf1 x}"},
        {"", ""},
    };
    for (const auto &[bytes, text] : cases) {
        QTextDocument d;
        d.setPlainText("avant");
        const auto outcome = ScenarioFile::load(writeFile(dir, "scenario", bytes), d);
        EXPECT_TRUE(outcome.ok) << bytes.toStdString();
        EXPECT_EQ(RtfTest::text(d).toStdString(), text.toStdString()) << bytes.toStdString();
    }
}

TEST(ScenarioFileTest, AFileThatCannotBeReadGivesTheReasonAndLeavesTheDocument)
{
    QTemporaryDir dir;
    QTextDocument d;
    d.setPlainText("avant");
    const auto missing = ScenarioFile::load(dir.filePath("absent.rtf"), d);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    const auto folder = ScenarioFile::load(dir.path(), d);
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.error.isEmpty());
    EXPECT_EQ(d.toPlainText(), "avant");
}

// Laying out a text takes time in proportion to its length: a text past the limit would keep
// the program busy for minutes, so it is refused at once, in French; so is an RTF file once its
// reader has gone past the limit, without reading further.
TEST(ScenarioFileTest, ATextTooLongToOpenIsRefused)
{
    QTemporaryDir dir;
    QTextDocument d;
    d.setPlainText("avant");
    QByteArray text(ScenarioFile::MaxCharacters + 1, 'x');
    const auto outcome = ScenarioFile::load(writeFile(dir, "long.txt", text), d);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("%L1 caractères").arg(ScenarioFile::MaxCharacters)))
        << outcome.error.toStdString();
    EXPECT_EQ(d.toPlainText(), "avant");
    text.chop(1);
    EXPECT_TRUE(ScenarioFile::load(writeFile(dir, "juste.txt", text), d).ok);

    const QByteArray rtf = "{\\rtf1 " + QByteArray("{\\i chevalier }dame ").repeated(50) + "}";
    QTextDocument r;
    const Rtf::ReadOutcome stopped = Rtf::read(rtf, r, 50);
    EXPECT_FALSE(stopped.ok);
    EXPECT_LT(r.characterCount(), 100);   // it stopped there
    EXPECT_TRUE(Rtf::read(rtf, r, 751).ok);
    EXPECT_EQ(r.toPlainText().size(), 750);
}

TEST(ScenarioFileTest, SavedScenarioOpensWithItsFormatting)
{
    QTemporaryDir dir;
    QTextDocument d;
    QTextCursor c(&d);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies(QStringList{"Arial"});
    c.insertText(QString::fromUtf8("Quête "), bold);
    c.insertText(QString::fromUtf8("à Camelot"));
    const QString path = dir.filePath("quete");   // no extension is added
    ASSERT_EQ(ScenarioFile::save(path, d), QString());

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));

    QTextDocument back;
    ASSERT_TRUE(ScenarioFile::load(path, back).ok);
    EXPECT_EQ(back.toPlainText(), QString::fromUtf8("Quête à Camelot"));
    EXPECT_EQ(RtfTest::formatOf(back, QString::fromUtf8("Quête")).fontWeight(), QFont::Bold);
    EXPECT_EQ(RtfTest::family(RtfTest::formatOf(back, QString::fromUtf8("Quête"))), "Arial");
}

TEST(ScenarioFileTest, AFailedSaveGivesTheReasonAndKeepsThePreviousFile)
{
    QTemporaryDir dir;
    QTextDocument d;
    EXPECT_FALSE(ScenarioFile::save(dir.filePath("absent/quete.rtf"), d).isEmpty());

    const QString path = writeFile(dir, "quete.rtf", "ancien");
    d.setPlainText(QString(100000, QLatin1Char('x')));
    {
        FileSizeLimit limit(4096);
        if (!limit.unavailable().isEmpty())
            GTEST_SKIP() << limit.unavailable().toStdString();
        EXPECT_FALSE(ScenarioFile::save(path, d).isEmpty());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ancien"));
}
