/*
 * Paints with one QPainter on a paged device that a subclass owns and hands over by setDevice; the
 * painter opens at the first drawing and closes at the document's end. PdfSurface puts a QSaveFile
 * under its QPdfWriter and commits it only after the painter has ended, so a failed or unfinished
 * PDF does not replace the file; with Documents::Many the painter stays open between documents and
 * close() ends it.
 */
#include "platform/paintedsurface.h"

#include "platform/filereason.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>

PaintedSurface::~PaintedSurface()
{
    stopPainting();
}

void PaintedSurface::stopPainting()
{
    if (painter_.isActive())
        painter_.end();
}

void PaintedSurface::setDevice(QPagedPaintDevice *device, double dotsPerInch)
{
    device_ = device;
    dotsPerInch_ = dotsPerInch;
}

QSizeF PaintedSurface::printableInches() const
{
    return device_ ? device_->pageLayout().paintRect(QPageLayout::Inch).size() : QSizeF(7.77, 11.19);
}

void PaintedSurface::choosePaperA4()
{
    // Once painting has begun the page is fixed, so the choice is ignored.
    if (device_ && !painter_.isActive())
        device_->setPageSize(QPageSize(QPageSize::A4));
}

void PaintedSurface::choosePortrait()
{
    if (device_ && !painter_.isActive())
        device_->setPageOrientation(QPageLayout::Portrait);
}

QString PaintedSurface::openFailure() const
{
    return QStringLiteral("L'impression n'a pas pu commencer.");
}

bool PaintedSurface::startDocument()
{
    if (!device_ || !painter_.begin(device_)) {
        error_ = openFailure();
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // A new painter holds no font given by this class, so the next text must set one.
    painterFont_.reset();
    return true;
}

QPointF PaintedSurface::toDevice(QPointF inches) const
{
    // Inches become device units at the device's logical resolution: 0.5 inch on a 1200 dpi PDF is
    // 600.
    return {inches.x() * device_->logicalDpiX(), inches.y() * device_->logicalDpiY()};
}

QPen PaintedSurface::pen() const
{
    // Lines take the ink colour in force, as text does.
    QPen pen(QColor::fromRgb(textColour()));
    // Dots of dotsPerInch_ become device units: on the PDF, 600 dots per inch against 1200
    // logical, a width of 1 is 2 units, 1/600 inch.
    pen.setWidthF(lineWidth() * device_->logicalDpiX() / dotsPerInch_);
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths are in pen widths: two on, four off.
    if (drawnLineStyle() == LineStyle::Dotted)
        pen.setDashPattern({2, 4});
    return pen;
}

void PaintedSurface::paintText(QPointF at, const QString &text)
{
    // The painter resolves a font anew at every setFont: it is given one only when it changes.
    if (!painterFont_ || !(*painterFont_ == font())) {
        painter_.setFont(font());
        painterFont_ = font();
        // The ascent is measured on the device itself, as drawText places the baseline while the
        // caller gives the top of the cell.
        ascent_ = QFontMetricsF(font(), device_).ascent();
    }
    painter_.setPen(QColor::fromRgb(textColour()));
    painter_.drawText(toDevice(at) + QPointF(0, ascent_), text);
}

void PaintedSurface::paintLine(QPointF from, QPointF to)
{
    painter_.setPen(pen());
    painter_.drawLine(toDevice(from), toDevice(to));
}

void PaintedSurface::paintRectangle(QPointF corner, QPointF opposite)
{
    painter_.setPen(pen());
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(toDevice(corner), toDevice(opposite)).normalized());
}

void PaintedSurface::paintPicture(const QImage &picture, const QRectF &target)
{
    painter_.drawImage(QRectF(toDevice(target.topLeft()), toDevice(target.bottomRight())), picture);
}

void PaintedSurface::startNewPage()
{
    device_->newPage();
}

bool PaintedSurface::finishDocument()
{
    // The painter ends first, so the device has finished its output before finishFailure commits
    // it.
    const bool ended = painter_.end();
    const QString fault = finishFailure();
    if (ended && fault.isEmpty())
        return true;
    error_ = fault.isEmpty() ? QStringLiteral("Le document n'a pas pu être terminé.") : fault;
    return false;
}

struct PdfSurface::Writer {
    // file is declared before pdf, so it is made first and outlives the writer that points at it.
    explicit Writer(const QString &path) : file(path), pdf(&file) {}
    QSaveFile file;
    QPdfWriter pdf;
};

PdfSurface::PdfSurface(const QString &path, Documents documents)
    : writer_(std::make_unique<Writer>(path)), path_(path), documents_(documents)
{
    QPdfWriter &pdf = writer_->pdf;
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("Torvale"));
    // Named as its file is, never with its folder: a PDF sent to others carries no local path.
    pdf.setTitle(QFileInfo(path).completeBaseName());
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    // Line widths are counted in 600-dots-per-inch printer dots while the PDF is laid out at 1200.
    setDevice(&pdf, 600);
}

PdfSurface::~PdfSurface()
{
    // A document never ended leaves no file behind.
    stopPainting();
}

bool PdfSurface::startDocument()
{
    // The next document of a file of many begins on a page of its own.
    if (documents_ == Documents::Many && painting()) {
        startNewPage();
        return true;
    }
    if (!writer_->file.isOpen() && !writer_->file.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("Le fichier PDF « %1 » n'a pas pu être créé : %2")
                     .arg(QFileInfo(path_).absoluteFilePath(), FileReason::of(writer_->file));
        return false;
    }
    return PaintedSurface::startDocument();
}

bool PdfSurface::finishDocument()
{
    if (documents_ == Documents::Many)
        return true;   // its pages stay in the file, which close() writes
    return PaintedSurface::finishDocument();
}

bool PdfSurface::close()
{
    // With no painter open there is nothing for close to write; an error already set, such as a
    // failed opening, is kept.
    if (!painting()) {
        if (error_.isEmpty())
            error_ = QStringLiteral("Le fichier PDF « %1 » n'a pas été écrit : aucune page n'y a été dessinée.")
                         .arg(QFileInfo(path_).absoluteFilePath());
        return false;
    }
    return PaintedSurface::finishDocument();
}

QString PdfSurface::finishFailure()
{
    if (writer_->file.commit())
        return {};
    return QStringLiteral("Le fichier PDF « %1 » n'a pas pu être écrit : %2")
        .arg(QFileInfo(path_).absoluteFilePath(), FileReason::of(writer_->file));
}
