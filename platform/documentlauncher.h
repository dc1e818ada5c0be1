#pragma once
// How local documents (the data document, our guides) are handed to the desktop.
#include <QString>

// How documents are handed to the desktop. Tests install their own.
class DocumentLauncher
{
public:
    virtual ~DocumentLauncher() = default;
    // Whether a program that opens .ods spreadsheets is installed.
    virtual bool spreadsheetProgramAvailable() = 0;
    // Opens a local document (spreadsheet or help page); false when nothing could start.
    virtual bool openLocalFile(const QString &path) = 0;
};
DocumentLauncher &documentLauncher();
// Installs a launcher (not owned); nullptr goes back to the desktop one.
void setDocumentLauncher(DocumentLauncher *launcher);
