/*
 * Builds the tool pane: a coloured frame holding eight push buttons in one button group, each with
 * a small painted icon. A button's id goes to runTool. runTool either creates a text, barcode,
 * picture, shape or line object through the object factory and moves it into the part of the
 * canvas in sight, or switches the canvas's grid or corners. The label, canvas and grips are kept
 * as given and checked for null at each use. Sizes are written in twips and turned into pixels by
 * integer division by 15.
 */
#include "design/toolpane.h"

#include "design/mainlabel.h"
#include "design/objectfactory.h"
#include "design/designcanvas.h"
#include "platform/accessibility.h"

#include <QButtonGroup>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
// Integer division truncates: 1845 twips give 123 pixels, 7260 give 484, and 20 give 1.
constexpr int twips(int t) { return t / 15; }

// The small picture beside each button's caption.
QIcon toolIcon(int index)
{
    // Each icon is drawn on a transparent 20 by 20 pixmap, so an index without a case gives a
    // blank icon.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 90);
    p.setPen(QPen(ink, 1.5));
    switch (index) {
    case 0: { // arrow
        QPainterPath arrow;
        arrow.moveTo(5, 2);
        arrow.lineTo(5, 17);
        arrow.lineTo(9, 13);
        arrow.lineTo(12, 19);
        arrow.lineTo(14, 18);
        arrow.lineTo(11, 12);
        arrow.lineTo(16, 12);
        arrow.closeSubpath();
        // The arrow is filled white before the outline is drawn, so the outline stays on top.
        p.fillPath(arrow, Qt::white);
        p.drawPath(arrow);
        break;
    }
    case 1: { // a letter
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case 2: { // bars
        // Even entries are bars and odd entries are the gaps between them, laid rightward from x
        // 2.
        const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2};
        int x = 2;
        for (int i = 0; i < 9; ++i) {
            if (i % 2 == 0)
                p.fillRect(QRect(x, 3, widths[i], 14), ink);
            x += widths[i];
            if (x > 18)
                break;
        }
        break;
    }
    case 3: { // a small landscape
        p.drawRect(QRectF(2.5, 3.5, 15, 13));
        QPainterPath hill;
        hill.moveTo(3, 16);
        hill.lineTo(8, 9);
        hill.lineTo(11, 13);
        hill.lineTo(13, 11);
        hill.lineTo(17, 16);
        hill.closeSubpath();
        p.fillPath(hill, QColor(60, 140, 60));
        p.setBrush(QColor(230, 180, 40));
        // The brush set here serves only the ellipse; fillPath above takes its own colour.
        p.drawEllipse(QPointF(14, 7), 1.8, 1.8);
        break;
    }
    case 4: // rectangle and circle
        p.drawRect(QRectF(2.5, 5.5, 10, 10));
        p.drawEllipse(QRectF(8.5, 2.5, 9, 9));
        break;
    case 5: // line
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case 6: // dots
        for (int x = 3; x <= 17; x += 4)
            for (int y = 3; y <= 17; y += 4)
                p.fillRect(QRect(x, y, 2, 2), ink);
        break;
    case 7: // rounded label
        p.drawRoundedRect(QRectF(2.5, 4.5, 15, 11), 4, 4);
        break;
    }
    return QIcon(pixmap);
}
} // namespace

