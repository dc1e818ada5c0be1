/*
 * Reads and writes a project kept as seven files: one settings file and six object files, one in
 * each of the folders 000 to 005 under "<base>/project". Every access runs under the project
 * folder's SwitchLock. An open first settles a stopped switch of the files in that folder, then
 * checks the names and reads each file whole; the bytes are parsed only after the lock is
 * released. A save encodes the content, parses those bytes back so that a set which would not open
 * again is refused before the disk changes, and then switches all seven files as one. The
 * FileSwitchError stages are mapped to ProjectFileError kinds, whose open, save and create
 * messages are built from the shared phrase helpers.
 */
#include "storage/projectfileset.h"

#include "design/labelobjects.h"
#include "platform/quotedtext.h"
#include "storage/durablefile.h"
#include "storage/fileswitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder read from a marker file: shown whole up to a length no real folder reaches,
// cut between two characters past it.
static QString shownFolder(const QString &folder)
{
    constexpr int maxShown = 200;
    return quotedExcerpt(QDir::toNativeSeparators(folder), maxShown);
}

// Another copy of the program holds the project folder's lock.
static QString busyFolder(const QString &folder)
{
    // The folder is shown whole, with native separators. It is the lock's folder, unlike the
    // marker-read folders that shownFolder cuts.
    return QStringLiteral("another copy of the program is saving or opening a project in the folder \"%1\"")
        .arg(QDir::toNativeSeparators(folder));
}

// A lock file that cannot be opened: what it means and what the user can do.
static QString lockRefused(const QString &lockFile, const QString &reason)
{
    return QStringLiteral("the lock file \"%1\" of the project folder cannot be opened (%2), so the program cannot "
                          "make sure that no other copy of it is saving there")
        .arg(QDir::toNativeSeparators(lockFile), reason);
}

static QString removeLockFileHint()
{
    return QStringLiteral("If no other copy of the program is running, also under another user, remove that file and "
                          "try again.");
}

// A name the file system cannot hold.
static QString nameTooLong(const QString &path, const QString &reason)
{
    // Only the file-name part is shown, since the length limit is on the name and the folder would
    // only lengthen the message.
    return QStringLiteral("the file name \"%1\" is too long for the file system (%2)")
        .arg(QFileInfo(path).fileName(), reason);
}

// A name the file system refuses when a file is made or renamed to it, in its own words.
static QString nameRefused(const QString &path, const QString &reason)
{
    // The folder is named separately because whether a name is refused depends on the file system
    // that folder lies on.
    const QFileInfo info(path);
    return QStringLiteral("the file system of the folder \"%1\" refuses the file name \"%2\" (%3)")
        .arg(QDir::toNativeSeparators(info.absolutePath()), info.fileName(), reason);
}

// A stopped save that was rolled back, as it could never be completed: the file system
// cannot hold a name (`nameProblem`).
static QString abandonedSave(const QString &whichSave, const QString &nameProblem)
{
    // `whichSave` is a lower-case phrase such as "a save of it", so the text continues the
    // caller's "could not be opened: " sentence.
    return QStringLiteral("%1 was stopped and can never be completed: %2. The files it left were removed, and the "
                          "project's files were kept as they are.")
        .arg(whichSave, nameProblem);
}

// What made a stopped save impossible to complete: a name longer than the file system
// holds, or one it refuses otherwise.
static QString abandonedNameProblem(ProjectFileError::Kind kind, const QString &path, const QString &reason)
{
    // Only AbandonedSaveOfRefusedName gets the refused wording; AbandonedSave and any other kind
    // get the too-long wording.
    return kind == ProjectFileError::Kind::AbandonedSaveOfRefusedName ? nameRefused(path, reason)
                                                                     : nameTooLong(path, reason);
}

// The mark of a stopped save that this user may not read (another user's save left it).
static QString markerUnreadable(const QString &marker, const QString &reason)
{
    return QStringLiteral("the file \"%1\", the mark of a save of the project that was stopped, cannot be read (%2), "
                          "so the program can neither complete that save nor undo it")
        .arg(QDir::toNativeSeparators(marker), reason);
}

static QString removeMarkerHint()
{
    return QStringLiteral("If no other copy of the program is running, also under another user, remove that file and "
                          "try again.");
}

