/*
 * Records in memory what the project commands do to the panes they drive. Design objects sit in
 * one vector per kind, and each create call refuses an index already used for that kind.
 * removeAllObjects empties all of them, pictures included. The canvas, layout edits and geometry
 * texts start out agreeing with one another: a 57 by 105 label in five rows and two columns.
 * setLayoutEditText repeats the knock-on changes a real pane makes, so a test can issue edits in
 * the order the open does and then read the result. Most calls append a line to log; a few setters
 * only store.
 */
#pragma once
// An in-memory stand-in for the panes the project commands reach into: the design as
// records in index-list order, the canvas, the layout edits with the reactions the open
// relies on, the geometry texts, the pane buttons and the data grid. Every call is also
// written to `log`, so tests can check the order of steps.
#include "platform/numberformat.h"
#include "project/projecthost.h"

#include <QMap>
#include <QSet>
#include <algorithm>

class FakeProjectHost : public ProjectHost
{
public:
    // Converts millimetres to canvas units: 57 times this is about 3231.496 and 105 times it is
    // about 5952.756, the first two values of canvas below.
    static constexpr double twipsPerMillimetre = 56.6929133858158;

    // State.
    bool collapsed = false;
    // Records keep the order they were created in; the getters below return the vectors by value,
    // so a caller's changes never reach these.
    std::vector<LabelRecord> texts;
    std::vector<BarcodeRecord> barcodes;
    std::vector<ImageRecord> images;
    std::vector<ShapeRecord> shapes;
    std::vector<LineRecord> lines;
    QMap<int, QImage> pictures; // picture index -> the picture it got
    // The first two values equal the default label height and width in edits (57 and 105) times
    // twipsPerMillimetre; the reactions in setLayoutEditText keep that link.
    CanvasState canvas{3231.496f, 5952.756f, 1200.0f, 1500.5f, true, 20};
    // Stays -1 until setCanvasCorners stores the radius it was given.
    int lastCorners = -1;
    // Edit texts as a user would type them, sizes in the units twipsPerMillimetre converts from.
    // The defaults match geometry and canvas.
    QMap<SettingsEdit, QString> edits{{SettingsEdit::RowCount, "5"},     {SettingsEdit::ColumnCount, "2"},
                                    {SettingsEdit::LabelHeight, "57"},     {SettingsEdit::LabelWidth, "105"},
                                    {SettingsEdit::TopMargin, "6"},  {SettingsEdit::LeftMargin, "0"},
                                    {SettingsEdit::HorizontalGap, "0"}, {SettingsEdit::VerticalGap, "0"}};
    // Geometry keeps label sizes at ten times the edit value ("1050" for the edit's "105"), while
    // counts and margins read the same as in the edits.
    QMap<SettingsGeometry, QString> geometry{{SettingsGeometry::TopMargin, "6"},    {SettingsGeometry::HorizontalGap, "0"},
                                          {SettingsGeometry::VerticalGap, "0"},  {SettingsGeometry::LeftMargin, "0"},
                                          {SettingsGeometry::ColumnCount, "2"},  {SettingsGeometry::RowCount, "5"},
                                          {SettingsGeometry::LabelWidth, "1050"}, {SettingsGeometry::LabelHeight, "570"}};
    // Holds "0" until the open sets it; the driver's openedWords looks for the log line
    // "projectLoadedFlag 1" to tell whether anything was applied.
    QString projectLoadedFlag = "0";
    QMap<ProjectObjectKind, QString> lastLoaded;
    // The selected object as kind and index; it is emptied by clearPropertyPanel.
    std::optional<std::pair<ProjectObjectKind, int>> current;
    bool gripsOn = true;
    bool panelFilled = true;
    bool surfaceEnabled = false;
    bool markerShown = false;
    QString tabCaption = "Lintavo Open";
    // All six buttons start off, so paneButtonPattern reads "000000" until a command sets them.
    QMap<PaneButton, bool> paneButtons{{PaneButton::LoadSheet, false}, {PaneButton::New, false},
                                       {PaneButton::Open, false},      {PaneButton::Save, false},
                                       {PaneButton::SaveAs, false},    {PaneButton::OpenDocument, false}};
    QStringList fieldList;
    QStringList gridHeader;   // row 0, columns 1..n
    // A 1 by 1 grid holds only the corner cell; resetDataGrid returns to this.
    int gridRows = 1;
    int gridColumns = 1;
    // When true, createDataDocument fails and fills in an error text instead of succeeding.
    bool dataDocumentFails = false;
    QStringList dataDocuments; // paths asked for
    QStringList log;

