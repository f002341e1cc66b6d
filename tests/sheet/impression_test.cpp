// The printed character sheet, drawn on the recording device: the blank form, the values on it,
// the picture, and the printouts that a printer stops.

#include "sheet/impression.h"

#include "platform/recordingsurface.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using Op = RecordingSurface::Op;
using Drawing = RecordingSurface::Drawing;
using Style = PrinterSurface::LineStyle;

namespace {

constexpr double Tolerance = 1e-6;
const QRgb Red = qRgb(255, 0, 0);

// A sheet whose every text box is empty, in Arial and black.
FicheDePerso::Record emptySheet()
{
    FicheDePerso::Record sheet;
    for (int n = 1; n <= FicheDePerso::TextCount; ++n)
        sheet[n] = QString();
    return sheet;
}

// A sheet whose every text box holds its own text ("v1" ... "v162"), in `font` and red.
FicheDePerso::Record filledSheet(const QString &font = QStringLiteral("Arial"))
{
    FicheDePerso::Record sheet;
    for (int n = 1; n <= FicheDePerso::TextCount; ++n)
        sheet[n] = QStringLiteral("v%1").arg(n);
    sheet[FicheDePerso::FontNameNumber] = font;
    sheet[FicheDePerso::ColourNumber] = QStringLiteral("255");
    return sheet;
}

void print(RecordingSurface &page, const FicheDePerso::Record &sheet, const impression::SheetPicture &picture = {})
{
    EXPECT_EQ(impression::ImprimerFiche(page, sheet, picture), impression::Outcome::Printed);
}

// The width of a text in a font and size, in page units.
double widthIn(const QString &font, double size, const QString &text)
{
    RecordingSurface measure;
    measure.setScale(210, 297);
    measure.setFontName(font);
    measure.setFontSize(size);
    return measure.textWidth(text);
}

double widthOf(const Drawing &text)
{
    return widthIn(text.fontName, text.fontSize, text.text);
}

QString describe(const Drawing &d)
{
    const auto point = [](QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 4).arg(p.y(), 0, 'f', 4); };
    switch (d.op) {
    case Op::Text:
        return QStringLiteral("text \"%1\" at %2, %3 %4pt%5%6")
            .arg(d.text, point(d.at), d.fontName)
            .arg(d.fontSize)
            .arg(d.underline ? QStringLiteral(" underlined") : QString())
            .arg(d.colour == qRgb(0, 0, 0) ? QString() : QStringLiteral(" coloured"));
    case Op::Line:
    case Op::Rectangle:
        return QStringLiteral("%1 %2-%3 width %4%5")
            .arg(d.op == Op::Line ? QStringLiteral("line") : QStringLiteral("rectangle"), point(d.at), point(d.to))
            .arg(d.lineWidth)
            .arg(d.lineStyle == Style::Dotted ? QStringLiteral(" dotted") : QString());
    default:
        return QStringLiteral("other");
    }
}

QStringList described(const QList<Drawing> &drawings)
{
    QStringList all;
    for (const Drawing &d : drawings)
        all.append(describe(d));
    return all;
}

QList<Drawing> select(const RecordingSurface &page, const std::function<bool(const Drawing &)> &keep)
{
    QList<Drawing> found;
    for (const Drawing &d : page.drawings)
        if (keep(d))
            found.append(d);
    return found;
}

bool near(double a, double b)
{
    return std::abs(a - b) < Tolerance;
}

}  // namespace

