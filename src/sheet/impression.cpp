#include "sheet/impression.h"

#include "platform/picturefile.h"

#include "sheet/picturefit.h"

#include <QStringList>

#include <algorithm>
#include <span>

namespace impression {

namespace {

// The page: a scale of 210 × 297 units over the printable area; rows follow each other every 5.
constexpr double PageWidth = 210;
constexpr double PageHeight = 297;
constexpr double RowStep = 5;
constexpr double LineDrop = 4;   // a leader, rule or writing line lies 4 units under its row's top

const QString FormFont = QStringLiteral("Arial");
constexpr double LabelSize = 10;
constexpr double HeadingSize = 12;

// Line widths in printer dots.
constexpr int Thin = 1;     // leaders and writing lines
constexpr int Medium = 2;   // heading rules and check boxes
constexpr int Thick = 4;    // frames and separators
constexpr double CheckBoxSide = 2;

// The blank between the parentheses of the Jouer, Lecture and Religion skills, left for writing.
#define SKILL_BLANK "                   "

// ---------------------------------------------------------------------------------------------
// The form

enum class Kind {
    Outline,     // rectangle outline of width 4 from (x, y) to (end, bottom)
    Separator,   // solid line of width 4 from (x, y) to (end, y)
    Title,       // a text alone
    Label,       // a text, then a dotted leader from 1 unit after it to x = end
    SolidLabel,  // the same with a solid leader
    Heading,     // a text, then a solid rule of width 2 from 1 unit after it to x = end
    Damage,      // a label, "d6" ending at x = end, and a dotted leader between the two
    Blank,       // a dotted writing line from x to end
    CheckBox,    // a square of side 2, outline of width 2, its top-left corner at (x, y)
    Traits,      // the thirteen rows of opposed traits
};

// One line of the form's tables. A text "a|b|c" gives one row per part, 5 units apart; `count`
// sets the number of rows instead (the last part, or the whole text, repeats).
struct Row {
    Kind kind;
    double x = 0;
    double y = 0;
    double end = 0;
    double bottom = 0;
    double size = LabelSize;
    const char *text = "";
    int count = 0;
};

constexpr Row Column1[] = {
    {.kind = Kind::Outline, .x = 5, .y = 5, .end = 85, .bottom = 296},
    {.kind = Kind::Title, .x = 12, .y = 7, .size = 28, .text = "PENDRAGON"},
    {.kind = Kind::Label, .x = 7, .y = 22, .end = 83, .text = "Joueur"},
    {.kind = Kind::Heading, .x = 7, .y = 30, .end = 83, .size = HeadingSize, .text = "Données Personnelles"},
    {.kind = Kind::Label, .x = 7, .y = 35, .end = 83,
     .text = "Nom|Pays|Culture|Religion|Nom du père|Rang d'aînesse|Seigneur-Lige|Classe Actuelle|"
             "Foyer Actuel|Age"},
    {.kind = Kind::Heading, .x = 7, .y = 88, .end = 83, .size = HeadingSize, .text = "Traits de Personnalité"},
    {.kind = Kind::Label, .x = 7, .y = 93, .end = 83, .text = "Bonus de Courtoisie (*)|Bonus Religieux ( _ )"},
    {.kind = Kind::Traits},
    {.kind = Kind::Label, .x = 7, .y = 168, .end = 83, .text = "Trait Dirigé", .count = 2},
    {.kind = Kind::Heading, .x = 7, .y = 181, .end = 83, .size = HeadingSize, .text = "Passions"},
    {.kind = Kind::Label, .x = 7, .y = 186, .end = 76,
     .text = "Loyauté (Seigneur)(15)|Amour (Famille)(15)|Hospitalité(15)|Honneur(15)|Haine (Saxons)(3d6)"},
    {.kind = Kind::Blank, .x = 7, .y = 215, .end = 77, .count = 4},
    {.kind = Kind::Heading, .x = 7, .y = 239, .end = 82, .size = HeadingSize, .text = "Equipement Transporté"},
    {.kind = Kind::Label, .x = 7, .y = 244, .end = 83, .text = "Type d'Armure (          points)"},
    {.kind = Kind::Blank, .x = 7, .y = 253, .end = 83, .count = 8},
    // Two on each trait row, one on each passion row.
    {.kind = Kind::CheckBox, .x = 10, .y = 104, .count = 13},
    {.kind = Kind::CheckBox, .x = 78, .y = 104, .count = 13},
    {.kind = Kind::CheckBox, .x = 78, .y = 187, .count = 5},
    {.kind = Kind::CheckBox, .x = 78, .y = 213, .count = 4},
};

constexpr Row Column2[] = {
    {.kind = Kind::Outline, .x = 85, .y = 5, .end = 140, .bottom = 296},
    {.kind = Kind::Heading, .x = 87, .y = 7, .end = 138, .size = HeadingSize, .text = "Caractéristiques"},
    {.kind = Kind::Label, .x = 87, .y = 12, .end = 138, .text = "TAI|DEX|FOR|CON (+3)|APP"},
    {.kind = Kind::Damage, .x = 87, .y = 37, .end = 138, .text = "Dégâts((FOR+TAI)/6)"},
    {.kind = Kind::Label, .x = 87, .y = 42, .end = 138, .size = 8,
     .text = "Rythme Guérison ((FOR+CON)/10)|Vitesse ((FOR+DEX)/10)|Points de Vie Totaux (TAI+CON)|"
             "Inconscience (PdV/4)"},
    {.kind = Kind::Heading, .x = 87, .y = 64, .end = 138, .size = HeadingSize, .text = "Signes Particuliers"},
    {.kind = Kind::Blank, .x = 87, .y = 73, .end = 138, .count = 4},
    {.kind = Kind::Heading, .x = 87, .y = 95, .end = 138, .size = HeadingSize, .text = "Compétences"},
    {.kind = Kind::Label, .x = 87, .y = 100, .end = 134,
     .text = "Canotage(1)|Chant(2)|Chasse(2)|Chirurgie(0)|Composition(0)"},
    {.kind = Kind::Label, .x = 87, .y = 125, .end = 134, .size = 9,
     .text = "Connaissance des Fées(1)|Connaissance des Gens(2)"},
    {.kind = Kind::Label, .x = 87, .y = 135, .end = 134,
     .text = "Courtoisie(3)|Danse(2)|Eloquence(3)|Fauconnerie(3)|Gestion(2)|Héraldique(3)|Industrie(0)|"
             "Intrigue(3)|Jeu(3)|Jouer(" SKILL_BLANK ")(3)|Lecture(" SKILL_BLANK ")(0)|Natation(2)|"
             "Premiers Soins(10)|Reconnaître(3)|Religion (" SKILL_BLANK ")(2)|Romance(2)|Séduction(3)|"
             "Tournois(5)|Vigilance(5)"},
    {.kind = Kind::Blank, .x = 87, .y = 234, .end = 134, .count = 3},
    {.kind = Kind::Heading, .x = 87, .y = 249, .end = 138, .size = HeadingSize, .text = "Ecuyer"},
    {.kind = Kind::Label, .x = 87, .y = 254, .end = 138, .text = "Nom|Age"},
    {.kind = Kind::Label, .x = 87, .y = 264, .end = 134, .text = "Premiers Soins(6)|Bataille(1)|Equitation(6)"},
    {.kind = Kind::Blank, .x = 87, .y = 284, .end = 135, .count = 2},
    // One on each skill row and blank skill line, on the squire's skills and blank lines.
    {.kind = Kind::CheckBox, .x = 136, .y = 102, .count = 26},
    {.kind = Kind::CheckBox, .x = 136, .y = 232, .count = 3},
    {.kind = Kind::CheckBox, .x = 136, .y = 265, .count = 3},
    {.kind = Kind::CheckBox, .x = 136, .y = 282, .count = 2},
};

constexpr Row Column3[] = {
    {.kind = Kind::Outline, .x = 140, .y = 5, .end = 205, .bottom = 296},
    {.kind = Kind::Outline, .x = 140, .y = 5, .end = 205, .bottom = 20},   // glory
    {.kind = Kind::Title, .x = 142, .y = 7, .size = 14, .text = "Gloire"},
    // The picture goes between y = 20 and y = 85.
    {.kind = Kind::Separator, .x = 140, .y = 85, .end = 205},
    {.kind = Kind::Outline, .x = 175, .y = 85, .end = 205, .bottom = 100},  // current hit points
    {.kind = Kind::Title, .x = 142, .y = 87, .size = HeadingSize, .text = "Points de Vie|Actuels"},
    {.kind = Kind::Label, .x = 142, .y = 103, .end = 203, .text = "Blessures"},
    {.kind = Kind::Blank, .x = 142, .y = 112, .end = 203},
    {.kind = Kind::CheckBox, .x = 142, .y = 117},
    {.kind = Kind::Title, .x = 146, .y = 116, .text = "Chirurgie Nécessaire"},
    {.kind = Kind::Separator, .x = 140, .y = 123, .end = 205},
    {.kind = Kind::Heading, .x = 142, .y = 128, .end = 203, .size = HeadingSize, .text = "Compétences de combat"},
    {.kind = Kind::Label, .x = 142, .y = 133, .end = 200, .text = "Bataille(10)|Equitation(10)"},
    {.kind = Kind::Heading, .x = 142, .y = 144, .end = 203, .size = HeadingSize, .text = "Compétences d'armes"},
    {.kind = Kind::Label, .x = 142, .y = 149, .end = 200,
     .text = "Epée(10)|Lance(10)|Lance de fantassin(6)|Dague(5)"},
    {.kind = Kind::Blank, .x = 142, .y = 174, .end = 200, .count = 6},
    // On the combat skills, the named weapons and the blank weapon lines.
    {.kind = Kind::CheckBox, .x = 201, .y = 135, .count = 2},
    {.kind = Kind::CheckBox, .x = 201, .y = 151, .count = 4},
    {.kind = Kind::CheckBox, .x = 201, .y = 172, .count = 6},
    {.kind = Kind::Heading, .x = 142, .y = 206, .end = 203, .size = HeadingSize, .text = "Score en Joute"},
    {.kind = Kind::Label, .x = 142, .y = 212, .end = 173, .text = "Victoires"},
    {.kind = Kind::Label, .x = 175, .y = 212, .end = 203, .text = "Défaites"},
    {.kind = Kind::Separator, .x = 140, .y = 219, .end = 205},
    {.kind = Kind::Heading, .x = 142, .y = 224, .end = 203, .size = HeadingSize, .text = "Chevaux"},
    {.kind = Kind::SolidLabel, .x = 142, .y = 229, .end = 203, .text = "Meilleur cheval de guerre(#1)"},
    {.kind = Kind::Label, .x = 142, .y = 234, .end = 203, .text = "Type"},
    {.kind = Kind::Label, .x = 142, .y = 239, .end = 163, .text = "Dégâts|Armure|TAI"},
    {.kind = Kind::Label, .x = 164, .y = 239, .end = 203, .text = "Mouvement|PV"},
    {.kind = Kind::Label, .x = 164, .y = 249, .end = 183, .text = "CON"},
    {.kind = Kind::Label, .x = 184, .y = 249, .end = 203, .text = "DEX"},
    {.kind = Kind::SolidLabel, .x = 142, .y = 258, .end = 203, .text = "Autres chevaux"},
    {.kind = Kind::Label, .x = 142, .y = 263, .end = 184, .text = "De monte(#2)|De l'Ecuyer(#3)|(#4)|(#5)|(#6)"},
    {.kind = Kind::Label, .x = 185, .y = 263, .end = 203, .text = "CON", .count = 5},
};

// The rows of opposed traits, from y = 103: the virtue on the left (starred ones carry the
// courtesy bonus, underlined ones the religious bonus), the opposed vice right-aligned.
struct TraitRow {
    const char *left;
    bool underlined;
    const char *right;
    double leftSize = LabelSize;
};

constexpr TraitRow TraitRows[] = {
    {"Chaste", true, "Luxurieux"},
    {"Energique*", false, "Paresseux"},
    {"Indulgent", true, "Rancunier"},
    {"Généreux*", false, "Egoïste"},
    {"Sincère", false, "Trompeur"},
    {"Juste*", false, "Arbitraire"},
    {"Miséricordieux*", true, "Cruel", 9},
    {"Modeste*", true, "Fier"},
    {"Pieux", false, "Pragmatique"},
    {"Réfléchi", false, "Impulsif"},
    {"Sobre", true, "Complaisant"},
    {"Confiant", false, "Méfiant"},
    {"Valeureux*", false, "Couard"},
};
constexpr double TraitTop = 103;
constexpr double TraitLeftX = 15;
constexpr double TraitSlashX = 46;
constexpr double TraitRightEnd = 75;

const QString DamageDie = QStringLiteral("d6");

// The rows of a table line: its text's parts, or `count` rows repeating the last part.
QStringList rowTexts(const char *text, int count)
{
    QStringList parts = QString::fromUtf8(text).split(QLatin1Char('|'));
    if (count > 0) {
        parts.resize(std::min<qsizetype>(parts.size(), count));
        while (parts.size() < count)
            parts.append(parts.constLast());
    }
    return parts;
}

// The form's texts are in Arial; every text sets its own size and underlining.
double printFormText(PrinterSurface &page, double x, double y, const QString &text, double size,
                     bool underline = false)
{
    page.setFontName(FormFont);
    page.setFontSize(size);
    page.setFontUnderline(underline);
    page.setCurrentPoint(x, y);
    page.printText(text, false);
    return page.textWidth(text);
}

void drawLine(PrinterSurface &page, double x1, double x2, double y, int width, PrinterSurface::LineStyle style)
{
    page.setLineWidth(width);
    page.setLineStyle(style);
    page.drawLine({x1, y}, {x2, y});
}

void drawDotted(PrinterSurface &page, double x1, double x2, double y)
{
    drawLine(page, x1, x2, y, Thin, PrinterSurface::LineStyle::Dotted);
}

void drawOutline(PrinterSurface &page, QPointF corner, QPointF opposite, int width)
{
    page.setLineWidth(width);
    page.setLineStyle(PrinterSurface::LineStyle::Solid);
    page.drawRectangle(corner, opposite);
}

void drawTraits(PrinterSurface &page)
{
    double y = TraitTop;
    for (const TraitRow &row : TraitRows) {
        const QString right = QString::fromUtf8(row.right);
        const double leftEnd = TraitLeftX
            + printFormText(page, TraitLeftX, y, QString::fromUtf8(row.left), row.leftSize, row.underlined);
        page.setFontSize(LabelSize);
        page.setFontUnderline(false);
        const double rightX = TraitRightEnd - page.textWidth(right);
        printFormText(page, rightX, y, right, LabelSize);
        printFormText(page, TraitSlashX, y, QStringLiteral("/"), LabelSize);
        drawDotted(page, leftEnd + 1, rightX - 1, y + LineDrop);
        y += RowStep;
    }
}

void drawRow(PrinterSurface &page, const Row &row, const QString &text, double y)
{
    using Style = PrinterSurface::LineStyle;
    switch (row.kind) {
    case Kind::Outline:
        drawOutline(page, {row.x, y}, {row.end, row.bottom}, Thick);
        break;
    case Kind::Separator:
        drawLine(page, row.x, row.end, y, Thick, Style::Solid);
        break;
    case Kind::Title:
        printFormText(page, row.x, y, text, row.size);
        break;
    case Kind::Label:
    case Kind::SolidLabel:
    case Kind::Heading: {
        const double after = row.x + printFormText(page, row.x, y, text, row.size) + 1;
        const int width = row.kind == Kind::Heading ? Medium : Thin;
        const Style style = row.kind == Kind::Label ? Style::Dotted : Style::Solid;
        drawLine(page, after, row.end, y + LineDrop, width, style);
        break;
    }
    case Kind::Damage: {
        const double after = row.x + printFormText(page, row.x, y, text, row.size) + 1;
        page.setFontSize(row.size);
        const double dieX = row.end - page.textWidth(DamageDie);
        printFormText(page, dieX, y, DamageDie, row.size);
        drawDotted(page, after, dieX, y + LineDrop);
        break;
    }
    case Kind::Blank:
        drawDotted(page, row.x, row.end, y);
        break;
    case Kind::CheckBox:
        drawOutline(page, {row.x, y}, {row.x + CheckBoxSide, y + CheckBoxSide}, Medium);
        break;
    case Kind::Traits:
        drawTraits(page);
        break;
    }
}

void drawColumn(PrinterSurface &page, std::span<const Row> rows)
{
    for (const Row &row : rows) {
        double y = row.y;
        for (const QString &text : rowTexts(row.text, row.count)) {
            drawRow(page, row, text, y);
            y += RowStep;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The values

// `count` values, the first held by `first` and the others following it in the sheet's order,
// one a row 5 units apart from y. Each is printed at x plus the width, in the value font, of the
// row's part of `measured` ("a|b|c"; a single part serves every row), or of the value that
// `after` and the values following it hold on the same rows (a name printed just before), then
// `gap` units: a value printed after a name keeps the distance the printed rows above it keep
// between their label and their value, so that « Orientation » and « 4 » do not run together.
struct ValueRows {
    const char *first;
    int count = 1;
    double y = 0;
    double x = 0;
    const char *measured = "";
    double size = LabelSize;
    const char *after = nullptr;
    double gap = 0;
};

constexpr ValueRows ValuesColumn1[] = {
    {"Text2", 1, 22, 10, "Joueur"},
    {"Text3(0)", 10, 35, 10,
     "Nom|Pays|Culture|Religion|Nom du père|Rang d'aînesse|Seigneur-Lige|Classe Actuelle|Foyer Actuel|Age"},
    {"Text123(0)", 13, 103, 40},   // virtues, left of the "/"
    {"Text7(0)", 13, 103, 48},     // vices, right of it
    {"Text4", 2, 168, 10, "Trait dirigé"},
    {"Text20(0)", 5, 186, 10,
     "Loyauté(seigneur)(15)|Amour(Famille)(15)|Hospitalité(15)|Honneur(15)|Haine(Saxons)(3d6)"},
    {"Text6(0)", 4, 211, 7},                           // names of further passions
    {"Text20(5)", 4, 211, 10, "Amour(Famille)(15)"},   // and their values, in one column
    {"Text86", 1, 244, 11, "Type d'Armure (          points)"},
    {"Text87", 1, 244, 9, "Type d'Armure ("},          // inside the label's parentheses
    {"Text88(0)", 8, 249, 7},
};

constexpr ValueRows ValuesColumn2[] = {
    {"Text14(0)", 3, 12, 90, "TAI|DEX|FOR"},
    {"Text14(3)", 1, 27, 92, "CON(+3)"},
    {"Text14(4)", 1, 32, 90, "APP"},
    {"Text14(5)", 1, 37, 90, "Dégâts((FOR+TAI)/6)"},
    {"Text14(7)", 4, 42, 90,
     "Rythme Guérison((FOR+CON)/10)|Vitesse(FOR+DEX)/10)|Points de Vie Totaux(TAI+CON)|Inconscience(PdV/4)", 8},
    {"Text25(0)", 4, 69, 87},
    {"Text33(0)", 14, 100, 90,
     "Canotage(1)|Chant(2)|Chasse(2)|Chirurgie(0)|Composition(0)|Connaissance des Fées(1)|"
     "Connaissance des Gens(2)|Courtoisie(3)|Danse(2)|Eloquence(3)|Fauconnerie(3)|Gestion(2)|"
     "Héraldique(3)|Industrie(0)"},
    {"Text33(14)", 2, 170, 90, "Intrigue(0)|Jeu(3)"},
    {"Text33(16)", 2, 180, 91, "Jouer(" SKILL_BLANK ")(3)|Lecture(" SKILL_BLANK ")(0)"},
    {"Text33(18)", 1, 190, 90, "Natation(2)"},
    {"Text33(19)", 1, 195, 91, "Premiers Soins(10)"},
    {"Text33(20)", 1, 200, 90, "Reconnaître(3)"},
    {"Text33(21)", 1, 205, 91, "Religion (" SKILL_BLANK ")(2)"},
    {"Text33(22)", 4, 210, 90, "Romance(2)|Séduction(3)|Tournois(5)|Vigilance(5)"},
    {"Text48", 3, 230, 87},                                   // names of further skills
    {.first = "Text33(26)", .count = 3, .y = 230, .x = 87, .after = "Text48", .gap = 3},
    {"Text96", 2, 254, 90, "Nom|Age"},
    {"Text98", 3, 264, 90, "Premiers Soins(6)|Bataille(1)|Equitation(6)"},
    {"Text101", 1, 280, 87},
    {.first = "Text102", .y = 280, .x = 87, .after = "Text101", .gap = 3},
    {"Text103", 1, 285, 87},
    {.first = "Text104", .y = 285, .x = 87, .after = "Text103", .gap = 3},
};

constexpr ValueRows ValueGlory[] = {
    {.first = "Text13", .y = 10, .x = 160, .size = 14},
};

constexpr ValueRows ValuesColumn3[] = {
    {"Text29", 1, 103, 146, "Blessures"},
    {"Text30", 1, 108, 142},
    {"Text68", 2, 133, 144, "Bataille(10)|Equitation(10)"},
    {"Text70(0)", 4, 149, 144, "Epée(10)|Lance(10)|Lance de fantassin(6)|Dague(5)"},
    {"Text74", 6, 170, 142},                                  // names of further weapons
    {.first = "Text70(4)", .count = 6, .y = 170, .x = 142, .after = "Text74", .gap = 2},
    {"Text31", 1, 212, 144, "Victoires"},
    {"Text32", 1, 212, 177, "Défaites"},
    {"Text105(0)", 1, 234, 144, "Type"},
    {"Text105(1)", 1, 239, 144, "Dégâts"},
    {"Text105(2)", 1, 239, 166, "Mouvement"},
    {"Text105(3)", 1, 244, 144, "Armure"},
    {"Text105(4)", 1, 244, 166, "PV"},
    {"Text105(5)", 1, 249, 144, "TAI"},
    {"Text105(6)", 1, 249, 166, "CON"},
    {"Text105(7)", 1, 249, 186, "DEX"},
    {"Text105(8)", 1, 263, 144, "De monte(#2)"},
    {"Text105(9)", 1, 263, 187, "CON"},
    {"Text105(10)", 1, 268, 144, "De l'Ecuyer(#3)"},
    {"Text105(11)", 1, 268, 187, "CON"},
    {"Text105(12)", 1, 273, 144, "(#4)"},
    {"Text105(13)", 1, 273, 187, "CON"},
    {"Text105(14)", 1, 278, 144, "(#5)"},
    {"Text105(15)", 1, 278, 187, "CON"},
    {"Text105(16)", 1, 283, 144, "(#6)"},
    {"Text105(17)", 1, 283, 187, "CON"},
};

int numberOf(const char *control)
{
    return FicheDePerso::numberOf(QString::fromLatin1(control));
}

void printValues(PrinterSurface &page, const FicheDePerso::Record &sheet, std::span<const ValueRows> table)
{
    for (const ValueRows &rows : table) {
        const int first = numberOf(rows.first);
        const QStringList measured = rowTexts(rows.measured, rows.count);
        for (int i = 0; i < rows.count; ++i) {
            const QString &value = sheet[first + i];
            if (value.isEmpty())
                continue;   // an empty box prints nothing; its leader stays bare
            page.setFontSize(rows.size);
            double x = rows.x;
            if (rows.after)
                x += page.textWidth(sheet[numberOf(rows.after) + i]) + rows.gap;
            else
                x += page.textWidth(measured.at(i));
            page.setCurrentPoint(x, rows.y + i * RowStep);
            page.printText(value, false);
        }
    }
    page.setFontSize(LabelSize);
}

QRgb inkOf(const FicheDePerso::Record &sheet)
{
    bool ok = false;
    const int number = sheet[FicheDePerso::ColourNumber].trimmed().toInt(&ok);
    return FicheDePerso::colourFromNumber(ok ? number : 0).rgb();
}

}  // namespace

SheetPicture loadPicture(const QString &path, QString *why)
{
    constexpr double TwipsPerPixel = 15;
    SheetPicture picture;
    PictureFile::ReadResult read = PictureFile::read(path);
    if (why)
        *why = read.error;
    picture.image = std::move(read.image);
    if (picture.image.isNull())
        return {};
    picture.boxTwips = PictureFit::AjusterImage(QSizeF(picture.image.size()) * TwipsPerPixel, TwipsPerPixel);
    return picture;
}

QRectF pictureRectangle(QSizeF boxTwips)
{
    constexpr double TwipsPerMillimetre = 567.0 / 10;
    return QRectF(145, 25, boxTwips.width() / TwipsPerMillimetre, boxTwips.height() / TwipsPerMillimetre);
}

Outcome ImprimerFiche(PrinterSurface &page, const FicheDePerso::Record &sheet, const SheetPicture &picture)
{
    const QString earlierError = page.error();
    page.setPaperA4();
    page.setPortrait();
    page.setUnitMillimetres();
    page.printText(QString(), true);   // opens the document and its page
    if (page.error() != earlierError) {
        // No printer to draw on: nothing more is drawn, and ending the empty document readies
        // the device for the next one.
        page.endDocument();
        return Outcome::NotStarted;
    }
    page.setFontName(FormFont);
    page.setFontSize(LabelSize);
    page.setFontBold(false);
    page.setFontItalic(false);
    page.setScale(PageWidth, PageHeight);
    dessinerFormulaire(page);
    return ImprimerValeurs(page, sheet, picture) ? Outcome::Printed : Outcome::NotFinished;
}

void dessinerFormulaire(PrinterSurface &page)
{
    drawColumn(page, Column1);
    drawColumn(page, Column2);
    drawColumn(page, Column3);
}

bool ImprimerValeurs(PrinterSurface &page, const FicheDePerso::Record &sheet, const SheetPicture &picture)
{
    page.setTextColour(inkOf(sheet));
    page.setFontName(sheet[FicheDePerso::FontNameNumber]);
    page.setFontSize(LabelSize);
    page.setFontUnderline(false);
    printValues(page, sheet, ValuesColumn1);
    printValues(page, sheet, ValuesColumn2);
    printValues(page, sheet, ValueGlory);

    const QRectF area = pictureRectangle(picture.boxTwips);
    if (!picture.image.isNull() && !area.isEmpty())
        page.drawPicture(picture.image, area.topLeft(), area.bottomRight());

    printValues(page, sheet, ValuesColumn3);
    return page.endDocument();
}

}  // namespace impression