// What a save stopped in a folder the project has left means for the user.
static QString interruptedElsewhere(const QString &whichSave, const QString &folder)
{
    // `folder` is the one a marker recorded, so it goes through shownFolder and is cut when it is
    // implausibly long.
    return QStringLiteral("%1 was stopped while its folder was \"%2\", and the project no longer lies there, so its "
                          "files were left as they are. Make that folder reachable again (move the folder back, or "
                          "mount its disk there again) and open the project to complete that save.")
        .arg(whichSave, shownFolder(folder));
}

// Kinds not listed fall to the default, which shows only `reason`; Missing and the Busy-style
// kinds say nothing changed, because an open writes nothing.
QString ProjectFileError::openMessage() const
{
    const QString file = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::Missing:
        return QStringLiteral("The project could not be opened: the file \"%1\" is missing or cannot be read. "
                              "Nothing was changed.")
            .arg(file);
    case Kind::Damaged:
        if (line == 0)
            return QStringLiteral("The project could not be opened: the file \"%1\" is damaged (%2). Nothing was changed.")
                .arg(file, reason);
        return QStringLiteral("The project could not be opened: the file \"%1\" is damaged in line %2 (%3). "
                              "Nothing was changed.")
            .arg(file)
            .arg(line)
            .arg(reason);
    // For this kind `reason` holds the object count as text (parse sets it with QString::number).
    // For example, "1200" yields "it holds 1200 objects".
    case Kind::TooManyObjects:
        return QStringLiteral("The project could not be opened: it holds %1 objects, more than the %2 one label can "
                              "hold. Nothing was changed.")
            .arg(reason)
            .arg(maxObjectsOnLabel);
    // From an open, this is a switch whose set is complete but could not be put in place now; its
    // marker stays, so the next open tries again.
    case Kind::SavedNotFinished:
        return QStringLiteral("The project could not be opened: a save of it that was stopped could not be "
                              "completed on the file \"%1\" (%2). Its files were kept as they are, and the next open "
                              "completes that save.")
            .arg(file, reason);
    case Kind::InterruptedElsewhere:
        return QStringLiteral("The project could not be opened: %1 Nothing was changed.")
            .arg(interruptedElsewhere(QStringLiteral("a save of this project"), path));
    case Kind::Busy:
        return QStringLiteral("The project could not be opened: %1. Nothing was changed; try again in a moment.")
            .arg(busyFolder(path));
    case Kind::LockRefused:
        return QStringLiteral("The project could not be opened: %1. Nothing was changed. %2")
            .arg(lockRefused(path, reason), removeLockFileHint());
    case Kind::NameTooLong:
        return QStringLiteral("The project could not be opened: %1, so no project of that name can be kept there. "
                              "Nothing was changed.")
            .arg(nameTooLong(path, reason));
    case Kind::AbandonedSave:
    case Kind::AbandonedSaveOfRefusedName:
        return QStringLiteral("The project could not be opened: %1")
            .arg(abandonedSave(QStringLiteral("a save of it"), abandonedNameProblem(kind, path, reason)));
    case Kind::MarkerUnreadable:
        return QStringLiteral("The project could not be opened: %1. Nothing was changed. %2")
            .arg(markerUnreadable(path, reason), removeMarkerHint());
    default:
        return QStringLiteral("The project could not be opened: %1").arg(reason);
    }
}

