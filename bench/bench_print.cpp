// Printing a run of records, the program's main job, measured against what Qt and zint alone
// cost for the same pages.
//
// The job: sheet "01278" (105 x 57 mm labels, 2 x 5 on A4), one Code 128 barcode and one text
// per label bound to the record's columns. BM_PrintToPdf runs the print command of the real
// main window and writes the PDF through the print window's own code (what "Save as PDF..."
// runs); BM_PrintWindowFirstPage runs the print command until the window shows its first page.
// BM_FloorPdf draws the same labels (the same zint vectors and texts, at the same places)
// straight into a QPdfWriter with no program code in between: ours is read against it, as a
// ratio of the two times in one run.
//
// Counters: "peak above start MiB" is the highest resident memory during one print (VmHWM)
// less the memory the program held just before it; "pdf MiB" the file's size.
#include "benchwindow.h"
#include "catalogue/cataloguepane.h"
#include "design/designcanvas.h"
#include "design/mainlabel.h"
#include "design/toolpane.h"
#include "printing/pageview.h"
#include "printing/printjob.h"
#include "printing/printwindow.h"
#include "project/datapane.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "storage/datagrid.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <zint.h>

#include <fstream>
#include <map>
#include <malloc.h>
#include <string>

namespace {

// Design of the job, twips of the 105 x 57 mm label.
constexpr float kBarcodeLeft = 300, kBarcodeTop = 300, kBarcodeWidth = 4500, kBarcodeHeight = 1800;
constexpr int kNarrowMils = 15, kBarHeightMils = 500;
constexpr float kTextLeft = 300, kTextTop = 2300, kTextWidth = 3000, kTextHeight = 400;

QString message(int record)
{
    return QStringLiteral("LBL-%1").arg(1000000 + record * 7919);
}
QString caption(int record)
{
    return QStringLiteral("Item %1").arg(record);
}

long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

// Lets VmHWM start again from the present resident size (Linux).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The main window with the job's design and `records` records loaded, the default sheet chosen.
struct PrintBench {
    BenchWindow w;
    QString pdf;

    PrintBench(int records, bool grid)
    {
        w.ws().toolPane->runTool(2);
        w.ws().toolPane->runTool(1);
        w.ws().mainLabel->updateBarcode(1, [](BarcodeObject &b) {
            b.barSymbology = 6; // Code 128
            b.Left = kBarcodeLeft; b.Top = kBarcodeTop; b.Width = kBarcodeWidth; b.Height = kBarcodeHeight;
            b.barNarrowWidth = kNarrowMils; b.barHeight = kBarHeightMils;
        });
        w.ws().mainLabel->updateText(1, [](TextObject &t) {
            t.Left = kTextLeft; t.Top = kTextTop; t.Width = kTextWidth; t.Height = kTextHeight;
        });
        w.window->dispatch(1003);
        const QString ods = dataDocumentPath(QStringLiteral("bench"));
        QFile::remove(ods);
        std::vector<QStringList> rows{{QStringLiteral("Barcode(1)"), QStringLiteral("Text(1)")}};
        for (int r = 1; r <= records; ++r)
            rows.push_back({message(r), caption(r)});
        writeOds(ods, {OdsSheet{QStringLiteral("Sheet1"), rows}, OdsSheet{QStringLiteral("Sheet2"), {}},
                       OdsSheet{QStringLiteral("Sheet3"), {}}});
        w.ws().projectPane->loadSheet(0);
        w.ws().cataloguePane->catalogueRowChosen(QStringLiteral("01278"));
        w.ws().canvas->setGrid(grid);
        QApplication::processEvents();
        pdf = w.home.path() + QStringLiteral("/labels.pdf");
    }

