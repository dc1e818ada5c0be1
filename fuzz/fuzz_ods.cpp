// A data document (.ods) of any bytes, loaded into the data grid as the load button and
// the sheet selector do: a message of bounded length or a grid within its cell budget, never
// a crash, and memory and time bounded by the limits. An input that is no zip container (the fuzzer rarely keeps one whole) is put
// into one as its content.xml, so the loader's whole road is explored either way.
#include "fuzzsupport.h"
#include "storage/datadocument.h"
#include "storage/datagrid.h"
#include "tests/storage/datadocument_support.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RecordingMessageService &messages = fuzzsupport::environment();
    const QString path = dataDocumentPath(QStringLiteral("fuzz"));
    const QByteArray input = fuzzsupport::bytes(data, size);
    QFile::remove(path);
    if (input.startsWith("PK\x03\x04")) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            return 0;
    } else if (!writeOdsContent(path, input)) {
        return 0;
    }
    // Three fields, and as many as make the cell budget, not the record limit, the bound.
    FieldList fields;
    fields.names = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price")};
    FieldList wide;
    for (int f = 1; f <= 400; ++f)
        wide.names << QStringLiteral("F%1").arg(f);
    const OdsReadLimits limits;
    for (const auto &[numbered, fieldList] : {std::pair{true, &fields}, std::pair{false, &fields}, std::pair{true, &wide}}) {
        messages.clear();
        DataGrid grid;
        const DataSheetLoad load =
            LoadDataSheet(QStringLiteral("fuzz"), numbered ? 0 : 1, *fieldList, grid, {}, limits, numbered);
        fuzzsupport::checkMessages(messages);
        if (load.loaded) {
            if (grid.rowCount() != load.records + 1 || load.records > DataGrid::maxRecords)
                fuzzsupport::broken("the grid does not hold the records loaded");
            if (std::int64_t(load.records) * fieldList->count() > limits.maxRecordCells)
                fuzzsupport::broken("the grid holds more cells than its budget");
            if (load.sheetNames.size() > limits.maxSheets)
                fuzzsupport::broken("more sheets than the limit");
            for (const QString &name : load.sheetNames)
                if (name.size() > limits.maxSheetNameCharacters)
                    fuzzsupport::broken("a sheet name longer than the limit");
            for (int r = 0; r < grid.rowCount(); ++r)
                for (int c = 0; c < grid.columnCount(); ++c)
                    if (grid.cell(r, c).size() > limits.maxCellCharacters)
                        fuzzsupport::broken("a cell longer than the limit");
        }
    }
    return 0;
}
