/*
 * Builds the content.xml of a one-sheet spreadsheet of text cells in three writer forms, chosen by
 * SpreadsheetWriter, for the data document tests to pack into a zip. spreadsheetContent is the
 * entry point: it finds the widest row and hands the sheet name, the rows and, for two forms, that
 * column count to a builder in the spreadsheetforms namespace. Each builder writes a fixed head of
 * namespaces and styles, then the rows through its own cell writer, then a fixed tail. The cell
 * writers share escaped for references, and libreOfficeCell and gnumericCell also share spacedLine
 * for runs of spaces and tabs. Nothing keeps state between calls; all output is UTF-8 bytes.
 */
#pragma once
// The content.xml of a data document as three spreadsheet programs write it, so that tests
// and benchmarks make documents of any size the way those programs make them, without
// megabytes of fixtures: LibreOffice Calc 7.4, Gnumeric 1.12 (ssconvert) and pandas 1.5
// (through odfpy). Each form was read off documents these programs wrote: the namespaces
// they declare, the markup around a cell, which characters become references, and how
// runs of spaces, tabs and line breaks are written.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// The three forms that spreadsheetContent can build; the switch in spreadsheetWriterName and the
// one in spreadsheetContent each handle all three.
enum class SpreadsheetWriter { LibreOffice, Gnumeric, Pandas };

// A label for test traces, such as the SCOPED_TRACE of the long-cell test; the empty string at the
// end is reached only for a value outside the three enumerators.
inline const char *spreadsheetWriterName(SpreadsheetWriter writer)
{
    switch (writer) {
    case SpreadsheetWriter::LibreOffice:
        return "LibreOffice Calc 7.4";
    case SpreadsheetWriter::Gnumeric:
        return "Gnumeric 1.12";
    case SpreadsheetWriter::Pandas:
        return "pandas 1.5";
    }
    return "";
}

