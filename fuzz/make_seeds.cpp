// Writes seed inputs for the fuzz targets with the program's own writers, so that every
// target starts from files the program really writes:
//   fuzz_make_seeds <seed folder> <test fixtures folder>
// makes <seed folder>/<target>/… for each target.
#include "fuzzsupport.h"
#include "projectset.h"

#include "platform/numberformat.h"
#include "storage/datadocumentods.h"
#include "tests/storage/datadocument_support.h"
#include "tests/storage/spreadsheetforms.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// The seed folder given as the first argument; every put writes beneath it, so main sets it before
// the first put.
QString root;

// Writes one seed as <root>/<target>/<name>, making the folders as needed and replacing a file of
// the same name. A file that cannot be opened is left out, and the run goes on.
void put(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// An unreadable file gives empty bytes, so a missing fixture becomes an empty seed instead of
// stopping the run.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One settings record and, for each i from 1 to objects, a text, barcode, image, shape and line
// indexed i. The field list gains Code<i> and Text(<i>) per object, so 3 objects give 6 field
// names and 0 give none.
ProjectContent sampleProject(int objects)
{
    ProjectContent c;
    // The same figures appear under both sets of fields (5 rows, 2 columns, top margin 6), except
    // label height and width: 57 and 105 in one set, 570 and 1050 in the other.
    SheetSettingsRecord s;
    s.canvasHeight = 3231.496f;
    s.canvasWidth = 5952.756f;
    s.grid = true;
    s.radio = 20;
    s.filas = "5";
    s.columnas = "2";
    s.alto = "57";
    s.ancho = "105";
    s.superior = "6";
    s.izquierdo = "0";
    s.horizontal = "0";
    s.vertical = "0";
    s.topMargin = "6";
    s.leftMargin = "0";
    s.columnCount = "2";
    s.rowCount = "5";
    s.labelWidth = "1050";
    s.labelHeight = "570";
    c.settings = {s};
    for (int i = 1; i <= objects; ++i) {
        LabelRecord t;
        t.index = std::int16_t(i);
        t.top = 120.5f * float(i);
        t.fontName = "Arial";
        t.fontSize = 8.25;
        t.caption = QStringLiteral("Año, \"señal\" %1").arg(i);
        t.calcSheetField = QStringLiteral("Text(%1)").arg(i);
        c.texts.push_back(t);
        BarcodeRecord b;
        b.index = std::int16_t(i);
        b.barMessage = "8412345678905";
        b.barSymbology = 10;
        b.calcSheetField = QStringLiteral("Code%1").arg(i);
        c.barcodes.push_back(b);
        ImageRecord p;
        p.index = std::int16_t(i);
        p.picturePath = "Picture0";
        c.images.push_back(p);
        ShapeRecord sh;
        sh.index = std::int16_t(i);
        sh.backColor = -2147483643;
        c.shapes.push_back(sh);
        LineRecord l;
        l.index = std::int16_t(i);
        l.x2 = 360;
        l.y2 = 200;
        c.lines.push_back(l);
        c.fieldList << b.calcSheetField << t.calcSheetField;
    }
    return c;
}

// Copies each file directly inside folder, without entering subfolders, under its own file name; a
// later file with a clashing name replaces the earlier seed.
void copyFolder(const char *target, const QString &folder)
{
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        put(target, QFileInfo(path).fileName(), fileBytes(path));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <seed folder> <test fixtures folder>\n", argv[0]);
        return 2;
    }
    // Sets up the QApplication, message service and documents folders before any writer runs.
    fuzzsupport::environment();
    root = QString::fromLocal8Bit(argv[1]);
    const QString fixtures = QString::fromLocal8Bit(argv[2]);

    // Projects as saving writes them, and the older Windows program's files.
    for (const int objects : {0, 1, 3}) {
        // The seven files are joined into the layout projectset::split reads back, and the same
        // bytes seed both project targets. Sets with 0, 1 and 3 objects give no records, single
        // records and repeated records.
        const QByteArray set = projectset::join(ProjectFileSet::bytesOf(sampleProject(objects)));
        put("fuzz_project_read", QStringLiteral("written-%1.txt").arg(objects), set);
        put("fuzz_project_open", QStringLiteral("written-%1.txt").arg(objects), set);
    }
    // The seven paths come from allPaths(); a file missing from the fixtures becomes an empty
    // part.
    const ProjectFileSet windows(fixtures + "/project/windows/project/tienda.bar", fixtures + "/project/windows",
                                 "tienda.bar");
    ProjectFileBytes older;
    for (int i = 0; i < 7; ++i)
        older[std::size_t(i)] = fileBytes(windows.allPaths()[i]);
    // A position padded with zeros to the longest number read, and one character longer.
    for (const qsizetype length : {numfmt::maxNumberCharacters, numfmt::maxNumberCharacters + 1}) {
        const ProjectContent sample = sampleProject(1);
        ProjectFileBytes bytes = ProjectFileSet::bytesOf(sample);
        // fields[2] becomes length-1 zeros followed by a 5, so it is exactly length characters
        // long: at the bound for the first seed and one past it for the second. The seventh file
        // is then replaced by a record file holding only this text record.
        QStringList fields = sample.texts[0].toFields();
        fields[2] = QString(length - 1, u'0') + u'5';
        bytes[6] = recordcodec::encodeRecordFile({fields});
        const QString name = QStringLiteral("padded-number-%1.txt").arg(length);
        put("fuzz_project_read", name, projectset::join(bytes));
        put("fuzz_project_open", name, projectset::join(bytes));
    }
    put("fuzz_project_read", "windows.txt", projectset::join(older));
    put("fuzz_project_open", "windows.txt", projectset::join(older));
    for (const char *target : {"fuzz_project_read", "fuzz_project_open"}) {
        copyFolder(target, fixtures + "/hostile/project_open");
        copyFolder(target, fixtures + "/hostile/project_read");
    }

    // Data documents as the program writes them, and the office suite's.
    std::vector<OdsSheet> sheets = {{"Sheet1", {{"Code", "Name", "Price"}, {"0012", "  two  spaces ", "1,5"},
                                                {"x", "line\nbreak", "=A1"}}},
                                    {"Sheet2", {{"A"}}}};
    put("fuzz_ods_content", "written.xml", odsContentXml(sheets));
    const QString written = root + "/written.ods";
    QFile::remove(written);
    // Only a document reported as Written becomes a seed. The file in the seed root is removed
    // once its bytes are read.
    if (writeOds(written, sheets) == OdsWriteStatus::Written) {
        put("fuzz_ods", "written.ods", fileBytes(written));
        QFile::remove(written);
    }
    put("fuzz_ods", "calc-written.ods", fileBytes(fixtures + "/datadocument-calc-written.ods"));
    copyFolder("fuzz_ods", fixtures + "/hostile/ods");
    copyFolder("fuzz_ods", fixtures + "/hostile/limits");
    copyFolder("fuzz_ods_content", fixtures + "/hostile/ods_content");
    copyFolder("fuzz_ods", fixtures + "/hostile/ods_content"); // put into a container by the target
    // This content does not start with the zip signature, so the fuzz_ods target wraps it as
    // content.xml.
    put("fuzz_ods", "written.xml", odsContentXml(sheets));
    // Contents at the reader's bounds: a row repeated down and across thousands of columns
    // (the cell budget), spans nested to the deepest level read, a sheet name of the
    // longest length kept, a cell of the most attributes and namespace declarations taken,
    // of the longest namespace name and of the most attributes of one local name, and a
    // start tag of the longest markup taken.
    const QByteArray head = "<?xml version=\"1.0\"?><office:document-content "
                            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                            "<office:body><office:spreadsheet>";
    const QByteArray tail = "</office:spreadsheet></office:body></office:document-content>";
    // The repeated row claims 10000 rows of 10000 cells, 100,000,000 cells from one written cell.
    // The span seed nests 57 levels around one word.
    const std::pair<const char *, QByteArray> bounds[] = {
        {"bound-repeated-row.xml",
         "<table:table table:name=\"S\"><table:table-row table:number-rows-repeated=\"10000\">"
         "<table:table-cell table:number-columns-repeated=\"10000\"><text:p>v</text:p></table:table-cell>"
         "</table:table-row></table:table>"},
        {"bound-nested-spans.xml",
         "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell>"
         "</table:table-row><table:table-row><table:table-cell><text:p>"
             + QByteArray("<text:span>").repeated(57) + "deep" + QByteArray("</text:span>").repeated(57)
             + "</text:p></table:table-cell></table:table-row></table:table>"},
        {"bound-sheet-name.xml",
         "<table:table table:name=\"" + QByteArray(OdsReadLimits{}.maxSheetNameCharacters, 'n')
             + "\"><table:table-row><table:table-cell><text:p>H</text:p></table:table-cell></table:table-row>"
               "</table:table>"},
    };
    const OdsReadLimits limits;
    // One cell start tag carries maxAttributes empty attributes a0, a1 and so on. Another carries
    // enough xmlns:p<i> declarations that, with the three on the document element, they total
    // maxNamespaceDeclarations.
    QByteArray attributes, declarations, longTag = "<table:table-cell";
    for (int i = 0; i < limits.maxAttributes; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    for (int i = 0; i < limits.maxNamespaceDeclarations - 3; ++i) // the document element declares 3
        declarations += " xmlns:p" + QByteArray::number(i) + "=\"u\"";
    // Attributes of 80 z's are added while room exceeds 200. Then one attribute takes exactly the
    // room left, so longTag ends one byte short of maxTagMarkupBytes, and the > added below makes
    // the start tag exactly that long.
    for (int i = 0; longTag.size() + 1 < limits.maxTagMarkupBytes; ++i) {
        const QByteArray name = " t" + QByteArray::number(i) + "_";
        const qsizetype room = limits.maxTagMarkupBytes - 1 - longTag.size() - name.size() - 3;
        longTag += name + QByteArray(room > 200 ? 80 : room, 'z') + "=\"\"";
    }
    const QByteArray headerRow = "<table:table table:name=\"S\"><table:table-row><table:table-cell><text:p>H</text:p>"
                                 "</table:table-cell></table:table-row><table:table-row>";
    QByteArray sharedLocalName;
    // Each step binds prefix p<i> to its own URI u<i> and adds p<i>:a. All these attributes share
    // the local name a but differ by namespace, maxAttributesSharingALocalName of them.
    for (int i = 0; i < limits.maxAttributesSharingALocalName; ++i)
        sharedLocalName += " xmlns:p" + QByteArray::number(i) + "=\"u" + QByteArray::number(i) + "\" p"
                           + QByteArray::number(i) + ":a=\"\"";
    const std::pair<const char *, QByteArray> markupBounds[] = {
        {"bound-namespace-name.xml",
         headerRow + "<table:table-cell xmlns:p=\"" + QByteArray(limits.maxNamespaceUriBytes, 'u')
             + "\"><text:p>r</text:p></table:table-cell></table:table-row></table:table>"},
        {"bound-shared-local-name.xml",
         headerRow + "<table:table-cell" + sharedLocalName + "><text:p>r</text:p></table:table-cell></table:table-row></table:table>"},
        {"bound-attributes.xml",
         headerRow + "<table:table-cell" + attributes + "><text:p>r</text:p></table:table-cell></table:table-row></table:table>"},
        {"bound-declarations.xml",
         headerRow + "<table:table-cell" + declarations + "><text:p>r</text:p></table:table-cell></table:table-row></table:table>"},
        {"bound-tag.xml", headerRow + longTag + "><text:p>r</text:p></table:table-cell></table:table-row></table:table>"},
    };
    // Both lists go to both ODS targets, wrapped in head and tail, which declare the office, table
    // and text prefixes the tables use.
    for (const auto &[name, tables] : markupBounds) {
        put("fuzz_ods_content", QLatin1String(name), head + tables + tail);
        put("fuzz_ods", QLatin1String(name), head + tables + tail);
    }
    for (const auto &[name, tables] : bounds) {
        put("fuzz_ods_content", QLatin1String(name), head + tables + tail);
        put("fuzz_ods", QLatin1String(name), head + tables + tail);
    }
    // A cell longer than a cell keeps, as each spreadsheet program writes it (its text
    // cut on its way to the XML reader), and a document whose content is compressed in a
    // method the format does not use.
    const QString longCell = QStringLiteral("Tom & Jerry <3 \"q\" 'a' 漢字 😀 end ").repeated(1200);
    // The repeated text is 33 UTF-16 units long (the emoji takes two), so longCell holds 39,600.
    // It mixes &, <, both quotes, CJK letters and a character outside the Basic Multilingual
    // Plane, and is followed by a row r2 to read after it.
    for (const SpreadsheetWriter writer : {SpreadsheetWriter::LibreOffice, SpreadsheetWriter::Gnumeric, SpreadsheetWriter::Pandas}) {
        const QString name = QStringLiteral("long-cell-%1.xml").arg(int(writer));
        const QByteArray content = spreadsheetContent(writer, QStringLiteral("long"), {{"Code", "Name"}, {"r1", longCell}, {"r2", "after"}});
        put("fuzz_ods_content", name, content);
        put("fuzz_ods", name, content);
    }
    const QString packed = root + "/bzip2.ods";
    // The nested-spans content, bounds[1], is stored with the bzip2 method. It becomes a seed only
    // when the write succeeds, and the file is removed either way.
    if (writeOdsContent(packed, head + bounds[1].second + tail, ZIP_CM_BZIP2))
        put("fuzz_ods", "bzip2.ods", fileBytes(packed));
    QFile::remove(packed);

    // Numbers the program writes, as texts and as doubles.
    for (const char *text : {"21,2", "-0,4", "1201,88977050781", "0,00000015", "57", "2970"})
        put("fuzz_numbers", QString::fromLatin1(text), QByteArray(text));
    // At the readers' bound: a padded number of the longest length read, and one longer.
    put("fuzz_numbers", "bound-padded", QByteArray(numfmt::maxNumberCharacters - 1, '0') + '5');
    put("fuzz_numbers", "beyond-bound-padded", QByteArray(numfmt::maxNumberCharacters, '0') + '5');
    // Each double is seeded as its raw bytes in the machine's byte order.
    for (const double v : {56.6929133858158, 1e20, -3231.496}) {
        QByteArray b(sizeof v, '\0');
        std::memcpy(b.data(), &v, sizeof v);
        put("fuzz_numbers", QStringLiteral("double-%1").arg(v), b);
    }
    copyFolder("fuzz_numbers", fixtures + "/hostile/numbers");

    // Layout scripts: the default sheet typed in, and a catalogue sheet's figures.
    put("fuzz_layout_edits", "default-sheet",
        QByteArray("\x00\x01" "5" "\x05\x01" "2" "\x0a\x02" "57" "\x0f\x03" "105" "\x14\x01" "6", 18));
    // Both scripts give their sizes, 18 and 16, because they hold zero bytes, and their literals
    // are split so a hex escape cannot swallow the digit after it. In the script above, ops 0, 5,
    // 10, 15 and 20 (action 0) assign 5, 2, 57, 105 and 6 to rows, columns, label height, label
    // width and top margin. In this one, op 10 assigns 21,2 to label height. Ops 21 and 22
    // (control 4, actions 1 and 2) click the top margin's up and then down button. Ops 30 and 35
    // assign 3 and 2 to the two gaps.
    put("fuzz_layout_edits", "steps", QByteArray("\x0a\x04" "21,2" "\x15\x00" "\x16\x00" "\x1e\x01" "3" "\x23\x01" "2", 16));
    copyFolder("fuzz_layout_edits", fixtures + "/hostile/layout_edits");

    // Barcodes: symbology, orientation, border, flags, widths, size, message.
    struct Seed {
        int symbology;
        const char *message;
    };
    for (const Seed s : {Seed{6, "LBL-1000007"}, Seed{10, "841234567890"}, Seed{25, "https://example.org/x?y=1"},
                         Seed{22, "PDF417 text"}, Seed{24, "DM 12345"}, Seed{29, "DOT"}, Seed{19, "12345"}}) {
        // The bytes are symbology plus one, then 0, 0 and 1, then four 16-bit values written low
        // byte first (900 becomes 0x84, 0x03), then the message.
        QByteArray b;
        b += char(s.symbology + 1);
        b += char(0);
        b += char(0);
        b += char(1);
        for (const int v : {110, 900, 400, 200}) {
            b += char(v & 0xff);
            b += char(v >> 8);
        }
        b += s.message;
        put("fuzz_barcode", QStringLiteral("symbology-%1").arg(s.symbology), b);
    }
    return 0;
}
