#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Fixed layouts are given in twips (1/1440 inch). At 96 dots per inch, 15 twips make one pixel;
// the conversion follows the screen's logical resolution.
namespace Twips {

double perPixel();                 // twips in one logical pixel (15 at 96 dpi)
int toPixels(double twips);        // rounded to the nearest pixel
double fromPixels(int pixels);

QPoint point(double x, double y);
QSize size(double width, double height);
QRect rect(double x, double y, double width, double height);

}  // namespace Twips
