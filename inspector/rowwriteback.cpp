/*
 * Applies one edited property-panel row to one label object and reports the outcome. Each apply
 * function routes the row by its Font or picture type, or else by its identifier, to a small
 * setter. The setter reads the row's value, writes the field only when the value fits, and fills a
 * WriteResult: changed when a field was set, otherwise a message for the user and the value the
 * row should show again. Numbers come through numberOf and choice texts through matchChoice; the
 * caller shows the message and resets the row.
 */
#include "inspector/rowwriteback.h"

#include "inspector/panelrows.h"
#include "platform/numberformat.h"
#include "platform/quotedtext.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The typed text is quoted through quotedExcerpt, and the field is named once.
QString notNumberMessage(const QString &text, const QString &field)
{
    return QStringLiteral("\"%1\" is not a number. %2 keeps its value.").arg(quotedExcerpt(text), field);
}

// The field is named twice, once as the target and once as the one that keeps its value.
QString outOfRangeMessage(const QString &text, const QString &field)
{
    return QStringLiteral("%1 is out of range for %2. %2 keeps its value.").arg(quotedExcerpt(text), field);
}

// Accepts digits with an optional leading minus and surrounding blanks: " -12 " matches, while
// "1.5", "+3" and "" do not.
bool isBareNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*-?\\d+\\s*$"));
    return re.match(text).hasMatch();
}

// The number a row holds: typed text with a decimal comma, or a number given as a number.
std::optional<double> numberOf(const QVariant &value)
{
    // Any type not listed here (bool, an empty variant) gives no number, so the setter answers
    // with the "not a number" message.
    switch (value.typeId()) {
    case QMetaType::QString:
        return numfmt::parseUserNumber(value.toString());
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// NotNegative refuses values below zero; zero itself is accepted as a size.
enum class SizeRule { Any, NotNegative };

// Single-precision field (positions and sizes in twips; fractions kept).
void setSingle(float &field, const RowEdit &e, const QString &name, WriteResult &r, SizeRule rule = SizeRule::Any)
{
    const auto v = numberOf(e.value);
    if (!v) {
        r.message = notNumberMessage(e.text(), name);
        r.resetRowTo = field;
        return;
    }
    // For a Height row, "-0,5" is refused with the range message, and 1e39 is refused because it
    // exceeds FLT_MAX and would not fit a float.
    if (!std::isfinite(*v) || std::fabs(*v) > double(FLT_MAX) || (rule == SizeRule::NotNegative && *v < 0)) {
        r.message = outOfRangeMessage(e.text(), name);
        r.resetRowTo = field;
        return;
    }
    // Past the checks, narrowing to float may drop digits but always stays finite.
    field = float(*v);
    r.changed = true;
}

// Signed 16-bit whole-number field, rounded half to even. `minimum` (when given) refuses
// lower values with the range message, and the row shows the value the object keeps.
void setInt16(qint16 &field, const RowEdit &e, const QString &name, WriteResult &r, std::optional<int> minimum = std::nullopt)
{
    const auto v = numberOf(e.value);
    if (!v) {
        r.message = notNumberMessage(e.text(), name);
        r.resetRowTo = QVariant::fromValue(field);
        return;
    }
    // The minimum is checked before rounding. With a minimum of 1, the value 0.6 is refused
    // although it would round to 1, while 1.4 passes and is stored as 1.
    if (minimum && *v < *minimum) {
        r.message = rangeMessage();
        r.resetRowTo = QVariant::fromValue(field);
        return;
    }
    // Half to even: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = numfmt::roundHalfEven(*v);
    // The bound check is done on the rounded value: 32767.5 rounds to 32768 and is refused, while
    // -32768.5 rounds to -32768 and is kept.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max()) {
        r.message = outOfRangeMessage(e.text(), name);
        r.resetRowTo = QVariant::fromValue(field);
        return;
    }
    field = qint16(rounded);
    r.changed = true;
}

// A colour value: 0x00BBGGRR; a number outside 32 bits leaves the old one.
void setColour(OleColour &field, const RowEdit &e, const QString &name, WriteResult &r)
{
    // With no number, rounded stays 0 and the not-a-number branch below is taken.
    const auto v = numberOf(e.value);
    // Like every whole-number field, a fraction goes to the nearest whole number, a half to the even one.
    const double rounded = v ? numfmt::roundHalfEven(*v) : 0.0;
    // Accepts the signed 32-bit minimum up to 0xFFFFFFFF, so both signed and unsigned spellings of
    // a colour get through.
    if (!v || !std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min() || rounded > double(0xFFFFFFFFu)) {
        r.message = v ? outOfRangeMessage(e.text(), name) : notNumberMessage(e.text(), name);
        // The row is reset to the old colour passed through displayColour, not to the raw field.
        r.resetRowTo = displayColour(field);
        return;
    }
    // Only the low 32 bits are kept, so a negative number such as -1 is stored by its
    // two's-complement bits.
    field = OleColour(qint64(rounded)) & 0xFFFFFFFFu;
    r.changed = true;
}

// Any text is taken as it stands, the empty text included, and no message is ever set.
void setText(QString &field, const RowEdit &e, WriteResult &r)
{
    field = e.text();
    r.changed = true;
}

// A real bool value is taken directly. Text goes through parseFlag, and text that is no flag
// leaves the field as it was, with no message and no reset.
void setBool(bool &field, const RowEdit &e, WriteResult &r)
{
    if (e.value.typeId() == QMetaType::Bool) {
        field = e.value.toBool();
        r.changed = true;
        return;
    }
    if (const auto flag = numfmt::parseFlag(e.text())) {
        field = *flag;
        r.changed = true;
    }
}

// A choice row whose unknown texts set 0 (the usual rule) or nothing.
enum class NoMatchRule { SetZero, Keep };

// Matched writes the number the choice text begins with. ShownOnly never writes anything. NoMatch
// writes 0 only under SetZero.
template<class T>
void setChoice(T &field, const RowEdit &e, const QStringList &choices, WriteResult &r, NoMatchRule rule,
               const QStringList &shownOnly = {})
{
    const ChoiceMatch m = matchChoice(e.text(), choices, shownOnly);
    if (m.outcome == ChoiceOutcome::Matched) {
        field = T(m.number);
        r.changed = true;
    } else if (m.outcome == ChoiceOutcome::NoMatch && rule == NoMatchRule::SetZero) {
        field = T(0);
        r.changed = true;
    }
}

} // namespace

