#pragma once
#include <QPainter>
#include <QWidget>

// A child drawn on a container stays inside the container's area. On screen the window
// system sees to that; a picture recorded for printing does not, so the child sets the clip
// itself, or an object reaching past the label's edge would print past it too.
inline void clipToParentArea(QPainter &painter, const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    if (!parent || widget.isWindow())
        return;
    const QRect inParent = QRect(QPoint(0, 0), parent->size()).translated(-widget.pos());
    painter.setClipRect(widget.rect() & inParent, Qt::IntersectClip);
}
