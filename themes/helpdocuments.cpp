/*
 * Copies a guide bundled as a resource into a "help" folder under the user's cache location, or
 * under the temp folder when none is given, then asks the document launcher to open that copy;
 * each failure shows one message and returns false.
 */
#include "themes/helpdocuments.h"

#include "platform/messageservice.h"
#include "platform/documentlauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool openHelpDocument(const QString &resourcePath)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString dir = (folder.isEmpty() ? QDir::tempPath() : folder) + QStringLiteral("/help");
    const QString target = dir + QLatin1Char('/') + QFileInfo(resourcePath).fileName();
    QDir().mkpath(dir);
    // QFile::copy never overwrites, so any copy left from an earlier call is removed first.
    QFile::remove(target);
    if (!QFile::copy(resourcePath, target)) {
        messageService().info(QStringLiteral("The guide could not be prepared in %1.").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!documentLauncher().openLocalFile(target)) {
        messageService().info(
            QStringLiteral("No web browser could be started to show the guide. You can open it yourself:\n%1")
                .arg(QDir::toNativeSeparators(target)));
        return false;
    }
    return true;
}