// This message names neither the field nor the typed text, unlike the other messages here. It
// serves the minimum check in setInt16.
QString rangeMessage()
{
    return QStringLiteral("You cannot enter a numeric value lower than 1");
}

ChoiceMatch matchChoice(const QString &text, const QStringList &choices, const QStringList &shownOnly)
{
    // The first exact, case-sensitive match wins, so "2-dash" is not a match for "2-Dash".
    for (const QString &c : choices) {
        if (c == text) {
            // The number is what the text begins with: "2-Dash" gives 2, "90" gives 90.
            return {ChoiceOutcome::Matched, int(numfmt::leadingNumber(c))};
        }
    }
    // A bare number counts as shown only even when no choice begins with it: "7" changes nothing.
    if (shownOnly.contains(text) || isBareNumber(text))
        return {ChoiceOutcome::ShownOnly, 0};
    return {ChoiceOutcome::NoMatch, 0};
}

WriteResult applyTextRow(TextObject &o, const RowEdit &e)
{
    using namespace panelid;
    WriteResult r;
    // On the Font row, every style flag is copied from the edit. The name is taken only when not
    // empty, the colour only when one is carried.
    if (e.itemType == PanelRowFont) {
        o.font.bold = e.fontBold;
        o.font.strikethrough = e.fontStrikethrough;
        o.font.italic = e.fontItalic;
        if (!e.fontName.isEmpty())
            o.font.name = e.fontName;
        // The size is rounded before the range check: 10.5 gives 10. A size outside the point
        // limits leaves the old size, with no message.
        const double size = numfmt::roundHalfEven(e.fontSize);
        if (size >= minFontSizePoints && size <= maxFontSizePoints)
            o.font.size = size;
        o.font.underline = e.fontUnderline;
        if (e.colourBgr)
            o.ForeColor = *e.colourBgr;
        r.changed = true;
        return r;
    }
    switch (e.id) {
    case TextTop: setSingle(o.Top, e, QStringLiteral("Top"), r); break;
    case TextLeft: setSingle(o.Left, e, QStringLiteral("Left"), r); break;
    case TextHeight: setSingle(o.Height, e, QStringLiteral("Height"), r, SizeRule::NotNegative); break;
    case TextWidth: setSingle(o.Width, e, QStringLiteral("Width"), r, SizeRule::NotNegative); break;
    // An unknown alignment text keeps the old alignment, while an unknown direction text sets
    // direction 0.
    case TextAlignment: setChoice(o.Alignment, e, alignmentChoices(), r, NoMatchRule::Keep); break;
    case TextDirection: setChoice(o.Direction, e, directionChoices(), r, NoMatchRule::SetZero); break;
    case TextCaption: setText(o.Caption, e, r); break;
    case TextCalcSheetField: setText(o.calcSheetField, e, r); break;
    default: break;
    }
    return r;
}

