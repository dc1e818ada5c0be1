#pragma once
// What the project commands need of the rest of the main window: the design objects, the
// canvas, the layout pane and sheet geometry, the catalogue's state, the project data
// pane (buttons, field list, data grid, data document) and the ribbon's states.
//
// The commands keep the order of every step themselves and call these primitives one at
// a time; `WorkspaceProjectHost` implements them on the real panes, tests on a model.
#include "storage/projectrecords.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

enum class ProjectObjectKind { Text, Barcode, Picture, Shape, Line };

// The eight edits of the layout pane, in the order a settings record applies them.
enum class SettingsEdit { RowCount, ColumnCount, LabelHeight, LabelWidth, TopMargin, LeftMargin, HorizontalGap, VerticalGap };

// The eight stored fields of the sheet geometry, in the order a settings record applies them.
enum class SettingsGeometry { TopMargin, HorizontalGap, VerticalGap, LeftMargin, ColumnCount, RowCount, LabelWidth, LabelHeight };

// The six buttons of the project data pane whose enabled flags the commands set.
enum class PaneButton {
    LoadSheet,    // "Load Sheet OpenOffice"
    New,          // "New"
    Open,         // "Open"
    Save,         // "Save"
    SaveAs,       // "Save AS..."
    OpenDocument, // "Open OpenOffice"
};

struct CanvasState {
    float height = 0, width = 0, top = 0, left = 0; // twips
    bool grid = false;
    std::int16_t radio = 0;
};

class ProjectHost
{
public:
    virtual ~ProjectHost() = default;

    // Catalogue: a sheet other than the default sheet is applied (the list shows one row).
    virtual bool catalogueCollapsed() const = 0;

    // Design, read: every object of a kind as its record, in index-list order.
    virtual std::vector<LabelRecord> textRecords() const = 0;
    virtual std::vector<BarcodeRecord> barcodeRecords() const = 0;
    virtual std::vector<ImageRecord> imageRecords() const = 0;
    virtual std::vector<ShapeRecord> shapeRecords() const = 0;
    virtual std::vector<LineRecord> lineRecords() const = 0;
    virtual int textObjectCount() const = 0;

    // Design, write.
    virtual void removeAllObjects() = 0;   // every object unloaded, index lists emptied
    virtual void releaseGrips() = 0;       // no object carries grips
    virtual void clearPropertyPanel() = 0; // panel emptied and no object current
    virtual void selectObject(ProjectObjectKind kind, int index) = 0;
    // Each creates the object of the record's index as a copy of its kind's template,
    // makes it visible, sets the record's properties and appends the index to the
    // kind's index list. False when the object could not be created.
    virtual bool createText(const LabelRecord &record) = 0;
    virtual bool createBarcode(const BarcodeRecord &record) = 0;
    virtual bool createImage(const ImageRecord &record, const QImage &picture) = 0; // picture may be null
    virtual bool createShape(const ShapeRecord &record) = 0;
    virtual bool createLine(const LineRecord &record) = 0;

    // Canvas.
    virtual CanvasState canvasState() const = 0;
    virtual void setCanvasHeight(float twips) = 0;
    virtual void setCanvasWidth(float twips) = 0;
    virtual void setCanvasTop(float twips) = 0;
    virtual void setCanvasLeft(float twips) = 0;
    virtual void setCanvasGrid(bool on) = 0;
    virtual void setCanvasCorners(int radius) = 0; // corners of this radius; the canvas's radio is kept

    // Layout pane and sheet geometry. Setting an edit's text runs its reaction at once.
    virtual QString layoutEditText(SettingsEdit edit) const = 0;
    virtual void setLayoutEditText(SettingsEdit edit, const QString &text) = 0;
    // Shows a number the sheet already holds in an edit: nothing is derived from it, and it
    // is the number the edit comes back to when it is left without one.
    virtual void showLayoutEditNumber(SettingsEdit edit, const QString &text) = 0;
    virtual QString geometryText(SettingsGeometry field) const = 0;
    virtual void setGeometryText(SettingsGeometry field, const QString &text) = 0; // no reaction
    virtual void setProjectLoadedFlag(const QString &text) = 0;
    virtual void setLastLoadedIndex(ProjectObjectKind kind, const QString &indexText) = 0;
    virtual void showDesignPendingMarker() = 0;
    virtual void setZoomButtons(bool menu, bool apply, bool undo) = 0;

    // Main window.
    virtual void setDesignSurfaceEnabled(bool on) = 0;
    virtual QString projectTabCaption() const = 0;
    virtual void setProjectTabCaption(const QString &caption) = 0;
    virtual void showCalcPane() = 0;
    // The main window's ribbon states after New, Open, Save and Save As.
    virtual void applyStatesAfterNew() = 0;
    virtual void applyStatesAfterOpen() = 0;
    virtual void applyStatesAfterSave() = 0;
    virtual void applyStatesAfterSaveAs() = 0;

    // Project data pane.
    virtual void setPaneButton(PaneButton button, bool enabled) = 0;
    virtual void clearFieldList() = 0;
    virtual void setFieldList(const QStringList &names) = 0;
    virtual void resetDataGrid() = 0; // one row, one column
    // The grid cut to its header row, n + 1 columns, name k in column k.
    virtual void setDataGridHeader(const QStringList &names) = 0;
    // Creates <baseFolder>/Calc/<projectName>.ods with the names as its first row when no
    // such document exists; an existing one is kept. Only writes: it shows nothing, as it
    // runs while the project folder is locked. False with a reason on failure; `created`
    // says whether a new document was written.
    virtual bool createDataDocument(const QString &baseFolder, const QString &projectName, const QStringList &names,
                                    QString *error, bool *created) = 0;
    // Hands a document just created to the office suite for the user to type records (or
    // says that none is installed); run once the lock is let go.
    virtual void showNewDataDocument(const QString &baseFolder, const QString &projectName) = 0;
};
