#include "storage/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Injection {
    bool armed = false;
    bool fired = false;
    FileCallFailure failure;
    std::array<int, 6> calls{};
};
Injection injection;
QMap<QString, int> nameLimitsForTesting;
QMap<QString, std::function<int(const QString &)>> nameRulesForTesting;
QStringList caseFoldingDisksForTesting;

QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The error a test's name rule gives a new name at `path` (0: none refuses it).
int refusedByNameRule(const QString &path)
{
    if (nameRulesForTesting.isEmpty())
        return 0;
    const QFileInfo info(path);
    const QString folder = cleanFolder(info.absolutePath());
    for (auto rule = nameRulesForTesting.constBegin(); rule != nameRulesForTesting.constEnd(); ++rule)
        if (folder == rule.key() || folder.startsWith(rule.key() + QLatin1Char('/')))
            if (const int error = rule.value()(info.fileName()))
                return error;
    return 0;
}

// True when a test's name rule refuses a new name at `path`; errno is then set as the
// file system would set it.
bool nameRuleRefuses(const QString &path)
{
    const int error = refusedByNameRule(path);
    if (error)
        errno = error;
    return error != 0;
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool equalButForAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
            return false;
    return true;
}

QString withAsciiCaseSwapped(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u - u'A' + u'a'));
        else if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - u'a' + u'A'));
    }
    return out;
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the file system of `folder` is seen to fold case: an entry it lists is
// reached by its name with the ASCII case swapped, while that name is listed by none.
bool foldsCase(const QString &folder)
{
    const QList<durable::FolderEntry> entries = durable::folderEntries(folder);
    for (const durable::FolderEntry &entry : entries) {
        const QString swapped = withAsciiCaseSwapped(entry.name);
        if (swapped == entry.name)
            continue;
        // Both spellings listed: only a file system that tells case apart holds them.
        if (std::any_of(entries.begin(), entries.end(), [&](const durable::FolderEntry &e) { return e.name == swapped; }))
            return false;
        struct stat listed, reached;
        if (::lstat(durable::systemPath(folder + QLatin1Char('/') + entry.name).constData(), &listed) != 0)
            continue;
        return ::lstat(durable::systemPath(folder + QLatin1Char('/') + swapped).constData(), &reached) == 0
               && sameEntry(listed, reached);
    }
    return false;
}

// True when the test hook makes this call fail; errno is then set as the call would set it.
bool injectedFailure(FileCall call)
{
    if (!injection.armed)
        return false;
    int &count = injection.calls[std::size_t(call)];
    if (call != injection.failure.call || count++ != injection.failure.occurrence)
        return false;
    injection.armed = false;
    injection.fired = true;
    errno = injection.failure.error;
    return true;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool failed(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

// On a test's case-folding disk: the entry that `name` reaches in `folder`, as such a disk
// finds it (the disk's own listing of the folder), or `name` when it reaches none.
QString entryReachedOnCaseFoldingDisk(const QString &folder, const QString &name)
{
    struct stat st;
    if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &st) == 0)
        return name;
    QString reached = name;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QString listed = QFile::decodeName(entry->d_name);
            if (equalButForAsciiCase(listed, name)) {
                reached = listed;
                break;
            }
        }
        ::closedir(dir);
    }
    return reached;
}

// `path` as a test's case-folding disk reaches it, folder by folder below the disk's root.
QString pathOnCaseFoldingDisk(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &root : caseFoldingDisksForTesting) {
        if (clean != root && !clean.startsWith(root + QLatin1Char('/')))
            continue;
        QString reached = root;
        for (const QString &name : clean.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            reached += QLatin1Char('/') + entryReachedOnCaseFoldingDisk(reached, name);
        return reached;
    }
    return path;
}

// ---- one listing of each folder ----------------------------------------------------------

struct Listings {
    int open = 0; // FolderListings alive
    QHash<QString, QList<durable::FolderEntry>> byFolder;
};
thread_local Listings listings;

QString listingKey(const QString &folder)
{
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : cleanFolder(folder);
}

QList<durable::FolderEntry> readFolder(const QString &folder)
{
    QList<durable::FolderEntry> entries;
    DIR *dir = ::opendir(durable::systemPath(folder).constData());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems do not say in the listing.
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        entries.append({QFile::decodeName(entry->d_name), type == DT_DIR, type == DT_REG});
    }
    ::closedir(dir);
    return entries;
}

// The entries of `folder`: those of the open FolderListings' listing unless `fresh`, and
// then kept there. `*listedNow`: the folder was listed for this call.
QList<durable::FolderEntry> entriesOf(const QString &folder, bool fresh, bool *listedNow)
{
    *listedNow = true;
    if (listings.open == 0)
        return readFolder(folder);
    const QString key = listingKey(folder);
    if (!fresh) {
        const auto kept = listings.byFolder.constFind(key);
        if (kept != listings.byFolder.constEnd()) {
            *listedNow = false;
            return *kept;
        }
    }
    return listings.byFolder[key] = readFolder(folder);
}

