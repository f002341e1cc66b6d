#pragma once

#include "platform/pagesurface.h"

#include <QList>

// A page-drawing device that draws nothing and keeps every drawing with the settings in force,
// its positions in the unit the program used. Tests read the drawings back; they may also make
// the device fail as a missing printer would.
class RecordingSurface : public PageSurface {
public:
    enum class Op { Text, Line, Rectangle, Picture, NewPage, EndDocument };
    struct Drawing {
        Op op;
        QPointF at;          // text: its top-left corner; line, rectangle, picture: first corner
        QPointF to;          // line, rectangle, picture: second corner
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false, italic = false, underline = false;
        QRgb colour = 0;
        int lineWidth = 1;
        LineStyle lineStyle = LineStyle::Solid;   // as drawn: dotted only at width 1
        QSize pictureSize;
        int page = 1;
    };

    // A printable area of the given size in inches (by default A4 less a quarter inch all round)
    // on a device of the given resolution.
    explicit RecordingSurface(QSizeF printable = {8.27 - 0.5, 11.69 - 0.5}, double dpi = 600);

    QList<Drawing> drawings;
    int documents = 0;          // documents ended and sent
    bool paperA4 = false;
    bool portrait = false;
    // Set to make the next document fail to open (no printer), with this reason.
    QString failToStart;
    // Set to make the next document fail when it is sent.
    QString failToFinish;

    // The drawings of one kind, in order.
    QList<Drawing> all(Op op) const;
    // The texts printed, in order.
    QStringList texts() const;

protected:
    QSizeF printableInches() const override { return printable_; }
    double dotsPerInch() const override { return dpi_; }
    void choosePaperA4() override { paperA4 = true; }
    void choosePortrait() override { portrait = true; }
    bool startDocument() override;
    void paintText(QPointF at, const QString &text) override;
    void paintLine(QPointF from, QPointF to) override;
    void paintRectangle(QPointF corner, QPointF opposite) override;
    void paintPicture(const QImage &picture, const QRectF &target) override;
    void startNewPage() override;
    bool finishDocument() override;

private:
    Drawing drawing(Op op) const;

    QSizeF printable_;
    double dpi_;
    int page_ = 1;
};
