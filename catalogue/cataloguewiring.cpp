/*
 * Fills the layout-pane adapter's callback slots: the rescaler's two passes, each followed by
 * copying the rescaler's per-kind index lists into the catalogue pane's scratch lists, and the
 * canvas's grid, corner and picture accessors. The rescaler reads the applied scale from the
 * pane's hidden factor boxes each time it asks.
 */
#include "catalogue/cataloguewiring.h"

#include "catalogue/layoutpaneport.h"
#include "catalogue/cataloguepane.h"
#include "design/labelobjects.h"
#include "design/designcanvas.h"
#include "layout/objectrescaler.h"

#include <QLineEdit>
#include <QPointer>

void connectCatalogueRescaler(CataloguePane &pane, LayoutPanePort &port, ObjectRescaler &rescaler)
{
    // The lambdas can outlive the pane, so it is held by a guarded pointer. Once the pane is gone
    // the scale comes back default-constructed and the snapshot copy is skipped.
    QPointer<CataloguePane> form(&pane);
    rescaler.setAppliedScaleSource([form] {
        AppliedSheetScale scale;
        if (form) {
            scale.widthFactor = form->appliedWidthFactorBox->text();
            scale.heightFactor = form->appliedHeightFactorBox->text();
        }
        return scale;
    });
    auto showSnapshots = [form, &rescaler] {
        if (!form)
            return;
        for (ObjectKind kind : allObjectKinds)
            form->setIndexSnapshot(int(kind), rescaler.indexSnapshot(kind));
    };
    // The rescaler is captured by reference, so it must outlive the port's callbacks.
    port.rescaleToCanvas = [&rescaler, showSnapshots](float labelFactorWidth, float labelFactorHeight,
                                                      const LabelChange &change) {
        rescaler.RescaleObjectsToCanvas(labelFactorWidth, labelFactorHeight, change);
        showSnapshots();
    };
    port.rescaleByAppliedScale = [&rescaler, showSnapshots](const LabelChange &change) {
        rescaler.RescaleObjectsByAppliedScale(change);
        showSnapshots();
    };
}

void connectCatalogueCanvas(LayoutPanePort &port, DesignCanvas &canvas)
{
    // Once the canvas is gone, the getters answer false and 0 and the setters do nothing.
    QPointer<DesignCanvas> c(&canvas);
    port.canvasGridGetter = [c] { return c ? c->Grid() : false; };
    port.canvasGridSetter = [c](bool on) {
        if (c)
            c->setGrid(on);
    };
    port.canvasRadioGetter = [c] { return c ? int(c->radio()) : 0; };
    port.canvasRadioSetter = [c](int radio) {
        if (c)
            c->setRadio(qint16(radio));
    };
    // An empty picture; what the canvas makes of it is the canvas's own affair.
    port.canvasPictureClearer = [c] {
        if (c)
            c->setPicture(QImage());
    };
}
