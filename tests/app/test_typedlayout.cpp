// A layout typed over a catalogue sheet in the running main window: its rows and columns are
// the sheet that prints, so the print checks count its labels, and a sheet chosen while it is
// in force carries the design from the typed label to the new one.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "app/commanddispatcher.h"
#include "app/mainwindow.h"
#include "app/printchecks.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "catalogue/sheetcatalogue.h"
#include "design/designcanvas.h"
#include "design/mainlabel.h"
#include "design/toolpane.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "printing/printjob.h"
#include "printing/printwindow.h"
#include "project/datapane.h"
#include "project/projectcommands.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "storage/projectrecords.h"
#include "support/temphome.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QTabBar>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// The main window after start-up, New and Save of the project "typed", the layout pane in front.
class TypedLayout : public TempHomeTest
{
protected:
    QuietLauncher launcher;
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    Workspace *ws = nullptr;
    LayoutPane *layout = nullptr;
    const QString projectFile = QStringLiteral("/project/typed.bar");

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
        layout = ws->layoutPane;
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::New);
        ASSERT_TRUE(window->designSurfaceEnabled());
        window->dispatch(CommandIds::Save);
        window->dockPane(3)->raise();
        QApplication::processEvents();
        messages.clear();
    }

    // The project's data document with `count` records, loaded into the grid.
    void loadRecords(int count)
    {
        const QString ods = dataDocumentPath(QStringLiteral("typed"));
        QFile::remove(ods);
        std::vector<QStringList> rows{{"Barcode(1)", "Text(1)"}};
        for (int r = 1; r <= count; ++r)
            rows.push_back({QStringLiteral("T-%1").arg(r), QStringLiteral("Shop")});
        ASSERT_EQ(writeOds(ods, {OdsSheet{"Sheet1", rows}, OdsSheet{"Sheet2", {}}, OdsSheet{"Sheet3", {}}}), OdsWriteStatus::Written);
        ASSERT_TRUE(ws->projectPane->loadSheet(0));
        ASSERT_EQ(ws->dataGrid->rowCount(), count + 1);
    }

    // Clicks into an edit of the layout pane (which selects its text) and types over it.
    void type(FlatEdit *edit, const char *text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
        edit->selectWholeText();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        ASSERT_EQ(edit->text(), QString::fromLatin1(text)) << edit->objectName().toStdString();
    }
    void typeLayout(const char *rows, const char *columns, const char *heightMm, const char *widthMm)
    {
        type(layout->rowCountEdit(), rows);
        type(layout->columnCountEdit(), columns);
        type(layout->labelHeightEdit(), heightMm);
        type(layout->labelWidthEdit(), widthMm);
    }

    // A catalogue row chosen, as a double click chooses it.
    void choose(const char *sheet)
    {
        ws->cataloguePane->catalogueRowChosen(QString::fromLatin1(sheet));
        QApplication::processEvents();
    }
    void typeAndTab(FlatEdit *edit, const char *text)
    {
        type(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A text and a Code 128 barcode from the tools, placed as the property rows place them.
    void drawTextAndBarcode()
    {
        MainLabel &label = *ws->mainLabel;
        ws->toolPane->runTool(1);
        ws->toolPane->runTool(2);
        label.updateText(1, [](TextObject &t) { t.Top = 200, t.Left = 300; });
        label.updateBarcode(1, [](BarcodeObject &b) {
            b.barSymbology = 6, b.barMessage = QStringLiteral("LABEL-1"), b.Top = 500, b.Left = 300, b.Height = 1000;
            b.Width = 1875, b.barNarrowWidth = 10;
        });
    }

    // Closes the print window, which goes, and brings the main window back in front.
    void closePrintWindow()
    {
        if (PrintWindow *pw = window->printJob()->printWindow())
            pw->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        QApplication::processEvents();
    }
};

// The sheet a print lays down, in tenths of a millimetre: the first label's corner, the size
// of a label and the step from one row (column) to the next.
struct Block {
    int rows, columns;
    double top, left, height, width, rowStep, columnStep;
};

// Where label n (from 0, column by column) of the block stands: each position rounded half
// to even, as the print places it.
QRect labelOf(const Block &b, int n)
{
    const int column = n / b.rows, row = n % b.rows;
    auto whole = [](double tenths) { return int(std::nearbyint(tenths)); }; // ties to even
    return QRect(whole(b.left + column * b.columnStep), whole(b.top + row * b.rowStep), whole(b.width), whole(b.height));
}

// Where the design lies, as fractions of the label: every position and size the sheets scale.
struct Proportions {
    std::vector<double> x, y;
};

Proportions proportionsOf(const MainLabel &l, const DesignCanvas &canvas)
{
    const double w = canvas.Width(), h = canvas.Height();
    Proportions p;
    const TextObject &t = *l.textObject(1);
    const BarcodeObject &b = *l.barcodeObject(1);
    const ImageObject &i = *l.imageObject(1);
    const ShapeObject &s = *l.shapeObject(1);
    const LineObject &n = *l.lineObject(1);
    for (double v : {t.Left, b.Left, b.Width, i.Left, i.Width, s.Left, s.Width, n.X1, n.X2})
        p.x.push_back(v / w);
    for (double v : {t.Top, b.Top, b.Height, i.Top, i.Height, s.Top, s.Height, n.Y1, n.Y2})
        p.y.push_back(v / h);
    return p;
}

} // namespace

