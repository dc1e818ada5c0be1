// What a project's files may hold: values the program cannot write back are refused when
// read and before a save, and the parts that cost memory or time per entry are bounded.
#include "design/labelobjects.h"
#include "fuzz/projectset.h"
#include "platform/numberformat.h"
#include "storage/projectfileset.h"
#include "support/temphome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray fixtureBytes(const QString &name)
{
    QFile f(QStringLiteral(LINTAVO_FIXTURES "/hostile/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList paths = {"settings.bar", "000/x.bar", "001/x.bar", "002/x.bar", "003/x.bar", "004/x.bar", "005/x.bar"};

// A small project that opens: one text and one barcode, each bound to a field.
ProjectContent smallProject()
{
    ProjectContent c;
    SheetSettingsRecord s;
    s.filas = "5";
    s.alto = "57";
    c.settings = {s};
    LabelRecord t;
    t.fontName = "Arial";
    t.caption = "Price";
    t.calcSheetField = "Price";
    c.texts = {t};
    BarcodeRecord b;
    b.barMessage = "123";
    b.calcSheetField = "Code";
    c.barcodes = {b};
    c.fieldList = {"Code", "Price"};
    return c;
}

bool parses(const ProjectFileBytes &bytes, ProjectFileError *error = nullptr)
{
    ProjectContent content;
    return ProjectFileSet::parse(bytes, paths, content, error);
}

} // namespace

TEST(ProjectLimits, FontSizesThatCannotBeWrittenBackAreRefusedWhenRead)
{
    // Sizes of 0,00001 and 1e305 points opened, were saved as "0" and never opened again.
    for (const char *name : {"project_read/font-size-tiny.txt", "project_open/font-size-tiny.txt",
                             "project_open/font-size-huge.txt"}) {
        SCOPED_TRACE(name);
        const ProjectFileBytes bytes = projectset::split(fixtureBytes(name));
        ASSERT_FALSE(bytes[6].isEmpty());
        ProjectFileError error;
        EXPECT_FALSE(parses(bytes, &error));
        EXPECT_EQ(error.kind, ProjectFileError::Kind::Damaged);
        EXPECT_EQ(error.path, paths[6]);
        EXPECT_EQ(error.line, 1);
        EXPECT_TRUE(error.reason.contains("is not a font size from 1 to 32767 points")) << error.reason.toStdString();
    }

    // Every size that is read writes back as itself.
    struct Case {
        const char *text;
        bool read;
    };
    for (const Case c : {Case{"1", true}, Case{"8,25", true}, Case{"10.1234", true}, Case{"32767", true},
                         Case{"0,9999", false}, Case{"0", false}, Case{"-8", false}, Case{"32767,0001", false},
                         Case{"1e305", false}}) {
        const auto size = recordcodec::parseFontSize(QString::fromLatin1(c.text));
        EXPECT_EQ(size.has_value(), c.read) << c.text;
        if (size)
            EXPECT_EQ(recordcodec::parseFontSize(recordcodec::formatFontSize(*size)), size) << c.text;
    }
}

class ProjectLimitsOnDisk : public TempHomeTest
{
};

TEST_F(ProjectLimitsOnDisk, ASaveThatWouldNotOpenAgainWritesNothing)
{
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(homePath(), "tiny.bar");
    for (const QString &folder : ProjectFileSet::objectFolders())
        ASSERT_TRUE(QDir().mkpath(homePath() + "/project/" + folder));
    ProjectFileError error;
    ASSERT_TRUE(set.write(smallProject(), &error));
    ProjectContent readBack;
    ASSERT_TRUE(set.read(readBack, &error));

    QMap<QString, QByteArray> before;
    for (const QString &path : set.allPaths()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before[path] = f.readAll();
    }
    for (const double size : {0.00001, 1e305, 0.0}) {
        ProjectContent c = smallProject();
        c.texts[0].fontSize = size;
        error = {};
        EXPECT_FALSE(set.write(c, &error)) << size;
        EXPECT_EQ(error.kind, ProjectFileError::Kind::WouldNotOpen);
        EXPECT_EQ(error.path, set.textFilePath());
        EXPECT_TRUE(error.saveMessage().startsWith("The project could not be saved: the file"));
        EXPECT_TRUE(error.saveMessage().contains("would not open again")) << error.saveMessage().toStdString();
    }
    // Nothing on disk changed, and no file was added beside the project's.
    QStringList files;
    QDirIterator it(homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    EXPECT_EQ(files.size(), 7);
    for (const QString &path : set.allPaths()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before[path]) << path.toStdString();
    }
}

TEST(ProjectLimits, TheFieldListNamesAtMostOneFieldPerBindableObject)
{
    // The field list sets the data grid's width: 20000 fields by 10000 records took 13.8 GB.
    const ProjectContent good = smallProject();
    ProjectFileBytes bytes = ProjectFileSet::bytesOf(good);
    EXPECT_TRUE(parses(bytes));

    for (const int fields : {3, 20000}) {
        QStringList names;
        for (int i = 0; i < fields; ++i)
            names << QStringLiteral("F%1").arg(i);
        bytes[5] = recordcodec::encodeFieldListFile(names);
        ProjectFileError error;
        EXPECT_FALSE(parses(bytes, &error)) << fields;
        EXPECT_EQ(error.kind, ProjectFileError::Kind::Damaged);
        EXPECT_EQ(error.path, paths[5]);
        EXPECT_EQ(error.reason, QStringLiteral("it names %1 data fields, more than the 2 text and barcode objects of "
                                               "the project can be bound to")
                                    .arg(fields));
    }
    // Fewer fields than objects (an older file) still open.
    bytes[5] = recordcodec::encodeFieldListFile({"Code"});
    EXPECT_TRUE(parses(bytes));
}

TEST(ProjectLimits, SettingsRecordsAndBarcodeMessagesAreBounded)
{
    // Each settings record runs the layout pane's reactions: 100000 of them held the window
    // for half a minute. A megabyte of barcode message slowed every repaint of the panel.
    ProjectFileBytes bytes = ProjectFileSet::bytesOf(smallProject());
    const QByteArray record = bytes[0];
    struct Case {
        int settingsRecords;
        int messageCharacters;
        int failingFile; // -1: opens
    };
    for (const Case c : {Case{ProjectFileSet::maxSettingsRecords, maxBarcodeMessageCharacters, -1},
                         Case{ProjectFileSet::maxSettingsRecords + 1, 3, 0}, Case{100000, 3, 0},
                         Case{1, maxBarcodeMessageCharacters + 1, 1}, Case{1, 1000000, 1}}) {
        ProjectContent content = smallProject();
        content.barcodes[0].barMessage = QString(c.messageCharacters, u'7');
        bytes = ProjectFileSet::bytesOf(content);
        bytes[0] = record.repeated(c.settingsRecords);
        ProjectFileError error;
        EXPECT_EQ(parses(bytes, &error), c.failingFile < 0) << c.settingsRecords << " " << c.messageCharacters;
        if (c.failingFile >= 0) {
            EXPECT_EQ(error.path, paths[c.failingFile]);
            EXPECT_EQ(error.kind, ProjectFileError::Kind::Damaged);
        }
    }
}

TEST(ProjectLimits, ARefusalQuotesADamagedFieldByItsStart)
{
    // A megabyte in one field went whole into the message: the box took seconds to appear.
    struct Case {
        int file;  // 0 settings, 6 texts
        int field;
        char fill;
        const char *what;
    };
    const Case cases[] = {
        {6, 10, '9', "is not a font size"},    // a font size of a million digits
        {6, 1, 'x', "is not an object index"}, // an index
        {6, 2, 'x', "is not a number"},        // a position in twips
        {0, 15, 'x', "is not a number"},       // a stored geometry value
    };
    const QString quoted = QStringLiteral("(\"%1\u2026\")");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ProjectContent content = smallProject();
        ProjectFileBytes bytes = ProjectFileSet::bytesOf(content);
        QStringList fields = c.file == 0 ? content.settings[0].toFields() : content.texts[0].toFields();
        fields[c.field] = QString(1 << 20, QLatin1Char(c.fill));
        bytes[c.file] = recordcodec::encodeRecordFile({fields});
        ProjectFileError error;
        ASSERT_FALSE(parses(bytes, &error));
        const QString message = error.openMessage();
        EXPECT_TRUE(message.contains(quoted.arg(QString(40, QLatin1Char(c.fill))))) << message.left(300).toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.what))) << message.left(300).toStdString();
        EXPECT_LT(message.size(), 300);
    }
}

