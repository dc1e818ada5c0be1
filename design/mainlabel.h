#pragma once
// The design of the one main label: per kind a collection of objects keyed by index
// (index 0 is the kind's hidden template), per kind the list of indices in use in the
// order the objects were added, and the current object.
//
// The collections and lists are open so that saving, printing, the rescaler and the
// property panel can walk and edit them. Whoever edits an object directly tells the
// label afterwards with notifyChanged(kind, index), so that the canvas shows the change;
// the helpers below (create, add, update, remove, clear) notify by themselves.
//
// Invariants kept by the helpers: every list entry names an existing object of its kind;
// every object other than the template is named by exactly one entry; no entry is "0".
// The walks (indicesInOrder, forEach...) skip an entry whose object is missing, so a
// broken list never makes a reader touch an object that is not there.
#include "design/labelobjects.h"

#include <QObject>
#include <QRectF>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>

class DesignCanvas;

// One object of the design: its kind and index.
struct ObjectRef {
    ObjectKind kind = ObjectKind::Text;
    int index = 0;
    bool operator==(const ObjectRef &) const = default;
};

// The grip options that the object creators set for the grip control's next attach
// (the grip control reads them from here when it attaches).
struct GripOptions {
    int gripMask = 0;
    bool gripBoolOption = false;
};

class MainLabel : public QObject
{
    Q_OBJECT
public:
    explicit MainLabel(QObject *parent = nullptr);

    // The design canvas; set by whoever builds the canvas. Not owned.
    DesignCanvas *canvas = nullptr;

    // Element 0 of each collection is the kind's template; the objects have 1 to 32767.
    std::map<ObjectIndex, TextObject> textObjects;
    std::map<ObjectIndex, BarcodeObject> barcodeObjects;
    std::map<ObjectIndex, ImageObject> imageObjects;
    std::map<ObjectIndex, ShapeObject> shapeObjects;
    std::map<ObjectIndex, LineObject> lineObjects;

    // The indices in use, as decimal texts, in the order the objects were added.
    QStringList textIndexList;
    QStringList barcodeIndexList;
    QStringList imageIndexList;
    QStringList shapeIndexList;
    QStringList lineIndexList;

    // The selection: one object, or none. Set only through selectObject/clearSelection.
    // It may name an object that was deleted since; readers check hasObject first.
    const std::optional<ObjectRef> &currentObject() const { return m_current; }
    void selectObject(ObjectKind kind, int index);
    void clearSelection();

    // Grip mask and option for the grip control's next attach, as the creators set them.
    GripOptions gripOptions;

    // --- lists ---
    QStringList &indexList(ObjectKind kind);
    const QStringList &indexList(ObjectKind kind) const;
    // The number a list entry stands for: the digits at its start (0 when none).
    static int entryIndex(const QString &entry);
    // The indices of a kind in list order, skipping entries whose object is missing.
    QList<int> indicesInOrder(ObjectKind kind) const;
    // Number of objects of a kind (template not counted).
    int objectCount(ObjectKind kind) const;
    // Objects of every kind, listed or not (templates not counted).
    int totalObjectCount() const;
    // Every object, bottom to top, as the canvas stacks them and print draws them: in the
    // order they were added; objects put into the collections directly come last, kind by
    // kind, listed ones in list order.
    QList<ObjectRef> paintOrder() const;
    // Removes later duplicates of equal entries (exact text); the first stays.
    void removeDuplicateEntries(ObjectKind kind);
    // When the object now at this index was added, as a running number: an object removed
    // and another added at its index differ. No value for a missing object, or one put
    // into the collections directly.
    std::optional<quint64> additionNumber(ObjectKind kind, int index) const;

    // --- lookup (nullptr when the object is missing; index 0 gives nullptr too) ---
    bool hasObject(ObjectKind kind, int index) const;
    TextObject *textObject(int index);
    const TextObject *textObject(int index) const;
    BarcodeObject *barcodeObject(int index);
    const BarcodeObject *barcodeObject(int index) const;
    ImageObject *imageObject(int index);
    const ImageObject *imageObject(int index) const;
    ShapeObject *shapeObject(int index);
    const ShapeObject *shapeObject(int index) const;
    LineObject *lineObject(int index);
    const LineObject *lineObject(int index) const;

    // The templates (element 0), always present.
    TextObject &textTemplate() { return textObjects[0]; }
    BarcodeObject &barcodeTemplate() { return barcodeObjects[0]; }
    ImageObject &imageTemplate() { return imageObjects[0]; }
    ShapeObject &shapeTemplate() { return shapeObjects[0]; }
    LineObject &lineTemplate() { return lineObjects[0]; }

    // The rectangle an object covers, in canvas twips (a line: the box of its two ends).
    std::optional<QRectF> objectRectTwips(ObjectKind kind, int index) const;

