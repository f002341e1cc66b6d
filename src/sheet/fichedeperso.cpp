/*
 * Describes the 165 values of a character sheet, in file order, and the helpers that turn between
 * a value's number (1 to 165), its on-screen control name and its label. The one table of rows
 * drives every lookup, so a row's number is its position in the file and in a Record, and changing
 * a row shifts what a file's line means. The file also converts the ink colour between a QColor
 * and its stored number, lists where a sheet's picture may be found, and computes the five
 * physical values that follow from size, dexterity, strength and constitution.
 */
#include "sheet/fichedeperso.h"

#include "platform/numbers.h"
#include "platform/textfile.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>

#include <QHash>
#include <QRegularExpression>

namespace FicheDePerso {

namespace {

// Shorthand for the kind shared by the 162 text-box rows, so that those rows stay short.
constexpr Kind Box = Kind::TextBox;

// One row per value, in file order. Columns: number, control, index (-1: single control),
// label on screen, initial text, maximum length (0: none), kind.
constexpr std::array<Field, Count> Fields = {{
    // Tab "Données perso"
    {1, "Text2", -1, "", "", 0, Box},  // the player's name
    {2, "Text3", 0, "Nom", "", 0, Box},
    {3, "Text3", 1, "Pays", "", 0, Box},
    {4, "Text3", 2, "Culture", "", 0, Box},
    {5, "Text3", 3, "Religion", "", 0, Box},
    {6, "Text3", 4, "Nom du père", "", 0, Box},
    {7, "Text3", 5, "Rang d'aînesse", "", 2, Box},
    {8, "Text3", 6, "Seigneur-Lige", "", 0, Box},
    {9, "Text3", 7, "Classe Actuelle", "", 0, Box},
    {10, "Text3", 8, "Foyer Actuel", "", 0, Box},
    {11, "Text3", 9, "Age", "", 2, Box},
    {12, "Text31", -1, "Victoires", "", 4, Box},
    {13, "Text32", -1, "Défaites", "", 4, Box},
    {14, "Text13", -1, "", "", 0, Box},  // glory

    // Tab "Caractère": the virtues (their opposed vices are values 150..162)
    {15, "Text123", 0, "Chaste", "10", 2, Box},
    {16, "Text123", 1, "Energique", "10", 2, Box},
    {17, "Text123", 2, "Indulgent", "10", 2, Box},
    {18, "Text123", 3, "Généreux", "10", 2, Box},
    {19, "Text123", 4, "Sincère", "10", 2, Box},
    {20, "Text123", 5, "Juste", "10", 2, Box},
    {21, "Text123", 6, "Miséricordieux", "10", 2, Box},
    {22, "Text123", 7, "Modeste", "10", 2, Box},
    {23, "Text123", 8, "Pieux", "10", 2, Box},
    {24, "Text123", 9, "Réfléchi", "10", 2, Box},
    {25, "Text123", 10, "Sobre", "10", 2, Box},
    {26, "Text123", 11, "Confiant", "10", 2, Box},
    {27, "Text123", 12, "Valeureux", "10", 2, Box},
    {28, "Text4", -1, "Trait dirigé", "", 0, Box},
    {29, "Text5", -1, "Trait dirigé", "", 0, Box},

    // Passions: five named ones, then four named by the user (names 35..38, values 39..42)
    {30, "Text20", 0, "Loyauté (seigneur)", "", 2, Box},
    {31, "Text20", 1, "Amour (famille)", "", 2, Box},
    {32, "Text20", 2, "Hospitalité", "", 2, Box},
    {33, "Text20", 3, "Honneur", "", 2, Box},
    {34, "Text20", 4, "Haine (saxon)", "", 2, Box},
    {35, "Text6", 0, "", "", 0, Box},
    {36, "Text6", 1, "", "", 0, Box},
    {37, "Text6", 2, "", "", 0, Box},
    {38, "Text6", 3, "", "", 0, Box},
    {39, "Text20", 5, "", "", 2, Box},
    {40, "Text20", 6, "", "", 2, Box},
    {41, "Text20", 7, "", "", 2, Box},
    {42, "Text20", 8, "", "", 2, Box},

    // Tab "Physique" (there is no Text14(6))
    {43, "Text14", 0, "Taille", "", 0, Box},
    {44, "Text14", 1, "Dextérité", "", 0, Box},
    {45, "Text14", 2, "Force", "", 0, Box},
    {46, "Text14", 3, "Constitution", "", 0, Box},
    {47, "Text14", 4, "Apparence", "", 0, Box},
    {48, "Text14", 5, "Dégâts", "", 0, Box},
    {49, "Text14", 7, "Rythme de guérison", "", 0, Box},
    {50, "Text14", 8, "Vitesse", "", 0, Box},
    {51, "Text14", 9, "Points de Vie Totaux", "", 0, Box},
    {52, "Text14", 10, "Inconscience", "", 0, Box},
    {53, "Text25", 0, "", "", 0, Box},  // distinctive features, four lines
    {54, "Text25", 1, "", "", 0, Box},
    {55, "Text25", 2, "", "", 0, Box},
    {56, "Text25", 3, "", "", 0, Box},
    {57, "Text28", -1, "", "", 0, Box},  // current hit points
    {58, "Text29", -1, "", "", 0, Box},  // wounds, two lines
    {59, "Text30", -1, "", "", 0, Box},

    // Tab "Compétences": general skills, left column then right column
    {60, "Text33", 0, "Canotage", "", 0, Box},
    {61, "Text33", 1, "Chant", "", 0, Box},
    {62, "Text33", 2, "Chasse", "", 0, Box},
    {63, "Text33", 3, "Chirurgie", "", 0, Box},
    {64, "Text33", 4, "Composition", "", 0, Box},
    {65, "Text33", 5, "Connaissance des fées", "", 0, Box},
    {66, "Text33", 6, "Connaissance des gens", "", 0, Box},
    {67, "Text33", 7, "Courtoisie", "", 0, Box},
    {68, "Text33", 8, "Danse", "", 0, Box},
    {69, "Text33", 9, "Eloquence", "", 0, Box},
    {70, "Text33", 10, "Fauconnerie", "", 0, Box},
    {71, "Text33", 11, "Gestion", "", 0, Box},
    {72, "Text33", 12, "Héraldique", "", 0, Box},
    {73, "Text33", 13, "Industrie", "", 0, Box},
    {74, "Text33", 14, "Intrigue", "", 0, Box},
    {75, "Text33", 15, "Jeu", "", 0, Box},
    {76, "Text33", 16, "Jouer", "", 0, Box},
    {77, "Text33", 17, "Lecture", "", 0, Box},
    {78, "Text33", 18, "Natation", "", 0, Box},
    {79, "Text33", 19, "Premiers Soins", "", 0, Box},
    {80, "Text33", 20, "Reconnaître", "", 0, Box},
    {81, "Text33", 21, "Religion", "", 0, Box},
    {82, "Text33", 22, "Romance", "", 0, Box},
    {83, "Text33", 23, "Séduction", "", 0, Box},
    {84, "Text33", 24, "Tournois", "", 0, Box},
    {85, "Text33", 25, "Vigilance", "", 0, Box},
    {86, "Text33", 26, "", "", 0, Box},  // values of the skills named in Text48..Text50
    {87, "Text33", 27, "", "", 0, Box},
    {88, "Text33", 28, "", "", 0, Box},
    {89, "Text48", -1, "", "", 0, Box},
    {90, "Text49", -1, "", "", 0, Box},
    {91, "Text50", -1, "", "", 0, Box},
    {92, "Text51", -1, "", "", 0, Box},  // what the character reads, beside "Lecture"
    {93, "Text52", -1, "", "", 0, Box},  // what the character plays, beside "Jouer"
    {94, "Text53", -1, "", "", 0, Box},  // which religion, beside "Religion"
    {95, "Text68", -1, "Bataille", "", 0, Box},
    {96, "Text69", -1, "Equitation", "", 0, Box},
    {97, "Text70", 0, "Epée", "", 0, Box},
    {98, "Text70", 1, "Lance", "", 0, Box},
    {99, "Text70", 2, "Lance de fantassin", "", 0, Box},
    {100, "Text70", 3, "Dague", "", 0, Box},
    {101, "Text70", 4, "", "", 0, Box},  // values of the weapons named in Text74..Text79
    {102, "Text70", 5, "", "", 0, Box},
    {103, "Text70", 6, "", "", 0, Box},
    {104, "Text70", 7, "", "", 0, Box},
    {105, "Text70", 8, "", "", 0, Box},
    {106, "Text70", 9, "", "", 0, Box},
    {107, "Text74", -1, "", "", 0, Box},
    {108, "Text75", -1, "", "", 0, Box},
    {109, "Text76", -1, "", "", 0, Box},
    {110, "Text77", -1, "", "", 0, Box},
    {111, "Text78", -1, "", "", 0, Box},
    {112, "Text79", -1, "", "", 0, Box},

    // Tab "Possessions/Ecuyer"
    {113, "Text86", -1, "Type d'Armure", "", 0, Box},
    {114, "Text87", -1, "", "", 2, Box},  // the armour's points, between "(" and "points)"
    {115, "Text88", 0, "", "", 0, Box},   // carried equipment, eight lines
    {116, "Text88", 1, "", "", 0, Box},
    {117, "Text88", 2, "", "", 0, Box},
    {118, "Text88", 3, "", "", 0, Box},
    {119, "Text88", 4, "", "", 0, Box},
    {120, "Text88", 5, "", "", 0, Box},
    {121, "Text88", 6, "", "", 0, Box},
    {122, "Text88", 7, "", "", 0, Box},
    {123, "Text96", -1, "Nom", "", 0, Box},  // the squire
    {124, "Text97", -1, "Age", "", 3, Box},
    {125, "Text98", -1, "Premiers soins", "", 0, Box},
    {126, "Text99", -1, "Bataille", "", 0, Box},
    {127, "Text100", -1, "Equitation", "", 0, Box},
    {128, "Text101", -1, "", "", 0, Box},  // two further squire skills: name, value
    {129, "Text102", -1, "", "", 0, Box},
    {130, "Text103", -1, "", "", 0, Box},
    {131, "Text104", -1, "", "", 0, Box},
    {132, "Text105", 0, "Type", "", 0, Box},  // the best warhorse
    {133, "Text105", 1, "Dégâts", "", 0, Box},
    {134, "Text105", 2, "Mouvement", "", 0, Box},
    {135, "Text105", 3, "Armure", "", 0, Box},
    {136, "Text105", 4, "Points de vie", "", 0, Box},
    {137, "Text105", 5, "TAI", "", 0, Box},
    {138, "Text105", 6, "CON", "", 0, Box},
    {139, "Text105", 7, "DEX", "", 0, Box},
    {140, "Text105", 8, "De monte(#2)", "", 0, Box},  // the other horses: the horse, its CON
    {141, "Text105", 9, "CON", "", 0, Box},
    {142, "Text105", 10, "De l'ecuyer(\"3)", "", 0, Box},
    {143, "Text105", 11, "CON", "", 0, Box},
    {144, "Text105", 12, "#4", "", 0, Box},
    {145, "Text105", 13, "CON", "", 0, Box},
    {146, "Text105", 14, "#5", "", 0, Box},
    {147, "Text105", 15, "CON", "", 0, Box},
    {148, "Text105", 16, "#6", "", 0, Box},
    {149, "Text105", 17, "CON", "", 0, Box},

    // Tab "Caractère": the vices, each on the row of its virtue
    {150, "Text7", 0, "Luxurieux", "", 2, Box},
    {151, "Text7", 1, "Paresseux", "", 2, Box},
    {152, "Text7", 2, "Rancunier", "", 2, Box},
    {153, "Text7", 3, "Egoïste", "", 2, Box},
    {154, "Text7", 4, "Trompeur", "", 2, Box},
    {155, "Text7", 5, "Arbitraire", "", 2, Box},
    {156, "Text7", 6, "Cruel", "", 2, Box},
    {157, "Text7", 7, "Fier", "", 2, Box},
    {158, "Text7", 8, "Pragmatique", "", 2, Box},
    {159, "Text7", 9, "Impulsif", "", 2, Box},
    {160, "Text7", 10, "Complaisant", "", 2, Box},
    {161, "Text7", 11, "Méfiant", "", 2, Box},
    {162, "Text7", 12, "Couard", "", 2, Box},

    // Not text boxes: the picture path (a hidden label's text), the font, the ink colour
    {163, "Label5", -1, "", "Label5", 0, Kind::PicturePath},
    {164, "Policefiche", -1, "", "Arial", 0, Kind::FontName},
    {165, "couleur", -1, "", "0", 0, Kind::Colour},
}};

// Maps each control's object name, such as "Text3(2)", to its value number, for finding which
// value a control on screen edits.
const QHash<QString, int> &numbersByName()
{
    // Built once, on the first call, from the whole table; if two rows ever gave the same name,
    // insert would keep the later row's number.
    static const QHash<QString, int> names = [] {
        QHash<QString, int> h;
        for (const Field &f : Fields)
            h.insert(objectName(f), f.number);
        return h;
    }();
    return names;
}

}  // namespace

// The whole table in file order, so fields()[n - 1] is value n.
std::span<const Field, Count> fields()
{
    return Fields;
}

// The row of value number n; std::array::at throws std::out_of_range for any number outside
// 1..165, including 0.
const Field &field(int number)
{
    return Fields.at(number - 1);
}

// A single control keeps its bare name ("Text2"); a control of an array gets its index in
// parentheses, as in "Text14(7)" for value 49, which is the form numberOf looks up.
QString objectName(const Field &field)
{
    const QString name = QString::fromLatin1(field.control);
    if (field.index < 0)
        return name;
    return name + QLatin1Char('(') + QString::number(field.index) + QLatin1Char(')');
}

// The labels are UTF-8 literals with accented letters, so they are decoded as UTF-8, unlike the
// Latin-1 control names.
QString label(const Field &field)
{
    return QString::fromUtf8(field.label);
}

QString initialText(const Field &field)
{
    return QString::fromUtf8(field.initial);
}

// 0 for a name that no row has, which is never a value number, since those start at 1.
int numberOf(QStringView objectName)
{
    return numbersByName().value(objectName.toString(), 0);
}

// A new record holds each row's initial text at the slot of its number: "10" for the virtues,
// "Label5" for the picture path, "Arial" for the font, "0" for the colour, and empty text
// elsewhere.
Record::Record()
{
    for (const Field &f : Fields)
        values_.at(f.number - 1) = initialText(f);
}

// Red in the low byte, then green, then blue: pure red gives 255, pure blue 16711680. Any colour
// is converted to RGB first, so a colour held in another model gives the same number as its RGB
// form.
int colourNumber(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

// The inverse of colourNumber: 255 gives red 255, green 0, blue 0. Only the low 24 bits count, so
// the caller is expected to pass a number from 0 to 16777215.
QColor colourFromNumber(int number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// One value is one line of the file, so text given to a value is put on a single line before it is
// kept.
QString withoutLineBreaks(const QString &text)
{
    return TextFile::oneLine(text);
}

// Where to look for the sheet's picture, in order: the path as stored, then a file of the same
// name beside the sheet. For stored "C:\\Images\\cheval.jpg" and sheet "/home/u/fiches/a.fdp", the
// list is the stored path, then "/home/u/fiches/cheval.jpg".
QStringList pictureCandidates(const QString &stored, const QString &sheetPath)
{
    // The picture path's initial text "Label5" is what a new record holds, so it counts as no
    // picture, as empty text does.
    if (stored.isEmpty() || stored == initialText(field(PicturePathNumber)))
        return {};   // no picture was ever chosen
    QStringList candidates{stored};
    // The name after the last separator of either system: a path written on Windows keeps
    // its backslashes.
    const QString name = stored.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const QFileInfo sheet(sheetPath);
    // A relative or empty sheet path gives no folder to look in, and a stored path ending in a
    // separator gives no name; either case leaves only the stored path.
    if (!name.isEmpty() && !sheetPath.isEmpty() && sheet.isAbsolute()) {
        const QString beside = sheet.dir().filePath(name);
        // When the stored path already points beside the sheet, it is not listed twice.
        if (beside != stored)
            candidates << beside;
    }
    return candidates;
}

}  // namespace FicheDePerso

namespace FicheDePerso {

// Damage, healing rate, movement, total hit points and unconsciousness from the four
// characteristics, each rounded to a whole number and paired with the control that shows it.
DerivedResult valeursDerivees(const QString &taille, const QString &dexterite, const QString &force,
                              const QString &constitution)
{
    DerivedResult result;
    // Reads one characteristic; a text that is not a whole number, or whose size is past a
    // billion, adds its label to notNumbers and reads as 0, a 0 that is never used.
    const auto read = [&](const QString &text, const QString &name) {
        // A characteristic is a few digits; a number beyond a billion is no characteristic.
        std::optional<double> n = Numbers::wholeTextNumber(text);
        if (n && std::abs(*n) > 1e9)
            n.reset();
        if (!n)
            result.notNumbers << name;
        return n.value_or(0);
    };
    const double tai = read(taille, QStringLiteral("Taille"));
    const double dex = read(dexterite, QStringLiteral("Dextérité"));
    const double forc = read(force, QStringLiteral("Force"));
    const double con = read(constitution, QStringLiteral("Constitution"));
    // One bad characteristic gives no values at all, only the list of those that are not numbers,
    // so no value is computed from a 0.
    if (!result.notNumbers.isEmpty())
        return result;
    // Rounds halves up: 2.5 gives 3 and -2.5 gives -2. The limit of a billion keeps every sum far
    // inside qint64.
    const auto whole = [](double x) { return QString::number(static_cast<qint64>(std::floor(x + 0.5))); };
    // Total hit points are size plus constitution; unconsciousness is a quarter of them.
    const double hitPoints = tai + con;
    // With size 10, dexterity 12, strength 13 and constitution 14: damage (13 + 10) / 6 = 3.83
    // gives 4, healing (13 + 14) / 10 = 2.7 gives 3, movement (13 + 12) / 10 = 2.5 gives 3, hit
    // points 24, unconsciousness 6.
    result.values = {
        {QStringLiteral("Text14(5)"), QStringLiteral("Dégâts"), whole((forc + tai) / 6)},
        {QStringLiteral("Text14(7)"), QStringLiteral("Rythme de guérison"), whole((forc + con) / 10)},
        {QStringLiteral("Text14(8)"), QStringLiteral("Vitesse"), whole((forc + dex) / 10)},
        {QStringLiteral("Text14(9)"), QStringLiteral("Points de Vie Totaux"), whole(hitPoints)},
        {QStringLiteral("Text14(10)"), QStringLiteral("Inconscience"), whole(hitPoints / 4)},
    };
    return result;
}

}  // namespace FicheDePerso
