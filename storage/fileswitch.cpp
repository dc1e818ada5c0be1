#include "storage/fileswitch.h"

#include "storage/durablefile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Stage = FileSwitchError::Stage;

FileSwitchStop testStop;
int lockWaitForTesting = -1;
LockFileAccess lockAccessForTesting = LockFileAccess::Usual;
bool lockFolderWithoutNewFilesForTesting = false;
bool markersUnreadableForTesting = false;
std::function<void()> betweenLockOpensForTesting;

// The marker of this version names each target with its temporary file, relative to its
// own folder. Earlier versions named only the targets (their temporary file was derived
// from the name), at first by absolute path.
const QByteArray markerHeader =
    QByteArrayLiteral("LintavoOpen file switch, names relative to this folder, each with its temporary file");
const QByteArray relativeMarkerHeader = QByteArrayLiteral("LintavoOpen file switch, names relative to this folder");
const QByteArray absoluteMarkerHeader = QByteArrayLiteral("LintavoOpen file switch");
const QByteArray markerEnd = QByteArrayLiteral("end");
const QString temporarySuffix = QStringLiteral(".new");
// The folder in which a target's name is tried (fileSystemTakesName).
const QString trialSuffix = QStringLiteral(".try");
const QString notRegular = QStringLiteral("it is not a regular file, so the files were left as they are");

