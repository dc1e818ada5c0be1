#include "storage/datadocumentods.h"

#include "storage/durablefile.h"
#include "storage/fileswitch.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const QString nsOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString nsTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString nsText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString nsStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString nsNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString nsFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString nsManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QString nsMeta = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QByteArray mimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");

// ---------------------------------------------------------------- writing

// Characters XML 1.0 cannot carry are dropped rather than written into a broken file.
bool xmlAllowed(char16_t ch)
{
    return ch >= 0x20 ? (ch != 0xFFFE && ch != 0xFFFF) : (ch == u'\t' || ch == u'\n');
}

// One line of a cell as a paragraph body. A lone space between other characters is
// kept as it is; runs, leading and trailing spaces go into <text:s>, which the format
// would otherwise collapse or drop.
void writeParagraph(QXmlStreamWriter &xml, const QString &line)
{
    xml.writeStartElement(nsText, QStringLiteral("p"));
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty()) {
            xml.writeCharacters(pending);
            pending.clear();
        }
    };
    const int n = int(line.size());
    for (int i = 0; i < n;) {
        const QChar ch = line.at(i);
        if (ch == u' ') {
            int j = i;
            while (j < n && line.at(j) == u' ')
                ++j;
            const int run = j - i;
            const bool edge = i == 0 || j == n;
            if (!edge && run == 1) {
                pending += u' ';
            } else {
                int spaces = run;
                if (!edge) { // one real space, the rest as a counted space element
                    pending += u' ';
                    --spaces;
                }
                flush();
                xml.writeEmptyElement(nsText, QStringLiteral("s"));
                if (spaces > 1)
                    xml.writeAttribute(nsText, QStringLiteral("c"), QString::number(spaces));
            }
            i = j;
        } else if (ch == u'\t') {
            flush();
            xml.writeEmptyElement(nsText, QStringLiteral("tab"));
            ++i;
        } else {
            if (xmlAllowed(ch.unicode()) || ch.isSurrogate())
                pending += ch;
            ++i;
        }
    }
    flush();
    xml.writeEndElement();
}

void writeTextCell(QXmlStreamWriter &xml, const QString &text)
{
    xml.writeStartElement(nsTable, QStringLiteral("table-cell"));
    // Always a string value: a name such as "=A1", "0012" or "1e3" stays as typed.
    xml.writeAttribute(nsOffice, QStringLiteral("value-type"), QStringLiteral("string"));
    QString clean = text;
    clean.remove(u'\r');
    for (const QString &line : clean.split(u'\n'))
        writeParagraph(xml, line);
    xml.writeEndElement();
}

