/*
 * Draws the emblem with any painter into any rectangle, and renders it onto a white square pixmap
 * for icons; drawEmblem saves and restores the painter's state, so a caller's pen, brush and
 * render hints survive it.
 */
#include "printing/emblem.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void drawEmblem(QPainter &painter, const QRectF &area)
{
    const QColor blue(0x1e, 0x2a, 0x6e);
    const QPointF c = area.center();
    // Six small rings around the large one, all inside the area.
    const double reach = std::min(area.width(), area.height()) / 2.0;
    const double r = reach * 0.42;
    const double small = reach * 0.14;
    const double spoke = reach - small - std::max(1.0, reach * 0.04);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(blue, std::max(1.0, reach * 0.06), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        // Angles start at 30° and step by 60°.
        const double a = i * M_PI / 3 + M_PI / 6;
        const QPointF direction(std::cos(a), std::sin(a));
        // Each spoke runs from the large ring to the near edge of its small ring.
        painter.drawLine(c + direction * r, c + direction * (spoke - small));
        painter.drawEllipse(c + direction * spoke, small, small);
    }
    painter.drawEllipse(c, r, r);
    painter.setBrush(blue);
    painter.drawEllipse(c, r * 0.3, r * 0.3);
    painter.restore();
}

QPixmap emblemIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Leaves a pixel of white around the drawing.
    drawEmblem(painter, QRectF(1, 1, side - 2, side - 2));
    return pixmap;
}
