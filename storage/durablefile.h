#pragma once
// The file calls a save makes so that what it wrote survives a power cut: a file written
// and flushed to the disk (fsync), its folder flushed so that the names created, renamed
// or removed in it are on the disk too, a rename. Each failure comes back with its reason
// in words and is never ignored: a write the disk did not confirm is no write a save may
// report as done.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace durable {

// Writes `bytes` into `path` and flushes it to the disk. `exclusive`: the file must not
// exist yet; otherwise an existing file is emptied first (a link is not followed).
// `mode` < 0: the permissions the umask leaves of 0666, as any new file gets; otherwise
// exactly those bits (a replaced file keeps its own, which the umask would cut).
bool writeFile(const QString &path, const QByteArray &bytes, int mode, bool exclusive, QString *reason);
// Flushes a folder: the names created, renamed or removed in it reach the disk.
bool syncFolder(const QString &folder, QString *reason);
// Renames `from` over `to` (replaced when it exists). On failure `*error` (when given)
// holds the system's error number, so that a name the file system refuses can be told
// apart (refusesName).
bool renameFile(const QString &from, const QString &to, QString *reason, int *error = nullptr);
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

// True when `error` (a system error number) is a file system's refusal of a file name
// itself, which no later try changes: characters it does not take (EINVAL, EILSEQ), or a
// name longer than it holds whatever it says of its limits (ENAMETOOLONG). A FAT or exFAT
// disk says it holds names of 1530 bytes, holds 255 UTF-16 units and refuses
// " * : < > ? \ | with EINVAL.
bool refusesName(int error);
// Asks the file system whether it takes the name of `path`, which no rule known here can
// tell for every file system: a file of that name is made in the new, empty folder
// `trialFolder` beside `path` (on the same file system, under the same rules) and removed
// again with the folder, so that nothing ever stands at `path` itself. False, with the
// file system's answer in `reason`, when it refuses the name (refusesName). A name
// already there is taken. Any other failure (no permission, a full disk) is no answer
// about the name: true, and the write that follows says what fails.
bool fileSystemTakesName(const QString &path, const QString &trialFolder, QString *reason);
// Removes what a stopped fileSystemTakesName left: the file `fileName` in `trialFolder`
// and the folder. False when the folder stays (it holds something else).
bool removeNameTrial(const QString &trialFolder, const QString &fileName);

// The bytes the system's file calls take for `path`. Every call of this module, and every
// call the switch of a project's files makes on a file it names, takes its path from here.
QByteArray systemPath(const QString &path);

// One name a folder lists.
struct FolderEntry {
    QString name;
    bool isFolder = false; // a folder (not a link to one)
    bool isFile = false;   // a regular file (not a link to one)
};
// Every entry `folder` lists ("." and ".." aside), in no particular order; none when it
// cannot be listed. While a FolderListings lives, from its one listing of the folder.
QList<FolderEntry> folderEntries(const QString &folder);

// While one lives, each folder is listed once (in this thread; one made while another
// lives shares it): folderEntries, listedName and sameName read one listing of it, which
// every call of this module that makes, renames or removes a name in the folder forgets.
// A command opens one while it holds its folders' lock, so that what was listed changes
// only by its own calls.
class FolderListings
{
public:
    FolderListings();
    ~FolderListings();
    FolderListings(const FolderListings &) = delete;
    FolderListings &operator=(const FolderListings &) = delete;
};

// The name under which `folder` lists the entry that `name` reaches there, or an empty
// string when it reaches none. A file system that does not tell case apart (a FAT or
// exFAT disk, many network shares) reaches the entry listed as "shop.bar" by "Shop.bar"
// too, and keeps that entry's name when a file is renamed onto it; elsewhere a name
// reaches only itself, and the folder is not listed to say so.
QString listedName(const QString &folder, const QString &name);
// `path` with its file's name as its folder lists it (listedName); `path` itself when it
// reaches no entry.
QString listedPath(const QString &path);
// True when the names `a` and `b` reach one entry of `folder`: the same name, or two
// spellings of one name where the file system does not tell case apart. When neither
// reaches an entry, true when they differ in ASCII case only and the folder is seen to
// fold case (an entry of it is reached by its name in the other case).
bool sameName(const QString &folder, const QString &a, const QString &b);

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
// For tests: the file system of `folder` (the folder and every folder below it, as one
// mounted there) refuses each new name for which `rule` gives a system error number (0:
// taken) when a file or folder is made or renamed to it, as a file system of other rules
// does; an empty rule forgets it.
void setNameRuleForTesting(const QString &folder, std::function<int(const QString &fileName)> rule);
// For tests: the file system of `folder` (the folder and every folder below it, as one
// mounted there) does not tell ASCII case apart, as a FAT disk, which a test machine's
// disk cannot show: for every file call of this module (systemPath) a name that its folder
// does not list as written reaches the entry listed in another ASCII case, if any. So a
// lookup by that name finds the listed entry, a file renamed onto it replaces that entry,
// which keeps its name, and a file made under it is that entry; a name that reaches no
// entry makes one as written. The listing of a folder is the disk's own. False forgets it.
void emulateCaseFoldingDiskForTesting(const QString &folder, bool folds);
void stopFailingFileCallsForTesting();
bool fileCallFailedForTesting();
