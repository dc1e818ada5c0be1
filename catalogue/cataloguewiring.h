#pragma once
// Connects the catalogue pane and its layout-pane adapter to the object rescaler: the
// rescaler's two passes run where the appliers call them, it reads the applied scale from
// the pane's hidden boxes, and after each pass the pane's scratch lists show the index
// lists the pass walked.
class CataloguePane;
class LayoutPanePort;
class ObjectRescaler;
class DesignCanvas;

void connectCatalogueRescaler(CataloguePane &pane, LayoutPanePort &port, ObjectRescaler &rescaler);

// The canvas's grid, corner size and background picture as the appliers redraw them.
void connectCatalogueCanvas(LayoutPanePort &port, DesignCanvas &canvas);
