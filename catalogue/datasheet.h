#pragma once
// Address of a sheet reference's data sheet on the program's web site.
#include <QString>
#include <QUrl>

// The program's web site, scheme and host, ending in a slash (a setting may change it).
QString defaultDataSheetSiteAddress();

// site + "files/" + the reference as one percent-encoded path segment + ".pdf". Every
// octet of the reference's UTF-8 form other than a letter, digit, '-', '.', '_' or '~'
// is percent-encoded, so nothing typed into the search box can add a path, a query or
// an argument to what the browser receives.
QUrl dataSheetUrl(const QString &siteAddress, const QString &reference);