TEST_F(TypedLayout, ThePrintCountsTheLabelsOfTheTypedRowsAndColumns)
{
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01283")); // 13 x 5 = 65 labels
    QApplication::processEvents();
    typeLayout("1", "1", "100", "100");
    ASSERT_EQ(ws->geometry->rowCount, QStringLiteral("1"));
    ASSERT_EQ(ws->geometry->columnCount, QStringLiteral("1"));

    // One label a sheet: every record, from the first, prints on a page of its own.
    for (int records : {1, 2, 64}) {
        SCOPED_TRACE(records);
        loadRecords(records);
        messages.clear();
        window->dispatch(CommandIds::Printer);
        EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
        ASSERT_NE(window->printJob()->printWindow(), nullptr);
        const PrintDocument &doc = window->printJob()->printWindow()->document();
        ASSERT_EQ(doc.pageCount(), records);
        EXPECT_EQ(doc.page(0).labels.size(), 1);
        EXPECT_EQ(doc.page(records - 1).labels.front().record, records);
        if (records == 1)
            shot(*window->printJob()->printWindow(), "typed-01-one-record-on-1x1");
        closePrintWindow();
    }

    // Rows typed to 14 over the sheet's 5 columns: 70 labels, so 66 records are fewer than
    // one sheet, as any print of fewer records than its sheet.
    typeLayout("14", "5", "21,2", "38");
    loadRecords(66);
    messages.clear();
    window->dispatch(CommandIds::Printer);
    EXPECT_EQ(messages.texts(), QStringList{kFewerRecordsMessage});
    EXPECT_EQ(window->printJob()->printWindow(), nullptr);

    loadRecords(70);
    messages.clear();
    window->dispatch(CommandIds::Printer);
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_NE(window->printJob()->printWindow(), nullptr);
    const PrintDocument &doc = window->printJob()->printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page(0).labels.size(), 70);
    closePrintWindow();
}

TEST_F(TypedLayout, TheDefaultSheetChosenOverATypedLabelKeepsTheDesignOnItThroughSaveAndOpen)
{
    MainLabel &label = *ws->mainLabel;
    DesignCanvas &canvas = *ws->canvas;
    for (int tool : {1, 2, 3, 4, 5})
        ws->toolPane->runTool(tool);
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01283"));
    QApplication::processEvents();
    // One label of 297 x 210 mm a page, the design near its far corners.
    typeLayout("1", "1", "297", "210");
    ASSERT_EQ(canvas.Height(), SheetGeometry::canvasSideTwips(297));
    const float w = canvas.Width(), h = canvas.Height();
    label.updateText(1, [&](TextObject &o) { o.Left = 0.85f * w, o.Top = 0.95f * h; });
    label.updateBarcode(1, [&](BarcodeObject &o) { o.Left = 0.6f * w, o.Top = 0.88f * h, o.Width = 0.35f * w, o.Height = 0.1f * h; });
    label.updateImage(1, [&](ImageObject &o) { o.Left = 0.9f * w, o.Top = 0.92f * h, o.Width = 0.08f * w, o.Height = 0.06f * h; });
    label.updateShape(1, [&](ShapeObject &o) { o.Left = 0.02f * w, o.Top = 0.9f * h, o.Width = 0.2f * w, o.Height = 0.08f * h; });
    label.updateLine(1, [&](LineObject &o) { o.X1 = 0.5f * w, o.Y1 = 0.97f * h, o.X2 = 0.97f * w, o.Y2 = 0.99f * h; });
    const Proportions typed = proportionsOf(label, canvas);
    shot(*window, "typed-02-design-on-297x210");

    // As Save asks, the default sheet before saving: the design lies on its label as it lay
    // on the typed one, within the canvas's whole pixels.
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01278"));
    QApplication::processEvents();
    ASSERT_EQ(canvas.Width(), SheetGeometry::canvasSideTwips(105));
    const Proportions onDefault = proportionsOf(label, canvas);
    for (size_t n = 0; n < typed.x.size(); ++n) {
        EXPECT_NEAR(onDefault.x[n], typed.x[n], 0.003) << "width axis, field " << n;
        EXPECT_NEAR(onDefault.y[n], typed.y[n], 0.005) << "height axis, field " << n;
    }
    const ImageObject picture = *label.imageObject(1);
    const BarcodeObject barcode = *label.barcodeObject(1);
    EXPECT_LE(picture.Top + picture.Height, canvas.Height() + 15);
    EXPECT_LE(barcode.Left + barcode.Width, canvas.Width() + 15);
    shot(*window, "typed-03-default-sheet");

    messages.clear();
    window->dispatch(CommandIds::Save);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    dialogs.answers << documentsRoot() + projectFile;
    window->dispatch(CommandIds::Open);
    // The project files keep seven significant digits.
    ASSERT_NE(label.imageObject(1), nullptr);
    EXPECT_NEAR(label.imageObject(1)->Top, picture.Top, 0.01);
    EXPECT_NEAR(label.imageObject(1)->Left, picture.Left, 0.01);
    EXPECT_NEAR(label.barcodeObject(1)->Left, barcode.Left, 0.01);
    EXPECT_NEAR(label.barcodeObject(1)->Width, barcode.Width, 0.01);
    const Proportions opened = proportionsOf(label, canvas);
    for (size_t n = 0; n < typed.x.size(); ++n) {
        EXPECT_NEAR(opened.x[n], onDefault.x[n], 1e-6) << "width axis, field " << n;
        EXPECT_NEAR(opened.y[n], onDefault.y[n], 1e-6) << "height axis, field " << n;
    }
}

