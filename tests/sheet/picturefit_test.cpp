/*
 * Checks PictureFit against tabled cases. AjusterImage scales a picture by nine tenths at a time
 * and rounds each step to the grid. It shrinks first until the height is below the box, then until
 * the width is. tooLarge refuses a side over 10000 twips.
 */
#include "sheet/picturefit.h"

#include <gtest/gtest.h>

using PictureFit::AjusterImage;

TEST(PictureFit, ShrinksByTenthsUntilTheBoxHoldsIt)
{
    struct Case {
        const char *what;
        QSizeF picture;   // width × height, twips
        double grid;
        QSizeF shown;
    };
    // The box is 2760 × 3120 twips, and a side exactly that size still costs a step: 4000 × 4000
    // shrinks to 2916 in the height pass, then to 2624 because 2916 is still too wide.
    const Case cases[] = {
        // height 5000, 4500, 4050, 3645, 3280.5 -> 3280 (half to even), 2952
        {"tall, whole twips", {1000, 5000}, 1, {590, 2952}},
        {"already inside the box", {2000, 3000}, 1, {2000, 3000}},
        {"exactly the box height still shrinks", {1000, 3120}, 1, {900, 2808}},
        {"exactly the box width still shrinks", {2760, 100}, 1, {2484, 90}},
        // height 500, 450, 405, 364.5 -> 364 (half to even), 327.6 -> 328
        {"wide, second pass only", {4000, 500}, 1, {2624, 328}},
        {"tall and wide, both passes", {4000, 4000}, 1, {2624, 2624}},
        // 100 × 400 pixels: width 90, 81, 73, 66, 59, 53, 48; height ... 213, 192 pixels
        {"pixel grid of 15 twips", {1500, 6000}, 15, {720, 2880}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AjusterImage(c.picture, c.grid), c.shown) << c.what;
}

TEST(PictureFit, RefusesOnlyPicturesAboveTenThousandTwips)
{
    struct Case {
        QSizeF picture;
        bool refused;
    };
    // At 15 twips a pixel, 666 pixels is 9990 twips and passes, while 667 is 10005 and is refused.
    const Case cases[] = {
        {{10000, 10000}, false},
        {{10001, 1}, true},
        {{1, 10001}, true},
        {{800 * 15, 100 * 15}, true},   // 800 pixels wide at 96 dpi
        {{666 * 15, 666 * 15}, false},
        {{667 * 15, 10}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureFit::tooLarge(c.picture), c.refused)
            << c.picture.width() << " x " << c.picture.height();
}
