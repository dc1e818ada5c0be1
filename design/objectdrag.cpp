#include "design/objectdrag.h"

#include "platform/gripcontrol.h"
#include "platform/numberformat.h"
#include "platform/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The value that a row of the panel shows for v, read back as a typed value would be.
float shown(double v)
{
    const float f = float(v);
    if (!std::isfinite(f))
        return f;
    const auto back = numfmt::parseUserNumber(numfmt::formatSingle(f));
    return back ? float(*back) : f;
}

// The largest value shown by a row that is not above `limit`: an edge stopped at a limit lies
// on it or just inside.
float shownAtMost(double limit)
{
    float f = shown(limit);
    for (int i = 0; i < 4 && std::isfinite(f) && f != 0 && double(f) > limit; ++i) {
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(double(f)))) - 6);
        f = shown(double(f) - unit);
    }
    while (std::isfinite(f) && double(f) > limit)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

// One axis of a box moved whole: its start, with the label's extent on that axis (none: no limit).
float movedStart(float start, float size, double by, std::optional<double> extent)
{
    const double to = double(start) + by;
    if (extent) {
        if (to > *extent - size)
            return std::max(0.0f, shownAtMost(*extent - size));
        if (to < 0)
            return 0.0f;
    }
    return shown(to);
}

// One axis of a box whose low or high side a grip holds.
void resizeAxis(float &start, float &size, bool low, bool high, double by, std::optional<double> extent)
{
    const double from = start, end = double(start) + size;
    // A side stops one pixel before the opposite one, or where it began when that is closer.
    const double least = std::min(double(size), double(twipsPerPixel));
    if (low) {
        const double stop = end - least;
        double to = from + by;
        float newStart;
        if (to >= stop) {
            newStart = shownAtMost(stop);
        } else if (extent && to < std::min(0.0, stop)) {
            newStart = float(std::min(0.0, stop));
        } else {
            newStart = shown(to);
        }
        start = newStart;
        size = shown(end - double(newStart));
    } else if (high) {
        const double stop = from + least;
        const double to = end + by;
        if (to <= stop)
            size = shown(least);
        else if (extent && to > std::max(*extent, stop))
            size = shownAtMost(std::max(*extent, stop) - from);
        else
            size = shown(to - from);
    }
}

enum class Ends { None, First, Second, Both };

// Which ends of a line (a and b on one axis) a side of its box holds; a tie holds both.
Ends endsOnSide(float a, float b, bool low, bool high)
{
    if (!low && !high)
        return Ends::None;
    if ((low && high) || a == b)
        return Ends::Both;
    return (low ? a < b : a > b) ? Ends::First : Ends::Second;
}

// Moves the ends a grip holds on one axis of a line, kept within 0 to `extent`.
void moveLineAxis(float &a, float &b, Ends ends, double by, std::optional<double> extent)
{
    if (ends == Ends::None || by == 0)
        return;
    auto one = [&](float &end) {
        const double to = double(end) + by;
        end = extent ? (to < 0 ? 0.0f : to > *extent ? shownAtMost(*extent) : shown(to)) : shown(to);
    };
    if (ends == Ends::First) {
        one(a);
        return;
    }
    if (ends == Ends::Second) {
        one(b);
        return;
    }
    // Both ends: the line moves along this axis, its length kept.
    double shift = by;
    if (extent) {
        const double low = std::min(a, b), high = std::max(a, b);
        if (shift > *extent - high)
            shift = *extent - high;
        if (low + shift < 0)
            shift = -low; // a line longer than the label goes to its start edge
    }
    a = shown(double(a) + shift);
    b = shown(double(b) + shift);
}

} // namespace

DragSides DragSides::ofGrip(int grip)
{
    switch (grip) {
    case GripControl::TopLeft: return {true, true, false, false};
    case GripControl::Top: return {false, true, false, false};
    case GripControl::TopRight: return {false, true, true, false};
    case GripControl::Right: return {false, false, true, false};
    case GripControl::BottomRight: return {false, false, true, true};
    case GripControl::Bottom: return {false, false, false, true};
    case GripControl::BottomLeft: return {true, false, false, true};
    case GripControl::Left: return {true, false, false, false};
    default: return whole();
    }
}