TEST(Impression, TheFormIsTheSameForEverySheet)
{
    RecordingSurface empty, filled;
    print(empty, emptySheet());
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    print(filled, filledSheet(QStringLiteral("Courier New")), {picture, {2760, 3120}});

    // The form is drawn in black; the values come in the sheet's colour.
    const auto form = [](const Drawing &d) { return d.op != Op::Picture && d.op != Op::EndDocument && d.colour != Red; };
    const QStringList blank = described(select(empty, form));
    EXPECT_EQ(described(select(filled, form)), blank);

    const auto rectangles = [&](int width) {
        return select(empty, [&](const Drawing &d) { return d.op == Op::Rectangle && d.lineWidth == width; });
    };
    // Three column frames, the glory box and the hit points box.
    EXPECT_EQ(described(rectangles(4)),
              QStringList({"rectangle (5.0000, 5.0000)-(85.0000, 296.0000) width 4",
                           "rectangle (85.0000, 5.0000)-(140.0000, 296.0000) width 4",
                           "rectangle (140.0000, 5.0000)-(205.0000, 296.0000) width 4",
                           "rectangle (140.0000, 5.0000)-(205.0000, 20.0000) width 4",
                           "rectangle (175.0000, 85.0000)-(205.0000, 100.0000) width 4"}));
    // 82 check boxes, squares of side 2.
    const QList<Drawing> boxes = rectangles(2);
    EXPECT_EQ(boxes.size(), 82);
    for (const Drawing &box : boxes)
        EXPECT_TRUE(near(box.to.x() - box.at.x(), 2) && near(box.to.y() - box.at.y(), 2)) << describe(box).toStdString();
    EXPECT_EQ(rectangles(1).size(), 0);

    // Three separators across column 3.
    EXPECT_EQ(described(select(empty, [](const Drawing &d) { return d.op == Op::Line && d.lineWidth == 4; })),
              QStringList({"line (140.0000, 85.0000)-(205.0000, 85.0000) width 4",
                           "line (140.0000, 123.0000)-(205.0000, 123.0000) width 4",
                           "line (140.0000, 219.0000)-(205.0000, 219.0000) width 4"}));

    // Twelve headings in 12 points, each with a rule of width 2, four in each column.
    const QList<Drawing> rules = select(empty, [](const Drawing &d) { return d.op == Op::Line && d.lineWidth == 2; });
    ASSERT_EQ(rules.size(), 12);
    int perColumn[3] = {};
    for (const Drawing &rule : rules) {
        EXPECT_EQ(rule.lineStyle, Style::Solid);
        ++perColumn[rule.at.x() < 85 ? 0 : rule.at.x() < 140 ? 1 : 2];
        const QList<Drawing> heading = select(empty, [&](const Drawing &d) {
            return d.op == Op::Text && near(d.at.y() + 4, rule.at.y()) && near(d.at.x() + widthOf(d) + 1, rule.at.x());
        });
        ASSERT_EQ(heading.size(), 1) << describe(rule).toStdString();
        EXPECT_EQ(heading[0].fontSize, 12) << heading[0].text.toStdString();
    }
    EXPECT_EQ(perColumn[0], 4);
    EXPECT_EQ(perColumn[1], 4);
    EXPECT_EQ(perColumn[2], 4);

    // Thirteen trait rows, each with its "/" at x = 46.
    QStringList slashes;
    for (const Drawing &d : select(empty, [](const Drawing &d) { return d.op == Op::Text && d.text == "/"; }))
        slashes.append(QStringLiteral("%1,%2").arg(d.at.x()).arg(d.at.y()));
    QStringList expected;
    for (int k = 0; k < 13; ++k)
        expected.append(QStringLiteral("46,%1").arg(103 + 5 * k));
    EXPECT_EQ(slashes, expected);

    // The title, in the form's font and black.
    const QList<Drawing> title = select(empty, [](const Drawing &d) { return d.text == "PENDRAGON"; });
    ASSERT_EQ(title.size(), 1);
    EXPECT_EQ(describe(title[0]), "text \"PENDRAGON\" at (12.0000, 7.0000), Arial 28pt");
}

