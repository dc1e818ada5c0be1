#include "themes/helpdocuments.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

bool openHelpDocument(const QString &resourcePath)
{
    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/lintavo-help");
    QDir().mkpath(dir);
    const QString target = dir + QLatin1Char('/') + QFileInfo(resourcePath).fileName();
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(source.readAll());
    out.close();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}