    // ProjectHost
    bool catalogueCollapsed() const override { return collapsed; }
    std::vector<LabelRecord> textRecords() const override { return texts; }
    std::vector<BarcodeRecord> barcodeRecords() const override { return barcodes; }
    std::vector<ImageRecord> imageRecords() const override { return images; }
    std::vector<ShapeRecord> shapeRecords() const override { return shapes; }
    std::vector<LineRecord> lineRecords() const override { return lines; }
    int textObjectCount() const override { return static_cast<int>(texts.size()); }

    // Clears every record kind and the pictures, but leaves the field list, grid, canvas and
    // settings as they were.
    void removeAllObjects() override
    {
        log << "removeAllObjects";
        texts.clear();
        barcodes.clear();
        images.clear();
        shapes.clear();
        lines.clear();
        pictures.clear();
    }
    void releaseGrips() override
    {
        log << "releaseGrips";
        gripsOn = false;
    }
    // Also drops the selection, so current is empty until the next selectObject.
    void clearPropertyPanel() override
    {
        log << "clearPropertyPanel";
        panelFilled = false;
        current.reset();
    }
    void selectObject(ProjectObjectKind kind, int index) override
    {
        log << QString("select %1 %2").arg(int(kind)).arg(index);
        current = std::make_pair(kind, index);
    }
    // True when some record in v already carries that index; a linear scan over the few records a
    // test makes.
    template<typename R>
    static bool used(const std::vector<R> &v, int index)
    {
        return std::any_of(v.begin(), v.end(), [&](const R &r) { return r.index == index; });
    }
    // Logs the attempt before the check, so a refused duplicate index still appears in log; on
    // refusal the records stay unchanged and false is returned.
    bool createText(const LabelRecord &r) override
    {
        log << QString("createText %1").arg(r.index);
        if (used(texts, r.index))
            return false;
        texts.push_back(r);
        return true;
    }
    bool createBarcode(const BarcodeRecord &r) override
    {
        log << QString("createBarcode %1").arg(r.index);
        if (used(barcodes, r.index))
            return false;
        barcodes.push_back(r);
        return true;
    }
    // The picture is kept in pictures under the record's index; a refused duplicate stores no
    // picture and leaves the earlier one.
    bool createImage(const ImageRecord &r, const QImage &picture) override
    {
        log << QString("createImage %1").arg(r.index);
        if (used(images, r.index))
            return false;
        images.push_back(r);
        pictures[r.index] = picture;
        return true;
    }
    bool createShape(const ShapeRecord &r) override
    {
        log << QString("createShape %1").arg(r.index);
        if (used(shapes, r.index))
            return false;
        shapes.push_back(r);
        return true;
    }
    bool createLine(const LineRecord &r) override
    {
        log << QString("createLine %1").arg(r.index);
        if (used(lines, r.index))
            return false;
        lines.push_back(r);
        return true;
    }

