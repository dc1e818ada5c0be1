// A save stopped at any moment (a kill, a power cut), simulated by stopping the switch of
// the seven files after k steps: the project opens whole, old or new, and no file is left
// beside it.
#include "storage/durablefile.h"
#include "storage/fileswitch.h"
#include "storage/projectfileset.h"
#include "support/temphome.h"
#include "namerules_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

ProjectContent project(const QString &word, int objects)
{
    ProjectContent c;
    SheetSettingsRecord s;
    s.filas = QString::number(objects);
    s.alto = "57";
    c.settings = {s};
    for (int i = 1; i <= objects; ++i) {
        LabelRecord t;
        t.index = std::int16_t(i);
        t.caption = word;
        t.calcSheetField = word + "-text";
        c.texts.push_back(t);
        BarcodeRecord b;
        b.index = std::int16_t(i);
        b.barMessage = word;
        b.calcSheetField = word + "-code";
        c.barcodes.push_back(b);
        ImageRecord p;
        p.index = std::int16_t(i);
        p.picturePath = word;
        c.images.push_back(p);
        ShapeRecord sh;
        sh.index = std::int16_t(i);
        c.shapes.push_back(sh);
        LineRecord l;
        l.index = std::int16_t(i);
        c.lines.push_back(l);
        c.fieldList << word + "-code" << word + "-text";
    }
    return c;
}

class ProjectSwitch : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        for (const QString &folder : ProjectFileSet::objectFolders())
            ASSERT_TRUE(QDir().mkpath(homePath() + "/project/" + folder));
        ProjectFileError error;
        ASSERT_TRUE(set.write(oldSet, &error)) << error.reason.toStdString();
    }
    void TearDown() override
    {
        stopFileSwitchesForTesting({});
        stopFailingFileCallsForTesting();
        setSwitchLockWaitForTesting(-1);
        setLockFileAccessForTesting(LockFileAccess::Usual);
        setLockFolderWithoutNewFilesForTesting(false);
        setBetweenLockOpensForTesting({});
        setMarkersUnreadableForTesting(false);
        TempHomeTest::TearDown();
    }

    // Every file below the home folder, hidden ones included.
    QStringList filesOnDisk() const
    {
        QStringList files;
        QDirIterator it(homePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }
    // Every entry below the home folder that is no file: what a try of a name could leave.
    QStringList foldersOnDisk() const
    {
        QStringList folders;
        QDirIterator it(homePath(), QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            folders << it.next();
        folders.sort();
        return folders;
    }
    QStringList projectFiles() const
    {
        QStringList files = set.allPaths();
        files.sort();
        return files;
    }
    QByteArray onDisk(int file) const
    {
        QFile f(set.allPaths()[file]);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    ProjectFileBytes opened() { return openedAt(set); }
    ProjectFileBytes openedAt(const ProjectFileSet &at)
    {
        ProjectContent content;
        ProjectFileError error;
        EXPECT_TRUE(at.read(content, &error)) << error.openMessage().toStdString();
        return ProjectFileSet::bytesOf(content);
    }
    // Every file below the home folder with its bytes, to show that nothing changed.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &path : filesOnDisk()) {
            QFile f(path);
            files[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
        return files;
    }
    // What the earliest versions left where this one stopped: each temporary file named
    // after its target (".<name>.lintavo-new"), and a marker named after the project
    // that names the targets by absolute path (as they lay under `base`), closed by "end"
    // when `complete`.
    void writeAbsoluteMarker(const QString &base, bool complete) const
    {
        QByteArray content = "LintavoOpen file switch\n";
        for (const QString &target : ProjectFileSet::inProjectFolder(base, "shop.bar").allPaths())
            content += QUrl::toPercentEncoding(target, "/") + '\n';
        if (complete)
            content += "end\n";
        leaveAsAnEarlierVersion(content);
    }
    void leaveAsAnEarlierVersion(const QByteArray &markerContent) const
    {
        for (const QString &target : set.allPaths()) {
            const QFileInfo info(target);
            for (const QString &name : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden))
                if (isShortTemporaryNameOf(name, info.fileName(), ".new"))
                    ASSERT_TRUE(QFile::rename(info.absolutePath() + "/" + name, legacySwitchTemporaryPath(target)));
        }
        QFile::remove(set.switchMarkerPath());
        QFile marker(set.legacySwitchMarkerPath());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(marker.write(markerContent), markerContent.size());
    }

    // Saves of two designs and opens at once, in three threads; see below.
    void raceTwoCopies();

    const ProjectFileSet set = ProjectFileSet::inProjectFolder(homePath(), "shop.bar");
    const ProjectContent oldSet = project("old", 1);
    const ProjectContent newSet = project("new", 2);
};

} // namespace

TEST_F(ProjectSwitch, StoppedBetweenTheRenamesItOpensAsTheNewSet)
{
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    const ProjectFileBytes newBytes = ProjectFileSet::bytesOf(newSet);
    for (int renames = 0; renames <= 6; ++renames) {
        SCOPED_TRACE(renames);
        ProjectFileError error;
        ASSERT_TRUE(set.write(oldSet, &error));
        stopFileSwitchesForTesting({-1, renames});
        EXPECT_FALSE(set.write(newSet, &error));
        stopFileSwitchesForTesting({});
        // What a kill leaves: the first files new, the others old, the rest waiting beside.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(onDisk(i), i < renames ? newBytes[size_t(i)] : oldBytes[size_t(i)]) << i;
        EXPECT_TRUE(QFile::exists(set.switchMarkerPath()));

        EXPECT_EQ(opened(), newBytes);
        EXPECT_EQ(filesOnDisk(), projectFiles());
    }
}

TEST_F(ProjectSwitch, StoppedBeforeTheSetWasCompleteItOpensAsTheOldSet)
{
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    for (int written = 0; written <= 7; ++written) {
        SCOPED_TRACE(written);
        stopFileSwitchesForTesting({written, -1});
        ProjectFileError error;
        EXPECT_FALSE(set.write(newSet, &error));
        stopFileSwitchesForTesting({});
        EXPECT_EQ(filesOnDisk().size(), 7 + written);
        EXPECT_EQ(opened(), oldBytes);
        EXPECT_EQ(filesOnDisk(), projectFiles());
    }

    // A marker cut short by the stop (its closing line missing) is no complete set either.
    ProjectFileError error;
    stopFileSwitchesForTesting({-1, 0});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    QFile marker(set.switchMarkerPath());
    ASSERT_TRUE(marker.open(QIODevice::ReadWrite));
    const QByteArray content = marker.readAll();
    ASSERT_TRUE(content.endsWith("end\n"));
    ASSERT_TRUE(marker.resize(content.size() - 4));
    marker.close();
    EXPECT_EQ(opened(), oldBytes);
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

TEST_F(ProjectSwitch, ASaveAfterAStoppedOneLeavesItsOwnSetWhole)
{
    // The stopped switch is settled before the next one starts: its marker must not later
    // complete a set with files of the new save.
    ProjectFileError error;
    stopFileSwitchesForTesting({-1, 3});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    const ProjectContent third = project("third", 3);
    ASSERT_TRUE(set.write(third, &error)) << error.reason.toStdString();
    EXPECT_EQ(filesOnDisk(), projectFiles());
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(third));

    // A new project over the name switches the same way.
    stopFileSwitchesForTesting({-1, 4});
    EXPECT_FALSE(set.createEmpty(&error));
    stopFileSwitchesForTesting({});
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(ProjectContent{}));
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