// A name was made, renamed or removed at `path`: its folder's listing is no longer kept.
void forgetListingOf(const QString &path)
{
    if (listings.open > 0 && !listings.byFolder.isEmpty())
        listings.byFolder.remove(listingKey(QFileInfo(path).path()));
}

} // namespace

void failFileCallForTesting(const FileCallFailure &failure)
{
    injection = Injection{};
    injection.armed = true;
    injection.failure = failure;
}

void setNameRuleForTesting(const QString &folder, std::function<int(const QString &fileName)> rule)
{
    if (rule)
        nameRulesForTesting.insert(cleanFolder(folder), std::move(rule));
    else
        nameRulesForTesting.remove(cleanFolder(folder));
}

void setNameLimitForTesting(const QString &folder, int bytes)
{
    const QString key = cleanFolder(folder);
    if (bytes < 0)
        nameLimitsForTesting.remove(key);
    else
        nameLimitsForTesting.insert(key, bytes);
}

void emulateCaseFoldingDiskForTesting(const QString &folder, bool folds)
{
    caseFoldingDisksForTesting.removeAll(cleanFolder(folder));
    if (folds)
        caseFoldingDisksForTesting << cleanFolder(folder);
}

void stopFailingFileCallsForTesting()
{
    injection = Injection{};
}

bool fileCallFailedForTesting()
{
    return injection.fired;
}

namespace durable {

QByteArray systemPath(const QString &path)
{
    if (caseFoldingDisksForTesting.isEmpty())
        return QFile::encodeName(path);
    return QFile::encodeName(pathOnCaseFoldingDisk(path));
}

FolderListings::FolderListings()
{
    ++listings.open;
}

FolderListings::~FolderListings()
{
    if (--listings.open == 0)
        listings.byFolder.clear();
}

QList<FolderEntry> folderEntries(const QString &folder)
{
    bool listedNow = false;
    return entriesOf(folder, false, &listedNow);
}

bool writeFile(const QString &path, const QByteArray &bytes, int mode, bool exclusive, QString *reason)
{
    forgetListingOf(path);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = nameRuleRefuses(path) ? -1 : ::open(systemPath(path).constData(), flags, 0666);
    if (fd < 0)
        return failed(reason, systemError(errno));
    auto closeFailed = [&](const QString &why) {
        ::close(fd);
        return failed(reason, why);
    };
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = injectedFailure(FileCall::Write) ? -1 : ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return closeFailed(systemError(errno));
        }
        data += n;
        left -= n;
    }
    if (mode >= 0) {
        // The mode given to open is cut by the umask: a replaced file keeps its own bits
        // exactly. Only a change that is needed can fail the write.
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return closeFailed(systemError(errno));
        if (mode_t(st.st_mode & 07777) != mode_t(mode)
            && (injectedFailure(FileCall::ChangeMode) || ::fchmod(fd, mode_t(mode)) != 0))
            return closeFailed(QStringLiteral("its permissions could not be kept: %1").arg(systemError(errno)));
    }
    if (injectedFailure(FileCall::SyncFile) || ::fsync(fd) != 0)
        return closeFailed(QStringLiteral("it could not be flushed to the disk: %1").arg(systemError(errno)));
    if (::close(fd) != 0)
        return failed(reason, systemError(errno));
    return true;
}

bool syncFolder(const QString &folder, QString *reason)
{
    const int fd = ::open(systemPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(reason, QStringLiteral("its folder could not be flushed to the disk: %1").arg(systemError(errno)));
    const bool synced = !injectedFailure(FileCall::SyncFolder) && ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    if (!synced)
        return failed(reason, QStringLiteral("its folder could not be flushed to the disk: %1").arg(systemError(code)));
    return true;
}

bool renameFile(const QString &from, const QString &to, QString *reason, int *error)
{
    forgetListingOf(from);
    forgetListingOf(to);
    if (injectedFailure(FileCall::Rename) || nameRuleRefuses(to)
        || ::rename(systemPath(from).constData(), systemPath(to).constData()) != 0) {
        const int code = errno;
        if (error)
            *error = code;
        return failed(reason, systemError(code));
    }
    return true;
}

bool renameWithoutReplacing(const QString &from, const QString &to, bool *occupied, QString *reason)
{
    *occupied = false;
    forgetListingOf(from);
    forgetListingOf(to);
    const QByteArray source = systemPath(from);
    const QByteArray target = systemPath(to);
    if (injectedFailure(FileCall::Rename) || nameRuleRefuses(to))
        return failed(reason, systemError(errno));
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *occupied = errno == EEXIST;
        return failed(reason, systemError(errno));
    }
    // A file system without that rename: a hard link is made only where no name is, and
    // one without hard links (FAT) gets the check and the rename one after the other.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST) {
        *occupied = true;
        return failed(reason, systemError(errno));
    }
    struct stat st;
    if (::lstat(target.constData(), &st) == 0) {
        *occupied = true;
        return failed(reason, systemError(EEXIST));
    }
    if (::rename(source.constData(), target.constData()) != 0)
        return failed(reason, systemError(errno));
    return true;
}

