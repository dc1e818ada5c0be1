#pragma once
// The labels the design was laid out on: the label of the last sheet chosen (or of the
// default sheet brought back), and for each object the user added, moved or resized since,
// the label in force when they last did. A sheet chosen later scales each object from the
// label it was laid out on to its own. A size typed in the layout pane moves nothing, and is
// no reason to scale from it: objects drawn on a sheet and a size typed over it go to the
// next sheet as if the size had not been typed, while objects placed on the typed label go in
// proportion to that label, and the rest of the design is left as it lay.
//
// It watches the design for additions and for changes of an object's place or size; the
// program's own passes over the objects (the catalogue's rescaling, the design zoom) run
// inside a ProgramPass and lay nothing out.
#include <QObject>
#include <QRectF>
#include <QString>
#include <map>
#include <utility>

class MainLabel;
class SheetGeometry;
enum class ObjectKind;

class DesignLabel : public QObject
{
public:
    // A label's sides in tenths of a millimetre, as the sheet geometry writes them.
    struct Sides {
        QString heightTenths, widthTenths;
        bool operator==(const Sides &) const = default;
    };
    using ObjectLabels = std::map<std::pair<ObjectKind, int>, Sides>;

    explicit DesignLabel(const SheetGeometry &geometry, QObject *parent = nullptr);

    void setMainLabel(MainLabel *label);

    // The label of the last sheet applied or restored.
    const QString &heightTenths() const { return m_design.heightTenths; }
    const QString &widthTenths() const { return m_design.widthTenths; }
    // The objects laid out since on another label than the design's, by kind and index, each
    // with the label in force when it was last added, moved or resized.
    const ObjectLabels &objectLabels() const { return m_objectLabels; }
    // The label an object was laid out on: its own, or the design's.
    Sides labelOf(ObjectKind kind, int index) const;

    // A sheet was applied or restored: the label in force (the geometry's) becomes the one the
    // whole design lies on.
    void takeLabelInForce();

    // While one lives, changes of the objects are the program's, not the user's layout.
    class ProgramPass
    {
    public:
        explicit ProgramPass(DesignLabel &label) : m_label(label) { ++m_label.m_programPasses; }
        ~ProgramPass() { --m_label.m_programPasses; }
        ProgramPass(const ProgramPass &) = delete;
        ProgramPass &operator=(const ProgramPass &) = delete;

    private:
        DesignLabel &m_label;
    };

private:
    void objectAdded(ObjectKind kind, int index);
    void objectChanged(ObjectKind kind, int index);
    void objectRemoved(ObjectKind kind, int index);
    void designCleared();
    // Keeps the object's place and size; true when it differs from the one kept before.
    bool noteRect(ObjectKind kind, int index);
    // The object was laid out on the label in force.
    void laidOut(ObjectKind kind, int index);
    Sides labelInForce() const;

    const SheetGeometry &m_geometry;
    MainLabel *m_label = nullptr;
    Sides m_design;
    ObjectLabels m_objectLabels;
    int m_programPasses = 0;
    std::map<std::pair<int, int>, QRectF> m_rects; // (kind, index) -> place and size, twips
};