TEST_F(ProjectSwitch, AFolderMovedAfterAStoppedSaveOpensWholeWhereItNowLies)
{
    // A documents folder renamed, or a disk mounted elsewhere, between the stop and the
    // next open: the marker names its files relative to itself and still finds them.
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    const ProjectFileBytes newBytes = ProjectFileSet::bytesOf(newSet);
    const QString movedBase = homePath() + "/elsewhere";
    const ProjectFileSet moved = ProjectFileSet::inProjectFolder(movedBase, "shop.bar");
    struct Case {
        FileSwitchStop stop;
        bool opensNew;
    };
    std::vector<Case> cases;
    for (int written = 0; written <= 7; ++written)
        cases.push_back({{written, -1}, false});
    for (int renames = 0; renames <= 6; ++renames)
        cases.push_back({{-1, renames}, true});
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stop.afterTemporaryFiles << " " << c.stop.afterRenames);
        ProjectFileError error;
        ASSERT_TRUE(set.write(oldSet, &error)) << error.saveMessage().toStdString();
        stopFileSwitchesForTesting(c.stop);
        EXPECT_FALSE(set.write(newSet, &error));
        stopFileSwitchesForTesting({});

        ASSERT_TRUE(QDir().mkpath(movedBase));
        ASSERT_TRUE(QDir().rename(homePath() + "/project", movedBase + "/project"));
        EXPECT_EQ(openedAt(moved), c.opensNew ? newBytes : oldBytes);
        QStringList expected = moved.allPaths();
        expected.sort();
        EXPECT_EQ(filesOnDisk(), expected);
        ASSERT_TRUE(QDir().rename(movedBase + "/project", homePath() + "/project"));
    }
}

