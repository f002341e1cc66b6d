#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

// The page-drawing device of the printouts: one document at a time on the default printer (or a
// PDF file, or a recording for tests). The first drawing opens the document and its first page;
// endDocument() sends it. A new document starts in black, without underline, the current point at
// the top-left corner of the printable area.
//
// Coordinates are in the unit in force: millimetres, inches, or a scale of given width and height
// laid over the printable area, origin at its top-left corner and y growing downward. A text is
// placed by the top-left corner of its character cell, at the current point.
class PrinterSurface {
public:
    enum class LineStyle { Solid, Dotted };

    virtual ~PrinterSurface() = default;

    virtual void setPaperA4() = 0;
    virtual void setPortrait() = 0;
    virtual void setUnitMillimetres() = 0;
    virtual void setUnitInches() = 0;
    virtual void setScale(double width, double height) = 0;
    // The printable area's size in the unit in force.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;

    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    void setCurrentPoint(double x, double y)
    {
        setCurrentX(x);
        setCurrentY(y);
    }

    // Prints at the current point. Ending the line moves the point to the left edge, one line
    // lower; otherwise the point stays on the line, after the text.
    virtual void printText(const QString &text, bool endLine) = 0;
    // The width of the text in the current font, in the unit in force.
    virtual double textWidth(const QString &text) const = 0;

    virtual void setFontName(const QString &name) = 0;
    virtual QString fontName() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontItalic(bool italic) = 0;
    virtual void setFontUnderline(bool underline) = 0;
    virtual void setTextColour(QRgb colour) = 0;

    // Line width in printer dots; the dotted style shows only at width 1.
    virtual void setLineWidth(int dots) = 0;
    virtual void setLineStyle(LineStyle style) = 0;
    virtual void drawLine(QPointF from, QPointF to) = 0;
    // The outline of the rectangle with these two opposite corners.
    virtual void drawRectangle(QPointF corner, QPointF opposite) = 0;
    // The picture scaled into the rectangle with these two opposite corners.
    virtual void drawPicture(const QImage &picture, QPointF corner, QPointF opposite) = 0;

    virtual void newPage() = 0;
    // Ends the document and sends it to the printer. False when the document could not be made or
    // sent; error() then says why, in French.
    virtual bool endDocument() = 0;
    virtual QString error() const = 0;
};
