/*
 * Tests how a project's data document is created, opened and loaded into a DataGrid, in a
 * temporary home from TempHomeTest, with a RecordingLauncher registered so that opening a document
 * records its path instead of starting a program. The documents come from the code under test
 * (CreateDataDocument, writeOds), from fixture files, or from raw content.xml packed by
 * writeRawZip and writeOdsContent, including the spreadsheetContent forms. Each load test checks
 * one contract: a loaded grid has a header row and a numbering column, while a refused document
 * leaves the caller's grid exactly as previousGrid built it and shows one message. The last test
 * has the installed office suite convert a created document and compares the header it reads back.
 */
#include "storage/datadocument_support.h"
#include "storage/spreadsheetforms.h"
#include "platform/documentsfolders.h"
#include "storage/datadocument.h"
#include "storage/datagrid.h"
#include "storage/durablefile.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <limits>

namespace {

// A FieldList with only its names set; every other member keeps its default, and these tests pass
// nothing else.
FieldList fieldsOf(const QStringList &names)
{
    FieldList f;
    f.names = names;
    return f;
}

// The whole file, or an empty array when it cannot be opened, so a missing file simply compares
// unequal to the bytes a test expects.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names a user could give text and barcode objects, each a trap for a careless writer.
const QStringList trickyNames = {
    QStringLiteral("=SUM(A1:A3)"), QStringLiteral("0012"),      QStringLiteral("1e3"),
    QStringLiteral("12,5"),        QStringLiteral("+34 600"),   QStringLiteral(" leading"),
    QStringLiteral("trailing "),   QStringLiteral("two  gaps"), QStringLiteral("x&<y>\"q\"'"),
    QStringLiteral("Ñandú café €"), QStringLiteral("Barcode(1)"), QStringLiteral("TRUE"),
};

// Fixture for the create and open tests. The launcher member registers itself when constructed and
// unregisters when destroyed, so every test runs with a launcher that only records.
class DataDocumentTest : public TempHomeTest
{
protected:
    // The Calc folder is made before each test so creation writes into a folder that exists; the
    // tests that need it missing or blocked remove it themselves.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        QDir().mkpath(calcFolder());
    }
    // opened collects each path handed over for opening; available and opens set the two answers
    // the launcher gives, and tests flip them to reach the failure messages.
    RecordingLauncher launcher;
};

// The name holds '#', '%' and non-ASCII letters: the path keeps them literally, while the URL must
// percent-encode them to stay a single local file.
TEST_F(DataDocumentTest, PathAndAddressComeFromTheLocalPath)
{
    const QString name = QStringLiteral("My shop #1 100% Ñandú");
    const QString path = dataDocumentPath(name);
    EXPECT_EQ(path, homePath() + "/Documents/LintavoOpen/Calc/My shop #1 100% Ñandú.ods");
    const QUrl url = dataDocumentUrl(name);
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), path);
    const QString encoded = QString::fromLatin1(url.toEncoded());
    EXPECT_TRUE(encoded.contains("%231")) << encoded.toStdString(); // '#' is not a fragment
    // '%' itself is encoded as %25, so the URL does not read it as the start of an escape.
    EXPECT_TRUE(encoded.contains("%25")) << encoded.toStdString();
    EXPECT_FALSE(url.hasFragment());
}

TEST_F(DataDocumentTest, CreateWritesThreeSheetsWithTheNamesAsText)
{
    const QString project = QStringLiteral("Shop #2 50% Olé");
    // All twelve tricky names become the field list; each could be turned by a careless writer
    // into a formula, a number or a trimmed text.
    ASSERT_EQ(CreateDataDocument(project, fieldsOf(trickyNames)), CreateDataDocumentResult::Created);
    const QString path = dataDocumentPath(project);
    ASSERT_TRUE(QFileInfo(path).isFile());
    // All three sheets must carry the same header and no records.
    for (int sheet = 0; sheet < 3; ++sheet) {
        // Asks for as many fields as there are names, so a header that lost or gained a cell fails
        // the comparison.
        const OdsSheetRead read = readOdsSheet(path, sheet, int(trickyNames.size()));
        ASSERT_TRUE(read.ok()) << sheet << " " << read.detail.toStdString();
        EXPECT_EQ(read.sheetNames, (QStringList{"Sheet1", "Sheet2", "Sheet3"}));
        EXPECT_EQ(read.header, trickyNames) << sheet;
        EXPECT_EQ(read.recordsInSheet, 0);
    }
    // Handed to the office suite for the user to type records, without a message.
    EXPECT_EQ(launcher.opened, QStringList{path});
    // With the office suite available, creation hands the document over silently.
    EXPECT_TRUE(messages.entries.isEmpty());

    // The container: "mimetype" first and stored, as readers of the format demand.
    const QByteArray bytes = fileBytes(path);
    // A zip local file header has a 30-byte fixed part followed by the entry name, so "mimetype"
    // at offset 30 makes it the first entry; its 46 data bytes follow at 38 only when it is stored
    // uncompressed with no extra field.
    EXPECT_EQ(bytes.mid(30, 8), "mimetype");
    EXPECT_EQ(bytes.mid(38, 46), "application/vnd.oasis.opendocument.spreadsheet");
    // The formula-like name must appear only as text, never as a formula attribute.
    EXPECT_FALSE(bytes.contains("table:formula"));
}