bool removeFile(const QString &path, QString *reason)
{
    forgetListingOf(path);
    if (injectedFailure(FileCall::Remove) || (::unlink(systemPath(path).constData()) != 0 && errno != ENOENT))
        return failed(reason, systemError(errno));
    return true;
}

int maxNameBytes(const QString &folder)
{
    const auto limit = nameLimitsForTesting.constFind(cleanFolder(folder));
    if (limit != nameLimitsForTesting.constEnd())
        return *limit;
    errno = 0;
    const long asked = ::pathconf(systemPath(folder).constData(), _PC_NAME_MAX);
    // -1 without errno: no limit at all.
    if (asked < 0)
        return errno == 0 ? INT_MAX : NAME_MAX;
    return asked > INT_MAX ? INT_MAX : int(asked);
}

bool nameFits(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const qsizetype nameBytes = QFile::encodeName(info.fileName()).size();
    const int limit = maxNameBytes(folder);
    if (nameBytes > limit)
        return failed(reason, QStringLiteral("it takes %1 bytes, and a file name in the folder \"%2\" takes at "
                                             "most %3")
                                  .arg(nameBytes)
                                  .arg(QDir::toNativeSeparators(folder))
                                  .arg(limit));
    const qsizetype pathBytes = QFile::encodeName(info.absoluteFilePath()).size();
    if (pathBytes >= PATH_MAX)
        return failed(reason, QStringLiteral("its path takes %1 bytes, and the system takes paths of at most %2")
                                  .arg(pathBytes)
                                  .arg(PATH_MAX - 1));
    return true;
}

bool refusesName(int error)
{
    return error == EINVAL || error == EILSEQ || error == ENAMETOOLONG;
}

bool fileSystemTakesName(const QString &path, const QString &trialFolder, QString *reason)
{
    const QFileInfo info(path);
    struct stat st;
    if (::lstat(systemPath(path).constData(), &st) == 0)
        return true;
    // Some file systems refuse a name as it is looked up.
    if (refusesName(errno))
        return failed(reason, systemError(errno));
    const QByteArray folder = systemPath(trialFolder);
    forgetListingOf(trialFolder);
    if (nameRuleRefuses(trialFolder) || ::mkdir(folder.constData(), 0700) != 0)
        return true; // no answer about the name
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        ::rmdir(folder.constData());
        return true;
    }
    // Made relative to the trial folder: the system's limit on whole paths is no answer of
    // the file system's (nameFits checks it).
    const QByteArray name = QFile::encodeName(info.fileName());
    int error = refusedByNameRule(trialFolder + QLatin1Char('/') + info.fileName());
    if (!error) {
        const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlinkat(dir, name.constData(), 0);
        } else {
            error = errno;
        }
    }
    ::close(dir);
    ::rmdir(folder.constData());
    if (refusesName(error))
        return failed(reason, systemError(error));
    return true;
}

bool removeNameTrial(const QString &trialFolder, const QString &fileName)
{
    forgetListingOf(trialFolder);
    const QByteArray folder = systemPath(trialFolder);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT;
    ::unlinkat(dir, QFile::encodeName(fileName).constData(), 0);
    ::close(dir);
    return ::rmdir(folder.constData()) == 0 || errno == ENOENT;
}

QString listedName(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    struct stat reached;
    if (::lstat(systemPath(path).constData(), &reached) != 0)
        return {};
    // A folder that tells case apart lists the entry a name reaches under that name: the
    // name with its ASCII case swapped reaches nothing there, or another entry. A name
    // without ASCII letters can be listed otherwise only where other letters fold.
    const QString swapped = withAsciiCaseSwapped(name);
    if (swapped == name) {
        if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
            return name;
    } else {
        struct stat other;
        if (::lstat(systemPath(folder + QLatin1Char('/') + swapped).constData(), &other) != 0
            || !sameEntry(other, reached))
            return name;
    }
    // Found by a listing: a name listed since the command's listing was made (by the
    // command itself, which forgets it then, or by anyone else) is looked for in a new one.
    for (const bool fresh : {false, true}) {
        bool listedNow = false;
        const QList<FolderEntry> entries = entriesOf(folder, fresh, &listedNow);
        for (const FolderEntry &entry : entries)
            if (entry.name == name)
                return name;
        // Reached under another spelling: the entry is the listed one of the same file.
        for (const FolderEntry &entry : entries) {
            struct stat st;
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0
                && ::lstat(systemPath(folder + QLatin1Char('/') + entry.name).constData(), &st) == 0
                && sameEntry(st, reached))
                return entry.name;
        }
        if (listedNow)
            break;
    }
    return name;
}

QString listedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString listed = listedName(info.path(), info.fileName());
    return listed.isEmpty() || listed == info.fileName() ? path : info.path() + QLatin1Char('/') + listed;
}

bool sameName(const QString &folder, const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // No file system this program meets takes two names for one but by their case.
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    const QString listedA = listedName(folder, a);
    const QString listedB = listedName(folder, b);
    if (!listedA.isEmpty() || !listedB.isEmpty())
        return listedA == listedB;
    return equalButForAsciiCase(a, b) && foldsCase(folder);
}

} // namespace durable
