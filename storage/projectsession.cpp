/*
 * Gives the default base folder (the documents root plus '/') and a project's name from its file
 * name.
 */
#include "storage/projectsession.h"

#include "platform/documentsfolders.h"

QString defaultBaseFolder()
{
    return documentsRoot() + QLatin1Char('/');
}

QString projectNameOf(const QString &projectFileName)
{
    // The match ignores case, so "Shelf.BAR" gives "Shelf"; the 4 dropped characters are ".bar".
    if (projectFileName.endsWith(QLatin1String(".bar"), Qt::CaseInsensitive))
        return projectFileName.left(projectFileName.size() - 4);
    return projectFileName;
}