QByteArray manifestXml()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeNamespace(nsManifest, QStringLiteral("manifest"));
    xml.writeStartElement(nsManifest, QStringLiteral("manifest"));
    xml.writeAttribute(nsManifest, QStringLiteral("version"), QStringLiteral("1.2"));
    auto entry = [&](const QString &path, const QString &type, bool version) {
        xml.writeEmptyElement(nsManifest, QStringLiteral("file-entry"));
        xml.writeAttribute(nsManifest, QStringLiteral("full-path"), path);
        if (version)
            xml.writeAttribute(nsManifest, QStringLiteral("version"), QStringLiteral("1.2"));
        xml.writeAttribute(nsManifest, QStringLiteral("media-type"), type);
    };
    entry(QStringLiteral("/"), QString::fromLatin1(mimeType), true);
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"), false);
    entry(QStringLiteral("meta.xml"), QStringLiteral("text/xml"), false);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray metaXml()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(nsOffice, QStringLiteral("office"));
    xml.writeNamespace(nsMeta, QStringLiteral("meta"));
    xml.writeStartElement(nsOffice, QStringLiteral("document-meta"));
    xml.writeAttribute(nsOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(nsOffice, QStringLiteral("meta"));
    xml.writeTextElement(nsMeta, QStringLiteral("generator"), QStringLiteral("LintavoOpen"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

struct ZipCloser {
    void operator()(zip_t *z) const
    {
        if (z)
            zip_discard(z);
    }
};

} // namespace

QByteArray odsContentXml(const std::vector<OdsSheet> &sheets)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(nsOffice, QStringLiteral("office"));
    xml.writeNamespace(nsStyle, QStringLiteral("style"));
    xml.writeNamespace(nsText, QStringLiteral("text"));
    xml.writeNamespace(nsTable, QStringLiteral("table"));
    xml.writeNamespace(nsNumber, QStringLiteral("number"));
    xml.writeNamespace(nsFo, QStringLiteral("fo"));
    xml.writeStartElement(nsOffice, QStringLiteral("document-content"));
    xml.writeAttribute(nsOffice, QStringLiteral("version"), QStringLiteral("1.2"));

    // The field columns are formatted as text, so that codes typed into them later keep
    // their leading zeros and are never turned into numbers or formulas.
    xml.writeStartElement(nsOffice, QStringLiteral("automatic-styles"));
    xml.writeStartElement(nsNumber, QStringLiteral("text-style"));
    xml.writeAttribute(nsStyle, QStringLiteral("name"), QStringLiteral("N100"));
    xml.writeEmptyElement(nsNumber, QStringLiteral("text-content"));
    xml.writeEndElement();
    xml.writeStartElement(nsStyle, QStringLiteral("style"));
    xml.writeAttribute(nsStyle, QStringLiteral("name"), QStringLiteral("co1"));
    xml.writeAttribute(nsStyle, QStringLiteral("family"), QStringLiteral("table-column"));
    xml.writeEmptyElement(nsStyle, QStringLiteral("table-column-properties"));
    xml.writeAttribute(nsStyle, QStringLiteral("column-width"), QStringLiteral("3.5cm"));
    xml.writeEndElement();
    xml.writeEmptyElement(nsStyle, QStringLiteral("style"));
    xml.writeAttribute(nsStyle, QStringLiteral("name"), QStringLiteral("ce1"));
    xml.writeAttribute(nsStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    xml.writeAttribute(nsStyle, QStringLiteral("data-style-name"), QStringLiteral("N100"));
    xml.writeEndElement(); // automatic-styles

    xml.writeStartElement(nsOffice, QStringLiteral("body"));
    xml.writeStartElement(nsOffice, QStringLiteral("spreadsheet"));
    for (const OdsSheet &sheet : sheets) {
        int columns = 1;
        for (const QStringList &row : sheet.rows)
            columns = std::max(columns, int(row.size()));
        xml.writeStartElement(nsTable, QStringLiteral("table"));
        xml.writeAttribute(nsTable, QStringLiteral("name"), sheet.name);
        xml.writeEmptyElement(nsTable, QStringLiteral("table-column"));
        xml.writeAttribute(nsTable, QStringLiteral("style-name"), QStringLiteral("co1"));
        if (columns > 1)
            xml.writeAttribute(nsTable, QStringLiteral("number-columns-repeated"), QString::number(columns));
        xml.writeAttribute(nsTable, QStringLiteral("default-cell-style-name"), QStringLiteral("ce1"));
        for (const QStringList &row : sheet.rows) {
            xml.writeStartElement(nsTable, QStringLiteral("table-row"));
            if (row.isEmpty())
                xml.writeEmptyElement(nsTable, QStringLiteral("table-cell"));
            for (const QString &text : row) {
                if (text.isEmpty())
                    xml.writeEmptyElement(nsTable, QStringLiteral("table-cell"));
                else
                    writeTextCell(xml, text);
            }
            xml.writeEndElement(); // row
        }
        if (sheet.rows.empty()) {
            xml.writeStartElement(nsTable, QStringLiteral("table-row"));
            xml.writeEmptyElement(nsTable, QStringLiteral("table-cell"));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // table
    }
    xml.writeEndElement(); // spreadsheet
    xml.writeEndElement(); // body
    xml.writeEndElement(); // document-content
    xml.writeEndDocument();
    return out;
}

namespace {

QString zipError(zip_error_t *ze)
{
    return QString::fromLocal8Bit(zip_error_strerror(ze));
}

// The document's zip container, built in memory: libzip writes no file of its own, so
// the one file on disk is ours, written and flushed as any file of a save.
bool zipDocument(const std::vector<OdsSheet> &sheets, QByteArray &out, QString *why)
{
    // The buffers must outlive zip_close, which is when libzip reads them.
    const QByteArray content = odsContentXml(sheets);
    const QByteArray manifest = manifestXml();
    const QByteArray meta = metaXml();

    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!buffer) {
        *why = zipError(&ze);
        zip_error_fini(&ze);
        return false;
    }
    zip_t *raw = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    if (!raw) {
        *why = zipError(&ze);
        zip_error_fini(&ze);
        zip_source_free(buffer);
        return false;
    }
    zip_error_fini(&ze);
    // The archive's bytes stay in `buffer` after zip_close, to be read out below.
    zip_source_keep(buffer);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keptBuffer(buffer, &zip_source_free);
    std::unique_ptr<zip_t, ZipCloser> za(raw);
    struct Entry {
        const char *name;
        const QByteArray *data;
        bool stored;
    };
    const Entry entries[] = {
        {"mimetype", &mimeType, true},
        {"content.xml", &content, false},
        {"meta.xml", &meta, false},
        {"META-INF/manifest.xml", &manifest, false},
    };
    for (const Entry &e : entries) {
        zip_source_t *src = zip_source_buffer(za.get(), e.data->constData(), zip_uint64_t(e.data->size()), 0);
        if (!src) {
            *why = QString::fromLocal8Bit(zip_strerror(za.get()));
            return false;
        }
        const zip_int64_t idx = zip_file_add(za.get(), e.name, src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            *why = QString::fromLocal8Bit(zip_strerror(za.get()));
            return false;
        }
        // The container's first entry must be stored, uncompressed and without extras.
        if (zip_set_file_compression(za.get(), zip_uint64_t(idx), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) < 0) {
            *why = QString::fromLocal8Bit(zip_strerror(za.get()));
            return false;
        }
        zip_file_extra_field_delete(za.get(), zip_uint64_t(idx), ZIP_EXTRA_FIELD_ALL, ZIP_FL_CENTRAL | ZIP_FL_LOCAL);
    }
    if (zip_close(za.get()) < 0) {
        *why = QString::fromLocal8Bit(zip_strerror(za.get()));
        return false;
    }
    za.release(); // closed: zip_close freed it

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) < 0) {
        *why = zipError(zip_source_error(buffer));
        return false;
    }
    out.resize(qsizetype(st.size));
    const zip_int64_t n = zip_source_read(buffer, out.data(), st.size);
    zip_source_close(buffer);
    if (n < 0 || zip_uint64_t(n) != st.size) {
        *why = zipError(zip_source_error(buffer));
        return false;
    }
    return true;
}

// The writer's temporary file for `target` beside it: a short name of its own
// (shortTemporaryName), which fits wherever the document's name fits.
const QString temporarySuffix = QStringLiteral(".tmp");

// The names earlier versions gave it: ".<name>.<12 hex digits>.tmp", at first with
// libzip's own ".XXXXXX" after that.
QRegularExpression legacyTemporaryNamePattern(const QString &documentFileName)
{
    return QRegularExpression(QStringLiteral("^\\.%1\\.[0-9a-f]{12}\\.tmp(\\.[A-Za-z0-9]{6})?$")
                                  .arg(QRegularExpression::escape(documentFileName)));
}

} // namespace

