// The catalogue and the layout pane inside the real main window, driven by the mouse and
// the keyboard as a user drives them: a sheet picked in "Properties" gives the canvas its
// label size and scales the design, "01278" brings both back, and the layout pane's
// edits resize and recentre the canvas as they are typed into.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/numberformat.h"
#include "platform/propertygrid.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "support/temphome.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr float kTwipsPerPixel = 15.0f;

void shot(QWidget &w, const char *name)
{
    const QByteArray dir = qgetenv("LINTAVO_SHOTS");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// The main window after start-up and New, the layout pane in front.
class MainWindowCatalogue : public TempHomeTest
{
protected:
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    Workspace *ws = nullptr;
    CataloguePane *props = nullptr;
    LayoutPane *layout = nullptr;
    DesignCanvas *canvas = nullptr;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        window = std::make_unique<MainWindow>();
        window->startUp();
        window->resize(1400, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ws = &window->workspace();
        props = ws->cataloguePane;
        layout = ws->layoutPane;
        canvas = ws->canvas;
        ASSERT_TRUE(props && layout && canvas);
        dialogs.answers << documentsRoot() + "/project/shop.bar";
        window->dispatch(1001);
        ASSERT_TRUE(window->designSurfaceEnabled());
        window->dockPane(3)->raise();
        QApplication::processEvents();
        messages.clear();
    }

    QTreeWidgetItem *row(const QString &reference) const
    {
        const auto items = props->sheetList->findItems(reference, Qt::MatchExactly, 0);
        return items.size() == 1 ? items.first() : nullptr;
    }
    QPoint rowCentre(const QString &reference) const
    {
        QTreeWidgetItem *item = row(reference);
        if (!item)
            return {};
        props->sheetList->scrollToItem(item);
        return props->sheetList->visualItemRect(item).center();
    }
    // What a mouse click on a row brings.
    void clickRow(const QString &reference)
    {
        const QPoint at = rowCentre(reference);
        ASSERT_FALSE(at.isNull()) << reference.toStdString();
        QTest::mouseClick(props->sheetList->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // What a double click on a row brings, in the order the window system delivers it:
    // press and release (the first click, handled before the second arrives), then the
    // double-click event in place of the second press, and its release.
    void doubleClickRow(const QString &reference)
    {
        const QPoint at = rowCentre(reference);
        ASSERT_FALSE(at.isNull()) << reference.toStdString();
        QWidget *viewport = props->sheetList->viewport();
        const QPointF local(at);
        const QPointF global(viewport->mapToGlobal(at));
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QApplication::processEvents();
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QApplication::processEvents();
    }
    // The canvas's place inside "Picture1", which centres it.
    float centredTop() const
    {
        return (float(ws->canvasContainer->contentsRect().height()) * kTwipsPerPixel - canvas->Height()) / 2.0f;
    }
    float centredLeft() const
    {
        return (float(ws->canvasContainer->contentsRect().width()) * kTwipsPerPixel - canvas->Width()) / 2.0f;
    }
};

} // namespace

TEST_F(MainWindowCatalogue, DoubleClickingARowChoosesItOnce)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(4); // a shape
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });

    // "01283" is the first row: after the first click it holds "01278", which the second
    // click of the same double click must not choose.
    doubleClickRow(QStringLiteral("01283"));
    EXPECT_TRUE(props->catalogueCollapsed());
    EXPECT_EQ(props->searchBox->text(), QStringLiteral("01283"));
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("13"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(38));
    EXPECT_EQ(label.shapeObject(1)->Left, 2100.0f * canvas->ScaleFactorWidth());
    EXPECT_NEAR(canvas->ScaleFactorWidth(), 38 / 105.0, 0.01);

    // And the row "01278" that brings the default back holds "01283" once the list is
    // refilled: the double click restores and stops there.
    doubleClickRow(QStringLiteral("01278"));
    EXPECT_FALSE(props->catalogueCollapsed());
    EXPECT_EQ(props->sheetList->topLevelItemCount(), 35);
    EXPECT_EQ(props->searchBox->text(), QStringLiteral("01278"));
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("5"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(105));
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Width, 1500, 0.5);
}