namespace {

// The design of the roads below: every value a sheet scales.
struct DesignValues {
    std::map<ObjectIndex, TextObject> texts;
    std::map<ObjectIndex, BarcodeObject> barcodes;
    bool operator==(const DesignValues &) const = default;
};

DesignValues designOf(const MainLabel &l)
{
    return {l.textObjects, l.barcodeObjects};
}

} // namespace

TEST_F(TypedLayout, ASheetScalesTheDesignFromTheLabelItWasLaidOutOnNotFromASizeTypedSince)
{
    MainLabel &label = *ws->mainLabel;
    DesignCanvas &canvas = *ws->canvas;
    CataloguePane &catalogue = *ws->cataloguePane;
    auto save = [&] {
        messages.clear();
        window->dispatch(CommandIds::Save);
        return messages.texts();
    };

    struct Road {
        const char *name;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"A: drawn on 01291, a height typed, the default sheet the save asks for, 01291 again", [&] {
             choose("01291");
             drawTextAndBarcode();
             const DesignValues drawn = designOf(label);
             typeAndTab(layout->labelHeightEdit(), "30");
             EXPECT_EQ(designOf(label), drawn) << "a size typed moves nothing";
             EXPECT_TRUE(save().contains(ProjectCommands::guardMessage(ProjectCommand::Save, CommandForm::Ribbon)));
             choose("01278");
             const BarcodeObject &b = *label.barcodeObject(1);
             EXPECT_LE(b.Top + b.Height, canvas.Height()) << "scaled from 67,7 to 57 mm, not from 30";
             EXPECT_TRUE(save().contains("The data was saved correctly"));
             choose("01291");
             typeAndTab(layout->labelHeightEdit(), "30");
             EXPECT_EQ(designOf(label), drawn) << "the design exactly as drawn";
             EXPECT_EQ(layout->geometry().labelHeight, QStringLiteral("300"));
         }},
        {"B: a barcode on 01291, a width of 1 mm typed as \"1 000\", then 01278", [&] {
             // What 01278 makes of the design with no size typed, then the road with it typed.
             choose("01291");
             drawTextAndBarcode();
             choose("01278");
             const DesignValues untyped = designOf(label);
             dialogs.answers << documentsRoot() + projectFile;
             window->dispatch(CommandIds::New);
             choose("01291");
             drawTextAndBarcode();
             typeAndTab(layout->labelWidthEdit(), "1 000");
             ASSERT_EQ(layout->labelWidthEdit()->text(), QStringLiteral("1"));
             ASSERT_EQ(layout->geometry().labelWidth, QStringLiteral("10"));
             choose("01278");
             EXPECT_EQ(designOf(label), untyped) << "scaled as if the width had not been typed";
             const BarcodeObject &b = *label.barcodeObject(1);
             EXPECT_LE(b.Left + b.Width, canvas.Width());
             EXPECT_LT(b.barNarrowWidth, 20);
             EXPECT_TRUE(save().contains("The data was saved correctly"));
         }},
        {"C: objects placed in the corners of a 297 x 210 label typed over 01283, then 01278", [&] {
             choose("01283");
             drawTextAndBarcode();
             typeLayout("1", "1", "297", "210");
             const float w = canvas.Width(), h = canvas.Height();
             label.updateText(1, [&](TextObject &t) { t.Left = 0.9f * w, t.Top = 0.95f * h; });
             label.updateBarcode(1, [&](BarcodeObject &b) { b.Left = 0.6f * w, b.Top = 0.88f * h, b.Width = 0.35f * w, b.Height = 0.1f * h; });
             const TextObject t = *label.textObject(1);
             const BarcodeObject b = *label.barcodeObject(1);
             choose("01278");
             const float nw = canvas.Width(), nh = canvas.Height();
             EXPECT_NEAR(label.textObject(1)->Left / nw, t.Left / w, 0.003);
             EXPECT_NEAR(label.textObject(1)->Top / nh, t.Top / h, 0.005);
             EXPECT_NEAR(label.barcodeObject(1)->Left / nw, b.Left / w, 0.003);
             EXPECT_NEAR(label.barcodeObject(1)->Width / nw, b.Width / w, 0.003);
             EXPECT_NEAR(label.barcodeObject(1)->Top / nh, b.Top / h, 0.005);
             EXPECT_NEAR(label.barcodeObject(1)->Height / nh, b.Height / h, 0.005);
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        if (catalogue.catalogueCollapsed())
            choose("01278");
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::New);
        ASSERT_TRUE(window->designSurfaceEnabled());
        ASSERT_EQ(label.totalObjectCount(), 0);
        road.run();
        shot(*window, "typed-road");
    }
}

