#pragma once
// What the tests that drive the whole main window share.
#include "platform/documentlauncher.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

// Opening a project opens its spreadsheet: in a test nothing is started, and what would
// have been opened is noted.
struct QuietLauncher : DocumentLauncher {
    QStringList opened;
    QuietLauncher() { setDocumentLauncher(this); }
    ~QuietLauncher() override { setDocumentLauncher(nullptr); }
    bool spreadsheetProgramAvailable() override { return true; }
    bool openLocalFile(const QString &path) override
    {
        opened << path;
        return true;
    }
};

// Saves a picture of `w` as <name>.png in the folder LINTAVO_SHOTS names, when it is set,
// so that a run can be looked at as a user sees it.
inline void shot(QWidget &w, const QString &name)
{
    const QByteArray dir = qgetenv("LINTAVO_SHOTS");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}
