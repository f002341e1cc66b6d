// The program's own text files and the reading of typed numbers.

#include "platform/numbers.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

#include "support/filesizelimit.h"

TEST(TextFileTest, LinesEndAtCrLfCrOrLfAndTheLastEndMakesNoEmptyLine)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"\r\n\r\na", {"", "", "a"}},
        // A vertical tab or form feed is no line end: a run of them is a space in its line.
        {"a\v\fb\r\nc\v\r\nd", {"a b", "c ", "d"}},
        {"\f\r\n", {" "}},
        {"a\v\f\r\n\vb", {"a ", " b"}},
    };
    for (const auto &[text, lines] : cases)
        EXPECT_EQ(TextFile::splitLines(QString::fromLatin1(text)), lines) << text;
}

TEST(TextFileTest, LinesDecodedFromTheBytesAreTheTextSplit)
{
    // The reader splits and converts the bytes in one go; it must read what converting the whole
    // text and then splitting it reads.
    const QByteArray cases[] = {
        "", "\r\n", "a\rb\rc", "a\r\r\nb\n\r", "\x80\x9C\xE9\r\n\x81\x8D\x8F\x90\x9D\r\n",
        "a\v\f\vb\r\n\fc\v", "\v\r\n\v", QByteArray("a\0b\r\n", 5), "\xFF\x7F\x9F\xA0",
        QByteArray(40, 'x') + "\x80\n" + QByteArray(20, '\r'),
    };
    for (const QByteArray &bytes : cases)
        EXPECT_EQ(TextFile::decodeLines(bytes), TextFile::splitLines(TextFile::decode(bytes))) << bytes.toHex().constData();
}

TEST(TextFileTest, LinesReadShareOneTextYetActAsStringsOfTheirOwn)
{
    QStringList lines = TextFile::decodeLines("premier\r\ndeuxi\xE8me\rtroisi\x8Cme\n\r\nfin");
    ASSERT_EQ(lines, QStringList({"premier", QString::fromUtf8("deuxième"), QString::fromUtf8("troisiŒme"), "", "fin"}));
    // Each ends with a NUL where the file had its line end.
    for (const QString &line : lines)
        EXPECT_EQ(line.utf16()[line.size()], u'\0') << line.toStdString();
    // Changing one line leaves the others as they were read.
    lines[0].append(QStringLiteral(" et plus long que la ligne suivante"));
    lines[1][0] = QLatin1Char('D');
    EXPECT_EQ(lines, QStringList({"premier et plus long que la ligne suivante", QString::fromUtf8("Deuxième"),
                                  QString::fromUtf8("troisiŒme"), "", "fin"}));
    // The last line left, alone with the shared text, grows in place over the lines gone.
    QString kept = lines.at(2);
    lines.clear();
    kept.append(QString(100, QLatin1Char('x')));
    kept.prepend(QLatin1Char('>'));
    EXPECT_EQ(kept, QString::fromUtf8(">troisiŒme") + QString(100, QLatin1Char('x')));
    EXPECT_EQ(kept.utf16()[kept.size()], u'\0');
}

TEST(TextFileTest, LineEncoderWritesWhatEncodeGivesAndRefusesLineBreaks)
{
    const QString plain(40, QLatin1Char('a'));
    const QString lines[] = {
        "", plain, plain + QString::fromUtf8("é€œ"), QString::fromUtf8("é") + plain,
        QString::fromUtf8("Ω 😀 ") + plain + QChar(0xD800), plain.left(16) + QChar(0x9C) + plain,
    };
    TextFile::LineEncoder encoder;   // no room given: it grows
    QByteArray expected;
    for (const QString &line : lines) {
        ASSERT_TRUE(encoder.append(line));
        expected += TextFile::encode(line) + "\r\n";
    }
    // A break anywhere, in the first block of plain text or after it, leaves nothing of its line.
    for (const char16_t brk : {u'\n', u'\r', u'\v', u'\f', u'\x85', u'\u2028', u'\u2029'})
        for (const qsizetype at : {qsizetype(0), qsizetype(5), qsizetype(17), qsizetype(40)}) {
            QString line = plain;
            line.insert(at, QChar(brk));
            EXPECT_FALSE(encoder.append(line)) << int(brk) << " at " << at;
        }
    EXPECT_EQ(encoder.take(), expected);
}

