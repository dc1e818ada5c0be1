#pragma once
// The widgets that show shape, line, picture and barcode objects on the canvas. Each holds
// a copy of its object's values and paints through objectpainter. Shapes, lines and
// barcodes take no mouse input of their own: a press on them reaches the canvas, whose
// hit test finds them.
#include "design/labelobjects.h"
#include "platform/barcodecontrol.h"
#include "platform/gripcontrol.h"

#include <QWidget>

class ShapeObjectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShapeObjectWidget(QWidget *parent = nullptr);
    void showObject(const ShapeObject &shape);
    const ShapeObject &object() const { return m_shape; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShapeObject m_shape;
};

// Covers the box of the line's two ends (widened by its border width); the line is drawn
// between the ends given in canvas pixels.
class LineObjectWidget : public QWidget, public GripHitTarget
{
    Q_OBJECT
public:
    // On the line: within half its width, and at least 3 pixels, of the segment.
    bool gripHitTestTwips(double xTwips, double yTwips) const override;
    // The margin around the ends that the widget's box adds, in pixels.
    int marginPixels() const;
    int gripBoxMarginPixels() const override { return marginPixels(); }
    explicit LineObjectWidget(QWidget *parent = nullptr);
    // Sets the values and places the widget over the line's ends.
    void showObject(const LineObject &line);
    const LineObject &object() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LineObject m_line;
};

class ImageObjectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImageObjectWidget(QWidget *parent = nullptr);
    void showObject(const ImageObject &image);
    const ImageObject &object() const { return m_image; }

signals:
    void Click();
    void MouseDown(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ImageObject m_image;
    bool m_pressed = false;
};

// A barcode object is one barcode control: it draws the symbol, forwards presses to the
// canvas and reports double clicks (barOnLDblClk).
class BarcodeObjectWidget : public BarcodeControl
{
    Q_OBJECT
public:
    explicit BarcodeObjectWidget(QWidget *parent = nullptr);
    void showObject(const BarcodeObject &barcode);
    const BarcodeObject &object() const { return m_barcode; }

private:
    BarcodeObject m_barcode;
};

// Canvas pixels of a twips value (15 twips each), halves to even.
int twipsToPixels(double twips);
