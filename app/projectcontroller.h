#pragma once
// The project commands on the real main window: the design model, the layout pane and its
// geometry, the catalogue, the "Calc" pane, the grips and the main window's ribbon states,
// all reached through the Workspace. A part the Workspace does not hold (null) is passed
// over, so a partly built window (or a test) still runs the commands.
//
// Hooks, when set, take the place of the Workspace part they name: the canvas's dot grid
// and corners (else the canvas), the property panel (else the Workspace's panel),
// the design zoom's loader state (else the Workspace's DesignZoom) and the layout pane's
// hidden zoom buttons (else only the hidden zoom factor menu is switched).
#include "design/labelobjects.h"
#include "project/projectcommands.h"
#include "project/projecthost.h"
#include "storage/projectsession.h"

#include <QObject>
#include <functional>
#include <memory>

struct Workspace;
class MainWindow;

class WorkspaceProjectHost : public ProjectHost
{
public:
    explicit WorkspaceProjectHost(Workspace &ws);

    struct Hooks {
        std::function<bool()> canvasGrid;
        std::function<void(bool)> setCanvasGrid;
        std::function<int()> canvasRadio;
        std::function<void(int)> setCanvasCorners;
        std::function<void()> clearPropertyPanel;
        std::function<void(const QString &)> setProjectLoadedFlag;
        std::function<void(ProjectObjectKind, const QString &)> setLastLoadedIndex;
        std::function<void(bool, bool, bool)> setZoomButtons; // menu, apply, undo
    };
    Hooks hooks;

    bool catalogueCollapsed() const override;
    std::vector<LabelRecord> textRecords() const override;
    std::vector<BarcodeRecord> barcodeRecords() const override;
    std::vector<ImageRecord> imageRecords() const override;
    std::vector<ShapeRecord> shapeRecords() const override;
    std::vector<LineRecord> lineRecords() const override;
    int textObjectCount() const override;

    void removeAllObjects() override;
    void releaseGrips() override;
    void clearPropertyPanel() override;
    void selectObject(ProjectObjectKind kind, int index) override;
    bool createText(const LabelRecord &record) override;
    bool createBarcode(const BarcodeRecord &record) override;
    bool createImage(const ImageRecord &record, const QImage &picture) override;
    bool createShape(const ShapeRecord &record) override;
    bool createLine(const LineRecord &record) override;

    CanvasState canvasState() const override;
    void setCanvasHeight(float twips) override;
    void setCanvasWidth(float twips) override;
    void setCanvasTop(float twips) override;
    void setCanvasLeft(float twips) override;
    void setCanvasGrid(bool on) override;
    void setCanvasCorners(int radius) override;

    QString layoutEditText(SettingsEdit edit) const override;
    void setLayoutEditText(SettingsEdit edit, const QString &text) override;
    void showLayoutEditNumber(SettingsEdit edit, const QString &text) override;
    QString geometryText(SettingsGeometry field) const override;
    void setGeometryText(SettingsGeometry field, const QString &text) override;
    void setProjectLoadedFlag(const QString &text) override;
    void setLastLoadedIndex(ProjectObjectKind kind, const QString &indexText) override;
    void showDesignPendingMarker() override;
    void setZoomButtons(bool menu, bool apply, bool undo) override;

    void setDesignSurfaceEnabled(bool on) override;
    QString projectTabCaption() const override;
    void setProjectTabCaption(const QString &caption) override;
    void showCalcPane() override;
    void applyStatesAfterNew() override;
    void applyStatesAfterOpen() override;
    void applyStatesAfterSave() override;
    void applyStatesAfterSaveAs() override;

    void setPaneButton(PaneButton button, bool enabled) override;
    void clearFieldList() override;
    void setFieldList(const QStringList &names) override;
    void resetDataGrid() override;
    void setDataGridHeader(const QStringList &names) override;
    bool createDataDocument(const QString &baseFolder, const QString &projectName, const QStringList &names,
                            QString *error, bool *created) override;
    void showNewDataDocument(const QString &baseFolder, const QString &projectName) override;

private:
    bool addedOnLabel(ObjectKind kind, int index, bool added) const;

    Workspace &m_ws;
    QString m_tabCaptionFallback = QStringLiteral("Lintavo Open");
};

// The project commands of one main window: its session, the adapter and the commands.
class ProjectController : public QObject
{
    Q_OBJECT
public:
    ProjectController(Workspace &ws, QObject *parent = nullptr);

    ProjectSession &session() { return m_session; }
    WorkspaceProjectHost &host() { return m_host; }
    ProjectCommands &commands() { return m_commands; }

    // Connects the "Calc" pane's New, Open, Save and Save As buttons to the pane forms
    // of the commands and lets the pane read the project's name from the tab strip.
    void connectProjectPane();

private:
    Workspace &m_ws;
    ProjectSession m_session;
    WorkspaceProjectHost m_host;
    ProjectCommands m_commands;
};

// Creates the project commands of a main window (owned by it), puts the session into
// its Workspace, routes the ribbon's 1001 to 1004 to the ribbon forms and the "Calc"
// pane's buttons to the pane forms. Call it once the panes exist.
ProjectController *installProjectCommands(MainWindow &window);
