#pragma once
// Helpers of the data document tests: a launcher that records instead of starting
// programs, and raw zip containers for damaged documents.
#include "platform/documentlauncher.h"
#include "storage/datadocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>
#include <zip.h>

struct RecordingLauncher : DocumentLauncher {
    bool available = true;
    bool opens = true;
    QStringList opened;
    RecordingLauncher() { setDocumentLauncher(this); }
    ~RecordingLauncher() override { setDocumentLauncher(nullptr); }
    bool spreadsheetProgramAvailable() override { return available; }
    bool openLocalFile(const QString &path) override
    {
        opened << path;
        return opens;
    }
};

// Writes a zip holding exactly `entries` (name, data), all deflated, or all compressed
// with `method` (a libzip ZIP_CM_ value).
inline bool writeRawZip(const QString &path, const std::vector<std::pair<const char *, QByteArray>> &entries,
                        zip_int32_t method = ZIP_CM_DEFLATE)
{
    int err = 0;
    zip_t *za = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (const auto &e : entries) {
        zip_source_t *src = zip_source_buffer(za, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        const zip_int64_t index = src ? zip_file_add(za, e.first, src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(za, zip_uint64_t(index), method, 0) < 0) {
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

// A content.xml around `tables` (table:table elements written by the test).
inline QByteArray contentAround(const QByteArray &tables)
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
               "<office:body><office:spreadsheet>")
           + tables + QByteArrayLiteral("</office:spreadsheet></office:body></office:document-content>");
}

inline bool writeOdsContent(const QString &path, const QByteArray &content, zip_int32_t method = ZIP_CM_DEFLATE)
{
    return writeRawZip(path, {{"mimetype", QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet")},
                              {"content.xml", content}},
                       method);
}

// A sheet "Data" with a header row and `records` records "r<i>" / "v<i>".
inline std::vector<OdsSheet> numberedSheet(int records)
{
    OdsSheet sheet{QStringLiteral("Data"), {}};
    sheet.rows.reserve(size_t(records) + 1);
    sheet.rows.push_back({QStringLiteral("Code"), QStringLiteral("Name")});
    for (int i = 1; i <= records; ++i)
        sheet.rows.push_back({QStringLiteral("r%1").arg(i), QStringLiteral("v%1").arg(i)});
    return {sheet};
}
