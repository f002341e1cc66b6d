#pragma once

#include "platform/printersurface.h"

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// Where printouts go: the system's default printer or a PDF file, behind one interface so that
// tests can stand in a recording device.
class Printing {
public:
    virtual ~Printing() = default;
    // The default printer as a page-drawing device; nothing when no printer is installed.
    virtual std::unique_ptr<PrinterSurface> defaultPrinter() = 0;
    // A page-drawing device that writes its pages to a PDF file at path.
    virtual std::unique_ptr<PrinterSurface> pdfFile(const QString &path) = 0;
    // A page-drawing device on a printer the user chose (the print preview's, or the printer it
    // prints on); the printer outlives the device.
    virtual std::unique_ptr<PrinterSurface> onPrinter(QPrinter &printer) = 0;
};

Printing &printing();
// Installs another printing system (tests); nullptr goes back to the system's.
void setPrinting(Printing *replacement);

// The device a printout goes to: the default printer; when no printer is installed, says so and
// offers to write the pages to a PDF file instead, asking for its name. Nothing when the user
// declines. The caller draws, ends the document and reports a failure with the device's error().
std::unique_ptr<PrinterSurface> choosePrinter(QWidget *parent);
