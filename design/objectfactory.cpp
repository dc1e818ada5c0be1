/*
 * Creates the objects of the tool palette. createWith runs the steps every kind shares: it turns a
 * full label away with one message, picks a free index, creates the object through a MainLabel
 * member function, applies the kind's start values and notifies the label. Each public creator
 * then stores grip options on the label, pushes them to `grips` when one is given, selects the new
 * object and removes duplicate entries of its kind. Each returns the index, or 0 when nothing was
 * created.
 */
#include "design/objectfactory.h"

#include "design/mainlabel.h"
#include "platform/gripcontrol.h"
#include "platform/messageservice.h"

QString labelFullText()
{
    return QStringLiteral("The label already holds %1 objects, the most one label can hold.").arg(maxObjectsOnLabel);
}

namespace {
// The steps shared by every creator; `startValues` sets the kind's own values.
template<class Create, class Start>
int createWith(MainLabel &label, ObjectKind kind, Create create, Start startValues)
{
    // The limit counts objects of every kind. It is checked before an index is picked, so a full
    // label changes nothing.
    if (label.totalObjectCount() >= maxObjectsOnLabel) {
        messageService().info(labelFullText());
        return 0;
    }
    const int index = pickNewObjectIndex(label, kind);
    // An index of 0 means no index is free for this kind, and nothing has been created yet.
    if (index == 0)
        return 0;
    auto *object = (label.*create)(index);
    // A null object returns 0 before any start values are set or any change is reported.
    if (!object)
        return 0;
    startValues(*object, index);
    // The label is notified only after the start values are set, so the reported change includes
    // them.
    label.notifyChanged(kind, index);
    return index;
}
void setGripMask(MainLabel &label, GripControl *grips, int mask)
{
    // The option is kept on the label even when no grip control is given.
    label.gripOptions.gripMask = mask;
    if (grips)
        grips->setGripMask(mask);
}

void setGripBoolOption(MainLabel &label, GripControl *grips, bool on)
{
    label.gripOptions.gripBoolOption = on;
    if (grips)
        grips->setGripBoolOption(on);
}
} // namespace

// A text object leaves the grip options as they were, so the grip control is not used.
int createTextObject(MainLabel &label, GripControl *)
{
    const int index = createWith(label, ObjectKind::Text, &MainLabel::createText, [](TextObject &o, int i) {
        o.Left = 0;
        o.Top = 0;
        // The default data field is the object's name for its kind and its new index.
        o.calcSheetField = objectName(ObjectKind::Text, i);
    });
    if (index) {
        label.selectObject(ObjectKind::Text, index);
        label.removeDuplicateEntries(ObjectKind::Text);
    }
    return index;
}

int createBarcodeObject(MainLabel &label, GripControl *grips)
{
    const int index = createWith(label, ObjectKind::Barcode, &MainLabel::createBarcode, [](BarcodeObject &o, int i) {
        o.Left = 0;
        o.Top = 0;
        o.calcSheetField = objectName(ObjectKind::Barcode, i);
    });
    if (index) {
        setGripMask(label, grips, 0);
        label.selectObject(ObjectKind::Barcode, index);
        label.removeDuplicateEntries(ObjectKind::Barcode);
    }
    return index;
}

int createPictureObject(MainLabel &label, GripControl *grips)
{
    const int index = createWith(label, ObjectKind::Picture, &MainLabel::createImage, [](ImageObject &o, int i) {
        o.Left = 50;
        o.Top = 0;
        o.calcSheetField = objectName(ObjectKind::Picture, i);
    });
    if (index) {
        setGripMask(label, grips, 0);
        label.selectObject(ObjectKind::Picture, index);
        label.removeDuplicateEntries(ObjectKind::Picture);
    }
    return index;
}

int createShapeObject(MainLabel &label, GripControl *grips)
{
    const int index = createWith(label, ObjectKind::Shape, &MainLabel::createShape, [](ShapeObject &o, int) {
        o.Left = 0;
        o.Top = 0;
        // Shape 0 falls to the default case of paintShapeObject, which draws a plain rectangle.
        o.Shape = 0;
    });
    if (index) {
        setGripMask(label, grips, 0);
        label.selectObject(ObjectKind::Shape, index);
        label.removeDuplicateEntries(ObjectKind::Shape);
    }
    return index;
}

int createLineObject(MainLabel &label, GripControl *grips)
{
    const int index = createWith(label, ObjectKind::Line, &MainLabel::createLine, [](LineObject &o, int) {
        o.X1 = 0;
        o.X2 = 360;
        o.Y1 = 0;
        o.Y2 = 200;
        o.BorderWidth = 1;
        o.lineGripMode = QStringLiteral("normal");
    });
    if (index) {
        // Only a new line switches this option on. The other creators leave it as it was.
        setGripBoolOption(label, grips, true);
        setGripMask(label, grips, 0);
        label.selectObject(ObjectKind::Line, index);
        label.removeDuplicateEntries(ObjectKind::Line);
    }
    return index;
}
