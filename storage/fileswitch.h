#pragma once
// Replacing several files as one: after a kill or a power cut at any moment, the files
// hold either all their old contents or all their new ones, never a mix.
//
// The switch:
//   1. every new content goes into a temporary file beside its target (".<name>.lintavo-new"),
//      which is flushed to the disk (fsync), and so are the folders that hold them;
//   2. a marker file lists the targets and ends with a closing line; it is flushed with
//      its folder. From here on the new set is complete on disk;
//   3. each temporary file is renamed over its target; the folders are flushed;
//   4. the marker is removed.
// finishInterruptedSwitch, run before the files are read or written again, completes a
// switch that was stopped after step 2 (the renames left are made) and rolls back one
// that was stopped before (its temporary files are removed), so no stray file stays.
// The file names and contents are exactly the targets' own: readers that know nothing of
// the switch see ordinary files.
//
// The marker names its targets relative to its own folder (they lie in that folder or
// in one of its sub-folders), so a folder that was moved, renamed or mounted elsewhere
// between a stopped switch and the next use finishes or rolls back the same way. Markers
// of earlier versions named absolute paths: such a marker is followed only while those
// paths are still the files beside it; otherwise it is left alone, with everything it
// names, and the caller is told where the files were.
#include <QByteArray>
#include <QString>
#include <QStringList>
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
    };
    Stage stage = Stage::NothingChanged;
    QString path;   // the file concerned
    QString reason; // why, for a message
};

// The temporary file that holds a target's new content during a switch.
QString switchTemporaryPath(const QString &target);

// Writes `files` (target, content) as one switch. With a single file no marker is needed
// (one rename is already all or nothing) and `markerPath` may be empty; otherwise every
// target must lie in the marker's folder or in one of its sub-folders. On failure
// before the marker, nothing changed and no temporary file is left; `error->stage` says
// how far it got.
bool switchFilesTogether(const std::vector<std::pair<QString, QByteArray>> &files, const QString &markerPath,
                         FileSwitchError *error);

// Completes or rolls back a switch interrupted earlier. `targets` are the files the caller
// is about to use (their temporary files are removed when no complete marker names them).
// True when nothing was interrupted or the set is whole again. Stage Completes: the set
// could not be put in place now, and its marker stays for the next call.
bool finishInterruptedSwitch(const QString &markerPath, const QStringList &targets, FileSwitchError *error);

// For tests: a switch stops as if the program were killed, after writing this many
// temporary files (before the marker), or after this many renames. -1: never.
struct FileSwitchStop {
    int afterTemporaryFiles = -1;
    int afterRenames = -1;
};
void stopFileSwitchesForTesting(FileSwitchStop stop);
