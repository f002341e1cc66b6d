#pragma once

#include "platform/recordingsurface.h"
#include "platform/ui/printing.h"

#include <QStringList>

// A printing system whose default printer and PDF files are recording devices. Installs itself
// for the life of the object. Each device handed out stays readable here after the program let
// go of it.
class FakePrinting final : public Printing {
public:
    FakePrinting() { setPrinting(this); }
    ~FakePrinting() override { setPrinting(nullptr); }

    bool printerInstalled = true;
    // Settings of the next device handed out.
    QSizeF printable{8.27 - 0.5, 11.69 - 0.5};
    QString failToStart;
    QString failToFinish;

    QList<RecordingSurface *> printers;   // every default-printer device handed out, in order
    QList<RecordingSurface *> pdfs;
    QStringList pdfPaths;

    std::unique_ptr<PrinterSurface> defaultPrinter() override
    {
        if (!printerInstalled)
            return nullptr;
        return make(printers);
    }

    std::unique_ptr<PrinterSurface> pdfFile(const QString &path) override
    {
        pdfPaths.append(path);
        return make(pdfs);
    }

    QList<RecordingSurface *> chosen;   // devices on a printer the user chose (the preview's)
    std::unique_ptr<PrinterSurface> onPrinter(QPrinter &) override { return make(chosen); }

    // The last device handed out, printer or PDF; nullptr when none was.
    RecordingSurface *last() const { return last_; }

private:
    // The device is shared: the program owns its handle, this object keeps it alive to be read.
    class Handle final : public PrinterSurface {
    public:
        explicit Handle(RecordingSurface *s) : s_(s) {}
        void setPaperA4() override { s_->setPaperA4(); }
        void setPortrait() override { s_->setPortrait(); }
        void setUnitMillimetres() override { s_->setUnitMillimetres(); }
        void setUnitInches() override { s_->setUnitInches(); }
        void setScale(double w, double h) override { s_->setScale(w, h); }
        double printableWidth() const override { return s_->printableWidth(); }
        double printableHeight() const override { return s_->printableHeight(); }
        double currentX() const override { return s_->currentX(); }
        double currentY() const override { return s_->currentY(); }
        void setCurrentX(double x) override { s_->setCurrentX(x); }
        void setCurrentY(double y) override { s_->setCurrentY(y); }
        void printText(const QString &t, bool e) override { s_->printText(t, e); }
        double textWidth(const QString &t) const override { return s_->textWidth(t); }
        void setFontName(const QString &n) override { s_->setFontName(n); }
        QString fontName() const override { return s_->fontName(); }
        void setFontSize(double p) override { s_->setFontSize(p); }
        void setFontBold(bool b) override { s_->setFontBold(b); }
        void setFontItalic(bool i) override { s_->setFontItalic(i); }
        void setFontUnderline(bool u) override { s_->setFontUnderline(u); }
        void setTextColour(QRgb c) override { s_->setTextColour(c); }
        void setLineWidth(int d) override { s_->setLineWidth(d); }
        void setLineStyle(LineStyle l) override { s_->setLineStyle(l); }
        void drawLine(QPointF a, QPointF b) override { s_->drawLine(a, b); }
        void drawRectangle(QPointF a, QPointF b) override { s_->drawRectangle(a, b); }
        void drawPicture(const QImage &p, QPointF a, QPointF b) override { s_->drawPicture(p, a, b); }
        void newPage() override { s_->newPage(); }
        bool endDocument() override { return s_->endDocument(); }
        QString error() const override { return s_->error(); }

    private:
        RecordingSurface *s_;
    };

    std::unique_ptr<PrinterSurface> make(QList<RecordingSurface *> &into)
    {
        owned_.push_back(std::make_unique<RecordingSurface>(printable));
        RecordingSurface *s = owned_.back().get();
        s->failToStart = failToStart;
        s->failToFinish = failToFinish;
        into.append(s);
        last_ = s;
        return std::make_unique<Handle>(s);
    }

    std::vector<std::unique_ptr<RecordingSurface>> owned_;
    RecordingSurface *last_ = nullptr;
};
