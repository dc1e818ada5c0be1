// The content.xml of a data document, of any bytes, read as each sheet of it.
#include "fuzzsupport.h"
#include "storage/datadocumentods.h"

// Each input is read three ways: sheet 0 asking for one column and for four, and sheet 1 for
// three. A read that is not ok is skipped, and only a successful read is held to the limits below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::environment();
    const QByteArray content = fuzzsupport::bytes(data, size);
    for (const auto &[sheet, columns] : {std::pair{0, 1}, std::pair{0, 4}, std::pair{1, 3}}) {
        const OdsReadLimits limits;
        const OdsSheetRead read = readOdsSheetContent(content, sheet, columns, limits);
        if (!read.ok())
            continue;
        // Widened to 64 bits so that records times columns cannot overflow before the comparison.
        if (std::int64_t(read.records.size()) * columns > limits.maxRecordCells)
            fuzzsupport::broken("records beyond the cell budget");
        if (read.sheetNames.size() > limits.maxSheets)
            fuzzsupport::broken("more sheets than the limit");
        for (const QString &name : read.sheetNames)
            if (name.size() > limits.maxSheetNameCharacters)
                fuzzsupport::broken("a sheet name longer than the limit");
        // The records returned may not pass the default record limit, and recordsInSheet must
        // count at least as many records as were returned.
        if (read.records.size() > std::size_t(OdsReadLimits{}.maxRecords)
            || read.recordsInSheet < std::int64_t(read.records.size()))
            fuzzsupport::broken("record counts out of step");
        for (const QStringList &record : read.records) {
            if (record.size() != std::max(1, columns))
                fuzzsupport::broken("a record of the wrong width");
            for (const QString &cell : record)
                if (cell.size() > OdsReadLimits{}.maxCellCharacters)
                    fuzzsupport::broken("a cell longer than the limit");
        }
    }
    return 0;
}
