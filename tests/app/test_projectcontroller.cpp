// The project commands on the real design model, layout pane and "Calc" pane.
#include "../layout/fakecanvas.h"
#include "app/workspace.h"
#include "storage/datadocument_support.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "storage/datadocument.h"
#include "project/datapane.h"
#include "app/projectcontroller.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// One window's worth of parts, without the main window.
struct Parts {
    MainLabel label;
    SheetGeometry geometry;
    FakeCanvas canvas;
    DesignCanvas designCanvas;
    DesignZoom zoom;
    LayoutPane layout{geometry};
    DataPane calc;
    Workspace ws;
    ProjectController controller{ws};

    Parts()
    {
        layout.setCanvas(&canvas);
        layout.writeStartSheet();
        ws.mainLabel = &label;
        ws.canvas = &designCanvas;
        ws.zoom = &zoom;
        ws.layoutPane = &layout;
        ws.geometry = &geometry;
        ws.projectPane = &calc;
        ws.dataGrid = &calc.dataGrid();
    }
};

} // namespace

class WorkspaceProjectHostTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        RecordingMessageService quiet;
        ensureDocumentsFolders(quiet);
    }
    ScopedScriptedFileDialogs dialogs;
    RecordingLauncher launcher;
};

TEST_F(WorkspaceProjectHostTest, SaveAndOpenTheRealDesign)
{
    Parts a;
    MainLabel &l = a.label;
    ASSERT_TRUE(l.createText(2));
    l.updateText(2, [](TextObject &t) {
        t.Caption = "Price, \"net\"";
        t.Left = 1234.5f;
        t.font.name = "DejaVu Sans";
        t.font.size = 10.5;
        t.font.bold = true;
        t.ForeColor = 0x000000FF;
        t.calcSheetField = "Price";
    });
    ASSERT_TRUE(l.createBarcode(1));
    l.updateBarcode(1, [](BarcodeObject &b) {
        b.barMessage = "8412345678905";
        b.barSymbology = 9;
        b.barMessageFont.name = "DejaVu Sans Mono";
        b.calcSheetField = "EAN";
    });
    ASSERT_TRUE(l.createImage(3));
    ASSERT_TRUE(l.createShape(1));
    l.updateShape(1, [](ShapeObject &s) { s.Shape = 4; });
    ASSERT_TRUE(l.createLine(1));
    a.designCanvas.setRadio(20);
    a.designCanvas.setGrid(true);
    // A typed layout: 3 rows of 21,2 mm labels.
    a.layout.rowCountEdit()->setText("3");
    a.layout.labelHeightEdit()->setText("21,2");

    dialogs.answers << projectFolder() + "/real.bar";
    a.controller.commands().paneSaveProjectAs();
    EXPECT_EQ(messages.texts().last(), "The data was saved correctly");
    EXPECT_EQ(a.calc.fieldList().names, QStringList({"EAN", "Price"}));
    EXPECT_EQ(a.calc.dataGrid().columnCount(), 3);
    EXPECT_EQ(a.calc.dataGrid().cell(0, 1), "EAN");
    EXPECT_TRUE(QFile::exists(calcFolder() + "/real.ods"));
    EXPECT_TRUE(a.calc.newButton->isEnabled());
    EXPECT_FALSE(a.calc.saveButton->isEnabled());

    Parts b;
    dialogs.answers << projectFolder() + "/real.bar";
    messages.clear();
    b.controller.commands().paneOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();

    EXPECT_EQ(b.label.textIndexList, QStringList({"2"}));
    EXPECT_EQ(b.label.barcodeIndexList, QStringList({"1"}));
    EXPECT_EQ(b.label.imageIndexList, QStringList({"3"}));
    const TextObject *t = b.label.textObject(2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Caption, "Price, \"net\"");
    EXPECT_FLOAT_EQ(t->Left, 1234.5f);
    EXPECT_EQ(t->font.name, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(t->font.size, 10.5);
    EXPECT_TRUE(t->font.bold);
    EXPECT_EQ(t->ForeColor, 0x000000FFu);
    EXPECT_TRUE(t->Visible);
    const BarcodeObject *bc = b.label.barcodeObject(1);
    ASSERT_TRUE(bc);
    EXPECT_EQ(bc->barMessage, "8412345678905");
    EXPECT_EQ(bc->barSymbology, 9);
    EXPECT_EQ(bc->barMessageFont.name, "DejaVu Sans Mono");
    EXPECT_EQ(b.label.shapeObject(1)->Shape, 4);
    EXPECT_EQ(*b.label.lineObject(1), *a.label.lineObject(1));
    // Colours with the top bit set (system colours) come back unchanged.
    EXPECT_EQ(b.label.shapeObject(1)->BackColor, a.label.shapeObject(1)->BackColor);
    // The last barcode is current.
    ASSERT_TRUE(b.label.currentObject());
    EXPECT_EQ(b.label.currentObject()->kind, ObjectKind::Barcode);

    EXPECT_EQ(b.layout.rowCountEdit()->text(), "3");
    EXPECT_EQ(b.layout.labelHeightEdit()->text(), "21,2");
    EXPECT_EQ(b.geometry.labelHeight, a.geometry.labelHeight);
    EXPECT_EQ(b.geometry.rowCount, "3");
    EXPECT_EQ(b.geometry.topMargin, a.geometry.topMargin);
    EXPECT_FLOAT_EQ(b.canvas.height, SheetGeometry::canvasSideTwips(21.2));
    EXPECT_EQ(b.calc.fieldList().names, QStringList({"EAN", "Price"}));
    EXPECT_EQ(b.calc.dataGrid().cell(0, 2), "Price");
    EXPECT_EQ(b.controller.session().projectName, "real");
    // Dot grid and corners of the canvas; the loader's state for the design zoom.
    EXPECT_TRUE(b.designCanvas.Grid());
    EXPECT_EQ(b.designCanvas.appliedCornerSize(), 20);
    EXPECT_EQ(b.designCanvas.radio(), 0); // the canvas keeps its own corner setting
    EXPECT_EQ(b.zoom.projectLoadedFlag, "1");
    EXPECT_EQ(b.zoom.lastLoadedIndex(ObjectKind::Picture), "3");
    EXPECT_EQ(b.zoom.lastLoadedIndex(ObjectKind::Shape), "1");
}

TEST_F(WorkspaceProjectHostTest, OpeningReplacesTheDesignAndResetsTheGrid)
{
    Parts a;
    a.label.createText(1);
    dialogs.answers << projectFolder() + "/one.bar";
    a.controller.commands().RibbonSaveProjectAs();

    Parts b;
    PropertyGrid grid;
    GripControl grips;
    PropertyPanel panel(b.label, &grid, &grips);
    b.ws.propertyPanel = &panel;
    b.ws.grips = &grips;
    b.label.createText(1);
    b.label.selectObject(ObjectKind::Text, 1);
    panel.showTextPanel();
    ASSERT_GT(grid.rowCount(), 0);
    b.label.createText(7);
    b.label.createLine(4);
    b.calc.dataGrid().resize(5, 3);
    dialogs.answers << projectFolder() + "/one.bar";
    b.controller.commands().RibbonOpenProject();
    EXPECT_EQ(b.label.textIndexList, QStringList({"1"}));
    EXPECT_TRUE(b.label.lineIndexList.isEmpty());
    EXPECT_EQ(b.label.objectCount(ObjectKind::Line), 0);
    EXPECT_EQ(b.calc.dataGrid().rowCount(), 1);
    EXPECT_EQ(b.calc.dataGrid().columnCount(), 2);
    // No panel row is left to address a removed object.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(panel.shownObject().has_value());
    // Ribbon Open: load, Save As and open document on; New, Open and Save off (text objects existed).
    EXPECT_TRUE(b.calc.loadSheetButton->isEnabled());
    EXPECT_FALSE(b.calc.newButton->isEnabled());
    EXPECT_FALSE(b.calc.saveButton->isEnabled());
    EXPECT_TRUE(b.calc.saveAsButton->isEnabled());
    EXPECT_TRUE(b.calc.openDocumentButton->isEnabled());
}

TEST_F(WorkspaceProjectHostTest, CalcPaneButtonsRunThePaneForms)
{
    Parts a;
    a.controller.connectProjectPane();
    a.label.createText(1);
    a.calc.saveAsButton->setEnabled(true);
    dialogs.answers << projectFolder() + "/pane.bar";
    a.calc.saveAsButton->click();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, "Create a project");
    EXPECT_TRUE(QFile::exists(projectFolder() + "/005/pane.bar"));
    EXPECT_EQ(a.calc.projectName(), "pane");
    // Pane Save As: New, Open and Save As on, Save off.
    EXPECT_TRUE(a.calc.newButton->isEnabled());
    EXPECT_TRUE(a.calc.openButton->isEnabled());
    EXPECT_FALSE(a.calc.saveButton->isEnabled());

    // The pane's Save writes the same project again.
    a.label.updateText(1, [](TextObject &t) { t.Caption = "again"; });
    a.calc.saveButton->setEnabled(true);
    a.calc.saveButton->click();
    QFile f(projectFolder() + "/005/pane.bar");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"again\""));
}