TEST_F(ProjectSwitch, AnEarlierMarkerNamingAbsolutePathsIsFollowedWhileThePathsHold)
{
    // Stopped between the renames, or while the marker was written, by an earlier version
    // that named the files by absolute path; the folder has not moved since.
    const ProjectFileBytes newBytes = ProjectFileSet::bytesOf(newSet);
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    ProjectFileError error;
    for (int renames = 0; renames <= 6; ++renames) {
        SCOPED_TRACE(renames);
        ASSERT_TRUE(set.write(oldSet, &error));
        stopFileSwitchesForTesting({-1, renames});
        EXPECT_FALSE(set.write(newSet, &error));
        stopFileSwitchesForTesting({});
        writeAbsoluteMarker(homePath(), true);
        EXPECT_EQ(opened(), newBytes);
        EXPECT_EQ(filesOnDisk(), projectFiles());
    }

    // The paths may be spelt another way (here through a link to the documents folder):
    // they still lead to these very files.
    ASSERT_TRUE(set.write(oldSet, &error));
    stopFileSwitchesForTesting({-1, 2});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    const QString link = homePath() + "/link";
    ASSERT_TRUE(QFile::link(homePath(), link));
    writeAbsoluteMarker(link, true);
    EXPECT_EQ(opened(), newBytes);
    ASSERT_TRUE(QFile::remove(link));
    EXPECT_EQ(filesOnDisk(), projectFiles());

    // A marker cut short by the stop: the old files were never touched.
    ASSERT_TRUE(set.write(oldSet, &error));
    stopFileSwitchesForTesting({7, -1});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    writeAbsoluteMarker(homePath(), false);
    EXPECT_EQ(opened(), oldBytes);
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

TEST_F(ProjectSwitch, AnEarlierMarkerWhosePathsLeadElsewhereIsLeftAloneWithAMessage)
{
    // An earlier version stopped between its renames; then the folder moved. Its marker
    // names the old place: what holds the only complete new set cannot be told apart, so
    // nothing is renamed or removed until the folder is back.
    ProjectFileError error;
    stopFileSwitchesForTesting({-1, 3});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    writeAbsoluteMarker(homePath(), true);

    const QString movedBase = homePath() + "/elsewhere";
    const ProjectFileSet moved = ProjectFileSet::inProjectFolder(movedBase, "shop.bar");
    ASSERT_TRUE(QDir().mkpath(movedBase));
    ASSERT_TRUE(QDir().rename(homePath() + "/project", movedBase + "/project"));
    // Folders of the same names at the old place are other folders, not these.
    for (const QString &folder : ProjectFileSet::objectFolders())
        ASSERT_TRUE(QDir().mkpath(homePath() + "/project/" + folder));
    const auto before = snapshot();

    const QString expectedWhy =
        "an earlier save of this project was stopped while its folder was \"" + QDir::toNativeSeparators(homePath())
        + "/project\", and the project no longer lies there, so its files were left as they are. Make that folder "
          "reachable again (move the folder back, or mount its disk there again) and open the project to complete "
          "that save.";
    ProjectContent content;
    EXPECT_FALSE(moved.read(content, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::InterruptedElsewhere);
    EXPECT_EQ(error.openMessage(), "The project could not be opened: a save of this project was stopped while its "
                                   "folder was \"" + QDir::toNativeSeparators(homePath()) +
                                       "/project\", and the project no longer lies there, so its files were left as "
                                       "they are. Make that folder reachable again (move the folder back, or mount its "
                                       "disk there again) and open the project to complete that save. Nothing was "
                                       "changed.");
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(moved.write(oldSet, &error));
    EXPECT_EQ(error.saveMessage(),
              "The project could not be saved: " + expectedWhy + " The files of the project were not changed.");
    EXPECT_EQ(snapshot(), before);

    // Back where it was, the stopped save completes.
    ASSERT_TRUE(QDir(homePath() + "/project").removeRecursively());
    ASSERT_TRUE(QDir().rename(movedBase + "/project", homePath() + "/project"));
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// The folder such a marker names is shown by its start when it is longer than any real
// folder, and the cut never leaves half of a character written as two UTF-16 units.
TEST_F(ProjectSwitch, ALongFolderOfAnEarlierMarkerIsShownCutBetweenWholeCharacters)
{
    const QString far = "/" + QString(198, QLatin1Char('x')) + QStringLiteral("😀") + "/" + QString(100, QLatin1Char('y'));
    QByteArray marker = "LintavoOpen file switch\n";
    for (const QString &target : ProjectFileSet::inProjectFolder(far, "shop.bar").allPaths())
        marker += QUrl::toPercentEncoding(target, "/") + '\n';
    leaveAsAnEarlierVersion(marker + "end\n");
    ProjectContent content;
    ProjectFileError error;
    EXPECT_FALSE(set.read(content, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::InterruptedElsewhere);
    const QString message = error.openMessage();
    EXPECT_TRUE(message.contains("while its folder was \"/" + QString(198, QLatin1Char('x')) + "…\""))
        << message.toStdString();
    EXPECT_TRUE(QStringView(message).isValidUtf16());
}

// The same with the marker this version writes, which names each target with its
// temporary file: neither may lead out of the target's folder.
TEST_F(ProjectSwitch, AMarkerNamingTemporaryFilesOutsideTheirFolderMovesNothing)
{
    const QString victim = homePath() + "/victim";
    const QString temporary = ".lintavo-0123abcd-0123456789abcdef.new";
    const QString besideVictim = homePath() + "/" + temporary;
    const QStringList hostile = {"../victim " + temporary, "shop.bar ../victim", "shop.bar ..%2Fvictim",
                                 "000/shop.bar " + temporary + "%2F..%2F..%2F..%2Fvictim", "shop.bar", "shop.bar  " + temporary,
                                 QUrl::toPercentEncoding(victim, "/") + " " + temporary};
    for (const QString &line : hostile) {
        for (const bool complete : {true, false}) {
            SCOPED_TRACE(testing::Message() << line.toStdString() << (complete ? " complete" : " cut short"));
            for (const QString &path : {victim, besideVictim}) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(path == victim ? "keep me" : "new");
            }
            QFile marker(set.switchMarkerPath());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
            marker.write("LintavoOpen file switch, names relative to this folder, each with its temporary file\n"
                         + line.toUtf8() + "\n" + (complete ? "end\n" : ""));
            marker.close();

            ProjectContent content;
            ProjectFileError error;
            EXPECT_EQ(set.read(content, &error), !complete) << error.openMessage().toStdString();
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("keep me"));
            EXPECT_TRUE(QFile::exists(besideVictim));
            QFile::remove(set.switchMarkerPath());
            EXPECT_EQ(opened(), ProjectFileSet::bytesOf(oldSet));
        }
    }
}

namespace {

const char *callName(FileCall call)
{
    switch (call) {
    case FileCall::Write:
        return "write";
    case FileCall::ChangeMode:
        return "fchmod";
    case FileCall::SyncFile:
        return "fsync of a file";
    case FileCall::SyncFolder:
        return "fsync of a folder";
    case FileCall::Rename:
        return "rename";
    case FileCall::Remove:
        return "unlink";
    }
    return "?";
}

// Sets the process's umask for one test.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old); }
    mode_t old;
};

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST_F(ProjectSwitch, EveryFailingFileCallOfASaveIsReportedAsWhatItLeft)
{
    // Each file call of a save fails in turn, as a failing disk makes it fail. Before the
    // marker the save says that nothing changed, and nothing did; after it the save says
    // that the project was saved and will be completed, and the next open gives the new set.
    const ScopedUmask umask(022);
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    const ProjectFileBytes newBytes = ProjectFileSet::bytesOf(newSet);
    int notChanged = 0, completedLater = 0;
    for (FileCall call : {FileCall::Write, FileCall::ChangeMode, FileCall::SyncFile, FileCall::SyncFolder,
                          FileCall::Rename, FileCall::Remove}) {
        bool unsaidBefore = false;
        for (int occurrence = 0;; ++occurrence) {
            SCOPED_TRACE(testing::Message() << callName(call) << " " << occurrence);
            ASSERT_LT(occurrence, 40);
            ProjectFileError error;
            ASSERT_TRUE(set.write(oldSet, &error)) << error.saveMessage().toStdString();
            // Bits the umask would cut: keeping them takes an fchmod.
            for (const QString &path : set.allPaths())
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);

            failFileCallForTesting({call, occurrence, EIO});
            const bool saved = set.write(newSet, &error);
            const bool failed = fileCallFailedForTesting();
            stopFailingFileCallsForTesting();
            if (!failed) {
                // Every kind of call is made by a save: one that stopped flushing files,
                // say, would not pass unseen.
                EXPECT_GT(occurrence, 0) << "a save made no call of this kind";
                EXPECT_TRUE(saved) << error.saveMessage().toStdString();
                break; // the save makes no more calls of this kind
            }
            EXPECT_FALSE(unsaidBefore) << "only the last call of a save may fail unsaid";
            if (saved) {
                // Only the flush after the marker's removal may fail unsaid: the set is in
                // place whatever becomes of the marker. It is the last call of a save.
                EXPECT_EQ(call, FileCall::SyncFolder);
                unsaidBefore = true;
                EXPECT_EQ(opened(), newBytes);
                continue;
            }
            const QString message = error.saveMessage();
            EXPECT_TRUE(message.contains("Input/output error")) << message.toStdString();
            if (error.kind == ProjectFileError::Kind::NotWritten) {
                ++notChanged;
                EXPECT_TRUE(message.startsWith("The project could not be saved: the file \"")) << message.toStdString();
                EXPECT_TRUE(message.endsWith("The files of the project were not changed.")) << message.toStdString();
                EXPECT_EQ(filesOnDisk(), projectFiles());
                for (int i = 0; i < 7; ++i)
                    EXPECT_EQ(onDisk(i), oldBytes[size_t(i)]) << i;
                EXPECT_EQ(opened(), oldBytes);
            } else {
                ++completedLater;
                EXPECT_EQ(error.kind, ProjectFileError::Kind::SavedNotFinished);
                EXPECT_TRUE(message.startsWith("The project was saved, but its last step failed on the file \""))
                    << message.toStdString();
                EXPECT_TRUE(message.endsWith("The save will be completed the next time the project is opened."))
                    << message.toStdString();
                EXPECT_EQ(opened(), newBytes);
            }
            EXPECT_EQ(filesOnDisk(), projectFiles());
            for (const QString &path : set.allPaths())
                EXPECT_EQ(modeOf(path), 0664u) << path.toStdString();
        }
    }
    EXPECT_GT(notChanged, 0);
    EXPECT_GT(completedLater, 0);
}

TEST_F(ProjectSwitch, ASaveKeepsThePermissionsOfEachFile)
{
    // Bits the user gave the files stay, the ones the umask would cut included; new files
    // get what the umask allows, as any file the user's programs make.
    const ScopedUmask umask(022);
    const mode_t modes[7] = {0640, 0600, 0664, 0666, 0644, 0660, 0604};
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(::chmod(QFile::encodeName(set.allPaths()[i]).constData(), modes[i]), 0);
    ProjectFileError error;
    ASSERT_TRUE(set.write(newSet, &error)) << error.saveMessage().toStdString();
    ASSERT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(modeOf(set.allPaths()[i]), modes[i]) << set.allPaths()[i].toStdString();

    ::umask(077);
    const ProjectFileSet fresh = ProjectFileSet::inProjectFolder(homePath(), "private.bar");
    ASSERT_TRUE(fresh.write(newSet, &error)) << error.saveMessage().toStdString();
    for (const QString &path : fresh.allPaths())
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
}

TEST_F(ProjectSwitch, AnOpenThatCannotCompleteAStoppedSaveKeepsItForTheNextOne)
{
    ProjectFileError error;
    stopFileSwitchesForTesting({-1, 2});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    const QStringList stopped = filesOnDisk();

    // The third file cannot be renamed into place now: the open stops, with the files that
    // hold the rest of the new set and the marker that names them.
    failFileCallForTesting({FileCall::Rename, 0, EIO});
    ProjectContent content;
    EXPECT_FALSE(set.read(content, &error));
    stopFailingFileCallsForTesting();
    EXPECT_EQ(error.openMessage(),
              "The project could not be opened: a save of it that was stopped could not be completed on the file \""
                  + QDir::toNativeSeparators(set.allPaths()[2])
                  + "\" (Input/output error). Its files were kept as they are, and the next open completes that save.");
    EXPECT_EQ(filesOnDisk(), stopped);

    // A save meanwhile changes nothing and says why.
    failFileCallForTesting({FileCall::Rename, 0, EIO});
    EXPECT_FALSE(set.write(oldSet, &error));
    stopFailingFileCallsForTesting();
    EXPECT_EQ(error.saveMessage(), "The project could not be saved: the file \""
                                       + QDir::toNativeSeparators(set.allPaths()[2])
                                       + "\" could not be written (an interrupted save could not be completed: "
                                         "Input/output error). The files of the project were not changed.");
    EXPECT_EQ(filesOnDisk(), stopped);

    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

TEST_F(ProjectSwitch, AMarkerNamingFilesOutsideItsFolderMovesNothing)
{
    // A marker is a file on disk like any other: one that names files above its folder,
    // by absolute path somewhere else or by "..", renames and removes nothing there.
    const QString victim = homePath() + "/victim";
    const QByteArray victimBytes = "keep me";
    const QStringList hostile = {"../victim", "000/../../victim", QUrl::toPercentEncoding(victim, "/"),
                                 "000/001/victim", "./victim", ""};
    for (const QString &name : hostile) {
        for (const bool complete : {true, false}) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << (complete ? " complete" : " cut short"));
            for (const QString &path : {victim, legacySwitchTemporaryPath(victim)}) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(path == victim ? victimBytes : QByteArray("new"));
            }
            QFile marker(set.switchMarkerPath());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
            marker.write("LintavoOpen file switch, names relative to this folder\n" + name.toUtf8() + "\n"
                         + (complete ? "end\n" : ""));
            marker.close();

            ProjectContent content;
            ProjectFileError error;
            const bool read = set.read(content, &error);
            EXPECT_EQ(read, !complete) << error.openMessage().toStdString();
            if (complete)
                EXPECT_EQ(error.openMessage(),
                          "The project could not be opened: the file \"" + QDir::toNativeSeparators(set.switchMarkerPath())
                              + "\" is damaged (it names files outside its folder, so the files were left as they "
                                "are). Nothing was changed.");
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), victimBytes);
            EXPECT_TRUE(QFile::exists(legacySwitchTemporaryPath(victim)));
            QFile::remove(set.switchMarkerPath());
        }
    }
}

