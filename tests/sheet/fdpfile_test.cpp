// The .fdp file: 165 lines of Windows-1252 text, CR LF after each.

#include "sheet/fdpfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"

TEST(FdpFile, NewRecordWritesTheExpectedLines)
{
    EXPECT_EQ(FdpFile::bytes(FicheDePerso::Record()), NewSheetBytes);
    const FdpFile::ReadResult read = FdpFile::parse(NewSheetBytes);
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(read.lines.size(), 165);
    EXPECT_EQ(read.colour, 0);
}

TEST(FdpFile, AccentedValuesAndBlanksRoundTripToTheSameBytes)
{
    QTemporaryDir dir;
    FicheDePerso::Record r;
    r[1] = QString::fromUtf8("  Gauvain d'Orcanie  ");
    r[2] = QString::fromUtf8("é è à ç œ € « »");
    r[58] = QString::fromUtf8("Père Noël, 12 £");
    r[163] = QString::fromUtf8("/images/héros/blason.bmp");
    r[164] = QStringLiteral("Une police absente");
    r[165] = QStringLiteral("16711935");
    const QString path = dir.filePath("Gauvain.fdp");
    ASSERT_EQ(FdpFile::write(path, r), QString());
    const QByteArray first = readBytes(path);
    EXPECT_TRUE(first.contains("\xE9 \xE8 \xE0 \xE7 \x9C \x80 \xAB \xBB\r\n"));
    EXPECT_TRUE(first.startsWith("  Gauvain d'Orcanie  \r\n"));

    const FdpFile::ReadResult read = FdpFile::read(path);
    ASSERT_TRUE(read.complete());
    for (int n = 1; n <= 164; ++n)
        EXPECT_EQ(read.lines.at(n - 1), r[n]) << n;
    EXPECT_EQ(read.colour, 16711935);

    FicheDePerso::Record back;
    for (int n = 1; n <= 165; ++n)
        back[n] = read.lines.at(n - 1);
    ASSERT_EQ(FdpFile::write(path, back), QString());
    EXPECT_EQ(readBytes(path), first);
}

TEST(FdpFile, ReadingStopsAtTheFirstFaultAndKeepsWhatItRead)
{
    const QByteArray lines164 = NewSheetBytes.left(NewSheetBytes.lastIndexOf("0\r\n"));
    struct Case {
        const char *name;
        QByteArray bytes;
        int lines;
        bool complete;
    };
    const Case cases[] = {
        {"164 lines", lines164, 164, false},
        {"empty line 165", lines164 + "\r\n", 164, false},
        {"line 165 not a number", lines164 + "rouge\r\n", 164, false},
        {"colour beyond 24 bits", lines164 + "16777216\r\n", 164, false},
        {"negative colour", lines164 + "-1\r\n", 164, false},
        {"last line without CR LF", lines164 + "255", 165, true},
        {"text after the 165th line: more than a sheet", NewSheetBytes + "trop\r\nde lignes\r\n", 165, false},
        {"blank lines after the 165th", NewSheetBytes + "\r\n  \r\n\t\r\n", 165, true},
        {"empty file", QByteArray(), 0, false},
        {"LF only", QByteArray(NewSheetBytes).replace("\r\n", "\n"), 165, true},
    };
    for (const Case &c : cases) {
        const FdpFile::ReadResult read = FdpFile::parse(c.bytes);
        EXPECT_EQ(read.lines.size(), c.lines) << c.name;
        EXPECT_EQ(read.complete(), c.complete) << c.name;
        if (c.lines >= 163)
            EXPECT_EQ(read.lines.at(162), "Label5") << c.name;
    }
}

// Line 165 is written as a plain whole number and read as other programs and hands write it.
TEST(FdpFile, TheColourLineIsReadLeniently)
{
    const QByteArray lines164 = NewSheetBytes.left(NewSheetBytes.lastIndexOf("0\r\n"));
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"255", 255},         {"255.0", 255},  {"255,4", 255},      {"&HFF", 255},  {"&hff&", 255},
        {"1e2", 100},         {" 255 ", 255},  {"16777215", 0xFFFFFF}, {"254.5", 255},
        {"-1", std::nullopt}, {"abc", std::nullopt}, {"16777216", std::nullopt}, {"&H", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[line, colour] : cases) {
        const FdpFile::ReadResult read = FdpFile::parse(lines164 + line + "\r\n");
        EXPECT_EQ(read.colour, colour) << line;
        EXPECT_EQ(read.badColourLine, !colour.has_value()) << line;
        EXPECT_EQ(read.shortfall().isEmpty(), colour.has_value()) << line;
    }
}