ObjectPlace draggedPlace(const ObjectPlace &start, DragSides sides, QPointF offset, const std::optional<DragLimits> &limits)
{
    ObjectPlace p = start;
    const double dx = offset.x(), dy = offset.y();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return p;
    if (start.kind != ObjectKind::Line) {
        const auto width = limits ? std::optional<double>(limits->labelWidth) : std::nullopt;
        const auto height = limits ? std::optional<double>(limits->labelHeight) : std::nullopt;
        if (sides.isMove()) {
            if (dx != 0)
                p.left = movedStart(p.left, p.width, dx, width);
            if (dy != 0)
                p.top = movedStart(p.top, p.height, dy, height);
            return p;
        }
        if (dx != 0)
            resizeAxis(p.left, p.width, sides.left, sides.right, dx, width);
        if (dy != 0)
            resizeAxis(p.top, p.height, sides.top, sides.bottom, dy, height);
        return p;
    }

    const auto right = limits ? std::optional<double>(std::max(0.0, limits->lineRight)) : std::nullopt;
    const auto bottom = limits ? std::optional<double>(std::max(0.0, limits->lineBottom)) : std::nullopt;
    Ends onX = endsOnSide(p.x1, p.x2, sides.left, sides.right);
    Ends onY = endsOnSide(p.y1, p.y2, sides.top, sides.bottom);
    if (!sides.isMove() && onX != Ends::None && onY != Ends::None) {
        // A corner grip stands for one end: on an axis where the ends tie, the other axis says
        // which; where they tie on both (a line of no length), it pulls out the second end.
        const bool tieX = onX == Ends::Both, tieY = onY == Ends::Both;
        if (tieX && !tieY)
            onX = onY;
        else if (tieY && !tieX)
            onY = onX;
        else if (tieX && tieY)
            onX = onY = Ends::Second;
    }
    moveLineAxis(p.x1, p.x2, onX, dx, right);
    moveLineAxis(p.y1, p.y2, onY, dy, bottom);
    return p;
}

std::optional<ObjectPlace> placeOf(const MainLabel &label, ObjectKind kind, int index)
{
    ObjectPlace p;
    p.kind = kind;
    auto box = [&](const auto *o) -> std::optional<ObjectPlace> {
        if (!o)
            return std::nullopt;
        p.left = o->Left;
        p.top = o->Top;
        p.width = o->Width;
        p.height = o->Height;
        return p;
    };
    switch (kind) {
    case ObjectKind::Text: return box(label.textObject(index));
    case ObjectKind::Barcode: return box(label.barcodeObject(index));
    case ObjectKind::Picture: return box(label.imageObject(index));
    case ObjectKind::Shape: return box(label.shapeObject(index));
    case ObjectKind::Line:
        if (const LineObject *o = label.lineObject(index)) {
            p.x1 = o->X1;
            p.y1 = o->Y1;
            p.x2 = o->X2;
            p.y2 = o->Y2;
            return p;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool setPlace(MainLabel &label, int index, const ObjectPlace &p)
{
    auto box = [&](auto &o) {
        o.Left = p.left;
        o.Top = p.top;
        o.Width = p.width;
        o.Height = p.height;
    };
    switch (p.kind) {
    case ObjectKind::Text: return label.updateText(index, box);
    case ObjectKind::Barcode: return label.updateBarcode(index, box);
    case ObjectKind::Picture: return label.updateImage(index, box);
    case ObjectKind::Shape: return label.updateShape(index, box);
    case ObjectKind::Line:
        return label.updateLine(index, [&](LineObject &o) {
            o.X1 = p.x1;
            o.Y1 = p.y1;
            o.X2 = p.x2;
            o.Y2 = p.y2;
        });
    }
    return false;
}

bool ObjectDrag::step(MainLabel &label, ObjectRef ref, const GripDragStep &step, const std::optional<DragLimits> &limits)
{
    if (step.first || !m_ref || !(*m_ref == ref)) {
        const auto start = placeOf(label, ref.kind, ref.index);
        if (!start)
            return false;
        m_ref = ref;
        m_start = *start;
    }
    if (!label.hasObject(ref.kind, ref.index))
        return false;
    const QPointF offset(step.offset.x() * twipsPerPixel, step.offset.y() * twipsPerPixel);
    const ObjectPlace to = draggedPlace(m_start, DragSides::ofGrip(step.grip), offset, limits);
    if (placeOf(label, ref.kind, ref.index) == to)
        return true;
    return setPlace(label, ref.index, to);
}
