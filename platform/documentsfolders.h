#pragma once
// The user's documents folders of the program: <home>/Documents/LintavoOpen with
// "project", "Calc" and the six object folders "000" to "005" below "project".
#include <QString>
#include <vector>

class MessageService;

struct DocumentsFolder {
    QString tail;    // relative to <home>/Documents, with '/' separators
    QString message; // shown when the folder had to be created
};

// The nine folders in the order in which they are looked for (parents first).
const std::vector<DocumentsFolder> &documentsFolderTable();

// <home>/Documents/LintavoOpen (no trailing separator).
QString documentsRoot();
// <home>/Documents/LintavoOpen/project
QString projectFolder();
// <home>/Documents/LintavoOpen/Calc
QString calcFolder();
// <home>/Documents/LintavoOpen/project/<sub>, sub being "000" … "005"
QString projectSubfolder(const QString &sub);

// Creates each missing folder in table order with one "Lintavo" message each.
// A folder that cannot be created gets a clear message and the rest are still tried.
// Returns true when all nine exist afterwards.
bool ensureDocumentsFolders(MessageService &messages);