namespace {

// Every value of a design that a sheet scales, as saved and opened: per kind, by index.
struct WholeDesign {
    std::map<int, std::vector<float>> texts, barcodes, shapes, lines;
    bool operator==(const WholeDesign &) const = default;
};

WholeDesign wholeDesignOf(const MainLabel &l)
{
    WholeDesign d;
    for (const auto &[i, o] : l.textObjects)
        if (i != 0)
            d.texts[i] = {o.Left, o.Top};
    for (const auto &[i, o] : l.barcodeObjects)
        if (i != 0)
            d.barcodes[i] = {o.Left, o.Top, o.Width, o.Height, float(o.barHeight), float(o.barNarrowWidth)};
    for (const auto &[i, o] : l.shapeObjects)
        if (i != 0)
            d.shapes[i] = {o.Left, o.Top, o.Width, o.Height};
    for (const auto &[i, o] : l.lineObjects)
        if (i != 0)
            d.lines[i] = {o.X1, o.Y1, o.X2, o.Y2};
    return d;
}

std::ostream &operator<<(std::ostream &out, const WholeDesign &d)
{
    auto kind = [&](const char *name, const std::map<int, std::vector<float>> &objects) {
        for (const auto &[i, values] : objects) {
            out << name << ' ' << i << ':';
            for (float v : values)
                out << ' ' << v;
            out << "; ";
        }
    };
    kind("text", d.texts);
    kind("barcode", d.barcodes);
    kind("shape", d.shapes);
    kind("line", d.lines);
    return out;
}

// Two designs alike within `digits` significant digits (a project file keeps seven; a canvas
// shown again by New measures its factors against itself again, which moves the last bit).
void expectAlike(const std::map<int, std::vector<float>> &got, const std::map<int, std::vector<float>> &want, const char *what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (const auto &[i, values] : want) {
        ASSERT_TRUE(got.count(i)) << what << ' ' << i;
        ASSERT_EQ(got.at(i).size(), values.size());
        for (size_t n = 0; n < values.size(); ++n)
            EXPECT_NEAR(got.at(i)[n], values[n], 1e-6 * std::abs(values[n]) + 1e-4) << what << ' ' << i << " value " << n;
    }
}

void expectAlike(const WholeDesign &got, const WholeDesign &want)
{
    expectAlike(got.texts, want.texts, "text");
    expectAlike(got.barcodes, want.barcodes, "barcode");
    expectAlike(got.shapes, want.shapes, "shape");
    expectAlike(got.lines, want.lines, "line");
}

// A side of a catalogue sheet's label in the canvas's twips.
float sheetHeightTwips(const char *sheet)
{
    return SheetCatalogue::canvasHeightTwips(*SheetCatalogue::findEntry(QString::fromLatin1(sheet)));
}
float sheetWidthTwips(const char *sheet)
{
    return SheetCatalogue::canvasWidthTwips(*SheetCatalogue::findEntry(QString::fromLatin1(sheet)));
}

// A value laid out on a label side of `from` twips, in proportion on one of `to`: within the
// canvas's whole pixels of either side.
void expectInProportion(float got, float was, double from, double to, const char *what)
{
    const double expected = double(was) * to / from;
    EXPECT_NEAR(got, expected, std::abs(expected) * (15 / from + 15 / to) + 1) << what;
}

} // namespace

