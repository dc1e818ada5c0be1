/*
 * Lets the project commands read and rebuild the label design and reach the canvas, sheet layout,
 * data pane and main window, all through the shared Workspace. WorkspaceProjectHost flattens each
 * design object into a record on read, and builds objects back from records, starting from each
 * kind's template. Each call first checks the workspace pointer it needs and does nothing, or
 * returns empty or false, when it is null; several calls use a hook when one is set and the widget
 * only when not. ProjectController owns the host, a session and the ProjectCommands built over
 * both, and puts the session in the workspace. installProjectCommands makes a controller as a
 * child of the window, sends the ribbon's project handlers to it and wires the data pane's
 * buttons.
 */
#include "app/projectcontroller.h"

#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "platform/propertygrid.h"
#include "inspector/propertypanel.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/layoutcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/editspin.h"
#include "platform/gripcontrol.h"
#include "storage/datadocument.h"
#include "project/datapane.h"

#include <QDockWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTabBar>

namespace {

// Maps each project kind onto the design kind of the same name, one for one.
ObjectKind toObjectKind(ProjectObjectKind kind)
{
    switch (kind) {
    case ProjectObjectKind::Text: return ObjectKind::Text;
    case ProjectObjectKind::Barcode: return ObjectKind::Barcode;
    case ProjectObjectKind::Picture: return ObjectKind::Picture;
    case ProjectObjectKind::Shape: return ObjectKind::Shape;
    case ProjectObjectKind::Line: return ObjectKind::Line;
    }
    // Reached only for a value outside the enumerators, which then counts as Text.
    return ObjectKind::Text;
}

// Records keep colours as qint32; these two casts convert each way between that and OleColour, so
// a colour read by the record methods goes back unchanged through the create methods.
qint32 signedColour(OleColour colour) { return static_cast<qint32>(colour); }
OleColour oleColour(qint32 value) { return static_cast<OleColour>(value); }

} // namespace

// Keeps a reference only, so the workspace must outlive the host.
WorkspaceProjectHost::WorkspaceProjectHost(Workspace &ws) : m_ws(ws) {}

bool WorkspaceProjectHost::catalogueCollapsed() const
{
    // False when there is no catalogue pane, as well as when the pane is not collapsed.
    return m_ws.cataloguePane && m_ws.cataloguePane->catalogueCollapsed();
}

// ---- design, read ---------------------------------------------------------------------

std::vector<LabelRecord> WorkspaceProjectHost::textRecords() const
{
    // One record per text object, in the order forEachText visits them; an empty vector when there
    // is no main label.
    std::vector<LabelRecord> out;
    if (!m_ws.mainLabel)
        return out;
    m_ws.mainLabel->forEachText([&](int index, const TextObject &o) {
        LabelRecord r;
        // The object's index goes into the record as a 16-bit value, the key createText later
        // hands back to addText.
        r.index = static_cast<std::int16_t>(index);
        r.top = o.Top;
        r.left = o.Left;
        r.height = o.Height;
        r.width = o.Width;
        r.alignment = static_cast<std::int16_t>(o.Alignment);
        r.direction = static_cast<std::int16_t>(o.Direction);
        // Of the font only name, size, bold, italic and underline are kept; anything else comes
        // from the text template when the object is rebuilt.
        r.fontName = o.font.name;
        r.foreColor = signedColour(o.ForeColor);
        r.fontSize = o.font.size;
        r.fontBold = o.font.bold;
        r.fontItalic = o.font.italic;
        r.fontUnderline = o.font.underline;
        r.caption = o.Caption;
        r.calcSheetField = o.calcSheetField;
        out.push_back(r);
    });
    return out;
}

std::vector<BarcodeRecord> WorkspaceProjectHost::barcodeRecords() const
{
    // Of the message font only the name is stored, which is why createBarcode restores the name
    // alone.
    std::vector<BarcodeRecord> out;
    if (!m_ws.mainLabel)
        return out;
    m_ws.mainLabel->forEachBarcode([&](int index, const BarcodeObject &o) {
        BarcodeRecord r;
        r.index = static_cast<std::int16_t>(index);
        r.top = o.Top;
        r.left = o.Left;
        r.height = o.Height;
        r.width = o.Width;
        r.barNarrowWidth = o.barNarrowWidth;
        r.barHRDisplay = o.barHRDisplay;
        r.barMessage = o.barMessage;
        r.barBorder = o.barBorder;
        r.barOrientation = o.barOrientation;
        r.barMessageFont = o.barMessageFont.name;
        r.backColor = signedColour(o.BackColor);
        r.barSymbology = o.barSymbology;
        r.calcSheetField = o.calcSheetField;
        r.barHeight = o.barHeight;
        out.push_back(r);
    });
    return out;
}