WriteResult applyBarcodeRow(BarcodeObject &o, const RowEdit &e)
{
    using namespace panelid;
    WriteResult r;
    if (e.itemType == PanelRowFont) {
        // A font row that carries no colour leaves the bars as they are.
        if (e.notification == GridNotification::ValueChanged) {
            if (!e.fontName.isEmpty())
                o.barMessageFont.name = e.fontName;
            const double size = numfmt::roundHalfEven(e.fontSize);
            if (size >= minFontSizePoints && size <= maxFontSizePoints)
                o.barMessageFont.size = size;
            if (e.colourBgr)
                o.barColor = *e.colourBgr;
        } else {
            // On the other notification, the message font is rebuilt from the QFont. Underline and
            // strikethrough are always cleared, and an empty family keeps the old name.
            if (e.colourBgr)
                o.barColor = *e.colourBgr;
            FontSpec fresh;
            fresh.name = e.font.family().isEmpty() ? o.barMessageFont.name : e.font.family();
            fresh.bold = e.font.bold();
            fresh.italic = e.font.italic();
            const double size = e.font.pointSizeF();
            // The point size is kept to four decimals (8.123456 gives 8.1235). A size of zero or
            // less keeps the old size.
            fresh.size = size > 0 ? std::round(size * 10000.0) / 10000.0 : o.barMessageFont.size;
            fresh.underline = false;
            fresh.strikethrough = false;
            o.barMessageFont = fresh;
        }
        r.changed = true;
        return r;
    }
    switch (e.id) {
    case BarTop: setSingle(o.Top, e, QStringLiteral("Top"), r); break;
    case BarLeft: setSingle(o.Left, e, QStringLiteral("Left"), r); break;
    case BarHeightTwips: setSingle(o.Height, e, QStringLiteral("Height"), r, SizeRule::NotNegative); break;
    case BarWidthTwips: setSingle(o.Width, e, QStringLiteral("Width"), r, SizeRule::NotNegative); break;
    case BarBorder: setChoice(o.barBorder, e, barcodeBorderChoices(), r, NoMatchRule::SetZero); break;
    case BarNarrowWidth: setInt16(o.barNarrowWidth, e, QStringLiteral("BarNarrowWidth"), r); break;
    case BarBarHeight: setInt16(o.barHeight, e, QStringLiteral("BarHeight"), r); break;
    case BarOrientation: setChoice(o.barOrientation, e, orientationChoices(), r, NoMatchRule::SetZero); break;
    case BarSymbology: {
        const QString text = e.text();
        if (const auto n = symbologyFromName(text)) {
            o.barSymbology = *n;
            r.changed = true;
        } else {
            // Names the panel shows without offering them ("Codabar", "BarCODEONE") and bare
            // numbers change nothing; any other text falls back to the first symbology.
            QStringList shown;
            // The list holds the Refresh-road names of symbologies 0 to 29, which are the texts
            // the panel can show for this row.
            for (int n = 0; n <= 29; ++n)
                shown << symbologyName(n, PanelRoad::Refresh);
            if (!shown.contains(text) && !isBareNumber(text)) {
                o.barSymbology = 0;
                r.changed = true;
            }
        }
        break;
    }
    case BarCaption:
        // The length is counted in UTF-16 code units (QString::size). A message that is too long
        // leaves the old message, and the row shows it again.
        if (e.text().size() > maxBarcodeMessageCharacters) {
            r.message = QStringLiteral("The barcode message is %1 characters long; a barcode holds at most %2. "
                                       "The barcode keeps its message.")
                            .arg(e.text().size())
                            .arg(maxBarcodeMessageCharacters);
            r.resetRowTo = o.barMessage;
            break;
        }
        setText(o.barMessage, e, r);
        break;
    case BarBackColor: setColour(o.BackColor, e, QStringLiteral("BackColor"), r); break;
    // A text that is no flag leaves the human-readable display flag as it was.
    case BarHRDisplay: setBool(o.barHRDisplay, e, r); break;
    // On a barcode, an unknown back style keeps the old one, unlike shapes, where it sets 0.
    case BarBackStyle: setChoice(o.BackStyle, e, backStyleChoices(), r, NoMatchRule::Keep); break;
    case BarCalcSheetField: setText(o.calcSheetField, e, r); break;
    default: break;
    }
    return r;
}

