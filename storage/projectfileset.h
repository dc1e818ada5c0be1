#pragma once
// One project on disk: seven files that bear one name. The settings file lies wherever
// it was chosen (saving always writes it to the "project" folder); the five object files
// and the field-list file always lie in the numbered folders below "project":
//   000 barcodes, 001 pictures, 002 shapes, 003 lines, 004 field list, 005 texts.
//
// Reading takes all seven files whole and checks every record before anything is used,
// so a damaged project changes nothing. Writing switches the seven files from the old set
// to the new one as a whole (storage/fileswitch.h): a save killed at any moment leaves the
// old set or, once the next open has completed it, the new one, never a mix. Both run
// under the lock of the "project" folder, so another copy of the program that saves or
// opens there at the same moment waits (or is told the project is busy): a read never
// meets a set half switched, and two saves never mix their files.
#include "storage/projectrecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The whole content of a project's files.
struct ProjectContent {
    std::vector<SheetSettingsRecord> settings; // a save writes exactly one
    std::vector<LabelRecord> texts;            // in text index list order
    std::vector<BarcodeRecord> barcodes;
    std::vector<ImageRecord> images;
    std::vector<ShapeRecord> shapes;
    std::vector<LineRecord> lines;
    QStringList fieldList;
};

// Where and why a project's files could not be read or written.
struct ProjectFileError {
    // WouldNotOpen: a save refused because an open would refuse the files it would write.
    // SavedNotFinished: the new files are complete on disk, but a step after that failed
    // (in the save, or in the open that completes it); the next open (or save) puts them
    // in place. Unconfirmed: a file was replaced, but
    // the disk did not confirm it. InterruptedElsewhere: a save stopped while the project
    // folder was at `path`, which is no longer where it lies; its files were left alone.
    // Busy: another copy of the program kept the project folder (`path`) locked for
    // longer than the wait; nothing was read or changed. LockRefused: the project
    // folder's lock file (`path`) cannot be opened by this user, so a copy holding it
    // could not be waited for; nothing was read or changed. NameTooLong: the file system
    // cannot hold the name of the file `path` (`reason` says how long it is and what
    // fits); nothing was written. NameRefused: the file system refused the name of the
    // file `path` when it was tried or renamed to (`reason`, its own answer); nothing was
    // changed. AbandonedSave: a save that was stopped can never be completed, as the file
    // system cannot hold the name of `path`; the files it left were removed and the
    // project's files kept. AbandonedSaveOfRefusedName: the same, the file system refusing
    // that name itself. MarkerUnreadable: the mark of a stopped save (`path`) cannot be
    // read by this user; nothing was read or changed.
    enum class Kind {
        None,
        Missing,
        Damaged,
        NotWritten,
        TooManyObjects,
        WouldNotOpen,
        SavedNotFinished,
        Unconfirmed,
        InterruptedElsewhere,
        Busy,
        LockRefused,
        NameTooLong,
        NameRefused,
        AbandonedSave,
        AbandonedSaveOfRefusedName,
        MarkerUnreadable
    };
    Kind kind = Kind::None;
    QString path; // the file concerned
    int line = 0; // 1-based line of a damaged record, 0 when not about one line
    QString reason;

    // The sentence shown to the user in a "Lintavo" message, for an open, a save, and
    // the creation of a new project.
    QString openMessage() const;
    QString saveMessage() const;
    QString createMessage() const;
    // What is wrong with the name of `path`, in words, for a NameTooLong or NameRefused
    // error ("the file name … is too long for the file system (…)", "the file system of the
    // folder … refuses the file name … (…)"); empty for any other.
    QString nameProblem() const;
    // True when the project's files were changed although the operation failed: they hold
    // the new content (or will, after the next open).
    bool filesChanged() const { return kind == Kind::SavedNotFinished || kind == Kind::Unconfirmed; }
};

// The bytes of the seven files, in the order of ProjectFileSet::allPaths(): the settings
// file, then "000" … "005".
using ProjectFileBytes = std::array<QByteArray, 7>;

class ProjectFileSet
{
public:
    // A save writes one settings record; an open applies every record of the file, each
    // running the layout pane's reactions. More than this many is no settings file.
    static constexpr int maxSettingsRecords = 100;

    // No project file holds more: one of ten thousand objects takes a line of a few
    // hundred bytes. An open refuses a larger file as damaged, and a save refuses to write one.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    // The sub-folders of the object files and the field-list file, in the order in which
    // new projects create them.
    static const QStringList &objectFolders(); // "000" … "005"

