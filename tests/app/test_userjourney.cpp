// A new user's whole road through the real main window: New, design, Save, quit, start,
// Open, records typed into the spreadsheet, a sheet chosen from the catalogue, Print.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "platform/documentlauncher.h"
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/commandbars.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "printing/loadingnotice.h"
#include "printing/printwindow.h"
#include "printing/printjob.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "project/datapane.h"
#include "support/decode.h"
#include "support/temphome.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTabBar>
#include <QTest>

namespace {
struct Snapshot {
    std::map<ObjectIndex, TextObject> texts;
    std::map<ObjectIndex, BarcodeObject> barcodes;
    std::map<ObjectIndex, ShapeObject> shapes;
    std::map<ObjectIndex, LineObject> lines;
    QStringList textList, barcodeList, shapeList, lineList;
    explicit Snapshot(const MainLabel &l)
        : texts(l.textObjects), barcodes(l.barcodeObjects), shapes(l.shapeObjects), lines(l.lineObjects),
          textList(l.textIndexList), barcodeList(l.barcodeIndexList), shapeList(l.shapeIndexList), lineList(l.lineIndexList)
    {
        for (auto *m : {&texts}) m->erase(0);
        barcodes.erase(0);
        shapes.erase(0);
        lines.erase(0);
    }
};
} // namespace

using UserJourney = TempHomeTest;

