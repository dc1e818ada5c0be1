/*
 * Hands local documents to the desktop's opener; for an .ods spreadsheet that the desktop will not
 * open, it starts a known office program directly. documentLauncher() returns the launcher
 * installed with setDocumentLauncher, or a function-local static DesktopLauncher when none is set.
 * A spreadsheet program counts as available when xdg-mime names a default handler for the
 * OpenDocument spreadsheet type, or when one of the listed programs is found on the PATH.
 */
#include "platform/documentlauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Programs that open .ods files, looked for when the desktop has no handler registered.
const char *const spreadsheetPrograms[] = {"soffice", "libreoffice", "localc", "gnumeric", "calligrasheets"};

// Returns the full path of the first program in list order that is found on the PATH, or an empty
// string when none is.
QString findSpreadsheetProgram()
{
    for (const char *name : spreadsheetPrograms) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!exe.isEmpty())
            return exe;
    }
    return {};
}

bool desktopHasOdsHandler()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("application/vnd.oasis.opendocument.spreadsheet")});
    // A query that runs longer than 3 seconds is killed, given one more second to end, and counted
    // as no handler.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // A handler counts only when xdg-mime exits with 0 and prints a name that is not blank.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

class DesktopLauncher : public DocumentLauncher
{
public:
    bool spreadsheetProgramAvailable() override { return desktopHasOdsHandler() || !findSpreadsheetProgram().isEmpty(); }

    bool openLocalFile(const QString &path) override
    {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return true;
        // No desktop opener: start an office program directly for a spreadsheet.
        if (path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive)) {
            // The program is started detached with the path as its only argument, so the result
            // only tells whether the process started.
            const QString exe = findSpreadsheetProgram();
            if (!exe.isEmpty())
                return QProcess::startDetached(exe, {path});
        }
        return false;
    }
};

DocumentLauncher *g_launcher = nullptr;

} // namespace

DocumentLauncher &documentLauncher()
{
    static DesktopLauncher desktop;
    // A null g_launcher means the desktop launcher; an installed one is not owned here and must
    // outlive its use or be cleared first.
    return g_launcher ? *g_launcher : desktop;
}

void setDocumentLauncher(DocumentLauncher *launcher)
{
    g_launcher = launcher;
}