std::vector<ImageRecord> WorkspaceProjectHost::imageRecords() const
{
    // The record keeps the picture's path but not its pixels; createImage takes the picture as a
    // separate argument.
    std::vector<ImageRecord> out;
    if (!m_ws.mainLabel)
        return out;
    m_ws.mainLabel->forEachImage([&](int index, const ImageObject &o) {
        ImageRecord r;
        r.index = static_cast<std::int16_t>(index);
        r.top = o.Top;
        r.left = o.Left;
        r.height = o.Height;
        r.width = o.Width;
        r.borderStyle = o.BorderStyle;
        r.picturePath = o.picturePath;
        r.calcSheetField = o.calcSheetField;
        out.push_back(r);
    });
    return out;
}

std::vector<ShapeRecord> WorkspaceProjectHost::shapeRecords() const
{
    // Shape colours pass through signedColour like every other stored colour, so createShape can
    // turn them back with oleColour.
    std::vector<ShapeRecord> out;
    if (!m_ws.mainLabel)
        return out;
    m_ws.mainLabel->forEachShape([&](int index, const ShapeObject &o) {
        ShapeRecord r;
        r.index = static_cast<std::int16_t>(index);
        r.top = o.Top;
        r.left = o.Left;
        r.height = o.Height;
        r.width = o.Width;
        r.backColor = signedColour(o.BackColor);
        r.backStyle = o.BackStyle;
        r.borderStyle = o.BorderStyle;
        r.borderColor = signedColour(o.BorderColor);
        r.borderWidth = o.BorderWidth;
        r.fillStyle = o.FillStyle;
        r.fillColor = signedColour(o.FillColor);
        r.shape = o.Shape;
        out.push_back(r);
    });
    return out;
}

std::vector<LineRecord> WorkspaceProjectHost::lineRecords() const
{
    // Only the two end points are stored; everything else about a line comes from lineTemplate
    // when it is rebuilt.
    std::vector<LineRecord> out;
    if (!m_ws.mainLabel)
        return out;
    m_ws.mainLabel->forEachLine([&](int index, const LineObject &o) {
        LineRecord r;
        r.index = static_cast<std::int16_t>(index);
        r.x1 = o.X1;
        r.y1 = o.Y1;
        r.x2 = o.X2;
        r.y2 = o.Y2;
        out.push_back(r);
    });
    return out;
}

int WorkspaceProjectHost::textObjectCount() const
{
    // Counts the entries of textIndexList, or gives 0 without a main label.
    return m_ws.mainLabel ? static_cast<int>(m_ws.mainLabel->textIndexList.size()) : 0;
}

// ---- design, write --------------------------------------------------------------------

void WorkspaceProjectHost::removeAllObjects()
{
    if (m_ws.mainLabel)
        m_ws.mainLabel->clearDesign();
}

void WorkspaceProjectHost::releaseGrips()
{
    if (m_ws.grips)
        m_ws.grips->releaseControls();
}

void WorkspaceProjectHost::clearPropertyPanel()
{
    // A set hook takes the place of the property panel; the label's selection is cleared in either
    // case.
    if (hooks.clearPropertyPanel)
        hooks.clearPropertyPanel();
    else if (m_ws.propertyPanel)
        m_ws.propertyPanel->clearPanel();
    if (m_ws.mainLabel)
        m_ws.mainLabel->clearSelection();
}

void WorkspaceProjectHost::selectObject(ProjectObjectKind kind, int index)
{
    // Nothing is selected when there is no main label.
    if (m_ws.mainLabel)
        m_ws.mainLabel->selectObject(toObjectKind(kind), index);
}