// Two copies of the program on one project: threads here, each with its own lock (its
// own open file, as two processes have). Saves of two designs and opens run at once, each
// switch held for a millisecond before each rename so that they meet half done. Every
// open gives one whole set, every save succeeds, and the last set stands whole.
TEST_F(ProjectSwitch, TwoCopiesSavingAndOpeningAtOnceNeverMixASet)
{
    raceTwoCopies();
}

// The same race when every lock file is one of another user, which this user may only
// read: each copy locks it through a descriptor that only reads, and none runs unguarded.
TEST_F(ProjectSwitch, TwoCopiesMeetingAtALockFileTheyMayOnlyReadNeverMixASet)
{
    setLockFileAccessForTesting(LockFileAccess::ReadOnly);
    // Left by a copy that was killed while it held the folder.
    QFile left(set.projectFolder() + "/" + SwitchLock::lockFileName());
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    raceTwoCopies();
}

void ProjectSwitch::raceTwoCopies()
{
    stopFileSwitchesForTesting({-1, -1, 1});
    const ProjectContent first = project("first", 2);
    const ProjectContent second = project("second", 3);
    const ProjectFileBytes firstBytes = ProjectFileSet::bytesOf(first);
    const ProjectFileBytes secondBytes = ProjectFileSet::bytesOf(second);
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    std::atomic<int> mixed{0}, failedSaves{0}, failedOpens{0}, opens{0};
    auto saver = [&](const ProjectContent &content) {
        for (int i = 0; i < 15; ++i) {
            ProjectFileError error;
            if (!set.write(content, &error))
                ++failedSaves;
        }
    };
    auto opener = [&] {
        for (int i = 0; i < 30; ++i) {
            ProjectContent content;
            ProjectFileError error;
            if (!set.read(content, &error)) {
                ++failedOpens;
                continue;
            }
            ++opens;
            const ProjectFileBytes got = ProjectFileSet::bytesOf(content);
            if (got != firstBytes && got != secondBytes && got != oldBytes)
                ++mixed;
        }
    };
    std::thread a(saver, std::cref(first)), b(saver, std::cref(second)), c(opener);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(failedOpens, 0);
    EXPECT_EQ(opens, 30);
    const ProjectFileBytes last = opened();
    EXPECT_TRUE(last == firstBytes || last == secondBytes);
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// A copy that holds the project folder longer than the wait (stopped, hanging): an open or
// a save says the project is busy and changes nothing; once it lets go, both run.
TEST_F(ProjectSwitch, AProjectFolderHeldByAnotherCopyIsBusy)
{
    SwitchLock other;
    FileSwitchError why;
    ASSERT_TRUE(other.acquire(set.projectFolder(), &why)) << why.reason.toStdString();
    EXPECT_TRUE(QFileInfo::exists(set.projectFolder() + "/.lintavo-lock"));
    setSwitchLockWaitForTesting(50);
    const auto before = snapshot();
    const QString busy = "another copy of the program is saving or opening a project in the folder \""
                         + QDir::toNativeSeparators(set.projectFolder()) + "\"";

    ProjectFileError error;
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::Busy);
    EXPECT_EQ(error.saveMessage(), "The project could not be saved: " + busy
                                       + ". The files of the project were not changed; try again in a moment.");
    ProjectContent content;
    EXPECT_FALSE(set.read(content, &error));
    EXPECT_EQ(error.openMessage(),
              "The project could not be opened: " + busy + ". Nothing was changed; try again in a moment.");
    EXPECT_FALSE(set.createEmpty(&error));
    EXPECT_EQ(error.createMessage(),
              "The new project could not be created: " + busy + ". Nothing was changed; try again in a moment.");
    EXPECT_EQ(snapshot(), before);

    other.release();
    ASSERT_TRUE(set.write(newSet, &error)) << error.saveMessage().toStdString();
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    EXPECT_EQ(filesOnDisk(), projectFiles()); // the lock's file goes with the lock
}

