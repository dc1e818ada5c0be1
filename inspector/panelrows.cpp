/*
 * Builds the property panel's rows for each object kind as plain PanelSpec values, plus the
 * lookups those rows share. Small helpers (plain, choice, typed, nameRow) fill one PanelRow each,
 * and the five panel builders push rows in display order, turning raw object fields into shown
 * values through namedValueText, symbologyName, displayColour and toQFont. The symbology table
 * pairs each number with the text shown for it and the name accepted back, so symbologyName and
 * symbologyFromName read the same entries. Nothing here keeps state: each call returns a fresh
 * snapshot of one object.
 */
#include "inspector/panelrows.h"

#include <QPixmap>
#include <array>

namespace {

// Fills title, value and id only; the type stays PanelRowPlain and the choices stay empty, so
// isChoice() is false.
PanelRow plain(const QString &title, const QVariant &value, int id)
{
    PanelRow r;
    r.title = title;
    r.value = value;
    r.id = id;
    return r;
}

// A plain row with a choice list, which makes isChoice() true; the option defaults to on, and in
// this file only the barcode BackStyle row passes false.
PanelRow choice(const QString &title, const QVariant &value, int id, const QStringList &choices, bool option = true)
{
    PanelRow r = plain(title, value, id);
    r.choices = choices;
    r.choiceOption = option;
    return r;
}

// Unlike plain, takes the row type and an optional id, so the Font rows can be built with no id at
// all.
PanelRow typed(int type, const QString &title, const QVariant &value, std::optional<int> id)
{
    PanelRow r;
    r.type = type;
    r.title = title;
    r.value = value;
    r.id = id;
    return r;
}

// The Name row carries no id and no choices; its text comes from objectName for the kind and
// index.
PanelRow nameRow(ObjectKind kind, int index)
{
    PanelRow r;
    r.title = QStringLiteral("Name");
    r.value = objectName(kind, index);
    return r;
}

// One entry of kSymbologies: a null accepted pointer marks a number that can be shown but is
// neither offered in the list nor read back by symbologyFromName.
struct SymbologyText {
    const char *shown;    // shown on a press (and on the rebuild)
    const char *accepted; // the accepted name, also the list entry where offered
};

// By symbology number 0..29.
constexpr std::array<SymbologyText, 30> kSymbologies{{
    {"Bar11", "Bar11"},
    {"Codabar", "CODABAR"},
    {"BarMSI", "BarMSI"},
    {"Bar39", "Bar39"},
    {"ExtBar39", "ExtBar39"},
    {"Bar93", "Bar93"},
    {"Bar128", "Bar128"},
    {"BarEAN128", "BarEAN128"},
    {"BarUPCA", "BarUPCA"},
    {"BarUPCE", "BarUPCE"},
    {"BarEAN13", "BarEAN13"},
    {"BarEAN8", "BarEAN8"},
    {"BarJAN13", "BarJAN13"},
    {"BarJAN8", "BarJAN8"},
    {"BarHIBCLIC39", "BarHIBCLIC39"},
    {"BarHIBCLIC128", "BarHIBCLIC128"},
    {"BarHIBEAN128", "BarHIBEAN128"},
    {"BarHIBCIN25", "BarHIBCIN25"},
    {"Bar25", "Bar25"},
    {"BarPOSTNET", "BarPOSTNET"},
    {"BarSCC14E", "BarSCC14E"},
    {"BarSCC14I", "BarSCC14I"},
    {"BarPDF417", "BarPDF417"},
    {"BarMAXICODE", "BarMAXICODE"},
    {"BarDATAMATRIX", "BarDATAMATRIX"},
    {"BarQRCODE", "BarQRCODE"},
    {"BarAZTECMESAS", "BarAZTECMESAS"},
    {"BarMICROPDF417", "BarMICROPDF417"},
    {"BarCODEONE", nullptr},
    {"BarDOTCODEA", nullptr},
}};

// Converts Latin-1 literals into a QStringList in the given order, which is the order the
// drop-down shows.
QStringList fromLatin1(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromLatin1(t);
    return out;
}

} // namespace