// An object stored wholly off the label (dragged there before objects were kept on it) comes
// back at the nearest edge: off the label it is neither drawn nor printed and cannot be picked.
// The label is the canvas as the project's settings sized it.
bool WorkspaceProjectHost::addedOnLabel(ObjectKind kind, int index, bool added) const
{
    // The add's result passes through unchanged; an object is moved onto the label only when it
    // was added and the canvas has a positive size. With a width of 0, for example, the object
    // stays where the record put it.
    const CanvasState label = canvasState();
    if (added && label.width > 0 && label.height > 0)
        m_ws.mainLabel->bringOntoLabel(kind, index, label.width, label.height);
    return added;
}

bool WorkspaceProjectHost::createText(const LabelRecord &r)
{
    if (!m_ws.mainLabel)
        return false;
    // Starting from the template means every field the record lacks keeps the template's value;
    // Visible is forced on whatever the template holds.
    TextObject o = m_ws.mainLabel->textTemplate();
    o.Visible = true;
    o.Top = r.top;
    o.Left = r.left;
    o.Height = r.height;
    o.Width = r.width;
    o.Alignment = r.alignment;
    o.Direction = r.direction;
    o.font.name = r.fontName;
    o.ForeColor = oleColour(r.foreColor);
    o.font.size = r.fontSize;
    o.font.bold = r.fontBold;
    o.font.italic = r.fontItalic;
    o.font.underline = r.fontUnderline;
    o.Caption = r.caption;
    o.calcSheetField = r.calcSheetField;
    // Adds at the record's own index, then brings the object onto the label if the add succeeded.
    return addedOnLabel(ObjectKind::Text, r.index, m_ws.mainLabel->addText(r.index, o));
}

bool WorkspaceProjectHost::createBarcode(const BarcodeRecord &r)
{
    if (!m_ws.mainLabel)
        return false;
    // Same pattern as createText: the template's values under the stored fields, Visible forced,
    // then addBarcode and addedOnLabel.
    BarcodeObject o = m_ws.mainLabel->barcodeTemplate();
    o.Visible = true;
    o.Top = r.top;
    o.Left = r.left;
    o.Height = r.height;
    o.Width = r.width;
    o.barNarrowWidth = r.barNarrowWidth;
    o.barHRDisplay = r.barHRDisplay;
    o.barMessage = r.barMessage;
    o.barBorder = r.barBorder;
    o.barOrientation = r.barOrientation;
    // The message font's name is stored, so it comes back; its size and style stay the template's.
    if (!r.barMessageFont.isEmpty())
        o.barMessageFont.name = r.barMessageFont;
    o.BackColor = oleColour(r.backColor);
    o.barSymbology = r.barSymbology;
    o.calcSheetField = r.calcSheetField;
    o.barHeight = r.barHeight;
    return addedOnLabel(ObjectKind::Barcode, r.index, m_ws.mainLabel->addBarcode(r.index, o));
}

bool WorkspaceProjectHost::createImage(const ImageRecord &r, const QImage &picture)
{
    if (!m_ws.mainLabel)
        return false;
    // The picture comes from the caller, and stretchToFit is always set because the record does
    // not store it.
    ImageObject o = m_ws.mainLabel->imageTemplate();
    o.Visible = true;
    o.Left = r.left;
    o.Top = r.top;
    o.Height = r.height;
    o.Width = r.width;
    o.BorderStyle = r.borderStyle;
    o.picturePath = r.picturePath;
    o.picture = picture;
    o.stretchToFit = true;
    o.calcSheetField = r.calcSheetField;
    return addedOnLabel(ObjectKind::Picture, r.index, m_ws.mainLabel->addImage(r.index, o));
}

bool WorkspaceProjectHost::createShape(const ShapeRecord &r)
{
    if (!m_ws.mainLabel)
        return false;
    // Every stored shape field is copied back; colours turn back from qint32 through oleColour.
    ShapeObject o = m_ws.mainLabel->shapeTemplate();
    o.Visible = true;
    o.Left = r.left;
    o.Top = r.top;
    o.Height = r.height;
    o.Width = r.width;
    o.BackColor = oleColour(r.backColor);
    o.BackStyle = r.backStyle;
    o.BorderStyle = r.borderStyle;
    o.BorderColor = oleColour(r.borderColor);
    o.BorderWidth = r.borderWidth;
    o.FillStyle = r.fillStyle;
    o.FillColor = oleColour(r.fillColor);
    o.Shape = r.shape;
    return addedOnLabel(ObjectKind::Shape, r.index, m_ws.mainLabel->addShape(r.index, o));
}

