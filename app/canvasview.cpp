#include "app/canvasview.h"

#include <algorithm>

namespace {
// One side: where the view and the canvas begin and end (ends exclusive).
struct Span {
    int begin, end;
};

// How far the canvas may move along one side: towards the start until its end meets the
// view's end, towards the end until its start meets the view's start; never past 0.
void rangeOf(Span view, Span canvas, int &low, int &high)
{
    low = std::min(0, view.end - canvas.end);
    high = std::max(0, view.begin - canvas.begin);
}

bool reachesOutside(Span view, Span canvas)
{
    return canvas.begin < view.begin || canvas.end > view.end;
}

// The shift nearest to `at` that brings [begin, end) into the view; its start wins when it
// does not fit.
int shiftShowing(Span target, int at, Span view)
{
    int by = 0;
    if (target.end > view.end)
        by = view.end - target.end;
    if (target.begin + by < view.begin)
        by = view.begin - target.begin;
    return at + by;
}
} // namespace

CanvasViewLayout layoutCanvasView(const QRect &area, const QRect &canvas, int barExtent)
{
    CanvasViewLayout layout;
    const Span canvasX{canvas.left(), canvas.left() + canvas.width()};
    const Span canvasY{canvas.top(), canvas.top() + canvas.height()};
    QRect view = area;
    // A bar takes room from the view, which may make the other bar needed: two rounds settle it.
    for (int round = 0; round < 3; ++round) {
        const Span viewX{view.left(), view.left() + view.width()};
        const Span viewY{view.top(), view.top() + view.height()};
        const bool horizontal = reachesOutside(viewX, canvasX);
        const bool vertical = reachesOutside(viewY, canvasY);
        if (round > 0 && horizontal == layout.horizontalBar && vertical == layout.verticalBar)
            break;
        layout.horizontalBar = horizontal;
        layout.verticalBar = vertical;
        view = area.adjusted(0, 0, vertical ? -barExtent : 0, horizontal ? -barExtent : 0);
    }
    view.setWidth(std::max(0, view.width()));
    view.setHeight(std::max(0, view.height()));
    layout.view = view;
    int low = 0, high = 0;
    rangeOf({view.left(), view.left() + view.width()}, canvasX, low, high);
    layout.minOffset.setX(low);
    layout.maxOffset.setX(high);
    rangeOf({view.top(), view.top() + view.height()}, canvasY, low, high);
    layout.minOffset.setY(low);
    layout.maxOffset.setY(high);
    return layout;
}

QPoint clampedOffset(const QPoint &offset, const CanvasViewLayout &layout)
{
    return QPoint(std::clamp(offset.x(), layout.minOffset.x(), layout.maxOffset.x()),
                  std::clamp(offset.y(), layout.minOffset.y(), layout.maxOffset.y()));
}

QPoint offsetShowing(const QRect &target, const QPoint &offset, const CanvasViewLayout &layout)
{
    const QRect &view = layout.view;
    const int x = shiftShowing({target.left(), target.left() + target.width()}, offset.x(),
                               {view.left(), view.left() + view.width()});
    const int y = shiftShowing({target.top(), target.top() + target.height()}, offset.y(),
                               {view.top(), view.top() + view.height()});
    return clampedOffset(QPoint(x, y), layout);
}