TEST_F(TypedLayout, EachObjectGoesThroughASheetChangeInProportionToTheLabelItWasLaidOutOnAndSavesSo)
{
    MainLabel &label = *ws->mainLabel;
    DesignCanvas &canvas = *ws->canvas;
    CataloguePane &catalogue = *ws->cataloguePane;
    auto drawOn01291 = [&] {
        choose("01291");
        drawTextAndBarcode();
    };
    const float h57 = sheetHeightTwips("01278"), w105 = sheetWidthTwips("01278");
    const float h91 = sheetHeightTwips("01291"), w91 = sheetWidthTwips("01291");
    // What 01278 makes of the two objects drawn on 01291 with nothing typed.
    choose("01278");
    drawOn01291();
    const WholeDesign drawn = wholeDesignOf(label);
    choose("01278");
    const WholeDesign untyped = wholeDesignOf(label);

    // Every object lies on the label, at least in part, but for what the user drew past it.
    auto expectOnTheLabel = [&](const WholeDesign &d) {
        const float w = canvas.Width(), h = canvas.Height();
        for (const auto &[i, t] : d.texts)
            EXPECT_TRUE(t[0] >= 0 && t[0] < w && t[1] >= 0 && t[1] < h) << "text " << i;
        for (const auto *boxes : {&d.barcodes, &d.shapes})
            for (const auto &[i, b] : *boxes)
                EXPECT_TRUE(b[0] < w && b[1] < h && b[0] + b[2] > 0 && b[1] + b[3] > 0) << "object " << i;
    };

    struct Road {
        const char *name;
        // Draws and chooses up to the design that is saved; checks it (the design in memory,
        // then once more as opened).
        std::function<void()> draw;
        std::function<void(const WholeDesign &)> check;
        // Goes on from the saved design, before it is opened.
        std::function<void()> goOn;
    };
    const Road roads[] = {
        {"01278 reached through 01283, objects larger than the label, then 01283 and 01278 again",
         [&] {
             choose("01283");
             choose("01278");
             ws->toolPane->runTool(4);
             ws->toolPane->runTool(4);
             ws->toolPane->runTool(5);
             label.updateShape(1, [](ShapeObject &s) { s.Left = -100, s.Top = -100, s.Width = 6153, s.Height = 3432; });
             label.updateShape(2, [](ShapeObject &s) { s.Left = 4000, s.Width = 8000; });
             label.updateLine(1, [](LineObject &l) { l.X1 = -200, l.X2 = 6300; });
             const WholeDesign bled = wholeDesignOf(label);
             choose("01283");
             choose("01278");
             EXPECT_EQ(wholeDesignOf(label), bled) << "the bleed, the wide shape and the long line whole";
         },
         [&](const WholeDesign &d) {
             EXPECT_EQ(d.shapes.at(1), (std::vector<float>{-100, -100, 6153, 3432}));
             EXPECT_EQ(d.shapes.at(2).at(0), 4000);
             EXPECT_EQ(d.shapes.at(2).at(2), 8000);
             EXPECT_EQ(d.lines.at(1).at(0), -200);
             EXPECT_EQ(d.lines.at(1).at(2), 6300);
         },
         {}},
        {"A: drawn on 01291, Height 30 typed, then 01278",
         [&] {
             drawOn01291();
             typeAndTab(layout->labelHeightEdit(), "30");
             choose("01278");
         },
         [&](const WholeDesign &d) { expectAlike(d, untyped); },
         [&] {
             choose("01291");
             typeAndTab(layout->labelHeightEdit(), "30");
             EXPECT_EQ(wholeDesignOf(label), drawn) << "the design exactly as drawn";
         }},
        {"A, the text moved after Height 30 typed",
         [&] {
             drawOn01291();
             typeAndTab(layout->labelHeightEdit(), "30");
             label.updateText(1, [](TextObject &t) { t.Top = 220; });
             choose("01278");
         },
         [&](const WholeDesign &d) {
             expectAlike(d.barcodes, untyped.barcodes, "the barcode untouched since 01291 goes as from 01291");
             expectInProportion(d.texts.at(1).at(1), 220, SheetGeometry::canvasSideTwips(30), h57, "the text from 30 mm");
             expectInProportion(d.texts.at(1).at(0), 300, w91, w105, "the text's other side from 01291's");
         },
         [&] {
             choose("01291");
             typeAndTab(layout->labelHeightEdit(), "30");
             EXPECT_EQ(wholeDesignOf(label).barcodes, drawn.barcodes) << "back exactly where it was drawn";
             expectInProportion(label.textObject(1)->Top, 220, SheetGeometry::canvasSideTwips(30), h91, "the text");
         }},
        {"A, a shape added after Height 30 typed",
         [&] {
             drawOn01291();
             typeAndTab(layout->labelHeightEdit(), "30");
             ws->toolPane->runTool(4);
             label.updateShape(1, [](ShapeObject &s) { s.Top = 400, s.Height = 600; });
             choose("01278");
         },
         [&](const WholeDesign &d) {
             expectAlike(d.texts, untyped.texts, "text");
             expectAlike(d.barcodes, untyped.barcodes, "barcode");
             expectInProportion(d.shapes.at(1).at(1), 400, SheetGeometry::canvasSideTwips(30), h57, "the shape's top");
             expectInProportion(d.shapes.at(1).at(3), 600, SheetGeometry::canvasSideTwips(30), h57, "the shape's height");
         },
         [&] {
             choose("01291");
             typeAndTab(layout->labelHeightEdit(), "30");
             EXPECT_EQ(wholeDesignOf(label).texts, drawn.texts);
             EXPECT_EQ(wholeDesignOf(label).barcodes, drawn.barcodes);
         }},
        {"Height 1 typed, a shape added, a text drawn on 01291 at Top 2000",
         [&] {
             drawOn01291();
             label.updateText(1, [](TextObject &t) { t.Top = 2000; });
             typeAndTab(layout->labelHeightEdit(), "1");
             ws->toolPane->runTool(4);
             choose("01278");
         },
         [&](const WholeDesign &d) {
             expectInProportion(d.texts.at(1).at(1), 2000, h91, h57, "the text from 67,7 mm");
             expectAlike(d.barcodes, untyped.barcodes, "barcode");
             expectOnTheLabel(d);
         },
         {}},
        {"1 x 1 mm typed and a barcode added",
         [&] {
             drawOn01291();
             typeAndTab(layout->labelHeightEdit(), "1");
             typeAndTab(layout->labelWidthEdit(), "1");
             ws->toolPane->runTool(2);
             choose("01278");
         },
         [&](const WholeDesign &d) {
             std::map<int, std::vector<float>> first{{1, d.barcodes.at(1)}};
             expectAlike(first, untyped.barcodes, "the barcode drawn on 01291");
             expectAlike(d.texts, untyped.texts, "text");
             expectOnTheLabel(d);
         },
         {}},
        {"999 mm typed, a shape added and placed near the bottom",
         [&] {
             drawOn01291();
             typeAndTab(layout->labelHeightEdit(), "999");
             ws->toolPane->runTool(4);
             const float h = canvas.Height();
             label.updateShape(1, [h](ShapeObject &s) { s.Top = 0.9f * h, s.Height = 0.05f * h; });
             choose("01278");
         },
         [&](const WholeDesign &d) {
             expectAlike(d.texts, untyped.texts, "text");
             expectAlike(d.barcodes, untyped.barcodes, "barcode");
             EXPECT_NEAR(d.shapes.at(1).at(1) / h57, 0.9, 0.005);
             EXPECT_NEAR(d.shapes.at(1).at(3) / h57, 0.05, 0.005);
             expectOnTheLabel(d);
         },
         {}},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        if (catalogue.catalogueCollapsed())
            choose("01278");
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::New);
        ASSERT_EQ(label.totalObjectCount(), 0);
        road.draw();
        const WholeDesign saved = wholeDesignOf(label);
        road.check(saved);
        messages.clear();
        window->dispatch(CommandIds::Save);
        EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
        shot(*window, "sheet-change-road");
        if (road.goOn)
            road.goOn();
        if (catalogue.catalogueCollapsed())
            choose("01278");
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::Open);
        const WholeDesign opened = wholeDesignOf(label);
        expectAlike(opened, saved);
        road.check(opened);
    }
}