WriteResult applyImageRow(ImageObject &o, const RowEdit &e)
{
    using namespace panelid;
    WriteResult r;
    if (e.itemType == PanelRowPicture) {
        // An empty path removes the picture and its path, and always counts as a change.
        if (e.filePath.isEmpty()) {
            o.picture = QImage();
            o.picturePath.clear();
            r.changed = true;
            return r;
        }
        const PictureRead read = readPicture(e.filePath);
        const QImage &image = read.image;
        // The object already names this unreadable file: the row shows what it showed, so the
        // grid raises its second notification too, and the first one has told the user.
        if (image.isNull() && e.notification == GridNotification::Edited && e.filePath == o.picturePath)
            return r;
        // A failed read never touches the picture or the path; the status only chooses which
        // message is shown.
        if (image.isNull()) {
            // The picture and its path stay as they were.
            if (read.status == PictureRead::TooLarge)
                r.message = pictureTooLargeText(e.filePath, read.size) + QStringLiteral(" The picture object keeps its picture.");
            else if (read.status == PictureRead::OverBudget)
                r.message = picturesOverBudgetText({e.filePath}) + QStringLiteral(" The picture object keeps its picture.");
            else
                r.message = QStringLiteral("The picture \"%1\" cannot be read. The picture object keeps its picture.")
                                .arg(quotedPath(e.filePath));
            // The row names the file of the picture the object still shows, or none: a picture
            // object that never had a picture keeps its scale tag where a path would be.
            r.resetRowTo = o.picture.isNull() ? QString() : o.picturePath;
            return r;
        }
        // The path is stored only together with an image that was read.
        o.picture = image;
        o.picturePath = e.filePath;
        r.changed = true;
        return r;
    }
    switch (e.id) {
    case ImageBorderStyle: setChoice(o.BorderStyle, e, imageBorderChoices(), r, NoMatchRule::SetZero); break;
    case ImageTop: setSingle(o.Top, e, QStringLiteral("Top"), r); break;
    case ImageLeft: setSingle(o.Left, e, QStringLiteral("Left"), r); break;
    case ImageHeight: setSingle(o.Height, e, QStringLiteral("Height"), r, SizeRule::NotNegative); break;
    case ImageWidth: setSingle(o.Width, e, QStringLiteral("Width"), r, SizeRule::NotNegative); break;
    case ImageCalcSheetField: setText(o.calcSheetField, e, r); break;
    case ImageStretchToFit: setBool(o.stretchToFit, e, r); break;
    default: break;
    }
    return r;
}

// Shapes have no Font or picture row, so only the identifier routes the edit.
WriteResult applyShapeRow(ShapeObject &o, const RowEdit &e)
{
    using namespace panelid;
    WriteResult r;
    switch (e.id) {
    case ShapeBackColor: setColour(o.BackColor, e, QStringLiteral("BackColor"), r); break;
    case ShapeBackStyle: setChoice(o.BackStyle, e, shapeBackStyleChoices(), r, NoMatchRule::SetZero); break;
    case ShapeBorderStyle: setChoice(o.BorderStyle, e, borderStyleChoices(), r, NoMatchRule::SetZero); break;
    case ShapeBorderColor: setColour(o.BorderColor, e, QStringLiteral("BorderColor"), r); break;
    // The minimum of 1 means "0" brings up the range message and the row shows the old width,
    // while "1,4" is accepted and stored as 1.
    case ShapeBorderWidth: setInt16(o.BorderWidth, e, QStringLiteral("BorderWidth"), r, 1); break;
    case ShapeFillStyle: setChoice(o.FillStyle, e, fillStyleChoices(), r, NoMatchRule::SetZero); break;
    case ShapeShape: setChoice(o.Shape, e, shapeChoices(), r, NoMatchRule::SetZero); break;
    case ShapeFillColor: setColour(o.FillColor, e, QStringLiteral("FillColor"), r); break;
    case ShapeTop: setSingle(o.Top, e, QStringLiteral("Top"), r); break;
    case ShapeLeft: setSingle(o.Left, e, QStringLiteral("Left"), r); break;
    case ShapeHeight: setSingle(o.Height, e, QStringLiteral("Height"), r, SizeRule::NotNegative); break;
    case ShapeWidth: setSingle(o.Width, e, QStringLiteral("Width"), r, SizeRule::NotNegative); break;
    default: break;
    }
    return r;
}

// Lines are routed by identifier alone, like shapes.
WriteResult applyLineRow(LineObject &o, const RowEdit &e)
{
    using namespace panelid;
    WriteResult r;
    switch (e.id) {
    case LineBorderColor: setColour(o.BorderColor, e, QStringLiteral("BorderColor"), r); break;
    case LineBorderStyle: setChoice(o.BorderStyle, e, borderStyleChoices(), r, NoMatchRule::SetZero); break;
    case LineBorderWidth: setInt16(o.BorderWidth, e, QStringLiteral("BorderWidth"), r, 1); break;
    // The end points take any finite single-precision value, negative ones included, since no size
    // rule applies to them.
    case LineX1: setSingle(o.X1, e, QStringLiteral("X1"), r); break;
    case LineX2: setSingle(o.X2, e, QStringLiteral("X2"), r); break;
    case LineY1: setSingle(o.Y1, e, QStringLiteral("Y1"), r); break;
    case LineY2: setSingle(o.Y2, e, QStringLiteral("Y2"), r); break;
    default: break;
    }
    return r;
}