// Runs one project through the main window from start to finish: it creates and saves a design,
// reopens it in a new window, fills the data document, chooses a sheet, prints, then decodes a
// barcode from the rendered page.
TEST_F(UserJourney, NewDesignSaveQuitOpenFillAndPrint)
{
    // The messages from creating the folders are cleared, so later checks on messages see only
    // what the journey itself produces.
    ensureDocumentsFolders(messages);
    messages.clear();
    QuietLauncher launcher;
    // Each path appended to dialogs.answers is queued before a command that asks for a file, once
    // for 1001 and once for 1002 below.
    ScopedScriptedFileDialogs dialogs;
    const QString projectFile = documentsRoot() + "/project/shop.bar";

    // The snapshot lives outside the inner scope so it outlasts the first window, whose
    // destruction at the closing brace stands for quitting.
    std::optional<Snapshot> saved;
    {
        MainWindow w;
        w.startUp();
        w.resize(1400, 900);
        w.show();
        shot(w, "01-start");

        dialogs.answers << projectFile;
        // With the project path queued, command 1001 leaves the design surface and command 1003
        // enabled, and the first tab takes the file's base name "shop".
        w.dispatch(1001);
        EXPECT_TRUE(w.designSurfaceEnabled());
        EXPECT_TRUE(w.actions()->isEnabled(1003));
        EXPECT_EQ(w.tabStrip()->tabText(0), "shop");

        Workspace &ws = w.workspace();
        // The asserts that follow expect this tool sequence to leave text indexes 1 and 2 and
        // barcode index 1, and the reopen check also reads the line at key 1.
        for (int tool : {1, 2, 4, 5, 1})
            ws.toolPane->runTool(tool);
        MainLabel &label = *ws.mainLabel;
        ASSERT_EQ(label.textIndexList, (QStringList{"1", "2"}));
        ASSERT_EQ(label.barcodeIndexList, QStringList{"1"});
        // The message set here is the text that is later decoded from the printed label of record
        // 66's column header mapping, so it must match the "Barcode(1)" column's format.
        label.updateBarcode(1, [](BarcodeObject &b) {
            b.barSymbology = 6;
            b.barMessage = "LINTAVO-1";
            b.Left = 1800;
            b.Top = 600;
            b.Width = 3900;
            b.Height = 1900;
            b.barNarrowWidth = 15;
            b.barHeight = 600;
        });
        label.updateText(2, [](TextObject &t) { t.Top = 2700; t.Left = 1800; t.Width = 2500; t.Caption = "Price"; });
        shot(w, "02-designed");

        messages.clear();
        // Saving must report success and write shop.bar at the project root and in each of the
        // numbered subfolders 000 to 005, plus the data document for "shop".
        w.dispatch(1003);
        EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
        for (const char *sub : {"", "000/", "001/", "002/", "003/", "004/", "005/"})
            EXPECT_TRUE(QFile::exists(documentsRoot() + "/project/" + sub + "shop.bar")) << sub;
        EXPECT_TRUE(QFile::exists(dataDocumentPath("shop")));
        // The snapshot is taken after the save and before the window is destroyed, so it holds
        // exactly what was written.
        saved.emplace(label);
    }

    // A new start of the program, then Open: the design is back exactly.
    MainWindow w;
    w.startUp();
    w.resize(1400, 900);
    w.show();
    dialogs.answers << projectFile;
    // Command 1002 opens the queued path in a new window, which must rebuild the same index lists
    // and object fields as the saved snapshot.
    w.dispatch(1002);
    Workspace &ws = w.workspace();
    const Snapshot reopened(*ws.mainLabel);
    EXPECT_EQ(reopened.textList, saved->textList);
    EXPECT_EQ(reopened.barcodeList, saved->barcodeList);
    EXPECT_EQ(reopened.shapeList, saved->shapeList);
    EXPECT_EQ(reopened.lineList, saved->lineList);
    EXPECT_EQ(reopened.barcodes.at(1).barMessage, "LINTAVO-1");
    EXPECT_EQ(reopened.barcodes.at(1).barSymbology, 6);
    EXPECT_EQ(reopened.texts.at(2).Caption, "Price");
    EXPECT_EQ(reopened.shapes.size(), saved->shapes.size());
    EXPECT_EQ(reopened.lines.at(1).X2, saved->lines.at(1).X2);
    EXPECT_TRUE(w.actions()->isEnabled(1008));
    shot(w, "03-reopened");

    // The user types 70 records into the spreadsheet (we write them as the office suite would).
    const QString ods = dataDocumentPath("shop");
    // The data document is deleted and written again with a header row and 70 records on the first
    // of three sheets; loadSheet(0) must then show 71 grid rows, and column 3 holds the third
    // field.
    ASSERT_TRUE(QFile::remove(ods));
    std::vector<QStringList> rows{{"Barcode(1)", "Text(1)", "Text(2)"}};
    for (int r = 1; r <= 70; ++r)
        rows.push_back({QStringLiteral("LINTAVO-%1").arg(r), "Shop", QStringLiteral("%1,00 EUR").arg(r)});
    ASSERT_EQ(writeOds(ods, {OdsSheet{"Sheet1", rows}, OdsSheet{"Sheet2", {}}, OdsSheet{"Sheet3", {}}}), OdsWriteStatus::Written);
    ASSERT_TRUE(ws.projectPane->loadSheet(0));
    EXPECT_EQ(ws.dataGrid->rowCount(), 71);
    EXPECT_EQ(ws.dataGrid->cell(70, 3), "70,00 EUR");

    // Printing waits for a sheet from the catalogue.
    messages.clear();
    // Before any catalogue sheet is chosen, print command 1008 must raise exactly one message
    // asking for a label.
    w.dispatch(1008);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries[0].text.contains("SELECT an available LABEL"));
    // Choosing this catalogue row must set the geometry to 13 rows by 5 columns, which is 65
    // labels per sheet; processEvents lets pending events run before the checks.
    ws.cataloguePane->catalogueRowChosen("01283"); // 65 labels of 38 x 21,2 mm
    QApplication::processEvents();
    EXPECT_FALSE(w.designPendingShown());
    EXPECT_EQ(ws.geometry->rowCount, "13");
    EXPECT_EQ(ws.geometry->columnCount, "5");
    shot(w, "04-sheet-chosen");

    messages.clear();
    // With a sheet chosen, printing raises no messages: 70 records at 65 per sheet need 2 sheets,
    // and the document has 2 pages.
    w.dispatch(1008);
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_NE(w.printJob()->printWindow(), nullptr);
    EXPECT_EQ(w.printJob()->sheetsToPrint, "2");
    const PrintDocument &doc = w.printJob()->printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 2);
    shot(*w.printJob()->printWindow(), "05-print-window");
    if (LoadingNotice *notice = w.printJob()->loadingNotice())
        shot(*notice, "05-loading-notice");

    // The first label of page 2 carries record 66 and scans.
    const double k = 600 / 254.0;
    QImage page(int(2100 * k), int(2970 * k), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        // Page index 1 is the second page.
        doc.paintPage(p, 1, k);
    }
    // Without gaps the page has the frame around the block, then the labels.
    const PageContent second = doc.page(1);
    ASSERT_TRUE(second.frameTenthMm.has_value());
    ASSERT_FALSE(second.labels.isEmpty());
    const PlacedLabel &first = second.labels.first();
    // Page 1 holds records 1 to 65, so the second page must start with record 66.
    EXPECT_EQ(first.record, 66);
    // The label's rectangle is scaled with the same k, so the crop covers the label that was
    // painted and can be decoded on its own.
    const QRect r(int(first.rectTenthMm.x() * k), int(first.rectTenthMm.y() * k), int(first.rectTenthMm.width() * k),
                  int(first.rectTenthMm.height() * k));
    EXPECT_EQ(decode(page.copy(r), ZXing::BarcodeFormat::Code128), "LINTAVO-66");
    // The PDF and a quarter-size PNG of page 2 are written only when LINTAVO_SHOTS is set and not
    // empty.
    if (!qgetenv("LINTAVO_SHOTS").isEmpty())
        w.printJob()->printWindow()->exportPdf(QString::fromLocal8Bit(qgetenv("LINTAVO_SHOTS")) + "/labels.pdf");
    if (!qgetenv("LINTAVO_SHOTS").isEmpty())
        page.scaled(page.width() / 4, page.height() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .save(QString::fromLocal8Bit(qgetenv("LINTAVO_SHOTS")) + "/06-page2.png");
}
