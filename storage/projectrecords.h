#pragma once
// The records of a project's seven files: one line of quoted, comma-separated fields per
// record, CR LF after every line, numbers with a decimal comma, flags "True"/"False".
//
// Each record type turns itself into its list of field texts and back. Reading is strict
// about what the open needs (enough fields, numbers that convert, indices in range) and
// lenient about the form of older files (decimal point or comma, "Verdadero"/"Falso",
// any case, Windows-1252 text).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Why a record could not be read: a short sentence naming the field.
struct RecordError {
    QString text;
};

// ---- line codec ---------------------------------------------------------------------

namespace recordcodec {

// One record line without its line end: each field in double quotes, commas between.
// A double quote inside a field is doubled; CR and LF inside a field become a blank, so
// a record always stays one line. Fields without such characters come out unchanged.
QString encodeLine(const QStringList &fields);

// Splits one record line into its fields. Quoted fields may hold commas and doubled
// quotes; an unquoted field runs to the next comma. Gives no value for a line whose
// quotes do not close or that has text after a closing quote.
std::optional<QStringList> decodeLine(QStringView line);

// The text of a file's bytes: UTF-8 (a leading byte-order mark is dropped); bytes that
// are not valid UTF-8 are taken as Windows-1252, the code page of the older program.
QString decodeFileText(const QByteArray &bytes);

// Windows-1252 bytes to text (every byte maps to one character).
QString fromWindows1252(const QByteArray &bytes);

// The lines of a file's text: split at CR LF (a lone LF or CR is taken as a line end
// too); the empty text after the final line end is not a line.
QStringList splitLines(const QString &text);

// The bytes of a file of record lines: UTF-8, every line ending with CR LF.
QByteArray encodeRecordFile(const std::vector<QStringList> &records);
// The bytes of the field-list file: one bare entry per line, CR LF after each.
// CR and LF inside an entry become a blank so that the entry stays one line.
QByteArray encodeFieldListFile(const QStringList &entries);
// The entries of a field-list file: each line whole, empty lines included.
QStringList decodeFieldListFile(const QByteArray &bytes);

// Value forms of the fields.
QString formatTwips(float value);      // single precision, up to 7 significant digits
QString formatWhole(std::int64_t value);
QString formatFontSize(double points); // at most four decimals
QString formatFlag(bool value);

std::optional<float> parseTwips(QStringView text);
std::optional<std::int32_t> parseInt32(QStringView text);
std::optional<std::int16_t> parseInt16(QStringView text);
std::optional<double> parseFontSize(QStringView text);
std::optional<bool> parseFlag(QStringView text);
// A number typed into a layout edit and stored as its text: a decimal point of a file
// written elsewhere becomes the decimal comma that the edits expect; other text stays.
QString normaliseNumberText(const QString &text);

} // namespace recordcodec

// ---- records --------------------------------------------------------------------------

// The settings file: canvas, layout edits and the stored sheet geometry (23 fields).
struct SheetSettingsRecord {
    static constexpr int fieldCount = 23;

    float canvasHeight = 0; // twips
    float canvasWidth = 0;
    float canvasTop = 0;
    float canvasLeft = 0;
    bool grid = false;
    std::int16_t radio = 0; // corner radius, pixels
    // Texts of the layout edits, as they stand.
    QString filas, columnas, alto, ancho, superior, izquierdo, horizontal, vertical;
    // Texts of the stored sheet geometry.
    QString topMargin, horizontalGap, verticalGap, leftMargin, columnCount, rowCount, labelWidth, labelHeight;

    QStringList toFields() const;
    static std::optional<SheetSettingsRecord> fromFields(const QStringList &fields, RecordError *error);
    bool operator==(const SheetSettingsRecord &) const = default;
};

// A text object (folder "005", 16 fields).
struct LabelRecord {
    static constexpr int fieldCount = 16;

    std::int16_t index = 1;
    float top = 0, left = 0, height = 0, width = 0; // twips
    std::int16_t alignment = 0;
    std::int16_t direction = 3;
    QString fontName;
    std::int32_t foreColor = 0;
    double fontSize = 8.25;
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    QString caption;
    QString calcSheetField;

    QStringList toFields() const;
    static std::optional<LabelRecord> fromFields(const QStringList &fields, RecordError *error);
    bool operator==(const LabelRecord &) const = default;
};

// A barcode object (folder "000", 16 fields).
struct BarcodeRecord {
    static constexpr int fieldCount = 16;

    std::int16_t index = 1;
    float top = 0, left = 0, height = 0, width = 0;
    std::int16_t barNarrowWidth = 10; // mils
    bool barHRDisplay = true;
    QString barMessage;
    std::int32_t barBorder = 0;
    std::int32_t barOrientation = 0;
    QString barMessageFont; // written; the open keeps the template's font
    std::int32_t backColor = 16777215;
    std::int32_t barSymbology = 0;
    QString calcSheetField;
    std::int16_t barHeight = 0; // mils

    QStringList toFields() const;
    static std::optional<BarcodeRecord> fromFields(const QStringList &fields, RecordError *error);
    bool operator==(const BarcodeRecord &) const = default;
};

// A picture object (folder "001", 10 fields).
struct ImageRecord {
    static constexpr int fieldCount = 10;

    std::int16_t index = 1;
    float top = 0, left = 0, height = 0, width = 0;
    std::int16_t borderStyle = 0;
    QString picturePath;
    QString calcSheetField;

    QStringList toFields() const; // field 8 ("strech") is always "1"
    static std::optional<ImageRecord> fromFields(const QStringList &fields, RecordError *error);
    bool operator==(const ImageRecord &) const = default;
};

// A shape object (folder "002", 14 fields).
struct ShapeRecord {
    static constexpr int fieldCount = 14;

    std::int16_t index = 1;
    float top = 0, left = 0, height = 0, width = 0;
    std::int32_t backColor = 16777215;
    std::int16_t backStyle = 0;
    std::int16_t borderStyle = 1;
    std::int32_t borderColor = 0;
    std::int16_t borderWidth = 1;
    std::int16_t fillStyle = 1;
    std::int32_t fillColor = 0;
    std::int16_t shape = 0;

    QStringList toFields() const;
    static std::optional<ShapeRecord> fromFields(const QStringList &fields, RecordError *error);
    bool operator==(const ShapeRecord &) const = default;
};

// A line object (folder "003", 6 fields: index, X1, X2, Y1, Y2).
struct LineRecord {
    static constexpr int fieldCount = 6;

    std::int16_t index = 1;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips

    QStringList toFields() const;
    static std::optional<LineRecord> fromFields(const QStringList &fields, RecordError *error);
    bool operator==(const LineRecord &) const = default;
};
