#include "storage/fileswitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileSwitchStop testStop;

const QByteArray markerHeader = QByteArrayLiteral("LintavoOpen file switch");
const QByteArray markerEnd = QByteArrayLiteral("end");

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(FileSwitchError *error, const QString &path, const QString &reason)
{
    if (error)
        *error = {path, reason};
    return false;
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool existsAsEntry(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// Flushes a folder, so that the names created, renamed or removed in it are on the disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFolders(const QStringList &paths)
{
    QSet<QString> done;
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!done.contains(folder)) {
            done.insert(folder);
            syncFolder(folder);
        }
    }
}

// Writes `bytes` into `path` (created or emptied) and flushes it to the disk.
bool writeDurably(const QString &path, const QByteArray &bytes, mode_t mode, int *errorCode)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        *errorCode = errno;
        return false;
    }
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *errorCode = errno;
            ::close(fd);
            return false;
        }
        data += n;
        left -= n;
    }
    // The mode given to open is cut by the umask; a replaced file keeps its own exactly.
    ::fchmod(fd, mode);
    if (::fsync(fd) != 0) {
        *errorCode = errno;
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        *errorCode = errno;
        return false;
    }
    return true;
}

QByteArray markerContent(const QStringList &targets)
{
    QByteArray out = markerHeader + '\n';
    for (const QString &target : targets)
        out += QUrl::toPercentEncoding(target, "/") + '\n';
    out += markerEnd + '\n';
    return out;
}

} // namespace

QString switchTemporaryPath(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lintavo-new");
}

void stopFileSwitchesForTesting(FileSwitchStop stop)
{
    testStop = stop;
}

bool finishInterruptedSwitch(const QString &markerPath, const QStringList &targets, FileSwitchError *error)
{
    if (!markerPath.isEmpty() && existsAsEntry(markerPath)) {
        QFile marker(markerPath);
        if (!marker.open(QIODevice::ReadOnly))
            return fail(error, markerPath, marker.errorString());
        // A marker is small; a large one is no marker of ours and is not followed.
        const QByteArray content = marker.read(1024 * 1024);
        marker.close();
        QList<QByteArray> lines = content.split('\n');
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        const bool complete = lines.size() >= 2 && lines.first() == markerHeader && lines.last() == markerEnd;
        QStringList listed;
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!(complete && i == lines.size() - 1))
                listed << QString::fromUtf8(QByteArray::fromPercentEncoding(lines[i]));
        if (complete) {
            // The new set was whole on disk when the switch stopped: make the renames left.
            for (const QString &target : listed) {
                const QString temporary = switchTemporaryPath(target);
                if (!existsAsEntry(temporary))
                    continue; // renamed before the stop
                if (::rename(nativePath(temporary).constData(), nativePath(target).constData()) != 0)
                    return fail(error, target,
                                QStringLiteral("an interrupted save could not be completed: %1").arg(systemError(errno)));
            }
            syncFolders(listed);
        } else {
            // Stopped while the marker was written: the old files were never touched.
            for (const QString &target : listed)
                QFile::remove(switchTemporaryPath(target));
        }
        if (!QFile::remove(markerPath))
            return fail(error, markerPath, QStringLiteral("the mark of an interrupted save could not be removed"));
        syncFolder(QFileInfo(markerPath).absolutePath());
    }
    // Temporary files without a marker: a switch stopped before its set was complete.
    for (const QString &target : targets) {
        const QString temporary = switchTemporaryPath(target);
        if (existsAsEntry(temporary) && !QFile::remove(temporary))
            return fail(error, temporary, QStringLiteral("a file left by an interrupted save could not be removed"));
    }
    return true;
}

bool switchFilesTogether(const std::vector<std::pair<QString, QByteArray>> &files, const QString &markerPath,
                         FileSwitchError *error)
{
    QStringList targets;
    for (const auto &file : files)
        targets << file.first;
    const bool withMarker = files.size() > 1;
    // An earlier switch of these files that was stopped is settled first: its marker must
    // not outlive the temporary files this switch writes over.
    if (!finishInterruptedSwitch(withMarker ? markerPath : QString(), targets, error))
        return false;

    std::vector<mode_t> modes;
    for (const QString &target : targets) {
        const QFileInfo info(target);
        if (!info.dir().exists())
            return fail(error, target, QStringLiteral("the folder does not exist"));
        mode_t mode = 0644;
        if (info.exists()) {
            if (!info.isFile())
                return fail(error, target, QStringLiteral("a folder of that name is in the way"));
            if (!info.isWritable())
                return fail(error, target, QStringLiteral("the file is read-only"));
            struct stat st;
            if (::stat(nativePath(target).constData(), &st) == 0)
                mode = st.st_mode & 07777;
        }
        modes.push_back(mode);
    }

    QStringList written;
    auto discard = [&] {
        for (const QString &temporary : written)
            QFile::remove(temporary);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (testStop.afterTemporaryFiles == int(i))
            return fail(error, targets[qsizetype(i)], QStringLiteral("stopped (test)"));
        const QString temporary = switchTemporaryPath(targets[qsizetype(i)]);
        int code = 0;
        if (!writeDurably(temporary, files[i].second, modes[i], &code)) {
            QFile::remove(temporary);
            discard();
            return fail(error, targets[qsizetype(i)], systemError(code));
        }
        written << temporary;
    }
    if (testStop.afterTemporaryFiles == int(files.size()))
        return fail(error, markerPath, QStringLiteral("stopped (test)"));
    syncFolders(written);

    if (withMarker) {
        int code = 0;
        if (!writeDurably(markerPath, markerContent(targets), 0644, &code)) {
            QFile::remove(markerPath);
            discard();
            return fail(error, markerPath, systemError(code));
        }
        syncFolder(QFileInfo(markerPath).absolutePath());
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (testStop.afterRenames == int(i))
            return fail(error, targets[qsizetype(i)], QStringLiteral("stopped (test)"));
        if (::rename(nativePath(written[qsizetype(i)]).constData(), nativePath(targets[qsizetype(i)]).constData()) != 0) {
            const int code = errno;
            if (!withMarker)
                discard();
            // With a marker the next open completes the set.
            return fail(error, targets[qsizetype(i)], systemError(code));
        }
    }
    syncFolders(targets);
    if (withMarker) {
        QFile::remove(markerPath);
        syncFolder(QFileInfo(markerPath).absolutePath());
    }
    return true;
}
