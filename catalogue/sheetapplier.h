#pragma once
// Carries a catalogue sheet into the layout pane, the sheet geometry and the canvas,
// and brings the default sheet back. Every write goes through the ports in the order
// the layout pane's reactions expect: the pane's fields first (their reactions derive
// rows, columns and the canvas position), then the geometry fields and margins, then
// the canvas redraw, the applied scale, the list, and last the objects' rescaling.
#include "catalogue/catalogueports.h"
#include "catalogue/sheetcatalogue.h"

// Applies one of the 35 listed sheets (with or without gaps between labels).
void applySheetEntry(const SheetCatalogueEntry &entry, SheetLayoutPort &layout, CataloguePanePort &pane);

// Restores the default sheet "01278" and scales the design back by the reciprocals of
// the applied-scale texts.
void restoreDefaultSheet(SheetLayoutPort &layout, CataloguePanePort &pane);

// The text of the reciprocal of a factor text: 1 divided by its value, up to 15
// significant digits. A text that is not a number, or is 0, gives "1": that axis is
// left as it is rather than blown up by a division by zero.
QString reciprocalFactorText(const QString &factorText);
