#pragma once
// The tool pane "Tools": eight buttons in the frame buttonFrame that create text, barcode,
// picture, shape and line objects on the canvas and switch the canvas's dot grid and
// rounded corners. The frame is disabled until a project is created or opened. A new object
// starts where the user can see it (newObjectPlace).
#include "design/labelobjects.h"

#include <QPointF>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QPushButton;
class DesignCanvas;
class GripControl;
class MainLabel;

class ToolPane : public QWidget
{
    Q_OBJECT
public:
    // The buttons create objects in `label` (grip options to `grips`) and switch the
    // canvas's looks. None is owned; any may be null (its buttons then do nothing).
    ToolPane(MainLabel *label, DesignCanvas *canvas, GripControl *grips, QWidget *parent = nullptr);

    QFrame *buttonFrame = nullptr;
    // The button array toolButtons: ids 0 to 7, top to bottom.
    QButtonGroup *toolButtons = nullptr;
    QPushButton *toolButton(int index) const;

    // Runs the operation of a button: 1 text, 2 barcode, 3 picture, 4 shape, 5 line,
    // 6 grid toggle, 7 corner toggle; 0 ("Pointer") and anything else do nothing.
    void runTool(int index);
    // Where a new object starts, canvas twips: the canvas's top left corner, or the top left
    // of the part of the canvas in sight where that corner is out of sight.
    QPointF newObjectPlace() const;

private:
    // The object just made at the canvas's corner moves to newObjectPlace.
    void placeInSight(ObjectKind kind, int index);

    MainLabel *m_label;
    DesignCanvas *m_canvas;
    GripControl *m_grips;
};

// The canvas toggles of the palette and of the ribbon's "&Grid" and "&Label".
// Grid on: switched off, and the background picture emptied; off: switched on.
void toggleCanvasGrid(DesignCanvas &canvas);
// Corner size 20 becomes 0, 0 becomes 20; any other size stays.
void toggleCanvasCorners(DesignCanvas &canvas);
