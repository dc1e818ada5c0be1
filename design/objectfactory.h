#pragma once
// The object creators of the tool palette. Each picks a free index for its kind, creates
// the object as a copy of the kind's template at the top left of the canvas, gives it its
// start values and default data field, sets the grip options for the next attach and
// makes it the current object. Each returns the new index, or 0 when no index is free
// or the label already holds maxObjectsOnLabel objects (then nothing was created and
// nothing changed; a full label says so in one "Lintavo" message).
//
// The grip options go to the grip control `grips` when one is given, and are also kept
// in label.gripOptions.
#include <QString>

class GripControl;
class MainLabel;

// What a creator says when the label already holds the most objects it can.
QString labelFullText();

int createTextObject(MainLabel &label, GripControl *grips = nullptr);
int createBarcodeObject(MainLabel &label, GripControl *grips = nullptr);
int createPictureObject(MainLabel &label, GripControl *grips = nullptr);
int createShapeObject(MainLabel &label, GripControl *grips = nullptr);
int createLineObject(MainLabel &label, GripControl *grips = nullptr);