    // --- creation ---
    // Creates an object as a copy of the kind's template, made visible, and only then
    // appends its index to the kind's list. Refuses (nullptr / false) an index outside
    // 1..32767 or already in use.
    TextObject *createText(int index);
    BarcodeObject *createBarcode(int index);
    ImageObject *createImage(int index);
    ShapeObject *createShape(int index);
    LineObject *createLine(int index);
    bool createObject(ObjectKind kind, int index);
    // Adds an object with given values (as the project loader does); shown whatever
    // its Visible flag says. Same refusals as create.
    bool addText(int index, const TextObject &object);
    bool addBarcode(int index, const BarcodeObject &object);
    bool addImage(int index, const ImageObject &object);
    bool addShape(int index, const ShapeObject &object);
    bool addLine(int index, const LineObject &object);

    // --- editing ---
    // Edits an object in place and notifies; false when it is missing.
    bool updateText(int index, const std::function<void(TextObject &)> &edit);
    bool updateBarcode(int index, const std::function<void(BarcodeObject &)> &edit);
    bool updateImage(int index, const std::function<void(ImageObject &)> &edit);
    bool updateShape(int index, const std::function<void(ShapeObject &)> &edit);
    bool updateLine(int index, const std::function<void(LineObject &)> &edit);
    // Tell the label that an object (or, with index 0, a template) was edited directly.
    void notifyChanged(ObjectKind kind, int index);
    // Moves/resizes an object to a rectangle in twips (a line: its ends become the
    // rectangle's top-left and bottom-right corners, keeping their direction).
    bool setObjectRectTwips(ObjectKind kind, int index, const QRectF &rectTwips);
    // Moves each edge of an object's rectangle by its own distance in twips (positive is to
    // the right or down). An edge that does not move keeps its value exactly: a move keeps
    // the size. A line's ends follow the edges they lie on (the end on the left follows the
    // left edge), so moving the line keeps its length and direction. An edge stops at the
    // opposite one instead of passing it. (A drag through the grips works from where it
    // began instead: design/objectdrag.h.)
    bool moveObjectEdgesTwips(ObjectKind kind, int index, double left, double top, double right, double bottom);

    // Brings an object that lies wholly off a label of this size (twips) back onto it, to the
    // nearest place where it lies inside: its size, and a line's length and direction, stay
    // as they are; on an axis where it is larger than the label it goes to the top or left
    // edge. A line's far end comes to rest one pixel (15 twips) inside the edge, where the
    // canvas still draws it. An object with any part on the label is left where it is.
    // Returns true when the object moved.
    bool bringOntoLabel(ObjectKind kind, int index, double labelWidthTwips, double labelHeightTwips);

    // --- removal ---
    // Removes the object and every list entry that names its index. The selection is
    // left as it is (readers check that the current object exists).
    bool removeObject(ObjectKind kind, int index);
    // Empties the design: every object but the templates goes, every list is emptied.
    void clearDesign();

    // Calls f(index, object) for every object of the kind in list order.
    template<class F> void forEachText(F f) { forEachIn(ObjectKind::Text, textObjects, f); }
    template<class F> void forEachBarcode(F f) { forEachIn(ObjectKind::Barcode, barcodeObjects, f); }
    template<class F> void forEachImage(F f) { forEachIn(ObjectKind::Picture, imageObjects, f); }
    template<class F> void forEachShape(F f) { forEachIn(ObjectKind::Shape, shapeObjects, f); }
    template<class F> void forEachLine(F f) { forEachIn(ObjectKind::Line, lineObjects, f); }

signals:
    void objectAdded(ObjectKind kind, int index);
    // index 0: a template changed.
    void objectChanged(ObjectKind kind, int index);
    void objectRemoved(ObjectKind kind, int index);
    void designCleared();
    void currentObjectChanged();

private:
    template<class T, class F> void forEachIn(ObjectKind kind, std::map<ObjectIndex, T> &map, F &f)
    {
        for (int index : indicesInOrder(kind)) {
            auto it = map.find(ObjectIndex(index));
            if (it != map.end())
                f(index, it->second);
        }
    }
    template<class T> bool addTo(ObjectKind kind, std::map<ObjectIndex, T> &map, int index, const T &object);
    bool indexFree(ObjectKind kind, int index) const;

    std::optional<ObjectRef> m_current;
    // When each object was added (a running number), per kind; what paintOrder sorts by.
    std::array<std::map<ObjectIndex, quint64>, 5> m_addedAt;
    quint64 m_nextAddition = 0;
};

// The index rule of the tool palette: the candidate starts at the number of entries and
// moves up by one each time the walk over the list meets an entry equal to it; 0 becomes
// 1; a candidate in use or above 32767 gives way to the smallest free index. Returns 0
// only when every index 1..32767 is taken.
int pickNewObjectIndex(const QStringList &indexList, const std::function<bool(int)> &inUse);
int pickNewObjectIndex(const MainLabel &label, ObjectKind kind);