TEST_F(MainWindowCatalogue, PickingASheetSizesTheCanvasScalesTheDesignAndTheDefaultBringsThemBack)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(4);
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });
    const ShapeObject before = *label.shapeObject(1);
    shot(*window, "catalogue-01-before");

    clickRow(QStringLiteral("01286")); // 40 labels of 52,5 x 29,7 mm
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(52.5));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(29.7));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(canvas->Left(), centredLeft());
    EXPECT_FALSE(window->designPendingShown());
    EXPECT_TRUE(layout->panelFrame()->isVisible());
    EXPECT_EQ(layout->labelHeightEdit()->text(), QStringLiteral("29,7"));
    EXPECT_EQ(layout->sheetReference(), QStringLiteral("01286"));
    EXPECT_TRUE(layout->fits());
    const float w = canvas->ScaleFactorWidth(), h = canvas->ScaleFactorHeight();
    EXPECT_NEAR(w, 0.5, 0.01);
    EXPECT_NEAR(h, 29.7 / 57, 0.01);
    EXPECT_EQ(label.shapeObject(1)->Left, before.Left * w);
    EXPECT_EQ(label.shapeObject(1)->Height, before.Height * h);
    ASSERT_EQ(props->sheetList->topLevelItemCount(), 1);
    const QTreeWidgetItem *only = props->sheetList->topLevelItem(0);
    EXPECT_EQ((QStringList{only->text(0), only->text(1), only->text(2)}), (QStringList{"01278", "105 x 57", "10"}));
    shot(*window, "catalogue-02-applied");

    clickRow(QStringLiteral("01278"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(105));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(57));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(props->sheetList->topLevelItemCount(), 35);
    EXPECT_NEAR(label.shapeObject(1)->Left, before.Left, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Top, before.Top, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Width, before.Width, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Height, before.Height, 0.5);
}

TEST_F(MainWindowCatalogue, TheBarcodeOnShowInPropertiesTakesTheSheetsScaleThere)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(2); // a barcode at the top left
    ASSERT_NE(label.barcodeObject(1), nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 20));
    PropertyGrid *grid = ws->propertyPanel->grid();
    const auto shown = [&](const char *title) {
        PropertyGridRow *row = grid->findItem(QString::fromLatin1(title));
        return row ? row->text().toStdString() : std::string("<no row>");
    };
    ASSERT_EQ(shown("Width"), "1875");

    const auto expectRowsOfTheBarcode = [&](const char *when) {
        const BarcodeObject &b = *label.barcodeObject(1);
        EXPECT_EQ(shown("Width"), numfmt::formatSingle(b.Width).toStdString()) << when;
        EXPECT_EQ(shown("Height"), numfmt::formatSingle(b.Height).toStdString()) << when;
        EXPECT_EQ(shown("BarHeight"), QString::number(b.barHeight).toStdString()) << when;
        EXPECT_EQ(shown("BarNarrowWidth"), QString::number(b.barNarrowWidth).toStdString()) << when;
    };
    clickRow(QStringLiteral("01286"));
    ASSERT_NE(label.barcodeObject(1)->Width, 1875.f);
    expectRowsOfTheBarcode("after the sheet was chosen");
    shot(*window, "catalogue-03-panel-follows");
    clickRow(QStringLiteral("01278"));
    expectRowsOfTheBarcode("after the default sheet came back");
}