// Linear search by title in which the first matching row wins; returns null when none matches. The
// pointer points into rows and is valid only while the vector is neither changed nor destroyed.
const PanelRow *PanelSpec::row(const QString &title) const
{
    for (const PanelRow &r : rows)
        if (r.title == title)
            return &r;
    return nullptr;
}

// Titles in row order, with any duplicates kept.
QStringList PanelSpec::titles() const
{
    QStringList out;
    for (const PanelRow &r : rows)
        out << r.title;
    return out;
}

QStringList directionChoices() { return fromLatin1({"0-Up", "1-Down", "2-180", "3-None"}); }
QStringList alignmentChoices() { return fromLatin1({"0", "1", "2"}); }
QStringList barcodeBorderChoices()
{
    return fromLatin1({"0-None", "1-SDashLine", "2-DDashLine", "3-SSolidLines", "4-DSolidLines"});
}
QStringList orientationChoices() { return fromLatin1({"0", "90", "180", "270"}); }
QStringList backStyleChoices() { return fromLatin1({"0", "1"}); }
// The framed entry comes first although its number is 1, so list position and number differ in
// this list.
QStringList imageBorderChoices() { return fromLatin1({"1-Fixed Single", "0-None"}); }
QStringList shapeChoices()
{
    return fromLatin1({"0-Rectangle", "1-Square", "2-Oval", "3-Circle", "4-Rounded Rectangle", "5-Rounded Square"});
}
QStringList shapeBackStyleChoices() { return fromLatin1({"0-Transparent", "1-Opaque"}); }
QStringList borderStyleChoices()
{
    return fromLatin1({"0-Transparent", "1-Solid", "2-Dash", "3-Dot", "4-Dash Dot", "5-Dash Dot Dot", "6-Inside Solid"});
}
QStringList fillStyleChoices()
{
    return fromLatin1({"0-Solid", "1-Transparent", "2-Horizontal Line", "3-Vertical Line", "4-Upward Diagonal",
                       "5-Downward Diagonal", "6-Cross", "7-Diagonal Cross"});
}

QStringList symbologyChoices()
{
    // Extended Code 39 is offered ahead of Code 39; Code 93, Code One and Dot Code are not.
    QStringList out;
    // Numbers 0 to 4 are written out so that 4 (ExtBar39) can come ahead of 3. The loop then adds
    // 6 to 27 from the table, which gives 5 + 22 = 27 entries. Number 1 appears as CODABAR, its
    // accepted name, not its shown text.
    out << QStringLiteral("Bar11") << QStringLiteral("CODABAR") << QStringLiteral("BarMSI") << QStringLiteral("ExtBar39")
        << QStringLiteral("Bar39");
    // Every table entry from 6 to 27 has a non-null accepted name, so fromLatin1 is never handed a
    // null pointer here.
    for (int n = 6; n <= 27; ++n)
        out << QString::fromLatin1(kSymbologies[size_t(n)].accepted);
    return out;
}

QString symbologyName(int symbology, PanelRoad road)
{
    // Press accepts 0 to 27 and Refresh accepts 0 to 29. For example, symbologyName(28, Press) is
    // empty, while symbologyName(28, Refresh) is "BarCODEONE". Negative numbers are empty on both
    // roads.
    const int last = road == PanelRoad::Press ? 27 : 29;
    if (symbology < 0 || symbology > last)
        return {};
    // Returns the shown text, which can differ from the list entry: number 1 gives "Codabar" while
    // the list offers "CODABAR".
    return QString::fromLatin1(kSymbologies[size_t(symbology)].shown);
}

std::optional<int> symbologyFromName(const QString &name)
{
    // Scans all 30 entries and skips those with no accepted name. The comparison is
    // case-sensitive, so "Bar93" gives 5 while "codabar" gives nothing.
    for (int n = 0; n < int(kSymbologies.size()); ++n) {
        const char *accepted = kSymbologies[size_t(n)].accepted;
        if (accepted && name == QLatin1String(accepted))
            return n;
    }
    return std::nullopt;
}