TEST_F(WorkspaceProjectHostTest, ADataDocumentThatCannotBeWrittenStopsTheSaveWithItsReason)
{
    Parts a;
    a.label.createText(1);
    // A file where the "Calc" folder should be: the document cannot be written.
    QDir(calcFolder()).removeRecursively();
    {
        QFile blocker(calcFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    a.controller.session().projectFileName = "doc.bar";
    a.controller.session().projectName = "doc";
    a.controller.commands().paneSaveProject();
    EXPECT_TRUE(QFile::exists(projectFolder() + "/005/doc.bar"));
    ASSERT_FALSE(messages.entries.isEmpty());
    EXPECT_FALSE(messages.texts().contains("The data was saved correctly"));
    const QString text = messages.entries.last().text;
    EXPECT_TRUE(text.startsWith("The project files were saved, but the data document could not be created: "))
        << text.toStdString();
    // Each fault is said once, with the file it concerns.
    EXPECT_EQ(text.count("could not be created"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dataDocumentPath("doc")))) << text.toStdString();
    // The Save button keeps its state: the command stopped before the saved state.
    EXPECT_FALSE(a.calc.newButton->isEnabled());
}

TEST_F(WorkspaceProjectHostTest, StoredGeometryWinsOverWhatTheLayoutReactionsDerive)
{
    // Five rows, three columns of 60 x 57 mm labels, a top margin of 4 mm typed over the
    // centred 6 mm, a horizontal gap of 2,5 mm; the stored geometry differs again.
    QFile settings(projectFolder() + "/margins.bar");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("\"1\",\"100\",\"200\",\"300\",\"400\",\"False\",\"0\",\"5\",\"3\",\"57\",\"60\",\"4\",\"0\","
                   "\"2,5\",\"1\",\"4,5\",\"2,5\",\"1\",\"7\",\"3\",\"5\",\"600\",\"570\"\r\n");
    settings.close();
    for (const auto &folder : ProjectFileSet::objectFolders()) {
        QFile f(projectFolder() + "/" + folder + "/margins.bar");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    Parts b;
    dialogs.answers << projectFolder() + "/margins.bar";
    b.controller.commands().paneOpenProject();
    ASSERT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();

    // The geometry holds its own stored values, which the print has always used, and the
    // margin edits show them: not the stored top margin 4 beside them, nor the left margin
    // the gap reaction computed, (2100 - 3 x 600 - 50) / 20 = 12,5.
    EXPECT_EQ(b.geometry.topMargin, "4,5");
    EXPECT_EQ(b.layout.topMarginEdit()->text(), "4,5");
    EXPECT_EQ(b.geometry.leftMargin, "7");
    EXPECT_EQ(b.layout.leftMarginEdit()->text(), "7");
    EXPECT_TRUE(b.layout.fits()); // 4,5 + 5 x 57 + 4 x 1 and 7 + 3 x 60 + 2 x 2,5 mm
    EXPECT_EQ(b.geometry.horizontalGap, "2,5");
    EXPECT_EQ(b.geometry.verticalGap, "1");
    EXPECT_EQ(b.geometry.columnCount, "3");
    EXPECT_EQ(b.geometry.rowCount, "5");
    EXPECT_EQ(b.geometry.labelWidth, "600");
    EXPECT_EQ(b.geometry.labelHeight, "570");
    EXPECT_EQ(b.layout.verticalGapEdit()->text(), "1");
    // The canvas takes the label's size from the height and width reactions, not fields 1 to 4.
    EXPECT_FLOAT_EQ(b.canvas.height, SheetGeometry::canvasSideTwips(57));
    EXPECT_FLOAT_EQ(b.canvas.width, SheetGeometry::canvasSideTwips(60));
    EXPECT_FALSE(b.designCanvas.Grid());
}

// What a saved barcode cannot keep is listed where the README says what the program does
// not do: a change to either shows here.
TEST_F(WorkspaceProjectHostTest, TheReadmeNamesWhatASavedBarcodeForgets)
{
    Parts a;
    ASSERT_TRUE(a.label.createBarcode(1));
    a.label.updateBarcode(1, [](BarcodeObject &b) {
        b.BackStyle = 1;
        b.barColor = 0x0000FF;
        b.barMessageFont = FontSpec{QStringLiteral("DejaVu Sans Mono"), 12, true, true, true, true};
    });
    dialogs.answers << projectFolder() + "/kept.bar";
    a.controller.commands().paneSaveProjectAs();
    Parts b;
    dialogs.answers << projectFolder() + "/kept.bar";
    b.controller.commands().paneOpenProject();
    const BarcodeObject *before = a.label.barcodeObject(1);
    const BarcodeObject *after = b.label.barcodeObject(1);
    ASSERT_TRUE(before && after);

    QFile readme(QStringLiteral(LINTAVO_FIXTURES "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("## What the program does not do"));
    ASSERT_GE(from, 0);
    const QString notDone = text.mid(from).simplified();
    const std::pair<bool, const char *> lost[] = {
        {after->BackStyle != before->BackStyle, "opaque background (`BackStyle`)"},
        {after->barMessageFont.size != before->barMessageFont.size, "message font's size"},
        {after->barMessageFont.bold != before->barMessageFont.bold, "bold"},
        {after->barMessageFont.italic != before->barMessageFont.italic, "italic"},
        {after->barMessageFont.underline != before->barMessageFont.underline, "underline"},
        {after->barMessageFont.strikethrough != before->barMessageFont.strikethrough, "strikethrough"},
        {after->barColor != before->barColor, "colour of its bars"},
    };
    for (const auto &[isLost, words] : lost)
        if (isLost)
            EXPECT_TRUE(notDone.contains(QString::fromUtf8(words))) << words;
    EXPECT_EQ(after->barMessageFont.name, before->barMessageFont.name);
}

TEST_F(WorkspaceProjectHostTest, AnObjectSavedOffTheLabelOpensAtItsNearestEdge)
{
    // Saved while objects could still be dragged off the label: a shape beyond the right edge
    // of the 5953-twip label and one above it; a line partly on the label stays as it was.
    Parts a;
    MainLabel &l = a.label;
    ASSERT_TRUE(l.createShape(1));
    l.updateShape(1, [](ShapeObject &s) { s.Left = 7905; s.Top = 900; });
    ASSERT_TRUE(l.createShape(2));
    l.updateShape(2, [](ShapeObject &s) { s.Left = 300; s.Top = -2000; });
    ASSERT_TRUE(l.createLine(1));
    l.updateLine(1, [](LineObject &o) { o.X1 = 5500; o.Y1 = 300; o.X2 = 6500; o.Y2 = 300; });
    dialogs.answers << projectFolder() + "/off.bar";
    a.controller.commands().paneSaveProjectAs();

    Parts b;
    dialogs.answers << projectFolder() + "/off.bar";
    b.controller.commands().paneOpenProject();
    const ShapeObject *right = b.label.shapeObject(1), *above = b.label.shapeObject(2);
    ASSERT_TRUE(right && above);
    EXPECT_EQ(right->Left, b.canvas.width - 855);
    EXPECT_EQ(right->Top, 900);
    EXPECT_EQ(right->Width, 855);
    EXPECT_EQ(above->Left, 300);
    EXPECT_EQ(above->Top, 0);
    EXPECT_EQ(*b.label.lineObject(1), *a.label.lineObject(1));
}

TEST_F(WorkspaceProjectHostTest, TextsBarcodesAndPicturesSavedOffTheLabelOpenAtTheirNearestEdge)
{
    // A text beyond the right edge of the 5953 x 3231-twip label, a barcode below it, a picture
    // above and left of it: each comes back at the nearest place on the label, its size kept.
    Parts a;
    MainLabel &l = a.label;
    ASSERT_TRUE(l.createText(1));
    l.updateText(1, [](TextObject &o) { o.Left = 7000; o.Top = 900; o.Width = 495; o.Height = 255; });
    ASSERT_TRUE(l.createBarcode(1));
    l.updateBarcode(1, [](BarcodeObject &o) { o.Left = 300; o.Top = 5000; o.Width = 1875; o.Height = 1560; });
    ASSERT_TRUE(l.createImage(1));
    l.updateImage(1, [](ImageObject &o) { o.Left = -2000; o.Top = -900; o.Width = 735; o.Height = 495; });
    dialogs.answers << projectFolder() + "/offkinds.bar";
    a.controller.commands().paneSaveProjectAs();

    Parts b;
    dialogs.answers << projectFolder() + "/offkinds.bar";
    b.controller.commands().paneOpenProject();
    const float w = b.canvas.width, h = b.canvas.height;
    struct Case {
        ObjectKind kind;
        QRectF expected;
    };
    const Case cases[] = {
        {ObjectKind::Text, QRectF(w - 495, 900, 495, 255)},
        {ObjectKind::Barcode, QRectF(300, h - 1560, 1875, 1560)},
        {ObjectKind::Picture, QRectF(0, 0, 735, 495)},
    };
    for (const Case &c : cases) {
        const auto rect = b.label.objectRectTwips(c.kind, 1);
        ASSERT_TRUE(rect) << objectName(c.kind, 1).toStdString();
        EXPECT_EQ(*rect, c.expected) << objectName(c.kind, 1).toStdString();
    }
}
