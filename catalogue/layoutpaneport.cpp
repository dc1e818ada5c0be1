/*
 * Answers the layout-port calls against the layout pane: spinners and edits by object name,
 * geometry texts through pointers into its SheetGeometry, and canvas size and factors from its
 * canvas. Grid, corner radius, picture and the two rescale passes run through callback members
 * that wiring fills. Margins and gaps written as geometry are redrawn at once. Label sides stored
 * in tenths of a millimetre are turned into canvas sides in twips and into the canvas's factors at
 * those sides, both for the design's labels and for the label in force. Each rescale pass runs
 * under a ProgramPass guard on the design label, and the design label then takes the label in
 * force.
 */
#include "catalogue/layoutpaneport.h"

#include "layout/designlabel.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/layoutcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/editspin.h"
#include "platform/numberformat.h"

#include <QFrame>
#include <QLabel>

#include <climits>
#include <cmath>
#include <optional>

namespace {

const char *spinName(LayoutSpin s)
{
    static const char *names[] = {"KivontaSpin2", "KivontaSpin3", "KivontaSpin4", "KivontaSpin5",
                                  "KivontaSpin6", "KivontaSpin7", "KivontaSpin8", "KivontaSpin9"};
    // Indexed in LayoutSpin's order, so RowCount gives "KivontaSpin2" and VerticalGap gives
    // "KivontaSpin9".
    return names[int(s)];
}

const char *editName(LayoutEdit e)
{
    static const char *names[] = {"Filas", "columnas", "Alto", "Ancho", "superior", "Izquierdo", "horizontal", "vertical"};
    return names[int(e)];
}

} // namespace

LayoutPanePort::LayoutPanePort(LayoutPane &pane) : m_pane(pane) {}

LayoutCanvas *LayoutPanePort::canvas() const
{
    return m_pane.canvas();
}

void LayoutPanePort::setSpinValue(LayoutSpin spin, double value)
{
    // The pane's spinners step whole numbers; a label size with a fraction reaches the
    // pane through its edit right after.
    const double whole = numfmt::roundHalfEven(value);
    // The value is clamped before the int conversion, because converting a double outside int's
    // range is undefined. For example, -3e9 becomes INT_MIN.
    const int v = whole > INT_MAX ? INT_MAX : whole < INT_MIN ? INT_MIN : int(whole);
    if (UpDown *s = m_pane.spinner(QString::fromLatin1(spinName(spin))))
        s->setValue(v);
}

double LayoutPanePort::spinValue(LayoutSpin spin) const
{
    const UpDown *s = m_pane.spinner(QString::fromLatin1(spinName(spin)));
    return s ? s->value() : 0.0;
}

// The two margin spinners' limits go through the pane's own setters; every other spinner gets its
// maximum set directly.
void LayoutPanePort::setSpinUpperLimit(LayoutSpin spin, double limit)
{
    if (spin == LayoutSpin::TopMargin)
        m_pane.setTopMarginLimit(limit);
    else if (spin == LayoutSpin::LeftMargin)
        m_pane.setLeftMarginLimit(limit);
    else if (UpDown *s = m_pane.spinner(QString::fromLatin1(spinName(spin))))
        s->setMaximum(limit);
}

void LayoutPanePort::setEditText(LayoutEdit edit, const QString &text)
{
    // The text it already shows raises nothing; any other runs the edit's reaction.
    if (FlatEdit *e = m_pane.edit(QString::fromLatin1(editName(edit))))
        e->setText(text);
}

QString LayoutPanePort::editText(LayoutEdit edit) const
{
    const FlatEdit *e = m_pane.edit(QString::fromLatin1(editName(edit)));
    return e ? e->text() : QString();
}

// Returns null only for the three captions, which live on the pane rather than in SheetGeometry.
QString *LayoutPanePort::field(GeometryField f) const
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

void LayoutPanePort::setGeometryText(GeometryField f, const QString &text)
{
    switch (f) {
    case GeometryField::sheetReference: m_pane.setSheetReference(text); return;
    case GeometryField::labelSizeCaption: m_pane.setLabelSizeCaption(text); return;
    case GeometryField::labelCount: m_pane.setLabelCount(text); return;
    // For these four the text is stored first and the pane then redraws from the geometry, so the
    // value in force is the one just written. field never gives null for them, so the dereference
    // needs no check.
    case GeometryField::topMargin:
    case GeometryField::leftMargin:
    case GeometryField::horizontalGap:
    case GeometryField::verticalGap:
        // The sheet's own margins and gaps place its labels: the pane shows them as they are.
        *field(f) = text;
        m_pane.showGeometryInForce();
        return;
    // Other stored fields are only stored; no redraw is asked for.
    default:
        if (QString *s = field(f))
            *s = text;
    }
}

QString LayoutPanePort::geometryText(GeometryField f) const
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

void LayoutPanePort::setCanvasHeight(float twips)
{
    if (LayoutCanvas *c = canvas())
        c->setHeightTwips(twips);
}

void LayoutPanePort::setCanvasWidth(float twips)
{
    if (LayoutCanvas *c = canvas())
        c->setWidthTwips(twips);
}

void LayoutPanePort::clearCanvasPicture()
{
    if (canvasPictureClearer)
        canvasPictureClearer();
}

bool LayoutPanePort::canvasGrid() const
{
    return canvasGridGetter ? canvasGridGetter() : false;
}

void LayoutPanePort::setCanvasGrid(bool on)
{
    if (canvasGridSetter)
        canvasGridSetter(on);
}

int LayoutPanePort::canvasRadio() const
{
    return canvasRadioGetter ? canvasRadioGetter() : 0;
}

