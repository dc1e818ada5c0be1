/*
 * Answers the layout-port calls against the Form2 pane. Spinners and edits are looked up by object
 * name on every call, and a name the pane lacks turns the call into a no-op. Geometry texts are
 * read and written through pointers into the pane's SheetGeometry, while the three sheet captions
 * go through the pane's own setters. Canvas size and scale factors come from the pane's canvas.
 * Grid, corner radius, background picture and the rescale passes run through callback members that
 * stay empty until wiring fills them, and an empty callback is skipped.
 */
#include "catalogue/form2layoutport.h"

#include "layout/form2.h"
#include "layout/layoutcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/editspin.h"
#include "platform/numberformat.h"

#include <QFrame>
#include <QLabel>

#include <climits>

namespace {

const char *spinName(LayoutSpin s)
{
    static const char *names[] = {"KivontaSpin2", "KivontaSpin3", "KivontaSpin4", "KivontaSpin5",
                                  "KivontaSpin6", "KivontaSpin7", "KivontaSpin8", "KivontaSpin9"};
    return names[int(s) - 2];
}

const char *editName(LayoutEdit e)
{
    // Indexed in LayoutEdit's order, so RowCount gives "Filas" and VerticalGap gives "vertical".
    static const char *names[] = {"Filas", "columnas", "Alto", "Ancho", "superior", "Izquierdo", "horizontal", "vertical"};
    return names[int(e)];
}

} // namespace

Form2LayoutPort::Form2LayoutPort(Form2 &pane) : m_pane(pane) {}

LayoutCanvas *Form2LayoutPort::canvas() const
{
    return m_pane.canvas();
}

void Form2LayoutPort::setSpinValue(LayoutSpin spin, double value)
{
    // The pane's spinners step whole numbers; a label size with a fraction reaches the
    // pane through its edit right after.
    const double whole = numfmt::roundHalfEven(value);
    // The value is clamped before the int conversion, because converting a double outside int's
    // range is undefined. For example, 3e9 becomes INT_MAX.
    const int v = whole > INT_MAX ? INT_MAX : whole < INT_MIN ? INT_MIN : int(whole);
    if (UpDown *s = m_pane.spinner(QString::fromLatin1(spinName(spin))))
        s->setValue(v);
}

double Form2LayoutPort::spinValue(LayoutSpin spin) const
{
    const UpDown *s = m_pane.spinner(QString::fromLatin1(spinName(spin)));
    // Reads as 0 when no spinner has that name.
    return s ? s->value() : 0.0;
}

void Form2LayoutPort::setSpinUpperLimit(LayoutSpin spin, double limit)
{
    if (spin == LayoutSpin::KivontaSpin6)
        m_pane.setTopMarginLimit(limit);
    else if (spin == LayoutSpin::KivontaSpin7)
        m_pane.setLeftMarginLimit(limit);
    else if (UpDown *s = m_pane.spinner(QString::fromLatin1(spinName(spin))))
        s->setMaximum(limit);
}

void Form2LayoutPort::setEditText(LayoutEdit edit, const QString &text)
{
    // The text it already shows raises nothing; any other runs the edit's reaction.
    if (FlatEdit *e = m_pane.edit(QString::fromLatin1(editName(edit))))
        e->setText(text);
}

QString Form2LayoutPort::editText(LayoutEdit edit) const
{
    const FlatEdit *e = m_pane.edit(QString::fromLatin1(editName(edit)));
    return e ? e->text() : QString();
}

// Maps each stored geometry field to its string in the pane's SheetGeometry. The three captions
// have no such member and give null, which both callers treat as nothing to read or write.
QString *Form2LayoutPort::field(GeometryField f) const
{
    SheetGeometry &g = m_pane.geometry();
    switch (f) {
    case GeometryField::sheetHeight: return &g.sheetHeight;
    case GeometryField::sheetWidth: return &g.sheetWidth;
    case GeometryField::rowCount: return &g.rowCount;
    case GeometryField::columnCount: return &g.columnCount;
    case GeometryField::labelHeight: return &g.labelHeight;
    case GeometryField::labelWidth: return &g.labelWidth;
    case GeometryField::blockHeight: return &g.blockHeight;
    case GeometryField::blockWidth: return &g.blockWidth;
    case GeometryField::freeHeight: return &g.freeHeight;
    case GeometryField::freeWidth: return &g.freeWidth;
    case GeometryField::freeHeightAfterGaps: return &g.freeHeightAfterGaps;
    case GeometryField::freeWidthAfterGaps: return &g.freeWidthAfterGaps;
    case GeometryField::topMargin: return &g.topMargin;
    case GeometryField::leftMargin: return &g.leftMargin;
    case GeometryField::horizontalGap: return &g.horizontalGap;
    case GeometryField::verticalGap: return &g.verticalGap;
    default: return nullptr; // the pane's captions
    }
}

