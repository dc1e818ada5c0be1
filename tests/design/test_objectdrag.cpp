// The rules of a drag through the grips, on plain places, without a canvas.
#include "design/objectdrag.h"
#include "platform/gripcontrol.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Builds a shape's place from its box; the line fields keep their defaults.
ObjectPlace box(float left, float top, float width, float height)
{
    ObjectPlace p;
    p.kind = ObjectKind::Shape;
    p.left = left, p.top = top, p.width = width, p.height = height;
    return p;
}
// Builds a line's place from its two ends; the box fields keep their defaults.
ObjectPlace line(float x1, float y1, float x2, float y2)
{
    ObjectPlace p;
    p.kind = ObjectKind::Line;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    return p;
}

} // namespace

// Lets gtest print a failing ObjectPlace by the fields its kind uses rather than as raw bytes.
void PrintTo(const ObjectPlace &p, std::ostream *os)
{
    if (p.kind == ObjectKind::Line)
        *os << "line (" << p.x1 << ", " << p.y1 << ") - (" << p.x2 << ", " << p.y2 << ")";
    else
        *os << "box " << p.left << ", " << p.top << " " << p.width << " x " << p.height;
}

TEST(ObjectDrag, EachHandleMovesWhatItHoldsAndNoMore)
{
    // Boxes are held to the label's 5953 x 3231 twips; lines have their own right and bottom
    // limits of 5940 and 3210.
    DragLimits label;
    label.labelWidth = 5953;
    label.labelHeight = 3231;
    label.lineRight = 5940;
    label.lineBottom = 3210;
    using G = GripControl;
    struct Case {
        const char *what;
        ObjectPlace start;
        int handle; // a grip, or -1 for the body
        QPointF by;
        bool limited;
        ObjectPlace expected;
    };
    // Moved whole by (-3000, 6000), the line would start at x -1500, so it is held at 0 with its
    // second end at 1500. Downward its second end is held at the line bottom 3210, so the first
    // end lands at 3210 - 750 = 2460. The Right grip dragged by -3000 leaves a width of 15, one
    // pixel. The box at left -300 dragged 15 by its Left grip brings the left side to 0 and keeps
    // the right side at 555.
    const Case cases[] = {
        {"a line of no length: a corner grip pulls out its second end", line(2000, 1500, 2000, 1500), G::BottomRight,
         {150, 75}, true, line(2000, 1500, 2150, 1575)},
        {"a line of no length: a side's middle grip moves it across", line(2000, 1500, 2000, 1500), G::Left,
         {-150, 75}, true, line(1850, 1500, 1850, 1500)},
        {"the top grip of a level line moves it up and down whole", line(1500, 1500, 3000, 1500), G::Top,
         {45, -60}, true, line(1500, 1440, 3000, 1440)},
        {"a line moved whole keeps its length at the edge", line(1500, 750, 3000, 1500), -1, {-3000, 6000}, true,
         line(0, 2460, 1500, 3210)},
        {"without limits a line's end goes where the pointer takes it", line(1500, 1500, 3000, 1500), G::Left,
         {-3000, 0}, false, line(-1500, 1500, 3000, 1500)},
        {"without limits a box goes past the label", box(1500, 900, 855, 615), -1, {6000, -1500}, false,
         box(7500, -600, 855, 615)},
        {"a box larger than the label moves to its start edge", box(300, 300, 8000, 600), -1, {150, 0}, true,
         box(0, 300, 8000, 600)},
        {"a side stops one pixel before the opposite one", box(1500, 900, 855, 615), G::Right, {-3000, 0}, true,
         box(1500, 900, 15, 615)},
        {"or where it began, when it began closer", box(1500, 900, 10, 615), G::Left, {3000, 0}, true,
         box(1500, 900, 10, 615)},
        {"a grip brings the side it holds onto the label, the other stays", box(-300, 900, 855, 615), G::Left, {15, 0},
         true, box(0, 900, 555, 615)},
        {"an axis the pointer did not move along keeps its values", box(-300, 900.123f, 855, 615.4f), G::TopLeft,
         {0, 0}, true, box(-300, 900.123f, 855, 615.4f)},
    };
    // With limited false no DragLimits is passed, and draggedPlace lets the place go past the
    // label.
    for (const Case &c : cases)
        EXPECT_EQ(draggedPlace(c.start, DragSides::ofGrip(c.handle), c.by,
                               c.limited ? std::optional<DragLimits>(label) : std::nullopt),
                  c.expected)
            << c.what;
}

TEST(ObjectDrag, AnEdgeStoppedAtTheLabelsFarEdgeLiesOnItAsThePanelShowsIt)
{
    // 105 mm: 5952,756 twips in single precision. 5952,756 - 1875 shows as "4077,756", a
    // value a little past the edge: the object stops at the value shown just inside it.
    DragLimits label;
    label.labelWidth = double(5952.7559f);
    label.labelHeight = 3231.5;
    label.lineRight = 5940;
    label.lineBottom = 3210;
    // Moved 9000 to the right, the 1875-wide box is held so that its right edge does not pass the
    // label.
    const ObjectPlace moved = draggedPlace(box(1500, 900, 1875, 1560), DragSides::whole(), {9000, 0}, label);
    EXPECT_EQ(moved, box(4077.755f, 900, 1875, 1560));
    const ObjectPlace widened = draggedPlace(box(1000, 900, 1875, 1560), DragSides::ofGrip(GripControl::Right), {9000, 0}, label);
    EXPECT_EQ(widened, box(1000, 900, 4952.756f, 1560)) << "4952,756 lies on the edge itself";
    // Summed in double, left plus width equals the limit exactly, so the right edge lies on the
    // label's edge and not past it.
    EXPECT_EQ(double(widened.left) + widened.width, label.labelWidth);
}