QString namedValueText(int value, const QStringList &choices)
{
    // The dash in the prefix keeps a value of 1 from matching an entry that starts "10-". With
    // borderStyleChoices, 2 gives "2-Dash". A value of 9, or any value checked against a list
    // without dashes such as alignmentChoices, gives the bare number.
    const QString prefix = QString::number(value) + QLatin1Char('-');
    for (const QString &c : choices)
        if (c.startsWith(prefix))
            return c;
    return QString::number(value);
}

quint32 displayColour(OleColour colour)
{
    // With the high bit clear the colour is plain and keeps its low 24 bits, so 0x01336699 shows
    // as 0x336699. With the high bit set it is an OLE system colour that is mapped to a fixed
    // value below.
    if (!(colour & 0x80000000u))
        return colour & 0xFFFFFFu;
    switch (colour) {
    case systemWindowColour:
        return 0xFFFFFF;
    case systemWindowTextColour:
        return 0x000000;
    case systemButtonFaceColour:
        return 0xF0F0F0;
    // Any other system colour is shown as black.
    default:
        return 0x000000;
    }
}

QFont toQFont(const FontSpec &spec)
{
    QFont f(spec.name);
    // A size of zero or less leaves QFont's default point size in place.
    if (spec.size > 0)
        f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Strikeout is set on the QFont, but FontRowExtras has no field for it.
    f.setStrikeOut(spec.strikethrough);
    return f;
}

// Rows are pushed in the order the grid shows them. The Font row has no id; its colour, size and
// style flags travel in fontExtras as well as inside the QFont value, because the grid row keeps
// them apart.
PanelSpec textPanelRows(const TextObject &o, int index)
{
    using namespace panelid;
    PanelSpec s;
    s.category = QStringLiteral("Text Object");
    s.rows.push_back(nameRow(ObjectKind::Text, index));
    s.rows.push_back(plain(QStringLiteral("Top"), o.Top, TextTop));
    s.rows.push_back(plain(QStringLiteral("Left"), o.Left, TextLeft));
    s.rows.push_back(plain(QStringLiteral("Height"), o.Height, TextHeight));
    s.rows.push_back(plain(QStringLiteral("Width"), o.Width, TextWidth));
    s.rows.push_back(choice(QStringLiteral("Alignment"), o.Alignment, TextAlignment, alignmentChoices()));
    s.rows.push_back(choice(QStringLiteral("Direction"), o.Direction, TextDirection, directionChoices()));
    PanelRow font = typed(PanelRowFont, QStringLiteral("Font"), QVariant::fromValue(toQFont(o.font)), std::nullopt);
    font.fontExtras = FontRowExtras{displayColour(o.ForeColor), o.font.size, o.font.bold, o.font.italic, o.font.underline};
    s.rows.push_back(font);
    s.rows.push_back(plain(QStringLiteral("Text"), o.Caption, TextCaption));
    s.rows.push_back(plain(QStringLiteral("Calc Sheet Field"), o.calcSheetField, TextCalcSheetField));
    return s;
}

