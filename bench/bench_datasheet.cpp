// Loading a full sheet of 10000 records (6 fields) from the data document into the grid.
#include "platform/documentsfolders.h"
#include "platform/messageservice.h"
#include "storage/datadocument.h"
#include "storage/datagrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Sets the number of columns in the header that benchFields() writes and in the ODS read of
// BM_ReadOdsSheetOnly10000.
constexpr int fieldCount = 6;

// Builds the names "Field 1" to "Field 6". The same list is written as the sheet's header row and
// passed to LoadDataSheet, so the header and the expected fields match.
FieldList benchFields()
{
    FieldList f;
    for (int c = 0; c < fieldCount; ++c)
        f.append(QStringLiteral("Field %1").arg(c + 1));
    return f;
}

// A temporary home holding "Bench.ods" with `records` records below the header.
struct BenchDocument {
    QTemporaryDir home;
    explicit BenchDocument(int records)
    {
        // HOME is set before calcFolder() and dataDocumentPath() are called, so the folder made
        // here and the document written below are resolved after it.
        qputenv("HOME", home.path().toLocal8Bit());
        QDir().mkpath(calcFolder());
        OdsSheet sheet{QStringLiteral("Data"), {}};
        sheet.rows.push_back(benchFields().names);
        for (int r = 1; r <= records; ++r) {
            QStringList row;
            // The first cell is r padded with zeros to 12 digits (r=7 gives "000000000007"). The
            // fourth is "r%1000,r%100" (r=1234 gives "234,34").
            row << QStringLiteral("%1").arg(r, 12, 10, QLatin1Char('0')) << QStringLiteral("Product name %1").arg(r)
                << QStringLiteral("Café  Olé %1").arg(r % 97) << QStringLiteral("%1,%2").arg(r % 1000).arg(r % 100)
                << QStringLiteral("Shelf %1").arg(r % 40) << QStringLiteral("Lot %1").arg(r % 7);
            sheet.rows.push_back(row);
        }
        // "Data" is written first, so it is the sheet at index 0 that both benchmarks read. Two
        // empty sheets follow it.
        writeOds(dataDocumentPath(QStringLiteral("Bench")), {sheet, {QStringLiteral("Sheet2"), {}}, {QStringLiteral("Sheet3"), {}}});
    }
};

void BM_LoadDataSheet10000(benchmark::State &state)
{
    // The document is built once, outside the timed loop, so only the load is measured.
    BenchDocument doc(10000);
    RecordingMessageService messages;
    setMessageService(&messages);
    const FieldList fields = benchFields();
    DataGrid grid;
    for (auto _ : state) {
        // The same grid is loaded again on each iteration. 10001 rows means the header plus 10000
        // records.
        const DataSheetLoad load = LoadDataSheet(QStringLiteral("Bench"), 0, fields, grid);
        if (!load.loaded || grid.rowCount() != 10001)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(grid.cell(10000, fieldCount));
    }
    setMessageService(nullptr);
}
BENCHMARK(BM_LoadDataSheet10000)->Unit(benchmark::kMillisecond);

void BM_ReadOdsSheetOnly10000(benchmark::State &state)
{
    BenchDocument doc(10000);
    const QString path = dataDocumentPath(QStringLiteral("Bench"));
    for (auto _ : state) {
        // Reads the same sheet with readOdsSheet only and fills no grid. Comparing it with
        // BM_LoadDataSheet10000 shows what filling the grid adds.
        const OdsSheetRead read = readOdsSheet(path, 0, fieldCount);
        benchmark::DoNotOptimize(read.records.size());
    }
}
BENCHMARK(BM_ReadOdsSheetOnly10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
