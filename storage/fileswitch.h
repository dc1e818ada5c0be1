#pragma once
// Replacing several files as one: after a kill or a power cut at any moment, the files
// hold either all their old contents or all their new ones, never a mix.
//
// The switch:
//   1. every new content goes into a temporary file beside its target, flushed to the
//      disk (fsync), and so are the folders that hold them. Each switch names its own
//      temporary files (".lintavo-<switch>-<target>.new", short whatever the target's
//      name), so no two switches ever write one file;
//   2. a marker file lists the targets with their temporary files and ends with a closing
//      line; it is flushed with its folder. From here on the new set is complete on disk;
//   3. each temporary file is renamed over its target; the folders are flushed;
//   4. the marker is removed.
// finishInterruptedSwitch, run before the files are read or written again, completes a
// switch that was stopped after step 2 (the renames left are made) and rolls back one
// that was stopped before (its temporary files are removed), so no stray file stays.
//
// A disk that does not tell case apart (FAT, exFAT, many network shares) reaches the file
// listed as "shop.bar" by "Shop.bar" too, and keeps that entry's name when a file is
// renamed onto it. A switch writes each target as its folder lists it (durable::listedName),
// so its marker and temporary files name the files whatever case they were typed in; and
// the settling of a switch finds the markers beside its own that bear another name (the
// files typed in another case, by this version or an earlier one) but name the same
// files, and settles them too. Earlier versions named a marker and its files as they were
// typed, and their saves of another spelling did not find it: when several switches of the
// same files are pending, or a marker names its files otherwise than the disk lists them,
// a complete switch whose files were written after its marker was overtaken by a later
// save, and is rolled back instead of completed.
// A switch is refused before step 1 when the file system cannot hold a target's name:
// one longer than it says it holds, or one it refuses when the name is tried (a FAT disk
// refuses "?" and ":"). A first rename that fails is undone (no target changed yet) and
// the switch counts as not made. One of an earlier version that got past step 2 with
// such a name can never be completed, and is rolled back too, said once.
// The file names and contents are exactly the targets' own: readers that know nothing of
// the switch see ordinary files.
//
// Two copies of the program may use one folder at once. A switch, and the settling of a
// stopped one, run only under the folder's SwitchLock, so what one copy finds while it
// holds the lock was left by a switch that stopped: never by one still running.
//
// The marker names its targets relative to its own folder (they lie in that folder or
// in one of its sub-folders), so a folder that was moved, renamed or mounted elsewhere
// between a stopped switch and the next use finishes or rolls back the same way. Markers
// of earlier versions named their targets only (the temporary file was ".<name>.lintavo-new"),
// at first by absolute path: such a marker is followed only while those paths are still
// the files beside it; otherwise it is left alone, with everything it names, and the
// caller is told where the files were.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

struct FileSwitchError {
    // How far the switch got, which decides what the user can be told.
    enum class Stage {
        NothingChanged, // stopped before the new set was complete: every file keeps its old content
        Completes,      // the new set is complete on disk and its marker says so; the next
                        // finishInterruptedSwitch (the next open or save) puts it in place
        Replaced,       // one file without a marker: it holds the new content, but the disk did
                        // not confirm its folder
        LeftAlone,      // a stopped switch whose marker names files elsewhere (`path`, the folder
                        // they were in): nothing was touched
        Busy,           // another copy of the program held the folder's lock for longer than the
                        // wait (`path`, the folder): nothing was touched
        LockRefused,    // the folder's lock file (`path`) exists but this user may not open it
                        // (`reason`), so a copy that holds it cannot be waited for: nothing was
                        // touched
        Abandoned,      // a stopped switch that can never be completed, because the file system
                        // cannot hold the name of its target `path` (`reason`): its temporary
                        // files and its marker were removed, every file keeps what it held
        NameRefused,    // the file system refused the name of the target `path` (`reason`, its
                        // own answer) before any target changed: nothing was changed, and no
                        // temporary file or marker is left
        AbandonedNameRefused, // as Abandoned, the file system refusing the name of `path`
                              // itself (`reason`, its own answer)
        MarkerUnreadable, // the marker of a stopped switch (`path`) exists but this user may not
                          // read it (`reason`), so the switch can be neither completed nor
                          // rolled back: nothing was touched
    };
    Stage stage = Stage::NothingChanged;
    QString path;   // the file concerned
    QString reason; // why, for a message
};

// The advisory lock that keeps two copies of the program apart in one folder: a lock
// (flock) on the file ".lintavo-lock" there, which exists only while it is held. Each
// holder has its own open file, so two holders in one process exclude each other too.
// The lock goes when the holder releases it, ends or is killed.
class SwitchLock
{
public:
    SwitchLock() = default;
    ~SwitchLock() { release(); }
    SwitchLock(const SwitchLock &) = delete;
    SwitchLock &operator=(const SwitchLock &) = delete;

    // Takes the lock of `folder`, waiting while another holder has it (at most
    // switchLockWait()); Busy after that. A lock file this user may only read (another
    // user's) is locked all the same; one this user may not open at all is LockRefused,
    // as a copy holding it could not be waited for. A lock file that goes while it is
    // being opened (its holder let go) is looked for again, made or locked afresh. In a
    // folder where this user can create no file and finds none (missing, read-only) no
    // copy of the program can switch files either: the lock is then held without a lock
    // file. Something other than a file at the lock's name is damage (nothing is removed).
    bool acquire(const QString &folder, FileSwitchError *error);
    void release();
    // True while this holds the lock of `folder`.
    bool holds(const QString &folder) const;