TEST(Impression, EveryLeaderStartsOneUnitAfterItsLabelAsPrinted)
{
    RecordingSurface page;
    print(page, emptySheet());
    const QList<Drawing> texts = page.all(Op::Text);

    // Every thin line is either a leader, one unit after the text on its row, or a blank writing
    // line starting at its column's label x.
    int leaders = 0;
    QStringList writingLines;
    for (const Drawing &line : select(page, [](const Drawing &d) { return d.op == Op::Line && d.lineWidth == 1; })) {
        const auto label = std::find_if(texts.begin(), texts.end(), [&](const Drawing &t) {
            return near(t.at.y() + 4, line.at.y()) && near(t.at.x() + widthOf(t) + 1, line.at.x());
        });
        if (label != texts.end()) {
            ++leaders;
            continue;
        }
        writingLines.append(describe(line));
        EXPECT_TRUE(near(line.at.x(), 7) || near(line.at.x(), 87) || near(line.at.x(), 142)) << describe(line).toStdString();
        EXPECT_EQ(line.lineStyle, Style::Dotted) << describe(line).toStdString();
    }
    EXPECT_EQ(writingLines.size(), 4 + 8 + 4 + 3 + 2 + 1 + 6) << writingLines.join('\n').toStdString();
    // 1 + 10 + 2 + 2 + 5 + 1 (column 1), 5 + 4 + 26 + 2 + 3 (column 2), 1 + 2 + 4 + 2 + 2 + 1 + 7 + 10
    // (column 3), the thirteen trait rows and the damage row.
    EXPECT_EQ(leaders, 21 + 40 + 29 + 13 + 1);

    // Where some leaders end, and how they are drawn.
    struct Case {
        const char *label;
        double y;
        double end;
        Style style;
    };
    const Case cases[] = {
        {"Joueur", 22, 83, Style::Dotted},
        {"Haine (Saxons)(3d6)", 206, 76, Style::Dotted},
        {"Inconscience (PdV/4)", 57, 138, Style::Dotted},
        {"Vigilance(5)", 225, 134, Style::Dotted},
        {"Age", 259, 138, Style::Dotted},
        {"Victoires", 212, 173, Style::Dotted},
        {"Meilleur cheval de guerre(#1)", 229, 203, Style::Solid},
        {"Autres chevaux", 258, 203, Style::Solid},
        {"CON", 249, 183, Style::Dotted},
    };
    for (const Case &c : cases) {
        const QList<Drawing> found = select(page, [&](const Drawing &d) {
            return d.op == Op::Line && d.lineWidth == 1 && near(d.at.y(), c.y + 4) && near(d.to.x(), c.end);
        });
        ASSERT_EQ(found.size(), 1) << c.label;
        EXPECT_EQ(found[0].lineStyle, c.style) << c.label;
        const QList<Drawing> label = select(page, [&](const Drawing &d) {
            return d.op == Op::Text && d.text == QString::fromUtf8(c.label) && near(d.at.y(), c.y)
                && near(d.at.x() + widthOf(d) + 1, found[0].at.x());
        });
        EXPECT_EQ(label.size(), 1) << c.label;
    }
}