namespace {

// A left press and release at a point of a widget, given to the widget that shows there.
void clickAt(QWidget *widget, QPoint point)
{
    QWidget *target = widget->childAt(point);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, point));
    QApplication::processEvents();
}

} // namespace

TEST_F(TypedLayout, APressAnywhereLeavesALayoutFieldAsTabDoesAndNoFieldOutOfSightTakesKeys)
{
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01278"));
    FlatEdit *height = layout->labelHeightEdit();
    QDockWidget *calcDock = window->dockPane(2);
    auto calcTab = [&]() -> std::pair<QTabBar *, int> {
        for (QTabBar *bar : window->findChildren<QTabBar *>())
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabText(i) == QStringLiteral("Calc") && bar->isVisible())
                    return {bar, i};
        return {nullptr, -1};
    };
    struct Press {
        const char *where;
        std::function<void()> press;
    };
    const Press presses[] = {
        {"the canvas", [&] { clickAt(ws->canvas, QPoint(3, 3)); }},
        {"the grey area around it", [&] {
             QWidget *area = window->canvasArea();
             clickAt(area, QPoint(area->width() - 4, area->height() - 4));
         }},
        {"the Calc pane's tab", [&] {
             const auto [bar, index] = calcTab();
             ASSERT_NE(bar, nullptr);
             clickAt(bar, bar->tabRect(index).center());
         }},
        {"the Calc pane's grid", [&] { clickAt(ws->projectPane, QPoint(40, ws->projectPane->height() / 2)); }},
    };
    for (const Press &p : presses) {
        SCOPED_TRACE(p.where);
        window->dockPane(3)->raise();
        QApplication::processEvents();
        ASSERT_TRUE(layout->isVisible());
        // A 60 mm label, then a blank typed into its height: the label follows the 1 before it.
        type(height, "60");
        QTest::keyClick(height, Qt::Key_Tab);
        type(height, "1 000");
        ASSERT_EQ(layout->geometry().labelHeight, QStringLiteral("10"));
        p.press();
        EXPECT_EQ(height->text(), QStringLiteral("1"));
        EXPECT_FALSE(height->hasFocus());
        // Keys typed now reach no layout field: the 1 mm label stays.
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClicks(keys, QStringLiteral("5"));
        EXPECT_EQ(layout->geometry().labelHeight, QStringLiteral("10"));
        EXPECT_EQ(height->text(), QStringLiteral("1"));
    }

    // Put behind the Calc pane by the program, the pane lets go of the field too.
    window->dockPane(3)->raise();
    QApplication::processEvents();
    type(height, "60");
    calcDock->raise();
    QApplication::processEvents();
    ASSERT_EQ(calcTab().first->currentIndex(), calcTab().second);
    EXPECT_FALSE(height->hasFocus());
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), QStringLiteral("5"));
    EXPECT_EQ(layout->geometry().labelHeight, QStringLiteral("600"));
    EXPECT_EQ(height->text(), QStringLiteral("60"));
    shot(*window, "typed-pressed-away");
}

TEST_F(TypedLayout, APressOnTheSpinnerBesideAFieldKeepsTheKeysInTheField)
{
    // The pane as the main window holds it, in a scroll area: the spinner beside the field
    // steps from the number typed and the keys after the press go on into the field, also
    // where the window is not the active one (as a message just answered can leave it); the
    // spinner of another field takes them from it.
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01278"));
    FlatEdit *height = layout->labelHeightEdit();
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "window active" : "no window active");
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        type(height, "60");
        if (!active)
            QApplication::setActiveWindow(nullptr);
        QTest::mouseClick(layout->labelHeightSpinner()->upButton(), Qt::LeftButton);
        EXPECT_EQ(height->text(), QStringLiteral("61"));
        EXPECT_EQ(layout->geometry().labelHeight, QStringLiteral("610"));
        ASSERT_EQ(window->focusWidget(), height);
        QTest::keyClick(window->focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(window->focusWidget(), QStringLiteral("2"));
        EXPECT_EQ(height->text(), QStringLiteral("62"));
        EXPECT_EQ(layout->geometry().labelHeight, QStringLiteral("620"));

        QTest::mouseClick(layout->rowCountSpinner()->upButton(), Qt::LeftButton);
        EXPECT_NE(window->focusWidget(), height);
        EXPECT_EQ(height->text(), QStringLiteral("62"));
    }
}