TEST(FdpFile, ALongFileIsReadOnlyAsFarAsItsFirstLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("longue.fdp");
    ASSERT_TRUE(writeBytes(path, NewSheetBytes + repeat("encore une ligne bien longue\r\n", 200000)));
    const FdpFile::ReadResult read = FdpFile::read(path);
    EXPECT_FALSE(read.complete());   // saving the sheet over it would cut it
    EXPECT_TRUE(read.extraLines);
    EXPECT_EQ(read.lines.size(), 165);
    EXPECT_TRUE(read.colour.has_value());
    EXPECT_TRUE(read.shortfall().contains("plus de 165 lignes")) << read.shortfall().toStdString();

    // Blank lines after the 165th are looked through, however many, for text after them.
    const QString blanks = dir.filePath("blanche.fdp");
    ASSERT_TRUE(writeBytes(blanks, NewSheetBytes + repeat("\r\n", 100000)));
    EXPECT_TRUE(FdpFile::read(blanks).complete());
    ASSERT_TRUE(writeBytes(blanks, NewSheetBytes + repeat("\r\n", 100000) + "Gauvain\r\n"));
    EXPECT_TRUE(FdpFile::read(blanks).extraLines);

    // Bigger than a sheet can be, without its 165 lines: said so, not « vide ».
    const QString big = dir.filePath("gros.fdp");
    ASSERT_TRUE(writeBytes(big, QByteArray(20 * 1024 * 1024, 'x')));
    const FdpFile::ReadResult cut = FdpFile::read(big);
    EXPECT_FALSE(cut.complete());
    EXPECT_EQ(cut.cutAtSize, 20 * 1024 * 1024);
    EXPECT_TRUE(cut.shortfall().contains("20,0 Mo")) << cut.shortfall().toStdString();
    EXPECT_FALSE(cut.shortfall().contains("vide"));

    const FdpFile::ReadResult missing = FdpFile::read(dir.filePath("absente.fdp"));
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_TRUE(missing.lines.isEmpty());
}

TEST(FdpFile, LineEndsAcrossReadBlocksAreCountedOnce)
{
    // The file is read in blocks of 64 KiB. Here the CR LF after value 1 and the one after
    // value 100 are split between two blocks, and the colour straddles the end of the fourth
    // block: counting a split CR LF twice would stop the reading inside the colour.
    constexpr qsizetype Block = 64 * 1024;
    QByteArray b = QByteArray(Block - 1, 'a') + "\r\n";
    for (int n = 2; n <= 99; ++n)
        b += "v\r\n";
    b += QByteArray(3 * Block - 1 - b.size(), 'b') + "\r\n";
    for (int n = 101; n <= 163; ++n)
        b += "w\r\n";
    b += QByteArray(4 * Block - 4 - 2 - b.size(), 'c') + "\r\n";
    ASSERT_EQ(b.size(), 4 * Block - 4);
    b += "16777215\r\n";

    QTemporaryDir dir;
    const QString path = dir.filePath("blocs.fdp");
    ASSERT_TRUE(writeBytes(path, b));
    const FdpFile::ReadResult read = FdpFile::read(path);
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(read.colour, 16777215);
    EXPECT_TRUE(read.lines == FdpFile::parse(b).lines);   // all 165 values, whole
}

TEST(FdpFile, ValuesTheCodePageCannotHoldAreNamedAndWrittenAsQuestionMarks)
{
    FicheDePerso::Record r;
    r[1] = QString::fromUtf8("Łukasz");
    r[30] = QString::fromUtf8("Ω et ω, Ω");
    const QList<FdpFile::LossyValue> lossy = FdpFile::lossyValues(r);
    ASSERT_EQ(lossy.size(), 2);
    EXPECT_EQ(lossy[0].number, 1);
    EXPECT_EQ(lossy[0].characters, QString::fromUtf8("Ł"));
    EXPECT_EQ(lossy[1].number, 30);
    EXPECT_EQ(lossy[1].characters, QString::fromUtf8("Ωω"));
    EXPECT_TRUE(FdpFile::bytes(r).startsWith("?ukasz\r\n"));
    EXPECT_TRUE(FdpFile::lossyValues(FicheDePerso::Record()).isEmpty());
}

// A sheet file is Windows-1252; one written as UTF-8 by another program reads as UTF-8, not as
// « Ã© », and says so.
TEST(FdpFile, AUtf8FileIsReadAsUtf8)
{
    QByteArray utf8 = NewSheetBytes;
    utf8.replace(0, 2, "Éléonore d'Aquitaine\r\n");
    const FdpFile::ReadResult read = FdpFile::parse(utf8);
    EXPECT_TRUE(read.utf8);
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(read.lines.at(0), "Éléonore d'Aquitaine");
    EXPECT_TRUE(FdpFile::parse("\xEF\xBB\xBF" + utf8).complete());   // with a byte order mark
    EXPECT_EQ(FdpFile::parse("\xEF\xBB\xBF" + utf8).lines.at(0), "Éléonore d'Aquitaine");

    // Windows-1252 text stays Windows-1252, ASCII is both.
    QByteArray latin = NewSheetBytes;
    latin.replace(0, 2, "\xC9l\xE9onore\r\n");
    EXPECT_FALSE(FdpFile::parse(latin).utf8);
    EXPECT_EQ(FdpFile::parse(latin).lines.at(0), "Éléonore");
    EXPECT_FALSE(FdpFile::parse(NewSheetBytes).utf8);
}
