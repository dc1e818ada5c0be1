/*
 * Checks how CanvasScrollModel turns a canvas size and its container size into scroll ranges,
 * values and steps. It also checks when the model reports a canvas move through its moveCanvas
 * callback, for the horizontal bar (width arguments) and the vertical bar (height arguments).
 */
#include "app/canvasscroll.h"

#include <gtest/gtest.h>

TEST(CanvasScroll, RangesFollowTheCanvasSize)
{
    struct Case {
        double width, containerWidth;
        std::int32_t max, min, value, step;
        std::optional<double> movedLeft;
    };
    // Both steps are a quarter of the width with the remainder dropped: 9003 / 4 gives 2250. The
    // value stays put while it lies between the min and max fields. Otherwise it goes to the
    // nearer one, -2000 for a width of 6000 and -2500 for 4000, and only those cases call
    // moveCanvas.
    const Case cases[] = {
        {9000, 8000, -7500, 1000, 0, 2250, std::nullopt},        // value 0 stays in range
        {9003, 8000, -7503, 1003, 0, 2250, std::nullopt},        // steps drop the remainder
        {6000, 5000, -4500, -2000, -2000, 1500, 1000.0},         // 0 leaves the range: moves to size - 8000
        {4000, 3000, -2500, -4000, -2500, 1000, 500.0},          // up to 4750: moves to 1500 - size
        {40000, 8000, -38500, 32000, 0, 10000, std::nullopt},    // past 16 bits: no overflow
        {3000000000.0, 8000, std::numeric_limits<std::int32_t>::min() + 0, std::numeric_limits<std::int32_t>::max(), 0, std::numeric_limits<std::int32_t>::max() / 4, std::nullopt},
    };
    for (const Case &c : cases) {
        CanvasScrollModel m;
        // Stays empty unless the model moves the canvas, which is what the nullopt cases expect.
        std::optional<double> moved;
        // Any call from the vertical bar fails here, since only widths change in these cases.
        m.moveCanvas = [&](bool horizontal, double pos) {
            EXPECT_TRUE(horizontal);
            moved = pos;
        };
        m.setCanvasScrollRanges(100, c.width, 1000, c.containerWidth);
        EXPECT_EQ(m.hsEdit.max, c.max) << c.width;
        EXPECT_EQ(m.hsEdit.min, c.min) << c.width;
        EXPECT_EQ(m.hsEdit.value, c.value) << c.width;
        EXPECT_EQ(m.hsEdit.largeChange, c.step) << c.width;
        EXPECT_EQ(m.hsEdit.smallChange, c.step) << c.width;
        EXPECT_EQ(moved, c.movedLeft) << c.width;
    }
}

TEST(CanvasScroll, ASmallerCanvasTakesTheValueBackToZeroAndEqualSizesKeepTheRange)
{
    CanvasScrollModel m;
    double left = 0;
    m.moveCanvas = [&](bool, double pos) { left = pos; };
    // Leaves the value at -2000, away from 0, so the next two calls show whether it is kept or
    // reset.
    m.setCanvasScrollRanges(100, 6000, 1000, 5000);
    ASSERT_EQ(m.hsEdit.value, -2000);
    m.setCanvasScrollRanges(100, 5000, 1000, 5000); // exactly as wide: range kept
    EXPECT_EQ(m.hsEdit.min, -2000);
    EXPECT_EQ(m.hsEdit.value, -2000);
    m.setCanvasScrollRanges(100, 4000, 1000, 5000);
    EXPECT_EQ(m.hsEdit.min, 0);
    EXPECT_EQ(m.hsEdit.max, 0);
    EXPECT_EQ(m.hsEdit.value, 0);
    EXPECT_EQ(left, 3000.0);
}

TEST(CanvasScroll, VerticalBarUsesItsOwnOffset)
{
    CanvasScrollModel m;
    std::optional<double> top;
    m.moveCanvas = [&](bool horizontal, double pos) {
        EXPECT_FALSE(horizontal);
        top = pos;
    };
    // Height 6000 in a 5000 container gives the same value as the horizontal case with those
    // widths, but its own move position.
    m.setCanvasScrollRanges(6000, 100, 5000, 1000);
    EXPECT_EQ(m.vsEdit.value, -2000);
    EXPECT_EQ(top, -800.0);
}
