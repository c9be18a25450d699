/*
 * Checks conversion from dialog units to pixels, for whole rectangles and for single coordinates.
 */
#include "DialogUnits.h"

#include <gtest/gtest.h>

// Each coordinate scales on its own and rounds halves up: 7 × 6 / 4 = 10.5 → 11.
TEST(DialogUnits, ScalesEachCoordinateAndRoundsToNearest)
{
    const DialogUnits units(6, 15);
    // Heights use eighths of 15: 4 × 15 / 8 = 7.5 → 8, 175 × 15 / 8 = 328.125 → 328.
    EXPECT_EQ(units.ToPixels(7, 4, 269, 175), QRect(11, 8, 404, 328));
    EXPECT_EQ(units.ToPixels(62, 11, 29, 13), QRect(93, 21, 44, 24));
    EXPECT_EQ(units.ToPixelsX(0), 0);
    EXPECT_EQ(units.ToPixelsY(1), 2); // 1.875
    const DialogUnits narrow(5, 13);
    EXPECT_EQ(narrow.ToPixels(283, 222, 1, 1), QRect(354, 361, 1, 2)); // 353.75, 360.75, 1.25, 1.625
}
