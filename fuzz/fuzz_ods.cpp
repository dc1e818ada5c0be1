// A data document (.ods) of any bytes, loaded into the data grid as the load button does:
// a message or a grid, never a crash, and memory and time bounded by the limits.
#include "fuzzsupport.h"
#include "storage/datadocument.h"
#include "storage/datagrid.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::environment();
    const QString path = dataDocumentPath(QStringLiteral("fuzz"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    FieldList fields;
    fields.names = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price")};
    for (const bool numbered : {true, false}) {
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet(QStringLiteral("fuzz"), numbered ? 0 : 1, fields, grid, {}, {}, numbered);
        if (load.loaded) {
            if (grid.rowCount() != load.records + 1 || load.records > DataGrid::maxRecords)
                fuzzsupport::broken("the grid does not hold the records loaded");
            for (int r = 0; r < grid.rowCount(); ++r)
                for (int c = 0; c < grid.columnCount(); ++c)
                    if (grid.cell(r, c).size() > OdsReadLimits{}.maxCellCharacters)
                        fuzzsupport::broken("a cell longer than the limit");
        }
    }
    return 0;
}
