#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <span>

// The record of one character sheet: 165 values in the order of the .fdp file, one per line.
// Each value lives in a control of the sheet window (fdpForm1), named as the window names it:
// "Text3(0)" for an element of a control array, "Text2" for a single control.
//
// The order of the values is written once, in fields(); the sheet window, the .fdp file and the
// printout all read it from there.
namespace FicheDePerso {

inline constexpr int Count = 165;      // values in a sheet
inline constexpr int TextCount = 162;  // values 1..162 are the texts of text boxes

inline constexpr int PicturePathNumber = 163;  // Label5: full path of the picture file
inline constexpr int FontNameNumber = 164;     // Policefiche: font of the printed values
inline constexpr int ColourNumber = 165;       // couleur: ink colour of the printed values

enum class Kind { TextBox, PicturePath, FontName, Colour };

struct Field {
    int number;            // 1..165, the line of the .fdp file
    const char *control;   // "Text3"
    int index;             // index in the control array, -1 for a single control
    const char *label;     // UTF-8 text that labels the box on screen; empty when it has none
    const char *initial;   // UTF-8 text of the value in a new sheet
    int maxLength;         // greatest number of characters the box accepts; 0 for no limit
    Kind kind;
};

// The 165 fields in file order: fields()[n - 1] is value n.
std::span<const Field, Count> fields();

// Value `number` (1..165). The number must be in range.
const Field &field(int number);

// "Text3(0)" for an array element, "Text2" for a single control.
QString objectName(const Field &field);
QString label(const Field &field);
QString initialText(const Field &field);

// The number (1..165) of the value held by the control of that object name; 0 for none.
int numberOf(QStringView objectName);

// The 165 values of one sheet, numbered from 1. A new record holds the initial texts:
// "10" for the virtues, "Label5" for the picture path, "Arial" and "0" (black) for the font and colour.
class Record {
public:
    Record();

    const QString &operator[](int number) const { return values_.at(number - 1); }
    QString &operator[](int number) { return values_.at(number - 1); }

    bool operator==(const Record &other) const = default;

private:
    std::array<QString, Count> values_;
};

// A colour is stored as one number: red + 256 × green + 65536 × blue (black is 0).
int colourNumber(const QColor &colour);
QColor colourFromNumber(int number);

// A value never holds a line break, since the sheet file has one value per line: each run of
// line breaks becomes one space ("a\r\n\r\nb" gives "a b", "a\n" gives "a "), by the rule of
// every line-based file (TextFile::oneLine).
QString withoutLineBreaks(const QString &text);

// Where a sheet's picture is looked for, in order: the path stored in the sheet, then a file of
// the same name beside the sheet's file (a sheet copied from another computer with its picture
// names a folder of that computer). Empty when no picture was ever chosen. sheetPath is the
// sheet file's full path, or empty for a sheet without a file.
QStringList pictureCandidates(const QString &stored, const QString &sheetPath);

}  // namespace FicheDePerso

namespace FicheDePerso {

// The values the sheet derives from the characteristics, as its own labels give them:
// Dégâts (FOR+TAI)/6, Rythme de guérison (FOR+CON)/10, Vitesse (FOR+DEX)/10, Points de Vie
// Totaux TAI+CON and Inconscience PdV/4, each rounded to the nearest whole number, halves up.
struct Derived {
    QString objectName;   // the box it fills: Text14(5), Text14(7) … Text14(10)
    QString label;        // its name on the sheet
    QString value;
};
struct DerivedResult {
    QList<Derived> values;
    // The characteristics that are no number, by their names on the sheet; nothing is derived
    // while one is.
    QStringList notNumbers;
};
// From the texts of Taille, Dextérité, Force and Constitution (Text14(0) … (3)); a decimal comma
// reads like a point.
DerivedResult valeursDerivees(const QString &taille, const QString &dexterite, const QString &force,
                              const QString &constitution);

}  // namespace FicheDePerso