// WouldNotOpen comes only from write's parse of its own bytes. NotWritten and any other kind not
// listed use the default "could not be written" text.
QString ProjectFileError::saveMessage() const
{
    const QString file = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::WouldNotOpen:
        if (line == 0)
            return QStringLiteral("The project could not be saved: the file \"%1\" would not open again (%2). "
                                  "The files of the project were not changed.")
                .arg(file, reason);
        return QStringLiteral("The project could not be saved: the file \"%1\" would not open again (line %2: %3). "
                              "The files of the project were not changed.")
            .arg(file)
            .arg(line)
            .arg(reason);
    // The switch got past its marker, so the next finishInterruptedSwitch, at the next open, puts
    // the new set in place.
    case Kind::SavedNotFinished:
        return QStringLiteral("The project was saved, but its last step failed on the file \"%1\" (%2). The save "
                              "will be completed the next time the project is opened.")
            .arg(file, reason);
    case Kind::Unconfirmed:
        return QStringLiteral("The project was saved, but the disk did not confirm the file \"%1\" (%2).")
            .arg(file, reason);
    case Kind::InterruptedElsewhere:
        return QStringLiteral("The project could not be saved: %1 The files of the project were not changed.")
            .arg(interruptedElsewhere(QStringLiteral("an earlier save of this project"), path));
    case Kind::Busy:
        return QStringLiteral("The project could not be saved: %1. The files of the project were not changed; try "
                              "again in a moment.")
            .arg(busyFolder(path));
    case Kind::LockRefused:
        return QStringLiteral("The project could not be saved: %1. The files of the project were not changed. %2")
            .arg(lockRefused(path, reason), removeLockFileHint());
    case Kind::NameTooLong:
        return QStringLiteral("The project could not be saved: %1. Choose a shorter name. Nothing was changed.")
            .arg(nameTooLong(path, reason));
    case Kind::NameRefused:
        return QStringLiteral("The project could not be saved: %1. Choose another name. Nothing was changed.")
            .arg(nameRefused(path, reason));
    case Kind::AbandonedSave:
    case Kind::AbandonedSaveOfRefusedName:
        return QStringLiteral("The project could not be saved: %1")
            .arg(abandonedSave(QStringLiteral("an earlier save of it"), abandonedNameProblem(kind, path, reason)));
    case Kind::MarkerUnreadable:
        return QStringLiteral("The project could not be saved: %1. The files of the project were not changed. %2")
            .arg(markerUnreadable(path, reason), removeMarkerHint());
    default:
        return QStringLiteral("The project could not be saved: the file \"%1\" could not be written (%2). "
                              "The files of the project were not changed.")
            .arg(file, reason);
    }
}

// There is no WouldNotOpen case: createEmpty writes empty files without parsing them back, so that
// kind cannot arise here.
QString ProjectFileError::createMessage() const
{
    const QString file = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::SavedNotFinished:
        return QStringLiteral("The new project was created, but its last step failed on the file \"%1\" (%2). It "
                              "will be completed the next time the project is opened.")
            .arg(file, reason);
    case Kind::Unconfirmed:
        return QStringLiteral("The new project was created, but the disk did not confirm the file \"%1\" (%2).")
            .arg(file, reason);
    case Kind::InterruptedElsewhere:
        return QStringLiteral("The new project could not be created: %1")
            .arg(interruptedElsewhere(QStringLiteral("an earlier save of a project of this name"), path));
    case Kind::Busy:
        return QStringLiteral("The new project could not be created: %1. Nothing was changed; try again in a moment.")
            .arg(busyFolder(path));
    case Kind::LockRefused:
        return QStringLiteral("The new project could not be created: %1. Nothing was changed. %2")
            .arg(lockRefused(path, reason), removeLockFileHint());
    case Kind::NameTooLong:
        return QStringLiteral("The new project could not be created: %1. Choose a shorter name. Nothing was changed.")
            .arg(nameTooLong(path, reason));
    case Kind::NameRefused:
        return QStringLiteral("The new project could not be created: %1. Choose another name. Nothing was changed.")
            .arg(nameRefused(path, reason));
    case Kind::AbandonedSave:
    case Kind::AbandonedSaveOfRefusedName:
        return QStringLiteral("The new project could not be created: %1")
            .arg(abandonedSave(QStringLiteral("an earlier save of a project of this name"), abandonedNameProblem(kind, path, reason)));
    case Kind::MarkerUnreadable:
        return QStringLiteral("The new project could not be created: %1. Nothing was changed. %2")
            .arg(markerUnreadable(path, reason), removeMarkerHint());
    default:
        return QStringLiteral("The new project could not be created: the file \"%1\" could not be written (%2).")
            .arg(file, reason);
    }
}

// Empty for every kind but the two name faults, so a caller can test the result for emptiness to
// learn whether the name was the problem.
QString ProjectFileError::nameProblem() const
{
    switch (kind) {
    case Kind::NameTooLong:
        return nameTooLong(path, reason);
    case Kind::NameRefused:
        return nameRefused(path, reason);
    default:
        return {};
    }
}