TEST_F(DataDocumentTest, CreateNeverTouchesAnExistingDocument)
{
    const FieldList fields = fieldsOf({"Code", "Name"});
    ASSERT_EQ(CreateDataDocument("Shop", fields), CreateDataDocumentResult::Created);
    const QString path = dataDocumentPath("Shop");
    // The user typed records meanwhile (stand-in: another document at the same place).
    QFile::remove(path);
    ASSERT_EQ(writeOds(path, numberedSheet(3)), OdsWriteStatus::Written);
    const QByteArray before = fileBytes(path);
    // Cleared so that only an opening by the second create would be seen.
    launcher.opened.clear();

    // Different fields must not replace the document: the answer is AlreadyExists and the bytes
    // stay the same.
    EXPECT_EQ(CreateDataDocument("Shop", fieldsOf({"Other", "Fields", "Now"})), CreateDataDocumentResult::AlreadyExists);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_TRUE(launcher.opened.isEmpty()); // no new window on later saves

    // A folder of that name is left alone too.
    QDir().mkpath(dataDocumentPath("Folder"));
    // A directory at the document's path also counts as existing, and it is not replaced.
    EXPECT_EQ(CreateDataDocument("Folder", fields), CreateDataDocumentResult::AlreadyExists);
    EXPECT_TRUE(QFileInfo(dataDocumentPath("Folder")).isDir());
    // No temporary files are left behind.
    EXPECT_EQ(QDir(calcFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(DataDocumentTest, CreateWithoutOfficeSuiteStillWritesAndSaysSo)
{
    launcher.available = false;
    // The document is still written; only the handover is skipped, and one message takes its
    // place.
    EXPECT_EQ(CreateDataDocument("Shop", fieldsOf({"Code"})), CreateDataDocumentResult::Created);
    EXPECT_TRUE(QFileInfo(dataDocumentPath("Shop")).isFile());
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries.first().title, "Lintavo");
    EXPECT_TRUE(messages.entries.first().text.contains("No program that opens spreadsheets"));
    EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(DataDocumentTest, CreateWithEmptyFieldListAndUnwritableFolder)
{
    // An empty field list still creates a document, which readOdsSheet reads on its third sheet
    // (index 2) with no header row at all.
    EXPECT_EQ(CreateDataDocument("Empty", FieldList{}, false), CreateDataDocumentResult::Created);
    const OdsSheetRead read = readOdsSheet(dataDocumentPath("Empty"), 2, 0);
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.headerPresent);

    // "Calc" is a file: nothing can be written below it; the user is told, nothing crashes.
    QDir(calcFolder()).removeRecursively();
    // Opening for writing makes an empty file at the Calc folder's path, so no document can be
    // written below it.
    QFile blocker(calcFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(CreateDataDocument("Shop", fieldsOf({"Code"})), CreateDataDocumentResult::Failed);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries.first().text.startsWith("The data document could not be created"));

    // A caller that reports failures itself gets the reason instead of a message: which
    // file and why, not a sentence of its own that the caller's would repeat.
    messages.clear();
    QString why;
    // With a place for the reason, the failure text is returned in why and no message is shown.
    EXPECT_EQ(CreateDataDocument("Shop", fieldsOf({"Code"}), true, &why), CreateDataDocumentResult::Failed);
    // The reason names the file in native separators and then gives the cause in parentheses.
    EXPECT_TRUE(why.startsWith("the file \"" + QDir::toNativeSeparators(dataDocumentPath("Shop")) + "\" could not be written ("))
        << why.toStdString();
    EXPECT_FALSE(why.contains("data document")) << why.toStdString();
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(DataDocumentTest, ADocumentTheDiskDidNotConfirmIsNotCreatedAndLeavesNoFile)
{
    // Written beside its place and flushed, moved into place, its folder flushed: a call
    // of these that fails is a document not created, and no file of it stays.
    struct Case {
        // Which step of creation is made to fail.
        FileCall call;
        const char *why;
    };
    // Each step fails with EIO; why holds the step's own words after the file name, and a failed
    // write gives only the system's error text.
    const Case cases[] = {
        {FileCall::Write, "Input/output error"},
        {FileCall::SyncFile, "it could not be flushed to the disk: Input/output error"},
        {FileCall::Rename, "the file cannot be moved into place: Input/output error"},
        {FileCall::SyncFolder, "its folder could not be flushed to the disk: Input/output error"},
    };
    const QString where = QDir::toNativeSeparators(dataDocumentPath("Shop"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QString why;
        // Arms the chosen call to fail with EIO for the create that follows.
        failFileCallForTesting({c.call, 0, EIO});
        EXPECT_EQ(CreateDataDocument("Shop", fieldsOf({"Code"}), true, &why), CreateDataDocumentResult::Failed);
        // Checks the armed call was actually reached, so a case cannot pass because creation
        // failed somewhere else.
        EXPECT_TRUE(fileCallFailedForTesting());
        stopFailingFileCallsForTesting();
        EXPECT_EQ(why, "the file \"" + where + "\" could not be written (" + c.why + ")");
        // No file of any kind, hidden or system ones included, stays in the folder, so the copy
        // written beside the final place was removed too.
        EXPECT_EQ(QDir(calcFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        EXPECT_TRUE(launcher.opened.isEmpty());
    }
    // With failures stopped, the same create succeeds and leaves exactly one file, which reads
    // back.
    EXPECT_EQ(CreateDataDocument("Shop", fieldsOf({"Code"}), false), CreateDataDocumentResult::Created);
    EXPECT_EQ(QDir(calcFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Shop.ods"});
    EXPECT_TRUE(readOdsSheet(dataDocumentPath("Shop"), 0, 1).ok());
}

TEST_F(DataDocumentTest, OpenMissingDocumentAndMissingOfficeSuite)
{
    // A missing document gives false and one message, and nothing is handed to the launcher.
    EXPECT_FALSE(OpenDataDocument("Nothing"));
    EXPECT_EQ(messages.texts(), QStringList{"The file not exist...!!!!!"});
    EXPECT_TRUE(launcher.opened.isEmpty());

    messages.clear();
    // A name with '#' is created and then opened through the launcher by its path.
    ASSERT_EQ(CreateDataDocument("Shop 1#", fieldsOf({"Code"}), false), CreateDataDocumentResult::Created);
    EXPECT_TRUE(OpenDataDocument("Shop 1#"));
    EXPECT_EQ(launcher.opened, QStringList{dataDocumentPath("Shop 1#")});
    EXPECT_TRUE(messages.entries.isEmpty());

    // With no office suite, opening fails with the message about spreadsheet programs.
    launcher.available = false;
    EXPECT_FALSE(OpenDataDocument("Shop 1#"));
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries.first().text.contains("No program that opens spreadsheets"));

    messages.clear();
    launcher.available = true;
    // A suite that is present but fails to open the file gives a different message.
    launcher.opens = false;
    EXPECT_FALSE(OpenDataDocument("Shop 1#"));
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries.first().text.startsWith("The data document could not be opened"));
}

// ------------------------------------------------------------------ loading

class LoadDataSheetTest : public DataDocumentTest
{
protected:
    // A grid as an earlier load left it: a failing load must leave exactly this.
    DataGrid previousGrid()
    {
        // A 3x3 grid with a header and the cell "kept"; it is rebuilt on each call, so two calls
        // give equal grids to compare against.
        DataGrid g(3, 3);
        g.setHeader(fieldsOf({"Code", "Name"}));
        g.setCell(1, 1, "kept");
        g.numberRecords();
        return g;
    }
    // Equal only when both dimensions and every cell match; used to show that a refused load left
    // the caller's grid as it was.
    static bool sameCells(const DataGrid &a, const DataGrid &b)
    {
        if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
            return false;
        for (int r = 0; r < a.rowCount(); ++r)
            for (int c = 0; c < a.columnCount(); ++c)
                if (a.cell(r, c) != b.cell(r, c))
                    return false;
        return true;
    }
};

TEST_F(LoadDataSheetTest, ReadsASheetThatTheOfficeSuiteWrote)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(LINTAVO_FIXTURES "/datadocument-calc-written.ods"), dataDocumentPath("Fixture")));
    const FieldList fields = fieldsOf({"F-Code", "F-Name", "F-Price", "F-Note"});
    DataGrid grid;
    // Loads sheet 0 of the fixture for four fields.
    const DataSheetLoad load = LoadDataSheet("Fixture", 0, fields, grid);
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(messages.entries.isEmpty());
    // sheetNames lists every sheet of the document, not only the one loaded.
    EXPECT_EQ(load.sheetNames, (QStringList{"Products", "Second sheet", "Empty A1", "Fourth"}));

    // Records end at the first empty cell in column A (row 8), whatever follows.
    const std::vector<QStringList> expected = {
        {"", "F-Code", "F-Name", "F-Price", "F-Note"}, // the field names, never the sheet's own header
        {"1", "000123", "Café \"Olé\" Ñandú", "1.50", "=not a formula"},
        {"2", "000124", " two  spaces  ", "2", ""},
        {"3", "X1", "Same", "3", "rep"},
        {"4", "X1", "Same", "3", "rep"},
        {"5", "X1", "Same", "3", "rep"},
        {"6", "7", "", "it's", "line one\nline two"}, // the comment is not part of the text
    };
    // Seven rows, the header row and six records; five columns, the record number in column 0 and
    // the four fields.
    ASSERT_EQ(grid.rowCount(), int(expected.size()));
    ASSERT_EQ(grid.columnCount(), 5);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.cell(r, c), expected[size_t(r)].at(c)) << "cell " << r << "," << c;

    // The second sheet: more columns than fields (not read), a merged cell, a short row.
    DataGrid second;
    // Three fields give four columns; the sheet's extra columns are dropped.
    ASSERT_TRUE(LoadDataSheet("Fixture", 1, fieldsOf({"a", "b", "c"}), second).loaded);
    ASSERT_EQ(second.rowCount(), 3);
    ASSERT_EQ(second.columnCount(), 4);
    EXPECT_EQ(second.cell(1, 3), "s2-c");
    EXPECT_EQ(second.cell(2, 1), "s2-e");
    EXPECT_EQ(second.cell(2, 2), "merged");
    EXPECT_EQ(second.cell(2, 3), ""); // covered by the merge

    // Loading the same sheet again gives the same grid.
    DataGrid again;
    // A second load of the same sheet must produce the same cells.
    ASSERT_TRUE(LoadDataSheet("Fixture", 0, fields, again).loaded);
    EXPECT_TRUE(sameCells(grid, again));
}

TEST_F(LoadDataSheetTest, EmptyFirstCellKeepsTheHeaderRow)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(LINTAVO_FIXTURES "/datadocument-calc-written.ods"), dataDocumentPath("Fixture")));
    DataGrid grid = previousGrid();
    // Sheet index 2 is the fixture's sheet whose first cell is empty.
    const DataSheetLoad load = LoadDataSheet("Fixture", 2, fieldsOf({"Code", "Name"}), grid);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(load.records, 0);
    // The previous 3x3 grid is replaced by the header row alone: one numbering column plus the two
    // fields.
    ASSERT_EQ(grid.rowCount(), 1);
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.cell(0, 1), "Code");
    EXPECT_EQ(grid.cell(0, 2), "Name");
}

TEST_F(LoadDataSheetTest, RecordLimit)
{
    struct Case {
        int records;
        int expectedRows;
        int messages;
    };
    // 9999 and 10000 records load whole with no message; 10001 keeps 10000 and says so once, while
    // recordsInSheet still reports all 10001.
    for (const Case c : {Case{9999, 10000, 0}, Case{10000, 10001, 0}, Case{10001, 10001, 1}}) {
        messages.clear();
        const QString name = QStringLiteral("Limit%1").arg(c.records);
        ASSERT_EQ(writeOds(dataDocumentPath(name), numberedSheet(c.records)), OdsWriteStatus::Written);
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet(name, 0, fieldsOf({"Code", "Name"}), grid);
        ASSERT_TRUE(load.loaded) << c.records;
        EXPECT_EQ(grid.rowCount(), c.expectedRows) << c.records;
        EXPECT_EQ(load.recordsInSheet, c.records);
        // The last row kept is numbered by its own index and holds record r<last>, so no row was
        // skipped or shifted on the way.
        const int last = c.expectedRows - 1;
        EXPECT_EQ(grid.cell(last, 0), QString::number(last));
        EXPECT_EQ(grid.cell(last, 1), QStringLiteral("r%1").arg(last));
        EXPECT_EQ(grid.cell(last, 2), QStringLiteral("v%1").arg(last));
        ASSERT_EQ(messages.entries.size(), c.messages) << c.records;
        if (c.messages)
            EXPECT_EQ(messages.entries.first().text,
                      "The sheet \"Data\" holds 10001 records; only the first 10000 were loaded.");
    }
}

