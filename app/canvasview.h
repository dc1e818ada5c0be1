#pragma once
// What the user sees of the canvas in the canvas area, and how far the visible scroll bars
// let the view move over it. The canvas keeps its own place (its Left and Top, centred by
// the layout; the hidden scroll bars of canvasscroll.h move that place too): the view only
// shifts where it is shown, by an offset in pixels, so that every part of a canvas larger
// than the area can be brought into sight while a canvas that fits shows exactly where its
// place puts it.
//
// All rectangles are pixels of the canvas area.
#include <QPoint>
#include <QRect>

struct CanvasViewLayout {
    // The part of the area the canvas is seen through (the area less the scroll bars shown).
    QRect view;
    bool horizontalBar = false;
    bool verticalBar = false;
    // How far the canvas may be shown from its place: each range holds 0, and is 0 to 0 on
    // a side where the canvas at its place lies wholly in the view.
    QPoint minOffset;
    QPoint maxOffset;
};

// `area`: the inside of the canvas area where the canvas can be seen and pressed (below the
// tab strip); `canvas`: the canvas at its place; `barExtent`: a scroll bar's thickness. A
// scroll bar is shown on a side where the canvas reaches outside the view; the bars take
// their room from the view, which can make the other one needed.
CanvasViewLayout layoutCanvasView(const QRect &area, const QRect &canvas, int barExtent);

// The offset within the layout's ranges nearest to `offset`.
QPoint clampedOffset(const QPoint &offset, const CanvasViewLayout &layout);

// The offset nearest to `offset` at which `target` (area pixels as shown at `offset`) lies in
// the view; a target larger than the view shows its top left part. Within the ranges.
QPoint offsetShowing(const QRect &target, const QPoint &offset, const CanvasViewLayout &layout);
