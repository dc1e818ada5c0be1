/*
 * Sets the canvas's two hidden 32-bit scroll bars from the canvas size. Each changed end may push
 * a bar's value to the nearer end, and each such push calls moveCanvas with the value plus that
 * side's fixed offset.
 */
#include "app/canvasscroll.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Non-finite sizes give 0. Other sizes are rounded and then clamped, so the cast cannot overflow.
std::int32_t toInt32Clamped(double v)
{
    if (!std::isfinite(v))
        return 0;
    v = numfmt::roundHalfEven(v);
    v = std::clamp(v, double(std::numeric_limits<std::int32_t>::min()), double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(v);
}
} // namespace

bool HiddenScrollBar::clamp()
{
    const std::int32_t lo = std::min(min, max);
    const std::int32_t hi = std::max(min, max);
    if (value >= lo && value <= hi)
        return false;
    // The nearer end of the range.
    const std::int64_t dLo = std::llabs(std::int64_t(value) - lo);
    const std::int64_t dHi = std::llabs(std::int64_t(value) - hi);
    value = dLo <= dHi ? lo : hi;
    return true;
}

bool HiddenScrollBar::setMin(std::int32_t v)
{
    min = v;
    return clamp();
}

bool HiddenScrollBar::setMax(std::int32_t v)
{
    max = v;
    return clamp();
}

void CanvasScrollModel::applyCanvasScroll(bool horizontal)
{
    if (!moveCanvas)
        return;
    if (horizontal)
        moveCanvas(true, double(hsEdit.value) + kHorizontalOffsetTwips);
    else
        moveCanvas(false, double(vsEdit.value) + kVerticalOffsetTwips);
}

void CanvasScrollModel::applyRange(HiddenScrollBar &bar, double size, bool horizontal)
{
    const std::int32_t whole = toInt32Clamped(size);
    // Example: size 6000, with a bar at 0..0 and value 0. Max becomes -4500 and the value stays.
    // Min becomes -2000, which puts the value at -2000, and the canvas moves.
    if (bar.setMax(toInt32Clamped(1500.0 - size)))
        applyCanvasScroll(horizontal);
    if (bar.setMin(toInt32Clamped(size - 8000.0)))
        applyCanvasScroll(horizontal);
    bar.largeChange = whole / 4;
    bar.smallChange = whole / 4;
}

void CanvasScrollModel::setCanvasScrollRanges(double h, double w, double ch, double cw)
{
    if (h < ch) {
        if (vsEdit.setMax(0))
            applyCanvasScroll(false);
        if (vsEdit.setMin(0))
            applyCanvasScroll(false);
    }
    if (w < cw) {
        if (hsEdit.setMax(0))
            applyCanvasScroll(true);
        if (hsEdit.setMin(0))
            applyCanvasScroll(true);
    }
    if (w > cw)
        applyRange(hsEdit, w, true);
    if (h > ch)
        applyRange(vsEdit, h, false);
}