    // settingsPath: the settings file; baseFolder: the "LintavoOpen" folder (with or
    // without a final '/'); projectFileName: the bare name all seven files share.
    ProjectFileSet(const QString &settingsPath, const QString &baseFolder, const QString &projectFileName);
    // The set as saving writes it: the settings file in baseFolder/project.
    static ProjectFileSet inProjectFolder(const QString &baseFolder, const QString &projectFileName);

    QString settingsPath() const { return m_settingsPath; }
    QString objectFilePath(const QString &folder) const; // folder "000" … "005"
    QString textFilePath() const { return objectFilePath(QStringLiteral("005")); }
    QString barcodeFilePath() const { return objectFilePath(QStringLiteral("000")); }
    QString imageFilePath() const { return objectFilePath(QStringLiteral("001")); }
    QString shapeFilePath() const { return objectFilePath(QStringLiteral("002")); }
    QString lineFilePath() const { return objectFilePath(QStringLiteral("003")); }
    QString fieldListFilePath() const { return objectFilePath(QStringLiteral("004")); }
    // The settings file first, then "000" to "005".
    QStringList allPaths() const;
    // True when any of the seven files exists.
    bool anyExists() const;
    // The "project" folder (no final '/'): the object files' parent, whose lock guards the set.
    QString projectFolder() const { return m_projectFolder; }
    // The mark of a save in progress (a hidden file in the project folder, short whatever
    // the project's name): present only while the seven files are being switched, or after
    // a save stopped then. Earlier versions named it after the project
    // (".<name>.lintavo-switch"); an open or a save settles one left there too.
    QString switchMarkerPath() const;
    QString legacySwitchMarkerPath() const;

    // False (NameTooLong) when the file system cannot hold the name of one of the seven
    // files, which no write then makes; checked before anything is written.
    bool namesFit(ProjectFileError *error) const;
    // The same for any one file a project writes (its data document).
    static bool nameFits(const QString &path, ProjectFileError *error);
    // False when the file system cannot hold the name of `path` (NameTooLong) or refuses it
    // when it is tried (NameRefused, fileSystemTakesName); true for a name already there.
    static bool nameTaken(const QString &path, ProjectFileError *error);
    // True when the project named `otherFileName` in this set's project folder is this set
    // under another spelling: on a disk that does not tell case apart "Shop.bar" reaches the
    // files of "shop.bar".
    bool isSameProjectAs(const QString &otherFileName) const;

    // Reads and checks all seven files. On failure `error` names the file and line.
    bool read(ProjectContent &content, ProjectFileError *error) const;
    // Checks and reads a project from the bytes of its files (what read() does once the
    // files are read); `paths` (in the same order) name the files in an error.
    static bool parse(const ProjectFileBytes &bytes, const QStringList &paths, ProjectContent &content,
                      ProjectFileError *error);
    // The bytes that write() puts on disk for a content.
    static ProjectFileBytes bytesOf(const ProjectContent &content);
    // Writes all seven files or none. On failure the files keep their old contents, unless
    // the new set was already complete on disk (error kind SavedNotFinished: the next open
    // puts it in place). A content whose files an open would refuse (larger than
    // maxFileBytes, or not read back by parse), and a name the file system cannot hold,
    // are refused before anything is written. `alsoWritten`: the project's other files (its
    // data document), whose names the file system is asked to take first, under the same
    // lock, so that a project is never saved under a name one of its files cannot have.
    bool write(const ProjectContent &content, ProjectFileError *error, const QStringList &alsoWritten = {}) const;
    // Creates the seven files empty, all or none replaced (same rules as write).
    bool createEmpty(ProjectFileError *error, const QStringList &alsoWritten = {}) const;

    // The exact bytes of each file for a content (what write puts on disk).
    static QByteArray settingsBytes(const std::vector<SheetSettingsRecord> &records);
    static QByteArray textBytes(const std::vector<LabelRecord> &records);
    static QByteArray barcodeBytes(const std::vector<BarcodeRecord> &records);
    static QByteArray imageBytes(const std::vector<ImageRecord> &records);
    static QByteArray shapeBytes(const std::vector<ShapeRecord> &records);
    static QByteArray lineBytes(const std::vector<LineRecord> &records);

private:
    QString m_settingsPath;
    QString m_projectFolder; // baseFolder/project, no final '/'
    QString m_fileName;
};
