#pragma once
// One call for the main window: makes the property grid, puts it into the "Properties"
// pane's property panel frame, makes the PropertyPanel over the main label, the grid and
// the grip control, connects the canvas's events to it and records it in the workspace.
//
// Needs ws.mainLabel, ws.grips and ws.canvas; ws.cataloguePane may still be missing (the
// grid then stays unparented until the caller places it: PropertyPanel::grid()).
// Returns the panel (child of `owner`), or nullptr when a needed part is missing.
#include "app/workspace.h"

class QObject;

PropertyPanel *installPropertyPanel(Workspace &ws, QObject *owner);
