#include "design/objectwidgets.h"

#include "design/labelvert.h"
#include "design/objectpainter.h"
#include "platform/numberformat.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

int twipsToPixels(double twips)
{
    if (!std::isfinite(twips))
        return 0;
    const double px = numfmt::roundHalfEven(twips / twipsPerPixel);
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
    paintShapeObject(painter, size(), m_shape);
}

LineObjectWidget::LineObjectWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineObjectWidget::showObject(const LineObject &line)
{
    m_line = line;
    const int margin = std::max<int>(1, line.BorderWidth) + 1;
    const int x1 = twipsToPixels(line.X1), y1 = twipsToPixels(line.Y1);
    const int x2 = twipsToPixels(line.X2), y2 = twipsToPixels(line.Y2);
    const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                          .adjusted(-margin, -margin, margin, margin);
    setGeometry(box);
    update();
}

void LineObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPointF origin = pos();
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
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}

BarcodeObjectWidget::BarcodeObjectWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarcodeObjectWidget::showObject(const BarcodeObject &barcode)
{
    m_barcode = barcode;
    update();
}

void BarcodeObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBarcodeObject(painter, size(), m_barcode);
}
