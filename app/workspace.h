#pragma once
// The parts of the one main window that several panes and commands reach into.
// The main window fills it while it starts; a test fills only what it needs and leaves
// the rest null. Nothing here is owned: the main window (or the test) owns each part.

class Form1;         // main window (app/)
class MainLabel;     // the design of the one main label (design/)
class Stretch;       // the design canvas "picture2" (design/)
class Form2;         // layout pane "Dimensions Labels" (layout/)
class SheetGeometry; // sheet geometry (layout/)
class DesignZoom;    // design zoom (layout/)
class Form3;         // tool pane "Tools" (design/)
class Form4;         // project data pane "Calc" (project/)
class Form5;         // help pane "Help" (themes/)
class Form6;         // catalogue and properties pane "Properties" (catalogue/)
class GripControl;   // move and resize grips "sizer1" (platform/)
class PropertyPanel; // the property rows of the current object (inspector/)
class ProjectSession;// the open project's names and folders (project/)
class DataGrid;      // the records grid "Grid1" (project/)
class QWidget;

struct Workspace {
    Form1 *mainWindow = nullptr;
    QWidget *canvasContainer = nullptr; // "Picture1": the area that holds the tab strip and the canvas
    MainLabel *mainLabel = nullptr;
    Stretch *canvas = nullptr;
    Form2 *layoutPane = nullptr;
    SheetGeometry *geometry = nullptr;
    DesignZoom *zoom = nullptr;
    Form3 *toolPane = nullptr;
    Form4 *projectPane = nullptr;
    Form5 *helpPane = nullptr;
    Form6 *cataloguePane = nullptr;
    GripControl *sizer1 = nullptr;
    PropertyPanel *propertyPanel = nullptr;
    ProjectSession *session = nullptr;
    DataGrid *dataGrid = nullptr;
};
