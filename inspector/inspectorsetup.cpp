/*
 * Builds a property grid and its panel, hands the grid to any catalogue pane, wires the panel to
 * the canvas and stores it in the Workspace.
 */
#include "inspector/inspectorsetup.h"

#include "catalogue/form6.h"
#include "design/mainlabel.h"
#include "design/stretch.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"

PropertyPanel *installPropertyPanel(Workspace &ws, QObject *owner)
{
    // Nothing is built, and null is returned, unless all three are set.
    if (!ws.mainLabel || !ws.sizer1 || !ws.canvas)
        return nullptr;
    auto *grid = new PropertyGrid;
    if (ws.cataloguePane)
        ws.cataloguePane->setPropertyPanel(grid);
    auto *panel = new PropertyPanel(*ws.mainLabel, grid, ws.sizer1, owner);
    panel->connectCanvas(ws.canvas);
    ws.propertyPanel = panel;
    return panel;
}