TEST_F(TypedLayout, TheCalcPanesButtonsRunTheirCommandsOnTheFieldsAsTheUserLeftThem)
{
    // The Calc pane floated in a window of its own: pressing its buttons leaves no field of the
    // main window, and each button runs its command on the pane as a command of the ribbon does.
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01278"));
    window->dockPane(2)->setFloating(true);
    window->dockPane(3)->raise();
    QApplication::processEvents();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    type(layout->rowCountEdit(), "1 2");
    type(layout->labelHeightEdit(), "1 000");
    ASSERT_TRUE(layout->labelHeightEdit()->hasFocus());
    messages.clear();
    dialogs.answers << documentsRoot() + QStringLiteral("/project/floated.bar");
    ws->projectPane->saveAsButton->click(); // a click the pane's window has, no press in the main one
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(layout->rowCountEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(layout->labelHeightEdit()->text(), QStringLiteral("1"));
    QFile saved(documentsRoot() + QStringLiteral("/project/floated.bar"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = saved.readAll().trimmed().split('"');
    EXPECT_EQ(fields.value(15), QByteArray("1")); // rows
    EXPECT_EQ(fields.value(19), QByteArray("1")); // height
}

TEST_F(TypedLayout, WhatThePaneShowsIsWhereEveryLabelPrintsAndNoLabelFallsOffThePageUnsaid)
{
    auto sheet = [this](const char *reference) {
        ws->cataloguePane->catalogueRowChosen(QString::fromLatin1(reference));
        QApplication::processEvents();
    };
    auto typed = [this](std::initializer_list<std::pair<const char *, const char *>> fields) {
        for (const auto &[name, text] : fields)
            type(layout->edit(QString::fromLatin1(name)), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // leaves the last field
    };
    auto stepped = [this](const char *spinner, int clicks) {
        UpDown *s = layout->spinner(QString::fromLatin1(spinner));
        for (int i = 0; i < std::abs(clicks); ++i)
            QTest::mouseClick(clicks > 0 ? s->upButton() : s->downButton(), Qt::LeftButton);
    };
    auto saved = [this] {
        messages.clear();
        window->dispatch(CommandIds::Save);
        EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
    };
    auto savedAndOpened = [this, saved] {
        saved();
        messages.clear();
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::Open);
        QApplication::processEvents();
        EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    };
    // The settings of the saved project rewritten as an earlier version wrote them.
    auto storedAsBefore = [this, saved](const std::function<void(SheetSettingsRecord &)> &change) {
        saved();
        QFile file(documentsRoot() + projectFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto fields = recordcodec::decodeLine(recordcodec::splitLines(recordcodec::decodeFileText(file.readAll())).first());
        file.close();
        ASSERT_TRUE(fields);
        auto record = SheetSettingsRecord::fromFields(*fields, nullptr);
        ASSERT_TRUE(record);
        change(*record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(recordcodec::encodeRecordFile({record->toFields()}));
        file.close();
        messages.clear();
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::Open);
        QApplication::processEvents();
        EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    };

    struct Case {
        const char *road;
        std::function<void()> enter;
        int records;
        std::optional<QString> refusal; // none: the print goes
        Block block; // where the print lays the labels down; no rows: none to lay down
    };
    const Case cases[] = {
        // The layouts of the labels lost on paper: refused, and the light is red.
        {"01283, then 01278 with Rows 7: 6 + 7 x 57 mm", [&] { sheet("01283"); sheet("01278"); typed({{"Filas", "7"}}); },
         14, kLabelsOffSheetMessage, {7, 2, 60, 0, 570, 1050, 570, 1050}},
        {"01283 with Rows 14: 10,7 + 14 x 21,2 mm", [&] { sheet("01283"); typed({{"Filas", "14"}}); },
         70, kLabelsOffSheetMessage, {14, 5, 107, 100, 212, 380, 212, 380}},
        {"a typed 3 x 3 of 100 x 100 mm, Top and Left Margin 0",
         [&] { sheet("01283"); typed({{"Filas", "3"}, {"columnas", "3"}, {"Alto", "100"}, {"Ancho", "100"}, {"superior", "0"}, {"Izquierdo", "0"}}); },
         9, kLabelsOffSheetMessage, {3, 3, 0, 0, 1000, 1000, 1000, 1000}},
        {"01278 with Rows stepped from 5 to 6", [&] { sheet("01278"); stepped("KivontaSpin2", 1); },
         12, kLabelsOffSheetMessage, {6, 2, 60, 0, 570, 1050, 570, 1050}},
        // Margins and gaps print as shown, in whatever order they were typed.
        {"1 x 1 of 50 x 60, then Columns 3, Top Margin 10, Left Margin 10",
         [&] { sheet("01283"); typed({{"Filas", "1"}, {"columnas", "1"}, {"Alto", "50"}, {"Ancho", "60"}, {"columnas", "3"}, {"superior", "10"}, {"Izquierdo", "10"}}); },
         3, std::nullopt, {1, 3, 100, 100, 500, 600, 500, 600}},
        {"the same with the width typed last: it centres the three columns",
         [&] { sheet("01283"); typed({{"Filas", "1"}, {"columnas", "3"}, {"Alto", "50"}, {"superior", "10"}, {"Izquierdo", "10"}, {"Ancho", "60"}}); },
         3, std::nullopt, {1, 3, 100, 150, 500, 600, 500, 600}},
        {"3 x 3 of 60 x 60, X 5 and Y 5 typed, Top Margin 10",
         [&] { sheet("01283"); typed({{"Filas", "3"}, {"columnas", "3"}, {"Alto", "60"}, {"Ancho", "60"}, {"horizontal", "5"}, {"vertical", "5"}, {"superior", "10"}}); },
         9, std::nullopt, {3, 3, 100, 100, 600, 600, 650, 650}},
        {"3 x 3 of 60 x 60, Y stepped to 5, Left Margin stepped from 15 down to 8",
         [&] { sheet("01283"); typed({{"Filas", "3"}, {"columnas", "3"}, {"Alto", "60"}, {"Ancho", "60"}}); stepped("KivontaSpin9", 5); stepped("KivontaSpin7", -7); },
         9, std::nullopt, {3, 3, 535, 80, 600, 600, 650, 600}},
        // A margin a size or a gap derives centres the block that prints, whatever was typed
        // or stepped before it.
        {"01283, Width 90, then Column 2, then X 10: the two columns and their gap centred",
         [&] { sheet("01283"); typed({{"Ancho", "90"}, {"columnas", "2"}, {"horizontal", "10"}}); },
         26, std::nullopt, {13, 2, 107, 100, 212, 900, 212, 1000}},
        {"01278, Rows 1, Column 1, Height 50, Width 60, then Column 3, then X 2",
         [&] { sheet("01283"); sheet("01278"); typed({{"Filas", "1"}, {"columnas", "1"}, {"Alto", "50"}, {"Ancho", "60"}, {"columnas", "3"}, {"horizontal", "2"}}); },
         3, std::nullopt, {1, 3, 1235, 130, 500, 600, 500, 620}},
        {"01278, Y 5, then Height 50: the five rows and their gaps centred",
         [&] { sheet("01283"); sheet("01278"); typed({{"vertical", "5"}, {"Alto", "50"}}); },
         10, std::nullopt, {5, 2, 135, 0, 500, 1050, 550, 1050}},
        {"01278, Height 50, then Y 5", [&] { sheet("01283"); sheet("01278"); typed({{"Alto", "50"}, {"vertical", "5"}}); },
         10, std::nullopt, {5, 2, 135, 0, 500, 1050, 550, 1050}},
        {"01278, Rows stepped from 5 down to 3, then Y stepped up to 5",
         [&] { sheet("01283"); sheet("01278"); stepped("KivontaSpin2", -2); stepped("KivontaSpin9", 5); },
         6, std::nullopt, {3, 2, 580, 0, 570, 1050, 620, 1050}},
        // Catalogue sheets.
        {"01278 as chosen", [&] { sheet("01278"); }, 10, std::nullopt, {5, 2, 60, 0, 570, 1050, 570, 1050}},
        {"02411: gaps of 2,65 mm between its columns", [&] { sheet("02411"); }, 10, std::nullopt, {5, 2, 60, 60, 570, 991, 570, 1017.5}},
        // Opened projects (which print once a sheet is chosen again): the geometry they
        // stored, which an earlier version printed, is what the pane shows.
        {"the typed 3 x 3 with its gaps, saved and opened again",
         [&] { sheet("01283"); sheet("01278"); typed({{"Filas", "3"}, {"columnas", "3"}, {"Alto", "60"}, {"Ancho", "60"}, {"horizontal", "5"}, {"vertical", "5"}, {"superior", "10"}, {"Izquierdo", "12"}}); savedAndOpened(); },
         9, kDesignPendingPrintMessage, {3, 3, 100, 120, 600, 600, 650, 650}},
        {"a project with Left Margin 12 and Y 3 shown beside the 0 and 0 it printed with",
         [&] { sheet("01283"); sheet("01278"); storedAsBefore([](SheetSettingsRecord &r) { r.izquierdo = "12"; r.vertical = "3"; }); },
         10, kDesignPendingPrintMessage, {5, 2, 60, 0, 570, 1050, 570, 1050}},
        // No labels: nothing prints, and the message says why.
        {"Rows 0", [&] { sheet("01278"); typed({{"Filas", "0"}}); }, 5, kNoLabelsMessage, {}},
        {"Columns 0", [&] { sheet("01283"); typed({{"columnas", "0"}}); }, 5, kNoLabelsMessage, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        c.enter();
        loadRecords(c.records);
        messages.clear();
        window->dispatch(CommandIds::Printer);
        PrintWindow *printed = window->printJob()->printWindow();

        // Where the print lays the labels down, as its document would: every label.
        const Block &b = c.block;
        const PageContent laid = composePage(printLayoutFrom(*ws->geometry), 0, c.records + 1);
        ASSERT_EQ(laid.labels.size(), b.rows * b.columns);
        for (int n = 0; n < laid.labels.size(); ++n)
            EXPECT_EQ(laid.labels[n].rectTenthMm, labelOf(b, n)) << "label " << n + 1;
        if (b.rows > 0) {
            // The margins and gaps the pane shows are those the labels stand by.
            auto shown = [](FlatEdit *e) { return SheetGeometry::number(e->text()).value_or(NAN) * 10; };
            EXPECT_DOUBLE_EQ(shown(layout->topMarginEdit()), b.top);
            EXPECT_DOUBLE_EQ(shown(layout->leftMarginEdit()), b.left);
            EXPECT_DOUBLE_EQ(shown(layout->verticalGapEdit()), b.rowStep - b.height);
            EXPECT_DOUBLE_EQ(shown(layout->horizontalGapEdit()), b.columnStep - b.width);
        }
        const bool onThePage = c.refusal != kLabelsOffSheetMessage && c.refusal != kNoLabelsMessage;
        EXPECT_EQ(layout->fits(), onThePage);
        EXPECT_EQ(layout->greenLight()->isVisibleTo(layout->panelFrame()), onThePage);

        if (c.refusal) {
            EXPECT_EQ(messages.texts(), QStringList{*c.refusal});
            EXPECT_EQ(printed, nullptr);
        } else {
            EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
            ASSERT_NE(printed, nullptr);
            const PrintDocument &doc = printed->document();
            ASSERT_EQ(doc.pageCount(), 1);
            const PageContent page = doc.page(0);
            ASSERT_EQ(page.labels.size(), laid.labels.size());
            for (int n = 0; n < page.labels.size(); ++n) {
                EXPECT_EQ(page.labels[n].rectTenthMm, laid.labels[n].rectTenthMm) << "label " << n + 1;
                EXPECT_EQ(page.labels[n].record, n + 1);
            }
        }
        closePrintWindow();
    }
}
