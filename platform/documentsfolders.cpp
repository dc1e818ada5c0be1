/*
 * Defines the program's nine folders under <home>/Documents, the path helpers built from them, and
 * the creation of any that are missing. Each helper appends one segment to the one above it, so
 * documentsBase decides where every path lies. ensureDocumentsFolders walks the table in order,
 * skips folders that already exist, and reports each creation or failure as an info message
 * through the MessageService.
 */
#include "platform/documentsfolders.h"

#include "platform/messageservice.h"

#include <QDir>
#include <QFileInfo>

const std::vector<DocumentsFolder> &documentsFolderTable()
{
    // Parents come before children: if a child came first, mkpath would create its parent
    // silently, and the parent's own message would then be skipped because it already exists.
    static const std::vector<DocumentsFolder> table = {
        {QStringLiteral("LintavoOpen"), QStringLiteral("The LintavoOpen folder has been created in my documents")},
        {QStringLiteral("LintavoOpen/project"), QStringLiteral("The project folder has been created inside the LintavoOpen folder")},
        {QStringLiteral("LintavoOpen/Calc"), QStringLiteral("The Calc folder has been created inside the LintavoOpen folder")},
        {QStringLiteral("LintavoOpen/project/000"), QStringLiteral("The 000 folder has been created in \\Documents\\LintavoOpen\\project")},
        {QStringLiteral("LintavoOpen/project/001"), QStringLiteral("The 001 folder has been created in \\Documents\\LintavoOpen\\project")},
        {QStringLiteral("LintavoOpen/project/002"), QStringLiteral("The 002 folder has been created in \\Documents\\LintavoOpen\\project")},
        {QStringLiteral("LintavoOpen/project/003"), QStringLiteral("The 003 folder has been created in \\Documents\\LintavoOpen\\project")},
        {QStringLiteral("LintavoOpen/project/004"), QStringLiteral("The 004 folder has been created in \\Documents\\LintavoOpen\\project")},
        {QStringLiteral("LintavoOpen/project/005"), QStringLiteral("The 005 folder has been created in \\Documents\\LintavoOpen\\project")},
    };
    return table;
}

static QString documentsBase()
{
    // The base is the home path with a fixed "Documents" segment joined by '/', which QDir accepts
    // on every platform.
    return QDir::homePath() + QStringLiteral("/Documents");
}

QString documentsRoot()
{
    return documentsBase() + QStringLiteral("/LintavoOpen");
}

QString projectFolder()
{
    return documentsRoot() + QStringLiteral("/project");
}

QString calcFolder()
{
    return documentsRoot() + QStringLiteral("/Calc");
}

QString projectSubfolder(const QString &sub)
{
    // For example, projectSubfolder("003") gives <home>/Documents/LintavoOpen/project/003; the
    // given segment is appended as it stands.
    return projectFolder() + QLatin1Char('/') + sub;
}

bool ensureDocumentsFolders(MessageService &messages)
{
    bool all = true;
    for (const auto &folder : documentsFolderTable()) {
        const QString path = documentsBase() + QLatin1Char('/') + folder.tail;
        // An existing directory is skipped with no message, so a second run over complete folders
        // shows nothing and returns true.
        if (QFileInfo(path).isDir())
            continue;
        // mkpath also creates a missing "Documents" above our own folders.
        if (QDir().mkpath(path)) {
            messages.info(folder.message);
        } else {
            // One failure makes the result false, but the loop goes on, so the remaining folders
            // are still tried and each one gets its own message.
            all = false;
            messages.info(QStringLiteral("The folder %1 could not be created. Projects cannot be saved until it exists.")
                              .arg(QDir::toNativeSeparators(path)));
        }
    }
    return all;
}
