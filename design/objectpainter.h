#pragma once
// How each kind of label object draws itself. The object widgets on the canvas call these in
// their paint events and the label renderer calls them for paper, so screen and print draw
// the same way.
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

class QPainter;

void paintShapeObject(QPainter &painter, const QSizeF &size, const ShapeObject &shape);
// A line from `from` to `to`, both in the painter's pixels.
void paintLineObject(QPainter &painter, const QPointF &from, const QPointF &to, const LineObject &line);
void paintImageObject(QPainter &painter, const QSizeF &size, const ImageObject &image);


struct BarcodeSettings;
// The barcode control's settings for a barcode object (and back, keeping the rest).
BarcodeSettings barcodeSettingsOf(const BarcodeObject &barcode);
void applyBarcodeSettings(BarcodeObject &barcode, const BarcodeSettings &settings);