OdsWriteStatus writeOds(const QString &path, const std::vector<OdsSheet> &sheets, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return OdsWriteStatus::Failed;
    };
    if (sheets.empty())
        return fail(QStringLiteral("a spreadsheet needs at least one sheet"));
    if (QFileInfo::exists(path))
        return OdsWriteStatus::AlreadyExists;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));

    QByteArray bytes;
    QString why;
    if (!zipDocument(sheets, bytes, &why))
        return fail(why);

    // Written beside the document and flushed, then moved into place and the folder
    // flushed: after a kill or a power cut there is the whole document or none.
    const QString tempPath =
        folder + QLatin1Char('/') + shortTemporaryName(target.fileName(), newTemporaryTag(), temporarySuffix);
    if (!durable::writeFile(tempPath, bytes, -1, true, &why)) {
        durable::removeFile(tempPath, nullptr);
        return fail(why);
    }
    // The move never replaces: a document that appeared meanwhile is left alone.
    bool occupied = false;
    if (!durable::renameWithoutReplacing(tempPath, path, &occupied, &why)) {
        durable::removeFile(tempPath, nullptr);
        if (occupied)
            return OdsWriteStatus::AlreadyExists;
        return fail(QStringLiteral("the file cannot be moved into place: %1").arg(why));
    }
    if (!durable::syncFolder(folder, &why)) {
        // Nobody has seen the new document yet: it goes again rather than count as written
        // when the disk did not confirm its name.
        durable::removeFile(path, nullptr);
        return fail(why);
    }
    return OdsWriteStatus::Written;
}

int removeOdsWriterLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QRegularExpression legacy = legacyTemporaryNamePattern(target.fileName());
    // One listing of the folder (it holds every project's document) for both searches.
    const durable::FolderListings listings;
    int removed = 0;
    for (const durable::FolderEntry &entry : durable::folderEntries(folder))
        if (!entry.isFolder
            && (isShortTemporaryNameOf(entry.name, target.fileName(), temporarySuffix)
                || (entry.name.startsWith(QLatin1Char('.')) && legacy.match(entry.name).hasMatch()))
            && durable::removeFile(folder + QLatin1Char('/') + entry.name, nullptr))
            ++removed;
    // A save tries the document's name before it writes anything (fileSystemTakesName).
    return removed + removeNameTrialsOf(path);
}

OdsWriteStatus writeOdsWithHeader(const QString &path, const QStringList &header, int sheetCount, QString *error)
{
    std::vector<OdsSheet> sheets;
    for (int s = 0; s < std::max(1, sheetCount); ++s)
        sheets.push_back({QStringLiteral("Sheet%1").arg(s + 1), {header}});
    return writeOds(path, sheets, error);
}

// ---------------------------------------------------------------- reading

namespace {

using Status = OdsSheetRead::Status;

// One entry of a zip container, read as it inflates: the XML reader takes it a block at
// a time, so no more of the content is in memory than the reader is looking at. Never
// more than `maxBytes` come out; past them the device ends and says it was too large.
class ZipEntryDevice : public QIODevice
{
public:
    ZipEntryDevice(zip_file_t *file, std::int64_t maxBytes) : m_file(file), m_maxBytes(maxBytes)
    {
        // Unbuffered: the XML reader keeps its own buffer, and the end is where libzip says.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ZipEntryDevice() override
    {
        close();
        zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }

    // What went wrong, if anything: Ok, TooLarge or Damaged (with `detail`).
    Status status() const { return m_status; }
    QString detail() const { return m_detail; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_status != Status::Ok)
            return -1;
        if (m_ended || maxSize <= 0)
            return 0;
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (n < 0) {
            m_detail = QString::fromLocal8Bit(zip_file_strerror(m_file));
            m_status = Status::Damaged;
            return -1;
        }
        if (n == 0)
            m_ended = true;
        // The size in the directory can lie: the limit holds for what really comes out.
        m_total += n;
        if (m_total > m_maxBytes) {
            m_status = Status::TooLarge;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    bool atEnd() const override { return m_ended || m_status != Status::Ok; }

private:
    zip_file_t *m_file;
    const std::int64_t m_maxBytes;
    std::int64_t m_total = 0;
    bool m_ended = false;
    Status m_status = Status::Ok;
    QString m_detail;
};

// Opens one zip entry for reading; refuses an entry whose stated size passes `maxBytes`.
Status openZipEntry(const QString &path, const char *name, std::int64_t maxBytes,
                    std::unique_ptr<zip_t, ZipCloser> &archive, std::unique_ptr<ZipEntryDevice> &device,
                    QString &detail)
{
    int zerr = 0;
    archive.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr));
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, zerr);
        detail = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return Status::NotZip;
    }
    const zip_int64_t idx = zip_name_locate(archive.get(), name, 0);
    if (idx < 0)
        return Status::NoContent;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), zip_uint64_t(idx), 0, &st) != 0) {
        detail = QString::fromLocal8Bit(zip_strerror(archive.get()));
        return Status::Damaged;
    }
    // The format stores its parts plain or deflated. Any other method is no document a
    // spreadsheet program wrote, and it is refused before a byte of it is decoded: bzip2
    // packs the largest content taken (64 MB of markup, seconds of reading) into 4 KB,
    // where deflate needs 64 KB.
    if (!(st.valid & ZIP_STAT_COMP_METHOD) || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)) {
        detail = QStringLiteral("%1 compressed with method %2").arg(QString::fromLatin1(name)).arg(st.comp_method);
        return Status::Damaged;
    }
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(maxBytes))
        return Status::TooLarge;
    zip_file_t *f = zip_fopen_index(archive.get(), zip_uint64_t(idx), 0);
    if (!f) {
        detail = QString::fromLocal8Bit(zip_strerror(archive.get()));
        return Status::Damaged;
    }
    device = std::make_unique<ZipEntryDevice>(f, maxBytes);
    return Status::Ok;
}

