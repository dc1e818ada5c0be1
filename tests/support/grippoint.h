#pragma once
// Where a user presses to take a grip: the pixel nearest its middle of the part it shows.
// Grips that crowd together (a small object, a corner of the canvas) are drawn one over
// another, so the middle of a grip may show the grip drawn over it.
#include "platform/gripcontrol.h"

#include <QPoint>
#include <QRegion>
#include <QTest>

inline QPoint shownPointOf(const GripControl &grips, GripControl::Grip grip)
{
    const auto rects = grips.gripRects();
    QRegion shown(rects[size_t(grip)]);
    for (int g = int(grip) + 1; g < GripControl::GripCount; ++g)
        shown -= rects[size_t(g)];
    const QPoint middle = rects[size_t(grip)].center();
    QPoint best = middle;
    int bestDistance = -1;
    for (const QRect &r : shown)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const int d = (x - middle.x()) * (x - middle.x()) + (y - middle.y()) * (y - middle.y());
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = QPoint(x, y);
                }
            }
    return best;
}

// Clicks every pixel of every grip on show, each press and release in place: what a user
// pressing anywhere on the grips could set off.
inline void clickEveryGripPixel(const GripControl &grips)
{
    for (const QRect &r : grips.gripRects())
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                QTest::mousePress(grips.overlay(), Qt::LeftButton, {}, QPoint(x, y));
                QTest::mouseRelease(grips.overlay(), Qt::LeftButton, {}, QPoint(x, y));
            }
}