    // The print command: checks, loading notice, the pages into the print window.
    PrintWindow *print()
    {
        w.window->dispatch(1008);
        return w.window->printJob()->printWindow();
    }
    void closeWindow()
    {
        if (PrintWindow *window = w.window->printJob()->printWindow())
            window->close();
        QApplication::processEvents();
    }
};

void BM_PrintToPdf(benchmark::State &state)
{
    const int records = int(state.range(0));
    const bool grid = state.range(1) != 0;
    PrintBench bench(records, grid);
    const int pages = (records + 9) / 10;
    double peakAbove = -1e9, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.closeWindow();
        QFile::remove(bench.pdf);
        malloc_trim(0); // what the program holds, not what the allocator keeps in reserve
        const long before = statusKiB("VmRSS");
        resetPeak();
        state.ResumeTiming();

        PrintWindow *window = bench.print();
        const bool written = window && window->exportPdf(bench.pdf, [](int, int) { return true; });

        state.PauseTiming();
        peakAbove = std::max(peakAbove, double(statusKiB("VmHWM") - before) / 1024.0);
        peak = std::max(peak, double(statusKiB("VmHWM")) / 1024.0);
        if (!written || window->document().pageCount() != pages)
            state.SkipWithError("the PDF was not written");
        if (bench.w.ws().canvas->Grid() != true)
            state.SkipWithError("the grid is not back after the print");
        bench.w.ws().canvas->setGrid(grid);
        state.ResumeTiming();
    }
    state.counters["peak above start MiB"] = peakAbove;
    state.counters["peak MiB"] = peak;
    state.counters["pdf MiB"] = double(QFileInfo(bench.pdf).size()) / (1024.0 * 1024.0);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintToPdf)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"records", "grid"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_PrintWindowFirstPage(benchmark::State &state)
{
    const int records = int(state.range(0));
    PrintBench bench(records, true);
    for (auto _ : state) {
        state.PauseTiming();
        bench.closeWindow();
        state.ResumeTiming();
        PrintWindow *window = bench.print();
        // The first page on the screen: painted through the window's own paint event.
        QApplication::processEvents();
        if (window)
            window->pageView()->viewport()->repaint();
        if (!window || window->pageView()->pagesDrawn() < 1)
            state.SkipWithError("the first page was not drawn");
    }
}
BENCHMARK(BM_PrintWindowFirstPage)->Arg(10)->Arg(10000)->ArgNames({"records"})->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same pages written by Qt and zint alone, with the calls a PDF takes best: the
// bars of one width as one set of lines under one pen, each text in one call, the painter's
// unit 1/96 inch as the label's.
void drawFloorLabel(QPainter &painter, int record, const QFont &hrtFont, const QFont &textFont)
{
    constexpr double twip = 1.0 / 15.0; // units per twip
    const QString text = message(record);
    const QByteArray data = text.toUtf8();
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->height = float(kBarHeightMils) / float(kNarrowMils);
    if (ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(data.constData()),
                                          int(data.size()), 0) < ZINT_ERROR) {
        const zint_vector *v = symbol->vector;
        // Two vector units to the module; the module is the narrow bar.
        const double unit = kNarrowMils / 1000.0 * 96.0 / 2.0;
        const double x0 = (kBarcodeLeft + kBarcodeWidth / 2) * twip - v->width * unit / 2;
        const double y0 = kBarcodeTop * twip;
        std::map<float, QVector<QLineF>> byWidth;
        for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
            const double x = x0 + (r->x + r->width / 2) * unit;
            byWidth[r->width].append(QLineF(x, y0 + r->y * unit, x, y0 + (r->y + r->height) * unit));
        }
        for (const auto &[width, lines] : byWidth) {
            painter.setPen(QPen(Qt::black, width * unit, Qt::SolidLine, Qt::FlatCap));
            painter.drawLines(lines.constData(), int(lines.size()));
        }
        painter.setPen(Qt::black);
        painter.setFont(hrtFont);
        const QFontMetricsF metrics(hrtFont, painter.device());
        painter.drawText(QPointF((kBarcodeLeft + kBarcodeWidth / 2) * twip - metrics.horizontalAdvance(text) / 2,
                                 y0 + v->height * unit + metrics.ascent()),
                         text);
    }
    ZBarcode_Delete(symbol);
    painter.setFont(textFont);
    painter.drawText(QPointF(kTextLeft * twip, kTextTop * twip + QFontMetricsF(textFont, painter.device()).ascent()),
                     caption(record));
}

void BM_FloorPdf(benchmark::State &state)
{
    const int records = int(state.range(0));
    const int pages = (records + 9) / 10;
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/floor.pdf");
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // Point sizes that give the label's own sizes in units of 1/96 inch on this device.
        const double points = 8.25 * 96.0 / writer.logicalDpiY();
        QFont hrtFont(QStringLiteral("Arial"));
        hrtFont.setPointSizeF(points);
        QFont textFont(QStringLiteral("Segoe UI"));
        textFont.setPointSizeF(points);
        QPainter painter(&writer);
        const double k = writer.logicalDpiX() / 254.0; // dots per tenth of a millimetre
        const double unit = k * 254.0 / 96.0;          // dots per 1/96 inch
        int record = 1;
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.resetTransform();
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(0, 60 * k, 2100 * k, 2850 * k));
            for (int column = 0; column < 2; ++column)
                for (int row = 0; row < 5; ++row) {
                    painter.setTransform(QTransform(unit, 0, 0, unit, column * 1050 * k, (60 + row * 570) * k));
                    drawFloorLabel(painter, std::min(record++, records), hrtFont, textFont);
                }
        }
        painter.end();
    }
    state.counters["pdf MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_FloorPdf)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgNames({"records"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInApplication(argc, argv);
}
