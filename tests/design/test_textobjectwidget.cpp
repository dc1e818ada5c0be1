/*
 * Checks TextObjectWidget's static helpers. placement is checked against a table of expected angle
 * and start point for each direction and alignment. paintCaption is checked by painting into a
 * white image and measuring the box of its dark pixels. Both tests agree on where each direction
 * starts: upward at the bottom, downward at the top, upside down at the right edge.
 */
#include "design/textobjectwidget.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(TextObjectWidget, PlacementTable)
{
    // Each row gives the direction and alignment codes, the box W x H and the caption size cx x
    // cy, with the placement expected back.
    struct Case {
        int direction, alignment;
        double W, H, cx, cy;
        TextPlacement expected;
    };
    // Worked upward row with alignment 2: start height (H + cx) / 2 = (100 + 60) / 2 = 80.
    // Downward with alignment 1 gives H - cx = 40, and alignment 5 falls back to half of that, 20.
    const Case cases[] = {
        // Upward in 20 x 100, caption 60 x 13: start at the bottom, end at the top, centred.
        {0, 0, 20, 100, 60, 13, {900, 0, 100}},
        {0, 1, 20, 100, 60, 13, {900, 0, 60}},
        {0, 2, 20, 100, 60, 13, {900, 0, 80}},
        // Downward: 10 + 6.5 + 2 = 18.5 -> 18.
        {1, 0, 20, 100, 60, 13, {2700, 18, 0}},
        {1, 1, 20, 100, 60, 13, {2700, 18, 40}},
        {1, 5, 20, 100, 60, 13, {2700, 18, 20}},
        // Upside down in 100 x 20.
        {2, 0, 100, 20, 60, 13, {1800, 100, 13}},
        {2, 1, 100, 20, 60, 13, {1800, 60, 13}},
        {2, 2, 100, 20, 60, 13, {1800, 80, 13}},
        // Horizontal: left, right, centred; any other alignment centres.
        {3, 0, 100, 20, 60, 13, {0, 0, 0}},
        {3, 1, 100, 20, 60, 13, {0, 40, 0}},
        {3, 2, 100, 20, 60, 13, {0, 20, 0}},
        {3, 7, 100, 20, 61, 13, {0, 20, 0}}, // 19.5 -> 20
        // Unknown directions: horizontal from the top left.
        {4, 1, 100, 20, 60, 13, {0, 0, 0}},
        {-1, 2, 100, 20, 60, 13, {0, 0, 0}},
    };
    // The streamed direction and alignment name the failing row, since the rows carry no names of
    // their own.
    for (const Case &c : cases)
        EXPECT_EQ(TextObjectWidget::placement(c.direction, c.alignment, c.W, c.H, c.cx, c.cy), c.expected)
            << "direction " << c.direction << " alignment " << c.alignment;
}

namespace {
// The box of the dark pixels a caption paints.
QRect inkBox(qint32 direction, qint32 alignment, const QSize &size)
{
    // On a white background, any pixel with a grey level under 128 counts as ink.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    TextObjectWidget::paintCaption(painter, size, QStringLiteral("HHHH"), font, 0, direction, alignment);
    painter.end();
    QRect box;
    // Each dark pixel widens the united rectangle, so with no ink the box stays empty.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

TEST(TextObjectWidget, CaptionIsTurnedAndPlaced)
{
    const QRect horizontalLeft = inkBox(3, 0, QSize(120, 20));
    const QRect horizontalRight = inkBox(3, 1, QSize(120, 20));
    ASSERT_FALSE(horizontalLeft.isEmpty());
    EXPECT_GT(horizontalLeft.width(), horizontalLeft.height());
    // In a 120-pixel-wide box, alignment 0 keeps the ink within 5 pixels of the left edge, and
    // alignment 1 within 8 pixels of the right edge.
    EXPECT_LT(horizontalLeft.left(), 5);
    EXPECT_GT(horizontalRight.right(), 112);

    const QRect up = inkBox(0, 0, QSize(20, 120));
    ASSERT_FALSE(up.isEmpty());
    EXPECT_GT(up.height(), up.width()) << "turned by 90 degrees";
    EXPECT_GT(up.bottom(), 110) << "an upward text starts at the bottom";

    const QRect down = inkBox(1, 0, QSize(20, 120));
    EXPECT_GT(down.height(), down.width());
    EXPECT_LT(down.top(), 8) << "a downward text starts at the top";

    const QRect upsideDown = inkBox(2, 0, QSize(120, 20));
    EXPECT_GT(upsideDown.width(), upsideDown.height());
    EXPECT_GT(upsideDown.right(), 110) << "an upside-down text starts at the right edge";

    EXPECT_TRUE(inkBox(3, 0, QSize(10, 20)).right() < 10) << "a long caption is cut at the edge";
}

TEST(TextObjectWidget, EmptyCaptionDrawsNothing)
{
    QImage image(50, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A null caption with a default font must leave every pixel opaque white, which is 0xFFFFFFFF
    // in RGB32.
    TextObjectWidget::paintCaption(painter, image.size(), QString(), QFont(), 0, 3, 0);
    painter.end();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu);
}