bool fail(FileSwitchError *error, Stage stage, const QString &path, const QString &reason)
{
    if (error)
        *error = {stage, path, reason};
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool existsAsEntry(const QString &path)
{
    struct stat st;
    return ::lstat(durable::systemPath(path).constData(), &st) == 0;
}

// `path` named as its folder lists the entry it reaches: on a disk that does not tell
// case apart "Shop.bar" reaches the entry "shop.bar", and a rename onto either spelling
// replaces that entry. `path` itself when it reaches none.
QString asListed(const QString &path)
{
    return durable::listedPath(path);
}

// A name the marker may hold: a file of its folder, or "<sub-folder>/<file>".
bool isRelativeName(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() > 2)
        return false;
    for (const QString &part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

// `target` as a name relative to `folder`, or empty when it lies elsewhere.
QString relativeName(const QString &folder, const QString &target)
{
    const QString name = QDir(folder).relativeFilePath(QFileInfo(target).absoluteFilePath());
    return isRelativeName(name) ? name : QString();
}

bool sameFolder(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(durable::systemPath(a).constData(), &sa) == 0 && ::stat(durable::systemPath(b).constData(), &sb) == 0
           && S_ISDIR(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// An absolute path from an earlier marker as a name relative to `folder`, when the path
// still leads to that folder (or one of its sub-folders) itself, whatever the spelling;
// empty when it leads elsewhere or nowhere.
QString relativeNameOfAbsolute(const QString &folder, const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    const QFileInfo info(path);
    const QString parent = info.absolutePath();
    const QString file = info.fileName();
    if (!isRelativeName(file))
        return {};
    if (sameFolder(parent, folder))
        return file;
    const QString sub = QFileInfo(parent).fileName();
    if (isRelativeName(sub) && sameFolder(parent, folder + QLatin1Char('/') + sub))
        return sub + QLatin1Char('/') + file;
    return {};
}

// The folder that holds all `paths`.
QString commonFolder(const QStringList &paths)
{
    if (paths.isEmpty())
        return {};
    QString common = QFileInfo(paths.first()).path();
    for (const QString &path : paths)
        while (common.size() > 1 && !path.startsWith(common + QLatin1Char('/')))
            common = QFileInfo(common).path();
    return common;
}

// Flushes the folders that hold `paths`; on failure `failedPath` is the first path whose
// folder failed.
bool syncFolders(const QStringList &paths, QString *failedPath, QString *reason)
{
    QSet<QString> done;
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (done.contains(folder))
            continue;
        done.insert(folder);
        if (!durable::syncFolder(folder, reason)) {
            *failedPath = path;
            return false;
        }
    }
    return true;
}

bool isTag(QStringView text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// A temporary name of this version's switches, whatever its target.
bool isSwitchTemporaryName(const QString &name)
{
    const QString prefix = QStringLiteral(".lintavo-");
    // ".lintavo-" tag "-" 16 hex digits ".new"
    if (name.size() != prefix.size() + 8 + 1 + 16 + temporarySuffix.size() || !name.startsWith(prefix)
        || !name.endsWith(temporarySuffix) || name[prefix.size() + 8] != QLatin1Char('-'))
        return false;
    return isTag(QStringView(name).mid(prefix.size(), 8)) && isTag(QStringView(name).mid(prefix.size() + 9, 8))
           && isTag(QStringView(name).mid(prefix.size() + 17, 8));
}

const QString markerPrefix = QStringLiteral(".lintavo-switch-");
const QString legacyMarkerSuffix = QStringLiteral(".lintavo-switch");

// The name of a marker of this version's switches (".lintavo-switch-" and 16 hexadecimal
// digits) or of an earlier one's (".<name>.lintavo-switch"), whatever its files.
bool isSwitchMarkerName(const QString &name)
{
    if (name.size() == markerPrefix.size() + 16 && name.startsWith(markerPrefix))
        return isTag(QStringView(name).mid(markerPrefix.size(), 8)) && isTag(QStringView(name).mid(markerPrefix.size() + 8, 8));
    return name.size() > legacyMarkerSuffix.size() + 1 && name.startsWith(QLatin1Char('.'))
           && name.endsWith(legacyMarkerSuffix);
}

// True when the names `a` and `b`, relative to `folder` ("<file>" or "<sub-folder>/<file>"),
// reach one file there as the file system names it.
bool sameRelativeName(const QString &folder, const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const qsizetype slashA = a.lastIndexOf(QLatin1Char('/'));
    const qsizetype slashB = b.lastIndexOf(QLatin1Char('/'));
    if ((slashA < 0) != (slashB < 0))
        return false;
    QString inFolder = folder;
    if (slashA >= 0) {
        const QString subA = a.left(slashA), subB = b.left(slashB);
        if (subA != subB && !durable::sameName(folder, subA, subB))
            return false;
        inFolder += QLatin1Char('/') + subA;
    }
    return durable::sameName(inFolder, a.mid(slashA + 1), b.mid(slashB + 1));
}

QByteArray markerContent(const QStringList &names, const QStringList &temporaries)
{
    QByteArray out = markerHeader + '\n';
    for (qsizetype i = 0; i < names.size(); ++i)
        out += QUrl::toPercentEncoding(names[i], "/") + ' ' + QUrl::toPercentEncoding(temporaries[i]) + '\n';
    out += markerEnd + '\n';
    return out;
}

// Removes every temporary file of this version's switches for `target`, and the folders
// in which a stopped switch tried its name.
bool removeTemporariesOf(const QString &target, QString *failedPath, QString *reason)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (const durable::FolderEntry &entry : durable::folderEntries(folder)) {
        if (entry.isFolder || !isShortTemporaryNameOf(entry.name, info.fileName(), temporarySuffix))
            continue;
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (!durable::removeFile(path, reason)) {
            *failedPath = path;
            return false;
        }
    }
    removeNameTrialsOf(target);
    return true;
}

// What a marker file says.
struct Marker {
    bool complete = false;
    bool legacyAbsolute = false;
    QStringList names;       // targets, relative to the marker's folder
    QStringList temporaries; // the temporary file of each, in the target's folder
    QStringList unfollowed;  // what it names that leads elsewhere
};

Marker parseMarker(const QByteArray &content, const QString &folder)
{
    Marker m;
    QList<QByteArray> lines = content.split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QByteArray header = lines.value(0);
    const bool current = header == markerHeader;
    const bool relative = header == relativeMarkerHeader;
    m.legacyAbsolute = header == absoluteMarkerHeader;
    m.complete = lines.size() >= 2 && (current || relative || m.legacyAbsolute) && lines.last() == markerEnd;
    for (qsizetype i = 1; i < lines.size() - (m.complete ? 1 : 0); ++i) {
        QString name, temporary;
        QString listed;
        if (current) {
            const QList<QByteArray> parts = lines[i].split(' ');
            listed = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.value(0)));
            const QString temp = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.value(1)));
            if (parts.size() == 2 && isRelativeName(listed) && isSwitchTemporaryName(temp)) {
                name = listed;
                temporary = temp;
            }
        } else {
            listed = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[i]));
            if (m.legacyAbsolute)
                name = relativeNameOfAbsolute(folder, listed);
            else if (relative && isRelativeName(listed))
                name = listed;
            if (!name.isEmpty())
                temporary = QFileInfo(legacySwitchTemporaryPath(folder + QLatin1Char('/') + name)).fileName();
        }
        if (!name.isEmpty()) {
            m.names << name;
            m.temporaries << temporary;
        } else {
            m.unfollowed << listed;
        }
    }
    return m;
}