    CanvasState canvasState() const override { return canvas; }
    // Each canvas setter logs its value through numfmt::formatSingle before storing it, so log
    // lines show the value as the program formats singles.
    void setCanvasHeight(float v) override
    {
        log << "canvasHeight " + numfmt::formatSingle(v);
        canvas.height = v;
    }
    void setCanvasWidth(float v) override
    {
        log << "canvasWidth " + numfmt::formatSingle(v);
        canvas.width = v;
    }
    void setCanvasTop(float v) override
    {
        log << "canvasTop " + numfmt::formatSingle(v);
        canvas.top = v;
    }
    void setCanvasLeft(float v) override
    {
        log << "canvasLeft " + numfmt::formatSingle(v);
        canvas.left = v;
    }
    void setCanvasGrid(bool on) override
    {
        log << QString("canvasGrid %1").arg(on);
        canvas.grid = on;
    }
    // Logged under the name "radio1" with the radius, which is also kept in lastCorners.
    void setCanvasCorners(int radius) override
    {
        log << QString("radio1 %1").arg(radius);
        lastCorners = radius;
    }

    // Returns an empty string for an edit that was never set.
    QString layoutEditText(SettingsEdit e) const override { return edits.value(e); }
    // Stores the text without running any of the reactions setLayoutEditText runs.
    void showLayoutEditNumber(SettingsEdit e, const QString &text) override
    {
        log << QString("shown %1 %2").arg(int(e)).arg(text);
        edits[e] = text;
    }
    // Stores the text, then reacts as the pane does. Counts copy into geometry. Sizes scale into
    // geometry and the canvas and recentre one margin. Top margin and horizontal gap copy their
    // raw text. For counts and sizes, text that parseUserNumber rejects changes only the edit. Any
    // other edit changes only itself.
    void setLayoutEditText(SettingsEdit e, const QString &text) override
    {
        log << QString("edit %1 %2").arg(int(e)).arg(text);
        edits[e] = text;
        // The reactions the open relies on: the label size sets the canvas and centres the
        // margins; the counts follow their edits.
        const auto n = numfmt::parseUserNumber(text);
        switch (e) {
        case SettingsEdit::RowCount:
            if (n)
                geometry[SettingsGeometry::RowCount] = numfmt::formatNumber(*n);
            break;
        case SettingsEdit::ColumnCount:
            if (n)
                geometry[SettingsGeometry::ColumnCount] = numfmt::formatNumber(*n);
            break;
        case SettingsEdit::LabelHeight:
            if (n) {
                // Example: "57" with geometry RowCount "5" gives geometry "570", canvas height 57
                // × twipsPerMillimetre ≈ 3231.496 and top margin (2970 − 5 × 570) / 10 / 2 = 6.
                // The row count comes from geometry, so RowCount must be set before LabelHeight
                // for the margin to use the new count; an unreadable count counts as 0, giving
                // 148.5.
                geometry[SettingsGeometry::LabelHeight] = numfmt::formatNumber(*n * 10);
                canvas.height = static_cast<float>(*n * twipsPerMillimetre);
                const double rows = numfmt::parseFileNumber(geometry[SettingsGeometry::RowCount]).value_or(0);
                const QString m = numfmt::formatNumber((2970 - rows * *n * 10) / 10 / 2);
                edits[SettingsEdit::TopMargin] = m;
                geometry[SettingsGeometry::TopMargin] = m;
            }
            break;
        case SettingsEdit::LabelWidth:
            if (n) {
                // "105" with two columns gives "1050", width ≈ 5952.756 and left margin (2100 − 2
                // × 1050) / 10 / 2 = 0; ColumnCount has to be set first for the same reason as the
                // rows above.
                geometry[SettingsGeometry::LabelWidth] = numfmt::formatNumber(*n * 10);
                canvas.width = static_cast<float>(*n * twipsPerMillimetre);
                const double cols = numfmt::parseFileNumber(geometry[SettingsGeometry::ColumnCount]).value_or(0);
                const QString m = numfmt::formatNumber((2100 - cols * *n * 10) / 10 / 2);
                edits[SettingsEdit::LeftMargin] = m;
                geometry[SettingsGeometry::LeftMargin] = m;
            }
            break;
        case SettingsEdit::TopMargin:
            geometry[SettingsGeometry::TopMargin] = text;
            break;
        case SettingsEdit::HorizontalGap:
            geometry[SettingsGeometry::HorizontalGap] = text;
            break;
        default:
            break;
        }
    }
    QString geometryText(SettingsGeometry f) const override { return geometry.value(f); }
    void setGeometryText(SettingsGeometry f, const QString &text) override
    {
        log << QString("geometry %1 %2").arg(int(f)).arg(text);
        geometry[f] = text;
    }
    void setProjectLoadedFlag(const QString &text) override
    {
        log << "projectLoadedFlag " + text;
        projectLoadedFlag = text;
    }
    // Not logged; the index text is only stored per kind.
    void setLastLoadedIndex(ProjectObjectKind kind, const QString &indexText) override { lastLoaded[kind] = indexText; }
    void showDesignPendingMarker() override
    {
        log << "marker";
        markerShown = true;
    }
    // Logs the three flags and stores nothing, so only log shows what the commands asked for.
    void setZoomButtons(bool menu, bool apply, bool undo) override
    {
        log << QString("zoom %1%2%3").arg(menu).arg(apply).arg(undo);
    }