void LayoutPanePort::setCanvasRadio(int radio)
{
    if (canvasRadioSetter)
        canvasRadioSetter(radio);
}

float LayoutPanePort::scaleFactorWidth() const
{
    const LayoutCanvas *c = canvas();
    return c ? c->scaleFactorWidth() : 1.0f;
}

float LayoutPanePort::scaleFactorHeight() const
{
    const LayoutCanvas *c = canvas();
    return c ? c->scaleFactorHeight() : 1.0f;
}

namespace {

// The canvas side the layout pane gives a label side the geometry holds (tenths of a
// millimetre); none for a text that is no side the canvas could take.
std::optional<float> canvasSideOf(const QString &tenths)
{
    // Example: "1000" parses to 1000 tenths, that is 100 mm, and canvasSideTwips(100) gives the
    // side. Text that does not parse, NaN, infinity and magnitudes of 1e9 or more give none. The
    // negated comparison is what rejects NaN.
    const auto value = SheetGeometry::number(tenths);
    if (!value || !(std::abs(*value) < 1e9))
        return std::nullopt;
    return SheetGeometry::canvasSideTwips(*value / 10);
}

} // namespace

LaidOutLabels LayoutPanePort::laidOutLabels() const
{
    const LayoutCanvas *c = canvas();
    // A label as the canvas would show it; a side that is no size the canvas could take gives
    // the factors `fallback` has.
    auto labelOf = [c](const DesignLabel::Sides &sides, const LaidOutLabel &fallback) {
        // Each factor is replaced only when the canvas exists and that side parses. The twips size
        // is replaced only when both sides parse, so one bad side keeps the fallback's size but
        // still lets the other side's factor through.
        LaidOutLabel label = fallback;
        const auto width = canvasSideOf(sides.widthTenths);
        const auto height = canvasSideOf(sides.heightTenths);
        if (c && width)
            label.factorWidth = c->scaleFactorWidthAt(*width);
        if (c && height)
            label.factorHeight = c->scaleFactorHeightAt(*height);
        label.twips = width && height ? QSizeF(*width, *height) : fallback.twips;
        return label;
    };
    const DesignLabel &design = m_pane.designLabel();
    // The design label falls back to the canvas's current factors, or to LaidOutLabel's defaults
    // without a canvas. Each object's label falls back to the design label just computed.
    LaidOutLabel canvasNow;
    if (c) {
        canvasNow.factorWidth = c->scaleFactorWidth();
        canvasNow.factorHeight = c->scaleFactorHeight();
    }
    LaidOutLabels labels;
    labels.design = labelOf({design.heightTenths(), design.widthTenths()}, canvasNow);
    for (const auto &[key, sides] : design.objectLabels())
        labels.objects.emplace(key, labelOf(sides, labels.design));
    return labels;
}

QSizeF LayoutPanePort::labelCanvasSizeTwips() const
{
    const auto width = canvasSideOf(m_pane.geometry().labelWidth);
    const auto height = canvasSideOf(m_pane.geometry().labelHeight);
    // Gives an empty QSizeF when either side does not parse.
    return width && height ? QSizeF(*width, *height) : QSizeF();
}

double LayoutPanePort::designZoomFactor() const
{
    const DesignZoom &zoom = m_pane.zoom();
    // While zoom-in is enabled, the factor is 1 whatever the stored factor says.
    if (zoom.zoomInEnabled())
        return 1.0;
    const double f = DesignZoom::readFactor(zoom.designZoomFactor);
    // A stored factor that reads as zero, negative, NaN or infinite also gives 1, so the result is
    // always positive and finite.
    return f > 0 && std::isfinite(f) ? f : 1.0;
}

// Recomputes the indicator from the geometry as it now stands, so it belongs after the geometry
// writes.
void LayoutPanePort::showFits()
{
    // Judged on the sheet as it now is: every catalogue sheet fits the page.
    m_pane.refreshFitIndicator();
}

void LayoutPanePort::hideNotFitPicture()
{
    if (m_pane.redLight())
        m_pane.redLight()->hide();
}

void LayoutPanePort::hideDesignPendingMarker()
{
    m_pane.hideDesignPendingMarker();
}

void LayoutPanePort::showLayoutPanel()
{
    // Shown and raised, so the panel comes up above its siblings.
    if (QFrame *frame = m_pane.panelFrame()) {
        frame->show();
        frame->raise();
    }
}

void LayoutPanePort::showGapFrame()
{
    if (auto *shape = m_pane.findChild<QWidget *>(QStringLiteral("Shape1")))
        shape->show();
}

void LayoutPanePort::rescaleObjectsToCanvas(float labelFactorWidth, float labelFactorHeight, const LabelChange &change)
{
    {
        // The guard lives only in this inner block, so takeLabelInForce runs after it has ended.
        // The label in force is taken even when no callback is set and nothing was rescaled.
        const DesignLabel::ProgramPass programPass(m_pane.designLabel());
        if (rescaleToCanvas)
            rescaleToCanvas(labelFactorWidth, labelFactorHeight, change);
    }
    m_pane.designLabel().takeLabelInForce();
}

void LayoutPanePort::rescaleObjectsByAppliedScale(const LabelChange &change)
{
    {
        // Same order as the canvas pass: the guarded pass first, then the design label takes the
        // label in force.
        const DesignLabel::ProgramPass programPass(m_pane.designLabel());
        if (rescaleByAppliedScale)
            rescaleByAppliedScale(change);
    }
    m_pane.designLabel().takeLabelInForce();
}