TEST_F(MainWindowCatalogue, MinimisingAndRestoringTheWindowLeavesTheSheetScalingAsItWas)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(4);
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });
    // The size the canvas had when the window was first shown: the default label's.
    const float referenceWidth = canvas->referenceWidth(), referenceHeight = canvas->referenceHeight();
    ASSERT_NEAR(referenceWidth, SheetGeometry::canvasSideTwips(105), 15);

    clickRow(QStringLiteral("01283")); // 38 x 21,2 mm
    EXPECT_NEAR(canvas->ScaleFactorWidth(), 38 / 105.0, 0.005);
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100 * 38 / 105.0, 5);

    // The window system hides and shows the canvas again on its own: that is no new showing
    // of the design, and the sizes the sheets are scaled against stay those of the start.
    window->showMinimized();
    QApplication::processEvents();
    window->showNormal();
    QApplication::processEvents();
    ASSERT_FALSE(window->isMinimized());
    EXPECT_EQ(canvas->referenceWidth(), referenceWidth);
    EXPECT_EQ(canvas->referenceHeight(), referenceHeight);

    clickRow(QStringLiteral("01278"));
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Top, 900, 0.5);

    clickRow(QStringLiteral("01272")); // 70 x 35 mm: shrunk by 70/105 and 35/57
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(70));
    const float w = canvas->ScaleFactorWidth(), h = canvas->ScaleFactorHeight();
    EXPECT_NEAR(w, 70 / 105.0, 0.005);
    EXPECT_NEAR(h, 35 / 57.0, 0.005);
    const ShapeObject &shape = *label.shapeObject(1);
    EXPECT_NEAR(shape.Left, 2100 * w, 0.5);
    EXPECT_NEAR(shape.Top, 900 * h, 0.5);
    EXPECT_NEAR(shape.Width, 1500 * w, 0.5);
    EXPECT_NEAR(shape.Height, 600 * h, 0.5);
    EXPECT_LE(shape.Left + shape.Width, canvas->Width()) << "the shape stays on the label";
}

