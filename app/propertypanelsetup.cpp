/*
 * Builds the property panel in one pass, creating nothing unless the main label, grips and canvas
 * all exist.
 */
#include "app/propertypanelsetup.h"

#include "catalogue/cataloguepane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"

PropertyPanel *installPropertyPanel(Workspace &ws, QObject *owner)
{
    // Checked before anything is made, so a missing part leaves no grid behind and the workspace
    // unchanged.
    if (!ws.mainLabel || !ws.grips || !ws.canvas)
        return nullptr;
    auto *grid = new PropertyGrid;
    if (ws.cataloguePane)
        ws.cataloguePane->setPropertyPanel(grid);
    auto *panel = new PropertyPanel(*ws.mainLabel, grid, ws.grips, owner);
    panel->connectCanvas(ws.canvas);
    ws.propertyPanel = panel;
    return panel;
}
