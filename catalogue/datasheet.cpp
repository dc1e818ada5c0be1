#include "catalogue/datasheet.h"

QString defaultDataSheetSiteAddress()
{
    return QStringLiteral("https://www.apli.com/");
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
