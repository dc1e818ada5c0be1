#pragma once
class QWidget;

// Tests and assistive technology find controls by their names: every child of `root`
// without an accessible description gets its objectName as one, and a control without
// visible text (edit, list, grid) without an accessible name gets its objectName too.
void tagAccessibility(QWidget *root);
