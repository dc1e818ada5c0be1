#include "catalogue/datasheet.h"

#include <QSettings>

QString defaultDataSheetSiteAddress()
{
    // The program's own site; an installation may point it elsewhere with the setting
    // "catalogue/dataSheetSiteAddress" (scheme and host, ending in a slash).
    const QString fallback = QStringLiteral("https://lintavo-open.example/");
    const QString configured = QSettings(QStringLiteral("LintavoOpen"), QStringLiteral("LintavoOpen"))
                                   .value(QStringLiteral("catalogue/dataSheetSiteAddress"))
                                   .toString()
                                   .trimmed();
    const QUrl url(configured, QUrl::StrictMode);
    // Only a site: scheme, host and path; a query or fragment would swallow the document's path.
    if (configured.isEmpty() || !url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return fallback;
    return configured.endsWith(QLatin1Char('/')) ? configured : configured + QLatin1Char('/');
}
QUrl dataSheetUrl(const QString &siteAddress, const QString &reference)
{
    QByteArray address = siteAddress.toUtf8();
    if (!address.endsWith('/'))
        address.append('/');
    address += "files/";
    address += QUrl::toPercentEncoding(reference); // unreserved characters stay as they are
    address += ".pdf";
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

