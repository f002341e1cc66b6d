#pragma once

#include "platform/printersurface.h"

#include <QFont>
#include <QSizeF>

// What every page-drawing device shares, whatever the pages go to: the unit or
// scale in force, the current point, the font, colour and line settings, text measurement.
// Positions are kept in inches from the top-left corner of the printable area; a device turns
// them into its own coordinates in the paint hooks below.
//
// Text is measured on a 1200 dots-per-inch grid without hinting, so every device (printer, PDF
// file, recording) lays out a text alike.
class PageSurface : public PrinterSurface {
public:
    void setPaperA4() override;
    void setPortrait() override;
    void setUnitMillimetres() override;
    void setUnitInches() override;
    void setScale(double width, double height) override;
    double printableWidth() const override;
    double printableHeight() const override;

    double currentX() const override { return point_.x() * unitsPerInchX(); }
    double currentY() const override { return point_.y() * unitsPerInchY(); }
    void setCurrentX(double x) override { point_.setX(x / unitsPerInchX()); }
    void setCurrentY(double y) override { point_.setY(y / unitsPerInchY()); }

    void printText(const QString &text, bool endLine) override;
    double textWidth(const QString &text) const override;

    void setFontName(const QString &name) override;
    QString fontName() const override { return fontName_; }
    void setFontSize(double points) override;
    void setFontBold(bool bold) override { font_.setBold(bold); }
    void setFontItalic(bool italic) override { font_.setItalic(italic); }
    void setFontUnderline(bool underline) override { font_.setUnderline(underline); }
    void setTextColour(QRgb colour) override { colour_ = colour; }

    void setLineWidth(int dots) override { lineWidth_ = std::max(1, dots); }
    void setLineStyle(LineStyle style) override { lineStyle_ = style; }
    void drawLine(QPointF from, QPointF to) override;
    void drawRectangle(QPointF corner, QPointF opposite) override;
    void drawPicture(const QImage &picture, QPointF corner, QPointF opposite) override;

    void newPage() override;
    bool endDocument() override;
    QString error() const override { return error_; }

    // The font in force, as measured and drawn.
    const QFont &font() const { return font_; }
    QRgb textColour() const { return colour_; }
    int lineWidth() const { return lineWidth_; }
    LineStyle lineStyle() const { return lineStyle_; }
    // A line's style as drawn: dots show only on lines one dot wide.
    LineStyle drawnLineStyle() const { return lineWidth_ == 1 ? lineStyle_ : LineStyle::Solid; }
    // The height of one printed line in the current font, in inches.
    double lineHeightInches() const;
    // Between the unit in force and inches from the printable area's top-left corner.
    QPointF toInches(QPointF units) const;
    QPointF toUnits(QPointF inches) const;

protected:
    PageSurface();

    // The printable area and the device's resolution, for line widths given in dots.
    virtual QSizeF printableInches() const = 0;
    virtual double dotsPerInch() const = 0;
    // Hooks of the device. startDocument runs before the first drawing; false stops the document
    // (error_ should then say why) and nothing more is drawn until it ends.
    virtual void choosePaperA4() {}
    virtual void choosePortrait() {}
    virtual bool startDocument() = 0;
    virtual void paintText(QPointF at, const QString &text) = 0;
    virtual void paintLine(QPointF from, QPointF to) = 0;
    virtual void paintRectangle(QPointF corner, QPointF opposite) = 0;
    virtual void paintPicture(const QImage &picture, const QRectF &target) = 0;
    virtual void startNewPage() = 0;
    virtual bool finishDocument() = 0;

    QString error_;

private:
    enum class Unit { Millimetres, Inches, Scale };
    double unitsPerInchX() const;
    double unitsPerInchY() const;
    // Opens the document on the first drawing; false when it could not be opened.
    bool ready();
    void resetForNextDocument();

    Unit unit_ = Unit::Inches;
    QSizeF scale_;
    QPointF point_;
    QString fontName_;
    QFont font_;
    QRgb colour_ = 0xFF000000;
    int lineWidth_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
    bool started_ = false;
    bool failed_ = false;
};
