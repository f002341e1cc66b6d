#include "sheet/picturefit.h"

#include <cmath>

namespace PictureFit {

namespace {

// The size is kept in grid steps, so that taking a tenth off is exact: n × 9 / 10 of a whole n
// is correctly rounded, and n.5 really lies half-way.
double roundHalfEven(double value)
{
    return std::nearbyint(value);  // the default rounding mode rounds half to even
}

struct Steps {
    double width;
    double height;

    // Takes a tenth off both sides; false when the grid is too coarse for the size to shrink.
    bool shrink()
    {
        const double w = roundHalfEven(width * 9 / 10);
        const double h = roundHalfEven(height * 9 / 10);
        const bool smaller = w < width || h < height;
        width = w;
        height = h;
        return smaller;
    }
};

}  // namespace

QSizeF AjusterImage(QSizeF picture, double grid)
{
    if (!(grid > 0))
        grid = 1;
    Steps s{roundHalfEven(picture.width() / grid), roundHalfEven(picture.height() / grid)};
    while (s.height * grid >= BoxHeight && s.shrink()) {
    }
    while (s.width * grid >= BoxWidth && s.shrink()) {
    }
    return {s.width * grid, s.height * grid};
}

bool tooLarge(QSizeF picture)
{
    return picture.width() > LargestPicture || picture.height() > LargestPicture;
}

}  // namespace PictureFit
