#pragma once
// The parts of the one main window that its wiring (start-up, project commands, property
// panel set-up) reaches into. The main window fills it while it starts; a test fills only
// what it needs and leaves the rest null. Nothing here is owned: the main window (or the
// test) owns each part. Only the app room uses it: panes and rules below take the parts
// they need one by one.
class CataloguePane;
class DataGrid;
class DataPane;
class DesignCanvas;
class DesignZoom;
class GripControl;
class HelpPane;
class LayoutPane;
class MainLabel;
class MainWindow;
class ProjectSession;
class PropertyPanel;
class SheetGeometry;
class ToolPane;
class QWidget;

struct Workspace {
    MainWindow *mainWindow = nullptr;
    QWidget *canvasContainer = nullptr; // the area that holds the tab strip and the canvas
    MainLabel *mainLabel = nullptr;
    DesignCanvas *canvas = nullptr;
    LayoutPane *layoutPane = nullptr;
    SheetGeometry *geometry = nullptr;
    DesignZoom *zoom = nullptr;
    ToolPane *toolPane = nullptr;
    DataPane *projectPane = nullptr;
    HelpPane *helpPane = nullptr;
    CataloguePane *cataloguePane = nullptr;
    GripControl *grips = nullptr;
    PropertyPanel *propertyPanel = nullptr;
    ProjectSession *session = nullptr;
    DataGrid *dataGrid = nullptr;
};