PanelSpec barcodePanelRows(const BarcodeObject &o, int index, PanelRoad road)
{
    using namespace panelid;
    // On the Refresh road the BarHeight and BarNarrowWidth rows get lower camel case titles, and
    // symbologyName also accepts numbers 28 and 29.
    const bool refresh = road == PanelRoad::Refresh;
    PanelSpec s;
    s.category = QStringLiteral("Barcode Object");
    s.rows.push_back(nameRow(ObjectKind::Barcode, index));
    s.rows.push_back(plain(QStringLiteral("Top"), o.Top, BarTop));
    s.rows.push_back(plain(QStringLiteral("Left"), o.Left, BarLeft));
    s.rows.push_back(plain(QStringLiteral("Height"), o.Height, BarHeightTwips));
    s.rows.push_back(plain(QStringLiteral("Width"), o.Width, BarWidthTwips));
    // The Font row also carries the bars' colour, which the font dialog edits with it.
    PanelRow font = typed(PanelRowFont, QStringLiteral("Font"), QVariant::fromValue(toQFont(o.barMessageFont)), std::nullopt);
    font.fontExtras = FontRowExtras{displayColour(o.barColor), o.barMessageFont.size, o.barMessageFont.bold,
                                    o.barMessageFont.italic, o.barMessageFont.underline};
    s.rows.push_back(font);
    // The row's value is the symbology's shown text rather than its number, while its choices are
    // the accepted names.
    s.rows.push_back(choice(QStringLiteral("BarcodeType"), symbologyName(o.barSymbology, road), BarSymbology, symbologyChoices()));
    s.rows.push_back(plain(QStringLiteral("Caption"), o.barMessage, BarCaption));
    s.rows.push_back(typed(PanelRowBoolean, QStringLiteral("MessageDisplay"), o.barHRDisplay, BarHRDisplay));
    s.rows.push_back(plain(refresh ? QStringLiteral("barHeight") : QStringLiteral("BarHeight"), QVariant::fromValue(o.barHeight), BarBarHeight));
    s.rows.push_back(plain(refresh ? QStringLiteral("barNarrowWidth") : QStringLiteral("BarNarrowWidth"),
                           QVariant::fromValue(o.barNarrowWidth), BarNarrowWidth));
    s.rows.push_back(typed(PanelRowColour, QStringLiteral("BackColor"), displayColour(o.BackColor), BarBackColor));
    // This is the only choice row built with the option off, and its value is the raw number
    // rather than a list text.
    s.rows.push_back(choice(QStringLiteral("BackStyle"), qint32(o.BackStyle), BarBackStyle, backStyleChoices(), false));
    s.rows.push_back(choice(QStringLiteral("Orientation"), qint32(o.barOrientation), BarOrientation, orientationChoices()));
    s.rows.push_back(choice(QStringLiteral("BorderStyle"), qint32(o.barBorder), BarBorder, barcodeBorderChoices()));
    s.rows.push_back(plain(QStringLiteral("Calc Sheet Field"), o.calcSheetField, BarCalcSheetField));
    return s;
}

// Builds every row first and then orders them by road. Press keeps the geometry rows ahead of the
// frame and picture rows, while Refresh puts the frame and picture rows right after Name.
PanelSpec imagePanelRows(const ImageObject &o, int index, PanelRoad road)
{
    using namespace panelid;
    PanelSpec s;
    s.category = QStringLiteral("Image Object");
    const PanelRow name = nameRow(ObjectKind::Picture, index);
    const PanelRow top = plain(QStringLiteral("Top"), o.Top, ImageTop);
    const PanelRow left = plain(QStringLiteral("Left"), o.Left, ImageLeft);
    const PanelRow height = plain(QStringLiteral("Height"), o.Height, ImageHeight);
    const PanelRow width = plain(QStringLiteral("Width"), o.Width, ImageWidth);
    // The frame row always offers the framed look first and shows it, framed or not.
    const PanelRow border = choice(QStringLiteral("BorderStyle"), QStringLiteral("1-Fixed Single"), ImageBorderStyle, imageBorderChoices());
    // A null image gives a null pixmap, which is how the picture row tells that there is no
    // picture.
    PanelRow picture = typed(PanelRowPicture, QStringLiteral("Picture"), QVariant::fromValue(QPixmap::fromImage(o.picture)), ImagePicture);
    // The row names the picture's file on every build, as it does right after the file was chosen.
    if (!o.picture.isNull())
        picture.filePath = o.picturePath;
    const PanelRow stretch = typed(PanelRowBoolean, QStringLiteral("Stretch"), o.stretchToFit, ImageStretchToFit);
    if (road == PanelRoad::Press) {
        // The press road has always titled the field row "Cacl Sheet Field"; it is the same row.
        const PanelRow field = plain(QStringLiteral("Cacl Sheet Field"), o.calcSheetField, ImageCalcSheetField);
        s.rows = {name, top, left, height, width, border, picture, stretch, field};
    } else {
        const PanelRow field = plain(QStringLiteral("Calc Sheet Field"), o.calcSheetField, ImageCalcSheetField);
        s.rows = {name, border, picture, top, left, height, width, stretch, field};
    }
    return s;
}