    void setDesignSurfaceEnabled(bool on) override
    {
        log << QString("surface %1").arg(on);
        surfaceEnabled = on;
    }
    QString projectTabCaption() const override { return tabCaption; }
    void setProjectTabCaption(const QString &caption) override
    {
        log << "tab " + caption;
        tabCaption = caption;
    }
    // These only log, so a test checks whether and when they ran by their place in log.
    void showCalcPane() override { log << "showCalc"; }
    void applyStatesAfterNew() override { log << "applyStatesAfterNew"; }
    void applyStatesAfterOpen() override { log << "applyStatesAfterOpen"; }
    void applyStatesAfterSave() override { log << "applyStatesAfterSave"; }
    void applyStatesAfterSaveAs() override { log << "applyStatesAfterSaveAs"; }

    // Not logged; tests read the result through paneButtons or paneButtonPattern.
    void setPaneButton(PaneButton b, bool enabled) override { paneButtons[b] = enabled; }
    void clearFieldList() override
    {
        log << "clearFieldList";
        fieldList.clear();
    }
    // Unlike clearFieldList this is not logged; only the names are kept.
    void setFieldList(const QStringList &names) override { fieldList = names; }
    void resetDataGrid() override
    {
        log << "resetDataGrid";
        gridRows = 1;
        gridColumns = 1;
        gridHeader.clear();
    }
    // Not logged. Column 0 is kept for record numbers, so three names give four columns and a
    // single header row.
    void setDataGridHeader(const QStringList &names) override
    {
        gridRows = 1;
        gridColumns = static_cast<int>(names.size()) + 1;
        gridHeader = names;
    }
    // Records the path it is asked for, baseFolder + "Calc/" + name + ".ods", and always reports
    // created as false. On failure it fills the error only when a pointer is given.
    bool createDataDocument(const QString &baseFolder, const QString &projectName, const QStringList &,
                            QString *error, bool *created) override
    {
        dataDocuments << baseFolder + "Calc/" + projectName + ".ods";
        if (created)
            *created = false;
        if (dataDocumentFails) {
            if (error)
                *error = "no office suite";
            return false;
        }
        return true;
    }
    void showNewDataDocument(const QString &, const QString &projectName) override
    {
        log << "showNewDataDocument " + projectName;
    }

    // Pane buttons as a six-letter pattern in the order load, New, Open, Save, Save As,
    // open document: 1 on, 0 off.
    QString paneButtonPattern() const
    {
        // For example, only Open and Save on gives "001100".
        QString s;
        for (auto b : {PaneButton::LoadSheet, PaneButton::New, PaneButton::Open, PaneButton::Save,
                       PaneButton::SaveAs, PaneButton::OpenDocument})
            s += paneButtons.value(b) ? '1' : '0';
        return s;
    }
};
