/*
 * Checks the fixed table of sheet values against a name list rebuilt independently, then the
 * Record defaults and two conversions. Each table entry's number, object name, label, kind and
 * maximum length are compared with expected values, and numberOf is checked as the inverse of
 * objectName. The rest covers the texts a new Record starts with, the colour number's byte order,
 * and how line breaks inside a value are flattened.
 */
#include "sheet/fichedeperso.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace FicheDePerso;

namespace {

// The file order as the sheet file describes it, group by group: runs of array elements and
// runs of single controls numbered in sequence.
struct Group {
    const char *control;   // array name, or prefix of numbered single controls
    // Inclusive bounds: from 0 to 9 yields ten names.
    int from;
    int to;
    bool array;
};

// For example, {"Text3", 0, 9, true} yields Text3(0) to Text3(9), which are values 2 to 11, and
// {"Text", 31, 32, false} yields Text31 and Text32. The groups give 162 text boxes, ending with
// Text7(12).
QStringList expandedOrder()
{
    const Group groups[] = {
        {"Text", 2, 2, false},      {"Text3", 0, 9, true},     {"Text", 31, 32, false},
        {"Text", 13, 13, false},    {"Text123", 0, 12, true},  {"Text", 4, 5, false},
        {"Text20", 0, 4, true},     {"Text6", 0, 3, true},     {"Text20", 5, 8, true},
        {"Text14", 0, 5, true},     {"Text14", 7, 10, true},   {"Text25", 0, 3, true},
        {"Text", 28, 30, false},    {"Text33", 0, 28, true},   {"Text", 48, 53, false},
        {"Text", 68, 69, false},    {"Text70", 0, 9, true},    {"Text", 74, 79, false},
        {"Text", 86, 87, false},    {"Text88", 0, 7, true},    {"Text", 96, 104, false},
        {"Text105", 0, 17, true},   {"Text7", 0, 12, true},
    };
    QStringList names;
    for (const Group &g : groups)
        for (int i = g.from; i <= g.to; ++i)
            names << (g.array ? QStringLiteral("%1(%2)").arg(QLatin1String(g.control)).arg(i)
                              : QLatin1String(g.control) + QString::number(i));
    // Values 163 to 165 follow the text boxes in this order.
    names << QStringLiteral("Label5") << QStringLiteral("Policefiche") << QStringLiteral("couleur");
    return names;
}

}  // namespace

TEST(FicheDePersoTable, HoldsTheValuesInFileOrder)
{
    QStringList names;
    int expectedNumber = 1;
    for (const Field &f : fields()) {
        // Numbers must run 1, 2, 3… with no gap or repeat, so a value's number is also its
        // position in the file.
        EXPECT_EQ(f.number, expectedNumber++) << objectName(f).toStdString();
        names << objectName(f);
    }
    ASSERT_EQ(names.size(), Count);
    const QStringList expected = expandedOrder();
    // names[i] holds value i + 1.
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(names[i], expected[i]) << "value " << i + 1;
}

TEST(FicheDePersoTable, FindsEveryValueByItsObjectName)
{
    QSet<QString> seen;
    for (const Field &f : fields()) {
        // Object names must be unique, or numberOf could not map a name back to a single number.
        EXPECT_FALSE(seen.contains(objectName(f))) << objectName(f).toStdString();
        seen.insert(objectName(f));
        EXPECT_EQ(numberOf(objectName(f)), f.number);
    }
    // Each of these must give 0. Text14(6) falls in the gap between Text14(5) and Text14(10),
    // "Text3" is an array name without an index, "text3(0)" differs only in case, so lookup is
    // case-sensitive, and the empty name matches nothing.
    for (const char *unknown : {"Text14(6)", "Text3", "Text2(0)", "Text1", "Label6", "text3(0)", ""})
        EXPECT_EQ(numberOf(QString::fromLatin1(unknown)), 0) << unknown;
}

