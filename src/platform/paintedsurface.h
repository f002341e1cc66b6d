#pragma once

#include "platform/pagesurface.h"

#include <QPainter>

#include <optional>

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
    // Whether a document is being painted (the painter is open on the device).
    bool painting() const { return painter_.isActive(); }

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
    // The font last given to the painter, and its ascent on the device.
    std::optional<QFont> painterFont_;
    double ascent_ = 0;
};

// Pages written to a PDF file, on A4 paper with a printable area a quarter inch in from every
// edge, as on a common printer. The file is replaced only once it is whole: a failure, or a
// surface let go before the end, leaves the file on disk as it was.
class PdfSurface : public PaintedSurface {
public:
    enum class Documents {
        One,    // the file holds one document and is written when that document ends
        Many,   // each document ended adds its pages to the file, which close() writes
    };
    explicit PdfSurface(const QString &path, Documents documents = Documents::One);
    ~PdfSurface() override;

    // With Documents::Many: ends the last page and writes the file. False when nothing was drawn
    // or the file could not be written; error() then says why.
    bool close();

protected:
    bool startDocument() override;
    bool finishDocument() override;
    QString finishFailure() override;

private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
    QString path_;
    Documents documents_;
};