TEST(TextFileTest, WritesWindows1252WithCrLfAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("liste.korv");
    const QStringList lines{"Chevalier errant", "", " à l'œil vif — 5 € « ici » "};
    ASSERT_EQ(TextFile::writeLines(path, lines), QString());
    EXPECT_EQ(readBytes(path), QByteArray("Chevalier errant\r\n\r\n \xE0 l'\x9C" "il vif \x97 5 \x80 \xAB ici \xBB \r\n"));
    const auto read = TextFile::readLines(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.lines, lines);

    ASSERT_EQ(TextFile::writeLines(path, {}), QString());
    EXPECT_EQ(readBytes(path), QByteArray());
}

TEST(TextFileTest, CharactersOutsideTheCodePageAreNamedAndWrittenAsQuestionMarks)
{
    const QString text = QString::fromUtf8("Łukasz Ω é 😀 Ω");
    EXPECT_FALSE(TextFile::fitsCodePage(text));
    EXPECT_TRUE(TextFile::fitsCodePage(QString::fromUtf8("é è à ç œ € « »")));
    EXPECT_EQ(TextFile::charactersOutsideCodePage(text), QString::fromUtf8("ŁΩ😀"));
    EXPECT_EQ(TextFile::encode(text), QByteArray("?ukasz ? \xE9 ? ?"));
}

TEST(TextFileTest, UndefinedBytesOfTheCodePageRoundTrip)
{
    const QByteArray bytes("\x81\x8D\x8F\x90\x9D", 5);
    const QString text = TextFile::decode(bytes);
    EXPECT_EQ(text.size(), 5);
    EXPECT_TRUE(TextFile::fitsCodePage(text));
    EXPECT_EQ(TextFile::encode(text), bytes);
}

TEST(TextFileTest, EveryByteAndCharacterConvertsAsQtsConverterConvertsIt)
{
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    QStringDecoder decoder("windows-1252");
    EXPECT_EQ(TextFile::decode(all), QString(decoder(all)));

    // Every code unit of the first plane, surrogates aside: those that the converter takes to a
    // byte and back take that byte, the others a question mark.
    QString units;
    for (int c = 1; c < 0x10000; ++c)
        if (!QChar::isSurrogate(char32_t(c)))
            units.append(QChar(c));
    const QByteArray encoded = TextFile::encode(units);
    ASSERT_EQ(encoded.size(), units.size());
    QStringEncoder encoder("windows-1252");
    for (qsizetype i = 0; i < units.size(); ++i) {
        const QString one(units.at(i));
        const QByteArray byte = encoder(one);
        const bool roundTrips = byte.size() == 1 && QString(QStringDecoder("windows-1252")(byte)) == one;
        const QByteArray expected = roundTrips ? byte : QByteArray("?");
        ASSERT_EQ(encoded.mid(i, 1), expected) << int(units.at(i).unicode());
    }
}

TEST(TextFileTest, AFailedWriteGivesTheReasonAndLeavesThePreviousFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(TextFile::writeLines(dir.filePath("absent/liste.korv"), {"x"}).isEmpty());
    const auto missing = TextFile::readLines(dir.filePath("absent.korv"));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error.isEmpty());

    // A disk that fills up halfway through the write (a file size limit, which holds for root
    // too) leaves the old file whole.
    const QString path = dir.filePath("liste.korv");
    ASSERT_EQ(TextFile::writeLines(path, {"ancien"}), QString());
    FileSizeLimit limit(1000);
    if (!limit.unavailable().isEmpty())
        GTEST_SKIP() << limit.unavailable().toStdString();
    const QString reason = TextFile::writeLines(path, {QString(5000, QLatin1Char('x'))});
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("ancien\r\n"));
}

TEST(NumbersTest, LeadingNumberReading)
{
    const std::pair<const char *, double> cases[] = {
        {"", 0}, {"abc", 0}, {"12", 12}, {"  12 chevaliers", 12}, {"2.5", 2.5}, {"-3", -3},
        {".5", 0.5}, {"1e3x", 1000}, {"1e", 1}, {"7-2", 7}, {"+", 0}, {".", 0}, {"3,5", 3.5}, {" 2,5 dés", 2.5},
        {",5", 0.5}, {"1,2,5", 1.2}, {"4,", 4},
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(Numbers::leadingNumber(QString::fromLatin1(text)), value) << text;
}

TEST(NumbersTest, WholeTextNumberReadsADecimalComma)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"2,5", 2.5}, {" 2.5 ", 2.5}, {"3", 3}, {"1,2,5", std::nullopt}, {"1,5.2", std::nullopt},
        {"2,5x", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(Numbers::wholeTextNumber(QString::fromLatin1(text)), value) << text;
}

TEST(NumbersTest, RoundsHalfToEven)
{
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.6, 3}, {7, 7}};
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(Numbers::roundHalfEven(value), rounded) << value;
}
