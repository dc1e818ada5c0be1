/*
 * Tests the text form of a project's records and the files that hold them. Each record becomes one
 * line of double-quoted fields joined by commas and ended by CR LF, with decimal commas and the
 * words True and False. The decoder turns such a line back into fields. Each record type's
 * fromFields checks the count, numbers, ranges and flags of those fields, and reports the first
 * bad one in a RecordError. Field-list files, lines from older files and round trips of whole
 * records are covered too.
 */
#include "storage/projectfileset.h"
#include "storage/projectrecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace recordcodec;

namespace {

QByteArray line(const char *text)
{
    // Every record line and every field-list entry is expected to end in CR LF, so the
    // expectations append it here rather than spell it out.
    return QByteArray(text) + "\r\n";
}

SheetSettingsRecord startSettings()
{
    SheetSettingsRecord s;
    // Worked number: 57 * 56.6929133858158 is about 3231.496, which the settings line shows as
    // "3231,496"; the width 105 gives "5952,756".
    s.canvasHeight = static_cast<float>(57 * 56.6929133858158);
    s.canvasWidth = static_cast<float>(105 * 56.6929133858158);
    s.canvasTop = 1200;
    s.canvasLeft = 1500.5f;
    s.grid = true;
    s.radio = 20;
    s.filas = "5";
    s.columnas = "2";
    // In the field order of toFields, alto is field 9 and ancho field 10; later tests overwrite
    // those positions by index.
    s.alto = "57";
    s.ancho = "105";
    s.superior = "6";
    s.izquierdo = "0";
    s.horizontal = "0";
    s.vertical = "0";
    s.topMargin = "6";
    s.horizontalGap = "0";
    s.verticalGap = "0";
    s.leftMargin = "0";
    s.columnCount = "2";
    s.rowCount = "5";
    s.labelWidth = "1050";
    s.labelHeight = "570";
    return s;
}

} // namespace

TEST(ProjectRecords, LineOfTheLineToolIsSixQuotedFieldsAndCrLf)
{
    LineRecord l;
    l.index = 1;
    l.x1 = 0;
    l.y1 = 0;
    l.x2 = 360;
    l.y2 = 200;
    // Each record line begins with a "1" before the index. The coordinates follow in the order x1,
    // x2, y1, y2, which gives 0, 360, 0, 200 here.
    EXPECT_EQ(ProjectFileSet::lineBytes({l}), line(R"("1","1","0","360","0","200")"));
}

TEST(ProjectRecords, SettingsRecordAtTheStartGeometry)
{
    // The float 1500.5 is written "1500,5", and grid true is written "True"; text fields such as
    // filas are copied as they stand.
    EXPECT_EQ(ProjectFileSet::settingsBytes({startSettings()}),
              line(R"("1","3231,496","5952,756","1200","1500,5","True","20","5","2","57","105","6","0","0","0",)"
                   R"("6","0","0","0","2","5","1050","570")"));
}