ToolPane::ToolPane(MainLabel *label, DesignCanvas *canvas, GripControl *grips, QWidget *parent)
    : QWidget(parent), m_label(label), m_canvas(canvas), m_grips(grips)
{
    setObjectName(QStringLiteral("Form3"));
    const QColor background(0xC0, 0xC0, 0xFF); // &H00FFC0C0&
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(twips(1845), twips(7260));
    setMinimumWidth(twips(1845));

    buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("Frame1"));
    buttonFrame->setFrameShape(QFrame::NoFrame);
    buttonFrame->setAutoFillBackground(true);
    // The frame gets the same palette and fills its background, so it matches the pane around it.
    buttonFrame->setPalette(pal);
    buttonFrame->setGeometry(twips(120), twips(240), twips(1695), twips(6855));

    toolButtons = new QButtonGroup(this);
    toolButtons->setObjectName(QStringLiteral("optTools"));
    const char *captions[] = {"Pointer", "Text", "Barcode", " Image", "Shape", "Line", " Grid", "Label"};
    // Button tops in twips, 480 apart. At 15 twips a pixel they start at 24 pixels and step by 32.
    const int tops[] = {360, 840, 1320, 1800, 2280, 2760, 3240, 3720};
    for (int i = 0; i < 8; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(captions[i]), buttonFrame);
        button->setObjectName(QStringLiteral("optTools_%1").arg(i));
        button->setGeometry(twips(120), twips(tops[i]), twips(1455), twips(495));
        button->setIcon(toolIcon(i));
        button->setIconSize(QSize(20, 20));
        button->setFocusPolicy(Qt::TabFocus);
        // The id given here is the one idClicked passes to runTool, so button i runs tool i.
        toolButtons->addButton(button, i);
    }
    connect(toolButtons, &QButtonGroup::idClicked, this, &ToolPane::runTool);
    // This runs after the frame and all eight buttons exist.
    tagAccessibility(this);
}

QPushButton *ToolPane::toolButton(int index) const
{
    return qobject_cast<QPushButton *>(toolButtons->button(index));
}

QPointF ToolPane::newObjectPlace() const
{
    // Without a canvas, or with no part of it in sight, the place is the point 0,0.
    if (!m_canvas)
        return QPointF();
    const QRectF seen = m_canvas->visibleRectTwips();
    return seen.isEmpty() ? QPointF() : seen.topLeft();
}

void ToolPane::placeInSight(ObjectKind kind, int index)
{
    const QPointF at = newObjectPlace();
    // Nothing moves for an index of 0, a missing label, or a place of 0,0, which QPointF counts as
    // null. At 0,0 the object already sits at the canvas's corner where it was made.
    if (index && m_label && !at.isNull())
        m_label->moveObjectEdgesTwips(kind, index, at.x(), at.y(), at.x(), at.y());
}

void ToolPane::runTool(int index)
{
    MainLabel *label = m_label;
    GripControl *grips = m_grips;
    DesignCanvas *canvas = m_canvas;
    switch (index) {
    case 1:
        // Each creating tool needs only the label; the grips pointer is passed on even when it is
        // null.
        if (label)
            placeInSight(ObjectKind::Text, createTextObject(*label, grips));
        break;
    case 2:
        if (label)
            placeInSight(ObjectKind::Barcode, createBarcodeObject(*label, grips));
        break;
    case 3:
        if (label)
            placeInSight(ObjectKind::Picture, createPictureObject(*label, grips));
        break;
    case 4:
        if (label)
            placeInSight(ObjectKind::Shape, createShapeObject(*label, grips));
        break;
    case 5:
        if (label)
            placeInSight(ObjectKind::Line, createLineObject(*label, grips));
        break;
    case 6:
        // The two canvas toggles need only the canvas.
        if (canvas)
            toggleCanvasGrid(*canvas);
        break;
    case 7:
        if (canvas)
            toggleCanvasCorners(*canvas);
        break;
    // Id 0, the pointer, lands here together with any unknown id.
    default: break;
    }
}

void toggleCanvasGrid(DesignCanvas &canvas)
{
    if (canvas.Grid()) {
        canvas.setGrid(false);
        // Turning the grid off also empties the canvas picture. Turning it on leaves the picture
        // as it is.
        canvas.setPicture(QImage());
    } else {
        canvas.setGrid(true);
    }
}

void toggleCanvasCorners(DesignCanvas &canvas)
{
    if (canvas.radio() == 20)
        canvas.setRadio(0);
    else if (canvas.radio() == 0)
        canvas.setRadio(20);
}