// The content on its way from its source to the XML reader. Every byte is looked at once,
// and the bytes stop, the content counting as damaged, at the first markup that no
// spreadsheet program writes and that would cost the reader far more than its size (see
// OdsReadLimits): a long start or end tag, too many attributes on one element, too many of
// them sharing a local name, too many namespace declarations in force, a long namespace
// name, a long comment, instruction or run of attribute values, a document type
// declaration (its entities expand a few bytes into megabytes of text) and an encoding in
// which markup could pass unseen here (anything but UTF-8 and the one-byte encodings that
// keep ASCII where it is). The XML reader gets no byte past the point of refusal.
//
// A long text, and a long value that a cell carries in an attribute (as some writers do
// besides its paragraph), is no damage: a cell keeps only its first maxCellCharacters
// characters. The XML reader gets the first maxCellCharacters + 1 characters of such a
// run, one more than a cell keeps so that the cell is seen to be cut, and the rest is
// dropped here without the reader ever holding it. The cut falls between two characters,
// never inside a UTF-8 sequence or a character or entity reference, and the markup around
// it stays as it was.
class MarkupGuard : public QIODevice
{
public:
    MarkupGuard(QIODevice *source, const OdsReadLimits &limits)
        : m_source(source), m_limits(limits), m_runLimit(std::int64_t(limits.maxCellCharacters) + 1),
          m_name(std::size_t(std::max(1, limits.maxTagMarkupBytes)))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_failed || m_source->atEnd(); }

    bool failed() const { return m_failed; }
    QString detail() const { return m_detail; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failed)
            return -1;
        // The XML reader takes a read of nothing for the end of the content: a block whose
        // every byte is dropped is followed by the next one at once.
        for (;;) {
            const qint64 n = m_source->read(data, maxSize);
            if (n <= 0)
                return n;
            const qint64 kept = scan(reinterpret_cast<unsigned char *>(data), n);
            if (kept != 0)
                return kept;
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State : std::uint8_t {
        Text,           // between tags
        Open,           // after '<'
        Bang,           // after "<!"
        BangDash,       // after "<!-"
        Comment,        // up to "-->"
        Cdata,          // up to "]]>"
        Instruction,    // up to "?>"
        StartTag,       // up to '>', outside quotes
        AttributeValue, // inside quotes
        EndTag,         // up to '>'
    };
    // What the attribute value being read is.
    enum class Value : std::uint8_t {
        Other,
        Declaration, // a namespace's name
        CellValue,   // a cell's value, cut as a text is
    };

    bool fail(const QString &detail)
    {
        m_failed = true;
        m_detail = detail;
        return false;
    }

    // Counted for every byte, so kept inline; the refusal is out of the way.
    [[gnu::always_inline]] bool tokenByte() { return ++m_tokenBytes <= m_limits.maxTokenBytes || tokenTooLong(); }
    [[gnu::always_inline]] bool markupByte() { return ++m_markupBytes <= m_limits.maxTagMarkupBytes || tagTooLong(); }
    [[gnu::noinline]] bool tokenTooLong()
    {
        return fail(QStringLiteral("an XML token of more than %1 bytes").arg(m_limits.maxTokenBytes));
    }
    [[gnu::noinline]] bool tagTooLong()
    {
        return fail(QStringLiteral("a tag of more than %1 bytes").arg(m_limits.maxTagMarkupBytes));
    }

    // UTF-16 and UTF-32 content shows in its first four bytes, by a byte order mark or by
    // a zero byte, which UTF-8 text never has there.
    bool firstBytes(unsigned char c)
    {
        if (c == 0 || (m_offset == 1 && (c == 0xFE || c == 0xFF)))
            return fail(QStringLiteral("content not in UTF-8"));
        return true;
    }

    // Whether the instruction that opens the document is the XML declaration.
    bool isXmlDeclaration() const
    {
        return m_declaration.size() >= 4 && m_declaration.startsWith("xml") && std::isspace(m_declaration.at(3));
    }

    // The encoding that the XML declaration names, when it has one.
    bool declaredEncodingScannable()
    {
        if (!isXmlDeclaration())
            return true; // another processing instruction
        static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(m_declaration));
        if (!match.hasMatch())
            return true; // UTF-8
        const QString name = match.captured(1).toLower();
        const bool utf8 = name == u"utf-8" || name == u"utf8";
        const bool scannable = utf8 || name == u"us-ascii" || name == u"ascii" || name.startsWith(u"iso-8859-")
                               || name.startsWith(u"iso8859-") || name == u"latin1" || name.startsWith(u"windows-125");
        m_oneByteEncoding = !utf8;
        return scannable || fail(QStringLiteral("content in the encoding %1").arg(match.captured(1).left(40)));
    }

    // A run that a cell may take as its text begins: a text between tags, or a cell's value.
    void runBegins()
    {
        m_runCharacters = 0;
        m_dropping = false;
        m_inReference = false;
        m_afterCarriageReturn = false;
    }

    void textBegins()
    {
        m_state = State::Text;
        m_tokenBytes = 0;
        runBegins();
    }

    // One byte of such a run. Its characters are counted so that they are never more than
    // the characters the XML reader makes of them: a reference counts once, a UTF-8
    // sequence once (a one-byte encoding has no sequences), a line end of a carriage
    // return and a line feed once. Kept up to the run's limit, dropped after it: the
    // first byte dropped begins a character, so the run is cut between two of them.
    [[gnu::always_inline]] bool runByte(unsigned char c, bool &keep)
    {
        if (m_dropping) {
            keep = false;
            return true;
        }
        if (m_inReference) {
            m_inReference = c != ';';
        } else {
            const bool lineEndGoesOn = c == '\n' && m_afterCarriageReturn;
            m_afterCarriageReturn = c == '\r';
            if (!lineEndGoesOn && (m_oneByteEncoding || (c & 0xC0) != 0x80)) {
                if (m_runCharacters >= m_runLimit) {
                    m_dropping = true;
                    keep = false;
                    return true;
                }
                ++m_runCharacters;
                m_inReference = c == '&';
            }
        }
        return tokenByte(); // what the reader gets of a run stays bounded in bytes too
    }

    void startTagBegins()
    {
        m_state = State::StartTag;
        m_markupBytes = 1; // '<'
        m_tokenBytes = 0;  // the attribute values
        m_attributes = 0;
        m_declarations = 0;
        m_nameLength = 0;
        m_localNameStart = 0;
        m_inWord = false;
        m_slash = false;
        for (const std::size_t i : m_usedNameSlots)
            m_nameSlots[i].count = 0;
        m_usedNameSlots.clear();
        m_tagLocalNameBytes.clear();
        m_value = Value::Other;
    }

    bool startTagEnds()
    {
        // A declaration is in force inside its element: until its end tag, or at once
        // out of force again on an empty element.
        if (m_declarations > 0) {
            if (m_inForce + m_declarations > m_limits.maxNamespaceDeclarations)
                return fail(QStringLiteral("more than %1 namespace declarations in force")
                                .arg(m_limits.maxNamespaceDeclarations));
            if (!m_slash) {
                m_declarationsByDepth.push_back({m_depth, m_declarations});
                m_inForce += m_declarations;
            }
        }
        if (!m_slash)
            ++m_depth;
        textBegins();
        return true;
    }

    void endTagEnds()
    {
        if (m_depth > 0)
            --m_depth;
        if (!m_declarationsByDepth.empty() && m_declarationsByDepth.back().first == m_depth) {
            m_inForce -= m_declarationsByDepth.back().second;
            m_declarationsByDepth.pop_back();
        }
        textBegins();
    }

    // The part of the name just read after its prefix.
    std::string_view localName() const
    {
        return {m_name.data() + m_localNameStart, m_nameLength - m_localNameStart};
    }

    bool localNameIs(std::string_view name) const { return localName() == name; }

    // The value attributes of a cell: what a cell without paragraphs shows, and what some
    // writers put beside the paragraphs of every string cell.
    bool localNameIsCellValue() const
    {
        return localNameIs("value") || localNameIs("string-value") || localNameIs("date-value")
               || localNameIs("time-value") || localNameIs("boolean-value");
    }

    // Counts the attribute just named among the element's attributes of its local name.
    // The XML reader compares every two of these by their namespaces' names, in full.
    // The names of one start tag are kept in a small hash table (an element has at most
    // maxAttributes of them), so counting costs the same however many came before.
    bool localNameCounted()
    {
        const std::string_view name = localName();
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (const char ch : name)
            hash = (hash ^ std::uint8_t(ch)) * 1099511628211ull;
        if (m_nameSlots.empty())
            m_nameSlots.resize(std::bit_ceil(std::size_t(std::max(1, m_limits.maxAttributes)) * 2));
        const std::size_t mask = m_nameSlots.size() - 1;
        for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
            NameSlot &slot = m_nameSlots[i];
            if (slot.count == 0) { // a name not seen before on this element
                slot = {hash, m_tagLocalNameBytes.size(), name.size(), 1};
                m_tagLocalNameBytes += name;
                m_usedNameSlots.push_back(i);
                return true;
            }
            if (slot.hash == hash && std::string_view(m_tagLocalNameBytes).substr(slot.offset, slot.length) == name) {
                if (++slot.count > m_limits.maxAttributesSharingALocalName)
                    return fail(QStringLiteral("an element with more than %1 attributes named %2")
                                    .arg(m_limits.maxAttributesSharingALocalName)
                                    .arg(QString::fromUtf8(name.data(), qsizetype(std::min<std::size_t>(name.size(), 40)))));
                return true;
            }
        }
    }

    // The name just read, when an '=' follows it: an attribute, or a namespace declaration.
    bool attributeNamed()
    {
        m_inWord = false;
        const std::string_view name(m_name.data(), m_nameLength);
        const bool declaration = name == "xmlns" || (name.size() > 6 && name.starts_with("xmlns:"));
        m_value = declaration ? Value::Declaration : localNameIsCellValue() ? Value::CellValue : Value::Other;
        const bool counted = declaration || localNameCounted();
        m_nameLength = m_localNameStart = 0; // an '=' with no name before it names nothing
        if (!counted)
            return false;
        if (declaration) {
            ++m_declarations;
            return m_declarations <= m_limits.maxNamespaceDeclarations
                   || fail(QStringLiteral("more than %1 namespace declarations in force")
                               .arg(m_limits.maxNamespaceDeclarations));
        }
        return ++m_attributes <= m_limits.maxAttributes
               || fail(QStringLiteral("an element with more than %1 attributes").arg(m_limits.maxAttributes));
    }

    [[gnu::always_inline]] bool startTagByte(unsigned char c)
    {
        if (!markupByte())
            return false;
        if (c == '>')
            return startTagEnds();
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_inWord = false;
            m_state = State::AttributeValue;
            m_valueBytes = 0;
            runBegins();
        } else if (c == '=') {
            if (!attributeNamed())
                return false;
            m_slash = false;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            m_inWord = false;
        } else if (c == '/') {
            m_inWord = false;
            m_slash = true;
        } else {
            if (!m_inWord) {
                m_inWord = true;
                m_nameLength = m_localNameStart = 0;
            }
            if (m_nameLength < m_name.size()) { // always: the tag's markup is no longer
                m_name[m_nameLength++] = char(c);
                if (c == ':')
                    m_localNameStart = m_nameLength;
            }
            m_slash = false;
        }
        return true;
    }

    bool attributeValueByte(unsigned char c, bool &keep)
    {
        if (c == m_quote) {
            m_state = State::StartTag;
            m_slash = false;
            m_value = Value::Other;
            return markupByte();
        }
        switch (m_value) {
        case Value::CellValue:
            return runByte(c, keep);
        case Value::Declaration:
            if (++m_valueBytes > m_limits.maxNamespaceUriBytes)
                return fail(QStringLiteral("a namespace name of more than %1 bytes").arg(m_limits.maxNamespaceUriBytes));
            break;
        case Value::Other:
            break;
        }
        return tokenByte();
    }

    // Looks at one byte; `keep` is cleared when the XML reader is not to get it.
    [[gnu::always_inline]] bool byte(unsigned char c, bool &keep)
    {
        switch (m_state) {
        case State::Text:
            if (c == '<') {
                m_state = State::Open;
                return true;
            }
            return runByte(c, keep);
        case State::Open:
            m_tokenBytes = 0;
            if (c == '/') {
                m_state = State::EndTag;
                m_markupBytes = 2;
            } else if (c == '?') {
                m_state = State::Instruction;
                // The XML declaration opens the document (after a byte order mark).
                m_readingDeclaration = m_offset <= 5;
                m_declaration.clear();
                m_question = false;
            } else if (c == '!') {
                m_state = State::Bang;
            } else {
                startTagBegins();
                return startTagByte(c); // the byte begins the element's name
            }
            return true;
        case State::Bang:
            if (c == '-') {
                m_state = State::BangDash;
            } else if (c == '[') {
                m_state = State::Cdata;
                m_closers = 0;
            } else {
                return fail(QStringLiteral("a document type declaration"));
            }
            return true;
        case State::BangDash:
            m_state = State::Comment;
            m_closers = 0;
            return true;
        case State::Comment:
        case State::Cdata: {
            const unsigned char closer = m_state == State::Comment ? '-' : ']';
            if (c == '>' && m_closers >= 2) {
                textBegins();
                return true;
            }
            m_closers = c == closer ? m_closers + 1 : 0;
            return tokenByte();
        }
        case State::Instruction:
            if (c == '>' && m_question) {
                if (m_readingDeclaration && !declaredEncodingScannable())
                    return false;
                m_readingDeclaration = false;
                textBegins();
                return true;
            }
            m_question = c == '?';
            if (m_readingDeclaration) {
                if (m_declaration.size() >= 256) {
                    if (isXmlDeclaration())
                        return fail(QStringLiteral("an XML declaration of more than 256 bytes"));
                    m_readingDeclaration = false; // another instruction
                }
                m_declaration += char(c);
            }
            return tokenByte();
        case State::StartTag:
            return startTagByte(c);
        case State::AttributeValue:
            return attributeValueByte(c, keep);
        case State::EndTag:
            if (c == '>') {
                endTagEnds();
                return true;
            }
            return markupByte();
        }
        return true;
    }

    // Looks at `n` bytes and moves those that the XML reader gets to the front. Returns
    // how many there are, or -1 at the first refused markup.
    qint64 scan(unsigned char *data, qint64 n)
    {
        qint64 kept = 0;
        for (qint64 i = 0; i < n; ++i) {
            const unsigned char c = data[i];
            if (++m_offset <= 4 && !firstBytes(c))
                return -1;
            bool keep = true;
            if (!byte(c, keep))
                return -1;
            if (keep)
                data[kept++] = c;
        }
        return kept;
    }

    struct NameSlot {
        std::uint64_t hash = 0;
        std::size_t offset = 0; // in m_tagLocalNameBytes
        std::size_t length = 0;
        int count = 0;          // attributes of the name; 0: the slot is free
    };

    QIODevice *m_source;
    const OdsReadLimits &m_limits;
    const std::int64_t m_runLimit; // characters of a run that the XML reader gets
    bool m_failed = false;
    QString m_detail;

    State m_state = State::Text;
    std::int64_t m_offset = 0;      // bytes looked at
    std::int64_t m_tokenBytes = 0;  // of the token being read (of a run: what the reader gets)
    int m_markupBytes = 0;          // of the tag being read
    int m_attributes = 0;           // of the start tag being read
    int m_declarations = 0;         // of the start tag being read
    bool m_inWord = false;          // a name is being read in a start tag
    bool m_slash = false;           // the last byte of markup was '/': an empty element
    std::vector<char> m_name;       // the name being read in a start tag
    std::size_t m_nameLength = 0;
    std::size_t m_localNameStart = 0; // after its ':'
    std::vector<NameSlot> m_nameSlots;      // the local names of the start tag being read
    std::vector<std::size_t> m_usedNameSlots;
    std::string m_tagLocalNameBytes;
    Value m_value = Value::Other;   // of the attribute value being read
    int m_valueBytes = 0;           // of the attribute value being read
    unsigned char m_quote = 0;
    int m_closers = 0;              // '-' or ']' just before, towards "-->" or "]]>"
    bool m_question = false;        // '?' just before, towards "?>"
    bool m_readingDeclaration = false;
    QByteArray m_declaration;       // the XML declaration's text so far
    bool m_oneByteEncoding = false; // declared: every byte is a character
    std::int64_t m_runCharacters = 0; // of the run being read, as counted
    bool m_dropping = false;        // the rest of the run goes
    bool m_inReference = false;     // between '&' and ';' in a run
    bool m_afterCarriageReturn = false;
    int m_depth = 0;                // elements open
    int m_inForce = 0;              // namespace declarations in force
    std::vector<std::pair<int, int>> m_declarationsByDepth; // (depth, declarations) of open elements
};

