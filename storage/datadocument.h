#pragma once
// The project's data document: "<documents>/LintavoOpen/Calc/<projectName>.ods", a
// spreadsheet whose first row in sheets 1 to 3 holds the field names and whose rows
// below hold the records the user types in an office suite.
//
// Creating writes the file with our own code; opening hands it to the desktop's
// program for .ods files; loading reads one sheet back into a DataGrid.
#include "storage/datadocumentods.h"
#include "storage/fieldlist.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class DataGrid;

// The document's path, worked out afresh at each use.
QString dataDocumentPath(const QString &projectName);
// The address handed to the desktop: built from the local path, so spaces, '#', '%'
// and accented letters reach the office suite intact.
QUrl dataDocumentUrl(const QString &projectName);


enum class CreateDataDocumentResult {
    Created,        // a new document was written (and handed to the office suite)
    AlreadyExists,  // a file or folder is there: left exactly as it is
    Failed,         // it could not be written; a "Lintavo" message said why
};

// Creates the document when nothing exists at its path: three sheets, the field names
// as plain text across the first row of each. Then opens it for the user to type
// records (when `openAfterCreate`); a missing office suite only costs a message, the
// document stays written and the result is still Created.
// A write failure is shown in a "Lintavo" message, unless `error` is given: then the
// reason (which file, and why) goes there and the caller reports it.
CreateDataDocumentResult CreateDataDocument(const QString &projectName, const FieldList &fields,
                                            bool openAfterCreate = true, QString *error = nullptr);

// Hands a document just created to the office suite for the user to type records; a
// missing office suite, or one that does not start, costs a "Lintavo" message.
void ShowNewDataDocument(const QString &projectName);

// Removes the temporary files that a creation of the project's document left when it was
// stopped (a kill, a power cut). The document itself is never touched. Returns how many went.
int removeDataDocumentLeftovers(const QString &projectName);

// Opens the document in the office suite. Missing document: "The file not exist...!!!!!".
// No office suite: a message that says so. Returns true when it was handed over.
bool OpenDataDocument(const QString &projectName);

// What one load did.
struct DataSheetLoad {
    bool loaded = false;      // false: nothing changed in the grid
    QStringList sheetNames;   // every sheet of the document (valid when loaded)
    int records = 0;          // records now in the grid
    qint64 recordsInSheet = 0; // records the sheet holds (more than `records` when cut)
    bool cellsCut = false;     // cells longer than the limit were loaded cut
};

// Reads sheet `sheetIndex` (0, 1 or 2) of the project's document into `grid`: row 0 the
// field names, rows 1 … R the records (counted down column A; at most 10000, and at most
// as many as fit in OdsReadLimits::maxRecordCells cells of the fields), column c
// the sheet's column c - 1. With `numberRecords` column 0 gets the record numbers "1" …
// "R"; without (a load chosen in the sheet selector) column 0 is not written: rows that
// remain keep what an earlier load left there, new rows are empty. Every failure (document missing,
// not readable, no such sheet, too large) shows one "Lintavo" message and leaves `grid`
// as it was; a sheet holding more records than that loads the first ones and says so,
// and so does a sheet whose cells were cut to OdsReadLimits::maxCellCharacters.
// `progress` (may be empty) hears (value, maximum) while the columns are filled.
using LoadProgress = std::function<void(int value, int maximum)>;
DataSheetLoad LoadDataSheet(const QString &projectName, int sheetIndex, const FieldList &fields, DataGrid &grid,
                            const LoadProgress &progress = {}, const OdsReadLimits &limits = {},
                            bool numberRecords = true);