TEST_F(LoadDataSheetTest, RepeatedRowsAreCountedWithoutBeingBuilt)
{
    // One record row repeated a billion times: 10000 kept, the rest only counted.
    const QByteArray tables = QByteArrayLiteral(
        "<table:table table:name=\"Huge\"><table:table-column/>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>H</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1000000000\">"
        "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"string\"><text:p>same</text:p></table:table-cell>"
        "</table:table-row></table:table>");
    // The header cell "H" and a row of 16384 repeated cells repeated 1000000000 times, written raw
    // into a zip.
    ASSERT_TRUE(writeOdsContent(dataDocumentPath("Huge"), contentAround(tables)));
    DataGrid grid;
    const DataSheetLoad load = LoadDataSheet("Huge", 0, fieldsOf({"A", "B"}), grid);
    ASSERT_TRUE(load.loaded);
    // 10001 rows: the header plus 10000 records, with only the two field columns filled.
    EXPECT_EQ(grid.rowCount(), 10001);
    EXPECT_EQ(grid.cell(10000, 2), "same");
    EXPECT_EQ(load.recordsInSheet, 1000000000);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries.first().text.contains("1000000000 records"));
}

TEST_F(LoadDataSheetTest, NoSuchSheetChangesNothing)
{
    ASSERT_EQ(writeOds(dataDocumentPath("One"), numberedSheet(2)), OdsWriteStatus::Written);
    DataGrid grid = previousGrid();
    // Sheet index 1 of a one-sheet document; the message counts sheets from 1, so it names sheet
    // 2.
    const DataSheetLoad load = LoadDataSheet("One", 1, fieldsOf({"Code", "Name"}), grid);
    EXPECT_FALSE(load.loaded);
    EXPECT_TRUE(sameCells(grid, previousGrid()));
    EXPECT_EQ(messages.texts(), QStringList{"The data document has no sheet 2 (it has 1).\nNothing was loaded."});
}

TEST_F(LoadDataSheetTest, MissingDocument)
{
    DataGrid grid = previousGrid();
    EXPECT_FALSE(LoadDataSheet("Nothing", 0, fieldsOf({"Code"}), grid).loaded);
    EXPECT_EQ(messages.texts(), QStringList{"The file not exist...!!!!!"});
    EXPECT_TRUE(sameCells(grid, previousGrid()));
}

TEST_F(LoadDataSheetTest, DamagedDocumentsCostOneMessageAndChangeNothing)
{
    // A valid sheet of a header and one record, the base that several cases below damage.
    const QByteArray oneRecord = contentAround(QByteArrayLiteral(
        "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell><text:p>r</text:p></table:table-cell></table:table-row></table:table>"));
    struct Case {
        const char *name;
        std::function<bool(const QString &)> make;
        const char *messageStart;
    };
    // Each case builds a document at the project's path and names the start of the one message it
    // must cause; "bad XML" drops the last 40 bytes of the content and ends it inside an unclosed
    // tag.
    const Case cases[] = {
        {"not a zip",
         [](const QString &p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write("Code;Name\n1;2\n") > 0;
         },
         "The data document is not a spreadsheet"},
        {"empty file",
         [](const QString &p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly);
         },
         "The data document is not a spreadsheet"},
        {"a folder", [](const QString &p) { return QDir().mkpath(p); }, "The data document is not a spreadsheet"},
        {"no content.xml",
         [](const QString &p) { return writeRawZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}); },
         "The data document is not a spreadsheet"},
        {"a text document",
         [](const QString &p) {
             // A well-formed document whose body holds a text element instead of a spreadsheet.
             return writeOdsContent(p, QByteArrayLiteral("<?xml version=\"1.0\"?><office:document-content "
                                                          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                                                          "<office:body><office:text/></office:body></office:document-content>"));
         },
         "The data document is not a spreadsheet"},
        {"bad XML",
         [&](const QString &p) { return writeOdsContent(p, oneRecord.left(oneRecord.size() - 40) + "<broken"); },
         "The data document is damaged"},
        {"truncated zip",
         [&](const QString &p) {
             // Half the zip is kept, which cuts off its central directory, since that is stored at
             // the end of the file.
             if (!writeOdsContent(p, oneRecord))
                 return false;
             QFile f(p);
             return f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2);
         },
         "The data document is not a spreadsheet"},
        {"a wrong checksum",
         [&](const QString &p) {
             // The content reads whole as XML; only the checksum that the zip's directory
             // keeps for it, checked when its last byte has come out, says it is damaged.
             if (!writeOdsContent(p, oneRecord))
                 return false;
             QFile f(p);
             if (!f.open(QIODevice::ReadWrite))
                 return false;
             QByteArray zip = f.readAll();
             // The signature of a central directory entry; its fixed part is 46 bytes, so the
             // entry's name begins at at + 46.
             const QByteArray directoryEntry("PK\x01\x02", 4);
             // Visits every central directory entry; only the one named content.xml gets byte 16
             // changed by XOR, and that byte is the first of its stored CRC-32, while the local
             // header and data stay as written.
             for (qsizetype at = zip.indexOf(directoryEntry); at >= 0; at = zip.indexOf(directoryEntry, at + 4))
                 if (zip.mid(at + 46, 11) == "content.xml")
                     zip[at + 16] = char(zip[at + 16] ^ 0x5A); // the stored CRC-32
             // Written back over the file from its start; the size is unchanged, so nothing is
             // truncated.
             return f.seek(0) && f.write(zip) == zip.size();
         },
         "The data document is damaged"},
        {"zip bomb",
         [&](const QString &p) {
             // 80 MB of blanks inside one element: a few hundred KB on disk.
             QByteArray content = oneRecord;
             // 80 * 1024 * 1024 spaces go in before the body; they compress to very little, so it
             // is the unpacked size that must be refused.
             content.insert(content.indexOf("<office:body>"), QByteArray(80 * 1024 * 1024, ' '));
             return writeOdsContent(p, content);
         },
         "The data document is too large"},
        {"entity bomb",
         [&](const QString &p) {
             // a0 is 16 characters, and each of a1 to a11 repeats the level below 8 times, so a11
             // stands for 16 × 8^11 = 137,438,953,472 characters.
             QByteArray dtd = "<!DOCTYPE office:document-content [<!ENTITY a0 \"xxxxxxxxxxxxxxxx\">";
             for (int i = 1; i < 12; ++i)
                 dtd += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">").arg(i).arg(i - 1).toLatin1();
             dtd += "]>";
             QByteArray content = oneRecord;
             content.insert(content.indexOf("<office:document-content"), dtd);
             // The huge entity is referenced once, inside the record's cell.
             content.replace("<text:p>r</text:p>", "<text:p>r&a11;</text:p>");
             return writeOdsContent(p, content);
         },
         "The data document is damaged"},
        {"space bomb",
         [&](const QString &p) {
             // One cell stops at its own limit; 3000 full cells of spaces pass the text
             // that the whole document may expand to.
             QByteArray rows;
             // 3000 rows, each one cell asking for 2000000000 spaces; cut to 32767 each, they
             // still come to about 98 million characters together.
             for (int i = 0; i < 3000; ++i)
                 rows += "<table:table-row><table:table-cell><text:p>r<text:s text:c=\"2000000000\"/>"
                         "</text:p></table:table-cell></table:table-row>";
             QByteArray content = oneRecord;
             content.replace("</table:table>", rows + "</table:table>");
             return writeOdsContent(p, content);
         },
         "The data document is too large"},
    };
    // Every case loads into a fresh previousGrid and must fail in the same way.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A project per case, so a file left by one case never meets the next.
        const QString project = QStringLiteral("Damaged %1").arg(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.make(dataDocumentPath(project)));
        DataGrid grid = previousGrid();
        const DataSheetLoad load = LoadDataSheet(project, 0, fieldsOf({"Code", "Name"}), grid);
        EXPECT_FALSE(load.loaded);
        // The refused load must leave the grid exactly as previousGrid built it.
        EXPECT_TRUE(sameCells(grid, previousGrid()));
        // One message, with the program's title, whose text starts as the case names.
        ASSERT_EQ(messages.entries.size(), 1);
        EXPECT_EQ(messages.entries.first().title, "Lintavo");
        EXPECT_TRUE(messages.entries.first().text.startsWith(QLatin1String(c.messageStart)))
            << messages.entries.first().text.toStdString();
    }
}