// Repeat counts come from the file and may be anything up to 2^63 - 1: every sum of them
// saturates instead of wrapping round to a negative column or record count.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::int64_t countAttribute(const QXmlStreamAttributes &attrs, const QString &ns, const QString &name)
{
    const QStringView v = attrs.value(ns, name);
    if (v.isEmpty())
        return 1;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok && n >= 1 ? n : 1;
}

class SheetParser
{
public:
    SheetParser(QIODevice *xml, int sheetIndex, int columns, const OdsReadLimits &limits, OdsSheetRead &result)
        : m_xml(xml), m_sheetIndex(sheetIndex), m_columns(std::max(1, columns)),
          m_recordCapacity(odsRecordCapacity(columns, limits)), m_limits(limits), m_result(result)
    {
        // Expanded spaces may not grow the text beyond what the content's size allows.
        m_textBudget = limits.maxContentBytes;
    }

    Status run()
    {
        bool inSpreadsheet = false;
        bool sawSpreadsheet = false;
        while (next()) {
            if (m_xml.isStartElement()) {
                if (m_xml.namespaceUri() == nsOffice && m_xml.name() == u"spreadsheet") {
                    inSpreadsheet = sawSpreadsheet = true;
                } else if (inSpreadsheet && m_xml.namespaceUri() == nsTable && m_xml.name() == u"table") {
                    const int index = int(m_result.sheetNames.size());
                    if (index >= m_limits.maxSheets) {
                        fail(Status::Damaged, QStringLiteral("more than %1 sheets").arg(m_limits.maxSheets));
                        break;
                    }
                    // The name is measured before it is copied anywhere.
                    const QStringView name = m_xml.attributes().value(nsTable, QStringLiteral("name"));
                    if (name.size() > m_limits.maxSheetNameCharacters) {
                        fail(Status::Damaged, QStringLiteral("a sheet name of %1 characters").arg(name.size()));
                        break;
                    }
                    m_result.sheetNames.append(name.toString());
                    if (index == m_sheetIndex)
                        readTable();
                    else
                        skipElement();
                }
            } else if (m_xml.isEndElement()) {
                if (m_xml.namespaceUri() == nsOffice && m_xml.name() == u"spreadsheet")
                    inSpreadsheet = false;
            }
        }
        if (m_failed)
            return m_failStatus;
        if (m_xml.hasError()) {
            m_result.detail = m_xml.errorString();
            return Status::Damaged;
        }
        if (!sawSpreadsheet)
            return Status::NotSpreadsheet;
        if (m_sheetIndex < 0 || m_sheetIndex >= m_result.sheetNames.size())
            return Status::NoSuchSheet;
        return Status::Ok;
    }

private:
    // Reads the next token, keeping count of how deep the elements nest. False at the end
    // of the document, on an XML error, and once the read has failed.
    bool next()
    {
        if (m_failed || m_xml.atEnd())
            return false;
        m_xml.readNext();
        if (m_xml.isStartElement()) {
            if (++m_depth > m_limits.maxElementDepth) {
                fail(Status::Damaged, QStringLiteral("elements nested more than %1 deep").arg(m_limits.maxElementDepth));
                return false;
            }
        } else if (m_xml.isEndElement()) {
            --m_depth;
        }
        return !m_xml.hasError();
    }

