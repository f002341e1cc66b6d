#pragma once

#include <QSizeF>

// Fitting a sheet's picture into the "Blason" box. Sizes are in twips (1/1440 inch).
namespace PictureFit {

inline constexpr double BoxWidth = 2760;    // the box that shows the picture
inline constexpr double BoxHeight = 3120;
inline constexpr double LargestPicture = 10000;  // a chosen picture above this is refused

// The size at which the box shows a picture of `picture` size: while the height is at least
// BoxHeight, both sides lose a tenth; then, while the width is at least BoxWidth, the same.
// Every size is snapped to a grid of `grid` twips (the twips in one screen pixel, 15 at 96 dpi;
// 1 for whole twips), rounding half to even, as the window holds sizes in whole pixels.
QSizeF AjusterImage(QSizeF picture, double grid);

// A picture wider or higher than LargestPicture (strictly) is too large to be inserted.
bool tooLarge(QSizeF picture);

}  // namespace PictureFit
