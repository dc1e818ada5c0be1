// The real main window with much to carry: many objects made with the tool pane, saved and
// opened again, and thousands of records printed. Each should grow in step with its size.
#include "benchwindow.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"
#include "printing/printwindow.h"
#include "printing/printjob.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "storage/datagrid.h"
#include "storage/projectfileset.h"
#include "project/datapane.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Building and destroying the window happen with timing paused, so only the runTool(1) calls and
// the event processing are timed. The check on textIndexList expects each runTool(1) to add
// exactly one text object.
void BM_CreateTextObjects(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<BenchWindow>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            w->ws().toolPane->runTool(1);
        QApplication::processEvents();
        if (w->ws().mainLabel->textIndexList.size() != count)
            state.SkipWithError("objects missing");
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    // With Complexity() on the registration, this lets the library fit the growth of the time over
    // the counts 500 to 4000.
    state.SetComplexityN(count);
}
BENCHMARK(BM_CreateTextObjects)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SaveAndOpenTextObjects(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchWindow w;
    for (int i = 0; i < count; ++i)
        w.ws().toolPane->runTool(1);
    for (auto _ : state) {
        // Command 1003 saves the design. The project file is queued as the dialog answer before
        // command 1002 opens it, so the open reads back what was just saved.
        w.window->dispatch(1003);
        w.dialogs.answers << w.projectFile();
        w.window->dispatch(1002);
        QApplication::processEvents();
        if (w.ws().mainLabel->textIndexList.size() != count)
            state.SkipWithError("the design did not come back");
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_SaveAndOpenTextObjects)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

// Opens a label of range(0) objects, a fifth of each kind, written straight into a project's
// files: the time runs until the window has shown them all. range(1) 0 spreads them over the
// label; 1 stacks them in one place, as the tool pane makes them; 2 stacks them and opens
// with the design surface off, as it is right after start-up. 10000 is the most a label holds.
void BM_OpenLabelOfObjects(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool spread = state.range(1) == 0;
    BenchWindow w;
    if (state.range(1) == 2)
        w.window->setDesignSurfaceEnabled(false);
    ProjectContent content;
    content.settings = {SheetSettingsRecord{}};
    for (int i = 0; i < count; ++i) {
        // Every fifth object goes to the same kind, and each kind gets indexes from 1 up. For
        // example, i=12 gives index 12/5+1=3 and kind 12%5=2, so it becomes picture 3.
        const auto index = std::int16_t(i / 5 + 1);
        // When spread, i=12 lands at left 12*97%5400=1164 and top 12*61%2900=732. When stacked,
        // every object sits at (600, 600).
        const float left = spread ? float((i * 97) % 5400) : 600, top = spread ? float((i * 61) % 2900) : 600;
        switch (i % 5) {
        case 0: {
            LabelRecord t;
            t.index = index;
            t.left = left;
            t.top = top;
            t.width = 1200;
            t.height = 300;
            t.fontName = QStringLiteral("Arial");
            t.caption = QStringLiteral("Text %1").arg(index);
            t.calcSheetField = QStringLiteral("Text(%1)").arg(index);
            content.texts.push_back(t);
            break;
        }
        case 1: {
            BarcodeRecord b;
            b.index = index;
            b.left = left;
            b.top = top;
            b.width = 1500;
            b.height = 600;
            b.barMessage = QStringLiteral("%1").arg(100000 + i);
            b.calcSheetField = QStringLiteral("Barcode(%1)").arg(index);
            content.barcodes.push_back(b);
            break;
        }
        case 2: {
            ImageRecord p;
            p.index = index;
            p.left = left;
            p.top = top;
            p.width = 600;
            p.height = 600;
            p.calcSheetField = QStringLiteral("Image(%1)").arg(index);
            content.images.push_back(p);
            break;
        }
        case 3: {
            ShapeRecord s;
            s.index = index;
            s.left = left;
            s.top = top;
            s.width = 800;
            s.height = 500;
            content.shapes.push_back(s);
            break;
        }
        default: {
            LineRecord l;
            l.index = index;
            l.x1 = left;
            l.y1 = top;
            l.x2 = left + 700;
            l.y2 = top + 200;
            content.lines.push_back(l);
            break;
        }
        }
    }
    // Only barcodes and texts carry a sheet field. Barcode fields come first in the list, then
    // text fields.
    for (const BarcodeRecord &b : content.barcodes)
        content.fieldList << b.calcSheetField;
    for (const LabelRecord &t : content.texts)
        content.fieldList << t.calcSheetField;
    ProjectFileError error;
    if (!ProjectFileSet::inProjectFolder(documentsRoot(), QStringLiteral("many.bar")).write(content, &error)) {
        state.SkipWithError("project not written");
        return;
    }
    for (auto _ : state) {
        // An answer is queued on every iteration, because each open takes its path from the queued
        // answers.
        w.dialogs.answers << documentsRoot() + QStringLiteral("/project/many.bar");
        w.window->dispatch(1002);
        QApplication::processEvents();
        int opened = 0;
        // The counts of all object kinds must add up to range(0), or the open is reported as
        // failed.
        for (ObjectKind kind : allObjectKinds)
            opened += w.ws().mainLabel->objectCount(kind);
        if (opened != count)
            state.SkipWithError("the label did not open");
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_OpenLabelOfObjects)->ArgsProduct({{1000, 3000, 10000}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Records printed on sheet "01283" (65 labels a sheet) with a barcode and two texts, and
// with a picture of side range(1) pixels when that is not 0.
void BM_PrintRecords(benchmark::State &state)
{
    const int records = int(state.range(0));
    const int pictureSide = int(state.range(1));
    BenchWindow w;
    // Makes one barcode and two text objects, the objects named by the header fields Barcode(1),
    // Text(1) and Text(2) below.
    for (int tool : {2, 1, 1})
        w.ws().toolPane->runTool(tool);
    w.ws().mainLabel->updateBarcode(1, [](BarcodeObject &b) { b.barSymbology = 6; });
    if (pictureSide > 0) {
        w.ws().toolPane->runTool(3);
        QImage photo(pictureSide, pictureSide, QImage::Format_RGB32);
        for (int y = 0; y < pictureSide; ++y)
            for (int x = 0; x < pictureSide; ++x)
                photo.setPixel(x, y, qRgb(x * 7, y * 13, x ^ y));
        // Expects the runTool(3) call above to have made picture index 1. notifyChanged follows
        // the direct assignment so the window learns of the new picture.
        w.ws().mainLabel->imageObjects.at(1).picture = photo;
        w.ws().mainLabel->notifyChanged(ObjectKind::Picture, 1);
    }
    // The design is saved before the sheet is written and loaded.
    w.window->dispatch(1003);
    const QString ods = dataDocumentPath(QStringLiteral("bench"));
    QFile::remove(ods);
    // The header row comes first. Record r becomes "LINTAVO-r", "Shop" and "r,00 EUR".
    std::vector<QStringList> rows{{QStringLiteral("Barcode(1)"), QStringLiteral("Text(1)"), QStringLiteral("Text(2)")}};
    for (int r = 1; r <= records; ++r)
        rows.push_back({QStringLiteral("LINTAVO-%1").arg(r), QStringLiteral("Shop"), QStringLiteral("%1,00 EUR").arg(r)});
    writeOds(ods, {OdsSheet{QStringLiteral("Sheet1"), rows}, OdsSheet{QStringLiteral("Sheet2"), {}},
                   OdsSheet{QStringLiteral("Sheet3"), {}}});
    w.ws().projectPane->loadSheet(0);
    w.ws().cataloguePane->catalogueRowChosen(QStringLiteral("01283"));
    QApplication::processEvents();
    for (auto _ : state) {
        w.window->dispatch(1008);
        PrintWindow *printWindow = w.window->printJob()->printWindow();
        // (records + 64) / 65 rounds up to whole sheets of 65 labels. For example, 1000 records
        // give 1064/65 = 16 pages.
        if (!printWindow || printWindow->document().pageCount() != (records + 64) / 65)
            state.SkipWithError("the pages were not composed");
        state.PauseTiming();
        // Closing happens with timing paused, so it does not count toward the print time.
        if (printWindow)
            printWindow->close(); // the next print composes a new document
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintRecords)
    ->ArgsProduct({{1000, 2500, 5000, 10000}, {0, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// Leaves application setup and the benchmark run to runBenchmarksInApplication.
int main(int argc, char **argv)
{
    return runBenchmarksInApplication(argc, argv);
}
