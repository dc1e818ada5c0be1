#pragma once
// What a drag through the grips does to an object, in twips of the canvas.
//
// Every step of a drag is worked out afresh from the object as it was when the drag began
// and the pointer's whole offset since the press, and limited once: a drag that comes back to
// where it began leaves the object exactly as it was, and whatever a limit held back on the
// way out is not lost on the way back. An axis the pointer has not moved along keeps its
// values exactly.
//
// A box (text, barcode, picture, shape) moves whole, or a grip moves the sides it holds; a
// side stops one pixel before the opposite one (or where it began, when it began closer).
// A line's grip moves the end it stands for: on each axis the grip holds the end that lies on
// its side; where both ends lie on that side (a level or upright line), the grip's other
// axis says which end, and a grip in the middle of that side moves the line across. Ends may
// pass each other.
//
// Where a value is worked out by a step it is stored as the panel shows it (single precision,
// seven significant digits): the panel's row, the object and a saved file hold one value, and
// an edge that stops at the label's far edge lies on it or just inside, never past it.
#include "design/labelobjects.h"
#include "design/mainlabel.h"

#include <QPointF>
#include <optional>

struct GripDragStep;

// Which sides of the object's box the pointer holds: all four move it, one or two are a grip.
struct DragSides {
    bool left = false, top = false, right = false, bottom = false;
    static DragSides whole() { return {true, true, true, true}; }
    // The sides of a grip of the grip control (GripControl::Grip); any other number moves it.
    static DragSides ofGrip(int grip);
    bool isMove() const { return left && top && right && bottom; }
};

// The place of an object: the box of a text, barcode, picture or shape, or a line's two ends.
struct ObjectPlace {
    ObjectKind kind = ObjectKind::Shape;
    float left = 0, top = 0, width = 0, height = 0; // a box
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;           // a line
    bool operator==(const ObjectPlace &) const = default;
};

// Where a drag may take an object: a box stays on the label (0 to labelWidth, 0 to
// labelHeight); a line's ends stay on pixels the canvas draws (0 to lineRight, 0 to
// lineBottom). An object that lies partly outside comes inside as it is moved; a grip brings
// the sides it holds inside and leaves the others where they are.
struct DragLimits {
    double labelWidth = 0, labelHeight = 0;
    double lineRight = 0, lineBottom = 0;
};

// Where a drag leaves an object that was at `start` when it began.
ObjectPlace draggedPlace(const ObjectPlace &start, DragSides sides, QPointF offsetTwips,
                         const std::optional<DragLimits> &limits);

// The place of an object of the label, and putting an object at a place (the label then
// tells the canvas). Both fail for a missing object; a place of another kind changes nothing.
std::optional<ObjectPlace> placeOf(const MainLabel &label, ObjectKind kind, int index);
bool setPlace(MainLabel &label, int index, const ObjectPlace &place);

// One drag through the grips on the objects of a label: remembers where the object was at the
// drag's first step and puts it, at every step, where the whole offset takes it.
class ObjectDrag
{
public:
    // Returns false when the object is missing.
    bool step(MainLabel &label, ObjectRef ref, const GripDragStep &step, const std::optional<DragLimits> &limits);

private:
    std::optional<ObjectRef> m_ref;
    ObjectPlace m_start;
};
