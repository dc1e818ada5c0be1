// A hatched shape on the canvas keeps the pixels the screen has always shown for it: the
// hatch is drawn as lines now (so that it keeps its spacing on paper), and at the canvas's
// own scale those lines fall on the very pixels of the old eight-pixel fill patterns.
#include "design/objectpainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

TEST(ShapeHatch, OnTheCanvasEveryHatchSetsThePixelsOfTheScreensFillPattern)
{
    const Qt::BrushStyle screenPattern[] = {Qt::NoBrush, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const QSize size(57, 41);
    for (int fillStyle = 2; fillStyle <= 7; ++fillStyle) {
        ShapeObject shape;
        shape.Shape = 0;
        shape.BackStyle = 0;
        shape.BorderStyle = 0;
        shape.FillStyle = fillStyle;
        shape.FillColor = 0;
        QImage drawn(size, QImage::Format_RGB32), pattern(size, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        pattern.fill(Qt::white);
        {
            QPainter painter(&drawn);
            paintShapeObject(painter, QSizeF(size), shape);
        }
        {
            QPainter painter(&pattern);
            painter.fillRect(QRect(QPoint(0, 0), size), QBrush(Qt::black, screenPattern[fillStyle]));
        }
        int differing = 0, ink = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                differing += drawn.pixel(x, y) != pattern.pixel(x, y);
                ink += qGray(pattern.pixel(x, y)) < 128;
            }
        EXPECT_GT(ink, size.width() * size.height() / 10) << fillStyle;
        EXPECT_EQ(differing, 0) << "FillStyle " << fillStyle;
    }
}
