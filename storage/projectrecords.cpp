/*
 * Turns project records into file text and back. Each object or settings record is one line of
 * quoted, comma-separated fields, and the field-list file holds one bare entry per line. The
 * recordcodec functions do the text-level work: quoting and splitting lines, decoding file bytes
 * as UTF-8 with a Windows-1252 fallback, and formatting and parsing numbers. Each record type's
 * toFields lists its values in file order after a leading "1". Its fromFields reads them back at
 * the same indices through a FieldReader and returns nothing on the first bad field, with the
 * reason in the RecordError.
 */
#include "storage/projectrecords.h"

#include "design/labelobjects.h"
#include "platform/numberformat.h"
#include "platform/quotedtext.h"

#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace recordcodec {

// Turns line breaks into spaces so that a field can never split its record across lines in
// splitLines. "\r\n" is replaced first so that it becomes one space, not two.
static QString cleanField(const QString &field)
{
    QString out = field;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// Every field is quoted, even an empty one, and inner quotes are doubled. For example, {a"b, c}
// becomes "a""b","c". Because of the quotes, decodeLine keeps any leading or trailing blanks of
// the field.
QString encodeLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.append(QLatin1Char(','));
        QString field = cleanField(fields[i]);
        field.replace(QLatin1String("\""), QLatin1String("\"\""));
        line.append(QLatin1Char('"'));
        line.append(field);
        line.append(QLatin1Char('"'));
    }
    return line;
}

// Reads quoted and unquoted fields. An unquoted field runs to the next comma and is trimmed, and
// any quotes inside it stay literal. An empty line gives one empty field, and "a," gives {"a",
// ""}. A missing closing quote, or text after a closing quote other than blanks and a comma, makes
// the whole line unreadable.
std::optional<QStringList> decodeLine(QStringView line)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString field;
        while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
            ++i;
        // Inside quotes a doubled quote stands for one quote character, and commas are plain text.
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i];
                if (c == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field.append(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field.append(c);
                ++i;
            }
            if (!closed)
                return std::nullopt;
            // Blanks after a closing quote are tolerated; anything else is not.
            while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
                ++i;
            if (i < n && line[i] != QLatin1Char(','))
                return std::nullopt;
        } else {
            while (i < n && line[i] != QLatin1Char(',')) {
                field.append(line[i]);
                ++i;
            }
            field = field.trimmed();
        }
        fields.append(field);
        if (i >= n)
            break;
        // The loop runs once more after a final comma, which is what yields the trailing empty
        // field.
        ++i; // the comma
    }
    return fields;
}

