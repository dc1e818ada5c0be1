#pragma once
// The label the design was laid out on: the label of the last sheet chosen (or of the
// default sheet brought back), replaced by the label in force whenever the user adds,
// moves or resizes an object on it. A sheet chosen later scales the design from this
// label to its own. A size typed in the layout pane moves nothing, and is no reason to
// scale from it: a design drawn on a sheet and a size typed over it go to the next sheet
// as if the size had not been typed, while objects placed on the typed label go in
// proportion to that label.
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
    explicit DesignLabel(const SheetGeometry &geometry, QObject *parent = nullptr);

    void setMainLabel(MainLabel *label);

    // The label's sides in tenths of a millimetre, as the sheet geometry writes them.
    const QString &heightTenths() const { return m_heightTenths; }
    const QString &widthTenths() const { return m_widthTenths; }

    // The label in force (the geometry's) becomes the one the design lies on: a sheet was
    // applied or restored, or an object was laid out.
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

    const SheetGeometry &m_geometry;
    MainLabel *m_label = nullptr;
    QString m_heightTenths, m_widthTenths;
    int m_programPasses = 0;
    std::map<std::pair<int, int>, QRectF> m_rects; // (kind, index) -> place and size, twips
};