bool WorkspaceProjectHost::createLine(const LineRecord &r)
{
    if (!m_ws.mainLabel)
        return false;
    // Only the end points come from the record, so a line's look is always the template's.
    LineObject o = m_ws.mainLabel->lineTemplate();
    o.Visible = true;
    o.X2 = r.x2;
    o.X1 = r.x1;
    o.Y1 = r.y1;
    o.Y2 = r.y2;
    return addedOnLabel(ObjectKind::Line, r.index, m_ws.mainLabel->addLine(r.index, o));
}

// ---- canvas -------------------------------------------------------------------------------

static LayoutCanvas *layoutCanvas(const Workspace &ws)
{
    // Null when there is no layout pane, which sends the canvas methods below to the design canvas
    // instead.
    return ws.layoutPane ? ws.layoutPane->canvas() : nullptr;
}

CanvasState WorkspaceProjectHost::canvasState() const
{
    // Size and place come from the layout canvas when there is one, otherwise from the design
    // canvas, otherwise they stay CanvasState's defaults. Grid and radio each choose their source
    // separately, so a hook can stand beside either canvas.
    CanvasState s;
    if (LayoutCanvas *c = layoutCanvas(m_ws)) {
        s.height = c->heightTwips();
        s.width = c->widthTwips();
        s.top = c->topTwips();
        s.left = c->leftTwips();
    } else if (m_ws.canvas) {
        s.height = m_ws.canvas->Height();
        s.width = m_ws.canvas->Width();
        s.top = m_ws.canvas->Top();
        s.left = m_ws.canvas->Left();
    }
    if (hooks.canvasGrid)
        s.grid = hooks.canvasGrid();
    else if (m_ws.canvas)
        s.grid = m_ws.canvas->Grid();
    if (hooks.canvasRadio)
        s.radio = static_cast<std::int16_t>(hooks.canvasRadio());
    else if (m_ws.canvas)
        s.radio = m_ws.canvas->radio();
    return s;
}

void WorkspaceProjectHost::setCanvasHeight(float twips)
{
    // Same order as canvasState: the layout canvas first, then the design canvas, and nothing when
    // neither exists; the three setters below follow it too.
    if (LayoutCanvas *c = layoutCanvas(m_ws))
        c->setHeightTwips(twips);
    else if (m_ws.canvas)
        m_ws.canvas->setHeight(twips);
}

void WorkspaceProjectHost::setCanvasWidth(float twips)
{
    if (LayoutCanvas *c = layoutCanvas(m_ws))
        c->setWidthTwips(twips);
    else if (m_ws.canvas)
        m_ws.canvas->setWidth(twips);
}

void WorkspaceProjectHost::setCanvasTop(float twips)
{
    if (LayoutCanvas *c = layoutCanvas(m_ws))
        c->setTopTwips(twips);
    else if (m_ws.canvas)
        m_ws.canvas->setTop(twips);
}

void WorkspaceProjectHost::setCanvasLeft(float twips)
{
    if (LayoutCanvas *c = layoutCanvas(m_ws))
        c->setLeftTwips(twips);
    else if (m_ws.canvas)
        m_ws.canvas->setLeft(twips);
}

void WorkspaceProjectHost::setCanvasGrid(bool on)
{
    // A set hook replaces the design canvas, and the canvas is not touched then.
    if (hooks.setCanvasGrid)
        hooks.setCanvasGrid(on);
    else if (m_ws.canvas)
        m_ws.canvas->setGrid(on);
}

void WorkspaceProjectHost::setCanvasCorners(int radius)
{
    // Without a hook the radius goes to the design canvas's Radio1.
    if (hooks.setCanvasCorners)
        hooks.setCanvasCorners(radius);
    else if (m_ws.canvas)
        m_ws.canvas->Radio1(radius);
}

// ---- layout ---------------------------------------------------------------------------------