namespace spreadsheetforms {

// `text` in UTF-8 with the markup characters as references; quotes, apostrophes and line
// feeds only when asked.
inline QByteArray escaped(const QString &text, bool quotes, bool apostrophes, bool lineFeeds = false)
{
    QString out = text;
    // The ampersand is replaced first. Done after the others, it would also catch the ampersand of
    // each reference just written, so '<' would end up as &amp;lt; instead of &lt;.
    out.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    // Callers decide per form and per place: pandasCell escapes quotes in its attribute copy but
    // not in its paragraph copy, and spacedLine always escapes them.
    if (quotes)
        out.replace(u'"', QStringLiteral("&quot;"));
    if (apostrophes)
        out.replace(u'\'', QStringLiteral("&apos;"));
    // Asked for only by the attribute copy in pandasCell, where an XML reader would otherwise turn
    // a literal line feed in an attribute value into a space.
    if (lineFeeds)
        out.replace(u'\n', QStringLiteral("&#10;"));
    // The replacements work on UTF-16 text and only the result is converted, so a character beyond
    // 16 bits passes through as one whole UTF-8 sequence.
    return out.toUtf8();
}

// One line of a cell as LibreOffice and Gnumeric write it into a paragraph: a run of
// spaces stays one space followed by a space element that counts the others (a leading
// run is all in the element), a tab is a tab element.
inline QByteArray spacedLine(const QString &line, bool apostrophes)
{
    // Collects the paragraph markup for one line; the line must hold no line feed, since callers
    // split the text on line feeds first.
    QByteArray out;
    qsizetype start = 0; // of the plain text not yet written
    // Writes the plain text from start up to end, with quotes always escaped and apostrophes as
    // the form asks; it writes nothing for an empty span, as between two tabs.
    auto flush = [&](qsizetype end) {
        if (end > start)
            out += escaped(line.mid(start, end - start), true, apostrophes);
    };
    // One pass over the line: i moves one step over plain characters and jumps over a tab or a
    // whole run of spaces, while start trails at the first plain character not yet written.
    for (qsizetype i = 0; i < line.size();) {
        const QChar ch = line.at(i);
        // A tab ends the pending plain text and becomes its own element; start moves past it, so
        // the tab character itself never reaches the output.
        if (ch == u'\t') {
            flush(i);
            out += "<text:tab/>";
            start = ++i;
        } else if (ch == u' ' && (i == 0 || (i + 1 < line.size() && line.at(i + 1) == u' '))) {
            // Reached for a space at the start of the line or one followed by another space; a
            // lone space between characters, or a lone trailing space, stays plain text. E.g. "a
            // b" gives a <text:s/>b, "  x" gives <text:s text:c="2"/>x and " a" gives <text:s/>a.
            flush(i);
            qsizetype j = i;
            while (j < line.size() && line.at(j) == u' ')
                ++j;
            qsizetype counted = j - i;
            // Inside a line the run's first space is written as a real space and only the rest are
            // counted, so three spaces after a letter give a space and text:c="2"; a run at the
            // line's start is counted whole.
            if (i > 0) {
                out += ' ';
                --counted;
            }
            // A count of one is written as the bare <text:s/> element; only larger counts carry
            // the text:c attribute.
            out += counted == 1 ? QByteArray("<text:s/>") : "<text:s text:c=\"" + QByteArray::number(counted) + "\"/>";
            // Both the scan and the start of the pending plain text resume right after the run.
            start = i = j;
        } else {
            ++i;
        }
    }
    // Writes whatever plain text follows the last tab or run, which is the whole line when it held
    // neither.
    flush(line.size());
    return out;
}

// A cell in the libreOfficeCell form: an empty text gives a bare self-closed cell with no value
// type, and any other text gives a string cell with one paragraph per line and apostrophes written
// as references.
inline QByteArray libreOfficeCell(const QString &text)
{
    if (text.isEmpty())
        return "<table:table-cell/>";
    QByteArray out = "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\">";
    for (const QString &line : text.split(u'\n')) // a paragraph for each line
        out += "<text:p>" + spacedLine(line, true) + "</text:p>";
    return out + "</table:table-cell>";
}

// A cell in the gnumericCell form, indented and ended by a line feed as that form lays out its
// markup; even an empty cell carries the style attribute, and only a non-empty one gets a value
// type.
inline QByteArray gnumericCell(const QString &text)
{
    QByteArray out = "          <table:table-cell table:style-name=\"Gnumeric-default\"";
    if (text.isEmpty())
        return out + "/>\n";
    out += " office:value-type=\"string\"><text:p>";
    const QStringList lines = text.split(u'\n');
    for (qsizetype l = 0; l < lines.size(); ++l) // one paragraph, its lines broken
        out += (l > 0 ? "<text:line-break/>" : "") + spacedLine(lines.at(l), false);
    return out + "</text:p></table:table-cell>\n";
}

// pandas puts the text into the cell's value attribute as well as into its paragraph,
// both as the text is: spaces, tabs and line feeds unchanged (a line feed in the
// attribute as a reference).
inline QByteArray pandasCell(const QString &text, bool header)
{
    // Only the header row carries the pd1 style; record cells have no style attribute at all.
    const QByteArray style = header ? " table:style-name=\"pd1\"" : "";
    // The text is written twice. The attribute copy escapes quotes and line feeds so that it stays
    // one valid attribute value; the paragraph copy escapes only &, < and >, and its runs of
    // spaces and tabs stay literal characters.
    return "<table:table-cell" + style + " office:value-type=\"string\" office:value=\"" + escaped(text, true, false, true)
           + "\"><text:p>" + escaped(text, false, false) + "</text:p></table:table-cell>";
}

// Builds the libreOfficeContent form: a long fixed head of namespace declarations and automatic
// styles, one table, one column element standing for all `columns` columns, then a row per entry
// of rows in the order given.
inline QByteArray libreOfficeContent(const QString &sheetName, const std::vector<QStringList> &rows, int columns)
{
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
        "xmlns:css3t=\"http://www.w3.org/TR/css3-text/\" xmlns:grddl=\"http://www.w3.org/2003/g/data-view#\" "
        "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xforms=\"http://www.w3.org/2002/xforms\" "
        "xmlns:dom=\"http://www.w3.org/2001/xml-events\" xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
        "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" xmlns:math=\"http://www.w3.org/1998/Math/MathML\" "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:ooo=\"http://openoffice.org/2004/office\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:ooow=\"http://openoffice.org/2004/writer\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:drawooo=\"http://openoffice.org/2010/draw\" xmlns:oooc=\"http://openoffice.org/2004/calc\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" xmlns:tableooo=\"http://openoffice.org/2009/table\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\" xmlns:rpt=\"http://openoffice.org/2005/report\" "
        "xmlns:formx=\"urn:openoffice:names:experimental:ooxml-odf-interop:xmlns:form:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
        "xmlns:loext=\"urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:field=\"urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0\" office:version=\"1.3\">"
        "<office:scripts/><office:font-face-decls><style:font-face style:name=\"DejaVu Sans\" "
        "svg:font-family=\"&apos;DejaVu Sans&apos;\" style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/>"
        "</office:font-face-decls><office:automatic-styles><style:style style:name=\"co1\" style:family=\"table-column\">"
        "<style:table-column-properties fo:break-before=\"auto\" style:column-width=\"0.889in\"/></style:style>"
        "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"0.178in\" "
        "fo:break-before=\"auto\" style:use-optimal-row-height=\"true\"/></style:style><style:style style:name=\"ta1\" "
        "style:family=\"table\" style:master-page-name=\"Default\"><style:table-properties table:display=\"true\" "
        "style:writing-mode=\"lr-tb\"/></style:style></office:automatic-styles><office:body><office:spreadsheet>"
        "<table:calculation-settings table:automatic-find-labels=\"false\" table:use-regular-expressions=\"false\" "
        "table:use-wildcards=\"true\"/><table:table table:name=\"";
    // The sheet name sits in an attribute, so quotes are escaped, and this form escapes
    // apostrophes there as well.
    out += escaped(sheetName, true, true) + "\" table:style-name=\"ta1\">";
    // One column element covers every column through its repeat count, e.g. 2 for a Code/Name
    // sheet; a row shorter than `columns` just has fewer cells.
    out += "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"" + QByteArray::number(columns)
           + "\" table:default-cell-style-name=\"Default\"/>";
    for (const QStringList &row : rows) {
        out += "<table:table-row table:style-name=\"ro1\">";
        for (const QString &cell : row)
            out += libreOfficeCell(cell);
        out += "</table:table-row>";
    }
    // The table is closed and followed by an empty named-expressions element before the
    // spreadsheet and document are closed.
    return out + "</table:table><table:named-expressions/></office:spreadsheet></office:body></office:document-content>";
}

// Builds the gnumericContent form, which lays out a fixed grid: each row is padded to 256 columns
// and the sheet to 65536 rows with repeated empty cells and rows, and a print area and a cursor
// selection follow the rows.
inline QByteArray gnumericContent(const QString &sheetName, const std::vector<QStringList> &rows, int columns)
{
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
        "xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\" "
        "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" "
        "xmlns:math=\"http://www.w3.org/1998/Math/MathML\" xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" "
        "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" xmlns:ooo=\"http://openoffice.org/2004/office\" "
        "xmlns:ooow=\"http://openoffice.org/2004/writer\" xmlns:oooc=\"http://openoffice.org/2004/calc\" "
        "xmlns:tableooo=\"http://openoffice.org/2009/table\" xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" "
        "xmlns:dom=\"http://www.w3.org/2001/xml-events\" xmlns:xforms=\"http://www.w3.org/2002/xforms\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:gnm=\"http://www.gnumeric.org/odf-extension/1.0\" xmlns:css3t=\"http://www.w3.org/TR/css3-text/\" "
        "xmlns:loext=\"urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" office:version=\"1.2\">\n"
        "  <office:scripts/>\n"
        "  <office:font-face-decls/>\n"
        "  <office:automatic-styles>\n"
        "    <style:style style:name=\"ta-0\" style:family=\"table\" style:master-page-name=\"ta-mp-0\">\n"
        "      <style:table-properties table:display=\"true\" style:writing-mode=\"lr-tb\" gnm:display-formulas=\"false\" "
        "gnm:display-col-header=\"true\" gnm:display-row-header=\"true\"/>\n"
        "    </style:style>\n"
        "    <style:style style:name=\"AC-underline-none\" style:family=\"text\">\n"
        "      <style:text-properties style:text-underline-type=\"none\" style:text-underline-style=\"none\" "
        "style:text-underline-width=\"auto\"/>\n"
        "    </style:style>\n"
        "  </office:automatic-styles>\n"
        "  <office:body>\n"
        "    <office:spreadsheet>\n"
        "      <table:calculation-settings table:null-year=\"1930\" table:automatic-find-labels=\"false\" "
        "table:case-sensitive=\"false\" table:precision-as-shown=\"false\" "
        "table:search-criteria-must-apply-to-whole-cell=\"true\" table:use-regular-expressions=\"false\" "
        "table:use-wildcards=\"false\">\n"
        "        <table:null-date table:date-value=\"1899-12-30\" table:value-type=\"date\"/>\n"
        "        <table:iteration table:maximum-difference=\"0.001\" table:status=\"enable\" table:steps=\"100\"/>\n"
        "      </table:calculation-settings>\n"
        "      <table:table table:name=\"";
    // Kept in a variable because it is written twice: as the table's name and inside the print
    // area's cell address.
    const QByteArray name = escaped(sheetName, true, false);
    // The empty columns after the data, e.g. 254 for two columns; the same number fills the second
    // column element and the empty cell that ends each row.
    const QByteArray rest = QByteArray::number(256 - columns);
    out += name + "\" table:style-name=\"ta-0\" table:print=\"true\">\n"
                  "        <office:forms form:automatic-focus=\"false\" form:apply-design-mode=\"false\">\n"
                  "          <form:form/>\n"
                  "        </office:forms>\n"
                  "        <table:table-column table:style-name=\"ACOL-0\" table:number-columns-repeated=\""
           + QByteArray::number(columns) + "\"/>\n        <table:table-column table:style-name=\"ACOL-0\" "
                                           "table:number-columns-repeated=\"" + rest + "\"/>\n";
    for (const QStringList &row : rows) {
        out += "        <table:table-row table:style-name=\"AROW-0\">\n";
        for (const QString &cell : row)
            out += gnumericCell(cell);
        // Each row ends in a single empty cell repeated over the rest of the 256 columns, after
        // the row's own cells.
        out += "          <table:table-cell table:number-columns-repeated=\"" + rest
               + "\" table:style-name=\"Gnumeric-default\"/>\n        </table:table-row>\n";
    }
    // One repeated empty row fills the sheet to 65536 rows, e.g. 65533 for a header and two
    // records; its one cell spans all 256 columns.
    out += "        <table:table-row table:style-name=\"AROW-0\" table:number-rows-repeated=\""
           + QByteArray::number(65536 - qsizetype(rows.size()))
           + "\">\n          <table:table-cell table:number-columns-repeated=\"256\"/>\n        </table:table-row>\n"
             "        <table:named-expressions>\n"
             "          <table:named-expression table:name=\"Print_Area\" table:expression=\"of:=#REF!\" "
             "table:base-cell-address=\"$'" + name + "'.$A$1\"/>\n"
             "        </table:named-expressions>\n"
             "        <gnm:selections gnm:cursor-col=\"0\" gnm:cursor-row=\"0\">\n"
             "          <gnm:selection gnm:start-col=\"0\" gnm:start-row=\"0\" gnm:end-col=\"0\" gnm:end-row=\"0\"/>\n"
             "        </gnm:selections>\n"
             "      </table:table>\n"
             "      <table:named-expressions/>\n"
             "    </office:spreadsheet>\n"
             "  </office:body>\n"
             "</office:document-content>\n";
    return out;
}

// Builds the pandasContent form: a short head with an empty automatic-styles element, no column
// elements and one row per entry, with the first row written as the header; no column count is
// taken because nothing in this form states one.
inline QByteArray pandasContent(const QString &sheetName, const std::vector<QStringList> &rows)
{
    QByteArray out =
        "<?xml version='1.0' encoding='UTF-8'?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles/><office:body><office:spreadsheet><table:table table:name=\"";
    // Quotes escaped and apostrophes left as they are, as this form writes the name attribute.
    out += escaped(sheetName, true, false) + "\">";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += "<table:table-row>";
        // r == 0 marks the header row, which pandasCell gives the pd1 style.
        for (const QString &cell : rows[r])
            out += pandasCell(cell, r == 0);
        out += "</table:table-row>";
    }
    return out + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

} // namespace spreadsheetforms

// The content.xml that `writer` writes for a sheet `sheetName` of `rows` of text cells.
inline QByteArray spreadsheetContent(SpreadsheetWriter writer, const QString &sheetName,
                                     const std::vector<QStringList> &rows)
{
    // Starts at 1 so an empty rows vector still gives one column; otherwise the longest row
    // decides, e.g. 2 for {{"Code", "Name"}, {"r1", text}, {"r2", "after"}}.
    int columns = 1;
    for (const QStringList &row : rows)
        columns = std::max(columns, int(row.size()));
    // The column count goes to the two builders that write column elements; pandasContent does not
    // take it.
    switch (writer) {
    case SpreadsheetWriter::LibreOffice:
        return spreadsheetforms::libreOfficeContent(sheetName, rows, columns);
    case SpreadsheetWriter::Gnumeric:
        return spreadsheetforms::gnumericContent(sheetName, rows, columns);
    case SpreadsheetWriter::Pandas:
        return spreadsheetforms::pandasContent(sheetName, rows);
    }
    // Reached only for a value outside the three enumerators, giving empty content.
    return {};
}
