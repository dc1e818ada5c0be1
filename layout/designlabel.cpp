/*
 * Records, for each design object, the label size it was last placed on by the user, as the height
 * and width text of the sheet geometry. It listens to MainLabel's add, change, remove and clear
 * signals. It keeps each object's last rectangle so that only a real move or resize counts, and it
 * stores the geometry's label for the object when that label differs from the design's. While a
 * ProgramPass lives, its counter stops this recording.
 */
#include "layout/designlabel.h"

#include "design/mainlabel.h"
#include "layout/sheetgeometry.h"

DesignLabel::DesignLabel(const SheetGeometry &geometry, QObject *parent) : QObject(parent), m_geometry(geometry)
{
    // The label in force at construction becomes the design's, so whatever the geometry holds then
    // is where the design starts.
    takeLabelInForce();
}

void DesignLabel::setMainLabel(MainLabel *label)
{
    if (m_label)
        disconnect(m_label, nullptr, this, nullptr);
    m_label = label;
    m_rects.clear();
    m_objectLabels.clear();
    if (!label)
        return;
    // Objects already on the label get their rectangles noted but are not laid out, so they stay
    // on the design's label until the user moves or resizes them.
    for (ObjectKind kind : allObjectKinds)
        for (int index : label->indicesInOrder(kind))
            noteRect(kind, index);
    connect(label, &MainLabel::objectAdded, this, &DesignLabel::objectAdded);
    connect(label, &MainLabel::objectChanged, this, &DesignLabel::objectChanged);
    connect(label, &MainLabel::objectRemoved, this, &DesignLabel::objectRemoved);
    connect(label, &MainLabel::designCleared, this, &DesignLabel::designCleared);
}

DesignLabel::Sides DesignLabel::labelInForce() const
{
    return {m_geometry.labelHeight, m_geometry.labelWidth};
}

void DesignLabel::takeLabelInForce()
{
    m_design = labelInForce();
    m_objectLabels.clear();
}

DesignLabel::Sides DesignLabel::labelOf(ObjectKind kind, int index) const
{
    const auto it = m_objectLabels.find({kind, index});
    // An object with no entry falls back to the design's label.
    return it != m_objectLabels.end() ? it->second : m_design;
}

void DesignLabel::laidOut(ObjectKind kind, int index)
{
    if (m_programPasses != 0)
        return;
    // Laid out on the design's own label, the object goes with the rest of the design.
    const Sides inForce = labelInForce();
    // An object laid out again on the design's own label loses its entry instead of storing a copy
    // equal to m_design.
    if (inForce == m_design)
        m_objectLabels.erase({kind, index});
    else
        m_objectLabels[{kind, index}] = inForce;
}

bool DesignLabel::noteRect(ObjectKind kind, int index)
{
    // When the label reports no rectangle for an object, the object is forgotten and counts as
    // unchanged.
    const auto rect = m_label ? m_label->objectRectTwips(kind, index) : std::nullopt;
    const std::pair<int, int> key{int(kind), index};
    if (!rect) {
        m_rects.erase(key);
        return false;
    }
    // A first sighting counts as a change, so an object noted here for the first time from
    // objectChanged is laid out.
    const auto [it, fresh] = m_rects.try_emplace(key, *rect);
    if (fresh)
        return true;
    // Compared field by field: a rectangle of no size is still a place.
    const QRectF was = std::exchange(it->second, *rect);
    return was.x() != rect->x() || was.y() != rect->y() || was.width() != rect->width() || was.height() != rect->height();
}

void DesignLabel::objectAdded(ObjectKind kind, int index)
{
    noteRect(kind, index);
    laidOut(kind, index);
}

void DesignLabel::objectChanged(ObjectKind kind, int index)
{
    if (index == 0)
        return; // a template: no object on the label
    if (noteRect(kind, index))
        laidOut(kind, index);
}

void DesignLabel::objectRemoved(ObjectKind kind, int index)
{
    m_rects.erase({int(kind), index});
    m_objectLabels.erase({kind, index});
}

void DesignLabel::designCleared()
{
    m_rects.clear();
    m_objectLabels.clear();
}
