/*
 * Builds the data document's path from calcFolder() and the project name, writes a new document
 * through writeOdsWithHeader, hands it to the desktop's spreadsheet program, and reads one sheet
 * of it back into a DataGrid. Every outcome the user should hear of goes through messageService()
 * as one message. Creation checks for an existing file first and opens the document only after a
 * confirmed write. A load builds its grid apart and swaps it in only when the read succeeded, so a
 * failure leaves the caller's grid untouched.
 */
#include "storage/datadocument.h"

#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/messageservice.h"
#include "platform/quotedtext.h"
#include "storage/datagrid.h"

#include <QDir>
#include <QFileInfo>

namespace {


// Shared by OpenDataDocument and the Missing read status, so a missing document reads the same
// whichever path finds it.
const QString fileNotExist = QStringLiteral("The file not exist...!!!!!");

QString noOfficeSuiteMessage(const QString &path)
{
    return QStringLiteral("No program that opens spreadsheets (.ods) is installed, so the data document cannot be "
                          "shown. It is saved at:\n%1\nInstall an office suite to type the records.")
        .arg(QDir::toNativeSeparators(path));
}

// The program check comes first so that a machine without an office suite gets the path where the
// document lies; a launch that fails gets its own message. Neither case is reported back to the
// caller.
void handOver(const QString &path)
{
    DocumentLauncher &launcher = documentLauncher();
    if (!launcher.spreadsheetProgramAvailable()) {
        messageService().info(noOfficeSuiteMessage(path));
        return;
    }
    if (!launcher.openLocalFile(path))
        messageService().info(QStringLiteral("The data document could not be opened in the office suite:\n%1")
                                  .arg(QDir::toNativeSeparators(path)));
}

// Only the sheet number is shown one-based: sheetIndex 2 reads "no sheet 3". Damaged, and any
// status the switch does not return for, end in the damaged message below.
QString readFailureMessage(const OdsSheetRead &read, const QString &path, int sheetIndex)
{
    const QString where = QDir::toNativeSeparators(path);
    switch (read.status) {
    case OdsSheetRead::Missing:
        return fileNotExist;
    case OdsSheetRead::NotZip:
    case OdsSheetRead::NoContent:
    case OdsSheetRead::NotSpreadsheet:
        return QStringLiteral("The data document is not a spreadsheet (.ods) that can be read:\n%1\nNothing was loaded.")
            .arg(where);
    case OdsSheetRead::TooLarge:
        return QStringLiteral("The data document is too large to load:\n%1\nNothing was loaded.").arg(where);
    case OdsSheetRead::NoSuchSheet:
        return QStringLiteral("The data document has no sheet %1 (it has %2).\nNothing was loaded.")
            .arg(sheetIndex + 1)
            .arg(read.sheetNames.size());
    case OdsSheetRead::Damaged:
    case OdsSheetRead::Ok:
        break;
    }
    return QStringLiteral("The data document is damaged and cannot be read:\n%1\nNothing was loaded.").arg(where);
}

} // namespace

QString dataDocumentPath(const QString &projectName)
{
    // Worked out afresh each call, so project "Box" gives "<calcFolder>/Box.ods".
    return calcFolder() + QLatin1Char('/') + projectName + QStringLiteral(".ods");
}

QUrl dataDocumentUrl(const QString &projectName)
{
    return QUrl::fromLocalFile(dataDocumentPath(projectName));
}

CreateDataDocumentResult CreateDataDocument(const QString &projectName, const FieldList &fields, bool openAfterCreate,
                                            QString *errorOut)
{
    const QString path = dataDocumentPath(projectName);
    // An existing document, records and all, is never touched.
    if (QFileInfo::exists(path))
        return CreateDataDocumentResult::AlreadyExists;
    QString error;
    // The writer checks for an existing file again, so a document that appears after the check
    // above is still reported as AlreadyExists and left alone.
    switch (writeOdsWithHeader(path, fields.names, 3, &error)) {
    case OdsWriteStatus::AlreadyExists:
        return CreateDataDocumentResult::AlreadyExists;
    case OdsWriteStatus::Failed:
        // The caller that reports the failure says what failed itself: it gets the reason.
        if (errorOut)
            *errorOut = QStringLiteral("the file \"%1\" could not be written (%2)")
                            .arg(QDir::toNativeSeparators(path), error);
        else
            messageService().info(QStringLiteral("The data document could not be created:\n%1\n%2")
                                      .arg(QDir::toNativeSeparators(path), error));
        return CreateDataDocumentResult::Failed;
    case OdsWriteStatus::Written:
        break;
    }
    // Reached only on Written: a failed or skipped write never launches anything.
    if (openAfterCreate)
        handOver(path);
    return CreateDataDocumentResult::Created;
}