// A lock file this user may only read (another user's copy made it, or left it when it
// was killed) guards the folder all the same: a copy that holds it is waited for, and one
// left behind is locked through a descriptor that only reads, and goes with that lock. One
// this user may not open at all refuses the save, the open and the new project, and says
// what to do.
TEST_F(ProjectSwitch, ALockFileOfAnotherUserStillGuardsTheFolder)
{
    const QString lockFile = set.projectFolder() + "/" + SwitchLock::lockFileName();
    setSwitchLockWaitForTesting(50);
    SwitchLock other;
    FileSwitchError why;
    ASSERT_TRUE(other.acquire(set.projectFolder(), &why)) << why.reason.toStdString();
    const auto before = snapshot();

    setLockFileAccessForTesting(LockFileAccess::ReadOnly);
    ProjectFileError error;
    ProjectContent content;
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::Busy);
    EXPECT_FALSE(set.read(content, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::Busy);
    EXPECT_EQ(snapshot(), before);

    setLockFileAccessForTesting(LockFileAccess::Unreadable);
    const QString refused = "the lock file \"" + QDir::toNativeSeparators(lockFile)
                            + "\" of the project folder cannot be opened (Permission denied), so the program cannot "
                              "make sure that no other copy of it is saving there";
    const QString hint =
        "If no other copy of the program is running, also under another user, remove that file and try again.";
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_EQ(error.saveMessage(),
              "The project could not be saved: " + refused + ". The files of the project were not changed. " + hint);
    EXPECT_FALSE(set.read(content, &error));
    EXPECT_EQ(error.openMessage(), "The project could not be opened: " + refused + ". Nothing was changed. " + hint);
    EXPECT_FALSE(set.createEmpty(&error));
    EXPECT_EQ(error.createMessage(),
              "The new project could not be created: " + refused + ". Nothing was changed. " + hint);
    EXPECT_EQ(snapshot(), before);
    other.release();

    // Left behind: this copy locks it through a descriptor that only reads, so another
    // copy waits while it holds it.
    QFile left(lockFile);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    setLockFileAccessForTesting(LockFileAccess::ReadOnly);
    SwitchLock mine;
    ASSERT_TRUE(mine.acquire(set.projectFolder(), &why)) << why.reason.toStdString();
    setLockFileAccessForTesting(LockFileAccess::Usual);
    SwitchLock third;
    EXPECT_FALSE(third.acquire(set.projectFolder(), &why));
    EXPECT_EQ(why.stage, FileSwitchError::Stage::Busy);
    mine.release();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    ASSERT_TRUE(set.write(newSet, &error)) << error.saveMessage().toStdString();
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// A lock file this user may only read that goes between the open for writing and the one
// that only reads (its holder let go): the copy goes round again and is never passed by.
// It makes a new file and takes it, so the next copy waits; or it finds the one another
// copy made meanwhile and waits for that. Only a folder where no file can be made at all
// is held without one, and at once, not looked at again and again.
TEST_F(ProjectSwitch, ALockFileThatGoesWhileItIsOpenedIsLookedForAgain)
{
    const QString lockFile = set.projectFolder() + "/" + SwitchLock::lockFileName();
    setSwitchLockWaitForTesting(50);
    auto leaveLockFile = [&] {
        QFile left(lockFile);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    };
    int between = 0;
    FileSwitchError why;

    // The holder let go: no other copy is there, so this one makes a file and takes it.
    leaveLockFile();
    setLockFileAccessForTesting(LockFileAccess::ReadOnly);
    setBetweenLockOpensForTesting([&] {
        if (between++ == 0)
            QFile::remove(lockFile);
    });
    SwitchLock mine;
    ASSERT_TRUE(mine.acquire(set.projectFolder(), &why)) << why.reason.toStdString();
    EXPECT_EQ(between, 1);
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    setBetweenLockOpensForTesting({});
    setLockFileAccessForTesting(LockFileAccess::Usual);
    SwitchLock next;
    EXPECT_FALSE(next.acquire(set.projectFolder(), &why));
    EXPECT_EQ(why.stage, FileSwitchError::Stage::Busy);
    ProjectFileError error;
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::Busy);
    mine.release();
    EXPECT_FALSE(QFileInfo::exists(lockFile));

    // Another copy took the folder in that moment: this one waits for it.
    leaveLockFile();
    setLockFileAccessForTesting(LockFileAccess::ReadOnly);
    between = 0;
    SwitchLock other;
    setBetweenLockOpensForTesting([&] {
        if (between++ == 0) {
            QFile::remove(lockFile);
            FileSwitchError otherWhy;
            ASSERT_TRUE(other.acquire(set.projectFolder(), &otherWhy)) << otherWhy.reason.toStdString();
        }
    });
    EXPECT_FALSE(mine.acquire(set.projectFolder(), &why));
    EXPECT_EQ(why.stage, FileSwitchError::Stage::Busy);
    EXPECT_TRUE(other.holds(set.projectFolder()));
    other.release();
    ASSERT_TRUE(mine.acquire(set.projectFolder(), &why)) << why.reason.toStdString();
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    mine.release();

    // A folder where this user can make no file: held without one, after one look.
    leaveLockFile();
    setLockFolderWithoutNewFilesForTesting(true);
    between = 0;
    setBetweenLockOpensForTesting([&] {
        if (between++ == 0)
            QFile::remove(lockFile);
        else
            setLockFolderWithoutNewFilesForTesting(false); // ends a loop that never would
    });
    ASSERT_TRUE(mine.acquire(set.projectFolder(), &why)) << why.reason.toStdString();
    EXPECT_EQ(between, 1);
    EXPECT_TRUE(mine.holds(set.projectFolder()));
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    mine.release();
    setLockFolderWithoutNewFilesForTesting(false);
    setBetweenLockOpensForTesting({});
    setLockFileAccessForTesting(LockFileAccess::Usual);
    ASSERT_TRUE(set.write(newSet, &error)) << error.saveMessage().toStdString();
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// A name the file system cannot hold is refused before anything is written: the short
// names of the temporary files and the marker would fit, and only the rename onto the
// target, once the new set was promised, would fail.
TEST_F(ProjectSwitch, ANameTheFileSystemCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    const QString name = QString(252, QLatin1Char('n')) + ".bar";
    const ProjectFileSet tooLong = ProjectFileSet::inProjectFolder(homePath(), name);
    const QString reason = "it takes 256 bytes, and a file name in the folder \""
                           + QDir::toNativeSeparators(set.projectFolder()) + "\" takes at most 255";
    const auto before = snapshot();

    SwitchLock lock;
    FileSwitchError why;
    ASSERT_TRUE(lock.acquire(set.projectFolder(), &why));
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString &path : tooLong.allPaths())
        files.emplace_back(path, QByteArray("new"));
    EXPECT_FALSE(switchFilesTogether(lock, files, tooLong.switchMarkerPath(), &why));
    EXPECT_EQ(why.stage, FileSwitchError::Stage::NothingChanged);
    EXPECT_EQ(why.path, tooLong.settingsPath());
    EXPECT_EQ(why.reason, reason);
    lock.release();
    EXPECT_EQ(snapshot(), before);

    ProjectFileError error;
    EXPECT_FALSE(tooLong.write(newSet, &error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::NameTooLong);
    EXPECT_EQ(error.saveMessage(), "The project could not be saved: the file name \"" + name
                                       + "\" is too long for the file system (" + reason
                                       + "). Choose a shorter name. Nothing was changed.");
    EXPECT_FALSE(tooLong.createEmpty(&error));
    EXPECT_EQ(error.kind, ProjectFileError::Kind::NameTooLong);
    EXPECT_EQ(snapshot(), before);
}

// A name the file system refuses by a rule of its own (a FAT disk says it holds names of
// 1530 bytes, holds 255 UTF-16 units and refuses "?" and ":") is tried before anything is
// written: the save and the new project are refused, nothing changes and nothing is left,
// not even the folder the name was tried in.
TEST_F(ProjectSwitch, ANameTheFileSystemRefusesIsTriedBeforeAnythingIsWritten)
{
    const ScopedFatFolder fat(homePath());
    // What such a disk says of its names.
    QStringList folders{set.projectFolder(), homePath() + "/Calc"};
    for (const QString &sub : ProjectFileSet::objectFolders())
        folders << set.projectFolder() + "/" + sub;
    for (const QString &folder : folders)
        setNameLimitForTesting(folder, 1530);
    const auto before = snapshot();
    const QStringList foldersBefore = foldersOnDisk();
    struct Case {
        QString name;
        const char *answer;
    };
    const Case cases[] = {{"a?b.bar", "Invalid argument"},
                          {"x:y.bar", "Invalid argument"},
                          {QString(252, QLatin1Char('n')) + ".bar", "File name too long"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.left(8).toStdString());
        const ProjectFileSet refused = ProjectFileSet::inProjectFolder(homePath(), c.name);
        const QString why = "the file system of the folder \"" + QDir::toNativeSeparators(set.projectFolder())
                            + "\" refuses the file name \"" + c.name + "\" (" + c.answer + ")";
        ProjectFileError error;
        // Refused before the first file is written.
        failFileCallForTesting({FileCall::Write, 0, EIO});
        EXPECT_FALSE(refused.write(newSet, &error));
        EXPECT_FALSE(fileCallFailedForTesting());
        EXPECT_EQ(error.kind, ProjectFileError::Kind::NameRefused);
        EXPECT_EQ(error.saveMessage(),
                  "The project could not be saved: " + why + ". Choose another name. Nothing was changed.");
        EXPECT_FALSE(refused.createEmpty(&error));
        EXPECT_EQ(error.createMessage(),
                  "The new project could not be created: " + why + ". Choose another name. Nothing was changed.");
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(foldersOnDisk(), foldersBefore);

        // The project's other files (its data document) are tried with the set.
        const QString document = homePath() + "/Calc/" + c.name.chopped(4) + ".ods";
        ASSERT_TRUE(QDir().mkpath(homePath() + "/Calc"));
        EXPECT_FALSE(set.write(newSet, &error, {document}));
        EXPECT_FALSE(fileCallFailedForTesting());
        stopFailingFileCallsForTesting();
        EXPECT_EQ(error.kind, ProjectFileError::Kind::NameRefused);
        EXPECT_EQ(error.path, document);
        EXPECT_EQ(snapshot(), before);
        ASSERT_TRUE(QDir().rmdir(homePath() + "/Calc"));
    }
    for (const QString &folder : folders)
        setNameLimitForTesting(folder, -1);
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(oldSet));
}

