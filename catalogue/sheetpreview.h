#pragma once
// The preview picture of a catalogue sheet: an A4 page with its labels where the sheet
// puts them, drawn from the sheet's own geometry.
#include <QImage>

struct SheetCatalogueEntry;

// A picture `heightPx` high (the width follows A4), labels at their margins and gaps.
QImage drawSheetPreview(const SheetCatalogueEntry &entry, int heightPx = 198);
