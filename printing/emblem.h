#pragma once
// The program's emblem: a large ring joined by spokes to smaller rings, in dark blue. The
// loading notice shows it large behind its captions; the print window's edges carry it small.
#include <QPixmap>
#include <QRectF>

class QPainter;

void drawEmblem(QPainter &painter, const QRectF &area);
// The emblem on white as a square icon of `side` pixels.
QPixmap emblemIcon(int side = 32);
