#pragma once

#include <QString>

class PrinterSurface;

// Printing a generator's text as running text: one inch in from the left of the printable area,
// wrapped after the last space that fits a line of W − 2 inches (W the printable width rounded to
// whole inches), a new page once the line passes H − 1.25 inches (H likewise), in the font of the
// user's settings.
namespace Winter {

// The printing font, from the settings (section "Settings"), which the program never writes:
// "FontName" (Arial), "FontSize" (10 points), "FontBold" and "Italic" (a number, non-zero for
// yes, or True / False; no by default).
struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
};

// A failure of the printing: its number and the description that goes with it.
struct PrintError {
    int number = 0;
    QString description;
    bool failed() const { return number != 0; }
};

// Error numbers: a stored setting that does not read as its type, and a printer that would not
// take the document.
constexpr int TypeMismatch = 13;
constexpr int PrinterFault = 482;

struct FontSettings {
    PrintFont font;
    PrintError error;   // a setting that cannot be read as its type
};
FontSettings readPrintFont();

// The line width limit in inches for a printable width in inches: whole inches, half to even,
// less 2 for the margins.
double lineLimit(double printableWidth);

// Lays the text out on the device and ends the document. Lines of the text end at CR LF, CR or
// LF; a blank line prints as a blank line, an empty text as one blank page. A run without a space
// wider than a line is cut where the line is full.
PrintError printText(PrinterSurface &device, const QString &text, const PrintFont &font);

// "Erreur d'imprimante. <number>  <description>", as the user is told.
QString printErrorMessage(const PrintError &error);

}  // namespace Winter
