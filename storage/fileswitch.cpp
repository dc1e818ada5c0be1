#include "storage/fileswitch.h"

#include "storage/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <sys/stat.h>

namespace {

using Stage = FileSwitchError::Stage;

FileSwitchStop testStop;

// The marker of this version names its targets relative to its own folder; the one of
// earlier versions named them by absolute path.
const QByteArray markerHeader = QByteArrayLiteral("LintavoOpen file switch, names relative to this folder");
const QByteArray absoluteMarkerHeader = QByteArrayLiteral("LintavoOpen file switch");
const QByteArray markerEnd = QByteArrayLiteral("end");

bool fail(FileSwitchError *error, Stage stage, const QString &path, const QString &reason)
{
    if (error)
        *error = {stage, path, reason};
    return false;
}

bool existsAsEntry(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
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
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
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

QByteArray markerContent(const QStringList &names)
{
    QByteArray out = markerHeader + '\n';
    for (const QString &name : names)
        out += QUrl::toPercentEncoding(name, "/") + '\n';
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
    QString why;
    if (!markerPath.isEmpty() && existsAsEntry(markerPath)) {
        const QString folder = QFileInfo(markerPath).absolutePath();
        QFile marker(markerPath);
        if (!marker.open(QIODevice::ReadOnly))
            return fail(error, Stage::NothingChanged, markerPath, marker.errorString());
        // A marker is small; a large one is no marker of ours and is not followed.
        const QByteArray content = marker.read(1024 * 1024);
        marker.close();
        QList<QByteArray> lines = content.split('\n');
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        const QByteArray header = lines.value(0);
        const bool absolute = header == absoluteMarkerHeader;
        const bool complete = lines.size() >= 2 && (header == markerHeader || absolute) && lines.last() == markerEnd;
        QStringList names;      // relative to the marker's folder
        QStringList unfollowed; // what a complete marker names that leads elsewhere
        for (qsizetype i = 1; i < lines.size() - (complete ? 1 : 0); ++i) {
            const QString listed = QString::fromUtf8(QByteArray::fromPercentEncoding(lines[i]));
            QString name;
            if (absolute)
                name = relativeNameOfAbsolute(folder, listed);
            else if (header == markerHeader && isRelativeName(listed))
                name = listed;
            if (!name.isEmpty())
                names << name;
            else
                unfollowed << listed;
        }
        if (complete) {
            if (!unfollowed.isEmpty()) {
                // The only complete new set may lie in the files it names: nothing is
                // renamed or removed while they cannot be found.
                if (absolute)
                    return fail(error, Stage::LeftAlone, commonFolder(unfollowed), QString());
                return fail(error, Stage::NothingChanged, markerPath,
                            QStringLiteral("it names files outside its folder, so the files were left as they are"));
            }
            // The new set was whole on disk when the switch stopped: make the renames left.
            QStringList listedTargets;
            for (const QString &name : names) {
                const QString target = folder + QLatin1Char('/') + name;
                listedTargets << target;
                const QString temporary = switchTemporaryPath(target);
                if (!existsAsEntry(temporary))
                    continue; // renamed before the stop
                if (!durable::renameFile(temporary, target, &why))
                    return fail(error, Stage::Completes, target, why);
            }
            QString failedPath;
            if (!syncFolders(listedTargets, &failedPath, &why))
                return fail(error, Stage::Completes, failedPath, why);
        } else {
            // Stopped while the marker was written: the old files were never touched, and
            // the temporary files hold no complete set. Those of the caller's targets go
            // below too, whatever the marker managed to name.
            for (const QString &name : names)
                if (!durable::removeFile(switchTemporaryPath(folder + QLatin1Char('/') + name), &why))
                    return fail(error, Stage::NothingChanged, folder + QLatin1Char('/') + name,
                                QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
        }
        if (!durable::removeFile(markerPath, &why)) {
            if (complete)
                return fail(error, Stage::Completes, markerPath, QStringLiteral("it could not be removed: %1").arg(why));
            return fail(error, Stage::NothingChanged, markerPath,
                        QStringLiteral("the mark of an interrupted save could not be removed: %1").arg(why));
        }
        // Not confirming this removal does no harm: a marker that comes back after a power
        // cut finds its set in place (or none of it) and is removed again.
        durable::syncFolder(folder, nullptr);
    }
    // Temporary files without a marker: a switch stopped before its set was complete.
    for (const QString &target : targets) {
        const QString temporary = switchTemporaryPath(target);
        if (existsAsEntry(temporary) && !durable::removeFile(temporary, &why))
            return fail(error, Stage::NothingChanged, temporary,
                        QStringLiteral("a file left by an interrupted save could not be removed: %1").arg(why));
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
    if (!finishInterruptedSwitch(withMarker ? markerPath : QString(), targets, error)) {
        // An earlier set that could not be put in place is no file this switch changed.
        if (error && error->stage == Stage::Completes) {
            error->stage = Stage::NothingChanged;
            error->reason = QStringLiteral("an interrupted save could not be completed: %1").arg(error->reason);
        }
        return false;
    }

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
    for (const QString &target : targets) {
        const QFileInfo info(target);
        if (!info.dir().exists())
            return fail(error, Stage::NothingChanged, target, QStringLiteral("the folder does not exist"));
        int mode = -1; // a new file: what the umask allows
        if (info.exists()) {
            if (!info.isFile())
                return fail(error, Stage::NothingChanged, target, QStringLiteral("a folder of that name is in the way"));
            if (!info.isWritable())
                return fail(error, Stage::NothingChanged, target, QStringLiteral("the file is read-only"));
            struct stat st;
            if (::stat(QFile::encodeName(target).constData(), &st) == 0)
                mode = int(st.st_mode & 07777);
        }
        modes.push_back(mode);
    }

    QStringList written;
    auto discard = [&] {
        for (const QString &temporary : written)
            durable::removeFile(temporary, nullptr);
    };
    QString why;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (testStop.afterTemporaryFiles == int(i))
            return fail(error, Stage::NothingChanged, targets[qsizetype(i)], QStringLiteral("stopped (test)"));
        const QString temporary = switchTemporaryPath(targets[qsizetype(i)]);
        if (!durable::writeFile(temporary, files[i].second, modes[i], false, &why)) {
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
        if (!durable::writeFile(markerPath, markerContent(names), -1, false, &why)
            || !durable::syncFolder(QFileInfo(markerPath).absolutePath(), &why)) {
            durable::removeFile(markerPath, nullptr);
            discard();
            return fail(error, Stage::NothingChanged, markerPath, why);
        }
    }

    // From here on, with a marker, the new set is what the next open finds.
    const Stage afterMarker = withMarker ? Stage::Completes : Stage::NothingChanged;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (testStop.afterRenames == int(i))
            return fail(error, afterMarker, targets[qsizetype(i)], QStringLiteral("stopped (test)"));
        if (!durable::renameFile(written[qsizetype(i)], targets[qsizetype(i)], &why)) {
            if (!withMarker)
                discard();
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
