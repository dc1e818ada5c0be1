#pragma once
// The one way a label reaches paper: the design's objects, filled with one record, drawn from
// the design model straight into any painter, at exact twips. The print window's pages, the
// printer and PDF all draw through it. Each object goes through the same paint function the
// canvas uses for its kind, so screen and paper stay alike; nothing of the canvas itself (its
// ground colour, dot grid, rounded corners, grips) is drawn.
//
// A LabelSnapshot is taken once per print: it copies the shown objects in paint order and
// remembers which record column fills each data-bound one, so the design may change while
// the pages are still being looked at, and ten thousand labels cost no copies of the design.
#include "design/labelobjects.h"
#include "platform/barcodecontrol.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

class MainLabel;
class QPainter;

// The text in one column of the record that fills a label; columns count from 1, as the data
// grid's do (column 0 holds the record numbers).
using RecordCell = std::function<QString(int column)>;

class LabelSnapshot
{
public:
    LabelSnapshot() = default;
    // The shown objects of `label`, bottom to top. `canvasSizeTwips` is the design canvas the
    // objects are laid on: the label's rectangle on paper is that canvas.
    LabelSnapshot(const MainLabel &label, const QSizeF &canvasSizeTwips);

    struct Item {
        ObjectKind kind = ObjectKind::Text;
        int slot = 0;   // position in the kind's own list of copies
        int column = 0; // the record column that fills it, 0 when it takes no data
    };
    const std::vector<Item> &items() const { return m_items; }
    QSizeF sizeTwips() const { return m_sizeTwips; }
    // Whether some object reaches past the canvas, so that a label must be clipped to its
    // rectangle (a clip costs every label of a PDF a path; most designs need none).
    bool reachesPastEdges() const { return m_reachesPastEdges; }

    const TextObject &text(const Item &item) const { return m_texts[std::size_t(item.slot)]; }
    const BarcodeObject &barcode(const Item &item) const { return m_barcodes[std::size_t(item.slot)].object; }
    const ImageObject &image(const Item &item) const { return m_images[std::size_t(item.slot)]; }
    const ShapeObject &shape(const Item &item) const { return m_shapes[std::size_t(item.slot)]; }
    const LineObject &line(const Item &item) const { return m_lines[std::size_t(item.slot)]; }

    // What a text or barcode item shows with a record: the cell of its column, or its own
    // caption or message when it takes no data (or no record is given).
    QString shownText(const Item &item, const RecordCell &cell) const;

    // Draws the label with its top-left corner at the painter's origin, one unit per canvas
    // pixel (15 twips, 1/96 inch): the caller's transform gives the place and the scale.
    void draw(QPainter &painter, const RecordCell &cell) const;

private:
    struct Barcode {
        BarcodeObject object;
        BarcodeSettings settings; // made once: only the message changes from label to label
    };
    // A text's font for a device, drawn `magnified` times larger and its glyphs scaled down as
    // much: a font's size in units is rounded to a whole unit, which in units of 1/96 inch
    // would print a 10 pt text 2,5 % small on a printer. The text is still measured and placed
    // in the canvas's pixels.
    struct PaperFont {
        QFont font;
        double magnified = 1;
    };
    const PaperFont &fontFor(int slot, int deviceDpi) const;

    QSizeF m_sizeTwips;
    bool m_reachesPastEdges = false;
    std::vector<Item> m_items;
    std::vector<TextObject> m_texts;
    std::vector<Barcode> m_barcodes;
    std::vector<ImageObject> m_images;
    std::vector<ShapeObject> m_shapes;
    std::vector<LineObject> m_lines;
    // The text objects' fonts, sized for the device drawn on last: a point is 1/72 inch of the
    // label whatever the device's resolution and whatever scale the caller applies.
    mutable std::vector<PaperFont> m_fonts;
    mutable int m_fontsDpi = 0;
};
