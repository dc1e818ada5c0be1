#pragma once
// Writing an edited row of the property panel back into one object. Plain functions over
// the plain objects of the label, so that every rule is tested without a grid or a canvas.
//
// Rules shared by every kind:
// - a row is recognised by its identifier (the Font row by its type, the picture row by
//   its type); a row that matches nothing changes nothing;
// - a choice text is compared exactly, case-sensitively, with the row's choices. A text that
//   the panel itself shows for the row without offering it (a bare number, "Codabar",
//   "BarCODEONE") changes nothing; any other unknown text sets 0 where the row says so;
// - numbers are read with a decimal comma; whole-number fields round half to even; a text
//   that is no number, or a number the field cannot hold (beyond 16 bits, a negative size,
//   beyond single precision), leaves the old value and says so in a message;
// - a width below 1 (shape outline, line) is refused with the range message and the row
//   shows the width the object keeps.
#include "design/labelobjects.h"

#include <QFont>
#include <QString>
#include <QVariant>
#include <optional>

enum class GridNotification { ValueChanged, Edited };

// What the write-back reads of an edited row.
struct RowEdit {
    int id = -1;       // -1: the row has none
    int itemType = 0;  // PanelRowType
    QVariant value;    // plain/choice rows: the text; Boolean: bool; colour: quint32
    // Font row
    std::optional<quint32> colourBgr;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethrough = false;
    QFont font;        // the font object that is the row's value
    // Picture row
    QString filePath;
    GridNotification notification = GridNotification::ValueChanged;

    QString text() const { return value.toString(); }
};

struct WriteResult {
    bool changed = false;                // a property of the object was set
    QString message;                     // shown to the user once, when not empty
    std::optional<QVariant> resetRowTo;  // the row shows this value again (picture row: this file path)
};

// The one range message of the panel.
QString rangeMessage();

WriteResult applyTextRow(TextObject &object, const RowEdit &edit);
WriteResult applyBarcodeRow(BarcodeObject &object, const RowEdit &edit);
WriteResult applyImageRow(ImageObject &object, const RowEdit &edit);
WriteResult applyShapeRow(ShapeObject &object, const RowEdit &edit);
WriteResult applyLineRow(LineObject &object, const RowEdit &edit);

// How a choice text maps, exposed for tests and for the kinds that share lists.
enum class ChoiceOutcome { Matched, ShownOnly, NoMatch };
struct ChoiceMatch {
    ChoiceOutcome outcome;
    int number = 0;
};
// Matches "n-..." or bare-number choices; `shownOnly` are texts the row may show that are no
// choice. A bare number that is no choice counts as shown only.
ChoiceMatch matchChoice(const QString &text, const QStringList &choices, const QStringList &shownOnly = {});