TEST(ProjectRecords, ObjectRecordsInTheirFieldOrder)
{
    LabelRecord t;
    t.index = 2;
    t.top = 120;
    t.left = 1234.5f;
    t.height = 450;
    t.width = 2400;
    t.alignment = 1;
    t.direction = 3;
    t.fontName = "Arial";
    t.foreColor = 255;
    // Writing 8.25 gives "8,25". The italic and underline flags left at their defaults come out as
    // "False".
    t.fontSize = 8.25;
    t.fontBold = true;
    t.caption = "Price, in euros";
    t.calcSheetField = "Text(2)";
    EXPECT_EQ(ProjectFileSet::textBytes({t}),
              line(R"("1","2","120","1234,5","450","2400","1","3","Arial","255","8,25","True","False","False",)"
                   R"~("Price, in euros","Text(2)")~"));

    BarcodeRecord b;
    b.index = 3;
    b.top = 900;
    b.left = 300;
    b.height = 1200;
    b.width = 3000;
    b.barNarrowWidth = 10;
    b.barHRDisplay = false;
    b.barMessage = "8412345678905";
    b.barBorder = 0;
    b.barOrientation = 90;
    b.barMessageFont = "Arial";
    b.backColor = 16777215;
    b.barSymbology = 7;
    b.calcSheetField = "Barcode(3)";
    b.barHeight = 600;
    EXPECT_EQ(ProjectFileSet::barcodeBytes({b}),
              line(R"("1","3","900","300","1200","3000","10","False","8412345678905","0","90","Arial","16777215",)"
                   R"~("7","Barcode(3)","600")~"));

    ImageRecord p;
    p.index = 1;
    p.top = 100;
    p.left = 4000;
    p.height = 735.5f;
    p.width = 900;
    p.borderStyle = 1;
    p.picturePath = "/home/me/logo.png";
    p.calcSheetField = "Image(1)";
    EXPECT_EQ(ProjectFileSet::imageBytes({p}),
              line(R"~("1","1","100","4000","735,5","900","1","/home/me/logo.png","1","Image(1)")~"));

    ShapeRecord s;
    s.index = 4;
    s.top = 50;
    s.left = 50;
    s.height = 3000;
    s.width = 5800;
    // The int32 bit pattern 0x80000005 is -2147483643, and the field is written as that signed
    // value.
    s.backColor = static_cast<std::int32_t>(0x80000005); // a system colour comes out negative
    s.backStyle = 0;
    s.borderStyle = 1;
    s.borderColor = 0;
    s.borderWidth = 2;
    s.fillStyle = 1;
    s.fillColor = 65280;
    s.shape = 4;
    EXPECT_EQ(ProjectFileSet::shapeBytes({s}),
              line(R"("1","4","50","50","3000","5800","-2147483643","0","1","0","2","1","65280","4")"));

    // An empty list of records gives no bytes at all, not a lone CR LF.
    EXPECT_EQ(ProjectFileSet::lineBytes({}), QByteArray());
}

TEST(ProjectRecords, FieldListFileIsBareLines)
{
    // An empty name keeps its own blank line, and the last entry also gets CR LF.
    EXPECT_EQ(encodeFieldListFile({"Barcode(2)", "", "Text(1)"}), QByteArray("Barcode(2)\r\n\r\nText(1)\r\n"));
    EXPECT_EQ(encodeFieldListFile({}), QByteArray());
    EXPECT_EQ(decodeFieldListFile("Barcode(2)\r\n\r\nText(1)\r\n"), QStringList({"Barcode(2)", "", "Text(1)"}));
    // A last line without CR LF is still an entry. An empty file gives no entries, not a single
    // empty one.
    EXPECT_EQ(decodeFieldListFile("a\r\nb"), QStringList({"a", "b"}));
    EXPECT_EQ(decodeFieldListFile(""), QStringList());
    // A line end inside a name would make two entries of one.
    EXPECT_EQ(encodeFieldListFile({"two\r\nlines"}), QByteArray("two lines\r\n"));
}

TEST(ProjectRecords, AnyTextSurvivesInAField)
{
    const QStringList fields = {"1", "say \"hi\", then go", "", "a,b,,c", "tab\there", "€ ñ 漢字"};
    const QString encoded = encodeLine(fields);
    // Only the quote is escaped, by doubling it. Commas, tabs and non-ASCII text stay as they are
    // inside the quotes.
    EXPECT_EQ(encoded, R"("1","say ""hi"", then go","","a,b,,c","tab	here","€ ñ 漢字")");
    const auto decoded = decodeLine(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, fields);

    // CR and LF inside a field become a blank: the record stays one line.
    EXPECT_EQ(encodeLine({"first\r\nsecond", "a\rb", "c\nd"}), R"("first second","a b","c d")");
}