TEST_F(LoadDataSheetTest, TheContentIsReadStoredOrDeflatedAndInNoOtherMethod)
{
    // A document holds its parts stored or deflated. Content compressed otherwise (bzip2
    // unpacks a few kilobytes into 64 MB of markup, and slowly) is no document an office
    // suite wrote: it is refused as damaged before a byte of it is unpacked.
    const QByteArray content = contentAround(
        "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell>"
        "</table:table-row><table:table-row><table:table-cell><text:p>r</text:p></table:table-cell></table:table-row>"
        "</table:table>");
    struct Case {
        const char *name;
        zip_int32_t method;
        bool loads;
    };
    // Only stored and deflated content may load; each other method must be refused.
    const Case cases[] = {
        {"stored", ZIP_CM_STORE, true},
        {"deflated", ZIP_CM_DEFLATE, true},
        {"bzip2", ZIP_CM_BZIP2, false},
        {"xz", ZIP_CM_XZ, false},
        {"LZMA", ZIP_CM_LZMA, false},
    };
    // The exact text of the refusal, with the document's path in native separators.
    const QString damaged = QStringLiteral("The data document is damaged and cannot be read:\n%1\nNothing was loaded.")
                                .arg(QDir::toNativeSeparators(dataDocumentPath("Method")));
    int refused = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!zip_compression_method_supported(c.method, 1))
            continue; // this libzip cannot write it
        messages.clear();
        // Removed first so each case writes a fresh file.
        QFile::remove(dataDocumentPath("Method"));
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Method"), content, c.method));
        DataGrid grid = previousGrid();
        const DataSheetLoad load = LoadDataSheet("Method", 0, fieldsOf({"A"}), grid);
        ASSERT_EQ(load.loaded, c.loads);
        if (c.loads) {
            // Row 1, column 1 is the record's only field, "r".
            EXPECT_EQ(grid.cell(1, 1), "r");
            EXPECT_TRUE(messages.entries.isEmpty());
        } else {
            // Counts the methods actually written and refused.
            ++refused;
            EXPECT_TRUE(sameCells(grid, previousGrid()));
            EXPECT_EQ(messages.texts(), QStringList{damaged});
        }
    }
    EXPECT_GE(refused, 1); // bzip2 at least is always there
}

TEST_F(LoadDataSheetTest, CellLimitStopsAHugeSheet)
{
    // 500 records and a header, two cells each, make at least 1002 cell elements.
    ASSERT_EQ(writeOds(dataDocumentPath("Cells"), numberedSheet(500)), OdsWriteStatus::Written);
    OdsReadLimits limits;
    limits.maxCellElements = 600;
    DataGrid grid = previousGrid();
    // The limits are the sixth argument; the fifth keeps its default. With 600 cell elements
    // allowed, the load is refused as too large.
    EXPECT_FALSE(LoadDataSheet("Cells", 0, fieldsOf({"Code", "Name"}), grid, {}, limits).loaded);
    EXPECT_TRUE(sameCells(grid, previousGrid()));
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries.first().text.startsWith("The data document is too large"));
}

// ------------------------------------------------------------------ hostile documents

QString hostileFixture(const char *name)
{
    // The path of a file in the hostile folder below the fixtures.
    return QStringLiteral(LINTAVO_FIXTURES "/hostile/") + QLatin1String(name);
}

// The bytes of a hostile fixture, or empty when it cannot be read.
QByteArray hostileBytes(const char *name)
{
    return fileBytes(hostileFixture(name));
}

TEST_F(LoadDataSheetTest, ColumnRepeatsNearTheTopOfTheRangeStayInTheRow)
{
    // Two cells repeated 2^63 - 1 times: the column count saturates instead of wrapping
    // to a negative column that was then written outside the row.
    ASSERT_TRUE(QFile::copy(hostileFixture("ods/column-repeat-wraps.ods"), dataDocumentPath("Columns")));
    // Field lists of one, two and five names, so the repeat is cut against different widths.
    for (const QStringList &names : {QStringList{"A"}, QStringList{"A", "B"}, QStringList{"A", "B", "C", "D", "E"}}) {
        for (const bool numbered : {true, false}) { // the load button and the sheet selector
            messages.clear();
            DataGrid grid;
            // The seventh argument chooses between the two callers named in the comment above.
            const DataSheetLoad load = LoadDataSheet("Columns", 0, fieldsOf(names), grid, {}, {}, numbered);
            ASSERT_TRUE(load.loaded);
            EXPECT_EQ(load.records, 0); // the header row is the only row
            EXPECT_EQ(grid.rowCount(), 1);
            EXPECT_TRUE(messages.entries.isEmpty());
        }
        // Reads the same content.xml directly, without a zip.
        const OdsSheetRead read =
            readOdsSheetContent(hostileBytes("ods_content/column-repeat-wraps.xml"), 0, int(names.size()));
        ASSERT_TRUE(read.ok());
        // names.size() empty strings with only the first set to "A", so each field after the first
        // must read empty.
        QStringList header(names.size());
        header[0] = "A"; // "boom" lies beyond any column there can be
        EXPECT_EQ(read.header, header);
    }
}

TEST_F(LoadDataSheetTest, RowRepeatsThatOverflowTheCountStillSayTheSheetWasCut)
{
    // Two record rows repeated 2^63 - 1 times each: the sum saturates instead of wrapping
    // below 10000, so the "only the first" message is shown.
    ASSERT_TRUE(QFile::copy(hostileFixture("ods/row-repeat-sum-wraps.ods"), dataDocumentPath("Rows")));
    DataGrid grid;
    const DataSheetLoad load = LoadDataSheet("Rows", 0, fieldsOf({"A"}), grid);
    ASSERT_TRUE(load.loaded);
    // Records stop at the 10000 kept, and the last of them holds "x".
    EXPECT_EQ(load.records, 10000);
    EXPECT_EQ(grid.cell(10000, 1), "x");
    // The total reported stays above 10000, so the "only the first" message is given.
    EXPECT_GT(load.recordsInSheet, 10000);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries.first().text.contains("only the first 10000 were loaded"))
        << messages.entries.first().text.toStdString();

    // The sum of both repeats is held at the largest int64 value.
    const OdsSheetRead read = readOdsSheetContent(hostileBytes("ods_content/row-repeat-sum-wraps.xml"), 0, 1);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.recordsInSheet, std::numeric_limits<std::int64_t>::max());
}

TEST_F(LoadDataSheetTest, ALongCellIsCutToItsLimitAndSaysSo)
{
    // 479 bytes on disk that asked for one cell of 30 million spaces; and a cell whose
    // plain text is longer than the limit.
    ASSERT_TRUE(QFile::copy(hostileFixture("limits/one-cell-30-million-spaces.ods"), dataDocumentPath("Spaces")));
    // 40000 letters, above the cell limit.
    const QByteArray longText(40000, 'z');
    ASSERT_TRUE(writeOdsContent(dataDocumentPath("Text"),
                                contentAround("<table:table table:name=\"Sheet1\"><table:table-row><table:table-cell>"
                                              "<text:p>A</text:p></table:table-cell></table:table-row>"
                                              "<table:table-row><table:table-cell><text:p>"
                                              + longText + "</text:p></table:table-cell></table:table-row></table:table>")));
    // The same limit the message below gives as 32767.
    const int limit = OdsReadLimits{}.maxCellCharacters;
    for (const char *project : {"Spaces", "Text"}) {
        messages.clear();
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet(project, 0, fieldsOf({"A"}), grid);
        ASSERT_TRUE(load.loaded) << project;
        EXPECT_TRUE(load.cellsCut);
        const QString cell = grid.cell(1, 1);
        EXPECT_EQ(cell.size(), limit) << project;
        // The fixture's cell starts "x" followed by spaces; the written one starts with letters.
        EXPECT_TRUE(cell.startsWith(project == QLatin1String("Spaces") ? "x  " : "zzz"));
        ASSERT_EQ(messages.entries.size(), 1);
        // Both documents name their sheet Sheet1, so they give the same message.
        EXPECT_EQ(messages.entries.first().text,
                  QStringLiteral("Some cells of the sheet \"Sheet1\" hold more than 32767 characters; only their "
                                 "first 32767 characters were loaded."));
    }
}

TEST_F(LoadDataSheetTest, ACellOfTheLimitLoadsWholeAndOneMoreIsCut)
{
    // The boundary of the cell limit, for plain text and for a run of spaces.
    struct Case {
        QByteArray paragraph;
        int length; // what the cell holds
        bool cut;
    };
    const QByteArray spaces = "x<text:s text:c=\"%1\"/>";
    // 32766 and 32767 letters fit; 32768 loses one. "x" plus 32766 counted spaces is exactly 32767
    // characters; plus 32767 it is 32768 and is cut.
    const Case cases[] = {
        {QByteArray(32766, 'z'), 32766, false},
        {QByteArray(32767, 'z'), 32767, false},
        {QByteArray(32768, 'z'), 32767, true},
        {QString::fromLatin1(spaces).arg(32766).toLatin1(), 32767, false},
        {QString::fromLatin1(spaces).arg(32767).toLatin1(), 32767, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paragraph.left(40).toStdString());
        messages.clear();
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Edge"),
                                    contentAround("<table:table table:name=\"Sheet1\"><table:table-row><table:table-cell>"
                                                  "<text:p>A</text:p></table:table-cell></table:table-row>"
                                                  "<table:table-row><table:table-cell><text:p>"
                                                  + c.paragraph + "</text:p></table:table-cell></table:table-row></table:table>")));
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet("Edge", 0, fieldsOf({"A"}), grid);
        ASSERT_TRUE(load.loaded);
        EXPECT_EQ(grid.cell(1, 1).size(), c.length);
        EXPECT_EQ(load.cellsCut, c.cut);
        EXPECT_EQ(messages.entries.size(), c.cut ? 1 : 0);
    }

    // A long cell in a row past the records kept is not loaded: the message says the sheet
    // was cut, not that a cell was.
    ASSERT_TRUE(writeOdsContent(dataDocumentPath("Past"),
                                contentAround("<table:table table:name=\"Sheet1\"><table:table-row><table:table-cell>"
                                              "<text:p>A</text:p></table:table-cell></table:table-row>"
                                              "<table:table-row><table:table-cell><text:p>kept</text:p></table:table-cell>"
                                              "</table:table-row><table:table-row><table:table-cell><text:p>"
                                              + QByteArray(40000, 'z') + "</text:p></table:table-cell></table:table-row>"
                                              "</table:table>")));
    // Only one record is kept, so the second record, which holds the long cell, is never loaded.
    OdsReadLimits oneRecord;
    oneRecord.maxRecords = 1;
    messages.clear();
    DataGrid grid;
    const DataSheetLoad load = LoadDataSheet("Past", 0, fieldsOf({"A"}), grid, {}, oneRecord);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(grid.cell(1, 1), "kept");
    // That skipped cell does not count as cut; only the sheet is reported as cut.
    EXPECT_FALSE(load.cellsCut);
    EXPECT_EQ(messages.texts(), QStringList{"The sheet \"Sheet1\" holds 2 records; only the first 1 were loaded."});
}