void Form2LayoutPort::setGeometryText(GeometryField f, const QString &text)
{
    switch (f) {
    // Captions go through the pane's setters. Every other field is a plain store that asks for no
    // redraw.
    case GeometryField::sheetReference: m_pane.setSheetReference(text); return;
    case GeometryField::labelSizeCaption: m_pane.setLabelSizeCaption(text); return;
    case GeometryField::labelCount: m_pane.setLabelCount(text); return;
    default:
        if (QString *s = field(f))
            *s = text;
    }
}

QString Form2LayoutPort::geometryText(GeometryField f) const
{
    switch (f) {
    case GeometryField::sheetReference: return m_pane.sheetReference();
    case GeometryField::labelSizeCaption: return m_pane.labelSizeCaption();
    case GeometryField::labelCount: return m_pane.labelCount();
    default: {
        const QString *s = field(f);
        return s ? *s : QString();
    }
    }
}

void Form2LayoutPort::setCanvasHeight(float twips)
{
    if (LayoutCanvas *c = canvas())
        c->setHeightTwips(twips);
}

void Form2LayoutPort::setCanvasWidth(float twips)
{
    if (LayoutCanvas *c = canvas())
        c->setWidthTwips(twips);
}

void Form2LayoutPort::clearCanvasPicture()
{
    // The canvas callbacks are optional. While unset, a write does nothing and a read gives false
    // or 0.
    if (canvasPictureClearer)
        canvasPictureClearer();
}

bool Form2LayoutPort::canvasGrid() const
{
    return canvasGridGetter ? canvasGridGetter() : false;
}

void Form2LayoutPort::setCanvasGrid(bool on)
{
    if (canvasGridSetter)
        canvasGridSetter(on);
}

int Form2LayoutPort::canvasRadio() const
{
    return canvasRadioGetter ? canvasRadioGetter() : 0;
}

void Form2LayoutPort::setCanvasRadio(int radio)
{
    if (canvasRadioSetter)
        canvasRadioSetter(radio);
}

float Form2LayoutPort::scaleFactorWidth() const
{
    const LayoutCanvas *c = canvas();
    // Without a canvas, both factors read as 1.
    return c ? c->scaleFactorWidth() : 1.0f;
}

float Form2LayoutPort::scaleFactorHeight() const
{
    const LayoutCanvas *c = canvas();
    return c ? c->scaleFactorHeight() : 1.0f;
}

void Form2LayoutPort::showFits()
{
    // Sets the fit state to fitting without measuring the sheet.
    m_pane.setFits(true);
}

void Form2LayoutPort::hideNotFitPicture()
{
    // The not-fit picture may be absent; only one that exists is hidden.
    if (m_pane.redLight())
        m_pane.redLight()->hide();
}

void Form2LayoutPort::hideDesignPendingMarker()
{
    m_pane.hideDesignPendingMarker();
}

void Form2LayoutPort::showLayoutPanel()
{
    if (QFrame *frame = m_pane.Frame1()) {
        // The panel is raised as well as shown, so it comes up above its sibling widgets.
        frame->show();
        frame->raise();
    }
}

void Form2LayoutPort::showGapFrame()
{
    // Found by object name among the pane's descendants. If none is found, nothing is shown.
    if (auto *shape = m_pane.findChild<QWidget *>(QStringLiteral("Shape1")))
        shape->show();
}

void Form2LayoutPort::rescaleObjectsToCanvas()
{
    if (rescaleToCanvas)
        rescaleToCanvas();
}

void Form2LayoutPort::rescaleObjectsByAppliedScale()
{
    if (rescaleByAppliedScale)
        rescaleByAppliedScale();
}