// Reads a marker without following a link and without waiting on whatever else may stand
// at its name (a pipe would hold an open for ever). `*present` false: there is none.
bool readMarker(const QString &markerPath, bool *present, QByteArray *content, FileSwitchError *error)
{
    *present = false;
    const bool refused = markersUnreadableForTesting && existsAsEntry(markerPath);
    if (refused)
        errno = EACCES;
    const int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    const int fd = refused ? -1 : ::open(durable::systemPath(markerPath).constData(), flags);
    if (fd < 0) {
        // A name too long for the file system (an earlier version's marker of a long
        // project name) was never written.
        if (errno == ENOENT || errno == ENAMETOOLONG)
            return true;
        *present = true;
        if (errno == ELOOP)
            return fail(error, Stage::NothingChanged, markerPath, notRegular);
        if (errno == EACCES || errno == EPERM)
            return fail(error, Stage::MarkerUnreadable, markerPath, systemError(errno));
        return fail(error, Stage::NothingChanged, markerPath, systemError(errno));
    }
    *present = true;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(error, Stage::NothingChanged, markerPath, systemError(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, Stage::NothingChanged, markerPath, notRegular);
    }
    // A marker is small; a large one is no marker of ours and is not followed past this.
    constexpr qsizetype maxMarkerBytes = 1024 * 1024;
    content->resize(maxMarkerBytes);
    qsizetype total = 0;
    while (total < maxMarkerBytes) {
        const ssize_t n = ::read(fd, content->data() + total, size_t(maxMarkerBytes - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return fail(error, Stage::NothingChanged, markerPath, systemError(code));
        }
        if (n == 0)
            break;
        total += n;
    }
    ::close(fd);
    content->resize(total);
    return true;
}

// True when a file that the complete marker `m` (at `markerPath`) names was written after
// the marker: a later save replaced the set, and what the stopped switch left behind is
// older than what the files hold. A renamed temporary file was written before its marker.
bool supersededSwitch(const QString &markerPath, const QString &folder, const QStringList &names)
{
    struct stat marker;
    if (::lstat(durable::systemPath(markerPath).constData(), &marker) != 0)
        return false;
    for (const QString &name : names) {
        struct stat st;
        if (::lstat(durable::systemPath(asListed(folder + QLatin1Char('/') + name)).constData(), &st) == 0
            && (st.st_mtim.tv_sec > marker.st_mtim.tv_sec
                || (st.st_mtim.tv_sec == marker.st_mtim.tv_sec && st.st_mtim.tv_nsec > marker.st_mtim.tv_nsec)))
            return true;
    }
    return false;
}

// Settles one stopped switch whose marker is at `markerPath`, if any. `amongOthers`: other
// stopped switches of the same files are settled with it (left under other spellings of
// their names). Then, as for a marker that names its files in another spelling than the
// disk lists them (an earlier version's, whose saves of the listed spelling did not find
// it), a complete switch that a later save overtook is rolled back, not completed over
// the newer files.
bool settleMarker(const QString &markerPath, FileSwitchError *error, bool amongOthers = false)
{
    bool present = false;
    QByteArray content;
    if (!readMarker(markerPath, &present, &content, error))
        return false;
    if (!present)
        return true;
    const QString folder = QFileInfo(markerPath).absolutePath();
    const Marker m = parseMarker(content, folder);
    QString why;
    auto temporaryOf = [&](qsizetype i) {
        return QFileInfo(folder + QLatin1Char('/') + m.names[i]).absolutePath() + QLatin1Char('/') + m.temporaries[i];
    };
    if (m.complete && !m.unfollowed.isEmpty()) {
        // The only complete new set may lie in the files it names: nothing is renamed or
        // removed while they cannot be found.
        if (m.legacyAbsolute)
            return fail(error, Stage::LeftAlone, commonFolder(m.unfollowed), QString());
        return fail(error, Stage::NothingChanged, markerPath,
                    QStringLiteral("it names files outside its folder, so the files were left as they are"));
    }
    // The renames left are made onto each file as its folder lists it: a disk that does not
    // tell case apart keeps one entry whatever spelling the marker holds.
    auto targetOf = [&](qsizetype i) { return asListed(folder + QLatin1Char('/') + m.names[i]); };
    // A switch whose target's name the file system cannot hold is rolled back, its
    // temporary files and its marker removed, and said so once (`stage`, the name `target`
    // and why): every file keeps what it holds.
    auto abandon = [&](Stage stage, const QString &target, const QString &reason) {
        for (qsizetype j = 0; j < m.names.size(); ++j)
            if (!durable::removeFile(temporaryOf(j), &why))
                return fail(error, Stage::NothingChanged, folder + QLatin1Char('/') + m.names[j],
                            QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
        if (!durable::removeFile(markerPath, &why))
            return fail(error, Stage::NothingChanged, markerPath,
                        QStringLiteral("the mark of an interrupted save could not be removed: %1").arg(why));
        durable::syncFolder(folder, nullptr);
        return fail(error, stage, target, reason);
    };
    // Such a target never takes its new content: the set can never be put in place, and
    // promising it at every open would be untrue. A switch stopped before its set was
    // complete is said so too, once: what follows would fail on the name with "nothing
    // changed", though the files it left went.
    for (qsizetype i = 0; i < m.names.size(); ++i) {
        const QString target = targetOf(i);
        if (!durable::nameFits(target, &why))
            return abandon(Stage::Abandoned, target, why);
        if (!m.complete && !existsAsEntry(target) && !fileSystemTakesName(target, &why))
            return abandon(Stage::AbandonedNameRefused, target, why);
    }
    bool typedOtherwise = false;
    for (qsizetype i = 0; i < m.names.size(); ++i)
        typedOtherwise = typedOtherwise || targetOf(i) != folder + QLatin1Char('/') + m.names[i];
    const bool superseded =
        m.complete && (amongOthers || typedOtherwise) && supersededSwitch(markerPath, folder, m.names);
    if (superseded) {
        // Overtaken by a later save of the same files: the files hold the newer set.
        for (qsizetype i = 0; i < m.names.size(); ++i)
            if (!durable::removeFile(temporaryOf(i), &why))
                return fail(error, Stage::NothingChanged, folder + QLatin1Char('/') + m.names[i],
                            QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
    } else if (m.complete) {
        // The new set was whole on disk when the switch stopped: make the renames left.
        // A name the file system refuses as it is renamed to can never be completed either.
        QStringList listedTargets;
        for (qsizetype i = 0; i < m.names.size(); ++i) {
            const QString target = targetOf(i);
            listedTargets << target;
            const QString temporary = temporaryOf(i);
            if (!existsAsEntry(temporary))
                continue; // renamed before the stop
            int code = 0;
            if (!durable::renameFile(temporary, target, &why, &code)) {
                if (durable::refusesName(code))
                    return abandon(Stage::AbandonedNameRefused, target, why);
                return fail(error, Stage::Completes, target, why);
            }
        }
        QString failedPath;
        if (!syncFolders(listedTargets, &failedPath, &why))
            return fail(error, Stage::Completes, failedPath, why);
    } else {
        // Stopped while the marker was written: the old files were never touched, and
        // the temporary files hold no complete set. Those of the caller's targets go
        // afterwards too, whatever the marker managed to name.
        for (qsizetype i = 0; i < m.names.size(); ++i)
            if (!durable::removeFile(temporaryOf(i), &why))
                return fail(error, Stage::NothingChanged, folder + QLatin1Char('/') + m.names[i],
                            QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
    }
    if (!durable::removeFile(markerPath, &why)) {
        if (m.complete && !superseded)
            return fail(error, Stage::Completes, markerPath, QStringLiteral("it could not be removed: %1").arg(why));
        return fail(error, Stage::NothingChanged, markerPath,
                    QStringLiteral("the mark of an interrupted save could not be removed: %1").arg(why));
    }
    // Not confirming this removal does no harm: a marker that comes back after a power
    // cut finds its set in place (or none of it) and is removed again.
    durable::syncFolder(folder, nullptr);
    return true;
}

// The markers of stopped switches that lie beside `markerPaths` under other names and
// name one of `targets` as the file system names it: the same files typed in another
// case on a disk that does not tell case apart, each switch having named its marker as
// its files were typed. A marker this user may not read, or that is no regular file, is
// left to the open of the files it names, which says so.
QStringList markersOfTheSameFiles(const QStringList &markerPaths, const QStringList &targets)
{
    QMap<QString, QStringList> givenInFolder; // folder -> names of the given markers
    for (const QString &path : markerPaths)
        if (!path.isEmpty())
            givenInFolder[QFileInfo(path).absolutePath()] << QFileInfo(path).fileName();
    QStringList found;
    for (auto folder = givenInFolder.constBegin(); folder != givenInFolder.constEnd(); ++folder) {
        QStringList ours;
        for (const QString &target : targets) {
            const QString name = relativeName(folder.key(), target);
            if (!name.isEmpty())
                ours << name;
        }
        if (ours.isEmpty())
            continue;
        for (const durable::FolderEntry &entry : durable::folderEntries(folder.key())) {
            const QString &name = entry.name;
            if (!entry.isFile || !isSwitchMarkerName(name) || folder->contains(name))
                continue;
            // A given marker that the disk lists in another case is settled as given.
            if (std::any_of(folder->begin(), folder->end(), [&](const QString &given) {
                    return durable::sameName(folder.key(), name, given);
                }))
                continue;
            const QString path = folder.key() + QLatin1Char('/') + name;
            bool present = false;
            QByteArray content;
            if (!readMarker(path, &present, &content, nullptr) || !present)
                continue;
            const Marker m = parseMarker(content, folder.key());
            const bool namesOurs = std::any_of(m.names.begin(), m.names.end(), [&](const QString &listed) {
                return std::any_of(ours.begin(), ours.end(),
                                   [&](const QString &own) { return sameRelativeName(folder.key(), listed, own); });
            });
            if (namesOurs)
                found << path;
        }
    }
    return found;
}

} // namespace

// ---- the lock ---------------------------------------------------------------------------

int switchLockWait()
{
    // A switch takes milliseconds, seconds on a slow disk; a copy that holds the lock
    // longer is stopped or hanging.
    return lockWaitForTesting >= 0 ? lockWaitForTesting : 10000;
}

void setSwitchLockWaitForTesting(int milliseconds)
{
    lockWaitForTesting = milliseconds;
}

void setLockFileAccessForTesting(LockFileAccess access)
{
    lockAccessForTesting = access;
}

void setMarkersUnreadableForTesting(bool unreadable)
{
    markersUnreadableForTesting = unreadable;
}

void setLockFolderWithoutNewFilesForTesting(bool withoutNewFiles)
{
    lockFolderWithoutNewFilesForTesting = withoutNewFiles;
}

void setBetweenLockOpensForTesting(std::function<void()> between)
{
    betweenLockOpensForTesting = std::move(between);
}

bool SwitchLock::acquire(const QString &folder, FileSwitchError *error)
{
    release();
    const QString folderPath = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QByteArray path = QFile::encodeName(folderPath + QLatin1Char('/') + lockFileName());
    const QString shownPath = QFile::decodeName(path);
    auto openLock = [&](int flags) {
        if (lockAccessForTesting != LockFileAccess::Usual || lockFolderWithoutNewFilesForTesting) {
            // Made with O_EXCL, an existing file is EEXIST whoever owns it.
            const bool exists = existsAsEntry(shownPath);
            if ((!exists && lockFolderWithoutNewFilesForTesting && (flags & O_CREAT))
                || (exists && lockAccessForTesting != LockFileAccess::Usual && !(flags & O_EXCL)
                    && ((flags & O_ACCMODE) != O_RDONLY || lockAccessForTesting == LockFileAccess::Unreadable))) {
                errno = EACCES;
                return -1;
            }
        }
        return ::open(path.constData(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    };
    auto heldWithoutFile = [&] {
        m_held = true;
        m_folder = folderPath;
        return true;
    };
    const QDeadlineTimer deadline(switchLockWait());
    while (true) {
        bool readOnly = false;
        int fd = openLock(O_RDWR | O_CREAT);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A lock file this user may not write (another user's copy made it, or left it
            // when it was killed) locks as well on a descriptor that only reads: a copy
            // that holds it is waited for, never passed by.
            if (betweenLockOpensForTesting)
                betweenLockOpensForTesting();
            fd = openLock(O_RDONLY);
            readOnly = fd >= 0;
            if (fd < 0 && (errno == EACCES || errno == EPERM))
                return fail(error, Stage::LockRefused, shownPath, systemError(errno));
            if (fd < 0 && errno == ENOENT) {
                // No file now: either none can be made here, or the one refused went between
                // the two opens, as its holder let go. Only making one tells them apart; a
                // copy that passed by here without the lock would save unguarded beside the
                // next one, which makes a new file and takes it.
                fd = openLock(O_RDWR | O_CREAT | O_EXCL);
                if (fd < 0 && errno == EEXIST) {
                    // Another copy made one meanwhile: it is opened afresh.
                    if (deadline.hasExpired())
                        return fail(error, Stage::Busy, folderPath, QString());
                    continue;
                }
            }
        }
        if (fd < 0) {
            // Where this user can create no file, no copy of the program writes a set.
            if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == EPERM)
                return heldWithoutFile();
            const QString reason = errno == ELOOP ? notRegular : systemError(errno);
            return fail(error, Stage::NothingChanged, shownPath, reason);
        }
        struct stat held;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return fail(error, Stage::NothingChanged, shownPath, notRegular);
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno == ENOLCK) {
                // A file system without locks (some network shares): the folder goes
                // unguarded, as it always did.
                ::close(fd);
                return heldWithoutFile();
            }
            if (errno != EWOULDBLOCK) {
                const int code = errno;
                ::close(fd);
                // Some network file systems lock only files open for writing.
                if (readOnly && code == EBADF)
                    return fail(error, Stage::LockRefused, shownPath,
                                QStringLiteral("this user may only read it, and its file system locks only files "
                                               "that may be written"));
                return fail(error, Stage::NothingChanged, shownPath, systemError(code));
            }
            if (deadline.hasExpired()) {
                ::close(fd);
                return fail(error, Stage::Busy, folderPath, QString());
            }
            QThread::msleep(2);
        }
        // The holder before removed the file as it let go: a lock on that file guards
        // nothing, and the next try takes the file now at the name.
        struct stat named;
        if (::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            m_fd = fd;
            m_held = true;
            m_folder = folderPath;
            return true;
        }
        ::close(fd);
    }
}

void SwitchLock::release()
{
    if (m_fd >= 0) {
        // Removed while still held, so that whoever waits on this file sees it gone.
        ::unlink(QFile::encodeName(m_folder + QLatin1Char('/') + lockFileName()).constData());
        ::close(m_fd);
    }
    m_fd = -1;
    m_held = false;
    m_folder.clear();
}

bool SwitchLock::holds(const QString &folder) const
{
    return m_held && QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == m_folder;
}

// ---- temporary names ------------------------------------------------------------------

QString shortTemporaryName(const QString &targetFileName, const QString &tag, const QString &suffix)
{
    return QStringLiteral(".lintavo-") + tag + QLatin1Char('-') + fileNameHash(targetFileName) + suffix;
}

bool isShortTemporaryNameOf(const QString &name, const QString &targetFileName, const QString &suffix)
{
    // Asked of every name a folder lists: the hash is worked out only for a name of the shape.
    const QString prefix = QStringLiteral(".lintavo-");
    if (name.size() != prefix.size() + 8 + 1 + 16 + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix)
        || !isTag(QStringView(name).mid(prefix.size(), 8)))
        return false;
    return name.endsWith(QLatin1Char('-') + fileNameHash(targetFileName) + suffix);
}

QString fileNameHash(const QString &fileName)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha256).toHex().left(16));
}