TEST_F(LoadDataSheetTest, ALongCellIsCutBetweenWholeCharacters)
{
    // A character written as two UTF-16 units (an emoji) where the cut falls goes whole:
    // the cell never ends on half of one, in its text, in its value held in an attribute,
    // or where the two halves came in two pieces of text (a reference between them).
    const int limit = OdsReadLimits{}.maxCellCharacters;
    const QByteArray head = "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p>"
                            "</table:table-cell></table:table-row><table:table-row>";
    const QByteArray tail = "</table:table-row></table:table>";
    auto paragraph = [&](const QByteArray &text) {
        return contentAround(head + "<table:table-cell><text:p>" + text + "</text:p></table:table-cell>" + tail);
    };
    // The emoji is 4 bytes in UTF-8 and two UTF-16 units in a QString.
    const QByteArray emoji = "😀";
    const QString emojiText = QStringLiteral("😀");
    struct Case {
        const char *name;
        QByteArray content;
        QString cell;
    };
    // With a limit of 32767 units: 32766 letters leave one unit, too few for the pair, so it and
    // all after it go; 32765 letters plus the pair end at exactly 32767; 20000 pairs keep 16383
    // (32766 units); a letter first gives 1 + 32766; "&amp;" counts one unit like a letter. The
    // attribute case cuts the same way, and nothing of a second paragraph follows the cut.
    const Case cases[] = {
        {"the 32767th unit is the first half of a pair", paragraph(QByteArray(limit - 1, 'z') + emoji + "tail"),
         QString(limit - 1, u'z')},
        {"the 32768th unit is the first half of a pair", paragraph(QByteArray(limit, 'z') + emoji + "tail"),
         QString(limit, u'z')},
        {"the 32766th unit is the first half of a pair", paragraph(QByteArray(limit - 2, 'z') + emoji + "tail"),
         QString(limit - 2, u'z') + emojiText},
        {"pairs all along", paragraph(emoji.repeated(20'000)), emojiText.repeated(limit / 2)},
        {"pairs all along, after a letter", paragraph("a" + emoji.repeated(20'000)), "a" + emojiText.repeated(limit / 2)},
        {"pairs written as references", paragraph(QByteArray("&#x1F600;").repeated(20'000)), emojiText.repeated(limit / 2)},
        {"pairs after a reference", paragraph("&amp;" + QByteArray(limit - 2, 'z') + emoji + "tail"),
         "&" + QString(limit - 2, u'z')},
        {"pairs in a cell's value held in an attribute",
         contentAround(head + "<table:table-cell office:value-type=\"string\" office:string-value=\""
                       + QByteArray(limit - 1, 'z') + emoji + "tail\"/>" + tail),
         QString(limit - 1, u'z')},
        {"a second paragraph after the cut", paragraph(QByteArray(limit - 1, 'z') + emoji + "</text:p><text:p>x"),
         QString(limit - 1, u'z')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QFile::remove(dataDocumentPath("Pairs"));
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Pairs"), c.content));
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet("Pairs", 0, fieldsOf({"A"}), grid);
        ASSERT_TRUE(load.loaded);
        EXPECT_TRUE(load.cellsCut);
        const QString cell = grid.cell(1, 1);
        // On failure it prints the length and the last unit in hex, showing whether a lone half of
        // a pair was left.
        EXPECT_TRUE(cell == c.cell) << cell.size() << " units, the last " << std::hex
                                 << (cell.isEmpty() ? 0 : int(cell.back().unicode()));
        EXPECT_EQ(messages.texts(), QStringList{"Some cells of the sheet \"S\" hold more than 32767 characters; only "
                                                "their first 32767 characters were loaded."});
    }
}

TEST_F(LoadDataSheetTest, ALongCellWrittenByASpreadsheetProgramIsCutNotRefused)
{
    // One cell of over a megabyte, as three spreadsheet programs write it, between two
    // records: the document loads, the cell keeps its first 32767 characters and a message
    // says so, where the document was refused as damaged.
    auto repeatedTo = [](const QString &piece, qsizetype length) {
        // Repeats the piece enough times and cuts to length; e.g. "abcdefghij" to 1100000 gives
        // 110001 copies cut to exactly 1100000 characters.
        return piece.repeated(length / piece.size() + 1).left(length);
    };
    const int limit = OdsReadLimits{}.maxCellCharacters;
    struct Text {
        const char *name;
        QString text;
        QString kept; // what the cell keeps
    };
    // What a cell keeps is the text's first `limit` units.
    auto text = [&](const char *name, const QString &text) { return Text{name, text, text.left(limit)}; };
    // 349526 CJK characters at 3 UTF-8 bytes each are 1048578 bytes, just over 1 MiB; the
    // all-pairs case keeps 16383 pairs, 32766 units.
    const Text texts[] = {
        text("1 100 000 letters", repeatedTo(QStringLiteral("abcdefghij"), 1'100'000)),
        text("349 526 CJK characters (over 1 MiB in UTF-8)", repeatedTo(QStringLiteral("漢字"), 349'526)),
        text("markup characters", repeatedTo(QStringLiteral("Tom & Jerry <3 \"q\" 'a' > "), 1'100'000)),
        text("characters beyond 16 bits", repeatedTo(QStringLiteral("😀ab"), 1'100'000)),
        // Two UTF-16 units each: the 32767th unit is the first half of one, which goes whole.
        {"characters of two units all along", QStringLiteral("😀").repeated(550'000), QStringLiteral("😀").repeated(16383)},
        text("lines, runs of spaces and tabs", repeatedTo(QStringLiteral("a line  with\ttabs   and spaces\n"), 1'100'000)),
    };
    // Every text in each of the three writer forms, between a record "r1" before it and a record
    // "r2" after it.
    for (const SpreadsheetWriter writer : {SpreadsheetWriter::LibreOffice, SpreadsheetWriter::Gnumeric, SpreadsheetWriter::Pandas}) {
        for (const Text &t : texts) {
            SCOPED_TRACE(std::string(spreadsheetWriterName(writer)) + ", " + t.name);
            messages.clear();
            const std::vector<QStringList> rows = {{"Code", "Name"}, {"r1", t.text}, {"r2", "after"}};
            QFile::remove(dataDocumentPath("Long"));
            ASSERT_TRUE(writeOdsContent(dataDocumentPath("Long"), spreadsheetContent(writer, "long", rows)));
            // The grid starts as previousGrid and must be wholly replaced by the load.
            DataGrid grid = previousGrid();
            const DataSheetLoad load = LoadDataSheet("Long", 0, fieldsOf({"Code", "Name"}), grid);
            EXPECT_TRUE(load.loaded);
            // Skips the checks that follow, so one failed load gives one failure instead of a run
            // of them.
            if (!load.loaded)
                continue;
            EXPECT_EQ(load.records, 2);
            EXPECT_TRUE(load.cellsCut);
            EXPECT_EQ(grid.cell(1, 1), "r1");
            // Compared with EXPECT_TRUE so that a failure prints only the size, not a cell of
            // megabytes.
            EXPECT_TRUE(grid.cell(1, 2) == t.kept) << grid.cell(1, 2).size();
            EXPECT_EQ(grid.cell(2, 1), "r2");
            EXPECT_EQ(grid.cell(2, 2), "after");
            EXPECT_EQ(messages.texts(), QStringList{"Some cells of the sheet \"long\" hold more than 32767 characters; "
                                                    "only their first 32767 characters were loaded."});
        }
    }
}

TEST_F(LoadDataSheetTest, ALongTextIsCutBetweenTwoCharacters)
{
    // A text much longer than a cell keeps reaches the XML reader cut after a few more
    // characters than a cell keeps, never inside a character, a reference or a line end,
    // whatever bytes stand at that place; the cell shows its first 32767 characters and is
    // said to be cut.
    const int limit = OdsReadLimits{}.maxCellCharacters;
    const QByteArray head = "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p>"
                            "</table:table-cell></table:table-row><table:table-row>";
    const QByteArray tail = "</table:table-row><table:table-row><table:table-cell><text:p>next</text:p>"
                            "</table:table-cell></table:table-row></table:table>";
    auto paragraph = [&](const QByteArray &text) {
        return contentAround(head + "<table:table-cell><text:p>" + text + "</text:p></table:table-cell>" + tail);
    };
    const QByteArray atTheCut(limit, 'a'); // the characters before the place of the cut
    const QByteArray more(1'100'000, 'b');
    struct Case {
        const char *name;
        QByteArray content;
        QString cell;
    };
    // "&lt;&#38;&#x6F22;" is three characters per repeat, "<&漢"; limit / 3 + 1 = 10923 copies make
    // 32769 characters, cut to 32767. "ab\r\n" reads as "ab\n" by XML line-end handling. The span
    // case keeps "short " (6) and 32761 b's; the attribute-only case keeps 32767 b's.
    const Case cases[] = {
        {"a reference where the cut falls", paragraph(atTheCut + "&amp;" + more), QString(limit, u'a')},
        {"a character reference where the cut falls", paragraph(atTheCut + "&#x1F600;" + more), QString(limit, u'a')},
        {"references all along", paragraph(QByteArray("&lt;&#38;&#x6F22;").repeated(400'000)),
         QStringLiteral("<&漢").repeated(limit / 3 + 1).left(limit)},
        {"a 4-byte character where the cut falls", paragraph(atTheCut + "😀" + more), QString(limit, u'a')},
        {"3-byte characters all along", paragraph(QByteArray("漢").repeated(400'000)), QString(limit, u'漢')},
        {"line ends of a carriage return and a line feed", paragraph(QByteArray("ab\r\n").repeated(400'000)),
         QStringLiteral("ab\n").repeated(limit / 3 + 1).left(limit)},
        {"a long run in a span of a cell of two paragraphs",
         paragraph("short <text:span text:style-name=\"T1\">" + more + "</text:span> end</text:p><text:p>second"),
         "short " + QString(limit - 6, u'b')},
        {"a cell's value held in an attribute only",
         contentAround(head + "<table:table-cell office:value-type=\"string\" office:string-value=\"" + more + "\"/>" + tail),
         QString(limit, u'b')},
        {"a one-byte encoding",
         contentAround(head + "<table:table-cell><text:p>" + QByteArray(1'100'000, '\x80') + "</text:p></table:table-cell>" + tail)
             .replace("encoding=\"UTF-8\"", "encoding=\"windows-1252\""),
         QString(limit, u'€')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QFile::remove(dataDocumentPath("Cut"));
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Cut"), c.content));
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet("Cut", 0, fieldsOf({"A"}), grid);
        EXPECT_TRUE(load.loaded);
        if (!load.loaded)
            continue;
        EXPECT_TRUE(load.cellsCut);
        // Prints only the first 40 characters and the size when the cell differs.
        EXPECT_TRUE(grid.cell(1, 1) == c.cell) << grid.cell(1, 1).left(40).toStdString() << " … "
                                              << grid.cell(1, 1).size();
        // The row after the long cell is still read, so the cut ended inside that cell only.
        EXPECT_EQ(grid.cell(2, 1), "next");
        EXPECT_EQ(messages.entries.size(), 1);
    }
}

TEST_F(LoadDataSheetTest, ASheetNameIsQuotedByItsStartAndOneFarTooLongIsDamage)
{
    // A name of 20 million characters (a few kilobytes compressed) went whole into the
    // message box and held the window for half a minute.
    auto sheetNamed = [](const QByteArray &name) {
        // A header and a record row repeated twice, so with one record allowed the load is cut and
        // its message quotes the sheet name.
        return contentAround("<table:table table:name=\"" + name + "\">"
                             "<table:table-row><table:table-cell><text:p>H</text:p></table:table-cell></table:table-row>"
                             "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell><text:p>r</text:p>"
                             "</table:table-cell></table:table-row></table:table>");
    };
    // The longest sheet name allowed, in characters.
    const int longest = OdsReadLimits{}.maxSheetNameCharacters;
    OdsReadLimits oneRecord; // so that the load says it cut the sheet, naming it
    oneRecord.maxRecords = 1;

    ASSERT_TRUE(writeOdsContent(dataDocumentPath("Long"), sheetNamed(QByteArray(longest, 'n'))));
    DataGrid grid;
    const DataSheetLoad load = LoadDataSheet("Long", 0, fieldsOf({"A"}), grid, {}, oneRecord);
    ASSERT_TRUE(load.loaded);
    // A name at the bound is kept whole in sheetNames.
    EXPECT_EQ(load.sheetNames, QStringList{QString(longest, u'n')});
    // The message quotes only the first 40 characters of the name, followed by an ellipsis
    // (U+2026).
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The sheet \"%1\u2026\" holds 2 records; only the first 1 "
                                                           "were loaded.")
                                                .arg(QString(40, u'n'))});

    // One character past the bound, and 20 million.
    for (const int length : {longest + 1, 20'000'000}) {
        SCOPED_TRACE(length);
        messages.clear();
        const QString project = QStringLiteral("Longer%1").arg(length);
        ASSERT_TRUE(writeOdsContent(dataDocumentPath(project), sheetNamed(QByteArray(length, 'n'))));
        DataGrid kept = previousGrid();
        EXPECT_FALSE(LoadDataSheet(project, 0, fieldsOf({"A"}), kept, {}, oneRecord).loaded);
        EXPECT_TRUE(sameCells(kept, previousGrid()));
        ASSERT_EQ(messages.entries.size(), 1);
        EXPECT_TRUE(messages.entries.first().text.startsWith("The data document is damaged"));
        // The refusal message stays short whatever the name's length.
        EXPECT_LT(messages.entries.first().text.size(), 300);
    }
}

TEST_F(LoadDataSheetTest, ElementsNestedDeeperThanASpreadsheetIsDamage)
{
    // Spans nested in a cell's paragraph: the paragraph is the seventh level, so 57 spans
    // reach the deepest level read and 58 pass it.
    auto nestedSpans = [](int spans) {
        // The header row and one record whose paragraph holds `spans` nested spans around "deep".
        return contentAround("<table:table table:name=\"S\">"
                             "<table:table-row><table:table-cell><text:p>H</text:p></table:table-cell></table:table-row>"
                             "<table:table-row><table:table-cell><text:p>"
                             + QByteArray("<text:span>").repeated(spans) + "deep" + QByteArray("</text:span>").repeated(spans)
                             + "</text:p></table:table-cell></table:table-row></table:table>");
    };
    // The span counts rely on this depth: the paragraph at level 7 plus 57 spans reaches 64, and
    // 58 spans reach 65.
    ASSERT_EQ(OdsReadLimits{}.maxElementDepth, 64);
    // A million nested elements that close properly (seven megabytes of markup): a valid
    // document that cost gigabytes to walk.
    const QByteArray million = contentAround(QByteArray("<x>").repeated(1'000'000) + QByteArray("</x>").repeated(1'000'000)
                                             + "<table:table table:name=\"S\"/>");
    struct Case {
        const char *name;
        QByteArray content;
        bool loads;
    };
    // 57 spans load; 58 and a million levels are refused as damaged.
    const Case cases[] = {
        {"57 spans", nestedSpans(57), true},
        {"58 spans", nestedSpans(58), false},
        {"a million levels", million, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Deep"), c.content));
        DataGrid grid = previousGrid();
        const DataSheetLoad load = LoadDataSheet("Deep", 0, fieldsOf({"A"}), grid);
        // Whether the load succeeds is all that differs between the cases.
        EXPECT_EQ(load.loaded, c.loads);
        if (c.loads) {
            EXPECT_EQ(grid.cell(1, 1), "deep");
            EXPECT_TRUE(messages.entries.isEmpty());
        } else {
            EXPECT_TRUE(sameCells(grid, previousGrid()));
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("The data document is damaged and cannot be read:\n%1\nNothing was "
                                                 "loaded.")
                                      .arg(QDir::toNativeSeparators(dataDocumentPath("Deep")))});
        }
    }
}

TEST_F(LoadDataSheetTest, TheRecordsKeepWithinTheCellBudget)
{
    // One row repeated 10000 times, its one cell repeated 10000 columns (a few hundred
    // bytes on disk), loaded for 10000 fields, built 100 million cells and took 4.7 GB.
    const QByteArray sheet = contentAround(
        "<table:table table:name=\"Sheet1\"><table:table-row><table:table-cell table:number-columns-repeated=\"10000\">"
        "<text:p>H</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"10000\"><table:table-cell table:number-columns-repeated=\"10000\">"
        "<text:p>v</text:p></table:table-cell></table:table-row></table:table>");
    // A few hundred bytes on disk.
    ASSERT_TRUE(writeOdsContent(dataDocumentPath("Wide"), sheet));
    ASSERT_EQ(OdsReadLimits{}.maxRecordCells, 1'000'000);
    // With a budget of 1000000 cells: 100 fields keep all 10000 records; for 101 fields, 1000000 /
    // 101 rounds down to 9900, since 9901 × 101 = 1000001; for 10000 fields, 100 records.
    struct Case {
        int fields;
        int records;
    };
    // 100 fields is the most that keeps all 10000 records; each field more costs records.
    for (const Case c : {Case{100, 10000}, Case{101, 9900}, Case{10000, 100}}) {
        SCOPED_TRACE(c.fields);
        messages.clear();
        QStringList names;
        for (int f = 1; f <= c.fields; ++f)
            names << QStringLiteral("F%1").arg(f);
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet("Wide", 0, fieldsOf(names), grid);
        ASSERT_TRUE(load.loaded);
        ASSERT_EQ(load.records, c.records);
        EXPECT_EQ(load.recordsInSheet, 10000);
        ASSERT_EQ(grid.rowCount(), c.records + 1);
        // One numbering column more than the fields.
        ASSERT_EQ(grid.columnCount(), c.fields + 1);
        EXPECT_EQ(grid.cell(c.records, c.fields), "v");
        EXPECT_EQ(grid.cell(c.records, 0), QString::number(c.records));
        if (c.records == 10000) {
            EXPECT_TRUE(messages.entries.isEmpty());
        } else {
            // When records are dropped, the message gives the number kept and the number of fields
            // that forced it.
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("The sheet \"Sheet1\" holds 10000 records; only the first %1 were "
                                                 "loaded. The grid holds at most 1000000 cells, and each record has %2 "
                                                 "data fields.")
                                      .arg(c.records)
                                      .arg(c.fields)});
        }
    }
}

TEST_F(LoadDataSheetTest, MarkupThatCostsTheReaderFarMoreThanItsSizeIsDamage)
{
    // Each input of a few kilobytes on disk held the window for seconds to a minute, or
    // took hundreds of megabytes, in the XML reader: one element of 20000 attributes, 5000
    // namespace declarations over a million prefixed elements, 120 namespace names of 8000
    // bytes that the reader compared pair by pair on each of 1000 elements, one token of
    // megabytes, a document type whose entity a text repeats, a million sheets. The
    // content is now refused as damaged as it inflates; up to each bound a document still
    // loads. A text of megabytes is no such token: it is cut, as a long cell is.
    const OdsReadLimits limits;
    // A sheet "S" of a header "H" and one record, whose row holds `row` (its first cell
    // gives the record's field).
    auto sheetWithRow = [](const QByteArray &row) {
        // The content the cases below fill: a sheet "S" with a header row and one record row.
        return contentAround("<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p>"
                             "</table:table-cell></table:table-row><table:table-row>"
                             + row + "</table:table-row></table:table>");
    };
    const QByteArray plainCell = "<table:table-cell><text:p>r</text:p></table:table-cell>";
    // A cell whose start tag carries `attributes` and whose paragraph holds `text`.
    auto cellWith = [](const QByteArray &attributes, const QByteArray &text = "r") {
        return "<table:table-cell" + attributes + "><text:p>" + text + "</text:p></table:table-cell>";
    };
    // count attributes made from the pattern with %1 set to the index, e.g. count 2 gives a0=""
    // a1="".
    auto attributes = [](int count, const char *name = " a%1=\"\"") {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += QString::fromLatin1(name).arg(i).toLatin1();
        return out;
    };
    // A cell whose start tag has exactly `bytes` bytes, filled with attributes of long names.
    auto startTagOf = [](int bytes) {
        // "<table:table-cell" is 17 bytes; each added attribute is " a<i>_", a filler of 'z' and
        // ="".
        QByteArray tag = "<table:table-cell";
        // Stops once the tag plus its closing ">" reaches `bytes`.
        for (int i = 0; tag.size() + 1 < bytes; ++i) {
            const QByteArray name = " a" + QByteArray::number(i) + "_";
            // room is the filler that would bring the tag to bytes - 1; while it is above 200 a
            // filler of 80 is taken, then exactly room, so after the last attribute the tag is
            // bytes - 1 long and ">" makes it exactly `bytes`.
            const qsizetype room = bytes - 1 - tag.size() - name.size() - 3; // for the last name's filler
            tag += name + QByteArray(room > 200 ? 80 : room, 'z') + "=\"\"";
        }
        return tag + "><text:p>r</text:p></table:table-cell>";
    };
    // The document element declares 3 namespaces.
    const int moreDeclarations = limits.maxNamespaceDeclarations - 3;
    const int uri = limits.maxNamespaceUriBytes;
    const int sharing = limits.maxAttributesSharingALocalName;
    // `count` attributes "a" under as many prefixes, declared on the element unless the
    // declarations are elsewhere.
    auto oneLocalName = [](int count, bool declared = true) {
        // Each attribute has its own prefix p<i> bound to namespace u<i>, so all are distinct
        // attributes that share the local name "a"; undeclared, they rely on declarations on an
        // enclosing element.
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += (declared ? " xmlns:p" + QByteArray::number(i) + "=\"u" + QByteArray::number(i) + "\"" : QByteArray())
                   + " p" + QByteArray::number(i) + ":a=\"\"";
        return out;
    };
    // 120 namespace names of 8000 bytes that differ only in their last 8.
    QByteArray longNamespaces;
    // Declares p0 to p119, which the 1000 undeclared elements in the cases use.
    for (int i = 0; i < 120; ++i)
        longNamespaces += " xmlns:p" + QByteArray::number(i) + "=\"" + QByteArray(7992, 'u')
                          + QByteArray::number(i).rightJustified(8, '0') + "\"";
    const int token = int(limits.maxTokenBytes);
    // 300 sibling pairs each carry moreDeclarations declarations of their own; the total is far
    // past the bound, but never more than the bound is in force at once, so this document must
    // load.
    QByteArray siblingDeclarations;
    for (int i = 0; i < 300; ++i) // each in force only inside its own element
        siblingDeclarations += cellWith(attributes(moreDeclarations, " xmlns:p%1=\"u\""), "")
                               + "<table:table-cell" + attributes(moreDeclarations, " xmlns:q%1=\"u\"") + "/>";
    QByteArray manySheets;
    // Exactly maxSheets empty sheets.
    for (int i = 1; i <= limits.maxSheets; ++i)
        manySheets += "<table:table table:name=\"S" + QByteArray::number(i) + "\"/>";
    // A document type declaring one entity of 4000 characters, which a text then repeats 20000
    // times.
    const QByteArray entities = "<!DOCTYPE office:document-content [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]>";
    // Keeps the content from its document element onwards and puts `prolog` in place of the XML
    // declaration before it.
    auto withProlog = [](const QByteArray &prolog, const QByteArray &content) {
        const qsizetype at = content.indexOf("<office:document-content");
        return prolog + content.mid(at);
    };

    struct Case {
        const char *name;
        QByteArray content;
        const char *field; // the record's field when the document loads, nullptr when refused
    };
    // Each bound is tested at its value and one past. A text past the token bound is cut and still
    // loads, while the attribute values of one tag share that bound, so values of token / 2 and
    // token / 2 + 1 are refused. A UTF-8 byte order mark and a long instruction before the
    // document load; a long XML declaration, UTF-16, UTF-7 and Shift_JIS are refused.
    const Case cases[] = {
        {"a start tag at the bound", sheetWithRow(startTagOf(limits.maxTagMarkupBytes)), "r"},
        {"a start tag past the bound", sheetWithRow(startTagOf(limits.maxTagMarkupBytes + 1)), nullptr},
        {"an end tag of 20 KB", sheetWithRow("<table:table-cell><text:p>r</text:p></table:table-cell" + QByteArray(20000, ' ') + ">"), nullptr},
        {"attributes at the bound", sheetWithRow(cellWith(attributes(limits.maxAttributes))), "r"},
        {"attributes past the bound", sheetWithRow(cellWith(attributes(limits.maxAttributes + 1))), nullptr},
        {"20000 attributes", sheetWithRow(cellWith(attributes(20000))), nullptr},
        {"declarations in force at the bound", sheetWithRow(cellWith(attributes(moreDeclarations, " xmlns:p%1=\"u\""))), "r"},
        {"declarations in force past the bound", sheetWithRow(cellWith(attributes(moreDeclarations + 1, " xmlns:p%1=\"u\""))), nullptr},
        {"declarations in force in turn", sheetWithRow(plainCell + siblingDeclarations), "r"},
        {"a namespace name at the bound", sheetWithRow(cellWith(" xmlns:p=\"" + QByteArray(uri, 'u') + "\"")), "r"},
        {"a namespace name past the bound", sheetWithRow(cellWith(" xmlns:p=\"" + QByteArray(uri + 1, 'u') + "\"")), nullptr},
        {"a default namespace name past the bound", sheetWithRow(cellWith(" xmlns=\"" + QByteArray(uri + 1, 'u') + "\"")), nullptr},
        {"attributes of one local name at the bound", sheetWithRow(cellWith(oneLocalName(sharing))), "r"},
        {"attributes of one local name past the bound", sheetWithRow(cellWith(oneLocalName(sharing + 1))), nullptr},
        {"attributes of one local name and others", sheetWithRow(cellWith(oneLocalName(sharing) + attributes(100))), "r"},
        {"120 attributes of one local name", sheetWithRow(cellWith(oneLocalName(120))), nullptr},
        {"120 long namespace names over 1000 elements of 120 attributes of one local name",
         sheetWithRow("<table:table-cell" + longNamespaces + ">" + QByteArray("<x" + oneLocalName(120, false) + "/>").repeated(1000)
                      + "<text:p>r</text:p></table:table-cell>"),
         nullptr},
        {"5000 declarations over a million prefixed elements",
         sheetWithRow(cellWith(attributes(5000, " xmlns:p%1=\"u\""), QByteArray("<p1:x/>").repeated(1'000'000))), nullptr},
        {"a text at the bound", sheetWithRow(cellWith({}, QByteArray(token, 'z'))), "zzz"},
        {"a text past the bound, cut", sheetWithRow(cellWith({}, QByteArray(token + 1, 'z'))), "zzz"},
        {"attribute values at the bound", sheetWithRow(cellWith(" a=\"" + QByteArray(token / 2, 'v') + "\" b=\"" + QByteArray(token / 2, 'v') + "\"")), "r"},
        {"attribute values past the bound", sheetWithRow(cellWith(" a=\"" + QByteArray(token / 2, 'v') + "\" b=\"" + QByteArray(token / 2 + 1, 'v') + "\"")), nullptr},
        {"a comment past the bound", sheetWithRow("<!--" + QByteArray(token + 1, 'c') + "-->" + plainCell), nullptr},
        {"a CDATA section past the bound", sheetWithRow(cellWith({}, "<![CDATA[" + QByteArray(token + 1, 'c') + "]]>")), nullptr},
        {"an instruction past the bound", sheetWithRow("<?x " + QByteArray(token, 'c') + "?>" + plainCell), nullptr},
        {"a document type", withProlog("<?xml version=\"1.0\"?>" + entities, sheetWithRow(cellWith({}, QByteArray("&a;").repeated(20000)))), nullptr},
        {"the sheets at the bound", contentAround(manySheets), ""},
        {"a sheet past the bound", contentAround(manySheets + "<table:table table:name=\"Last\"/>"), nullptr},
        {"a million sheets", contentAround(QByteArray("<table:table table:name=\"S\"/>").repeated(1'000'000)), nullptr},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + sheetWithRow(plainCell), "r"},
        {"a long instruction opening the document", withProlog("<?other " + QByteArray(1000, 'c') + "?>", sheetWithRow(plainCell)), "r"},
        {"a long XML declaration", withProlog("<?xml version=\"1.0\"" + QByteArray(300, ' ') + "?>", sheetWithRow(plainCell)), nullptr},
        {"a one-byte encoding", withProlog("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", sheetWithRow(cellWith({}, "caf\xE9"))), "caf\xC3\xA9"},
        {"UTF-16", [&] {
             // The declared encoding is changed to UTF-16 and the text is written as its UTF-16
             // units behind the byte order mark FF FE.
             const QString text = QString::fromUtf8(sheetWithRow(plainCell).replace("UTF-8", "UTF-16"));
             return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
         }(), nullptr},
        {"UTF-7", withProlog("<?xml version=\"1.0\" encoding=\"UTF-7\"?>", sheetWithRow(plainCell)), nullptr},
        {"Shift_JIS", withProlog("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", sheetWithRow(plainCell)), nullptr},
    };
    const QString damaged = QStringLiteral("The data document is damaged and cannot be read:\n%1\nNothing was loaded.")
                                .arg(QDir::toNativeSeparators(dataDocumentPath("Markup")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QFile::remove(dataDocumentPath("Markup"));
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Markup"), c.content));
        DataGrid grid = previousGrid();
        const DataSheetLoad load = LoadDataSheet("Markup", 0, fieldsOf({"A"}), grid);
        // A null field means refusal: not loaded, grid unchanged, and one message that is the
        // damage text.
        if (!c.field) {
            EXPECT_FALSE(load.loaded);
            EXPECT_TRUE(sameCells(grid, previousGrid()));
            EXPECT_EQ(messages.texts(), QStringList{damaged});
            continue;
        }
        // From here on every case must load.
        ASSERT_TRUE(load.loaded);
        // An empty field marks the sheets case, which is checked by the count of sheet names
        // instead of a cell.
        if (*c.field)
            EXPECT_TRUE(grid.cell(1, 1).startsWith(QString::fromUtf8(c.field))) << grid.cell(1, 1).left(20).toStdString();
        else
            EXPECT_EQ(load.sheetNames.size(), limits.maxSheets);
    }
}

TEST_F(LoadDataSheetTest, ADocumentInAOneByteEncodingReadsItsCharacters)
{
    // A document may declare a one-byte encoding (no spreadsheet program writes one, but
    // other programs that make the format may); its cells read back as written, the bytes
    // that differ between the encodings included.
    struct Case {
        const char *encoding;
        QByteArray cell;
        QString text;
    };
    // Bytes that read differently between these encodings are included, as the expected texts
    // show, e.g. the same three bytes in ISO-8859-15 and ISO-8859-1.
    const Case cases[] = {
        {"windows-1252", "caf\xE9 \x80 5 \x93q\x94 \x8A\x9E \x85", QStringLiteral("café € 5 “q” Šž …")},
        {"windows-1250", "\x8A\x8D\x8E \xE8\xF8 \x80", QStringLiteral("ŠŤŽ čř €")},
        {"ISO-8859-15", "\xA4 \xBD \xE9", QStringLiteral("€ œ é")},
        {"ISO-8859-1", "\xA4 \xBD \xE9", QStringLiteral("¤ ½ é")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding);
        messages.clear();
        QByteArray content = contentAround(
            "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell>"
            "</table:table-row><table:table-row><table:table-cell><text:p>" + c.cell + "</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"string\" office:string-value=\"" + c.cell + "\"/></table:table-row>"
            "</table:table>");
        // Only the declaration changes; the cell's bytes are the raw bytes of the case.
        content.replace("encoding=\"UTF-8\"", "encoding=\"" + QByteArray(c.encoding) + "\"");
        QFile::remove(dataDocumentPath("Encoded"));
        ASSERT_TRUE(writeOdsContent(dataDocumentPath("Encoded"), content));
        DataGrid grid;
        const DataSheetLoad load = LoadDataSheet("Encoded", 0, fieldsOf({"A", "B"}), grid);
        ASSERT_TRUE(load.loaded);
        // Field A is read from the paragraph and field B from the string-value attribute; both
        // must decode the same way.
        EXPECT_EQ(grid.cell(1, 1), c.text); // from the paragraph
        EXPECT_EQ(grid.cell(1, 2), c.text); // from the value attribute
        EXPECT_TRUE(messages.entries.isEmpty());
    }
}

// ------------------------------------------------------------------ the office suite reads ours

// Splits CSV text as the office suite writes it (quotes doubled, line breaks inside quotes).
std::vector<QStringList> parseCsv(const QString &text)
{
    // The rows built so far; row and cell hold the one in progress.
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // One pass with a quoted flag: inside quotes a doubled quote is one quote, and commas, line
    // feeds and carriage returns are kept; outside, a comma ends a cell, a line feed ends a row
    // and a carriage return is dropped. E.g. a,"b""c"\r\n gives the row a | b"c.
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // A quote followed by another quote is an escaped quote; a single one closes the
            // quoted part.
            if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << cell;
            cell.clear();
        } else if (ch == u'\n') {
            row << cell;
            cell.clear();
            rows.push_back(row);
            row.clear();
        } else if (ch != u'\r') {
            cell += ch;
        }
    }
    // A last row with no line feed after it is still kept; a file ending in a line feed adds no
    // empty row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        rows.push_back(row);
    }
    return rows;
}

TEST_F(DataDocumentTest, TheOfficeSuiteReadsTheCreatedDocument)
{
    // Skipped when no office suite can be found on the path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "no office suite installed";
    const QString project = QStringLiteral("Suite check #1 50% Olé");
    // The project name holds '#', '%' and a non-ASCII letter, and the fields are the tricky names.
    ASSERT_EQ(CreateDataDocument(project, fieldsOf(trickyNames), false), CreateDataDocumentResult::Created);

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess proc;
    // Output and errors are merged so the failure messages below show everything the suite
    // printed; the run uses a profile folder inside the temporary directory, which is removed with
    // it.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    // Every sheet into a CSV file of its own, as text, in UTF-8.
    proc.start(soffice, {QStringLiteral("--headless"),
                         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(work.path() + "/profile").toString(),
                         QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                         QStringLiteral("--outdir"), work.path() + "/out", dataDocumentPath(project)});
    // A conversion on a loaded machine has taken over two minutes; ctest gives this test
    // longer than it waits here (CMakeLists.txt), so a hung conversion still fails with the
    // suite's own output.
    ASSERT_TRUE(proc.waitForFinished(600000)) << proc.readAll().toStdString();
    // The CSV files found, sorted by name.
    const QStringList csvs = QDir(work.path() + "/out").entryList({"*.csv"}, QDir::Files, QDir::Name);
    ASSERT_EQ(csvs.size(), 3) << proc.readAll().toStdString();
    QStringList expectedFiles;
    // One file per sheet, named after the document and the sheet.
    for (int s = 1; s <= 3; ++s)
        expectedFiles << QStringLiteral("%1-Sheet%2.csv").arg(project).arg(s);
    EXPECT_EQ(csvs, expectedFiles);
    for (const QString &csv : csvs) {
        SCOPED_TRACE(csv.toStdString());
        // Each file is read as UTF-8 and split as the suite writes CSV.
        const auto rows = parseCsv(QString::fromUtf8(fileBytes(work.path() + "/out/" + csv)));
        ASSERT_GE(rows.size(), 1u);
        EXPECT_EQ(rows[0], trickyNames); // as typed: no formula ran, no number was converted
    }
}

} // namespace
