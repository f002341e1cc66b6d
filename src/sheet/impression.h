#pragma once

#include "platform/printersurface.h"
#include "sheet/fichedeperso.h"

#include <QImage>
#include <QSizeF>
#include <QString>

// The printed character sheet: one A4 page in two passes. The form pass draws the blank form,
// the same for every sheet, in Arial and black; the values pass writes the sheet's values on it
// in the sheet's font and ink colour, draws its picture and ends the document.
//
// Positions are page units: 210 across and 297 down, laid over the printable area.
namespace impression {

// The sheet's picture as its window shows it: the picture file and the size of the box that
// shows it, in twips. A null image means the sheet has no picture.
struct SheetPicture {
    QImage image;
    QSizeF boxTwips;
};

// The picture named by a sheet's picture path, fitted to its box as the sheet window fits it on a
// 96 dots-per-inch screen (15 twips a pixel). A null image when the file cannot be read as a
// picture (no picture chosen yet, file gone); `why` then says why, in French.
SheetPicture loadPicture(const QString &path, QString *why = nullptr);

// The rectangle, in page units, into which a picture box of that size in twips is printed: its
// top-left corner at (145, 25), each side the box's side in millimetres (567 twips a centimetre).
QRectF pictureRectangle(QSizeF boxTwips);

enum class Outcome {
    Printed,      // the page was sent
    NotStarted,   // the device could not open the document: nothing went out
    NotFinished,  // the page was drawn but could not be sent whole; page.error() says why
};

// Page set-up, the form pass, then the values pass: the whole printout of one sheet. A device
// that cannot open the document stops the printout before anything else is drawn; the document
// is ended in every case, so that the device is ready for the next one.
Outcome ImprimerFiche(PrinterSurface &page, const FicheDePerso::Record &sheet,
                      const SheetPicture &picture);

// The blank form, after the page set-up; reads nothing from any sheet.
void dessinerFormulaire(PrinterSurface &page);

// The values pass: the sheet's values in its font and colour, its picture, and the end of the
// document. True when the page was sent.
bool ImprimerValeurs(PrinterSurface &page, const FicheDePerso::Record &sheet,
                     const SheetPicture &picture);

}  // namespace impression
