/*
 * Converts twips to logical pixels and back, reading the primary screen's rate on each call;
 * point, size and rect round each value separately.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Twips {

double perPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // No screen means 96 dpi, so 1440/96 = 15; a zero or negative dpi also gives 15.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / perPixel()));
}

double fromPixels(int pixels)
{
    return pixels * perPixel();
}

QPoint point(double x, double y)
{
    return {toPixels(x), toPixels(y)};
}

QSize size(double width, double height)
{
    return {toPixels(width), toPixels(height)};
}

QRect rect(double x, double y, double width, double height)
{
    return {point(x, y), size(width, height)};
}

}  // namespace Twips