// A first rename that fails (the file system refuses the name only then, or the disk
// fails) changed no target yet: the switch is undone, its marker and temporary files
// removed, and the save is said not to have happened; nothing is promised to the next
// open. A marker that cannot be removed keeps every temporary file with it, so that the
// next open finds a whole set to complete, or rolls it back when the name is refused again.
TEST_F(ProjectSwitch, AFirstRenameThatFailsIsUndone)
{
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    const ProjectFileBytes newBytes = ProjectFileSet::bytesOf(newSet);
    const QString settings = QDir::toNativeSeparators(set.settingsPath());
    const QString refused = "the file system of the folder \"" + QDir::toNativeSeparators(set.projectFolder())
                            + "\" refuses the file name \"shop.bar\" (Invalid argument)";
    ProjectFileError error;

    failFileCallForTesting({FileCall::Rename, 0, EINVAL});
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_TRUE(fileCallFailedForTesting());
    EXPECT_EQ(error.saveMessage(),
              "The project could not be saved: " + refused + ". Choose another name. Nothing was changed.");
    EXPECT_EQ(filesOnDisk(), projectFiles());
    failFileCallForTesting({FileCall::Rename, 0, EINVAL});
    EXPECT_FALSE(set.createEmpty(&error));
    EXPECT_EQ(error.createMessage(),
              "The new project could not be created: " + refused + ". Choose another name. Nothing was changed.");
    EXPECT_EQ(filesOnDisk(), projectFiles());
    failFileCallForTesting({FileCall::Rename, 0, EIO});
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_EQ(error.saveMessage(), "The project could not be saved: the file \"" + settings
                                       + "\" could not be written (Input/output error). The files of the project were "
                                         "not changed.");
    stopFailingFileCallsForTesting();
    EXPECT_EQ(filesOnDisk(), projectFiles());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(onDisk(i), oldBytes[size_t(i)]) << i;
    EXPECT_EQ(opened(), oldBytes);

    // The marker cannot be removed: the name refused again at the next open rolls the set
    // back there, and says so.
    setNameRuleForTesting(set.projectFolder(), [](const QString &name) { return name == "shop.bar" ? EINVAL : 0; });
    failFileCallForTesting({FileCall::Remove, 0, EIO});
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_TRUE(fileCallFailedForTesting());
    EXPECT_EQ(error.kind, ProjectFileError::Kind::NameRefused);
    EXPECT_EQ(filesOnDisk().size(), 7u + 7 + 1);
    ProjectContent content;
    EXPECT_FALSE(set.read(content, &error));
    EXPECT_EQ(error.openMessage(), "The project could not be opened: a save of it was stopped and can never be "
                                   "completed: " + refused + ". The files it left were removed, and the project's "
                                   "files were kept as they are.");
    EXPECT_EQ(filesOnDisk(), projectFiles());

    // The disk does not confirm the marker's removal: its temporary files stay until the
    // next open, so that a marker back after a power cut finds them all.
    failFileCallForTesting({FileCall::SyncFolder, 8, EIO}); // after the 7 temporary files' and the marker's
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_TRUE(fileCallFailedForTesting());
    EXPECT_EQ(error.kind, ProjectFileError::Kind::NameRefused);
    EXPECT_FALSE(QFile::exists(set.switchMarkerPath()));
    EXPECT_EQ(filesOnDisk().size(), 7u + 7);
    setNameRuleForTesting(set.projectFolder(), {});
    EXPECT_EQ(opened(), oldBytes);
    EXPECT_EQ(filesOnDisk(), projectFiles());

    // Another failure of the first rename with the marker kept: the next open completes it.
    setNameRuleForTesting(set.projectFolder(), [](const QString &name) { return name == "shop.bar" ? EIO : 0; });
    failFileCallForTesting({FileCall::Remove, 0, EIO});
    EXPECT_FALSE(set.write(newSet, &error));
    EXPECT_EQ(error.saveMessage(), "The project was saved, but its last step failed on the file \"" + settings
                                       + "\" (Input/output error). The save will be completed the next time the "
                                         "project is opened.");
    setNameRuleForTesting(set.projectFolder(), {});
    stopFailingFileCallsForTesting();
    EXPECT_EQ(opened(), newBytes);
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// The mark of a stopped save that this user may not read (another user's save left it)
// is left as it is, and the message names it: the save can be neither completed nor
// undone while it stays.
TEST_F(ProjectSwitch, AMarkerThisUserMayNotReadIsNamedWithWhatToDo)
{
    ProjectFileError error;
    stopFileSwitchesForTesting({-1, 3});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    const auto before = snapshot();
    setMarkersUnreadableForTesting(true);
    const QString marker = "the file \"" + QDir::toNativeSeparators(set.switchMarkerPath())
                           + "\", the mark of a save of the project that was stopped, cannot be read (Permission "
                             "denied), so the program can neither complete that save nor undo it";
    const QString hint =
        "If no other copy of the program is running, also under another user, remove that file and try again.";
    ProjectContent content;
    EXPECT_FALSE(set.read(content, &error));
    EXPECT_EQ(error.openMessage(), "The project could not be opened: " + marker + ". Nothing was changed. " + hint);
    EXPECT_FALSE(set.write(oldSet, &error));
    EXPECT_EQ(error.saveMessage(),
              "The project could not be saved: " + marker + ". The files of the project were not changed. " + hint);
    EXPECT_FALSE(set.createEmpty(&error));
    EXPECT_EQ(error.createMessage(),
              "The new project could not be created: " + marker + ". Nothing was changed. " + hint);
    EXPECT_EQ(snapshot(), before);
    setMarkersUnreadableForTesting(false);
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(newSet));
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// A save stopped before its marker, by this version or an earlier one: the temporary
// files it left are found by their names and go at the next open, whoever's they were.
TEST_F(ProjectSwitch, TemporaryFilesOfEverySwitchThatStoppedGo)
{
    // One save stopped before its marker, and the temporary files of two more copies
    // that stopped so: each switch named its own.
    ProjectFileError error;
    stopFileSwitchesForTesting({7, -1});
    EXPECT_FALSE(set.write(newSet, &error));
    stopFileSwitchesForTesting({});
    EXPECT_EQ(filesOnDisk().size(), 7u + 7);
    for (const QString &tag : {"0123abcd", "ffff0000"})
        for (const QString &target : set.allPaths()) {
            QFile f(QFileInfo(target).absolutePath() + "/" + shortTemporaryName("shop.bar", tag, ".new"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    // An earlier version's temporary file of the settings file, and names alike that are
    // no temporary file of this project's.
    const QStringList others = {homePath() + "/project/.lintavo-0123abcd-0123456789abcdef.new",
                                homePath() + "/project/" + shortTemporaryName("other.bar", "0123abcd", ".new"),
                                homePath() + "/project/" + shortTemporaryName("shop.bar", "0123abcd", ".tmp"),
                                homePath() + "/project/" + shortTemporaryName("shop.bar", "0123abcdef", ".new")};
    const QStringList left = QStringList(others) << legacySwitchTemporaryPath(set.allPaths()[0]);
    for (const QString &path : left) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(oldSet));
    QStringList expected = projectFiles() + others;
    expected.sort();
    EXPECT_EQ(filesOnDisk(), expected);
}

namespace {

// Runs `call` with a watchdog: what blocks on a pipe is freed by opening the pipe for
// writing, and the test fails instead of hanging.
template<typename Call>
bool runGuarded(const QString &pipe, Call call, bool *hung)
{
    auto done = std::async(std::launch::async, call);
    *hung = done.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    return done.get();
}

QString entryType(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "none";
    if (S_ISFIFO(st.st_mode))
        return "pipe";
    if (S_ISLNK(st.st_mode))
        return "link";
    if (S_ISDIR(st.st_mode))
        return "folder";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

} // namespace

// What a save or an open reads by a fixed name (the marker of a stopped save, old or new,
// the lock, the project's files) may be something other than a file: a pipe would hold
// an open for ever, a link would lead elsewhere. Each is damage, said with the file's
// name, and stays where it is.
TEST_F(ProjectSwitch, AnythingButAFileAtAFixedNameIsDamageAndStays)
{
    const QString decoy = homePath() + "/decoy";
    {
        QFile f(decoy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LintavoOpen file switch, names relative to this folder\nend\n");
    }
    struct Case {
        QString path;
        QString kind; // pipe, link, folder
        bool project; // a project file: "damaged (it is not a regular file)"
    };
    const Case cases[] = {
        {set.switchMarkerPath(), "pipe", false},   {set.legacySwitchMarkerPath(), "pipe", false},
        {set.switchMarkerPath(), "link", false},   {set.legacySwitchMarkerPath(), "link", false},
        {set.switchMarkerPath(), "folder", false}, {set.projectFolder() + "/.lintavo-lock", "pipe", false},
        {set.projectFolder() + "/.lintavo-lock", "link", false}, {set.allPaths()[3], "pipe", true},
    };
    const QString pipe = homePath() + "/pipe";
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kind + " at " + c.path).toStdString());
        QFile::remove(c.path);
        if (c.kind == "pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.path).constData(), 0644), 0);
        else if (c.kind == "link")
            ASSERT_TRUE(QFile::link(decoy, c.path));
        else
            ASSERT_TRUE(QDir().mkdir(c.path));
        // The watchdog frees whatever waits on the pipe.
        QFile::remove(pipe);
        if (c.kind == "pipe")
            ASSERT_TRUE(QFile::link(c.path, pipe));
        const QString file = QDir::toNativeSeparators(c.path);
        const QString reason =
            c.project ? "it is not a regular file" : "it is not a regular file, so the files were left as they are";

        bool hung = false;
        ProjectFileError error;
        ProjectContent content;
        EXPECT_FALSE(runGuarded(pipe, [&] { return set.read(content, &error); }, &hung));
        EXPECT_FALSE(hung) << "the open waited on the pipe";
        EXPECT_EQ(error.openMessage(), "The project could not be opened: the file \"" + file + "\" is damaged ("
                                           + reason + "). Nothing was changed.");
        EXPECT_EQ(entryType(c.path), c.kind);

        if (!c.project) {
            EXPECT_FALSE(runGuarded(pipe, [&] { return set.write(newSet, &error); }, &hung));
            EXPECT_FALSE(hung) << "the save waited on the pipe";
            EXPECT_EQ(error.saveMessage(), "The project could not be saved: the file \"" + file
                                               + "\" could not be written (" + reason
                                               + "). The files of the project were not changed.");
            EXPECT_EQ(entryType(c.path), c.kind);
        }
        EXPECT_EQ(entryType(decoy), "file");
        if (c.kind == "folder")
            ASSERT_TRUE(QDir().rmdir(c.path));
        else
            ASSERT_TRUE(QFile::remove(c.path));
        if (c.project) {
            ProjectFileError rewrite;
            ASSERT_TRUE(set.write(oldSet, &rewrite)) << rewrite.saveMessage().toStdString();
        }
    }
    ProjectFileError error;
    ASSERT_TRUE(set.write(newSet, &error)) << error.saveMessage().toStdString();
    QFile::remove(pipe);
    QFile::remove(decoy);
    EXPECT_EQ(filesOnDisk(), projectFiles());
}

// ---- a disk that does not tell case apart ------------------------------------------------

namespace {

// The home folder lies on a disk that does not tell case apart (a FAT or exFAT disk, a
// shared drive), as far as the program's file calls go: "Shop.bar" reaches the entry
// listed as "shop.bar", for a lookup, a read, a rename onto it or a removal, while the
// folder lists what the disk holds. The test machine's own disk cannot be one.
class CaseFoldingSwitch : public ProjectSwitch
{
protected:
    void SetUp() override
    {
        ProjectSwitch::SetUp();
        emulateCaseFoldingDiskForTesting(homePath(), true);
    }
    void TearDown() override
    {
        emulateCaseFoldingDiskForTesting(homePath(), false);
        ProjectSwitch::TearDown();
    }

    // What an earlier version left on such a disk when its save of `content` under the
    // name as typed ("Shop.bar") stopped after `stop`: it named its marker and temporary
    // files after the typed name, and the disk kept the existing entries' names as the
    // first files were renamed onto them.
    void leaveAsAnEarlierVersion(FileSwitchStop stop, const ProjectContent &content)
    {
        emulateCaseFoldingDiskForTesting(homePath(), false);
        stopFileSwitchesForTesting(stop);
        ProjectFileError error;
        EXPECT_FALSE(typed.write(content, &error));
        stopFileSwitchesForTesting({});
        for (int i = 0; i < 7; ++i)
            if (QFile::exists(typed.allPaths()[i])) {
                QFile::remove(set.allPaths()[i]);
                ASSERT_TRUE(QFile::rename(typed.allPaths()[i], set.allPaths()[i]));
            }
        emulateCaseFoldingDiskForTesting(homePath(), true);
    }
    // The same save of this version: the switch writes the files as the disk lists them.
    void leaveAsThisVersion(FileSwitchStop stop, const ProjectContent &content)
    {
        stopFileSwitchesForTesting(stop);
        ProjectFileError error;
        EXPECT_FALSE(typed.write(content, &error));
        stopFileSwitchesForTesting({});
    }
    // An earlier version's save of the files as the disk lists them ("shop.bar"), which
    // found no stopped save of another spelling: stopped after `stop`, or whole.
    void saveAsAnEarlierVersion(std::optional<FileSwitchStop> stop, const ProjectContent &content)
    {
        emulateCaseFoldingDiskForTesting(homePath(), false);
        if (stop)
            stopFileSwitchesForTesting(*stop);
        ProjectFileError error;
        EXPECT_EQ(set.write(content, &error), !stop) << error.saveMessage().toStdString();
        stopFileSwitchesForTesting({});
        emulateCaseFoldingDiskForTesting(homePath(), true);
    }
    // Every file below the home folder written in the last minute takes the time `ago`
    // seconds back: one save after another, as far apart as a user makes them.
    void backdate(int ago) const
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (const QString &path : filesOnDisk()) {
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            if (st.st_mtim.tv_sec < now - 60)
                continue;
            const struct timespec times[2] = {{time_t(now - ago), 0}, {time_t(now - ago), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    }

    const ProjectFileSet typed = ProjectFileSet::inProjectFolder(homePath(), "Shop.bar");
};

} // namespace

// A save under the name typed in another case ("Shop" over "shop") stopped between its
// renames, by this version or an earlier one: an open of either spelling completes it
// before it reads, and the disk lists the seven files under their own names, nothing
// beside them. Stopped before its set was complete, it is rolled back.
TEST_F(CaseFoldingSwitch, AStoppedSaveOfTheNameInAnotherCaseIsSettledByAnOpenOfEitherCase)
{
    const ProjectFileBytes oldBytes = ProjectFileSet::bytesOf(oldSet);
    const ProjectFileBytes newBytes = ProjectFileSet::bytesOf(newSet);
    struct Case {
        FileSwitchStop stop;
        bool earlierVersion;
    };
    std::vector<Case> cases;
    for (const bool earlier : {false, true}) {
        for (int renames = 0; renames <= 6; ++renames)
            cases.push_back({{-1, renames}, earlier});
        // Stopped while the marker was written: this version's temporary files bear the
        // listed name (an earlier version's marker-less ones bear the typed one).
        if (!earlier)
            cases.push_back({{7, -1}, false});
    }
    for (const Case &c : cases) {
        for (const ProjectFileSet *opener : {&set, &typed}) {
            SCOPED_TRACE(testing::Message() << (c.earlierVersion ? "earlier " : "this ") << c.stop.afterTemporaryFiles
                                            << " " << c.stop.afterRenames << " opened as "
                                            << QFileInfo(opener->settingsPath()).fileName().toStdString());
            ProjectFileError error;
            ASSERT_TRUE(set.write(oldSet, &error));
            if (c.earlierVersion)
                leaveAsAnEarlierVersion(c.stop, newSet);
            else
                leaveAsThisVersion(c.stop, newSet);
            const bool complete = c.stop.afterRenames >= 0;
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(onDisk(i), i < c.stop.afterRenames ? newBytes[size_t(i)] : oldBytes[size_t(i)]) << i;

            EXPECT_EQ(openedAt(*opener), complete ? newBytes : oldBytes);
            EXPECT_EQ(filesOnDisk(), projectFiles());
        }
    }
}

// A save of the files under either spelling settles such a stopped save first: its own
// set stands whole, and no later open completes the stopped one over it.
TEST_F(CaseFoldingSwitch, ASaveOfEitherCaseSettlesAStoppedSaveOfTheOtherFirst)
{
    const ProjectContent third = project("third", 3);
    for (const bool earlier : {false, true}) {
        for (const ProjectFileSet *saver : {&set, &typed}) {
            SCOPED_TRACE(testing::Message() << (earlier ? "earlier " : "this ") << "saved as "
                                            << QFileInfo(saver->settingsPath()).fileName().toStdString());
            ProjectFileError error;
            ASSERT_TRUE(set.write(oldSet, &error));
            if (earlier)
                leaveAsAnEarlierVersion({-1, 3}, newSet);
            else
                leaveAsThisVersion({-1, 3}, newSet);
            ASSERT_TRUE(saver->write(third, &error)) << error.saveMessage().toStdString();
            EXPECT_EQ(filesOnDisk(), projectFiles());
            EXPECT_EQ(openedAt(typed), ProjectFileSet::bytesOf(third));
            EXPECT_EQ(opened(), ProjectFileSet::bytesOf(third));
        }
    }
}

// What earlier versions left when they missed such a stopped save: a later save of the
// files under the listed name, whole or stopped itself. The later save's set is what the
// files hold once all is settled, never the earlier one's completed over it.
TEST_F(CaseFoldingSwitch, AStoppedSaveThatALaterSaveOvertookIsRolledBack)
{
    const ProjectContent third = project("third", 3);
    struct Case {
        const char *road;                         // of the save of "Shop"
        bool typedFirst;                          // the save of "Shop" came first, else the one of "shop"
        FileSwitchStop typedStop;                 // the save of "Shop" (newSet)
        std::optional<FileSwitchStop> listedStop; // the save of "shop" (third), or whole
    };
    const Case cases[] = {
        {"stopped after 2 renames, then a whole save", true, {-1, 2}, std::nullopt},
        {"stopped before its renames, then a whole save", true, {-1, 0}, std::nullopt},
        {"stopped after 3 renames, then a save stopped after 2", true, {-1, 3}, FileSwitchStop{-1, 2}},
        {"stopped after 3 renames, then a save stopped before its renames", true, {-1, 3}, FileSwitchStop{-1, 0}},
        {"a save stopped after 2 renames, then stopped after 3", false, {-1, 3}, FileSwitchStop{-1, 2}},
        {"a save stopped after 3 renames, then stopped before its renames", false, {-1, 0}, FileSwitchStop{-1, 3}},
    };
    for (const Case &c : cases) {
        for (const ProjectFileSet *opener : {&set, &typed}) {
            SCOPED_TRACE(testing::Message() << c.road << ", opened as "
                                            << QFileInfo(opener->settingsPath()).fileName().toStdString());
            ProjectFileError error;
            ASSERT_TRUE(set.write(oldSet, &error));
            backdate(3000);
            if (c.typedFirst) {
                leaveAsAnEarlierVersion(c.typedStop, newSet);
                backdate(2000);
                saveAsAnEarlierVersion(c.listedStop, third);
            } else {
                saveAsAnEarlierVersion(c.listedStop, third);
                backdate(2000);
                leaveAsAnEarlierVersion(c.typedStop, newSet);
            }
            backdate(1000);
            EXPECT_EQ(openedAt(*opener), ProjectFileSet::bytesOf(c.typedFirst ? third : newSet));
            EXPECT_EQ(filesOnDisk(), projectFiles());
        }
    }
}

// Where the disk tells case apart, "Shop" and "shop" are two projects: a stopped save of
// one is no business of the other's open or save.
TEST_F(ProjectSwitch, AStoppedSaveOfAnotherCaseIsAnotherProjectWhereTheDiskTellsCaseApart)
{
    const ProjectFileSet other = ProjectFileSet::inProjectFolder(homePath(), "Shop.bar");
    const ProjectContent third = project("third", 3);
    ProjectFileError error;
    ASSERT_TRUE(other.write(oldSet, &error));
    stopFileSwitchesForTesting({-1, 3});
    EXPECT_FALSE(other.write(newSet, &error));
    stopFileSwitchesForTesting({});
    const auto stopped = snapshot();
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(oldSet));
    EXPECT_EQ(snapshot(), stopped);
    ASSERT_TRUE(set.write(third, &error));
    EXPECT_EQ(opened(), ProjectFileSet::bytesOf(third));
    EXPECT_EQ(openedAt(other), ProjectFileSet::bytesOf(newSet));
    QStringList both = projectFiles() + other.allPaths();
    both.sort();
    EXPECT_EQ(filesOnDisk(), both);
}

// A stopped save of one spelling, alone, is completed whatever the times of its files say:
// a folder copied to another disk gets them anew, in whatever order the copy took (here
// the marker first), and a set rolled back after its first renames would be a mix. So is
// one of an earlier version, whose marker bore the project's name as typed
// (".shop.bar.lintavo-switch"), opened as "Shop" where the disk folds case: the marker that
// open looks for is that one, listed in another case, and no second save beside it.
TEST_F(ProjectSwitch, AStoppedSaveCopiedWithItsMarkerFirstIsStillCompleted)
{
    const ProjectFileSet typed = ProjectFileSet::inProjectFolder(homePath(), "Shop.bar");
    struct Case {
        bool folding;
        bool earlierVersion;
        const ProjectFileSet *opener;
    };
    const Case cases[] = {{false, false, &set}, {true, false, &set}, {true, true, &set}, {true, true, &typed}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.folding ? "a disk that folds case, " : "a disk that tells case apart, ")
                                        << (c.earlierVersion ? "an earlier version's marker, " : "")
                                        << "opened as " << QFileInfo(c.opener->settingsPath()).fileName().toStdString());
        emulateCaseFoldingDiskForTesting(homePath(), c.folding);
        ProjectFileError error;
        ASSERT_TRUE(set.write(oldSet, &error));
        stopFileSwitchesForTesting({-1, 3});
        EXPECT_FALSE(set.write(newSet, &error));
        stopFileSwitchesForTesting({});
        QString marker = set.switchMarkerPath();
        if (c.earlierVersion) {
            QByteArray content = "LintavoOpen file switch, names relative to this folder\n";
            for (const QString &target : set.allPaths())
                content += QDir(homePath() + "/project").relativeFilePath(target).toUtf8() + '\n';
            leaveAsAnEarlierVersion(content + "end\n");
            marker = set.legacySwitchMarkerPath();
        }
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        qint64 copied = now - 1000;
        QStringList inCopyOrder = filesOnDisk();
        inCopyOrder.removeAll(marker);
        inCopyOrder.prepend(marker);
        for (const QString &path : inCopyOrder) {
            const struct timespec times[2] = {{time_t(copied), 0}, {time_t(copied), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
            copied += 10;
        }
        EXPECT_EQ(openedAt(*c.opener), ProjectFileSet::bytesOf(newSet));
        EXPECT_EQ(filesOnDisk(), projectFiles());
    }
    emulateCaseFoldingDiskForTesting(homePath(), false);
}

// A first save of "Till" (no file of either spelling on disk) stopped once its set was
// complete. Where the disk folds case "till" is that project: an open of it completes the
// save and reads its set. Where the disk tells case apart "till" is another project, which
// the open finds missing without touching what the stopped save left; an open of "Till"
// completes it.
TEST_F(ProjectSwitch, AStoppedFirstSaveIsTheProjectOfTheNameInAnotherCaseOnlyWhereTheDiskFoldsCase)
{
    const ProjectFileSet typed = ProjectFileSet::inProjectFolder(homePath(), "Till.bar");
    const ProjectFileSet other = ProjectFileSet::inProjectFolder(homePath(), "till.bar");
    QStringList both = projectFiles() + typed.allPaths();
    both.sort();
    for (const bool folding : {true, false}) {
        SCOPED_TRACE(folding ? "a disk that folds case" : "a disk that tells case apart");
        emulateCaseFoldingDiskForTesting(homePath(), folding);
        ProjectFileError error;
        stopFileSwitchesForTesting({-1, 0});
        EXPECT_FALSE(typed.write(newSet, &error));
        stopFileSwitchesForTesting({});
        if (folding) {
            EXPECT_EQ(openedAt(other), ProjectFileSet::bytesOf(newSet));
        } else {
            const auto stopped = snapshot();
            ProjectContent content;
            EXPECT_FALSE(other.read(content, &error));
            EXPECT_EQ(error.kind, ProjectFileError::Kind::Missing);
            EXPECT_EQ(snapshot(), stopped);
            EXPECT_EQ(openedAt(typed), ProjectFileSet::bytesOf(newSet));
        }
        EXPECT_EQ(filesOnDisk(), both);
        for (const QString &path : typed.allPaths())
            ASSERT_TRUE(QFile::remove(path));
    }
    emulateCaseFoldingDiskForTesting(homePath(), false);
}