    void fail(Status status, const QString &detail = {})
    {
        if (!m_failed) {
            m_failed = true;
            m_failStatus = status;
            m_result.detail = detail;
        }
    }

    // Skips the current element, counting the cells inside against the limit.
    void skipElement()
    {
        int depth = 1;
        while (depth > 0 && next()) {
            if (m_xml.isStartElement()) {
                ++depth;
                if (m_xml.namespaceUri() == nsTable && (m_xml.name() == u"table-cell" || m_xml.name() == u"covered-table-cell"))
                    countCell();
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
    }

    void countCell()
    {
        if (++m_cellElements > m_limits.maxCellElements)
            fail(Status::TooLarge, QStringLiteral("more than %1 cells").arg(m_limits.maxCellElements));
    }

    void readTable()
    {
        int depth = 1;
        while (depth > 0 && next()) {
            if (m_xml.isStartElement()) {
                const bool tableNs = m_xml.namespaceUri() == nsTable;
                const auto name = m_xml.name();
                if (tableNs && name == u"table-row") {
                    if (m_done)
                        skipElement();
                    else
                        readRow();
                } else if (tableNs && (name == u"table-row-group" || name == u"table-header-rows" || name == u"table-rows")) {
                    ++depth; // rows can sit inside these groups
                } else {
                    skipElement();
                }
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
    }

    // Whether a row read now can still be kept (as the header or as a record).
    bool keepsRows() const
    {
        return !m_headerSeen || std::int64_t(m_result.records.size()) < m_recordCapacity;
    }

    void readRow()
    {
        const std::int64_t repeat = countAttribute(m_xml.attributes(), nsTable, QStringLiteral("number-rows-repeated"));
        // A row that is only counted needs its column A alone: whether the records go on.
        m_keepingRow = keepsRows();
        const int width = m_keepingRow ? m_columns : 1;
        QStringList cells(width);
        std::int64_t column = 0;
        while (next()) {
            if (m_xml.isEndElement())
                break; // end of the row
            if (!m_xml.isStartElement())
                continue;
            const bool isCell = m_xml.namespaceUri() == nsTable
                                && (m_xml.name() == u"table-cell" || m_xml.name() == u"covered-table-cell");
            if (!isCell) {
                skipElement();
                continue;
            }
            countCell();
            const std::int64_t span = countAttribute(m_xml.attributes(), nsTable, QStringLiteral("number-columns-repeated"));
            if (column >= width) {
                skipElement();
            } else {
                const QString text = readCellText();
                const std::int64_t last = std::min<std::int64_t>(width, saturatingAdd(column, span));
                for (std::int64_t c = column; c < last; ++c)
                    cells[int(c)] = text;
            }
            column = std::min<std::int64_t>(saturatingAdd(column, span), std::numeric_limits<std::int32_t>::max());
        }
        if (!m_failed)
            takeRows(cells, repeat);
    }

    void takeRows(const QStringList &cells, std::int64_t repeat)
    {
        const bool emptyA = cells.at(0).isEmpty();
        if (!m_headerSeen) {
            m_headerSeen = true;
            m_result.header = cells;
            if (emptyA) { // an empty A1 means a sheet without records
                m_done = true;
                return;
            }
            m_result.headerPresent = true;
            --repeat;
        }
        if (repeat <= 0)
            return;
        if (emptyA) {
            m_done = true;
            return;
        }
        const std::int64_t room = std::max<std::int64_t>(0, m_recordCapacity - std::int64_t(m_result.records.size()));
        for (std::int64_t i = 0, n = std::min(room, repeat); i < n; ++i)
            m_result.records.push_back(cells);
        m_result.recordsInSheet = saturatingAdd(m_result.recordsInSheet, repeat);
    }

    // The cell's text as the spreadsheet shows it: its paragraphs joined by line breaks.
    // A cell written without paragraphs falls back to its stored value. The text stops
    // at maxCellCharacters; what lies beyond is read past, not kept.
    QString readCellText()
    {
        const QXmlStreamAttributes attrs = m_xml.attributes();
        QString text;
        m_cellCut = false;
        bool sawParagraph = false;
        int depth = 1;
        while (depth > 0 && next()) {
            if (m_xml.isStartElement()) {
                if (m_xml.namespaceUri() == nsText && (m_xml.name() == u"p" || m_xml.name() == u"h")) {
                    if (sawParagraph)
                        append(text, u"\n");
                    sawParagraph = true;
                    readParagraph(text);
                } else {
                    skipElement(); // annotations, drawings, nested tables
                }
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
        if (!sawParagraph)
            append(text, storedValue(attrs));
        if (m_cellCut && m_keepingRow) // a row only counted loads no cell, cut or not
            m_result.cellsCut = true;
        return text;
    }

    // The room left in a cell's text: none once it was cut.
    qsizetype roomLeft(const QString &text) const
    {
        return m_cellCut ? 0 : std::max<qsizetype>(0, m_limits.maxCellCharacters - text.size());
    }

    // Appends to a cell's text what room is left in it. The cut falls between two
    // characters: a character written as two UTF-16 units (an emoji) whose second unit
    // finds no room goes whole, and the cell keeps one unit less than it could.
    void append(QString &text, QStringView piece)
    {
        const qsizetype room = roomLeft(text);
        if (piece.size() <= room) {
            text += piece;
            return;
        }
        m_cellCut = true;
        text += piece.first(room);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }

    void readParagraph(QString &text)
    {
        int depth = 1;
        while (depth > 0 && next()) {
            if (m_xml.isCharacters()) {
                append(text, m_xml.text());
            } else if (m_xml.isStartElement()) {
                const bool textNs = m_xml.namespaceUri() == nsText;
                const auto name = m_xml.name();
                if (textNs && name == u"s") {
                    // A run of spaces expands only into the room left in the cell.
                    const std::int64_t n = countAttribute(m_xml.attributes(), nsText, QStringLiteral("c"));
                    const qsizetype room = roomLeft(text);
                    if (n > room)
                        m_cellCut = true;
                    const qsizetype spaces = qsizetype(std::min<std::int64_t>(n, room));
                    m_textBudget -= spaces;
                    if (m_textBudget < 0) {
                        fail(Status::TooLarge, QStringLiteral("too much text"));
                        return;
                    }
                    text += QString(spaces, u' ');
                    skipElement();
                } else if (textNs && name == u"tab") {
                    append(text, u"\t");
                    skipElement();
                } else if (textNs && name == u"line-break") {
                    append(text, u"\n");
                    skipElement();
                } else if (textNs && (name == u"note" || name == u"bookmark" || name == u"bookmark-start")) {
                    skipElement();
                } else if (m_xml.namespaceUri() == nsOffice && name == u"annotation") {
                    skipElement();
                } else {
                    ++depth; // spans, links, fields: their text counts
                }
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
    }

    static QString storedValue(const QXmlStreamAttributes &attrs)
    {
        const QStringView type = attrs.value(nsOffice, QStringLiteral("value-type"));
        if (type.isEmpty())
            return {};
        if (type == u"string")
            return attrs.value(nsOffice, QStringLiteral("string-value")).toString();
        if (type == u"date")
            return attrs.value(nsOffice, QStringLiteral("date-value")).toString();
        if (type == u"time")
            return attrs.value(nsOffice, QStringLiteral("time-value")).toString();
        if (type == u"boolean")
            return attrs.value(nsOffice, QStringLiteral("boolean-value")).toString().toUpper();
        return attrs.value(nsOffice, QStringLiteral("value")).toString();
    }

    QXmlStreamReader m_xml;
    const int m_sheetIndex;
    const int m_columns;
    const std::int64_t m_recordCapacity;
    const OdsReadLimits &m_limits;
    OdsSheetRead &m_result;
    int m_depth = 0;
    std::int64_t m_cellElements = 0;
    std::int64_t m_textBudget = 0;
    bool m_headerSeen = false;
    bool m_cellCut = false;
    bool m_keepingRow = true;
    bool m_done = false;
    bool m_failed = false;
    Status m_failStatus = Status::Damaged;
};

} // namespace

namespace {

// Reads the content from `content`; `entry`, when given, is the zip entry behind it, whose
// own failures (too large, damaged) come before what the XML reader made of them.
OdsSheetRead parseContent(QIODevice *content, ZipEntryDevice *entry, int sheetIndex, int columns,
                          const OdsReadLimits &limits, OdsSheetRead result)
{
    MarkupGuard guard(content, limits);
    SheetParser parser(&guard, sheetIndex, columns, limits, result);
    result.status = parser.run();
    // The XML reader saw the content end where the guard stopped it.
    if (guard.failed()) {
        result.status = Status::Damaged;
        result.detail = guard.detail();
    }
    // A document read whole has been read to its end (the XML reader looks past the last
    // element): a wrong checksum, found only there, or a content beyond the limit counts.
    if (entry && entry->status() != Status::Ok) {
        result.status = entry->status();
        result.detail = entry->detail();
    }
    if (result.status != Status::Ok) {
        result.records.clear();
        result.recordsInSheet = 0;
        result.headerPresent = false;
        result.header.clear();
        result.cellsCut = false;
    }
    return result;
}

} // namespace

int odsRecordCapacity(int columns, const OdsReadLimits &limits)
{
    const std::int64_t fit = limits.maxRecordCells / std::max(1, columns);
    return int(std::clamp<std::int64_t>(fit, 0, std::max(0, limits.maxRecords)));
}

OdsSheetRead readOdsSheet(const QString &path, int sheetIndex, int columns, const OdsReadLimits &limits)
{
    OdsSheetRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = Status::Missing;
        return result;
    }
    if (!info.isFile()) {
        result.status = Status::NotZip;
        return result;
    }
    std::unique_ptr<zip_t, ZipCloser> archive;
    std::unique_ptr<ZipEntryDevice> content; // goes before the archive it reads from
    result.status = openZipEntry(path, "content.xml", limits.maxContentBytes, archive, content, result.detail);
    if (result.status != Status::Ok)
        return result;
    return parseContent(content.get(), content.get(), sheetIndex, columns, limits, std::move(result));
}

OdsSheetRead readOdsSheetContent(const QByteArray &contentXml, int sheetIndex, int columns, const OdsReadLimits &limits)
{
    OdsSheetRead result;
    if (contentXml.size() > limits.maxContentBytes) {
        result.status = Status::TooLarge;
        return result;
    }
    QBuffer buffer;
    buffer.setData(contentXml);
    buffer.open(QIODevice::ReadOnly);
    return parseContent(&buffer, nullptr, sheetIndex, columns, limits, std::move(result));
}