// The style rows show namedValueText strings (a BorderStyle of 3 shows "3-Dot"), while the Shape
// row holds the raw value. All colours pass through displayColour.
PanelSpec shapePanelRows(const ShapeObject &o, int index)
{
    using namespace panelid;
    PanelSpec s;
    s.category = QStringLiteral("Shape Object");
    s.rows.push_back(nameRow(ObjectKind::Shape, index));
    s.rows.push_back(plain(QStringLiteral("Top"), o.Top, ShapeTop));
    s.rows.push_back(plain(QStringLiteral("Left"), o.Left, ShapeLeft));
    s.rows.push_back(plain(QStringLiteral("Height"), o.Height, ShapeHeight));
    s.rows.push_back(plain(QStringLiteral("Width"), o.Width, ShapeWidth));
    s.rows.push_back(choice(QStringLiteral("Shape"), QVariant::fromValue(o.Shape), ShapeShape, shapeChoices()));
    s.rows.push_back(choice(QStringLiteral("BackStyle"), namedValueText(o.BackStyle, shapeBackStyleChoices()), ShapeBackStyle,
                            shapeBackStyleChoices()));
    s.rows.push_back(typed(PanelRowColour, QStringLiteral("BackColor"), displayColour(o.BackColor), ShapeBackColor));
    s.rows.push_back(choice(QStringLiteral("BorderStyle"), namedValueText(o.BorderStyle, borderStyleChoices()), ShapeBorderStyle,
                            borderStyleChoices()));
    s.rows.push_back(plain(QStringLiteral("BorderWidth"), QVariant::fromValue(o.BorderWidth), ShapeBorderWidth));
    s.rows.push_back(typed(PanelRowColour, QStringLiteral("BorderColor"), displayColour(o.BorderColor), ShapeBorderColor));
    s.rows.push_back(choice(QStringLiteral("FillStyle"), namedValueText(o.FillStyle, fillStyleChoices()), ShapeFillStyle,
                            fillStyleChoices()));
    s.rows.push_back(typed(PanelRowColour, QStringLiteral("FillColor"), displayColour(o.FillColor), ShapeFillColor));
    return s;
}

// Lines have no Top, Left, Height or Width rows; their position is given by the two end points,
// listed X1, X2, Y1, Y2.
PanelSpec linePanelRows(const LineObject &o, int index)
{
    using namespace panelid;
    PanelSpec s;
    s.category = QStringLiteral("Line Object");
    s.rows.push_back(nameRow(ObjectKind::Line, index));
    s.rows.push_back(typed(PanelRowColour, QStringLiteral("BorderColor"), displayColour(o.BorderColor), LineBorderColor));
    s.rows.push_back(choice(QStringLiteral("BorderStyle"), namedValueText(o.BorderStyle, borderStyleChoices()), LineBorderStyle,
                            borderStyleChoices()));
    s.rows.push_back(plain(QStringLiteral("BorderWidth"), QVariant::fromValue(o.BorderWidth), LineBorderWidth));
    s.rows.push_back(plain(QStringLiteral("X1"), o.X1, LineX1));
    s.rows.push_back(plain(QStringLiteral("X2"), o.X2, LineX2));
    s.rows.push_back(plain(QStringLiteral("Y1"), o.Y1, LineY1));
    s.rows.push_back(plain(QStringLiteral("Y2"), o.Y2, LineY2));
    return s;
}
