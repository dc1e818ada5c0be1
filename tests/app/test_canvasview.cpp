#include "app/canvasview.h"

#include <gtest/gtest.h>

namespace {
// An area of 1000 x 600 pixels below a 25-pixel tab strip; scroll bars 14 pixels thick.
const QRect kArea(1, 25, 1000, 600);
constexpr int kBar = 14;
} // namespace

TEST(CanvasView, BarsAndRangesFollowWhereTheCanvasReachesOutside)
{
    struct Case {
        const char *what;
        QRect canvas;
        bool horizontal, vertical;
        QPoint minOffset, maxOffset;
    };
    const Case cases[] = {
        {"inside", QRect(300, 200, 400, 300), false, false, {0, 0}, {0, 0}},
        {"filling it exactly", kArea, false, false, {0, 0}, {0, 0}},
        // 1123 high, centred on the whole area: 274 above the view, 274 below.
        {"taller", QRect(104, -249, 794, 1123), false, true, {0, -249}, {0, 274}},
        // The vertical bar takes 14 of the width: a canvas 990 wide then reaches outside.
        {"taller, and as wide as the area less 5", QRect(6, -249, 990, 1123), true, true, {-9, -263}, {0, 274}},
        {"wider", QRect(-1000, 200, 3000, 100), true, false, {-999, 0}, {1001, 0}},
        // Lying partly under the tab strip though no larger than the area.
        {"under the tab strip", QRect(100, 10, 400, 500), false, true, {0, 0}, {0, 15}},
    };
    for (const Case &c : cases) {
        const CanvasViewLayout layout = layoutCanvasView(kArea, c.canvas, kBar);
        EXPECT_EQ(layout.horizontalBar, c.horizontal) << c.what;
        EXPECT_EQ(layout.verticalBar, c.vertical) << c.what;
        EXPECT_EQ(layout.view, kArea.adjusted(0, 0, c.vertical ? -kBar : 0, c.horizontal ? -kBar : 0)) << c.what;
        EXPECT_EQ(layout.minOffset, c.minOffset) << c.what;
        EXPECT_EQ(layout.maxOffset, c.maxOffset) << c.what;
        // Where a range leaves 0, the canvas's edge at that end meets the view's.
        const QRect atMin = c.canvas.translated(layout.minOffset), atMax = c.canvas.translated(layout.maxOffset);
        if (layout.minOffset.x() < 0)
            EXPECT_EQ(atMin.right(), layout.view.right()) << c.what;
        if (layout.maxOffset.x() > 0)
            EXPECT_EQ(atMax.left(), layout.view.left()) << c.what;
        if (layout.minOffset.y() < 0)
            EXPECT_EQ(atMin.bottom(), layout.view.bottom()) << c.what;
        if (layout.maxOffset.y() > 0)
            EXPECT_EQ(atMax.top(), layout.view.top()) << c.what;
    }
}

TEST(CanvasView, AnOffsetStaysInItsRangesAndShowingATargetMovesAsLittleAsItCan)
{
    const QRect canvas(104, -249, 794, 1123);
    const CanvasViewLayout layout = layoutCanvasView(kArea, canvas, kBar);
    EXPECT_EQ(clampedOffset(QPoint(50, 1000), layout), QPoint(0, 274));
    EXPECT_EQ(clampedOffset(QPoint(-50, -1000), layout), QPoint(0, -249));
    EXPECT_EQ(clampedOffset(QPoint(0, 10), layout), QPoint(0, 10));

    struct Case {
        const char *what;
        QRect target; // area pixels as shown at the offset
        QPoint offset, showing;
    };
    const Case cases[] = {
        {"already in sight", QRect(200, 300, 50, 50), {0, 0}, {0, 0}},
        {"below: its bottom meets the view's", QRect(200, 700, 50, 50), {0, 0}, {0, -125}},
        {"above: its top meets the view's", QRect(200, -100, 50, 50), {0, 0}, {0, 125}},
        {"taller than the view: its top shows", QRect(200, -200, 50, 900), {0, 0}, {0, 225}},
        {"past the canvas's end: as far as the range goes", QRect(200, 2000, 50, 50), {0, 0}, {0, -249}},
        {"from a moved view", QRect(200, 700, 50, 50), {0, 100}, {0, -25}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(offsetShowing(c.target, c.offset, layout), c.showing) << c.what;
}