static FlatEdit *layoutEdit(const Workspace &ws, SettingsEdit edit)
{
    // Maps each settings edit onto the layout pane's matching edit; null without a pane or for a
    // value outside the enumerators.
    if (!ws.layoutPane)
        return nullptr;
    LayoutPane &p = *ws.layoutPane;
    switch (edit) {
    case SettingsEdit::RowCount: return p.rowCountEdit();
    case SettingsEdit::ColumnCount: return p.columnCountEdit();
    case SettingsEdit::LabelHeight: return p.labelHeightEdit();
    case SettingsEdit::LabelWidth: return p.labelWidthEdit();
    case SettingsEdit::TopMargin: return p.topMarginEdit();
    case SettingsEdit::LeftMargin: return p.leftMarginEdit();
    case SettingsEdit::HorizontalGap: return p.horizontalGapEdit();
    case SettingsEdit::VerticalGap: return p.verticalGapEdit();
    }
    return nullptr;
}

QString WorkspaceProjectHost::layoutEditText(SettingsEdit edit) const
{
    FlatEdit *e = layoutEdit(m_ws, edit);
    // An empty string when the edit does not exist.
    return e ? e->text() : QString();
}

void WorkspaceProjectHost::setLayoutEditText(SettingsEdit edit, const QString &text)
{
    FlatEdit *e = layoutEdit(m_ws, edit);
    if (!e)
        return;
    // The reaction runs on every assignment, also of the text the edit already shows.
    if (e->text() == text)
        e->raiseChange();
    else
        e->setText(text);
}

void WorkspaceProjectHost::showLayoutEditNumber(SettingsEdit edit, const QString &text)
{
    // Nothing happens when the edit, and so the pane, is missing; otherwise the pane shows the
    // text as the number in force for that edit.
    if (FlatEdit *e = layoutEdit(m_ws, edit))
        m_ws.layoutPane->showNumberInForce(e, text);
}

static QString *geometryField(SheetGeometry *g, SettingsGeometry field)
{
    // Gives a pointer to the matching string field, so geometryText and setGeometryText share one
    // mapping; null for no geometry or a value outside the enumerators.
    if (!g)
        return nullptr;
    switch (field) {
    case SettingsGeometry::TopMargin: return &g->topMargin;
    case SettingsGeometry::HorizontalGap: return &g->horizontalGap;
    case SettingsGeometry::VerticalGap: return &g->verticalGap;
    case SettingsGeometry::LeftMargin: return &g->leftMargin;
    case SettingsGeometry::ColumnCount: return &g->columnCount;
    case SettingsGeometry::RowCount: return &g->rowCount;
    case SettingsGeometry::LabelWidth: return &g->labelWidth;
    case SettingsGeometry::LabelHeight: return &g->labelHeight;
    }
    return nullptr;
}

static SheetGeometry *sheetGeometry(const Workspace &ws)
{
    // The workspace's own geometry takes precedence over the pane's, which is why setGeometryText
    // compares the two.
    if (ws.geometry)
        return ws.geometry;
    return ws.layoutPane ? &ws.layoutPane->geometry() : nullptr;
}

QString WorkspaceProjectHost::geometryText(SettingsGeometry field) const
{
    QString *f = geometryField(sheetGeometry(m_ws), field);
    // An empty string when there is no geometry at all.
    return f ? *f : QString();
}

void WorkspaceProjectHost::setGeometryText(SettingsGeometry field, const QString &text)
{
    // The text is stored as given; nothing here parses or checks it.
    if (QString *f = geometryField(sheetGeometry(m_ws), field))
        *f = text;
    // The stored geometry is what prints, as it always did: the pane shows its margins and
    // gaps, and its light judges it.
    if (m_ws.layoutPane && sheetGeometry(m_ws) == &m_ws.layoutPane->geometry())
        m_ws.layoutPane->showGeometryInForce();
}

void WorkspaceProjectHost::setProjectLoadedFlag(const QString &text)
{
    // A set hook takes the flag; otherwise the zoom object keeps it, and without either the text
    // is dropped.
    if (hooks.setProjectLoadedFlag)
        hooks.setProjectLoadedFlag(text);
    else if (m_ws.zoom)
        m_ws.zoom->projectLoadedFlag = text;
}

void WorkspaceProjectHost::setLastLoadedIndex(ProjectObjectKind kind, const QString &indexText)
{
    if (hooks.setLastLoadedIndex)
        hooks.setLastLoadedIndex(kind, indexText);
    else if (m_ws.zoom)
        m_ws.zoom->lastLoadedIndex(toObjectKind(kind)) = indexText;
}

