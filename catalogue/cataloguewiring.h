#pragma once
// Connects the catalogue pane and its layout-pane adapter to the object rescaler: the
// rescaler's two passes run where the appliers call them, it reads the applied scale from
// the pane's hidden boxes, and after each pass the pane's scratch lists show the index
// lists the pass walked.
class Form6;
class Form2LayoutPort;
class ObjectRescaler;
class Stretch;

void connectCatalogueRescaler(Form6 &pane, Form2LayoutPort &port, ObjectRescaler &rescaler);

// The canvas's grid, corner size and background picture as the appliers redraw them.
void connectCatalogueCanvas(Form2LayoutPort &port, Stretch &canvas);
