#pragma once
// Carries a catalogue sheet into the layout pane, the sheet geometry and the canvas,
// and brings the default sheet back. Every write goes through the ports in the order
// the layout pane's reactions expect: the pane's fields first (their reactions derive
// rows, columns and the canvas position), then the geometry fields and margins, then
// the canvas redraw, the applied scale, the list, and last the objects' rescaling.
//
// Both scale the design from the label it was laid out on (the one the last sheet set, or
// the label in force when an object was last added, moved or resized) to the new label, so
// that what lay on the old label lies on the new one in the same proportion. A size typed
// over a sheet moves nothing and is not scaled from.
#include "catalogue/catalogueports.h"
#include "catalogue/sheetcatalogue.h"

// Applies one of the 35 listed sheets (with or without gaps between labels); the
// applied-scale texts take the factors the design is scaled by.
void applySheetEntry(const SheetCatalogueEntry &entry, SheetLayoutPort &layout, CataloguePanePort &pane);

// Restores the default sheet "01278": the applied-scale texts take the factors from the
// design's label to the default label, and the design is scaled by them. With the design
// still on the applied sheet's label they undo its factors.
void restoreDefaultSheet(SheetLayoutPort &layout, CataloguePanePort &pane);

// The text of the factor of one axis from the design's label to the canvas now: the
// canvas's factor over the label's, up to 15 significant digits. One that cannot be formed
// (a factor of 0, not a number, not finite) gives "1": that axis is left as it is rather
// than blown up.
QString labelChangeFactorText(float canvasFactor, float labelFactor);
