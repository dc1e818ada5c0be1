#pragma once
// Picking objects on the canvas, the grips on them, the property panel of the picked
// object, the write-back of its edited rows and the deletion of an object.
//
// The panel remembers the object it was built for: an edited row is written into that
// object (nothing happens when it no longer exists), whatever became current meanwhile.
// The rows show what that object has: after a write-back the edited row shows the value the
// object took (a refused name, a rounded number), and whatever else changes the object (a
// sheet chosen from the catalogue, a rescale, the zoom, the canvas raising small fonts)
// shows in the rows at once; when the object goes, the panel is emptied.
// The rebuild after a move or resize through the grips shows the object that was moved,
// and a delete request removes the object that carries the grips.
//
// Wiring (the main window does it once): the canvas's events go to the handlers below
// (connectCanvas does it for the design canvas), the grid goes into the "Properties" pane,
// the grip control and the grid are given at construction.
#include "design/labelobjects.h"
#include "design/mainlabel.h"
#include "design/objectdrag.h"
#include "inspector/panelrows.h"
#include "inspector/rowwriteback.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class GripControl;
struct GripDragStep;
class PropertyGrid;
class PropertyGridRow;
class QWidget;
class DesignCanvas;

class PropertyPanel : public QObject
{
    Q_OBJECT
public:
    // None of the three is owned. The grid's notifications and the grip control's events are
    // connected here, and the grip control moves objects through the label from now on.
    PropertyPanel(MainLabel &label, PropertyGrid *grid, GripControl *grips, QObject *parent = nullptr);

    // How the panel finds the widget that shows an object (the canvas's objectWidget).
    // Without one, the hit test uses the objects' rectangles and no grips are attached.
    using WidgetLookup = std::function<QWidget *(ObjectKind kind, int index)>;
    void setWidgetLookup(WidgetLookup lookup) { m_widgetFor = std::move(lookup); }

    // Follows the design canvas: its objects' widgets, its mouse events and those of its
    // objects, and the grips moving objects through the label.
    void connectCanvas(DesignCanvas *canvas);

    MainLabel &label() const { return m_label; }
    PropertyGrid *grid() const { return m_grid; }
    GripControl *grips() const { return m_grips; }
    // The object the rows on show belong to (none when the panel is empty).
    std::optional<ObjectRef> shownObject() const { return m_shown; }
    // The object a widget shows, if any.
    std::optional<ObjectRef> objectOfWidget(const QWidget *widget) const;

    // --- the roads that pick an object (buttons: 1 left, 2 right, 4 middle) ---
    void textClick(int index);
    void textMouseDown(int index, int button, int shift, float x, float y);
    void imageMouseDown(int index, int button, int shift, float x, float y);
    void barcodeDblClick(int index);
    // The canvas hit test: barcodes, then shapes, then lines, each in list order.
    void canvasMouseDown(int button, int shift, float xTwips, float yTwips);
    // A click on the canvas drops the grips.
    void canvasClick();
    // Puts the grips on a barcode, shape or line widget.
    void attachGrips(QWidget *control);

    // --- panels ---
    void showTextPanel();
    void showBarcodePanel();
    void showImagePanel();
    void showShapePanel();
    void showLinePanel();
    // After the grips moved or resized `moved`: the panel of that object, rebuilt. Without a
    // known widget, the current object's panel.
    void refreshObjectPanel(QWidget *moved = nullptr);
    // Empties the panel (also what New and Open do).
    void clearPanel();
    // The grid's width at which the rows of a new object of each kind, on both roads, show
    // every title and value whole, also a choice row holding its longest choice. Measured on
    // a hidden grid beside the panel's own, so that it has the same style and font.
    int widthForNewObjects() const;

    // --- deletion: the grip control's delete request ---
    void gripDeleteRequested(QWidget *control, qint16 argument);

    // --- write-back of an edited row ---
    void propertyRowWriteBack(PropertyGridRow *row, GridNotification notification);

private:
    void buildPanel(ObjectRef ref, PanelRoad road);
    void showRows(const PanelSpec &spec);
    void attachWithOptions(QWidget *control);
    void applyGripOptions();
    QWidget *widgetFor(ObjectKind kind, int index) const;
    bool hits(ObjectKind kind, int index, float x, float y) const;
    void dragObject(const GripDragStep &step);
    // Puts the shown object's present values into `only`, or into every row on show, where a
    // row shows something else. A choice row keeps a choice text that stands for what the
    // object has (picking "3-Circle" keeps showing "3-Circle").
    void showObjectValues(PropertyGridRow *only = nullptr);
    void objectChangedElsewhere(ObjectKind kind, int index);
    void objectRemoved(ObjectKind kind, int index);

    MainLabel &m_label;
    QPointer<PropertyGrid> m_grid;
    QPointer<GripControl> m_grips;
    WidgetLookup m_widgetFor;
    std::optional<ObjectRef> m_shown;
    PanelRoad m_shownRoad = PanelRoad::Press; // which road built the rows on show
    bool m_writingBack = false;               // an edited row is being written into the object
    ObjectDrag m_drag;
};