TEST(Impression, RightHandTraitsAndTheDamageDieAreRightAligned)
{
    RecordingSurface page;
    print(page, emptySheet());
    const QStringList vices = {"Luxurieux", "Paresseux", "Rancunier", "Egoïste", "Trompeur", "Arbitraire", "Cruel",
                               "Fier", "Pragmatique", "Impulsif", "Complaisant", "Méfiant", "Couard"};
    const QStringList virtues = {"Chaste", "Energique*", "Indulgent", "Généreux*", "Sincère", "Juste*",
                                 "Miséricordieux*", "Modeste*", "Pieux", "Réfléchi", "Sobre", "Confiant",
                                 "Valeureux*"};
    const QList<int> underlined = {0, 2, 6, 7, 10};
    for (int k = 0; k < 13; ++k) {
        const double y = 103 + 5 * k;
        const auto onRow = [&](const QString &text) {
            return select(page, [&](const Drawing &d) { return d.op == Op::Text && d.text == text && near(d.at.y(), y); });
        };
        const QList<Drawing> right = onRow(vices[k]), left = onRow(virtues[k]);
        ASSERT_EQ(right.size(), 1) << k;
        ASSERT_EQ(left.size(), 1) << k;
        EXPECT_NEAR(right[0].at.x() + widthOf(right[0]), 75, Tolerance) << k;
        EXPECT_FALSE(right[0].underline) << k;
        EXPECT_NEAR(left[0].at.x(), 15, Tolerance);
        EXPECT_EQ(left[0].underline, underlined.contains(k)) << k;
        EXPECT_EQ(left[0].fontSize, k == 6 ? 9 : 10) << k;

        // The leader runs from 1 unit after the virtue to 1 unit before the vice.
        const QList<Drawing> leader = select(page, [&](const Drawing &d) {
            return d.op == Op::Line && near(d.at.y(), y + 4) && d.at.x() < 46;
        });
        ASSERT_EQ(leader.size(), 1) << k;
        EXPECT_NEAR(leader[0].at.x(), 15 + widthOf(left[0]) + 1, Tolerance) << k;
        EXPECT_NEAR(leader[0].to.x(), right[0].at.x() - 1, Tolerance) << k;
    }

    const QList<Drawing> die = select(page, [](const Drawing &d) { return d.op == Op::Text && d.text == "d6"; });
    ASSERT_EQ(die.size(), 1);
    EXPECT_NEAR(die[0].at.x() + widthOf(die[0]), 138, Tolerance);
    EXPECT_NEAR(die[0].at.y(), 37, Tolerance);
    const QList<Drawing> damage = select(page, [](const Drawing &d) { return d.op == Op::Line && near(d.at.y(), 41); });
    ASSERT_EQ(damage.size(), 1);
    EXPECT_NEAR(damage[0].to.x(), die[0].at.x(), Tolerance);
}

