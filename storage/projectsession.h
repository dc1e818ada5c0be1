#pragma once
// The open project: its file name, its name (shown on the tab above the canvas), the
// documents folder its object files lie under and the folder saving writes the settings
// file to. One per run, owned by the main window, empty at start.
#include <QString>

class ProjectSession
{
public:
    QString projectFileName; // bare name with extension, e.g. "shelf.bar"; all seven files bear it
    QString projectName;     // projectFileName without its final ".bar"
    QString baseFolder;      // <home>/Documents/LintavoOpen/ (with the final '/')
    QString settingsFolder;  // baseFolder + "project/"
    // The project dialog keeps its title from one use to the next (only Save As sets one).
    QString dialogTitle;
};

// <home>/Documents/LintavoOpen/ with its final '/'.
QString defaultBaseFolder();
// The project's name for a file name: the name without a final ".bar" (in any case);
// "my.barcodes.bar" gives "my.barcodes", a name without ".bar" is kept whole.
QString projectNameOf(const QString &projectFileName);
