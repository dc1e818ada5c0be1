#pragma once
// The data document's file format, OpenDocument Spreadsheet (.ods), written and read by
// our own code (a zip container through libzip, XML through Qt's stream classes).
// Reading is bounded: the content is read as it inflates (never whole in memory; only
// stored or deflated, as the format keeps its parts) and is capped in size, in cells, in
// the depth of its elements, in the length of a sheet's name, in sheets and in the cells
// the records keep, and its markup is looked at before the XML reader gets it, so a
// damaged or hostile file costs a message, never unbounded memory or time.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct OdsReadLimits {
    // Uncompressed size of content.xml that a read accepts.
    std::int64_t maxContentBytes = 64 * 1024 * 1024;
    // Table cells (XML cell elements) that a read looks at, all sheets together.
    std::int64_t maxCellElements = 4'000'000;
    // Records kept below the header row.
    int maxRecords = 10000;
    // Characters one cell keeps; the rest of a longer cell is dropped (and said so).
    // 32767 is the most a cell holds in the common spreadsheet programs, so a document
    // typed in one of them never reaches it, while a few bytes of repeated-space markup
    // can no longer grow one cell to millions of characters that every repaint of the
    // grid would lay out again.
    int maxCellCharacters = 32767;
    // Cells the records keep, all records together (records x columns): a load keeps as
    // many whole records as fit, so a sheet of few fields still loads all its 10000
    // records (up to 100 fields), while a row repeated down the sheet and across thousands
    // of columns no longer expands into a hundred million cells.
    std::int64_t maxRecordCells = 1'000'000;
    // Characters of a sheet's name. The common spreadsheet programs allow a few dozen to a
    // few hundred; a longer name is no name a spreadsheet program wrote, and the document
    // is taken as damaged rather than shown in messages and in the sheet selector.
    int maxSheetNameCharacters = 1024;
    // How deep elements may nest in content.xml. A spreadsheet needs about ten levels
    // (document, body, spreadsheet, table, row groups, row, cell, paragraph, spans);
    // deeper nesting is damage, refused before it costs memory at every level.
    int maxElementDepth = 64;
    // Sheets of one document: as many as the common spreadsheet programs allow.
    int maxSheets = 10000;

    // Markup that no spreadsheet program writes, refused as damage as the content inflates,
    // before the XML reader pays for it: the reader's work on one element grows with the
    // square of its attributes, with the namespace declarations in force for every
    // prefixed name and with the length of the namespace names it compares, and it holds
    // each token whole, however little of it is kept.
    // Bytes of one start tag besides its attribute values (its name, its attributes' names,
    // blanks, quotes and equals signs); those of one end tag. The document element of a
    // document that LibreOffice Calc writes has under 800.
    int maxTagMarkupBytes = 8192;
    // Attributes of one element, namespace declarations aside.
    int maxAttributes = 128;
    // Namespace declarations in force at once. LibreOffice Calc declares 35.
    int maxNamespaceDeclarations = 128;
    // Bytes of one namespace's name (its URI). The XML reader compares the namespace names
    // of two attributes of one local name in full, on every element that has them; the
    // common spreadsheet programs write names of under 80 bytes.
    int maxNamespaceUriBytes = 256;
    // Attributes of one element that share a local name under different prefixes (each
    // two of them cost a comparison of their namespace names). LibreOffice Calc writes two
    // (office:value-type and calcext:value-type).
    int maxAttributesSharingALocalName = 8;
    // Bytes of one token that the XML reader holds whole: a comment, a CDATA section, a
    // processing instruction, or the attribute values of one element together: four
    // times what the longest cell kept (maxCellCharacters) takes written as character
    // references of eight bytes each. A text, and a cell's value held in an attribute,
    // are no such token: the reader gets only their first maxCellCharacters + 1
    // characters, the rest is dropped before it, and the cell is cut as any other.
    std::int64_t maxTokenBytes = 1024 * 1024;
};

struct OdsSheetRead {
    enum Status {
        Ok,
        Missing,        // nothing at the path
        NotZip,         // not a zip container (or a folder)
        NoContent,      // no content.xml in the container
        TooLarge,       // content beyond the size or cell limits
        Damaged,        // unreadable entry or XML that does not parse
        NotSpreadsheet, // a document, but no spreadsheet body
        NoSuchSheet,    // fewer sheets than the index asked for
    };
    Status status = Damaged;
    QString detail;              // technical detail for a message (may be empty)
    QStringList sheetNames;      // every sheet of the document, in order
    bool headerPresent = false;  // the sheet's A1 held text
    QStringList header;          // the sheet's first row (`columns` texts)
    // The sheet's records (rows below its header row, in order, up to maxRecords), each
    // with exactly `columns` texts as the cells show them.
    // Records that repeat one row share its cells.
    std::vector<QStringList> records;
    // Records in unbroken rows below the header (may exceed records.size()).
    std::int64_t recordsInSheet = 0;
    // At least one cell held more than maxCellCharacters and was cut.
    bool cellsCut = false;

    bool ok() const { return status == Ok; }
};

// The most records a read of `columns` columns keeps: limits.maxRecords, or fewer when
// limits.maxRecordCells holds fewer records of that many cells.
int odsRecordCapacity(int columns, const OdsReadLimits &limits = {});

// Reads sheet `sheetIndex` (0-based) of the .ods at `path`. Records are the rows below
// the sheet's first row, down to the first row whose column A is empty; an empty A1
// means no records. Only columns 0 … columns - 1 are read (at least column A), and only
// the first odsRecordCapacity(columns) records are kept; the rest are counted.
OdsSheetRead readOdsSheet(const QString &path, int sheetIndex, int columns, const OdsReadLimits &limits = {});
// The same for the document's content.xml already in memory (size limit applied too).
OdsSheetRead readOdsSheetContent(const QByteArray &contentXml, int sheetIndex, int columns,
                                 const OdsReadLimits &limits = {});

// One sheet to write: its name and its rows of text cells (row 0 first).
struct OdsSheet {
    QString name;
    std::vector<QStringList> rows;
};

// Writes a new spreadsheet of `sheets`, every cell a plain text cell (never a formula)
// and every column formatted as text. Writes to a temporary file beside `path`, flushed
// to the disk, and moves it into place only when nothing exists there (an existing file
// is never replaced); the folder is flushed after the move. On failure no file is left.
enum class OdsWriteStatus { Written, AlreadyExists, Failed };
OdsWriteStatus writeOds(const QString &path, const std::vector<OdsSheet> &sheets, QString *error = nullptr);
// Removes the temporary files a write of `path` left when it was stopped (a kill, a power
// cut), and the folders a stopped try of its name left; `path` itself is never touched.
// Returns how many went.
int removeOdsWriterLeftovers(const QString &path);

// The data document's start: `sheetCount` sheets "Sheet1" … with `header` across row 1.
OdsWriteStatus writeOdsWithHeader(const QString &path, const QStringList &header, int sheetCount = 3,
                                  QString *error = nullptr);

// The content.xml of `sheets` (exposed for tests).
QByteArray odsContentXml(const std::vector<OdsSheet> &sheets);
