#pragma once
// How each kind of label object draws itself. The object widgets on the canvas call these
// in their paint events, so the screen, the print pictures and PDF all draw the same way.
// Every function draws into a rectangle at the painter's origin whose size is given in
// pixels of the canvas (15 twips each).
#include "design/labelobjects.h"
#include "platform/olecolor.h"
#include "platform/units.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>

class QPainter;



void paintShapeObject(QPainter &painter, const QSizeF &size, const ShapeObject &shape);
// A line from `from` to `to`, both in the painter's pixels.
void paintLineObject(QPainter &painter, const QPointF &from, const QPointF &to, const LineObject &line);
void paintImageObject(QPainter &painter, const QSizeF &size, const ImageObject &image);

// While one is installed, a picture object hands its pixels here instead of drawing them:
// the image, where it goes and the part of the device it may cover, in the painter's device
// coordinates. Printing keeps the image once for every label this way.
struct CapturedImage {
    QImage image;
    QRectF target;
    QRectF clip;
};
class ScopedImageCapture
{
public:
    explicit ScopedImageCapture(std::function<void(const CapturedImage &)> sink);
    ~ScopedImageCapture();
    ScopedImageCapture(const ScopedImageCapture &) = delete;
    ScopedImageCapture &operator=(const ScopedImageCapture &) = delete;

private:
    std::function<void(const CapturedImage &)> m_sink;
    std::function<void(const CapturedImage &)> *m_previous;
};
void paintBarcodeObject(QPainter &painter, const QSizeF &size, const BarcodeObject &barcode);

struct BarcodeSettings;
// The barcode control's settings for a barcode object (and back, keeping the rest).
BarcodeSettings barcodeSettingsOf(const BarcodeObject &barcode);
void applyBarcodeSettings(BarcodeObject &barcode, const BarcodeSettings &settings);
