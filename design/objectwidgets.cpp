/*
 * Places the shape, line, picture and barcode widgets on the canvas and paints them through the
 * shared object painter. Each showObject stores a copy of its object and repaints. The line widget
 * also moves itself over the line's ends. The barcode widget hands its settings, twips geometry,
 * field and tag to the barcode control. twipsToPixels turns twips into canvas pixels; the line
 * widget uses it both to place itself and to find its ends when painting.
 */
#include "design/objectwidgets.h"
#include "platform/paintclip.h"

#include "design/textobjectwidget.h"
#include "design/objectpainter.h"
#include "platform/numberformat.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

int twipsToPixels(double twips)
{
    // Infinity and NaN give 0, so the int conversion below never sees them.
    if (!std::isfinite(twips))
        return 0;
    // Halves go to even: 22.5 twips is 1.5 pixels and becomes 2, and 37.5 twips is 2.5 pixels and
    // also becomes 2.
    const double px = numfmt::roundHalfEven(twips / twipsPerPixel);
    // The clamp keeps huge values inside the range of int before the conversion.
    return int(std::clamp(px, -1.0e7, 1.0e7));
}

ShapeObjectWidget::ShapeObjectWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeObjectWidget::showObject(const ShapeObject &shape)
{
    m_shape = shape;
    update();
}

void ShapeObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    clipToParentArea(painter, *this);
    paintShapeObject(painter, size(), m_shape);
}

LineObjectWidget::LineObjectWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int LineObjectWidget::marginPixels() const
{
    // A border width under 1 counts as 1, so a width of 3 gives a 4 pixel margin and a width of 0
    // gives 2.
    return std::max<int>(1, m_line.BorderWidth) + 1;
}

bool LineObjectWidget::gripHitTestTwips(double xTwips, double yTwips) const
{
    const QPointF a(m_line.X1, m_line.Y1), b(m_line.X2, m_line.Y2), p(xTwips, yTwips);
    const QPointF d = b - a;
    const double lengthSquared = QPointF::dotProduct(d, d);
    // Projects the point onto the segment. If both ends coincide, the length is 0 and the nearest
    // point is the first end.
    double t = lengthSquared > 0 ? QPointF::dotProduct(p - a, d) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * d;
    const double distance = std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
    // Half the border width in pixels, never under 3, turned into twips. A width of 10 reaches 5
    // pixels (75 twips); a width of 2 reaches only 3 pixels (45 twips).
    const double reach = std::max(3.0, std::max<int>(1, m_line.BorderWidth) / 2.0) * twipsPerPixel;
    return distance <= reach;
}

void LineObjectWidget::showObject(const LineObject &line)
{
    m_line = line;
    const int margin = marginPixels();
    const int x1 = twipsToPixels(line.X1), y1 = twipsToPixels(line.Y1);
    const int x2 = twipsToPixels(line.X2), y2 = twipsToPixels(line.Y2);
    // In each axis the box runs from the smaller end to the larger one, so the order of the ends
    // does not matter. The box then grows by the margin on every side.
    const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                          .adjusted(-margin, -margin, margin, margin);
    setGeometry(box);
    update();
}

void LineObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    clipToParentArea(painter, *this);
    const QPointF origin = pos();
    // Subtracting the widget's position turns the canvas-pixel ends into widget coordinates. The
    // added 0.5 puts them on pixel centres.
    const QPointF from(twipsToPixels(m_line.X1) - origin.x() + 0.5, twipsToPixels(m_line.Y1) - origin.y() + 0.5);
    const QPointF to(twipsToPixels(m_line.X2) - origin.x() + 0.5, twipsToPixels(m_line.Y2) - origin.y() + 0.5);
    paintLineObject(painter, from, to, m_line);
}

ImageObjectWidget::ImageObjectWidget(QWidget *parent) : QWidget(parent) {}

void ImageObjectWidget::showObject(const ImageObject &image)
{
    m_image = image;
    setToolTip(image.calcSheetField);
    update();
}

void ImageObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    clipToParentArea(painter, *this);
    paintImageObject(painter, size(), m_image);
}

void ImageObjectWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    emit MouseDown(mouseButtonCode(event->button()), mouseShiftCode(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void ImageObjectWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the press to have started on this widget and the release to land inside it.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}

BarcodeObjectWidget::BarcodeObjectWidget(QWidget *parent) : BarcodeControl(parent) {}

void BarcodeObjectWidget::showObject(const BarcodeObject &barcode)
{
    m_barcode = barcode;
    setSettings(barcodeSettingsOf(barcode));
    setGeometryTwips(barcode.Left, barcode.Top, barcode.Width, barcode.Height);
    setCalcSheetField(barcode.calcSheetField);
    setTag(barcode.scaleTag);
}
