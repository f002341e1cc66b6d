#pragma once

#include "platform/pagesurface.h"

#include <QPainter>

class QPagedPaintDevice;

// A page-drawing device that paints with QPainter on a paged device: a printer or a PDF file.
// The device is given by the class that owns it; its printable area is its page layout's paint
// rectangle, and the painter's origin is that rectangle's top-left corner.
class PaintedSurface : public PageSurface {
public:
    ~PaintedSurface() override;

protected:
    PaintedSurface() = default;
    // The device to paint on, set once by the owner before anything is drawn, and the size of a
    // printer dot (line widths are given in dots).
    void setDevice(QPagedPaintDevice *device, double dotsPerInch);

    QSizeF printableInches() const override;
    double dotsPerInch() const override { return dotsPerInch_; }
    void choosePaperA4() override;
    void choosePortrait() override;
    bool startDocument() override;
    void paintText(QPointF at, const QString &text) override;
    void paintLine(QPointF from, QPointF to) override;
    void paintRectangle(QPointF corner, QPointF opposite) override;
    void paintPicture(const QImage &picture, const QRectF &target) override;
    void startNewPage() override;
    bool finishDocument() override;

    // Ends the painting, if any, before the owner lets go of its device.
    void stopPainting();

    // Why the device refused to open; the owner may say better.
    virtual QString openFailure() const;
    // Once the painting has ended: what went wrong in sending the document, or nothing.
    virtual QString finishFailure() { return {}; }

private:
    QPointF toDevice(QPointF inches) const;
    QPen pen() const;

    QPagedPaintDevice *device_ = nullptr;
    double dotsPerInch_ = 600;
    QPainter painter_;
};

// Pages written to a PDF file, on A4 paper with a printable area a quarter inch in from every
// edge, as on a common printer. The file is replaced only once the document has ended well.
class PdfSurface : public PaintedSurface {
public:
    explicit PdfSurface(const QString &path);
    ~PdfSurface() override;

protected:
    bool startDocument() override;
    QString finishFailure() override;

private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
    QString path_;
};