TEST(ProjectLimits, ANumericFieldLongerThanAnyNumberWrittenIsRefused)
{
    // A field of 15 million digits was converted whole before it was refused, and a valid
    // value padded with zeros to 15 MB opened after seconds. Up to the longest number the
    // program writes a padded value still reads; one character more is damage.
    struct Case {
        int file; // 0 settings, 6 texts
        int field;
        const char *what;
    };
    const Case cases[] = {
        {6, 1, "is not an object index"},   // the index
        {6, 2, "is not a number"},          // a position in twips
        {6, 9, "is not a whole number"},    // the colour
        {6, 10, "is not a font size"},      // the font size
        {0, 6, "is not a whole number"},    // the corner size
        {0, 15, "is not a number"},         // a stored geometry value
    };
    for (const Case &c : cases) {
        for (const qsizetype length : {numfmt::maxNumberCharacters, numfmt::maxNumberCharacters + 1}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(length));
            const ProjectContent content = smallProject();
            ProjectFileBytes bytes = ProjectFileSet::bytesOf(content);
            QStringList fields = c.file == 0 ? content.settings[0].toFields() : content.texts[0].toFields();
            fields[c.field] = QString(length - 1, u'0') + u'5';
            bytes[c.file] = recordcodec::encodeRecordFile({fields});
            ProjectFileError error;
            const bool opens = length <= numfmt::maxNumberCharacters;
            EXPECT_EQ(parses(bytes, &error), opens);
            if (!opens) {
                EXPECT_EQ(error.kind, ProjectFileError::Kind::Damaged);
                EXPECT_EQ(error.path, paths[c.file]);
                EXPECT_TRUE(error.openMessage().contains(QLatin1String(c.what))) << error.openMessage().left(300).toStdString();
            }
        }
    }
}
