/*
 * Holds the state every page device shares and turns the caller's units into inches before handing
 * each drawing to the device's paint hooks. Each drawing call goes through ready(), which opens
 * the document on first use; after a failed opening it skips painting until endDocument() resets.
 * Text is measured on a 1200-dpi image and widths are cached per thread, so a text is laid out
 * alike on every device.
 */
#include "platform/pagesurface.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <utility>

namespace {

constexpr double MeasureDpi = 1200;
constexpr double MillimetresPerInch = 25.4;

// The grid on which text is measured: a paint device of 1200 dots per inch.
const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt takes a resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
        const int dotsPerMetre = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// Widths already measured, in dots of the grid, by font and text: the same labels are measured
// for every sheet printed. Each thread keeps its own, as Qt keeps its fonts; the fonts are named
// by value, so that nothing of Qt's font machinery outlives the application in this cache.
struct Measured {
    QStringList families;
    double points;
    int weight;
    bool italic;
    QString text;
    bool operator==(const Measured &) const = default;
};

size_t qHash(const Measured &m, size_t seed = 0)
{
    return qHashMulti(seed, m.families, m.points, m.weight, m.italic, m.text);
}

double measuredWidth(const QFont &font, const QString &text)
{
    // Once 20000 widths are kept, the whole cache is emptied rather than trimmed, and it fills
    // again from the labels in use.
    constexpr qsizetype Kept = 20000;   // a bound, for a program that prints for days
    thread_local QHash<Measured, double> widths;
    Measured key{font.families(), font.pointSizeF(), font.weight(), font.italic(), text};
    const auto found = widths.constFind(key);
    if (found != widths.constEnd())
        return *found;
    if (widths.size() >= Kept)
        widths.clear();
    const double width = QFontMetricsF(font, &measureDevice()).horizontalAdvance(text);
    widths.insert(std::move(key), width);
    return width;
}

QFont defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace

PageSurface::PageSurface() : fontName_(QStringLiteral("Arial")), font_(defaultFont()) {}

void PageSurface::setPaperA4()
{
    choosePaperA4();
}

void PageSurface::setPortrait()
{
    choosePortrait();
}

void PageSurface::setUnitMillimetres()
{
    unit_ = Unit::Millimetres;
}

void PageSurface::setUnitInches()
{
    unit_ = Unit::Inches;
}

void PageSurface::setScale(double width, double height)
{
    // A zero side would give a unit of no size, and conversions to inches would divide by zero;
    // the call is ignored.
    if (width == 0 || height == 0)
        return;
    unit_ = Unit::Scale;
    scale_ = QSizeF(width, height);
}

double PageSurface::unitsPerInchX() const
{
    switch (unit_) {
    case Unit::Millimetres: return MillimetresPerInch;
    case Unit::Inches: return 1;
    // A scale of 1000 over a printable width of 7.77 inches gives about 128.7 units per inch.
    case Unit::Scale: return scale_.width() / printableInches().width();
    }
    return 1;
}

double PageSurface::unitsPerInchY() const
{
    switch (unit_) {
    case Unit::Millimetres: return MillimetresPerInch;
    case Unit::Inches: return 1;
    case Unit::Scale: return scale_.height() / printableInches().height();
    }
    return 1;
}

double PageSurface::printableWidth() const
{
    return printableInches().width() * unitsPerInchX();
}

double PageSurface::printableHeight() const
{
    return printableInches().height() * unitsPerInchY();
}

QPointF PageSurface::toInches(QPointF units) const
{
    return {units.x() / unitsPerInchX(), units.y() / unitsPerInchY()};
}

QPointF PageSurface::toUnits(QPointF inches) const
{
    return {inches.x() * unitsPerInchX(), inches.y() * unitsPerInchY()};
}

void PageSurface::setFontName(const QString &name)
{
    fontName_ = name;
    font_.setFamilies({name});
}

void PageSurface::setFontSize(double points)
{
    if (points > 0)
        font_.setPointSizeF(points);
}

double PageSurface::textWidth(const QString &text) const
{
    // Dots of the grid become inches, then the unit in force: 2400 dots give 2 inches, or 50.8 in
    // millimetres.
    return measuredWidth(font_, text) / MeasureDpi * unitsPerInchX();
}

double PageSurface::lineHeightInches() const
{
    const QFontMetricsF metrics(font_, &measureDevice());
    return metrics.height() / MeasureDpi;
}

bool PageSurface::ready()
{
    // A failed opening sticks: nothing is drawn, and startDocument is not tried again, until
    // endDocument resets.
    if (failed_)
        return false;
    if (!started_) {
        started_ = true;
        if (!startDocument()) {
            failed_ = true;
            return false;
        }
    }
    return true;
}

void PageSurface::printText(const QString &text, bool endLine)
{
    if (ready())
        paintText(point_, text);
    // The point moves even when nothing was drawn, so the layout of a failed document goes on as
    // it would have.
    if (endLine)
        point_ = QPointF(0, point_.y() + lineHeightInches());
    else
        point_.rx() += textWidth(text) / unitsPerInchX();
}

void PageSurface::drawLine(QPointF from, QPointF to)
{
    if (ready())
        paintLine(toInches(from), toInches(to));
    point_ = toInches(to);
}

void PageSurface::drawRectangle(QPointF corner, QPointF opposite)
{
    if (ready())
        paintRectangle(toInches(corner), toInches(opposite));
    point_ = toInches(opposite);
}

void PageSurface::drawPicture(const QImage &picture, QPointF corner, QPointF opposite)
{
    // Unlike lines and rectangles, a picture leaves the current point where it was.
    if (ready())
        paintPicture(picture, QRectF(toInches(corner), toInches(opposite)).normalized());
}

void PageSurface::newPage()
{
    if (ready())
        startNewPage();
    point_ = QPointF();
}

bool PageSurface::endDocument()
{
    // A document with nothing drawn is still one blank page.
    const bool opened = ready();
    const bool sent = opened && finishDocument();
    // The state is reset whether or not the document was sent, so the next document starts fresh
    // and may try opening again.
    resetForNextDocument();
    return sent;
}

void PageSurface::resetForNextDocument()
{
    started_ = false;
    failed_ = false;
    point_ = QPointF();
    colour_ = 0xFF000000;
    // Only colour, underline and the point return to their start; font name, size, bold, italic,
    // unit and line settings carry over.
    font_.setUnderline(false);
}