// The order is the order of allPaths after the settings file, and parse and bytesOf rely on it:
// 000 barcodes, 001 pictures, 002 shapes, 003 lines, 004 field list, 005 texts.
const QStringList &ProjectFileSet::objectFolders()
{
    static const QStringList folders = {QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("002"),
                                        QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")};
    return folders;
}

// The size > 1 test keeps a lone "/" from becoming empty. Both separators are chopped, so
// "/home/a/labels//" and "D:\\labels\\" each lose every trailing one.
static QString withoutFinalSlash(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

// The settings file may lie anywhere, while the object files always lie under "<base>/project".
// Only the project folder loses its trailing separators; the settings path is kept as given.
ProjectFileSet::ProjectFileSet(const QString &settingsPath, const QString &baseFolder, const QString &projectFileName)
    : m_settingsPath(settingsPath),
      m_projectFolder(withoutFinalSlash(baseFolder) + QStringLiteral("/project")),
      m_fileName(projectFileName)
{
}

// Here the settings file sits in the project folder itself under the same name as the object
// files, so all seven paths lie in that folder or a direct sub-folder.
ProjectFileSet ProjectFileSet::inProjectFolder(const QString &baseFolder, const QString &projectFileName)
{
    return ProjectFileSet(withoutFinalSlash(baseFolder) + QStringLiteral("/project/") + projectFileName, baseFolder,
                          projectFileName);
}

// For example, project folder "/x/project", folder "003" and name "p.lab" give
// "/x/project/003/p.lab".
QString ProjectFileSet::objectFilePath(const QString &folder) const
{
    return m_projectFolder + QLatin1Char('/') + folder + QLatin1Char('/') + m_fileName;
}

QStringList ProjectFileSet::allPaths() const
{
    // The settings path comes first, so index 0 is settings and indices 1 to 6 follow
    // objectFolders; ProjectFileBytes uses the same indices.
    QStringList paths{m_settingsPath};
    for (const auto &folder : objectFolders())
        paths.append(objectFilePath(folder));
    return paths;
}

// Anything at a path counts, whatever its type. A stat that fails for any reason, such as a
// missing file or a folder that cannot be searched, counts as absent.
bool ProjectFileSet::anyExists() const
{
    for (const auto &path : allPaths())
        if (struct stat st; ::stat(durable::systemPath(path).constData(), &st) == 0)
            return true;
    return false;
}

namespace {

// A name the file system cannot take: why, for the message; always false.
bool nameFault(ProjectFileError *error, ProjectFileError::Kind kind, const QString &path, const QString &why)
{
    // `error` may be null, for callers that only need the answer. The line is reset to 0 because a
    // name fault belongs to no line of any file.
    if (error) {
        error->kind = kind;
        error->path = path;
        error->line = 0;
        error->reason = why;
    }
    return false;
}

} // namespace

// Only the length is judged here, by durable::nameFits; nothing is created on disk, and a failure
// becomes NameTooLong with durable's reason.
bool ProjectFileSet::nameFits(const QString &path, ProjectFileError *error)
{
    QString why;
    if (durable::nameFits(path, &why))
        return true;
    return nameFault(error, ProjectFileError::Kind::NameTooLong, path, why);
}

bool ProjectFileSet::nameTaken(const QString &path, ProjectFileError *error)
{
    // The length is checked first, so a name too long is reported as NameTooLong and is never
    // tried on the disk.
    if (!nameFits(path, error))
        return false;
    QString why;
    // This tries the name on the real file system beside the target, so characters a FAT disk
    // refuses are caught too; the refusal becomes NameRefused in the file system's own words.
    if (fileSystemTakesName(path, &why))
        return true;
    return nameFault(error, ProjectFileError::Kind::NameRefused, path, why);
}

bool ProjectFileSet::isSameProjectAs(const QString &otherFileName) const
{
    return durable::sameName(m_projectFolder, m_fileName, otherFileName);
}

bool ProjectFileSet::namesFit(ProjectFileError *error) const
{
    // This stops at the first path that does not fit, so `error` names that one path; the settings
    // path is checked first.
    for (const QString &path : allPaths())
        if (!nameFits(path, error))
            return false;
    return true;
}

// ---- reading ------------------------------------------------------------------------

static QString tooLargeReason()
{
    // The limit is shown in whole megabytes, rounded down by the integer division.
    return QStringLiteral("it is larger than %1 MB, more than any project file holds")
        .arg(ProjectFileSet::maxFileBytes / (1024 * 1024));
}

// Reads a project file whole. It is opened without waiting on whatever stands at its
// name (a pipe would hold the open for ever), and anything but a regular file is damage.
static bool readBytes(const QString &path, QByteArray &bytes, ProjectFileError *error)
{
    // Every failure fills the same four fields and returns false, so each check below reads as one
    // line.
    auto failed = [&](ProjectFileError::Kind kind, const QString &why) {
        if (error) {
            error->kind = kind;
            error->path = path;
            error->line = 0;
            error->reason = why;
        }
        return false;
    };
    // O_CLOEXEC keeps the descriptor out of any child process. Any open failure, whether absent or
    // not permitted, is reported as Missing with the system's text.
    const int fd = ::open(durable::systemPath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(ProjectFileError::Kind::Missing, QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    // With AutoCloseHandle the QFile owns the descriptor once opened, so only this branch closes
    // it by hand. Every later return relies on the QFile closing it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(ProjectFileError::Kind::Missing, file.errorString());
    }
    struct stat st;
    // The type and size come from the descriptor just opened, not from the name again, so they
    // describe the very file that is read.
    if (::fstat(fd, &st) != 0)
        return failed(ProjectFileError::Kind::Missing, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return failed(ProjectFileError::Kind::Damaged, QStringLiteral("it is not a regular file"));
    // Reading a larger one whole would cost gigabytes.
    if (st.st_size > ProjectFileSet::maxFileBytes)
        return failed(ProjectFileError::Kind::Damaged, tooLargeReason());
    bytes = file.readAll();
    // A failure while reading is reported as Missing, not Damaged: the content could not be had,
    // but it was not shown to be wrong.
    if (file.error() != QFileDevice::NoError)
        return failed(ProjectFileError::Kind::Missing, file.errorString());
    return true;
}

// The decoded text is split into lines, and each non-blank line is split into fields and built by
// Record::fromFields. Line numbers count blank lines too, so they match an editor's. Records are
// appended to `records` as they parse, so a failure can leave earlier ones there; parse uses a
// local content for that reason.
template<typename Record>
static bool parseRecordFile(const QByteArray &bytes, const QString &path, std::vector<Record> &records,
                            bool checkIndices, ProjectFileError *error)
{
    const QStringList lines = recordcodec::splitLines(recordcodec::decodeFileText(bytes));
    QSet<int> used;
    auto damaged = [&](int line, const QString &why) {
        if (error) {
            error->kind = ProjectFileError::Kind::Damaged;
            error->path = path;
            error->line = line;
            error->reason = why;
        }
        return false;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        if (lines[i].trimmed().isEmpty())
            continue; // a blank line holds no record
        const auto fields = recordcodec::decodeLine(lines[i]);
        if (!fields)
            return damaged(lineNo, QStringLiteral("a quoted field does not close"));
        RecordError why;
        auto record = Record::fromFields(*fields, &why);
        if (!record)
            return damaged(lineNo, why.text);
        if constexpr (requires { record->index; }) {
            if (checkIndices) {
                if (used.contains(record->index))
                    return damaged(lineNo, QStringLiteral("the object index %1 is used twice").arg(record->index));
                used.insert(record->index);
            }
        }
        records.push_back(std::move(*record));
    }
    return true;
}

static bool damagedFile(ProjectFileError *error, const QString &path, const QString &why)
{
    if (error) {
        error->kind = ProjectFileError::Kind::Damaged;
        error->path = path;
        error->line = 0;
        error->reason = why;
    }
    return false;
}

// Every file's size is checked before any parse, so no oversized file is decoded. Then come
// settings, texts (index 6), barcodes, pictures, shapes and lines, so the first fault in that
// order is the one reported. paths.value gives an empty path when `paths` is shorter than the
// bytes.
bool ProjectFileSet::parse(const ProjectFileBytes &bytes, const QStringList &paths, ProjectContent &content,
                           ProjectFileError *error)
{
    // bytes and paths: settings, 000 barcodes, 001 pictures, 002 shapes, 003 lines,
    // 004 field list, 005 texts.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i].size() > maxFileBytes)
            return damagedFile(error, paths.value(qsizetype(i)), tooLargeReason());
    ProjectContent c;
    if (!parseRecordFile(bytes[0], paths.value(0), c.settings, false, error))
        return false;
    // This check comes after the settings file has been parsed whole, so a line fault in it is
    // reported before its record count.
    if (c.settings.size() > std::size_t(maxSettingsRecords))
        return damagedFile(error, paths.value(0),
                           QStringLiteral("it holds %1 records; a save writes one, and an open reads at most %2")
                               .arg(c.settings.size())
                               .arg(maxSettingsRecords));
    if (!parseRecordFile(bytes[6], paths.value(6), c.texts, true, error))
        return false;
    if (!parseRecordFile(bytes[1], paths.value(1), c.barcodes, true, error))
        return false;
    if (!parseRecordFile(bytes[2], paths.value(2), c.images, true, error))
        return false;
    if (!parseRecordFile(bytes[3], paths.value(3), c.shapes, true, error))
        return false;
    if (!parseRecordFile(bytes[4], paths.value(4), c.lines, true, error))
        return false;
    // The field list is not an object, so it is not counted. The fault names the settings file
    // whichever object file holds the surplus.
    const std::size_t objects = c.texts.size() + c.barcodes.size() + c.images.size() + c.shapes.size() + c.lines.size();
    if (objects > std::size_t(maxObjectsOnLabel)) {
        if (error) {
            error->kind = ProjectFileError::Kind::TooManyObjects;
            error->path = paths.value(0);
            error->line = 0;
            error->reason = QString::number(objects);
        }
        return false;
    }
    // The field-list decode has no failure path here; its only check is the count below.
    c.fieldList = recordcodec::decodeFieldListFile(bytes[5]);
    // Each field is the data column of one barcode or text object: the field list sets
    // the width of the data grid, so a file naming more fields than there are objects to
    // bind them would only cost memory (20000 fields by 10000 records: gigabytes).
    const std::size_t bindable = c.texts.size() + c.barcodes.size();
    // For example, 3 texts and 2 barcodes make 5 bindable objects, so a field list of 6 names is
    // damage and one of 5 is accepted.
    if (std::size_t(c.fieldList.size()) > bindable)
        return damagedFile(error, paths.value(5),
                           QStringLiteral("it names %1 data fields, more than the %2 text and barcode objects of the "
                                          "project can be bound to")
                               .arg(c.fieldList.size())
                               .arg(bindable));
    // `content` is replaced only here, so on any failure the caller's content stays as it was.
    content = std::move(c);
    return true;
}

// From an open, NothingChanged is a read fault of the switch machinery and becomes Damaged.
// Completes, Replaced and NameRefused fall to the default, SavedNotFinished.
static bool openFailed(ProjectFileError *error, const FileSwitchError &why)
{
    if (why.stage == FileSwitchError::Stage::NothingChanged)
        return damagedFile(error, why.path, why.reason);
    if (error) {
        switch (why.stage) {
        case FileSwitchError::Stage::LeftAlone:
            error->kind = ProjectFileError::Kind::InterruptedElsewhere;
            break;
        case FileSwitchError::Stage::Busy:
            error->kind = ProjectFileError::Kind::Busy;
            break;
        case FileSwitchError::Stage::LockRefused:
            error->kind = ProjectFileError::Kind::LockRefused;
            break;
        case FileSwitchError::Stage::Abandoned:
            error->kind = ProjectFileError::Kind::AbandonedSave;
            break;
        case FileSwitchError::Stage::AbandonedNameRefused:
            error->kind = ProjectFileError::Kind::AbandonedSaveOfRefusedName;
            break;
        case FileSwitchError::Stage::MarkerUnreadable:
            error->kind = ProjectFileError::Kind::MarkerUnreadable;
            break;
        default:
            error->kind = ProjectFileError::Kind::SavedNotFinished;
            break;
        }
        error->path = why.path;
        error->line = 0;
        error->reason = why.reason;
    }
    return false;
}

// True when `path` lies in `folder` or in one of its sub-folders.
static bool liesIn(const QString &folder, const QString &path)
{
    // Only the folder itself or a direct sub-folder counts, not deeper ones. With folder
    // "/x/project", "/x/project/003/p.lab" lies in it, while "/x/settings.ini" and
    // "/x/project/a/b/p.lab" do not. Relative paths are made absolute against the current folder
    // first.
    const QString parent = QDir::cleanPath(QFileInfo(path).absolutePath());
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return parent == base || QDir::cleanPath(QFileInfo(parent).absolutePath()) == base;
}

// The lock is held only inside the inner block. Parsing runs after it is released, so a slow parse
// does not keep another copy from saving.
bool ProjectFileSet::read(ProjectContent &content, ProjectFileError *error) const
{
    const QStringList paths = allPaths();
    ProjectFileBytes bytes;
    {
        // While another copy of the program switches the files, it holds this lock: the
        // files are read between two switches, never during one.
        SwitchLock lock;
        FileSwitchError why;
        // Busy, LockRefused and the other stages are passed through openFailed; nothing has been
        // read or settled yet.
        if (!lock.acquire(m_projectFolder, &why))
            return openFailed(error, why);
        // Under the lock the folders change only by the settling below: each is listed
        // once for the settling and the reading.
        const durable::FolderListings listings;
        // A save stopped between its renames is completed (or one stopped before them rolled
        // back) first: the project never opens as part old, part new. Only the project
        // folder's files are switched; a settings file chosen elsewhere is only read.
        QStringList switched;
        // Only paths inside the project folder are handed to the settling, so a settings file
        // elsewhere never has its temporary files removed by it.
        for (const QString &path : paths)
            if (liesIn(m_projectFolder, path))
                switched << path;
        // The legacy marker is passed before the current one, and each that exists is settled in
        // the order given.
        if (!finishInterruptedSwitch(lock, {legacySwitchMarkerPath(), switchMarkerPath()}, switched, &why))
            return openFailed(error, why);
        // A name the file system cannot hold: no such file is there, and none can be.
        if (!namesFit(error))
            return false;
        // Each file as its folder lists it: what the disk shows is what the messages name.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!readBytes(durable::listedPath(paths[qsizetype(i)]), bytes[i], error))
                return false;
    }
    // `paths` are the names as given, and parse uses them for its messages.
    return parse(bytes, paths, content, error);
}

// ---- writing ------------------------------------------------------------------------

template<typename Record>
static QByteArray recordBytes(const std::vector<Record> &records)
{
    // Each record becomes one line of fields, in the vector's order, and recordcodec turns the
    // lines into the file's bytes.
    std::vector<QStringList> lines;
    lines.reserve(records.size());
    for (const auto &r : records)
        lines.push_back(r.toFields());
    return recordcodec::encodeRecordFile(lines);
}

// There is one encoder per record type; the field list, index 5, is encoded by recordcodec
// directly in bytesOf.
QByteArray ProjectFileSet::settingsBytes(const std::vector<SheetSettingsRecord> &records) { return recordBytes(records); }
QByteArray ProjectFileSet::textBytes(const std::vector<LabelRecord> &records) { return recordBytes(records); }
QByteArray ProjectFileSet::barcodeBytes(const std::vector<BarcodeRecord> &records) { return recordBytes(records); }
QByteArray ProjectFileSet::imageBytes(const std::vector<ImageRecord> &records) { return recordBytes(records); }
QByteArray ProjectFileSet::shapeBytes(const std::vector<ShapeRecord> &records) { return recordBytes(records); }
QByteArray ProjectFileSet::lineBytes(const std::vector<LineRecord> &records) { return recordBytes(records); }

static bool switchFailed(ProjectFileError *error, const FileSwitchError &why)
{
    if (error) {
        // Every stage is mapped, so `kind` is always set here. NothingChanged becomes NotWritten,
        // which saveMessage words with its default text.
        switch (why.stage) {
        case FileSwitchError::Stage::NothingChanged:
            error->kind = ProjectFileError::Kind::NotWritten;
            break;
        case FileSwitchError::Stage::Completes:
            error->kind = ProjectFileError::Kind::SavedNotFinished;
            break;
        case FileSwitchError::Stage::Replaced:
            error->kind = ProjectFileError::Kind::Unconfirmed;
            break;
        case FileSwitchError::Stage::LeftAlone:
            error->kind = ProjectFileError::Kind::InterruptedElsewhere;
            break;
        case FileSwitchError::Stage::Busy:
            error->kind = ProjectFileError::Kind::Busy;
            break;
        case FileSwitchError::Stage::LockRefused:
            error->kind = ProjectFileError::Kind::LockRefused;
            break;
        case FileSwitchError::Stage::Abandoned:
            error->kind = ProjectFileError::Kind::AbandonedSave;
            break;
        case FileSwitchError::Stage::AbandonedNameRefused:
            error->kind = ProjectFileError::Kind::AbandonedSaveOfRefusedName;
            break;
        case FileSwitchError::Stage::NameRefused:
            error->kind = ProjectFileError::Kind::NameRefused;
            break;
        case FileSwitchError::Stage::MarkerUnreadable:
            error->kind = ProjectFileError::Kind::MarkerUnreadable;
            break;
        }
        error->path = why.path;
        error->line = 0;
        error->reason = why.reason;
    }
    return false;
}

QString ProjectFileSet::switchMarkerPath() const
{
    // The marker lies in the project folder, the common parent of the object files in its
    // sub-folders; its name depends only on the file name, so all seven files share one marker.
    return m_projectFolder + QLatin1Char('/') + switchMarkerName(m_fileName);
}

QString ProjectFileSet::legacySwitchMarkerPath() const
{
    // This is passed to the switch as an earlier marker, so a stopped save left by an earlier
    // version is settled before the new one.
    return m_projectFolder + QLatin1Char('/') + legacySwitchMarkerName(m_fileName);
}

// Switches `files` as the set's files under the project folder's lock, once the file
// system took the names of `alsoWritten` (the project's other files) too.
static bool switchUnderLock(const QString &projectFolder, const std::vector<std::pair<QString, QByteArray>> &files,
                            const QString &marker, const QString &legacyMarker, const QStringList &alsoWritten,
                            ProjectFileError *error)
{
    // The lock lives until this function returns, so it covers the whole switch, including the
    // settling of earlier markers inside switchFilesTogether.
    SwitchLock lock;
    FileSwitchError why;
    if (!lock.acquire(projectFolder, &why))
        return switchFailed(error, why);
    // switchFailed runs only when the switch fails; it fills `error` and returns false, which
    // becomes the result.
    return switchFilesTogether(lock, files, marker, &why, {legacyMarker}, alsoWritten) || switchFailed(error, why);
}

ProjectFileBytes ProjectFileSet::bytesOf(const ProjectContent &content)
{
    // The order matches allPaths: settings, then 000 barcodes, 001 pictures, 002 shapes, 003
    // lines, 004 field list and 005 texts.
    return {settingsBytes(content.settings), barcodeBytes(content.barcodes), imageBytes(content.images),
            shapeBytes(content.shapes),      lineBytes(content.lines),       recordcodec::encodeFieldListFile(content.fieldList),
            textBytes(content.texts)};
}

bool ProjectFileSet::write(const ProjectContent &content, ProjectFileError *error, const QStringList &alsoWritten) const
{
    const QStringList paths = allPaths();
    const ProjectFileBytes bytes = bytesOf(content);
    // A save reports success only for files that open again: a value the files cannot
    // keep, or a file larger than an open reads, is refused here, before anything on disk
    // changes.
    ProjectContent readBack;
    // Parsing the bytes about to be written applies the same checks an open does, such as
    // duplicate indices, the object count and the size limit. The fault keeps its path, line and
    // reason; only its kind becomes WouldNotOpen.
    if (!parse(bytes, paths, readBack, error)) {
        if (error)
            error->kind = ProjectFileError::Kind::WouldNotOpen;
        return false;
    }
    // The lengths are checked before the lock is taken. Whether the file system takes each name is
    // asked inside switchFilesTogether, together with `alsoWritten`.
    if (!namesFit(error))
        return false;
    std::vector<std::pair<QString, QByteArray>> files;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        files.emplace_back(paths[qsizetype(i)], bytes[i]);
    return switchUnderLock(m_projectFolder, files, switchMarkerPath(), legacySwitchMarkerPath(), alsoWritten, error);
}

// Empty bytes hold no records, so no parse-back is needed. All seven files are still switched as
// one, so a stopped creation leaves either none of the new empty files or all of them.
bool ProjectFileSet::createEmpty(ProjectFileError *error, const QStringList &alsoWritten) const
{
    if (!namesFit(error))
        return false;
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString &path : allPaths())
        files.emplace_back(path, QByteArray());
    return switchUnderLock(m_projectFolder, files, switchMarkerPath(), legacySwitchMarkerPath(), alsoWritten, error);
}
