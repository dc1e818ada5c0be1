#include "storage/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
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

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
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

void stopFailingFileCallsForTesting()
{
    injection = Injection{};
}

bool fileCallFailedForTesting()
{
    return injection.fired;
}

namespace durable {

bool writeFile(const QString &path, const QByteArray &bytes, int mode, bool exclusive, QString *reason)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = nameRuleRefuses(path) ? -1 : ::open(nativePath(path).constData(), flags, 0666);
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
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (injectedFailure(FileCall::Rename) || nameRuleRefuses(to)
        || ::rename(nativePath(from).constData(), nativePath(to).constData()) != 0) {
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
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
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
    if (injectedFailure(FileCall::Remove) || (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT))
        return failed(reason, systemError(errno));
    return true;
}

int maxNameBytes(const QString &folder)
{
    const auto limit = nameLimitsForTesting.constFind(cleanFolder(folder));
    if (limit != nameLimitsForTesting.constEnd())
        return *limit;
    errno = 0;
    const long asked = ::pathconf(nativePath(folder).constData(), _PC_NAME_MAX);
    // -1 without errno: no limit at all.
    if (asked < 0)
        return errno == 0 ? INT_MAX : NAME_MAX;
    return asked > INT_MAX ? INT_MAX : int(asked);
}

bool nameFits(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const qsizetype nameBytes = nativePath(info.fileName()).size();
    const int limit = maxNameBytes(folder);
    if (nameBytes > limit)
        return failed(reason, QStringLiteral("it takes %1 bytes, and a file name in the folder \"%2\" takes at "
                                             "most %3")
                                  .arg(nameBytes)
                                  .arg(QDir::toNativeSeparators(folder))
                                  .arg(limit));
    const qsizetype pathBytes = nativePath(info.absoluteFilePath()).size();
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
    if (::lstat(nativePath(path).constData(), &st) == 0)
        return true;
    // Some file systems refuse a name as it is looked up.
    if (refusesName(errno))
        return failed(reason, systemError(errno));
    const QByteArray folder = nativePath(trialFolder);
    if (nameRuleRefuses(trialFolder) || ::mkdir(folder.constData(), 0700) != 0)
        return true; // no answer about the name
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        ::rmdir(folder.constData());
        return true;
    }
    // Made relative to the trial folder: the system's limit on whole paths is no answer of
    // the file system's (nameFits checks it).
    const QByteArray name = nativePath(info.fileName());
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
    const QByteArray folder = nativePath(trialFolder);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT;
    ::unlinkat(dir, nativePath(fileName).constData(), 0);
    ::close(dir);
    return ::rmdir(folder.constData()) == 0 || errno == ENOENT;
}

} // namespace durable
