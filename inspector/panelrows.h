#pragma once
// The rows that the property panel shows for each kind of object: titles, identifiers,
// row types, values and choice lists, as plain data that tests read without a grid.
// A panel is a snapshot of one object taken when it is built; PropertyPanel puts the rows
// into the grid and keeps which object they belong to.
#include "design/labelobjects.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// Row types of the panel (the grid's item types).
enum PanelRowType : int { PanelRowPlain = 0, PanelRowBoolean = 2, PanelRowColour = 3, PanelRowFont = 4, PanelRowPicture = 7 };

// The identifiers that tie a row to one property of one kind.
namespace panelid {
// text
inline constexpr int TextAlignment = 500, TextTop = 502, TextLeft = 503, TextHeight = 504, TextWidth = 505,
                     TextCaption = 507, TextCalcSheetField = 508, TextDirection = 509;
// barcode
inline constexpr int BarTop = 700, BarLeft = 701, BarHeightTwips = 702, BarWidthTwips = 703, BarNarrowWidth = 704,
                     BarSymbology = 705, BarCaption = 706, BarBarHeight = 707, BarBackColor = 709, BarHRDisplay = 710,
                     BarBorder = 711, BarBackStyle = 727, BarCalcSheetField = 728, BarOrientation = 729;
// picture
inline constexpr int ImageBorderStyle = 801, ImageTop = 802, ImageLeft = 803, ImageHeight = 804, ImageWidth = 805,
                     ImageCalcSheetField = 808, ImagePicture = 809, ImageStretchToFit = 810;
// shape
inline constexpr int ShapeBackColor = 1100, ShapeBackStyle = 1101, ShapeBorderColor = 1102, ShapeBorderStyle = 1103,
                     ShapeFillStyle = 1104, ShapeBorderWidth = 1105, ShapeFillColor = 1106, ShapeTop = 1107,
                     ShapeLeft = 1108, ShapeHeight = 1109, ShapeWidth = 1110, ShapeShape = 1111;
// line
inline constexpr int LineBorderColor = 2100, LineBorderStyle = 2102, LineBorderWidth = 2103, LineX1 = 2104,
                     LineX2 = 2105, LineY1 = 2106, LineY2 = 2107;
} // namespace panelid

// Extra parts the text and barcode panels set on their Font rows: the colour is the text's or
// the bars'.
struct FontRowExtras {
    quint32 colourBgr = 0;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct PanelRow {
    QString title;
    int type = PanelRowPlain;
    QVariant value;               // typed: float, qint16, qint32, bool, quint32 (colour), QFont, QPixmap, QString
    std::optional<int> id;        // none for the Name and Font rows
    QStringList choices;          // a choice row when not empty
    bool choiceOption = true;     // the barcode's BackStyle row alone has it off
    std::optional<FontRowExtras> fontExtras;
    QString filePath;             // picture rows: the file the object's picture came from
    bool isChoice() const { return !choices.isEmpty(); }
};

struct PanelSpec {
    QString category;
    std::vector<PanelRow> rows;
    const PanelRow *row(const QString &title) const;
    QStringList titles() const;
};

// Which road builds a panel: a press (or the canvas hit test) or the rebuild after the
// grips moved or resized the object. Some kinds title or order rows differently on each.
enum class PanelRoad { Press, Refresh };

// The choice texts of each named value, in list order.
QStringList directionChoices();      // "0-Up" ... "3-None"
QStringList alignmentChoices();      // "0", "1", "2"
QStringList barcodeBorderChoices();  // "0-None" ... "4-DSolidLines"
QStringList orientationChoices();    // "0", "90", "180", "270"
QStringList backStyleChoices();      // barcode: "0", "1"
QStringList symbologyChoices();      // the 27 entries of the drop-down list
QStringList imageBorderChoices();    // "1-Fixed Single", "0-None"
QStringList shapeChoices();          // "0-Rectangle" ... "5-Rounded Square"
QStringList shapeBackStyleChoices(); // "0-Transparent", "1-Opaque"
QStringList borderStyleChoices();    // shape and line: "0-Transparent" ... "6-Inside Solid"
QStringList fillStyleChoices();      // "0-Solid" ... "7-Diagonal Cross"

// The text shown for a symbology number on each road; empty when the road has none.
QString symbologyName(int symbology, PanelRoad road);
// The symbology number of an accepted name (exact case), if any: the 27 choices and "Bar93".
std::optional<int> symbologyFromName(const QString &name);

// A number with its name from a choice list ("2-Dash"), or the number alone when the list
// has no entry for it.
QString namedValueText(int value, const QStringList &choices);

// The colour a row shows: OLE system colours resolved to plain 0x00BBGGRR.
quint32 displayColour(OleColour colour);

QFont toQFont(const FontSpec &spec);

// The panels. The index is the object's index in its kind; the objects are read as they
// are (the default data field of text and picture objects is set by the caller first).
PanelSpec textPanelRows(const TextObject &object, int index);
PanelSpec barcodePanelRows(const BarcodeObject &object, int index, PanelRoad road);
PanelSpec imagePanelRows(const ImageObject &object, int index, PanelRoad road);
PanelSpec shapePanelRows(const ShapeObject &object, int index);
PanelSpec linePanelRows(const LineObject &object, int index);