TEST(ProjectRecords, DecodeLineCases)
{
    struct Case {
        const char *line;
        std::optional<QStringList> fields;
    };
    // An empty line decodes to one empty field, and a trailing comma adds an empty field. Unquoted
    // fields are trimmed, and a space after a closing quote is allowed. An unclosed quote, or text
    // after a closing quote, refuses the whole line.
    const Case cases[] = {
        {R"("1","2")", QStringList{"1", "2"}},
        {R"("")", QStringList{""}},
        {"", QStringList{""}},
        {R"("a",)", QStringList{"a", ""}},
        {R"(1, 2 ,"x")", QStringList{"1", "2", "x"}}, // unquoted fields of hand-edited files
        {R"("a" ,"b")", QStringList{"a", "b"}},
        {R"("a""b")", QStringList{"a\"b"}},
        {R"("open)", std::nullopt},
        {R"("a"x,"b")", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(decodeLine(QString::fromUtf8(c.line)), c.fields);
    }
}

TEST(ProjectRecords, ReadersAcceptEitherDecimalSeparatorAndFlagWordsInAnyCase)
{
    // Fields 2 and 3 show that either "." or "," is accepted as the decimal separator. Flags are
    // compared without case, so "verdadero" and "true" read as true and "FALSO" as false.
    const QStringList fields = {"1", "2", "120.5", "240,25", "450", "2400", "1", "3", "Arial", "-1",
                                "9.75", "verdadero", "FALSO", "true", "Caption", "Text(2)"};
    RecordError error;
    const auto t = LabelRecord::fromFields(fields, &error);
    ASSERT_TRUE(t) << error.text.toStdString();
    EXPECT_FLOAT_EQ(t->top, 120.5f);
    EXPECT_FLOAT_EQ(t->left, 240.25f);
    EXPECT_EQ(t->foreColor, -1);
    EXPECT_DOUBLE_EQ(t->fontSize, 9.75);
    EXPECT_TRUE(t->fontBold);
    EXPECT_FALSE(t->fontItalic);
    EXPECT_TRUE(t->fontUnderline);

    // Stored layout texts get the decimal comma the layout edits expect.
    auto s = startSettings().toFields();
    // Positions 9 and 15 are alto and topMargin; the dot in each is stored back as a comma.
    s[9] = "21.2";
    s[15] = "4.5";
    const auto settings = SheetSettingsRecord::fromFields(s, &error);
    ASSERT_TRUE(settings) << error.text.toStdString();
    EXPECT_EQ(settings->alto, "21,2");
    EXPECT_EQ(settings->topMargin, "4,5");

    // A geometry field must be a number; an empty one was not stored.
    s[16] = "";
    // Field 16 is checked only when it holds text: an empty field passes, while "wide" fails and
    // the error names "field 16".
    EXPECT_TRUE(SheetSettingsRecord::fromFields(s, &error));
    s[16] = "wide";
    EXPECT_FALSE(SheetSettingsRecord::fromFields(s, &error));
    EXPECT_TRUE(error.text.contains("field 16")) << error.text.toStdString();
}

TEST(ProjectRecords, ASettingsRecordWithALabelSideBelowAMillimetreIsRefused)
{
    // Fields 9 and 10 are the typed height and width (mm), 21 and 22 the stored width and
    // height (tenths of a millimetre).
    struct Case {
        int field;
        const char *text;
        bool refused;
    };
    // The typed sides (9, 10) are refused below 1, and the stored sides (21, 22) below 10. An
    // empty field at any of these positions passes, and "abc" at field 9 also passes this check.
    const Case cases[] = {
        {9, "-5", true},    {9, "0", true},     {9, "0,5", true},  {9, "0.99", true}, {9, "1", false},
        {9, "", false},     {9, "abc", false},  {10, "-105", true}, {10, "0", true},  {10, "1000", false},
        {21, "0", true},    {21, "9,9", true},  {21, "10", false}, {21, "", false},
        {22, "-50", true},  {22, "5", true},    {22, "10", false}, {22, "570", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.text + "\"");
        auto fields = startSettings().toFields();
        fields[c.field] = QString::fromLatin1(c.text);
        RecordError error;
        const auto s = SheetSettingsRecord::fromFields(fields, &error);
        EXPECT_EQ(!s.has_value(), c.refused);
        if (c.refused)
            EXPECT_TRUE(error.text.startsWith(QStringLiteral("field %1 (").arg(c.field)) && error.text.contains("label side below"))
                << error.text.toStdString();
    }
}

TEST(ProjectRecords, GridFlagIsOnOnlyForTheWordForTrue)
{
    // The canvas grid is a comparison with the word for true: any other text leaves the
    // grid off and is no reason to refuse the settings file.
    const struct {
        const char *text;
        bool on;
    } cases[] = {{"True", true}, {"verdadero", true}, {" TRUE ", true}, {"False", false},
                 {"Falso", false}, {"", false},       {"0", false},     {"-1", false}, {"Yes", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto fields = startSettings().toFields();
        fields[5] = c.text;
        RecordError error;
        const auto s = SheetSettingsRecord::fromFields(fields, &error);
        ASSERT_TRUE(s) << error.text.toStdString();
        EXPECT_EQ(s->grid, c.on);
    }
}

TEST(ProjectRecords, RecordsThatCannotBeRead)
{
    struct Case {
        const char *what;
        QStringList fields;
        const char *reasonPart;
    };
    const QStringList good = LineRecord{1, 0, 0, 360, 200}.toFields();
    // The lambda copies the valid six-field line and replaces one field, so each case fails for
    // exactly one reason.
    auto with = [&](int i, const char *value) {
        QStringList f = good;
        f[i] = value;
        return f;
    };
    // The object index must be a number from 1 to 32767: "0", "32768" and "x" are each refused
    // with "object index".
    const Case cases[] = {
        {"short", good.mid(0, 5), "5 fields instead of 6"},
        {"not a number", with(2, "abc"), "field 2 (\"abc\") is not a number"},
        {"empty number", with(3, ""), "field 3"},
        {"index 0", with(1, "0"), "object index"},
        {"index too big", with(1, "32768"), "object index"},
        {"index not a number", with(1, "x"), "object index"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordError error;
        EXPECT_FALSE(LineRecord::fromFields(c.fields, &error));
        EXPECT_TRUE(error.text.contains(c.reasonPart)) << error.text.toStdString();
    }
    RecordError error;
    QStringList shape = ShapeRecord{}.toFields();
    // Position 10 of a shape is its border width.
    shape[10] = "70000"; // a border width is a 16-bit whole number
    EXPECT_FALSE(ShapeRecord::fromFields(shape, &error));
    QStringList label = LabelRecord{}.toFields();
    // Unlike the grid, label flags such as fontBold at position 11 must be a word for true or
    // false. "Yes" refuses the record, and the error mentions "True or False".
    label[11] = "Yes";
    EXPECT_FALSE(LabelRecord::fromFields(label, &error));
    EXPECT_TRUE(error.text.contains("True or False"));
}

TEST(ProjectRecords, RecordsReadBackAsWritten)
{
    LabelRecord t;
    t.index = 7;
    t.top = -15.25f;
    t.left = 1e-3f;
    t.fontSize = 10.1234;
    t.caption = "He said \"now\"";
    t.fontName = "DejaVu Sans";
    RecordError error;
    // A round trip through encodeLine and decodeLine must give back equal values, including
    // -15.25, 1e-3, 10.1234 and a caption with quotes.
    auto back = LabelRecord::fromFields(*decodeLine(encodeLine(t.toFields())), &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);

    const SheetSettingsRecord s = startSettings();
    auto sBack = SheetSettingsRecord::fromFields(*decodeLine(encodeLine(s.toFields())), &error);
    ASSERT_TRUE(sBack);
    EXPECT_EQ(*sBack, s);
}

TEST(ProjectRecords, TextOfFilesFromTheOlderProgram)
{
    // "Año €" in Windows-1252 is not valid UTF-8.
    const QByteArray cp1252("\x41\xF1o \x80 \x93q\x94");
    // Bytes that are not valid UTF-8 are read as Windows-1252. A UTF-8 byte order mark is dropped,
    // and valid UTF-8 is kept as it is.
    EXPECT_EQ(decodeFileText(cp1252), QString::fromUtf8("Año € “q”"));
    EXPECT_EQ(decodeFileText(QByteArray("\xEF\xBB\xBF") + "plain"), "plain");
    EXPECT_EQ(decodeFileText(QString::fromUtf8("Año €").toUtf8()), QString::fromUtf8("Año €"));
    // CR LF, LF and a lone CR each end a line, so "c\r\r\n" gives "c" and then "". The final line
    // end adds no further empty entry.
    EXPECT_EQ(splitLines("a\r\nb\nc\r\r\n"), QStringList({"a", "b", "c", ""}));
}
