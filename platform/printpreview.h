#pragma once
// Our print-preview component: a document of pages on A4, built by placing frames and
// label pictures at positions in tenths of a millimetre. The pages are kept as vector
// pictures, so the preview, a printer and a PDF all get the same sharp drawing.
#include <QImage>
#include <QList>
#include <QPicture>
#include <QRect>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// One layer of a label's drawing: a picture's pixels, when there are any, then vectors over
// them. Pixels stay a shared image instead of being recorded into the vectors, so that ten
// thousand labels showing one picture hold it once, not ten thousand times.
struct LabelLayer {
    QImage image;       // may be null
    QRectF imageRect;   // where the image goes, in the label's logical units
    QRectF clipRect;    // the part of the label the image may cover
    QPicture vectors;   // drawn after the image
};

class PreviewDocument
{
public:
    static constexpr double kPageWidthTenthMm = 2100.0;
    static constexpr double kPageHeightTenthMm = 2970.0;

    struct Item {
        enum Kind { Frame, Picture } kind;
        QRect rectTenthMm;   // a frame's rectangle; a picture's top-left (and its size)
        QList<LabelLayer> layers; // for pictures: the label's drawing, in its own logical units
        QRectF sourceRect;   // the part of the picture to draw (its bounding box in logical units)
    };
    using Page = QList<Item>;

    void beginDocument(const QString &title);
    // A rectangle from (left, top) to (right, bottom).
    void drawFrame(int left, int top, int right, int bottom);
    // Places a picture with its top-left corner at (x, y) and the given size; the picture's
    // content is copied now, so the caller may reuse its own picture right away.
    void drawPicture(int x, int y, int widthTenthMm, int heightTenthMm, const QPicture &picture, const QRectF &source);
    // The same for a drawing in layers (taken over as it is: images stay shared).
    void drawLayers(int x, int y, int widthTenthMm, int heightTenthMm, const QList<LabelLayer> &layers, const QRectF &source);
    void newPage();
    void endDocument();

    QString title() const { return m_title; }
    bool isComplete() const { return m_complete; }
    const QList<Page> &pages() const { return m_pages; }

    // Paints page `index` on a painter whose device has `dotsPerTenthMm` dots per tenth of a
    // millimetre, with (0, 0) at the page's top-left corner.
    void paintPage(QPainter &painter, int index, double dotsPerTenthMm) const;
    // Prints every page on a printer or PDF writer (A4, no margins). False when it cannot start.
    bool print(QPagedPaintDevice &device) const;

private:
    QString m_title;
    QList<Page> m_pages;
    bool m_complete = false;
};