TEST(Impression, ValuesFollowTheirLabelsMeasuredInTheValueFont)
{
    // Where values stand: x is the number plus the width of the measured text in the value font
    // (or of the name printed before it on the row); no text, a fixed x.
    struct Case {
        const char *control;
        double y;
        double x;
        const char *measured;    // "" for a fixed x
        double size = 10;
        const char *after = "";  // the value whose text is measured instead
        double gap = 0;          // after that value, as the rows above keep between label and value
    };
    const Case cases[] = {
        {"Text2", 22, 10, "Joueur"},
        {"Text3(5)", 60, 10, "Rang d'aînesse"},
        {"Text123(6)", 133, 40, ""},
        {"Text7(6)", 133, 48, ""},
        {"Text5", 173, 10, "Trait dirigé"},
        {"Text20(4)", 206, 10, "Haine(Saxons)(3d6)"},
        {"Text6(3)", 226, 7, ""},
        {"Text20(8)", 226, 10, "Amour(Famille)(15)"},
        {"Text86", 244, 11, "Type d'Armure (          points)"},
        {"Text87", 244, 9, "Type d'Armure ("},
        {"Text88(7)", 284, 7, ""},
        {"Text14(3)", 27, 92, "CON(+3)"},
        {"Text14(5)", 37, 90, "Dégâts((FOR+TAI)/6)"},
        {"Text14(10)", 57, 90, "Inconscience(PdV/4)", 8},
        {"Text25(0)", 69, 87, ""},
        {"Text33(6)", 130, 90, "Connaissance des Gens(2)"},
        {"Text33(14)", 170, 90, "Intrigue(0)"},
        {"Text33(17)", 185, 91, "Lecture(                   )(0)"},
        {"Text33(25)", 225, 90, "Vigilance(5)"},
        {"Text33(27)", 235, 87, "", 10, "Text49", 3},
        {"Text104", 285, 87, "", 10, "Text103", 3},
        {"Text100", 274, 90, "Equitation(6)"},
        {"Text13", 10, 160, "", 14},
        {"Text29", 103, 146, "Blessures"},
        {"Text30", 108, 142, ""},
        {"Text70(9)", 195, 142, "", 10, "Text79", 2},
        {"Text32", 212, 177, "Défaites"},
        {"Text105(7)", 249, 186, "DEX"},
        {"Text105(10)", 268, 144, "De l'Ecuyer(#3)"},
        {"Text105(17)", 283, 187, "CON"},
    };

    for (const QString &font : {QStringLiteral("Arial"), QStringLiteral("Courier New")}) {
        FicheDePerso::Record sheet = filledSheet(font);
        sheet[FicheDePerso::numberOf(u"Text49")] = QStringLiteral("Astronomie");
        RecordingSurface page;
        print(page, sheet);
        for (const Case &c : cases) {
            const QString value = sheet[FicheDePerso::numberOf(QString::fromLatin1(c.control))];
            const QList<Drawing> found = select(page, [&](const Drawing &d) { return d.op == Op::Text && d.text == value; });
            ASSERT_EQ(found.size(), 1) << c.control;
            const QString measured = *c.after ? sheet[FicheDePerso::numberOf(QString::fromLatin1(c.after))]
                                              : QString::fromUtf8(c.measured);
            EXPECT_NEAR(found[0].at.x(), c.x + widthIn(font, c.size, measured) + c.gap, Tolerance) << c.control;
            EXPECT_NEAR(found[0].at.y(), c.y, Tolerance) << c.control;
            EXPECT_EQ(found[0].fontSize, c.size) << c.control;
            EXPECT_EQ(found[0].fontName, font) << c.control;
            EXPECT_EQ(found[0].colour, Red) << c.control;
        }
    }

    // A wider font moves the values that follow a label, not those at a fixed place.
    const auto xOf = [](const QString &font, const char *control) {
        FicheDePerso::Record sheet = filledSheet(font);
        RecordingSurface page;
        print(page, sheet);
        const QString value = sheet[FicheDePerso::numberOf(QString::fromLatin1(control))];
        return select(page, [&](const Drawing &d) { return d.op == Op::Text && d.text == value; }).value(0).at.x();
    };
    EXPECT_GT(xOf("Courier New", "Text3(4)"), xOf("Arial", "Text3(4)") + 1);
    EXPECT_GT(xOf("Courier New", "Text105(1)"), xOf("Arial", "Text105(1)") + 1);
    EXPECT_NEAR(xOf("Courier New", "Text88(0)"), xOf("Arial", "Text88(0)"), Tolerance);
}

TEST(Impression, EveryValueButTheSkippedOnesPrintsOnceAndWhole)
{
    FicheDePerso::Record sheet = filledSheet();
    const QString longName = QStringLiteral("Gauvain fils de Lot, ") .repeated(12);
    sheet[FicheDePerso::numberOf(u"Text3(0)")] = longName;
    RecordingSurface page;
    print(page, sheet);
    const QStringList texts = page.texts();

    const QList<int> skipped = {FicheDePerso::numberOf(u"Text28"), FicheDePerso::numberOf(u"Text51"),
                                FicheDePerso::numberOf(u"Text52"), FicheDePerso::numberOf(u"Text53")};
    for (int n = 1; n <= FicheDePerso::TextCount; ++n)
        EXPECT_EQ(texts.count(sheet[n]), skipped.contains(n) ? 0 : 1) << "value " << n;
    // Never cut: the long name runs on past its leader and over the column's frame.
    EXPECT_TRUE(texts.contains(longName));

    // An empty box prints nothing; its leader stays on the form.
    FicheDePerso::Record blank = filledSheet();
    blank[FicheDePerso::numberOf(u"Text2")] = QString();
    RecordingSurface without;
    print(without, blank);
    EXPECT_EQ(without.texts().size(), texts.size() - 1);
    EXPECT_EQ(without.all(Op::Line).size(), page.all(Op::Line).size());
}