    static QString lockFileName() { return QStringLiteral(".lintavo-lock"); }

private:
    int m_fd = -1;
    bool m_held = false;
    QString m_folder;
};

// How long acquire waits for another holder, in milliseconds.
int switchLockWait();
// For tests: another wait; < 0 goes back to the usual one.
void setSwitchLockWaitForTesting(int milliseconds);
// For tests: every lock file that exists behaves as one of another user, which this user
// may only read (ReadOnly) or not open at all (Unreadable), as tests run by the superuser
// cannot see otherwise.
enum class LockFileAccess { Usual, ReadOnly, Unreadable };
void setLockFileAccessForTesting(LockFileAccess access);
// For tests: the lock's folder lets this user make no new file there (EACCES), as one this
// user may only read, which tests run by the superuser cannot make either.
void setLockFolderWithoutNewFilesForTesting(bool withoutNewFiles);
// For tests: runs `between` after an open of the lock file for writing was refused and
// before the open that only reads, as another copy that lets go of the lock (and removes
// its file) at that moment; an empty one runs nothing.
void setBetweenLockOpensForTesting(std::function<void()> between);

// A short name for a temporary file of `targetFileName` beside it: ".lintavo-<tag>-<hash of
// the target's name><suffix>", 38 bytes with a 4-byte suffix. `tag` is 8 hexadecimal
// digits, new for each writer (newTemporaryTag).
QString shortTemporaryName(const QString &targetFileName, const QString &tag, const QString &suffix);
// True when `name` is such a temporary name of `targetFileName`, whatever its tag.
bool isShortTemporaryNameOf(const QString &name, const QString &targetFileName, const QString &suffix);
QString newTemporaryTag();
// 16 hexadecimal digits that stand for a file name in the names above.
QString fileNameHash(const QString &fileName);

// Whether the file system takes the name of `target` (see durable::fileSystemTakesName),
// tried in a folder of a short name of its own beside it: ".lintavo-<tag>-<hash>.try".
// False with the file system's answer in `reason` when it refuses the name.
bool fileSystemTakesName(const QString &target, QString *reason);
// Removes the folders that a stopped try of `target`'s name left; how many went.
int removeNameTrialsOf(const QString &target);

// The name of the marker of a switch of files named `fileName` (a project's seven files
// share one name): ".lintavo-switch-<hash of the name>", short whatever the name; and the
// one earlier versions gave it, ".<name>.lintavo-switch".
QString switchMarkerName(const QString &fileName);
QString legacySwitchMarkerName(const QString &fileName);

// The temporary file of a target that earlier versions wrote (".<name>.lintavo-new").
QString legacySwitchTemporaryPath(const QString &target);

// Writes `files` (target, content) as one switch, under `lock` (held on the marker's
// folder, or on the single target's folder). With a single file no marker is needed (one
// rename is already all or nothing) and `markerPath` may be empty; otherwise every
// target must lie in the marker's folder or in one of its sub-folders. A stopped switch
// of these files (its marker at `markerPath` or at one of `earlierMarkerPaths`) is
// settled first. On failure before the marker, or at the first rename (the marker then
// goes too), nothing changed and no temporary file is left; `error->stage` says how far
// it got (NameRefused: the file system refused a target's name, when it was tried or at
// that rename). `alsoNamed`: files the caller makes after the switch, under the same lock,
// whose names the file system is asked to take with the targets', before anything is
// written (what a stopped try of their names left goes first). Each target is written
// under the name its folder lists, when it exists.
bool switchFilesTogether(const SwitchLock &lock, const std::vector<std::pair<QString, QByteArray>> &files,
                         const QString &markerPath, FileSwitchError *error,
                         const QStringList &earlierMarkerPaths = {}, const QStringList &alsoNamed = {});

// Completes or rolls back a switch interrupted earlier, under `lock` (held on the
// markers' folder). Each of `markerPaths` that exists is settled in turn, after every
// marker beside them under another name that names one of `targets` as the file system
// names it. `targets` are the files the caller is about to use (their temporary files,
// named after them as given or as their folder lists them, are removed when no complete
// marker names them). True when nothing was interrupted or the set is whole
// again. Stage Completes: the set could not be put in place now, and its marker stays for
// the next call. Stage Abandoned (AbandonedNameRefused): a set that can never be put in
// place (the file system cannot hold a target's name, or refuses it when renamed to or
// tried) was rolled back, said once; so is a set stopped before it was complete under such
// a name, whose files went. Stage MarkerUnreadable: a marker this user may not read
// (another user's) is left as it is. A marker that is no regular file (a link, a pipe, a
// folder) is damage: it is neither read nor removed.
bool finishInterruptedSwitch(const SwitchLock &lock, const QStringList &markerPaths, const QStringList &targets,
                             FileSwitchError *error);

// For tests: a switch stops as if the program were killed, after writing this many
// temporary files (before the marker), or after this many renames. -1: never.
// `pauseBetweenRenamesMs` holds each switch that long before each rename, so that a
// test can meet a switch half done.
struct FileSwitchStop {
    int afterTemporaryFiles = -1;
    int afterRenames = -1;
    int pauseBetweenRenamesMs = 0;
};
void stopFileSwitchesForTesting(FileSwitchStop stop);
// For tests: every marker that exists behaves as one of another user that this user may
// not read (EACCES), as tests run by the superuser cannot see otherwise.
void setMarkersUnreadableForTesting(bool unreadable);