void WorkspaceProjectHost::showDesignPendingMarker()
{
    // The marker goes both on the layout pane and on the main window, each only if it is present.
    if (m_ws.layoutPane)
        m_ws.layoutPane->showDesignPendingMarker();
    if (m_ws.mainWindow)
        m_ws.mainWindow->setDesignPendingShown(true);
}

void WorkspaceProjectHost::setZoomButtons(bool menu, bool apply, bool undo)
{
    // Without a hook only the menu flag is used; the apply and undo flags are ignored.
    if (hooks.setZoomButtons)
        hooks.setZoomButtons(menu, apply, undo);
    else if (m_ws.layoutPane && m_ws.layoutPane->scalePicker())
        m_ws.layoutPane->scalePicker()->setEnabled(menu); // the hidden zoom factor menu
}

// ---- main window ------------------------------------------------------------------------

void WorkspaceProjectHost::setDesignSurfaceEnabled(bool on)
{
    if (m_ws.mainWindow)
        m_ws.mainWindow->setDesignSurfaceEnabled(on);
}

QString WorkspaceProjectHost::projectTabCaption() const
{
    // Reads the first tab's caption; without a window, tab strip or any tab it gives the last
    // caption set through this host.
    if (m_ws.mainWindow && m_ws.mainWindow->tabStrip() && m_ws.mainWindow->tabStrip()->count() > 0)
        return m_ws.mainWindow->tabStrip()->tabText(0);
    return m_tabCaptionFallback;
}

void WorkspaceProjectHost::setProjectTabCaption(const QString &caption)
{
    // The fallback is stored first and every time, so the caption survives while no tab exists to
    // show it.
    m_tabCaptionFallback = caption;
    if (m_ws.mainWindow && m_ws.mainWindow->tabStrip() && m_ws.mainWindow->tabStrip()->count() > 0)
        m_ws.mainWindow->tabStrip()->setTabText(0, caption);
}

void WorkspaceProjectHost::showCalcPane()
{
    if (!m_ws.mainWindow)
        return;
    // Dock pane 2 is shown and raised, so it comes in front even when it is tabbed behind another
    // pane.
    if (QDockWidget *pane = m_ws.mainWindow->dockPane(2)) {
        pane->show();
        pane->raise();
    }
}

void WorkspaceProjectHost::applyStatesAfterNew()
{
    // Each of these four passes straight to the main window and does nothing without one.
    if (m_ws.mainWindow)
        m_ws.mainWindow->applyStatesAfterNew();
}

void WorkspaceProjectHost::applyStatesAfterOpen()
{
    if (m_ws.mainWindow)
        m_ws.mainWindow->applyStatesAfterOpen();
}

void WorkspaceProjectHost::applyStatesAfterSave()
{
    if (m_ws.mainWindow)
        m_ws.mainWindow->applyStatesAfterSave();
}

void WorkspaceProjectHost::applyStatesAfterSaveAs()
{
    if (m_ws.mainWindow)
        m_ws.mainWindow->applyStatesAfterSaveAs();
}

// ---- project data pane -------------------------------------------------------------------

void WorkspaceProjectHost::setPaneButton(PaneButton button, bool enabled)
{
    DataPane *p = m_ws.projectPane;
    if (!p)
        return;
    // Stays null for a value outside the enumerators or when the pane's button member is null, and
    // then nothing is enabled or disabled.
    QPushButton *b = nullptr;
    switch (button) {
    case PaneButton::LoadSheet: b = p->loadSheetButton; break;
    case PaneButton::New: b = p->newButton; break;
    case PaneButton::Open: b = p->openButton; break;
    case PaneButton::Save: b = p->saveButton; break;
    case PaneButton::SaveAs: b = p->saveAsButton; break;
    case PaneButton::OpenDocument: b = p->openDocumentButton; break;
    }
    if (b)
        b->setEnabled(enabled);
}

void WorkspaceProjectHost::clearFieldList()
{
    // Nothing is cleared when there is no project pane.
    if (m_ws.projectPane)
        m_ws.projectPane->fieldList().clear();
}

void WorkspaceProjectHost::setFieldList(const QStringList &names)
{
    // Replaces the names wholesale; setFieldList does not need clearFieldList first.
    if (m_ws.projectPane)
        m_ws.projectPane->fieldList().names = names;
}