TEST(FicheDePersoTable, KnownValuesCarryTheirLabelsAndKinds)
{
    struct Case {
        int number;
        const char *name;
        const char *label;
        Kind kind;
    };
    const Case cases[] = {
        {1, "Text2", "", Kind::TextBox},
        {7, "Text3(5)", "Rang d'aînesse", Kind::TextBox},
        {27, "Text123(12)", "Valeureux", Kind::TextBox},
        {49, "Text14(7)", "Rythme de guérison", Kind::TextBox},
        {57, "Text28", "", Kind::TextBox},
        {65, "Text33(5)", "Connaissance des fées", Kind::TextBox},
        {142, "Text105(10)", "De l'ecuyer(\"3)", Kind::TextBox},
        {150, "Text7(0)", "Luxurieux", Kind::TextBox},
        {162, "Text7(12)", "Couard", Kind::TextBox},
        {163, "Label5", "", Kind::PicturePath},
        {164, "Policefiche", "", Kind::FontName},
        {165, "couleur", "", Kind::Colour},
    };
    for (const Case &c : cases) {
        const Field &f = field(c.number);
        EXPECT_EQ(objectName(f), QLatin1String(c.name));
        EXPECT_EQ(label(f), QString::fromUtf8(c.label)) << c.name;
        EXPECT_EQ(f.kind, c.kind) << c.name;
    }
    // Every number up to TextCount is a text box, not only the sampled ones.
    for (int n = 1; n <= TextCount; ++n)
        EXPECT_EQ(field(n).kind, Kind::TextBox) << n;
}

TEST(FicheDePersoTable, OnlyTheNumberBoxesHaveAMaximumLength)
{
    // Numbers absent from this map are expected to have maxLength 0; expected.value supplies that
    // default.
    QMap<int, int> expected{{7, 2}, {11, 2}, {12, 4}, {13, 4}, {114, 2}, {124, 3}};
    for (int n = 15; n <= 27; ++n)
        expected[n] = 2;   // virtues
    for (int n : {30, 31, 32, 33, 34, 39, 40, 41, 42})
        expected[n] = 2;   // passions
    for (int n = 150; n <= 162; ++n)
        expected[n] = 2;   // vices
    for (const Field &f : fields())
        EXPECT_EQ(f.maxLength, expected.value(f.number, 0)) << objectName(f).toStdString();
}

TEST(FicheDePersoRecord, NewRecordHoldsTheInitialTexts)
{
    const Record r;
    for (int n = 1; n <= Count; ++n) {
        QString expected;
        // Values 15 to 27 are the thirteen virtues, which start at "10". The picture path starts
        // as "Label5", the font as "Arial" and the colour as "0". Every other value is empty.
        if (n >= 15 && n <= 27)
            expected = QStringLiteral("10");
        else if (n == 163)
            expected = QStringLiteral("Label5");
        else if (n == 164)
            expected = QStringLiteral("Arial");
        else if (n == 165)
            expected = QStringLiteral("0");
        EXPECT_EQ(r[n], expected) << "value " << n;
    }
}

TEST(FicheDePersoRecord, ColourNumberPutsRedInTheLowByte)
{
    struct Case {
        QColor colour;
        int number;
    };
    // The number is red + 256 × green + 65536 × blue. For (0x12, 0x34, 0x56) that gives 0x56 ×
    // 65536 + 0x34 × 256 + 0x12 = 0x563412.
    const Case cases[] = {
        {QColor(0, 0, 0), 0},
        {QColor(255, 0, 0), 255},
        {QColor(0, 255, 0), 65280},
        {QColor(0, 0, 255), 16711680},
        {QColor(0x12, 0x34, 0x56), 0x563412},
        {QColor(255, 255, 255), 16777215},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(colourNumber(c.colour), c.number) << c.colour.name().toStdString();
        EXPECT_EQ(colourFromNumber(c.number), c.colour) << c.number;
    }
}

TEST(FicheDePersoRecord, LineBreakRunsBecomeOneSpace)
{
    // Each unbroken run of CR and LF becomes one space, so "a\r\n \r\nb" becomes "a", a space, the
    // kept space, another space, "b". Leading and trailing blanks are kept, and a trailing break
    // leaves a trailing space.
    const std::pair<const char *, const char *> cases[] = {
        {"Gauvain", "Gauvain"},
        {"", ""},
        {"a\r\nb", "a b"},
        {"a\rb", "a b"},
        {"a\n\n\r\nb", "a b"},
        {"a\r\n \r\nb", "a   b"},
        {"ligne\r\n", "ligne "},
        {"\n", " "},
        {"  blancs  ", "  blancs  "},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(withoutLineBreaks(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
