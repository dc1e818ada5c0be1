#pragma once
// The file calls a save makes so that what it wrote survives a power cut: a file written
// and flushed to the disk (fsync), its folder flushed so that the names created, renamed
// or removed in it are on the disk too, a rename. Each failure comes back with its reason
// in words and is never ignored: a write the disk did not confirm is no write a save may
// report as done.
#include <QByteArray>
#include <QString>

namespace durable {

// Writes `bytes` into `path` and flushes it to the disk. `exclusive`: the file must not
// exist yet; otherwise an existing file is emptied first (a link is not followed).
// `mode` < 0: the permissions the umask leaves of 0666, as any new file gets; otherwise
// exactly those bits (a replaced file keeps its own, which the umask would cut).
bool writeFile(const QString &path, const QByteArray &bytes, int mode, bool exclusive, QString *reason);
// Flushes a folder: the names created, renamed or removed in it reach the disk.
bool syncFolder(const QString &folder, QString *reason);
// Renames `from` over `to` (replaced when it exists).
bool renameFile(const QString &from, const QString &to, QString *reason);
// Renames `from` to `to` only while nothing is at `to`; `*occupied` tells that case apart.
bool renameWithoutReplacing(const QString &from, const QString &to, bool *occupied, QString *reason);
// Removes a file; one that is already gone is no failure.
bool removeFile(const QString &path, QString *reason);

// The longest file name, in bytes, that the file system of `folder` holds (as it says
// itself); NAME_MAX when it cannot be asked (a missing folder).
int maxNameBytes(const QString &folder);
// False when no file can ever be made at `path`: its name is longer than its folder's
// file system holds, or the whole path longer than the system takes. `reason` then says
// so in words. Short temporary names fit where the target's does not, so a writer asks
// this of every target before it writes anything.
bool nameFits(const QString &path, QString *reason);

} // namespace durable

// For tests: one call fails as a failing disk makes it fail, with `error` (an errno
// value): the call of kind `call` numbered `occurrence` (0: the first) since the failure
// was set. It fails once; fileCallFailedForTesting then says that it did.
enum class FileCall { Write, ChangeMode, SyncFile, SyncFolder, Rename, Remove };
struct FileCallFailure {
    FileCall call = FileCall::Write;
    int occurrence = 0;
    int error = 0;
};
void failFileCallForTesting(const FileCallFailure &failure);
// For tests: the file system of `folder` holds names of at most `bytes` bytes, as one of
// another kind mounted there would (an encrypted home holds 143); < 0 forgets it.
void setNameLimitForTesting(const QString &folder, int bytes);
void stopFailingFileCallsForTesting();
bool fileCallFailedForTesting();