TEST_F(MainWindowCatalogue, SearchBoxHighlightsAndTheButtonOpensTheDataSheet)
{
    QList<QUrl> opened;
    props->setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QLineEdit *search = props->searchBox;
    QTest::mouseClick(search, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(search->selectedText(), QStringLiteral("01278")); // the next key replaces it
    QTest::keyClicks(search, QStringLiteral("01277"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(props->highlightedRow(), 23);
    const QTreeWidgetItem *found = props->sheetList->topLevelItem(22);
    EXPECT_EQ(found->text(0), QStringLiteral("01277"));
    EXPECT_EQ(found->background(0).color(), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(props->catalogueCollapsed()); // found, not applied
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("5"));

    QTest::mouseClick(props->dataSheetButton, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), props->dataSheetSiteAddress() + "files/01277.pdf");
    EXPECT_TRUE(messages.entries.isEmpty());

    // The next key repaints the row.
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(found->background(0).style(), Qt::NoBrush);
}

TEST_F(MainWindowCatalogue, TypingIntoTheLayoutPaneResizesAndRecentresTheCanvas)
{
    clickRow(QStringLiteral("01283"));
    ASSERT_TRUE(layout->panelFrame()->isVisible());

    FlatEdit *alto = layout->labelHeightEdit();
    QTest::mouseClick(alto, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(alto->hasFocus());
    EXPECT_EQ(alto->selectedText(), QStringLiteral("21,2"));
    QTest::keyClicks(alto, QStringLiteral("40"));
    EXPECT_EQ(alto->text(), QStringLiteral("40"));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(40));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(layout->topMarginEdit()->text(), QStringLiteral("-111,5")); // 13 rows of 40 mm overrun the sheet
    EXPECT_FALSE(layout->fits());
    EXPECT_TRUE(layout->redLight()->isVisible());
    shot(*window, "layout-01-alto-40");

    // Enter walks on to the width with its value selected; the width recentres sideways.
    QTest::keyClick(alto, Qt::Key_Return);
    FlatEdit *ancho = layout->labelWidthEdit();
    ASSERT_TRUE(ancho->hasFocus());
    EXPECT_EQ(ancho->selectedText(), QStringLiteral("38"));
    QTest::keyClicks(ancho, QStringLiteral("50"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(50));
    EXPECT_EQ(canvas->Left(), centredLeft());

    // A period is refused with the message; a comma is taken.
    QTest::keyClicks(ancho, QStringLiteral("."));
    EXPECT_EQ(messages.texts(), QStringList{"Use a comma instead of a period"});
    EXPECT_EQ(ancho->text(), QStringLiteral("50"));
    QTest::keyClick(ancho, Qt::Key_End);
    QTest::keyClicks(ancho, QStringLiteral(",5"));
    EXPECT_EQ(ancho->text(), QStringLiteral("50,5"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(50.5));

    // Fewer rows and columns make the labels fit again once the sizes are typed anew.
    FlatEdit *cycle[] = {layout->topMarginEdit(), layout->leftMarginEdit(), layout->horizontalGapEdit(), layout->verticalGapEdit(),
                         layout->rowCountEdit(),    layout->columnCountEdit(),  layout->labelHeightEdit(),      layout->labelWidthEdit()};
    FlatEdit *at = ancho;
    for (FlatEdit *next : cycle) {
        QTest::keyClick(at, Qt::Key_Return);
        ASSERT_TRUE(next->hasFocus()) << next->objectName().toStdString();
        at = next;
        if (next == layout->rowCountEdit())
            QTest::keyClicks(next, QStringLiteral("3"));
        if (next == layout->columnCountEdit())
            QTest::keyClicks(next, QStringLiteral("2"));
        if (next == layout->labelHeightEdit())
            QTest::keyClicks(next, QStringLiteral("57"));
        if (next == layout->labelWidthEdit())
            QTest::keyClicks(next, QStringLiteral("50"));
    }
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("3"));
    EXPECT_EQ(layout->topMarginEdit()->text(), QStringLiteral("63"));
    EXPECT_EQ(layout->leftMarginEdit()->text(), QStringLiteral("55"));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(57));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_TRUE(layout->fits());
    shot(*window, "layout-02-cycle");
}

TEST_F(MainWindowCatalogue, AfterNewTheMarkerIsBackBehindThePanelAndPrintingWaitsForASheet)
{
    // Before any sheet was chosen the pane shows its picture alone.
    EXPECT_TRUE(window->designPendingShown());
    EXPECT_FALSE(layout->panelFrame()->isVisible());
    QTest::mouseClick(layout->designPendingMarker(), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{LayoutPane::designPendingText()});
    messages.clear();

    clickRow(QStringLiteral("01283"));
    clickRow(QStringLiteral("01278"));
    EXPECT_FALSE(window->designPendingShown());
    dialogs.answers << documentsRoot() + "/project/second.bar";
    window->dispatch(1001);
    messages.clear();
    EXPECT_TRUE(window->designPendingShown());
    ASSERT_TRUE(layout->panelFrame()->isVisible());
    // The panel lies in front: what is under the middle of the panel belongs to it.
    const QPoint middle = layout->panelFrame()->geometry().center();
    QWidget *under = layout->childAt(middle);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == layout->panelFrame() || layout->panelFrame()->isAncestorOf(under));
    QTest::mouseClick(layout->labelHeightEdit(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(layout->labelHeightEdit(), QStringLiteral("30"));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(30));
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(MainWindowCatalogue, ZoomButtonsFollowTheFactor)
{
    QPushButton *in = layout->zoomInButton(), *out = layout->zoomOutButton();
    EXPECT_TRUE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    const float h = canvas->Height(), w = canvas->Width();

    // The factor starts as "0": neither button changes anything.
    QTest::mouseClick(in, Qt::LeftButton);
    QTest::mouseClick(out, Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), h);
    EXPECT_EQ(canvas->Width(), w);
    EXPECT_TRUE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());

    // With "200%" from the factor picker, "2x" doubles and recentres, "x" brings it back.
    QMenu *menu = layout->scalePicker()->menu();
    ASSERT_NE(menu, nullptr);
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("200%"))
            a->trigger();
    ASSERT_EQ(ws->zoom->designZoomFactor, QStringLiteral("2"));
    QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), 2 * h);
    EXPECT_EQ(canvas->Width(), 2 * w);
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(canvas->Left(), centredLeft());
    EXPECT_FALSE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    shot(*window, "zoom-01-in");
    QTest::mouseClick(in, Qt::LeftButton); // off until "x"
    EXPECT_EQ(canvas->Height(), 2 * h);
    QTest::mouseClick(out, Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), h);
    EXPECT_EQ(canvas->Width(), w);
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_TRUE(in->isEnabled());
    EXPECT_FALSE(out->isEnabled());
}