QString newTemporaryTag()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

bool fileSystemTakesName(const QString &target, QString *reason)
{
    const QFileInfo info(target);
    const QString trialFolder = shortTemporaryName(info.fileName(), newTemporaryTag(), trialSuffix);
    return durable::fileSystemTakesName(target, info.absolutePath() + QLatin1Char('/') + trialFolder, reason);
}

int removeNameTrialsOf(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    int removed = 0;
    for (const durable::FolderEntry &entry : durable::folderEntries(folder))
        if (entry.isFolder && isShortTemporaryNameOf(entry.name, info.fileName(), trialSuffix)
            && durable::removeNameTrial(folder + QLatin1Char('/') + entry.name, info.fileName()))
            ++removed;
    return removed;
}

QString switchMarkerName(const QString &fileName)
{
    return markerPrefix + fileNameHash(fileName);
}

QString legacySwitchMarkerName(const QString &fileName)
{
    return QLatin1Char('.') + fileName + legacyMarkerSuffix;
}

QString legacySwitchTemporaryPath(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lintavo-new");
}

void stopFileSwitchesForTesting(FileSwitchStop stop)
{
    testStop = stop;
}

// ---- settling and switching -------------------------------------------------------------

bool finishInterruptedSwitch(const SwitchLock &lock, const QStringList &markerPaths, const QStringList &targets,
                             FileSwitchError *error)
{
    // A switch that can never be completed is said once, after what it left went with
    // the rest.
    std::optional<FileSwitchError> abandoned;
    // Under the lock the folders change only by these calls: each is listed once.
    const durable::FolderListings listings;
    for (const QString &markerPath : markerPaths) {
        // Without the lock a running switch of another copy would pass for a stopped one.
        if (!markerPath.isEmpty() && !lock.holds(QFileInfo(markerPath).absolutePath()))
            return fail(error, Stage::NothingChanged, markerPath, QStringLiteral("its folder is not locked"));
    }
    // Switches of the same files whose markers bear other names (the files typed in
    // another case) are settled too: the files never open or take a new save as part of
    // one of them. Among several, whichever is settled first, a complete one that another
    // overtook finds files newer than itself and is rolled back.
    const QStringList others = markersOfTheSameFiles(markerPaths, targets);
    for (const QString &markerPath : others + markerPaths) {
        if (markerPath.isEmpty())
            continue;
        FileSwitchError why;
        if (!settleMarker(markerPath, &why, !others.isEmpty())) {
            if (why.stage != Stage::Abandoned && why.stage != Stage::AbandonedNameRefused)
                return fail(error, why.stage, why.path, why.reason);
            abandoned = why;
        }
    }
    // Temporary files without a marker: a switch stopped before its set was complete, of
    // each target as it was named and as its folder lists it.
    QString why, failedPath;
    for (const QString &target : targets) {
        const QString folder = QFileInfo(target).absolutePath();
        if (!lock.holds(folder) && !lock.holds(QFileInfo(folder).absolutePath()))
            return fail(error, Stage::NothingChanged, target, QStringLiteral("its folder is not locked"));
        QStringList spellings{target};
        const QString listed = asListed(target);
        if (listed != target)
            spellings << listed;
        for (const QString &spelling : spellings) {
            const QString legacy = legacySwitchTemporaryPath(spelling);
            if (existsAsEntry(legacy) && !durable::removeFile(legacy, &why))
                return fail(error, Stage::NothingChanged, legacy,
                            QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
            if (!removeTemporariesOf(spelling, &failedPath, &why))
                return fail(error, Stage::NothingChanged, failedPath,
                            QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
        }
    }
    if (abandoned)
        return fail(error, abandoned->stage, abandoned->path, abandoned->reason);
    return true;
}

bool switchFilesTogether(const SwitchLock &lock, const std::vector<std::pair<QString, QByteArray>> &files,
                         const QString &markerPath, FileSwitchError *error, const QStringList &earlierMarkerPaths,
                         const QStringList &alsoNamed)
{
    // Under the lock the folders change only by this switch: each is listed once.
    const durable::FolderListings listings;
    QStringList typedTargets;
    for (const auto &file : files)
        typedTargets << file.first;
    const bool withMarker = files.size() > 1;
    // An earlier switch of these files that was stopped is settled first: its marker must
    // not outlive the temporary files this switch writes.
    QStringList markers = earlierMarkerPaths;
    if (withMarker)
        markers << markerPath;
    if (!finishInterruptedSwitch(lock, markers, typedTargets, error)) {
        // An earlier set that could not be put in place is no file this switch changed.
        if (error && error->stage == Stage::Completes) {
            error->stage = Stage::NothingChanged;
            error->reason = QStringLiteral("an interrupted save could not be completed: %1").arg(error->reason);
        }
        return false;
    }
    // Each file is written, and named in the marker, as its folder lists it: on a disk that
    // does not tell case apart the marker and the temporary files then name the files an
    // open of any spelling finds.
    QStringList targets;
    for (const QString &target : typedTargets)
        targets << asListed(target);

    QStringList names;
    if (withMarker) {
        const QString markerFolder = QFileInfo(markerPath).absolutePath();
        for (const QString &target : targets) {
            names << relativeName(markerFolder, target);
            if (names.last().isEmpty())
                return fail(error, Stage::NothingChanged, target,
                            QStringLiteral("it does not lie in the folder %1 or one of its sub-folders")
                                .arg(QDir::toNativeSeparators(markerFolder)));
        }
    }

    std::vector<int> modes;
    QString why;
    for (const QString &target : targets) {
        const QFileInfo info(target);
        if (!info.dir().exists())
            return fail(error, Stage::NothingChanged, target, QStringLiteral("the folder does not exist"));
        // Checked before anything is written: the temporary files' short names would fit,
        // and only the rename onto the target, after the marker, would fail.
        if (!durable::nameFits(target, &why))
            return fail(error, Stage::NothingChanged, target, why);
        // What a file system refuses besides (characters, a length it holds that is not the
        // one it says) only it can tell: a new name is tried.
        if (!existsAsEntry(target) && !fileSystemTakesName(target, &why))
            return fail(error, Stage::NameRefused, target, why);
        int mode = -1; // a new file: what the umask allows
        if (info.exists()) {
            if (!info.isFile())
                return fail(error, Stage::NothingChanged, target, QStringLiteral("a folder of that name is in the way"));
            if (!info.isWritable())
                return fail(error, Stage::NothingChanged, target, QStringLiteral("the file is read-only"));
            struct stat st;
            if (::stat(durable::systemPath(target).constData(), &st) == 0)
                mode = int(st.st_mode & 07777);
        }
        modes.push_back(mode);
    }
    for (const QString &other : alsoNamed) {
        // What a stopped try of the name left goes first, as the targets' did.
        removeNameTrialsOf(other);
        if (!existsAsEntry(other) && !fileSystemTakesName(other, &why))
            return fail(error, Stage::NameRefused, other, why);
    }

    // This switch's own temporary files: no other switch writes or takes them.
    const QString tag = newTemporaryTag();
    QStringList temporaryNames;
    for (const QString &target : targets)
        temporaryNames << shortTemporaryName(QFileInfo(target).fileName(), tag, temporarySuffix);

    QStringList written;
    auto discard = [&] {
        for (const QString &temporary : written)
            durable::removeFile(temporary, nullptr);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (testStop.afterTemporaryFiles == int(i))
            return fail(error, Stage::NothingChanged, targets[qsizetype(i)], QStringLiteral("stopped (test)"));
        const QString temporary =
            QFileInfo(targets[qsizetype(i)]).absolutePath() + QLatin1Char('/') + temporaryNames[qsizetype(i)];
        if (existsAsEntry(temporary)) {
            discard();
            return fail(error, Stage::NothingChanged, targets[qsizetype(i)],
                        QStringLiteral("its temporary file %1 is in the way").arg(temporaryNames[qsizetype(i)]));
        }
        if (!durable::writeFile(temporary, files[i].second, modes[i], true, &why)) {
            durable::removeFile(temporary, nullptr);
            discard();
            return fail(error, Stage::NothingChanged, targets[qsizetype(i)], why);
        }
        written << temporary;
    }
    if (testStop.afterTemporaryFiles == int(files.size()))
        return fail(error, Stage::NothingChanged, markerPath, QStringLiteral("stopped (test)"));
    // The new names must be on the disk before the marker says that the set is complete.
    QString failedPath;
    if (!syncFolders(written, &failedPath, &why)) {
        discard();
        return fail(error, Stage::NothingChanged, targets[written.indexOf(failedPath)], why);
    }

    if (withMarker) {
        if (!durable::writeFile(markerPath, markerContent(names, temporaryNames), -1, false, &why)
            || !durable::syncFolder(QFileInfo(markerPath).absolutePath(), &why)) {
            durable::removeFile(markerPath, nullptr);
            discard();
            return fail(error, Stage::NothingChanged, markerPath, why);
        }
    }

    // From here on, with a marker, the new set is what the next open finds.
    const Stage afterMarker = withMarker ? Stage::Completes : Stage::NothingChanged;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (testStop.pauseBetweenRenamesMs > 0)
            QThread::msleep(testStop.pauseBetweenRenamesMs);
        if (testStop.afterRenames == int(i))
            return fail(error, afterMarker, targets[qsizetype(i)], QStringLiteral("stopped (test)"));
        int code = 0;
        if (!durable::renameFile(written[qsizetype(i)], targets[qsizetype(i)], &why, &code)) {
            const Stage stage = durable::refusesName(code) ? Stage::NameRefused : Stage::NothingChanged;
            if (!withMarker) {
                discard();
                return fail(error, stage, targets[qsizetype(i)], why);
            }
            if (i == 0) {
                // No target has changed yet: the switch is undone and said not to have
                // happened, rather than promised to an open that may meet the same
                // refusal. The marker goes first, and its temporary files only once the
                // disk confirms it gone: a marker back after a power cut must find them
                // all. Left there, they go at the next open.
                if (durable::removeFile(markerPath, nullptr)) {
                    if (durable::syncFolder(QFileInfo(markerPath).absolutePath(), nullptr))
                        discard();
                    return fail(error, stage, targets[qsizetype(i)], why);
                }
                // The marker stays, and every temporary file with it: the next open
                // completes the set, or rolls it back when the name is refused again.
                if (stage == Stage::NameRefused)
                    return fail(error, stage, targets[qsizetype(i)], why);
            }
            return fail(error, afterMarker, targets[qsizetype(i)], why);
        }
    }
    if (!syncFolders(targets, &failedPath, &why))
        return fail(error, withMarker ? Stage::Completes : Stage::Replaced, failedPath, why);
    if (withMarker) {
        if (!durable::removeFile(markerPath, &why))
            return fail(error, Stage::Completes, markerPath,
                        QStringLiteral("the mark of the save could not be removed: %1").arg(why));
        // Not confirming this removal does no harm: the set is in place, and a marker that
        // comes back after a power cut finds nothing left to rename.
        durable::syncFolder(QFileInfo(markerPath).absolutePath(), nullptr);
    }
    return true;
}