// Maps each byte to exactly one character, which is why the output can reserve bytes.size(). Bytes
// outside 0x80–0x9F keep their own value as the code point.
QString fromWindows1252(const QByteArray &bytes)
{
    // 0x80-0x9F differ from Latin-1; 0 marks the five bytes that have no character,
    // which are kept as the C1 control of the same value.
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && high[b - 0x80] != 0)
            out.append(QChar(high[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

// A leading UTF-8 byte order mark is skipped. If any byte sequence is not valid UTF-8, the whole
// file, not just the bad part, is read again as Windows-1252.
QString decodeFileText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // The decoder is stateless, so hasError reports on this single call over the whole file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

// Treats "\r\n", a lone "\r" and a lone "\n" each as one line end. For example, "a\r\nb\n\nc"
// gives a, b, "", c. Empty lines inside the text are kept, but a final line end adds no empty
// line, and empty text gives an empty list.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            lines.append(current);
            current.clear();
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // Only unterminated text counts as a last line, so a file that ends with "\r\n" gains no
    // phantom record.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// Each record is written as UTF-8 and ends with "\r\n", so reading always takes the UTF-8 path of
// decodeFileText.
QByteArray encodeRecordFile(const std::vector<QStringList> &records)
{
    QByteArray out;
    for (const auto &fields : records) {
        out.append(encodeLine(fields).toUtf8());
        out.append("\r\n");
    }
    return out;
}

// Entries are neither quoted nor trimmed, only cleaned of line breaks. An empty entry is written
// as a bare "\r\n", which splitLines reads back as an empty line. So ["a", ""] round-trips through
// "a\r\n\r\n".
QByteArray encodeFieldListFile(const QStringList &entries)
{
    QByteArray out;
    for (const auto &entry : entries) {
        out.append(cleanField(entry).toUtf8());
        out.append("\r\n");
    }
    return out;
}

QStringList decodeFieldListFile(const QByteArray &bytes)
{
    return splitLines(decodeFileText(bytes));
}

QString formatTwips(float value)
{
    return numfmt::formatSingle(value);
}

QString formatWhole(std::int64_t value)
{
    return QString::number(value);
}

// Rounds the value to four decimals before formatting. For example, 10.123456 becomes 101234.56,
// then 101235, then 10.1235.
QString formatFontSize(double points)
{
    // The font size is a fixed-point number with four decimals.
    const double scaled = numfmt::roundHalfEven(points * 10000.0) / 10000.0;
    return numfmt::formatNumber(scaled, 15);
}

QString formatFlag(bool value)
{
    return numfmt::formatFlag(value);
}

// The number is read as a double and then narrowed to float. A result that is not finite is
// refused, so no infinity or NaN reaches a position or size.
std::optional<float> parseTwips(QStringView text)
{
    const auto v = numfmt::parseFileNumber(text);
    if (!v)
        return std::nullopt;
    const float f = static_cast<float>(*v);
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

// The value is rounded to a whole number before the range check. So "3.6" reads as 4, and a value
// beyond the int32 range is refused rather than wrapped.
std::optional<std::int32_t> parseInt32(QStringView text)
{
    const auto v = numfmt::parseFileNumber(text);
    if (!v)
        return std::nullopt;
    const double r = numfmt::roundHalfEven(*v);
    if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

// Built on parseInt32, so a fraction is rounded the same way. A value such as 40000 passes that
// step but is refused here.
std::optional<std::int16_t> parseInt16(QStringView text)
{
    const auto v = parseInt32(text);
    if (!v || *v < std::numeric_limits<std::int16_t>::min() || *v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

std::optional<double> parseFontSize(QStringView text)
{
    // Only the sizes the program keeps: one outside them would not write back as itself.
    const auto v = numfmt::parseFileNumber(text);
    // The range check is inclusive at both ends.
    if (!v || *v < minFontSizePoints || *v > maxFontSizePoints)
        return std::nullopt;
    return *v;
}

std::optional<bool> parseFlag(QStringView text)
{
    return numfmt::parseFlag(text);
}

// Rewrites a decimal point as a comma only when the text has no comma and parses as a number.
// "12.5" becomes "12,5", while "1,234.5" and non-numbers such as "a.b" stay as they are.
QString normaliseNumberText(const QString &text)
{
    if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(','))
        && numfmt::parseFileNumber(text).has_value()) {
        QString out = text;
        out.replace(QLatin1Char('.'), QLatin1Char(','));
        return out;
    }
    return text;
}

} // namespace recordcodec

// ---- field readers ----------------------------------------------------------------

namespace {

using namespace recordcodec;

// Reads the fields of one record in turn; the first failure is kept and later reads
// do nothing, so a record reader lists its fields plainly and checks once at the end.
class FieldReader
{
public:
    // Keeps a reference to `fields`, so the list must outlive the reader. Fewer fields than
    // expected fail at once, but extra fields are ignored.
    FieldReader(const QStringList &fields, int expected, RecordError *error)
        : m_fields(fields), m_error(error)
    {
        if (fields.size() < expected)
            fail(QStringLiteral("the record has %1 fields instead of %2").arg(fields.size()).arg(expected));
    }
    bool ok() const { return m_ok; }

    // An index past the end reads as empty text, so the readers can run on a short record, which
    // has already failed, without going out of range.
    QString text(int i) const { return i < m_fields.size() ? m_fields[i] : QString(); }
    float twips(int i) { return take(i, parseTwips(text(i)), QStringLiteral("a number"), 0.0f); }
    std::int32_t int32(int i) { return take(i, parseInt32(text(i)), QStringLiteral("a whole number"), 0); }
    std::int16_t int16(int i)
    {
        return take(i, parseInt16(text(i)), QStringLiteral("a whole number from -32768 to 32767"),
                    static_cast<std::int16_t>(0));
    }
    double fontSize(int i)
    {
        return take(i, parseFontSize(text(i)),
                    QStringLiteral("a font size from %1 to %2 points").arg(minFontSizePoints).arg(maxFontSizePoints), 0.0);
    }
    // A text of at most `maxCharacters`.
    QString boundedText(int i, int maxCharacters, const QString &what)
    {
        // The size limit is checked only while the reader is still ok, so an earlier failure's
        // reason is kept.
        if (m_ok && text(i).size() > maxCharacters)
            fail(QStringLiteral("field %1 is %2 of %3 characters, more than %4").arg(i).arg(what).arg(text(i).size()).arg(maxCharacters));
        return text(i);
    }
    bool flag(int i) { return take(i, parseFlag(text(i)), QStringLiteral("True or False"), false); }
    std::int16_t index(int i)
    {
        const auto v = parseInt32(text(i));
        // The object index must be 1–32767. Zero is returned on failure but never used, since
        // fromFields then gives nothing.
        if (m_ok && (!v || *v < 1 || *v > 32767))
            fail(QStringLiteral("field %1 (\"%2\") is not an object index from 1 to 32767").arg(i).arg(quotedExcerpt(text(i))));
        return v && *v >= 1 && *v <= 32767 ? static_cast<std::int16_t>(*v) : static_cast<std::int16_t>(0);
    }
    // A label side stored as a number (millimetres, or tenths of a millimetre with a scale of
    // 10) that is below the shortest label side: a label of no size opens as no canvas. An
    // empty field or a text that is no number is left to the field's own reader.
    void labelSide(int i, double scale)
    {
        const auto v = numfmt::parseFileNumber(text(i));
        // The negated comparison also catches a NaN. With a scale of 10, a stored side in tenths
        // of a millimetre is compared against ten times the millimetre minimum.
        if (m_ok && v && !(*v >= minLabelSideMillimetres * scale))
            fail(QStringLiteral("field %1 (\"%2\") is a label side below %3 %4")
                     .arg(i)
                     .arg(quotedExcerpt(text(i)))
                     .arg(minLabelSideMillimetres * scale)
                     .arg(scale == 1 ? QStringLiteral("mm") : QStringLiteral("tenths of a millimetre")));
    }
    // A stored geometry value: a number, kept as text with a decimal comma; an empty
    // field stands for a value that was not stored.
    QString numberText(int i)
    {
        // A blank field passes as a value that was not stored. Only non-blank text that does not
        // parse as a number fails.
        if (m_ok && !text(i).trimmed().isEmpty() && !numfmt::parseFileNumber(text(i)))
            fail(QStringLiteral("field %1 (\"%2\") is not a number").arg(i).arg(quotedExcerpt(text(i))));
        return normaliseNumberText(text(i));
    }

private:
    // Once a failure is recorded, every later read returns its fallback without parsing or
    // reporting, so the first reason is the one kept.
    template<typename T>
    T take(int i, const std::optional<T> &value, const QString &what, T fallback)
    {
        if (!m_ok)
            return fallback;
        if (!value) {
            fail(QStringLiteral("field %1 (\"%2\") is not %3").arg(i).arg(quotedExcerpt(text(i)), what));
            return fallback;
        }
        return *value;
    }
    // Records only the first reason. A null `error` still marks the record as failed.
    void fail(const QString &why)
    {
        if (!m_ok)
            return;
        m_ok = false;
        if (m_error)
            m_error->text = why;
    }

    const QStringList &m_fields;
    RecordError *m_error;
    bool m_ok = true;
};

// The marker written as field 0 of every record and as field 8 of an image record. fromFields
// never reads either of them.
const QString one = QStringLiteral("1");

} // namespace

// ---- SheetSettingsRecord ----------------------------------------------------------

QStringList SheetSettingsRecord::toFields() const
{
    // The field order must match the indices read in fromFields: 1–4 canvas, 5 grid, 6 radio, 7–14
    // typed layout texts, 15–22 stored geometry.
    return {one,
            formatTwips(canvasHeight), formatTwips(canvasWidth), formatTwips(canvasTop), formatTwips(canvasLeft),
            formatFlag(grid), formatWhole(radio),
            filas, columnas, alto, ancho, superior, izquierdo, horizontal, vertical,
            topMargin, horizontalGap, verticalGap, leftMargin, columnCount, rowCount, labelWidth, labelHeight};
}

std::optional<SheetSettingsRecord> SheetSettingsRecord::fromFields(const QStringList &fields, RecordError *error)
{
    FieldReader r(fields, fieldCount, error);
    SheetSettingsRecord s;
    s.canvasHeight = r.twips(1);
    s.canvasWidth = r.twips(2);
    s.canvasTop = r.twips(3);
    s.canvasLeft = r.twips(4);
    // The grid is on only for the word for true; any other text leaves it off.
    s.grid = parseFlag(r.text(5)).value_or(false);
    s.radio = r.int16(6);
    // The layout edits take their texts as typed text; their own reactions judge them.
    s.filas = normaliseNumberText(r.text(7));
    s.columnas = normaliseNumberText(r.text(8));
    s.alto = normaliseNumberText(r.text(9));
    s.ancho = normaliseNumberText(r.text(10));
    s.superior = normaliseNumberText(r.text(11));
    s.izquierdo = normaliseNumberText(r.text(12));
    s.horizontal = normaliseNumberText(r.text(13));
    s.vertical = normaliseNumberText(r.text(14));
    // The geometry fields go straight into the sheet geometry, which printing reads as
    // numbers: they must be numbers.
    s.topMargin = r.numberText(15);
    s.horizontalGap = r.numberText(16);
    s.verticalGap = r.numberText(17);
    s.leftMargin = r.numberText(18);
    s.columnCount = r.numberText(19);
    s.rowCount = r.numberText(20);
    s.labelWidth = r.numberText(21);
    s.labelHeight = r.numberText(22);
    // The label's height and width, typed (mm) and stored (tenths of a millimetre).
    r.labelSide(9, 1);
    r.labelSide(10, 1);
    r.labelSide(21, 10);
    r.labelSide(22, 10);
    if (!r.ok())
        return std::nullopt;
    return s;
}

// ---- LabelRecord ------------------------------------------------------------------

QStringList LabelRecord::toFields() const
{
    return {one, formatWhole(index),
            formatTwips(top), formatTwips(left), formatTwips(height), formatTwips(width),
            formatWhole(alignment), formatWhole(direction), fontName, formatWhole(foreColor),
            formatFontSize(fontSize), formatFlag(fontBold), formatFlag(fontItalic), formatFlag(fontUnderline),
            caption, calcSheetField};
}

// The font name, caption and calcSheetField are free text and are never refused.
std::optional<LabelRecord> LabelRecord::fromFields(const QStringList &fields, RecordError *error)
{
    FieldReader r(fields, fieldCount, error);
    LabelRecord t;
    t.index = r.index(1);
    t.top = r.twips(2);
    t.left = r.twips(3);
    t.height = r.twips(4);
    t.width = r.twips(5);
    t.alignment = r.int16(6);
    t.direction = r.int16(7);
    t.fontName = r.text(8);
    t.foreColor = r.int32(9);
    t.fontSize = r.fontSize(10);
    t.fontBold = r.flag(11);
    t.fontItalic = r.flag(12);
    t.fontUnderline = r.flag(13);
    t.caption = r.text(14);
    t.calcSheetField = r.text(15);
    if (!r.ok())
        return std::nullopt;
    return t;
}

// ---- BarcodeRecord ----------------------------------------------------------------

QStringList BarcodeRecord::toFields() const
{
    return {one, formatWhole(index),
            formatTwips(top), formatTwips(left), formatTwips(height), formatTwips(width),
            formatWhole(barNarrowWidth), formatFlag(barHRDisplay), barMessage,
            formatWhole(barBorder), formatWhole(barOrientation), barMessageFont,
            formatWhole(backColor), formatWhole(barSymbology), calcSheetField, formatWhole(barHeight)};
}

std::optional<BarcodeRecord> BarcodeRecord::fromFields(const QStringList &fields, RecordError *error)
{
    FieldReader r(fields, fieldCount, error);
    BarcodeRecord b;
    b.index = r.index(1);
    b.top = r.twips(2);
    b.left = r.twips(3);
    b.height = r.twips(4);
    b.width = r.twips(5);
    b.barNarrowWidth = r.int16(6);
    b.barHRDisplay = r.flag(7);
    // Only the barcode message has a size limit. A longer message fails the whole record.
    b.barMessage = r.boundedText(8, maxBarcodeMessageCharacters, QStringLiteral("a barcode message"));
    b.barBorder = r.int32(9);
    b.barOrientation = r.int32(10);
    b.barMessageFont = r.text(11);
    b.backColor = r.int32(12);
    b.barSymbology = r.int32(13);
    b.calcSheetField = r.text(14);
    b.barHeight = r.int16(15);
    if (!r.ok())
        return std::nullopt;
    return b;
}

// ---- ImageRecord ------------------------------------------------------------------

QStringList ImageRecord::toFields() const
{
    return {one, formatWhole(index),
            formatTwips(top), formatTwips(left), formatTwips(height), formatTwips(width),
            formatWhole(borderStyle), picturePath, one, calcSheetField};
}

// Field 8 is skipped: it is always written as "1" and its value is never read.
std::optional<ImageRecord> ImageRecord::fromFields(const QStringList &fields, RecordError *error)
{
    FieldReader r(fields, fieldCount, error);
    ImageRecord p;
    p.index = r.index(1);
    p.top = r.twips(2);
    p.left = r.twips(3);
    p.height = r.twips(4);
    p.width = r.twips(5);
    p.borderStyle = r.int16(6);
    p.picturePath = r.text(7);
    p.calcSheetField = r.text(9);
    if (!r.ok())
        return std::nullopt;
    return p;
}

// ---- ShapeRecord ------------------------------------------------------------------

QStringList ShapeRecord::toFields() const
{
    return {one, formatWhole(index),
            formatTwips(top), formatTwips(left), formatTwips(height), formatTwips(width),
            formatWhole(backColor), formatWhole(backStyle), formatWhole(borderStyle), formatWhole(borderColor),
            formatWhole(borderWidth), formatWhole(fillStyle), formatWhole(fillColor), formatWhole(shape)};
}

std::optional<ShapeRecord> ShapeRecord::fromFields(const QStringList &fields, RecordError *error)
{
    FieldReader r(fields, fieldCount, error);
    ShapeRecord s;
    s.index = r.index(1);
    s.top = r.twips(2);
    s.left = r.twips(3);
    s.height = r.twips(4);
    s.width = r.twips(5);
    s.backColor = r.int32(6);
    s.backStyle = r.int16(7);
    s.borderStyle = r.int16(8);
    s.borderColor = r.int32(9);
    s.borderWidth = r.int16(10);
    s.fillStyle = r.int16(11);
    s.fillColor = r.int32(12);
    s.shape = r.int16(13);
    if (!r.ok())
        return std::nullopt;
    return s;
}

// ---- LineRecord -------------------------------------------------------------------

QStringList LineRecord::toFields() const
{
    // The coordinates are stored in the order x1, x2, y1, y2, not as two points, and fromFields
    // reads them back in the same order.
    return {one, formatWhole(index), formatTwips(x1), formatTwips(x2), formatTwips(y1), formatTwips(y2)};
}

std::optional<LineRecord> LineRecord::fromFields(const QStringList &fields, RecordError *error)
{
    FieldReader r(fields, fieldCount, error);
    LineRecord l;
    l.index = r.index(1);
    l.x1 = r.twips(2);
    l.x2 = r.twips(3);
    l.y1 = r.twips(4);
    l.y2 = r.twips(5);
    if (!r.ok())
        return std::nullopt;
    return l;
}
