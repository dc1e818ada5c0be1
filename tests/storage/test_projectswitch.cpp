// A save stopped at any moment (a kill, a power cut), simulated by stopping the switch of
// the seven files after k steps: the project opens whole, old or new, and no file is left
// beside it.
#include "storage/fileswitch.h"
#include "storage/projectfileset.h"
#include "support/temphome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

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
    ProjectFileBytes opened()
    {
        ProjectContent content;
        ProjectFileError error;
        EXPECT_TRUE(set.read(content, &error)) << error.openMessage().toStdString();
        return ProjectFileSet::bytesOf(content);
    }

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