static DataGrid *dataGridOf(const Workspace &ws)
{
    // The workspace's own grid takes precedence over the project pane's grid.
    if (ws.dataGrid)
        return ws.dataGrid;
    return ws.projectPane ? &ws.projectPane->dataGrid() : nullptr;
}

void WorkspaceProjectHost::resetDataGrid()
{
    // Puts back a grid of one row and one column in place of the current one.
    if (DataGrid *g = dataGridOf(m_ws))
        g->assign(DataGrid(1, 1));
}

void WorkspaceProjectHost::setDataGridHeader(const QStringList &names)
{
    DataGrid *g = dataGridOf(m_ws);
    if (!g)
        return;
    // The header row alone, one column for the record numbers and one per name.
    DataGrid header(1, static_cast<int>(names.size()) + 1);
    FieldList fields;
    fields.names = names;
    header.setHeader(fields);
    g->assign(header);
}

bool WorkspaceProjectHost::createDataDocument(const QString &, const QString &projectName, const QStringList &names,
                                              QString *error, bool *created)
{
    // The first argument is ignored; the document is named by the project alone.
    FieldList fields;
    fields.names = names;
    QString why;
    const CreateDataDocumentResult result = CreateDataDocument(projectName, fields, false, &why);
    // created is true only for Created; any other result other than Failed still returns true,
    // with created false.
    if (created)
        *created = result == CreateDataDocumentResult::Created;
    // error is written only on failure, and only if the caller passed a pointer.
    if (result == CreateDataDocumentResult::Failed) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void WorkspaceProjectHost::showNewDataDocument(const QString &, const QString &projectName)
{
    // The first argument is ignored here as well.
    ShowNewDataDocument(projectName);
}

// ---- controller -----------------------------------------------------------------------------

ProjectController::ProjectController(Workspace &ws, QObject *parent)
    : QObject(parent), m_ws(ws), m_host(ws), m_commands(m_host, m_session)
{
    // The session belongs to the controller; the workspace only points to it, so the pointer holds
    // while the controller lives.
    ws.session = &m_session;
}

void ProjectController::connectProjectPane()
{
    DataPane *pane = m_ws.projectPane;
    // Nothing is connected without a project pane; each further call adds another set of
    // connections.
    if (!pane)
        return;
    // The pane's buttons run the commands as the ribbon does: on the layout pane as the user
    // sees it once its edit is left (a click into the pane floated in a window of its own
    // leaves no edit of the main window by itself).
    auto settled = [this](void (ProjectCommands::*command)()) {
        // settled turns a ProjectCommands member into a slot that first settles the layout pane's
        // typed texts, so the command sees them.
        return [this, command] {
            if (m_ws.layoutPane)
                m_ws.layoutPane->settleTypedTexts();
            (m_commands.*command)();
        };
    };
    // The controller is the connection context, so these connections end when it is destroyed.
    connect(pane, &DataPane::newRequested, this, settled(&ProjectCommands::paneNewProject));
    connect(pane, &DataPane::openRequested, this, settled(&ProjectCommands::paneOpenProject));
    connect(pane, &DataPane::saveRequested, this, settled(&ProjectCommands::paneSaveProject));
    connect(pane, &DataPane::saveAsRequested, this, settled(&ProjectCommands::paneSaveProjectAs));
    // The pane asks for the name only when it needs it, and gets the current tab caption or the
    // host's fallback.
    pane->setProjectNameSource([this] { return m_host.projectTabCaption(); });
}

ProjectController *installProjectCommands(MainWindow &window)
{
    // Parented to the window, so Qt deletes the controller with it; the handlers below capture its
    // raw pointer.
    auto *controller = new ProjectController(window.workspace(), &window);
    CommandHandlers &h = window.handlers();
    // The ribbon runs the Ribbon* commands, and the pane buttons run the pane* variants.
    h.newProject = [controller] { controller->commands().RibbonNewProject(); };
    h.openProject = [controller] { controller->commands().RibbonOpenProject(); };
    h.saveProject = [controller] { controller->commands().RibbonSaveProject(); };
    h.saveProjectAs = [controller] { controller->commands().RibbonSaveProjectAs(); };
    // Connected only after the handlers are set; connectProjectPane returns at once when the
    // workspace has no project pane.
    controller->connectProjectPane();
    return controller;
}