TEST(Impression, APlainSheetPrintsItsValuesInArialAndBlack)
{
    FicheDePerso::Record sheet;   // a new sheet: "10" on each virtue, Arial, black
    RecordingSurface page;
    print(page, sheet);
    const QList<Drawing> tens = select(page, [](const Drawing &d) { return d.op == Op::Text && d.text == "10"; });
    ASSERT_EQ(tens.size(), 13);
    for (const Drawing &d : tens) {
        EXPECT_EQ(d.fontName, "Arial");
        EXPECT_EQ(d.colour, qRgb(0, 0, 0));
        EXPECT_NEAR(d.at.x(), 40, Tolerance);
        EXPECT_FALSE(d.underline);
    }
}

TEST(Impression, ThePicturePrintsInItsBoxAndTheDocumentEndsWithoutOne)
{
    QImage picture(184, 208, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    RecordingSurface page;
    print(page, filledSheet(), {picture, {2760, 3120}});
    const QList<Drawing> drawn = page.all(Op::Picture);
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_NEAR(drawn[0].at.x(), 145, Tolerance);
    EXPECT_NEAR(drawn[0].at.y(), 25, Tolerance);
    EXPECT_NEAR(drawn[0].to.x() - drawn[0].at.x(), 48.68, 0.005);
    EXPECT_NEAR(drawn[0].to.y() - drawn[0].at.y(), 55.03, 0.005);
    EXPECT_EQ(drawn[0].pictureSize, QSize(184, 208));

    // No picture: the rest prints, column 3 included, and the document ends all the same.
    RecordingSurface without;
    print(without, filledSheet(), {});
    EXPECT_TRUE(without.all(Op::Picture).isEmpty());
    EXPECT_TRUE(without.texts().contains(QStringLiteral("v%1").arg(FicheDePerso::numberOf(u"Text105(17)"))));
    EXPECT_EQ(without.documents, 1);
    EXPECT_EQ(without.drawings.last().op, Op::EndDocument);

    // A page set up as A4, portrait, one page only.
    EXPECT_TRUE(page.paperA4);
    EXPECT_TRUE(page.portrait);
    EXPECT_EQ(page.documents, 1);
    for (const Drawing &d : page.drawings)
        EXPECT_EQ(d.page, 1);
}

TEST(Impression, APictureFileIsFittedAsTheSheetWindowFitsIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blason.bmp"));
    QImage image(100, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path, "BMP"));

    const impression::SheetPicture picture = impression::loadPicture(path);
    EXPECT_EQ(picture.image.size(), QSize(100, 300));
    // 1500 × 4500 twips loses a tenth while at least 3120 high: 4500, 4050, 3645, 3285 (on the
    // 15-twip grid), then 2955 high; the width in the same passes.
    EXPECT_EQ(picture.boxTwips.height(), 2955);
    EXPECT_LT(picture.boxTwips.width(), 1500);

    EXPECT_TRUE(impression::loadPicture(folder.filePath(QStringLiteral("absent.bmp"))).image.isNull());
    EXPECT_TRUE(impression::loadPicture(QStringLiteral("Label5")).image.isNull());
}

TEST(Impression, APrinterThatFailsStopsOrSpoilsThePrintout)
{
    // A printer that cannot start: nothing is drawn, and the device serves again afterwards.
    RecordingSurface page;
    page.failToStart = QStringLiteral("L'imprimante est hors ligne.");
    EXPECT_EQ(impression::ImprimerFiche(page, filledSheet(), {}), impression::Outcome::NotStarted);
    EXPECT_TRUE(page.drawings.isEmpty());
    EXPECT_EQ(page.documents, 0);
    EXPECT_EQ(page.error(), "L'imprimante est hors ligne.");
    print(page, filledSheet());
    EXPECT_EQ(page.documents, 1);

    // A printer that fails at the end: the page was drawn but not sent.
    RecordingSurface spoilt;
    spoilt.failToFinish = QStringLiteral("Bourrage papier.");
    EXPECT_EQ(impression::ImprimerFiche(spoilt, filledSheet(), {}), impression::Outcome::NotFinished);
    EXPECT_EQ(spoilt.documents, 0);
    EXPECT_EQ(spoilt.error(), "Bourrage papier.");
}
