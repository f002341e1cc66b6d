/*
 * Hands out the surfaces that printing paints on: the default printer, a QPrinter the caller owns,
 * or a PDF file. printing() returns the Qt-backed QtPrinting unless setPrinting installed a
 * replacement. choosePrinter asks that object for the default printer first, and offers a PDF file
 * through dialogs() only when no printer is installed. Printer surfaces give PaintedSurface the
 * device and its resolution when they are built, and report failures as French messages through
 * openFailure and finishFailure. DefaultPrinterDevice owns its QPrinter through a private base, so
 * the printer lives as long as the device that paints on it.
 */
#include "platform/paintedsurface.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printing.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A printer the caller owns, at its own resolution, in full-page mode off: the painter's origin
// is the top-left corner of the printable area.
class PrinterDevice : public PaintedSurface {
public:
    explicit PrinterDevice(QPrinter &printer) : printer_(printer) { setDevice(&printer_, printer_.resolution()); }
    // This runs while printer_ is still alive: in DefaultPrinterDevice the owned printer is
    // destroyed only after this destructor returns.
    ~PrinterDevice() override { stopPainting(); }

protected:
    QString openFailure() const override
    {
        return QStringLiteral("L'imprimante « %1 » n'a pas pu commencer l'impression.").arg(printer_.printerName());
    }

    QString finishFailure() override
    {
        // Only the Error state gives a message; every other state returns an empty string.
        return printer_.printerState() == QPrinter::Error
            ? QStringLiteral("L'imprimante « %1 » a signalé une erreur.").arg(printer_.printerName())
            : QString();
    }

    QPrinter &printer_;
};

// The printer comes before the device that prints on it.
struct OwnedPrinter {
    explicit OwnedPrinter(const QPrinterInfo &info) : printer(info, QPrinter::HighResolution)
    {
        printer.setDocName(QStringLiteral("Torvale"));
    }
    QPrinter printer;
};

// The system's default printer, which says more of how a print ended.
class DefaultPrinterDevice final : private OwnedPrinter, public PrinterDevice {
public:
    // Bases are built in the order they are declared, so the printer exists before PrinterDevice
    // takes a reference to it, and it is destroyed only after that device.
    explicit DefaultPrinterDevice(const QPrinterInfo &info) : OwnedPrinter(info), PrinterDevice(printer) {}

protected:
    QString finishFailure() override
    {
        switch (printer_.printerState()) {
        case QPrinter::Error:
            return QStringLiteral("L'imprimante « %1 » a signalé une erreur : le document n'a peut-être pas été "
                                  "imprimé en entier.").arg(printer_.printerName());
        case QPrinter::Aborted:
            return QStringLiteral("L'impression a été interrompue : les pages déjà envoyées à l'imprimante « %1 » "
                                  "ont pu sortir.").arg(printer_.printerName());
        default:
            return {};
        }
    }
};

class QtPrinting final : public Printing {
public:
    std::unique_ptr<PrinterSurface> defaultPrinter() override
    {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // With no default printer, the first printer installed is used. A null result means no
        // printer exists at all, and choosePrinter then offers a PDF file.
        if (info.isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (all.isEmpty())
                return nullptr;
            info = all.constFirst();
        }
        return std::make_unique<DefaultPrinterDevice>(info);
    }

    std::unique_ptr<PrinterSurface> pdfFile(const QString &path) override
    {
        return std::make_unique<PdfSurface>(path);
    }

    std::unique_ptr<PrinterSurface> onPrinter(QPrinter &printer) override
    {
        return std::make_unique<PrinterDevice>(printer);
    }
};

// A reference to one function-local pointer, shared by printing() and setPrinting(). It starts
// null, which selects the system object.
Printing *&current()
{
    static Printing *replacement = nullptr;
    return replacement;
}

}  // namespace

Printing &printing()
{
    static QtPrinting system;
    // A null replacement, the starting state, falls back to the Qt-backed object built on first
    // use.
    return current() ? *current() : system;
}

void setPrinting(Printing *replacement)
{
    // The pointer is only stored and never deleted: the caller keeps the object alive while it is
    // set. Passing nullptr restores the system object.
    current() = replacement;
}

std::unique_ptr<PrinterSurface> choosePrinter(QWidget *parent)
{
    if (std::unique_ptr<PrinterSurface> printer = printing().defaultPrinter())
        return printer;
    const Dialogs::Answer answer = dialogs().message(
        parent,
        QStringLiteral("Aucune imprimante n'est installée.\r\n"
                       "Voulez-vous enregistrer l'impression dans un fichier PDF ?"),
        {}, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::Yes);
    // Any answer other than Yes ends with no surface.
    if (answer != Dialogs::Answer::Yes)
        return nullptr;
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Enregistrer en PDF");
    request.filter = QStringLiteral("Document PDF (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> path = dialogs().saveFile(parent, request);
    // No path chosen means no surface, just as a refused offer does.
    if (!path)
        return nullptr;
    return printing().pdfFile(*path);
}