void ShowNewDataDocument(const QString &projectName)
{
    handOver(dataDocumentPath(projectName));
}

int removeDataDocumentLeftovers(const QString &projectName)
{
    return removeOdsWriterLeftovers(dataDocumentPath(projectName));
}

bool OpenDataDocument(const QString &projectName)
{
    const QString path = dataDocumentPath(projectName);
    if (!QFileInfo::exists(path)) {
        messageService().info(fileNotExist);
        return false;
    }
    DocumentLauncher &launcher = documentLauncher();
    if (!launcher.spreadsheetProgramAvailable()) {
        messageService().info(noOfficeSuiteMessage(path));
        return false;
    }
    if (!launcher.openLocalFile(path)) {
        messageService().info(QStringLiteral("The data document could not be opened in the office suite:\n%1")
                                  .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

DataSheetLoad LoadDataSheet(const QString &projectName, int sheetIndex, const FieldList &fields, DataGrid &grid,
                            const LoadProgress &progress, const OdsReadLimits &limits, bool numberRecords)
{
    DataSheetLoad load;
    const QString path = dataDocumentPath(projectName);
    const int n = fields.count();
    // Passing n makes the reader keep only the field columns of each row and size its record limit
    // by them.
    OdsSheetRead read = readOdsSheet(path, sheetIndex, n, limits);
    if (!read.ok()) {
        messageService().info(readFailureMessage(read, path, sheetIndex));
        return load;
    }

    // Built apart and handed over in one step, so a view redraws once.
    const int records = int(read.records.size());
    // One row more for the header and one column more for the record numbers: 2 fields and 5
    // records make a 6 by 3 grid, cell (r, c) taking field c - 1 of record r - 1.
    DataGrid fresh(records + 1, n + 1);
    fresh.setHeader(fields);
    for (int c = 1; c <= n; ++c) {
        // Reported once per filled column as (c, n); after the grid is assigned, (0, n) marks the
        // end.
        if (progress)
            progress(c, n);
        for (int r = 1; r <= records; ++r)
            fresh.setCell(r, c, read.records[size_t(r - 1)].at(c - 1));
    }
    if (numberRecords) {
        fresh.numberRecords();
    } else {
        // Column 0 is left as it was: a cell outside the old grid reads empty.
        for (int r = 1; r <= records; ++r)
            fresh.setCell(r, 0, grid.cell(r, 0));
    }
    grid.assign(std::move(fresh));
    if (progress)
        progress(0, n);

    load.loaded = true;
    load.sheetNames = read.sheetNames;
    load.records = records;
    load.recordsInSheet = read.recordsInSheet;
    load.cellsCut = read.cellsCut;
    // What the grid does not hold of the sheet is said in one message.
    const QString sheetName = quotedExcerpt(read.sheetNames.value(sheetIndex));
    QStringList cut;
    if (read.recordsInSheet > records) {
        QString text = QStringLiteral("The sheet \"%1\" holds %2 records; only the first %3 were loaded.")
                           .arg(sheetName)
                           .arg(read.recordsInSheet)
                           .arg(records);
        // Fewer than the record limit: the cells of so many fields were the bound.
        if (odsRecordCapacity(n, limits) < limits.maxRecords)
            text += QStringLiteral(" The grid holds at most %1 cells, and each record has %2 data fields.")
                        .arg(limits.maxRecordCells)
                        .arg(n);
        cut << text;
    }
    if (read.cellsCut)
        cut << QStringLiteral("Some cells of the sheet \"%1\" hold more than %2 characters; only their first %2 "
                              "characters were loaded.")
                   .arg(sheetName)
                   .arg(limits.maxCellCharacters);
    // Both cuts, when present, join into the single message.
    if (!cut.isEmpty())
        messageService().info(cut.join(u'\n'));
    return load;
}
