#include "fakeprojecthost.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "project/projectcommands.h"
#include "storage/datadocument.h"
#include "storage/durablefile.h"
#include "storage/fileswitch.h"
#include "storage/projectsession.h"
#include "support/temphome.h"
#include "tests/storage/namerules_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <optional>
#include <sys/stat.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file below a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readAll(path);
    }
    return files;
}

// Every folder below a folder, hidden ones included: what a try of a name could leave.
QStringList foldersBelow(const QString &folder)
{
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    folders.sort();
    return folders;
}

// The folders of the documents, each holding names of at most `bytes` bytes as its file
// system says (< 0: as the test machine's).
void setDocumentsNameLimit(int bytes)
{
    setNameLimitForTesting(projectFolder(), bytes);
    setNameLimitForTesting(calcFolder(), bytes);
    for (const QString &folder : ProjectFileSet::objectFolders())
        setNameLimitForTesting(projectSubfolder(folder), bytes);
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

// Everything of the open project a command may change: design, canvas, layout, field
// list, grid, tab, pane buttons and design surface.
void expectSameProject(const FakeProjectHost &before, const FakeProjectHost &after)
{
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.barcodes, before.barcodes);
    EXPECT_EQ(after.images, before.images);
    EXPECT_EQ(after.shapes, before.shapes);
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.edits, before.edits);
    EXPECT_EQ(after.geometry, before.geometry);
    EXPECT_EQ(after.fieldList, before.fieldList);
    EXPECT_EQ(after.gridHeader, before.gridHeader);
    EXPECT_EQ(after.gridRows, before.gridRows);
    EXPECT_EQ(after.gridColumns, before.gridColumns);
    EXPECT_EQ(after.tabCaption, before.tabCaption);
    EXPECT_EQ(after.paneButtonPattern(), before.paneButtonPattern());
    EXPECT_EQ(after.surfaceEnabled, before.surfaceEnabled);
    EXPECT_EQ(after.markerShown, before.markerShown);
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.log, before.log);
}

} // namespace

class ProjectCommandsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        RecordingMessageService quiet;
        ensureDocumentsFolders(quiet);
    }

    QString project(const QString &name) const { return projectFolder() + "/" + name; }
    QString objectFile(const QString &folder, const QString &name) const
    {
        return projectFolder() + "/" + folder + "/" + name;
    }

    // A design with one object of every kind (two texts), in place of the one it had.
    void fillDesign(FakeProjectHost &h)
    {
        h.texts.clear();
        h.barcodes.clear();
        h.images.clear();
        h.shapes.clear();
        h.lines.clear();
        LabelRecord t;
        t.index = 2;
        t.top = 120;
        t.left = 240.5f;
        t.height = 450;
        t.width = 2400;
        t.alignment = 2;
        t.direction = 3;
        t.fontName = "Arial";
        t.foreColor = 255;
        t.fontSize = 12.5;
        t.fontBold = true;
        t.fontUnderline = true;
        t.caption = "Price \"net\", 21%";
        t.calcSheetField = "Price";
        h.texts.push_back(t);
        t.index = 5;
        t.caption = "Name";
        t.calcSheetField = "Text(5)";
        h.texts.push_back(t);
        BarcodeRecord b;
        b.index = 3;
        b.top = 900;
        b.left = 300;
        b.height = 1200;
        b.width = 3000;
        b.barNarrowWidth = 15;
        b.barHRDisplay = false;
        b.barMessage = "8412345678905";
        b.barOrientation = 270;
        b.barMessageFont = "Arial";
        b.backColor = 16777215;
        b.barSymbology = 9;
        b.calcSheetField = "EAN";
        b.barHeight = 500;
        h.barcodes.push_back(b);
        ImageRecord p;
        p.index = 1;
        p.top = 100;
        p.left = 4000;
        p.height = 735.5f;
        p.width = 900;
        p.borderStyle = 1;
        p.picturePath = "Picture0";
        p.calcSheetField = "Image(1)";
        h.images.push_back(p);
        ShapeRecord s;
        s.index = 1;
        s.backColor = -2147483643;
        s.shape = 3;
        s.borderWidth = 3;
        h.shapes.push_back(s);
        LineRecord l;
        l.index = 1;
        l.x2 = 360;
        l.y2 = 200;
        h.lines.push_back(l);
    }

    FakeProjectHost host;
    ProjectSession session;
    ProjectCommands commands{host, session};
    ScopedScriptedFileDialogs dialogs;
};

// ---- guard ---------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, EveryEntryPointRefusesWhileTheCatalogueIsCollapsed)
{
    struct Case {
        void (ProjectCommands::*run)();
        const char *message;
    };
    const Case cases[] = {
        {&ProjectCommands::paneNewProject,
         ":] :]   Click on the label list.The 01278 label BEFORE creating a NEW PROJECT file   [: [:"},
        {&ProjectCommands::paneOpenProject,
         ":] :]   Click on the label list.Click on the 01278 label BEFORE OPENING a project file   [: [:"},
        {&ProjectCommands::paneSaveProject,
         ":] :]   Click on the label list.Click on the 01278 label BEFORE SAVING a project file   [: [:"},
        {&ProjectCommands::paneSaveProjectAs,
         ":] :] Click on the label list.Click on the 01278 label BEFORE SAVING AS... a project file [: [:"},
        {&ProjectCommands::RibbonNewProject,
         ":] :] Click on the label list.The 01278 BEFORE creating a NEW project file [: [:"},
        {&ProjectCommands::RibbonOpenProject,
         ":] :] Click on the label list.The 01278 BEFORE OPENING a project file [: [:"},
        {&ProjectCommands::RibbonSaveProject,
         ":] :] Click on the label list.The 01278 BEFORE SAVING a project file [: [:"},
        {&ProjectCommands::RibbonSaveProjectAs,
         ":] :] Click on the label list.The 01278 BEFORE SAVCING AS... a project file [: [:"},
    };
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    host.collapsed = true;
    const auto before = snapshot(documentsRoot());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        host.log.clear();
        (commands.*c.run)();
        ASSERT_EQ(messages.entries.size(), 1);
        EXPECT_EQ(messages.entries[0].text, c.message);
        EXPECT_EQ(messages.entries[0].title, "Lintavo");
        EXPECT_EQ(messages.entries[0].icon, MsgIcon::Information);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(", ").toStdString();
    }
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_EQ(host.texts.size(), 2u);
    EXPECT_EQ(host.paneButtonPattern(), "000000");
    EXPECT_EQ(snapshot(documentsRoot()), before);

    // Once the default sheet is chosen again the command runs.
    host.collapsed = false;
    messages.clear();
    commands.paneSaveProject();
    EXPECT_EQ(messages.texts(), QStringList({"The data was saved correctly"}));
}

// ---- save ----------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveWritesTheSevenFilesAndConfirms)
{
    fillDesign(host);
    dialogs.answers << project("shelf.bar");
    commands.RibbonSaveProjectAs();

    EXPECT_EQ(messages.texts(), QStringList({"The data was saved correctly"}));
    EXPECT_EQ(session.projectFileName, "shelf.bar");
    EXPECT_EQ(session.projectName, "shelf");
    EXPECT_EQ(host.tabCaption, "shelf");
    EXPECT_EQ(readAll(objectFile("003", "shelf.bar")), QByteArray("\"1\",\"1\",\"0\",\"360\",\"0\",\"200\"\r\n"));
    EXPECT_EQ(readAll(objectFile("005", "shelf.bar")),
              QByteArray("\"1\",\"2\",\"120\",\"240,5\",\"450\",\"2400\",\"2\",\"3\",\"Arial\",\"255\",\"12,5\","
                         "\"True\",\"False\",\"True\",\"Price \"\"net\"\", 21%\",\"Price\"\r\n"
                         "\"1\",\"5\",\"120\",\"240,5\",\"450\",\"2400\",\"2\",\"3\",\"Arial\",\"255\",\"12,5\","
                         "\"True\",\"False\",\"True\",\"Name\",\"Text(5)\"\r\n"));
    EXPECT_EQ(readAll(objectFile("001", "shelf.bar")),
              QByteArray("\"1\",\"1\",\"100\",\"4000\",\"735,5\",\"900\",\"1\",\"Picture0\",\"1\",\"Image(1)\"\r\n"));
    EXPECT_EQ(readAll(objectFile("004", "shelf.bar")), QByteArray("EAN\r\nPrice\r\nText(5)\r\n"));
    EXPECT_EQ(readAll(project("shelf.bar")),
              QByteArray("\"1\",\"3231,496\",\"5952,756\",\"1200\",\"1500,5\",\"True\",\"20\",\"5\",\"2\",\"57\","
                         "\"105\",\"6\",\"0\",\"0\",\"0\",\"6\",\"0\",\"0\",\"0\",\"2\",\"5\",\"1050\",\"570\"\r\n"));
    EXPECT_EQ(host.fieldList, QStringList({"EAN", "Price", "Text(5)"}));
    EXPECT_EQ(host.gridHeader, host.fieldList);
    EXPECT_EQ(host.gridColumns, 4);
    EXPECT_EQ(host.gridRows, 1);
    EXPECT_EQ(host.dataDocuments, QStringList({defaultBaseFolder() + "Calc/shelf.ods"}));
    // No temporary file is left beside the project's files.
    for (const auto &path : snapshot(documentsRoot()).keys())
        EXPECT_FALSE(path.endsWith(".tmp")) << path.toStdString();

    // Saving again without a change writes the same files.
    const auto first = snapshot(documentsRoot());
    messages.clear();
    commands.RibbonSaveProject();
    EXPECT_EQ(messages.texts(), QStringList({"The data was saved correctly"}));
    EXPECT_EQ(snapshot(documentsRoot()), first);
}

TEST_F(ProjectCommandsTest, FieldListTakesBarcodesInIndexListOrderThenTexts)
{
    BarcodeRecord b;
    b.index = 2;
    b.calcSheetField = "Barcode(2)";
    host.barcodes.push_back(b);
    b.index = 1;
    b.calcSheetField = "Barcode(1)";
    host.barcodes.push_back(b);
    LabelRecord t;
    t.index = 1;
    t.calcSheetField = "";
    host.texts.push_back(t);
    session.projectFileName = "order.bar";
    commands.paneSaveProject();
    EXPECT_EQ(readAll(objectFile("004", "order.bar")), QByteArray("Barcode(2)\r\nBarcode(1)\r\n\r\n"));
    EXPECT_EQ(host.gridColumns, 4);

    // A design without barcodes and texts: an empty field-list file and a one-column grid.
    host.barcodes.clear();
    host.texts.clear();
    commands.paneSaveProject();
    EXPECT_EQ(readAll(objectFile("004", "order.bar")), QByteArray());
    EXPECT_EQ(readAll(objectFile("000", "order.bar")), QByteArray());
    EXPECT_EQ(host.gridColumns, 1);
    EXPECT_EQ(host.gridRows, 1);
}

TEST_F(ProjectCommandsTest, AFailedSaveChangesNoFileAndSetsNoSavedState)
{
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    const auto saved = snapshot(documentsRoot());

    // The line folder is replaced by a file, so the line file cannot be written.
    QDir(projectFolder() + "/003").removeRecursively();
    writeFile(projectFolder() + "/003", "in the way");
    const auto before = snapshot(documentsRoot());
    host.texts[0].caption = "changed";
    host.paneButtons[PaneButton::Save] = true;
    host.log.clear();
    messages.clear();
    commands.RibbonSaveProject();

    ASSERT_FALSE(messages.entries.isEmpty());
    const QString last = messages.entries.last().text;
    EXPECT_TRUE(last.startsWith("The project could not be saved")) << last.toStdString();
    EXPECT_TRUE(last.contains("003")) << last.toStdString();
    EXPECT_FALSE(messages.texts().contains("The data was saved correctly"));
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_FALSE(host.log.contains("applyStatesAfterSave"));
    EXPECT_TRUE(host.paneButtons[PaneButton::Save]);
    EXPECT_EQ(readAll(objectFile("005", "shelf.bar")), saved.value(objectFile("005", "shelf.bar")));
}

TEST_F(ProjectCommandsTest, SaveNeverConfirmsFilesThatWouldNotOpenAgain)
{
    // A text of 0,00001 points was written as "0", confirmed, and the project never opened again.
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    const auto before = snapshot(documentsRoot());
    host.texts[0].fontSize = 0.00001;
    messages.clear();
    commands.RibbonSaveProject();
    ASSERT_EQ(messages.entries.size(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.entries[0].text.startsWith("The project could not be saved: the file"));
    EXPECT_TRUE(messages.entries[0].text.contains("would not open again"));
    EXPECT_TRUE(messages.entries[0].text.contains(QDir::toNativeSeparators(objectFile("005", "shelf.bar"))));
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_FALSE(host.log.contains("applyStatesAfterSave"));
}

TEST_F(ProjectCommandsTest, AFailingDataDocumentStopsTheCommandWithAMessage)
{
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    host.dataDocumentFails = true;
    commands.RibbonSaveProject();
    EXPECT_EQ(messages.texts(),
              QStringList({"The project files were saved, but the data document could not be created: no office suite"}));
    EXPECT_FALSE(host.log.contains("applyStatesAfterSave"));
    EXPECT_FALSE(host.log.contains("showCalc"));
}

TEST_F(ProjectCommandsTest, ASaveOnAFailingDiskSaysWhatItLeft)
{
    // One file call of the save fails as a failing disk makes it fail. Before the new set
    // is complete on disk nothing changed, and the message says so, and so does a failed
    // first rename, which is undone; after a rename the project is saved, and the message
    // says that the next open completes it.
    struct Case {
        FileCall call;
        int occurrence;
        int error;
        const char *why;
        bool saved;
    };
    const Case cases[] = {
        {FileCall::Write, 0, ENOSPC, "No space left on device", false},
        {FileCall::ChangeMode, 0, EPERM, "its permissions could not be kept: Operation not permitted", false},
        {FileCall::SyncFile, 0, EIO, "it could not be flushed to the disk: Input/output error", false},
        {FileCall::SyncFolder, 0, EIO, "its folder could not be flushed to the disk: Input/output error", false},
        {FileCall::Rename, 0, EIO, "Input/output error", false},
        {FileCall::Rename, 1, EIO, "Input/output error", true},
    };
    struct ScopedUmask {
        mode_t old = ::umask(022);
        ~ScopedUmask() { ::umask(old); }
    } umask;
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.why << " " << c.occurrence);
        // The settings file is renamed first, the barcodes' file second.
        const QString file =
            QDir::toNativeSeparators(c.occurrence == 0 ? project("shelf.bar") : objectFile("000", "shelf.bar"));
        host.texts[0].caption = "before";
        commands.paneSaveProject();
        // Bits the umask would cut: keeping them takes an fchmod.
        for (const QString &path : ProjectFileSet::inProjectFolder(defaultBaseFolder(), "shelf.bar").allPaths())
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
        const auto before = snapshot(documentsRoot());

        host.texts[0].caption = "after";
        host.log.clear();
        messages.clear();
        failFileCallForTesting({c.call, c.occurrence, c.error});
        commands.RibbonSaveProject();
        EXPECT_TRUE(fileCallFailedForTesting());
        stopFailingFileCallsForTesting();
        if (c.saved) {
            EXPECT_EQ(messages.texts(),
                      QStringList{"The project was saved, but its last step failed on the file \"" + file + "\" ("
                                  + c.why + "). The save will be completed the next time the project is opened."});
            EXPECT_TRUE(host.log.contains("applyStatesAfterSave"));
        } else {
            EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: the file \"" + file
                                                    + "\" could not be written (" + c.why
                                                    + "). The files of the project were not changed."});
            EXPECT_FALSE(host.log.contains("applyStatesAfterSave"));
            EXPECT_EQ(snapshot(documentsRoot()), before);
        }

        FakeProjectHost opened;
        ProjectSession openedSession;
        ProjectCommands openCommands(opened, openedSession);
        dialogs.answers << project("shelf.bar");
        messages.clear();
        openCommands.RibbonOpenProject();
        EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
        ASSERT_EQ(opened.texts.size(), 2u);
        EXPECT_EQ(opened.texts[0].caption, c.saved ? "after" : "before");
    }

    // A new project over a name, stopped after its files were complete, is created.
    messages.answers << MsgAnswer::Ok << MsgAnswer::Yes;
    dialogs.answers << project("shelf.bar");
    messages.clear();
    failFileCallForTesting({FileCall::Rename, 2, EIO});
    commands.paneNewProject();
    stopFailingFileCallsForTesting();
    ASSERT_FALSE(messages.entries.isEmpty());
    EXPECT_EQ(messages.entries.last().text,
              "The new project was created, but its last step failed on the file \""
                  + QDir::toNativeSeparators(objectFile("001", "shelf.bar"))
                  + "\" (Input/output error). It will be completed the next time the project is opened.");
    EXPECT_EQ(session.projectFileName, "shelf.bar");
    ProjectContent content;
    ProjectFileError error;
    ASSERT_TRUE(ProjectFileSet::inProjectFolder(defaultBaseFolder(), "shelf.bar").read(content, &error));
    EXPECT_TRUE(content.texts.empty());
}

// A save refuses, before anything is replaced, a file that its open would refuse: a
// project file larger than an open reads. One just within the bound saves and opens.
TEST_F(ProjectCommandsTest, SaveRefusesAFileLargerThanItsOpenReads)
{
    fillDesign(host);
    session.projectFileName = "big.bar";
    commands.paneSaveProject();
    const auto before = snapshot(documentsRoot());

    // The text file with an empty caption in place of the first one's.
    const QByteArray withoutCaption = ProjectFileSet::textBytes({[&] {
                                                                     LabelRecord t = host.texts[0];
                                                                     t.caption.clear();
                                                                     return t;
                                                                 }(),
                                                                 host.texts[1]});
    const qsizetype fits = ProjectFileSet::maxFileBytes - withoutCaption.size();
    host.texts[0].caption = QString(fits + 1, QLatin1Char('x'));
    messages.clear();
    commands.RibbonSaveProject();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: the file \""
                                            + QDir::toNativeSeparators(objectFile("005", "big.bar"))
                                            + "\" would not open again (it is larger than 16 MB, more than any "
                                              "project file holds). The files of the project were not changed."});
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_FALSE(host.log.contains("applyStatesAfterSave"));

    // At the bound itself the save and the open agree too.
    host.texts[0].caption = QString(fits, QLatin1Char('x'));
    messages.clear();
    commands.RibbonSaveProject();
    EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
    EXPECT_EQ(QFileInfo(objectFile("005", "big.bar")).size(), ProjectFileSet::maxFileBytes);
    FakeProjectHost opened;
    ProjectSession openedSession;
    ProjectCommands openCommands(opened, openedSession);
    dialogs.answers << project("big.bar");
    messages.clear();
    openCommands.RibbonOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").left(300).toStdString();
    ASSERT_EQ(opened.texts.size(), 2u);
    EXPECT_EQ(opened.texts[0].caption.size(), fits);
}

// A project's name may take all the file system allows ("<name>.bar" of 255 bytes): the
// files a save writes beside the project's own (temporary files, the mark of a switch,
// the data document's temporary file) have short names of their own.
TEST_F(ProjectCommandsTest, NamesOfUpTo255BytesSaveOpenAndRecoverFromAStop)
{
    const QStringList names = {QString(251, QLatin1Char('a')) + ".bar", QString(231, QLatin1Char('b')) + ".bar",
                               QString(125, QChar(0xE9)) + "x.bar", QString(125, QChar(0x436)) + "x.bar",
                               QString(83, QChar(0x6F22)) + "xx.bar"};
    for (const QString &name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        host.texts.clear();
        messages.clear();
        dialogs.answers << project(name);
        commands.RibbonNewProject();
        EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
        EXPECT_EQ(session.projectFileName, name);
        for (const QString &folder : ProjectFileSet::objectFolders())
            EXPECT_EQ(readAll(objectFile(folder, name)), QByteArray());
        fillDesign(host);
        dialogs.answers << project(name);
        commands.RibbonSaveProjectAs();
        EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});

        // Stopped between its renames, and before its marker: each opens whole.
        for (const FileSwitchStop &stop : {FileSwitchStop{-1, 3}, FileSwitchStop{5, -1}}) {
            host.texts[0].caption = "later";
            stopFileSwitchesForTesting(stop);
            commands.RibbonSaveProject();
            stopFileSwitchesForTesting({});
            FakeProjectHost opened;
            ProjectSession openedSession;
            ProjectCommands openCommands(opened, openedSession);
            dialogs.answers << project(name);
            messages.clear();
            openCommands.RibbonOpenProject();
            EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
            ASSERT_EQ(opened.texts.size(), 2u);
            EXPECT_EQ(opened.texts[0].caption, stop.afterRenames >= 0 ? "later" : "Price \"net\", 21%");
            EXPECT_EQ(openedSession.projectFileName, name);
            host.texts[0].caption = "Price \"net\", 21%";
            commands.RibbonSaveProject();
        }
        // Nothing else stays beside the project's files.
        QStringList left;
        QDirIterator it(projectFolder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (!names.contains(QFileInfo(it.next()).fileName()))
                left << it.filePath();
        EXPECT_TRUE(left.isEmpty()) << left.join("; ").toStdString();

        // The data document of that name is made, and what a stopped making of it leaves goes.
        FieldList fields;
        fields.names = QStringList{"Code"};
        const QString document = projectNameOf(name);
        EXPECT_EQ(CreateDataDocument(document, fields, false), CreateDataDocumentResult::Created);
        const QString leftover =
            calcFolder() + "/" + shortTemporaryName(document + ".ods", "0123abcd", ".tmp");
        writeFile(leftover, "left");
        EXPECT_EQ(removeDataDocumentLeftovers(document), 1);
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_TRUE(QFileInfo::exists(dataDocumentPath(document)));
    }
}

// A name of 256 bytes (84 CJK characters, 126 Cyrillic ones) cannot be held by the file
// system: New and Save As, in either form, refuse it before anything is written and say
// why, and the open project stays as it was.
TEST_F(ProjectCommandsTest, ANameTheFileSystemCannotHoldIsRefusedByNewAndSaveAs)
{
    fillDesign(host);
    dialogs.answers << project("shelf.bar");
    commands.RibbonSaveProjectAs();
    const QMap<QString, QByteArray> saved = snapshot(documentsRoot());
    const FakeProjectHost shown = host;

    const QStringList names = {QString::fromUtf8("漢字").repeated(42) + ".bar",
                               QString(252, QLatin1Char('a')) + ".bar", QString(126, QChar(0x436)) + ".bar"};
    struct Case {
        void (ProjectCommands::*run)();
        const char *refused;
    };
    const Case cases[] = {
        {&ProjectCommands::paneNewProject, "The new project could not be created: "},
        {&ProjectCommands::RibbonNewProject, "The new project could not be created: "},
        {&ProjectCommands::paneSaveProjectAs, "The project could not be saved: "},
        {&ProjectCommands::RibbonSaveProjectAs, "The project could not be saved: "},
    };
    for (const QString &name : names) {
        ASSERT_EQ(QFile::encodeName(name).size(), 256);
        for (const Case &c : cases) {
            SCOPED_TRACE((name.left(3) + " " + c.refused).toStdString());
            messages.clear();
            dialogs.answers << project(name);
            (commands.*c.run)();
            QStringList expected{QString(c.refused) + "the file name \"" + name
                                 + "\" is too long for the file system (it takes 256 bytes, and a file name in the "
                                   "folder \"" + QDir::toNativeSeparators(projectFolder())
                                 + "\" takes at most 255). Choose a shorter name. Nothing was changed."};
            if (QString(c.refused).contains("new project"))
                expected.prepend("You are about to close the project, do you agree?shelf");
            EXPECT_EQ(messages.texts(), expected);
            EXPECT_EQ(snapshot(documentsRoot()), saved);
            expectSameProject(shown, host);
            EXPECT_EQ(session.projectFileName, "shelf.bar");
        }
    }
}

// The data document's name counts too: where the "Calc" folder lies on a file system of
// shorter names, a project whose document it cannot hold is refused before its files are
// written, and before an existing project of that name is asked about; so is the Save of
// a project of that name that is not on disk yet.
TEST_F(ProjectCommandsTest, ADataDocumentNameTheCalcFolderCannotHoldRefusesTheProject)
{
    const QString name = QString(120, QLatin1Char('c')) + ".bar";
    FakeProjectHost other;
    ProjectSession otherSession;
    ProjectCommands otherCommands(other, otherSession);
    fillDesign(other);
    otherSession.projectFileName = name;
    otherCommands.paneSaveProject();
    ASSERT_TRUE(QFileInfo::exists(objectFile("005", name)));
    FakeProjectHost unsaved;
    ProjectSession unsavedSession;
    ProjectCommands unsavedCommands(unsaved, unsavedSession);
    fillDesign(unsaved);
    unsavedSession.projectFileName = QString(120, QLatin1Char('u')) + ".bar";
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    const QMap<QString, QByteArray> before = snapshot(documentsRoot());

    setNameLimitForTesting(calcFolder(), 100);
    auto tooLong = [](const QString &projectFileName) {
        return "the file name \"" + projectNameOf(projectFileName) + ".ods\" is too long for the file system (it takes "
               "124 bytes, and a file name in the folder \"" + QDir::toNativeSeparators(calcFolder())
               + "\" takes at most 100). Choose a shorter name. Nothing was changed.";
    };
    const QString why = tooLong(name);
    messages.clear();
    dialogs.answers << project(name);
    commands.paneSaveProjectAs();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: " + why});
    messages.clear();
    dialogs.answers << project(name);
    commands.RibbonNewProject();
    EXPECT_EQ(messages.texts(), QStringList({"You are about to close the project, do you agree?Lintavo Open",
                                             "The new project could not be created: " + why}));
    messages.clear();
    unsavedCommands.paneSaveProject();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: " + tooLong(unsavedSession.projectFileName)});
    setNameLimitForTesting(calcFolder(), -1);
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_EQ(session.projectFileName, "shelf.bar");
}

// What a save under a name the file system cannot hold left with an earlier version (the
// seven temporary files and the mark of their complete set, whose first rename failed)
// can never be completed: the first open of that name removes it and says so once, the
// next one only that the name is too long. Other projects open as ever meanwhile.
TEST_F(ProjectCommandsTest, AStoppedSaveUnderANameTooLongIsSettledOnceWithOneMessage)
{
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    const QMap<QString, QByteArray> clean = snapshot(documentsRoot());

    const QString name = QString::fromUtf8("漢字").repeated(42) + ".bar";
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(defaultBaseFolder(), name);
    QByteArray marker = "LintavoOpen file switch, names relative to this folder, each with its temporary file\n";
    for (const QString &target : set.allPaths()) {
        const QString temporary = shortTemporaryName(name, "0badc0de", ".new");
        writeFile(QFileInfo(target).absolutePath() + "/" + temporary, "the design saved under that name");
        marker += QUrl::toPercentEncoding(QDir(projectFolder()).relativeFilePath(target), "/") + ' '
                  + QUrl::toPercentEncoding(temporary) + '\n';
    }
    writeFile(set.switchMarkerPath(), marker + "end\n");
    const QMap<QString, QByteArray> left = snapshot(documentsRoot());
    ASSERT_EQ(left.size(), clean.size() + 8);

    FakeProjectHost opened;
    ProjectSession openedSession;
    ProjectCommands openCommands(opened, openedSession);
    messages.clear();
    dialogs.answers << project("shelf.bar");
    openCommands.paneOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(opened.texts.size(), 2u);
    EXPECT_EQ(snapshot(documentsRoot()), left);

    const QString tooLong = "the file name \"" + name + "\" is too long for the file system (it takes 256 bytes, and a "
                            "file name in the folder \"" + QDir::toNativeSeparators(projectFolder())
                            + "\" takes at most 255)";
    for (const QString &expected :
         {"The project could not be opened: a save of it was stopped and can never be completed: " + tooLong
              + ". The files it left were removed, and the project's files were kept as they are.",
          "The project could not be opened: " + tooLong + ", so no project of that name can be kept there. Nothing "
                                                          "was changed."}) {
        messages.clear();
        dialogs.answers << project(name);
        const FakeProjectHost before = opened;
        openCommands.RibbonOpenProject();
        EXPECT_EQ(messages.texts(),
                  QStringList({"You are about to close the project, do you agree?shelf", expected}));
        EXPECT_EQ(snapshot(documentsRoot()), clean);
        EXPECT_EQ(openedSession.projectFileName, "shelf.bar");
        EXPECT_EQ(opened.texts, before.texts);
    }
}

// A name the disk refuses by a rule of its own: a FAT or exFAT disk says it holds names of
// 1530 bytes, holds 255 UTF-16 units and refuses " * : < > ? \ |. New and Save As, in
// either form, ask the disk before anything is written: the project could not be saved
// or created and nothing changed, no file or folder is left, the open project stays as
// it was, and an open of that name afterwards promises nothing.
TEST_F(ProjectCommandsTest, ANameTheDiskRefusesIsRefusedByNewAndSaveAsBeforeAnythingIsWritten)
{
    fillDesign(host);
    dialogs.answers << project("shelf.bar");
    commands.RibbonSaveProjectAs();
    const QMap<QString, QByteArray> saved = snapshot(documentsRoot());
    const QStringList folders = foldersBelow(documentsRoot());
    const FakeProjectHost shown = host;

    const ScopedFatFolder fat(documentsRoot());
    setDocumentsNameLimit(1530);
    struct Name {
        QString name;
        const char *answer;
    };
    const Name names[] = {{"a?b.bar", "Invalid argument"},
                          {"x:y.bar", "Invalid argument"},
                          {QString(252, QLatin1Char('L')) + ".bar", "File name too long"},
                          {"n?w.bar", "Invalid argument"}};
    struct Case {
        void (ProjectCommands::*run)();
        const char *refused;
    };
    const Case cases[] = {
        {&ProjectCommands::paneNewProject, "The new project could not be created: "},
        {&ProjectCommands::RibbonNewProject, "The new project could not be created: "},
        {&ProjectCommands::paneSaveProjectAs, "The project could not be saved: "},
        {&ProjectCommands::RibbonSaveProjectAs, "The project could not be saved: "},
    };
    for (const Name &n : names) {
        for (const Case &c : cases) {
            SCOPED_TRACE((n.name.left(8) + " " + c.refused).toStdString());
            messages.clear();
            dialogs.answers << project(n.name);
            (commands.*c.run)();
            QStringList expected{QString(c.refused) + "the file system of the folder \""
                                 + QDir::toNativeSeparators(projectFolder()) + "\" refuses the file name \"" + n.name
                                 + "\" (" + n.answer + "). Choose another name. Nothing was changed."};
            if (QString(c.refused).contains("new project"))
                expected.prepend("You are about to close the project, do you agree?shelf");
            EXPECT_EQ(messages.texts(), expected);
            EXPECT_EQ(snapshot(documentsRoot()), saved);
            EXPECT_EQ(foldersBelow(documentsRoot()), folders);
            expectSameProject(shown, host);
            EXPECT_EQ(session.projectFileName, "shelf.bar");
        }
        // Nothing waits to be completed under that name.
        FakeProjectHost opened;
        ProjectSession openedSession;
        ProjectCommands openCommands(opened, openedSession);
        messages.clear();
        dialogs.answers << project(n.name);
        openCommands.paneOpenProject();
        EXPECT_EQ(messages.texts(), QStringList{"The project could not be opened: the file \""
                                                + QDir::toNativeSeparators(project(n.name))
                                                + "\" is missing or cannot be read. Nothing was changed."});
        EXPECT_EQ(snapshot(documentsRoot()), saved);
    }
    setDocumentsNameLimit(-1);
}

// The data document's name counts too: where only the "Calc" folder lies on such a disk,
// a project whose document it refuses is refused before its files are written, by Save
// As, by New and by the Save of a project of that name that is not on disk yet.
TEST_F(ProjectCommandsTest, ADataDocumentNameTheCalcFolderRefusesRefusesTheProject)
{
    FakeProjectHost other;
    ProjectSession otherSession;
    ProjectCommands otherCommands(other, otherSession);
    fillDesign(other);
    otherSession.projectFileName = "what?.bar";
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    const QMap<QString, QByteArray> before = snapshot(documentsRoot());
    const QStringList folders = foldersBelow(documentsRoot());

    const ScopedFatFolder fat(calcFolder());
    auto refused = [](const QString &document) {
        return "the file system of the folder \"" + QDir::toNativeSeparators(calcFolder())
               + "\" refuses the file name \"" + document + "\" (Invalid argument). Choose another name. Nothing "
                                                            "was changed.";
    };
    messages.clear();
    dialogs.answers << project("q?.bar");
    commands.paneSaveProjectAs();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: " + refused("q?.ods")});
    messages.clear();
    dialogs.answers << project("q?.bar");
    commands.RibbonNewProject();
    EXPECT_EQ(messages.texts(), QStringList({"You are about to close the project, do you agree?Lintavo Open",
                                             "The new project could not be created: " + refused("q?.ods")}));
    messages.clear();
    otherCommands.paneSaveProject();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: " + refused("what?.ods")});
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_EQ(foldersBelow(documentsRoot()), folders);
    EXPECT_EQ(session.projectFileName, "shelf.bar");
}

// A project whose files bear its name already is saved whatever its data document's
// name is to the "Calc" folder (one on a stricter disk, or of shorter names): the Save
// writes the seven files, and its message says that they were saved and that the
// document was not made, and why. Save As and New are refused before writing (above).
TEST_F(ProjectCommandsTest, ASaveOfAProjectOnDiskIsNotRefusedForItsDataDocumentsName)
{
    struct Case {
        QString name;
        QString problem; // %1: the "Calc" folder
        bool fat;        // else names of at most 100 bytes there
    };
    const QString longName = QString(120, QLatin1Char('c')) + ".bar";
    const Case cases[] = {
        {"what?.bar", "the file system of the folder \"%1\" refuses the file name \"what?.ods\" (Invalid argument)", true},
        {longName,
         "the file name \"" + projectNameOf(longName) + ".ods\" is too long for the file system (it takes 124 bytes, and "
         "a file name in the folder \"%1\" takes at most 100)",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.left(8).toStdString());
        FakeProjectHost other;
        ProjectSession otherSession;
        ProjectCommands otherCommands(other, otherSession);
        otherSession.projectFileName = c.name;
        otherCommands.paneSaveProject();
        ASSERT_TRUE(QFileInfo::exists(objectFile("005", c.name)));
        ASSERT_FALSE(QFileInfo::exists(dataDocumentPath(projectNameOf(c.name)))); // this host makes no document
        const QStringList folders = foldersBelow(documentsRoot());

        std::optional<ScopedFatFolder> fat;
        if (c.fat)
            fat.emplace(calcFolder());
        else
            setNameLimitForTesting(calcFolder(), 100);
        fillDesign(other);
        other.dataDocuments.clear();
        messages.clear();
        otherCommands.paneSaveProject();
        setNameLimitForTesting(calcFolder(), -1);
        EXPECT_EQ(messages.texts(),
                  QStringList{"The project files were saved, but the data document could not be created: "
                              + c.problem.arg(QDir::toNativeSeparators(calcFolder()))
                              + ". Save the project under another name (Save As) to give it a data document."});
        EXPECT_TRUE(readAll(objectFile("005", c.name)).contains("Price"));
        EXPECT_TRUE(readAll(objectFile("000", c.name)).contains("8412345678905"));
        EXPECT_TRUE(other.dataDocuments.isEmpty());
        EXPECT_EQ(otherSession.projectFileName, c.name);
        // The name was tried where the document would lie, and nothing of the try is left.
        EXPECT_EQ(foldersBelow(documentsRoot()), folders);
    }
}

// A disk may refuse a name only as the first file is renamed to it: no file of the
// project changed yet, so Save As and New undo what they wrote and say that the project
// was not saved or created, and nothing is left to be completed by an open, under a new
// name as over an existing project's.
TEST_F(ProjectCommandsTest, ARenameOntoAProjectFileThatFailsWithEINVALSavesNothing)
{
    fillDesign(host);
    dialogs.answers << project("shelf.bar");
    commands.RibbonSaveProjectAs();
    FakeProjectHost other;
    ProjectSession otherSession;
    ProjectCommands otherCommands(other, otherSession);
    otherSession.projectFileName = "other.bar";
    otherCommands.paneSaveProject();
    const QMap<QString, QByteArray> saved = snapshot(documentsRoot());
    const FakeProjectHost shown = host;

    struct Case {
        void (ProjectCommands::*run)();
        const char *name;
        const char *refused;
    };
    const Case cases[] = {
        {&ProjectCommands::paneSaveProjectAs, "fresh.bar", "The project could not be saved: "},
        {&ProjectCommands::RibbonSaveProjectAs, "other.bar", "The project could not be saved: "},
        {&ProjectCommands::paneNewProject, "fresh.bar", "The new project could not be created: "},
        {&ProjectCommands::RibbonNewProject, "other.bar", "The new project could not be created: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.refused) + c.name);
        messages.clear();
        dialogs.answers << project(c.name);
        failFileCallForTesting({FileCall::Rename, 0, EINVAL});
        (commands.*c.run)();
        EXPECT_TRUE(fileCallFailedForTesting());
        stopFailingFileCallsForTesting();
        ASSERT_FALSE(messages.entries.isEmpty());
        EXPECT_EQ(messages.entries.last().text,
                  QString(c.refused) + "the file system of the folder \"" + QDir::toNativeSeparators(projectFolder())
                      + "\" refuses the file name \"" + c.name
                      + "\" (Invalid argument). Choose another name. Nothing was changed.");
        EXPECT_EQ(snapshot(documentsRoot()), saved);
        expectSameProject(shown, host);
        EXPECT_EQ(session.projectFileName, "shelf.bar");
    }
    // The project of that name opens as it was; no open promises a save.
    FakeProjectHost opened;
    ProjectSession openedSession;
    ProjectCommands openCommands(opened, openedSession);
    messages.clear();
    dialogs.answers << project("other.bar");
    openCommands.paneOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(openedSession.projectFileName, "other.bar");
    EXPECT_EQ(snapshot(documentsRoot()), saved);
}

// A home folder so deep that a project's path passes the longest the system takes while
// its name fits: New and Save As refuse it before anything is written, saying so, where
// the files written before the rename would find no name.
TEST_F(ProjectCommandsTest, AProjectPathLongerThanTheSystemTakesIsRefusedByNewAndSaveAs)
{
    QString deep = homePath();
    const qsizetype tail = QByteArray("/Documents/LintavoOpen/project").size();
    while (deep.size() + tail < PATH_MAX - 250)
        deep += "/" + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    qputenv("HOME", QFile::encodeName(deep));
    RecordingMessageService quiet;
    ASSERT_TRUE(ensureDocumentsFolders(quiet));
    // The settings file's path takes PATH_MAX bytes, one more than the system takes.
    const QString name = QString(PATH_MAX - 1 - projectFolder().size() - 4, QLatin1Char('p')) + ".bar";
    ASSERT_LE(name.size(), 255);
    ASSERT_EQ(QFile::encodeName(project(name)).size(), PATH_MAX);
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    const QMap<QString, QByteArray> saved = snapshot(documentsRoot());
    const QStringList folders = foldersBelow(documentsRoot());
    const QString why = "the file name \"" + name + "\" is too long for the file system (its path takes "
                        + QString::number(PATH_MAX) + " bytes, and the system takes paths of at most "
                        + QString::number(PATH_MAX - 1) + "). Choose a shorter name. Nothing was changed.";

    messages.clear();
    dialogs.answers << project(name);
    commands.paneSaveProjectAs();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: " + why});
    messages.clear();
    dialogs.answers << project(name);
    commands.RibbonNewProject();
    EXPECT_EQ(messages.texts(), QStringList({"You are about to close the project, do you agree?shelf",
                                             "The new project could not be created: " + why}));
    EXPECT_EQ(snapshot(documentsRoot()), saved);
    EXPECT_EQ(foldersBelow(documentsRoot()), folders);
    EXPECT_EQ(session.projectFileName, "shelf.bar");
}

// What a save under a name the disk refuses left with an earlier version (its temporary
// files and its marker, complete or cut short by a stop) can never be completed: the
// first open or save of that name removes it and says so once; the next open only that
// no such project is there, never that a save will be completed.
TEST_F(ProjectCommandsTest, AStoppedSaveUnderANameTheDiskRefusesIsSettledOnceWithOneMessage)
{
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    const QMap<QString, QByteArray> clean = snapshot(documentsRoot());
    const ScopedFatFolder fat(documentsRoot());

    struct Case {
        const char *name;
        bool complete;
        void (ProjectCommands::*run)();
        const char *said;
    };
    const Case cases[] = {
        {"a?b.bar", true, &ProjectCommands::paneOpenProject, "The project could not be opened: a save of it"},
        {"x:y.bar", false, &ProjectCommands::RibbonOpenProject, "The project could not be opened: a save of it"},
        {"q?.bar", true, &ProjectCommands::paneSaveProjectAs, "The project could not be saved: an earlier save of it"},
        {"n?w.bar", false, &ProjectCommands::paneNewProject,
         "The new project could not be created: an earlier save of a project of this name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = c.name;
        const ProjectFileSet set = ProjectFileSet::inProjectFolder(defaultBaseFolder(), name);
        QByteArray marker = "LintavoOpen file switch, names relative to this folder, each with its temporary file\n";
        for (const QString &target : set.allPaths()) {
            const QString temporary = shortTemporaryName(name, "0badc0de", ".new");
            writeFile(QFileInfo(target).absolutePath() + "/" + temporary, "the design saved under that name");
            // A marker cut short names only the first files.
            if (c.complete || marker.count('\n') < 4)
                marker += QUrl::toPercentEncoding(QDir(projectFolder()).relativeFilePath(target), "/") + ' '
                          + QUrl::toPercentEncoding(temporary) + '\n';
        }
        writeFile(set.switchMarkerPath(), marker + (c.complete ? "end\n" : ""));
        ASSERT_EQ(snapshot(documentsRoot()).size(), clean.size() + 8);

        messages.clear();
        dialogs.answers << project(name);
        const FakeProjectHost before = host;
        (commands.*c.run)();
        ASSERT_FALSE(messages.entries.isEmpty());
        EXPECT_EQ(messages.entries.last().text,
                  QString(c.said) + " was stopped and can never be completed: the file system of the folder \""
                      + QDir::toNativeSeparators(projectFolder()) + "\" refuses the file name \"" + name
                      + "\" (Invalid argument). The files it left were removed, and the project's files were kept as "
                        "they are.");
        EXPECT_EQ(snapshot(documentsRoot()), clean);
        EXPECT_EQ(session.projectFileName, "shelf.bar");
        EXPECT_EQ(host.texts, before.texts);

        messages.clear();
        dialogs.answers << project(name);
        commands.paneOpenProject();
        EXPECT_EQ(messages.texts(), QStringList({"You are about to close the project, do you agree?shelf",
                                                 "The project could not be opened: the file \""
                                                     + QDir::toNativeSeparators(project(name))
                                                     + "\" is missing or cannot be read. Nothing was changed."}));
        EXPECT_EQ(snapshot(documentsRoot()), clean);
    }
}

// A save asks the disk whether it takes a name in a folder of its own beside the file,
// so that a kill then leaves nothing at the file's name: what it leaves there goes at
// the next save or open of the project, the data document's folder included.
TEST_F(ProjectCommandsTest, WhatAStoppedTryOfANameLeftGoesAtTheNextSaveOrOpen)
{
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    const QStringList folders = foldersBelow(documentsRoot());
    QStringList tried;
    for (const QString &target : ProjectFileSet::inProjectFolder(defaultBaseFolder(), "shelf.bar").allPaths())
        tried << QFileInfo(target).absolutePath() + "/" + shortTemporaryName("shelf.bar", "0123abcd", ".try");
    tried << calcFolder() + "/" + shortTemporaryName("shelf.ods", "0123abcd", ".try");
    // Alike, but no try of this project's names, or holding something else: they stay.
    const QStringList others = {projectFolder() + "/" + shortTemporaryName("other.bar", "0123abcd", ".try"),
                                calcFolder() + "/" + shortTemporaryName("shelf.ods", "4567abcd", ".try")};
    auto leave = [&] {
        for (const QString &folder : tried)
            writeFile(folder + "/" + (folder.startsWith(calcFolder()) ? "shelf.ods" : "shelf.bar"), QByteArray());
        for (const QString &folder : others)
            writeFile(folder + "/something else", "keep");
    };
    QStringList remaining = folders + others;
    remaining.sort();

    leave();
    commands.paneSaveProject();
    EXPECT_EQ(foldersBelow(documentsRoot()), remaining);
    leave();
    dialogs.answers << project("shelf.bar");
    commands.paneOpenProject();
    EXPECT_EQ(foldersBelow(documentsRoot()), remaining);
    for (const QString &folder : others)
        EXPECT_EQ(readAll(folder + "/something else"), QByteArray("keep"));
}

TEST_F(ProjectCommandsTest, WhatAStoppedDataDocumentCreationLeftGoesAtTheNextSaveOrOpen)
{
    fillDesign(host);
    session.projectFileName = "shelf.bar";
    commands.paneSaveProject();
    // The writer's temporary files beside the document, as a kill leaves them, and files
    // that only look alike.
    const QStringList ours = {".shelf.ods.0123456789ab.tmp", ".shelf.ods.a1b2c3d4e5f6.tmp.Xy12Zq",
                              shortTemporaryName("shelf.ods", "0123abcd", ".tmp")};
    const QStringList others = {"shelf.ods",       ".shelf.ods.0123456789ab.tmp.keep", ".other.ods.0123456789ab.tmp",
                                ".shelf.ods.tmp", "shelf.ods.0123456789ab.tmp",       ".shelf.bar.0123456789ab.tmp",
                                shortTemporaryName("other.ods", "0123abcd", ".tmp"),
                                shortTemporaryName("shelf.ods", "0123abcd", ".new")};
    auto leave = [&](const QStringList &names) {
        for (const QString &name : names)
            writeFile(calcFolder() + "/" + name, "left");
    };
    auto present = [&] {
        QStringList names = QDir(calcFolder()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    QStringList remaining = others;
    remaining.sort();

    leave(ours + others);
    commands.paneSaveProject();
    EXPECT_EQ(present(), remaining);

    leave(ours);
    dialogs.answers << project("shelf.bar");
    commands.paneOpenProject();
    EXPECT_EQ(present(), remaining);
    EXPECT_EQ(readAll(calcFolder() + "/shelf.ods"), QByteArray("left"));
}

TEST_F(ProjectCommandsTest, RibbonSaveWithoutAProjectNameRunsSaveAs)
{
    fillDesign(host);
    dialogs.answers << project("first.bar");
    commands.RibbonSaveProject();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, "Create project");
    EXPECT_EQ(session.projectFileName, "first.bar");
    EXPECT_TRUE(host.log.contains("applyStatesAfterSaveAs"));
    EXPECT_FALSE(host.log.contains("applyStatesAfterSave"));
    EXPECT_TRUE(QFileInfo::exists(objectFile("005", "first.bar")));
}

// ---- save as ---------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveAsDialogsAndTheirCancel)
{
    fillDesign(host);
    host.gridRows = 5;
    commands.paneSaveProjectAs();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs.requests[0].title, "Create a project");
    EXPECT_EQ(dialogs.requests[0].filter, "lintavo files(*.bar)|*.bar|Todos los Archivo (*.*)|*.*");
    EXPECT_EQ(dialogs.requests[0].initialFolder, projectFolder());
    // Cancelled: the records stay in the grid, no file is made and the design stays.
    EXPECT_EQ(host.gridRows, 5);
    EXPECT_TRUE(session.projectFileName.isEmpty());
    EXPECT_EQ(host.tabCaption, "Lintavo Open");
    EXPECT_EQ(host.texts.size(), 2u);
    EXPECT_EQ(host.paneButtonPattern(), "000000");
    EXPECT_TRUE(snapshot(documentsRoot()).isEmpty());

    commands.RibbonSaveProjectAs();
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[1].title, "Create project");
    EXPECT_EQ(dialogs.requests[1].filter, "barcode file (*.bar)|*.bar|All files (*.*)|*.*");
    EXPECT_FALSE(host.log.contains("applyStatesAfterSaveAs"));
    EXPECT_EQ(host.paneButtonPattern(), "000000");

    // The dialog keeps its last title for New.
    dialogs.answers << QString();
    commands.paneNewProject();
    EXPECT_EQ(dialogs.requests[2].title, "Create project");
    EXPECT_EQ(dialogs.requests[2].filter, "barcode files (*.bar)|*.bar|All Archives (*.*)|*.*");
}

TEST_F(ProjectCommandsTest, SaveAsAsksBeforeReplacingAnExistingProject)
{
    // Another project named "shelf" is on disk.
    FakeProjectHost other;
    fillDesign(other);
    ProjectSession otherSession;
    ProjectCommands otherCommands(other, otherSession);
    otherSession.projectFileName = "shelf.bar";
    otherCommands.paneSaveProject();
    const auto before = snapshot(documentsRoot());
    messages.clear();

    LabelRecord t;
    t.caption = "mine";
    host.texts.push_back(t);
    dialogs.answers << project("shelf.bar");
    messages.answers << MsgAnswer::No;
    commands.RibbonSaveProjectAs();
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.entries[0].text, "A project named \"shelf\" already exists. Do you want to replace it?");
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_TRUE(session.projectFileName.isEmpty());
    EXPECT_FALSE(host.log.contains("applyStatesAfterSaveAs"));

    dialogs.answers << project("shelf.bar");
    messages.answers << MsgAnswer::Yes;
    commands.RibbonSaveProjectAs();
    EXPECT_TRUE(readAll(objectFile("005", "shelf.bar")).contains("mine"));
    EXPECT_EQ(readAll(objectFile("000", "shelf.bar")), QByteArray());
    EXPECT_TRUE(host.log.contains("applyStatesAfterSaveAs"));
}

// The open project's own name is no other project: a Save As onto it (the only way to
// save after New from the pane) just saves, while the same name elsewhere still asks.
TEST_F(ProjectCommandsTest, SaveAsOntoTheOpenProjectsOwnNameDoesNotAsk)
{
    dialogs.answers << project("shelf.bar");
    commands.paneNewProject();
    ASSERT_EQ(session.projectFileName, "shelf.bar");
    fillDesign(host);
    messages.clear();

    dialogs.answers << project("shelf.bar");
    commands.paneSaveProjectAs();
    EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
    EXPECT_TRUE(readAll(objectFile("005", "shelf.bar")).contains("Price"));

    // The same name chosen in another folder is still this project, which lies in the
    // project folder: the file there is no project's and is left alone.
    const QString elsewhere = homePath() + "/shelf.bar";
    writeFile(elsewhere, "someone else's file");
    messages.clear();
    fillDesign(host);
    dialogs.answers << elsewhere;
    commands.paneSaveProjectAs();
    EXPECT_EQ(messages.texts(),
              QStringList{"The data was saved correctly\nThe project \"shelf\" was saved in the project folder \""
                          + QDir::toNativeSeparators(projectFolder()) + "\", where projects are kept; nothing was "
                          "written in \"" + QDir::toNativeSeparators(homePath()) + "\"."});
    EXPECT_EQ(readAll(elsewhere), QByteArray("someone else's file"));
    EXPECT_EQ(readAll(objectFile("005", "shelf.bar")).count("Price"), 2);
}

// On a disk that does not tell case apart (a USB stick, a shared drive) a name that
// differs from the open project's in case only is the open project itself: Save As
// refuses it before anything is written, rather than "replace" the project by itself
// under a name the disk does not show. Where the disk tells case apart, it makes a second
// project as any new name does.
TEST_F(ProjectCommandsTest, SaveAsOfTheOpenProjectsNameInAnotherCaseIsRefusedWhereTheDiskFoldsCase)
{
    fillDesign(host);
    session.projectFileName = "shop.bar";
    session.projectName = "shop";
    commands.paneSaveProject();
    host.texts[0].caption = "edited";
    const auto before = snapshot(documentsRoot());
    const QStringList folders = foldersBelow(documentsRoot());

    emulateCaseFoldingDiskForTesting(documentsRoot(), true);
    messages.clear();
    dialogs.answers << project("Shop.bar");
    commands.RibbonSaveProjectAs();
    emulateCaseFoldingDiskForTesting(documentsRoot(), false);
    EXPECT_EQ(messages.texts(),
              QStringList{"The project could not be saved as \"Shop\": the project folder \""
                          + QDir::toNativeSeparators(projectFolder())
                          + "\" does not tell upper and lower case apart, so that name is the open project \"shop\" "
                            "itself. To save the project, choose its own name \"shop\" or a name that differs in more "
                            "than case. Nothing was changed."});
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_EQ(foldersBelow(documentsRoot()), folders);
    EXPECT_EQ(session.projectFileName, "shop.bar");
    EXPECT_FALSE(host.log.contains("applyStatesAfterSaveAs"));

    messages.clear();
    dialogs.answers << project("Shop.bar");
    commands.RibbonSaveProjectAs();
    EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
    EXPECT_EQ(session.projectFileName, "Shop.bar");
    EXPECT_TRUE(readAll(objectFile("005", "Shop.bar")).contains("edited"));
    EXPECT_FALSE(readAll(objectFile("005", "shop.bar")).contains("edited"));
}

// A Save As or New killed while the name of the project's data document was tried leaves
// no project, only the try's folder beside the "Calc" folder's documents (sometimes with
// the empty document in it): the next open of that name, which finds no project, or the
// next save of it, refused or not, removes it. Tries of other names stay.
TEST_F(ProjectCommandsTest, WhatAStoppedTryOfADataDocumentsNameLeftGoesAtTheNextOpenOrSaveOfThatName)
{
    const QStringList folders = foldersBelow(documentsRoot());
    const QString ours = calcFolder() + "/" + shortTemporaryName("x?.ods", "0123abcd", ".try");
    const QString other = calcFolder() + "/" + shortTemporaryName("y.ods", "0123abcd", ".try");
    auto leave = [&] {
        writeFile(ours + "/x?.ods", QByteArray());
        writeFile(other + "/y.ods", QByteArray());
    };
    QStringList remaining = folders + QStringList{other};
    remaining.sort();

    leave();
    dialogs.answers << project("x?.bar");
    commands.paneOpenProject();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be opened: the file \""
                                            + QDir::toNativeSeparators(project("x?.bar"))
                                            + "\" is missing or cannot be read. Nothing was changed."});
    EXPECT_EQ(foldersBelow(documentsRoot()), remaining);

    // A Save As refused for the document's name (a "Calc" folder on a stricter disk).
    leave();
    const ScopedFatFolder fat(calcFolder());
    fillDesign(host);
    messages.clear();
    dialogs.answers << project("x?.bar");
    commands.paneSaveProjectAs();
    EXPECT_EQ(messages.texts(), QStringList{"The project could not be saved: the file system of the folder \""
                                            + QDir::toNativeSeparators(calcFolder())
                                            + "\" refuses the file name \"x?.ods\" (Invalid argument). Choose "
                                              "another name. Nothing was changed."});
    EXPECT_EQ(foldersBelow(documentsRoot()), remaining);
    EXPECT_EQ(readAll(other + "/y.ods"), QByteArray());
}

TEST_F(ProjectCommandsTest, SaveAsThatFailsKeepsTheOldFilesOfThatName)
{
    FakeProjectHost other;
    fillDesign(other);
    ProjectSession otherSession;
    ProjectCommands otherCommands(other, otherSession);
    otherSession.projectFileName = "shelf.bar";
    otherCommands.paneSaveProject();

    // The picture folder cannot take a file: the save fails after the question.
    QDir(projectFolder() + "/001").removeRecursively();
    writeFile(projectFolder() + "/001", "in the way");
    const auto before = snapshot(documentsRoot());
    host.texts.push_back(LabelRecord{});
    session.projectFileName = "old.bar";
    session.projectName = "old";
    host.tabCaption = "old";
    dialogs.answers << project("shelf.bar");
    messages.answers << MsgAnswer::Yes;
    commands.RibbonSaveProjectAs();
    EXPECT_EQ(snapshot(documentsRoot()), before);
    EXPECT_EQ(session.projectFileName, "old.bar");
    EXPECT_EQ(host.tabCaption, "old");
    EXPECT_FALSE(host.log.contains("applyStatesAfterSaveAs"));
    EXPECT_TRUE(messages.entries.last().text.startsWith("The project could not be saved"));
}

TEST_F(ProjectCommandsTest, SaveAsOutsideTheProjectFolderSavesThereAndWritesNothingElsewhere)
{
    fillDesign(host);
    host.edits[SettingsEdit::RowCount] = "3";
    host.geometry[SettingsGeometry::RowCount] = "3";
    const QString elsewhere = homePath() + "/Desktop";
    QDir().mkpath(elsewhere);
    for (const bool ribbon : {false, true}) {
        SCOPED_TRACE(ribbon ? "ribbon" : "pane");
        messages.clear();
        dialogs.answers << elsewhere + "/shelf.bar";
        if (ribbon)
            commands.RibbonSaveProjectAs();
        else
            commands.paneSaveProjectAs();
        EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_EQ(messages.texts(),
                  QStringList{"The data was saved correctly\nThe project \"shelf\" was saved in the project folder \""
                              + QDir::toNativeSeparators(projectFolder()) + "\", where projects are kept; nothing "
                              "was written in \"" + QDir::toNativeSeparators(elsewhere) + "\"."});
        EXPECT_TRUE(readAll(project("shelf.bar")).startsWith("\"1\",\"3231,496\""));
        EXPECT_TRUE(readAll(objectFile("003", "shelf.bar")).startsWith("\"1\",\"1\""));
        EXPECT_EQ(session.projectFileName, "shelf.bar");
        EXPECT_EQ(host.log.contains("applyStatesAfterSaveAs"), ribbon);
    }

    // Opened again, the saved layout comes back, and a Save keeps it.
    FakeProjectHost opened;
    ProjectSession openedSession;
    ProjectCommands openCommands(opened, openedSession);
    dialogs.answers << project("shelf.bar");
    messages.clear();
    openCommands.RibbonOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(opened.edits[SettingsEdit::RowCount], "3");
    EXPECT_EQ(opened.geometry[SettingsGeometry::RowCount], "3");
}

// Earlier versions left an empty settings file where Save As was pointed outside the
// project folder. Opening it brings the layout saved under that name in the project
// folder, and says so; an empty settings file with no layout anywhere keeps the layout on
// show and says that too. Never a default layout in silence.
TEST_F(ProjectCommandsTest, AnOpenNeverTakesAnEmptySettingsFileSilently)
{
    fillDesign(host);
    host.edits[SettingsEdit::RowCount] = "3";
    host.edits[SettingsEdit::LabelHeight] = "50,5";
    host.geometry[SettingsGeometry::RowCount] = "3";
    host.geometry[SettingsGeometry::LabelHeight] = "505";
    session.projectFileName = "lay2.bar";
    commands.paneSaveProject();
    const QString stub = homePath() + "/Desktop/lay2.bar";
    writeFile(stub, "");

    FakeProjectHost opened;
    ProjectSession openedSession;
    ProjectCommands openCommands(opened, openedSession);
    dialogs.answers << stub;
    messages.clear();
    openCommands.RibbonOpenProject();
    EXPECT_EQ(messages.texts(),
              QStringList{"The file \"" + QDir::toNativeSeparators(stub) + "\" holds no label layout, so the project "
                          "\"lay2\" was opened from the project folder \"" + QDir::toNativeSeparators(projectFolder())
                          + "\", where its layout was saved."});
    EXPECT_EQ(opened.edits[SettingsEdit::RowCount], "3");
    EXPECT_EQ(opened.edits[SettingsEdit::LabelHeight], "50,5");
    EXPECT_EQ(opened.geometry[SettingsGeometry::LabelHeight], "505");
    EXPECT_EQ(opened.texts, host.texts);
    EXPECT_EQ(openedSession.projectFileName, "lay2.bar");
    // The next Save writes the layout it found, not a default one.
    messages.clear();
    openCommands.RibbonSaveProject();
    EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
    ProjectContent resaved;
    ProjectFileError error;
    ASSERT_TRUE(ProjectFileSet::inProjectFolder(defaultBaseFolder(), "lay2.bar").read(resaved, &error));
    ASSERT_EQ(resaved.settings.size(), 1u);
    EXPECT_EQ(resaved.settings[0].filas, "3");
    EXPECT_EQ(resaved.settings[0].alto, "50,5");
    EXPECT_EQ(resaved.settings[0].rowCount, "3");
    EXPECT_EQ(resaved.settings[0].labelHeight, "505");

    // No layout under that name anywhere: the layout on show stays, and the user is told.
    writeFile(project("lay2.bar"), "");
    for (const QString &chosen : {stub, project("lay2.bar")}) {
        SCOPED_TRACE(chosen.toStdString());
        FakeProjectHost plain;
        ProjectSession plainSession;
        ProjectCommands plainCommands(plain, plainSession);
        const auto edits = plain.edits;
        dialogs.answers << chosen;
        messages.clear();
        plainCommands.RibbonOpenProject();
        EXPECT_EQ(messages.texts(),
                  QStringList{"The file \"" + QDir::toNativeSeparators(chosen) + "\" holds no label layout, so the label "
                              "keeps the layout it had: check the sheet and the label size before you print or save."});
        EXPECT_EQ(plain.edits, edits);
        EXPECT_EQ(plain.texts, host.texts);
    }

    // A damaged project folder file is said as such, not passed over.
    writeFile(project("lay2.bar"), "\"1\",\"broken\r\n");
    const FakeProjectHost before = host;
    dialogs.answers << stub;
    messages.clear();
    commands.RibbonOpenProject();
    ASSERT_EQ(messages.entries.size(), 2); // the close notice, then the refusal
    EXPECT_TRUE(messages.entries[1].text.startsWith("The project could not be opened: the file \""
                                                     + QDir::toNativeSeparators(project("lay2.bar"))))
        << messages.entries[1].text.toStdString();
    EXPECT_EQ(host.texts, before.texts);
    EXPECT_EQ(host.edits, before.edits);
}

TEST_F(ProjectCommandsTest, MissingFoldersAreCreatedWholeWithTheirMessages)
{
    QDir(documentsRoot()).removeRecursively();
    fillDesign(host);
    dialogs.answers << projectFolder() + "/shelf.bar";
    commands.paneSaveProjectAs();
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts[0], "The LintavoOpen folder has been created in my documents");
    EXPECT_EQ(texts[1], "The project folder has been created inside the LintavoOpen folder");
    EXPECT_EQ(texts[9], "The data was saved correctly");
    for (const auto &folder : ProjectFileSet::objectFolders())
        EXPECT_TRUE(QFileInfo::exists(objectFile(folder, "shelf.bar")));
}

TEST_F(ProjectCommandsTest, FolderMessagesOfNewAndSaveAsHaveNoIcon)
{
    // New recreates a missing project folder and says so in a plain box titled "lintavo".
    QDir(projectFolder()).removeRecursively();
    commands.paneNewProject();
    ASSERT_GE(messages.entries.size(), 2);
    EXPECT_EQ(messages.entries[0].text, "The project folder has been created inside the LintavoOpen folder");
    EXPECT_EQ(messages.entries[0].title, "lintavo");
    EXPECT_EQ(messages.entries[0].icon, MsgIcon::NoIcon);
    EXPECT_EQ(messages.entries[0].buttons, MsgButtons::Ok);
    // The object folders below it keep the start-up's style.
    EXPECT_EQ(messages.entries[1].text, "The 000 folder has been created in \\Documents\\LintavoOpen\\project");
    EXPECT_EQ(messages.entries[1].title, "Lintavo");
    EXPECT_EQ(messages.entries[1].icon, MsgIcon::Information);

    // Save As, either form, recreates the documents folder with a plain box titled "Lintavo".
    for (const bool ribbon : {false, true}) {
        SCOPED_TRACE(ribbon ? "ribbon" : "pane");
        QDir(documentsRoot()).removeRecursively();
        messages.clear();
        if (ribbon)
            commands.RibbonSaveProjectAs();
        else
            commands.paneSaveProjectAs();
        ASSERT_GE(messages.entries.size(), 2);
        EXPECT_EQ(messages.entries[0].text, "The LintavoOpen folder has been created in my documents");
        EXPECT_EQ(messages.entries[0].title, "Lintavo");
        EXPECT_EQ(messages.entries[0].icon, MsgIcon::NoIcon);
        EXPECT_EQ(messages.entries[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(messages.entries[1].text, "The project folder has been created inside the LintavoOpen folder");
        EXPECT_EQ(messages.entries[1].icon, MsgIcon::Information);
    }
}

// ---- new -------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, NewMakesSevenEmptyFilesAndNamesTheProject)
{
    fillDesign(host);
    host.tabCaption = "shop";
    dialogs.answers << project("my.barcodes.bar");
    commands.RibbonNewProject();

    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].text, "You are about to close the project, do you agree?shop");
    EXPECT_EQ(messages.entries[0].buttons, MsgButtons::OkCancel);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs.requests[0].filter, "barcode files (*.bar)|*.bar|All Archives (*.*)|*.*");
    EXPECT_EQ(dialogs.requests[0].initialFolder, projectFolder());
    EXPECT_EQ(session.projectFileName, "my.barcodes.bar");
    EXPECT_EQ(session.projectName, "my.barcodes");
    EXPECT_EQ(host.tabCaption, "my.barcodes");
    EXPECT_EQ(readAll(project("my.barcodes.bar")), QByteArray());
    for (const auto &folder : ProjectFileSet::objectFolders())
        EXPECT_EQ(readAll(objectFile(folder, "my.barcodes.bar")), QByteArray());
    EXPECT_TRUE(host.texts.empty());
    EXPECT_TRUE(host.barcodes.empty());
    EXPECT_TRUE(host.lines.empty());
    EXPECT_FALSE(host.current.has_value());
    EXPECT_FALSE(host.panelFilled);
    EXPECT_FALSE(host.gripsOn);
    EXPECT_TRUE(host.surfaceEnabled);
    EXPECT_EQ(host.paneButtonPattern(), "100001");
    EXPECT_EQ(host.log.last(), "applyStatesAfterNew");
    EXPECT_TRUE(host.log.contains("zoom 100"));
    EXPECT_FALSE(host.log.contains("marker")); // the ribbon form leaves it to applyStatesAfterNew
}

TEST_F(ProjectCommandsTest, NewCloseNoticeCancelChangesNothing)
{
    fillDesign(host);
    messages.answers << MsgAnswer::Cancel;
    commands.paneNewProject();
    EXPECT_EQ(host.texts.size(), 2u);
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(host.paneButtonPattern(), "000000");
}

TEST_F(ProjectCommandsTest, NewWithoutTextObjectsShowsNoNoticeAndStillEmptiesTheDesign)
{
    fillDesign(host);
    host.texts.clear();
    dialogs.answers << project("plain.bar");
    commands.paneNewProject();
    EXPECT_TRUE(messages.entries.isEmpty());
    EXPECT_TRUE(host.barcodes.empty());
    EXPECT_TRUE(host.markerShown);
    EXPECT_TRUE(host.surfaceEnabled);
    EXPECT_EQ(host.tabCaption, "plain");
    EXPECT_EQ(host.paneButtonPattern(), "100001");
    EXPECT_FALSE(host.log.contains("applyStatesAfterNew"));

    fillDesign(host);
    host.texts.clear();
    dialogs.answers << project("other.bar");
    commands.RibbonNewProject();
    EXPECT_TRUE(messages.entries.isEmpty());
    EXPECT_TRUE(host.barcodes.empty());
    EXPECT_EQ(host.log.last(), "applyStatesAfterNew");
}

TEST_F(ProjectCommandsTest, NewOutsideTheProjectFolderCreatesTheProjectThereAndWritesNothingElsewhere)
{
    const QString elsewhere = homePath() + "/Desktop";
    QDir().mkpath(elsewhere);
    dialogs.answers << elsewhere + "/shelf.bar";
    commands.RibbonNewProject();
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(messages.texts(),
              QStringList{"The new project \"shelf\" was created in the project folder \""
                          + QDir::toNativeSeparators(projectFolder()) + "\", where projects are kept; nothing was "
                          "written in \"" + QDir::toNativeSeparators(elsewhere) + "\"."});
    EXPECT_EQ(readAll(project("shelf.bar")), QByteArray());
    for (const auto &folder : ProjectFileSet::objectFolders())
        EXPECT_EQ(readAll(objectFile(folder, "shelf.bar")), QByteArray());
    EXPECT_EQ(session.projectFileName, "shelf.bar");
    EXPECT_EQ(host.tabCaption, "shelf");
}

TEST_F(ProjectCommandsTest, NewAsksBeforeReplacingAnExistingProject)
{
    writeFile(objectFile("005", "shelf.bar"), "\"1\",\"1\"\r\n");
    dialogs.answers << project("shelf.bar");
    messages.answers << MsgAnswer::No;
    commands.paneNewProject();
    EXPECT_EQ(messages.texts(), QStringList({"A project named \"shelf\" already exists. Do you want to replace it?"}));
    EXPECT_EQ(readAll(objectFile("005", "shelf.bar")), QByteArray("\"1\",\"1\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(project("shelf.bar")));
    EXPECT_TRUE(session.projectFileName.isEmpty());

    dialogs.answers << project("shelf.bar");
    messages.answers << MsgAnswer::Yes;
    commands.paneNewProject();
    EXPECT_EQ(readAll(objectFile("005", "shelf.bar")), QByteArray());
    EXPECT_EQ(session.projectName, "shelf");
}

// A New or a Save As that gets no name (the dialog cancelled, replacing a project of that
// name declined, a name that is no project file's) changes nothing of the project that is
// open: its design, field list, grid with the records loaded, tab, session, buttons and
// files; a Save afterwards writes the same files again.
TEST_F(ProjectCommandsTest, ACancelledOrDeclinedNewOrSaveAsLeavesTheProjectAsItWas)
{
    fillDesign(host);
    dialogs.answers << project("shelf.bar");
    commands.RibbonSaveProjectAs();
    FakeProjectHost other;
    ProjectSession otherSession;
    ProjectCommands otherCommands(other, otherSession);
    otherSession.projectFileName = "taken.bar";
    otherCommands.paneSaveProject();
    const QMap<QString, QByteArray> saved = snapshot(documentsRoot());
    ASSERT_EQ(saved.value(objectFile("005", "shelf.bar")).count("\r\n"), 2);

    struct Case {
        const char *what;
        bool saveAs;
        bool ribbon;
        QStringList dialogAnswers;
        QList<MsgAnswer> messageAnswers;
        QStringList shown; // after the close notice of New
    };
    const QString notBar = "\"" + QDir::toNativeSeparators(project("notes.txt")) + "\" is not a project file name "
                           "(*.bar), so it would not open again. Nothing was changed.";
    const QString replace = "A project named \"taken\" already exists. Do you want to replace it?";
    const Case cases[] = {
        {"New, dialog cancelled", false, true, {}, {}, {}},
        {"New, dialog cancelled (pane)", false, false, {}, {}, {}},
        {"New, replacing declined", false, true, {project("taken.bar")}, {MsgAnswer::Ok, MsgAnswer::No}, {replace}},
        {"New, no project file name", false, false, {project("notes.txt")}, {}, {"The new project could not be created: " + notBar}},
        {"Save As, dialog cancelled", true, true, {}, {}, {}},
        {"Save As, dialog cancelled (pane)", true, false, {}, {}, {}},
        {"Save As, replacing declined", true, true, {project("taken.bar")}, {MsgAnswer::No}, {replace}},
        {"Save As, replacing declined (pane)", true, false, {project("taken.bar")}, {MsgAnswer::No}, {replace}},
        {"Save As, no project file name", true, true, {project("notes.txt")}, {}, {"The project could not be saved: " + notBar}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The project as a user has it after Open and Load Sheet: records in the grid.
        fillDesign(host);
        host.fieldList = {"EAN", "Price", "Text(5)"};
        host.gridHeader = host.fieldList;
        host.gridColumns = 4;
        host.gridRows = 10001;
        host.tabCaption = "shelf";
        host.surfaceEnabled = true;
        host.paneButtons[PaneButton::Save] = true;
        host.current = std::make_pair(ProjectObjectKind::Text, 5);
        host.log.clear();
        const FakeProjectHost before = host;
        const ProjectSession sessionBefore = session;
        dialogs.answers = c.dialogAnswers;
        messages.answers = c.messageAnswers;
        messages.clear();
        if (c.saveAs)
            c.ribbon ? commands.RibbonSaveProjectAs() : commands.paneSaveProjectAs();
        else
            c.ribbon ? commands.RibbonNewProject() : commands.paneNewProject();

        QStringList shown = messages.texts();
        if (!c.saveAs) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.takeFirst(), "You are about to close the project, do you agree?shelf");
        }
        EXPECT_EQ(shown, c.shown);
        expectSameProject(before, host);
        EXPECT_EQ(session.projectFileName, sessionBefore.projectFileName);
        EXPECT_EQ(session.projectName, sessionBefore.projectName);
        EXPECT_EQ(session.baseFolder, sessionBefore.baseFolder);
        EXPECT_EQ(session.settingsFolder, sessionBefore.settingsFolder);
        EXPECT_EQ(snapshot(documentsRoot()), saved);

        // The project is still the open one: a Save writes it as it was.
        dialogs.requests.clear();
        messages.clear();
        commands.RibbonSaveProject();
        EXPECT_TRUE(dialogs.requests.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
        EXPECT_EQ(snapshot(documentsRoot()), saved);
    }
}

// ---- open ------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveAndOpenRoundTripWithEveryKindOfObject)
{
    fillDesign(host);
    // A picture that loads: an absolute path to a real file.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString logoPath = homePath() + "/logo.png";
    ASSERT_TRUE(logo.save(logoPath));
    ImageRecord p;
    p.index = 4;
    p.picturePath = logoPath;
    p.calcSheetField = "Image(4)";
    host.images.push_back(p);
    host.edits[SettingsEdit::HorizontalGap] = "2,5";
    host.geometry[SettingsGeometry::HorizontalGap] = "2,5";
    dialogs.answers << project("round.bar");
    commands.RibbonSaveProjectAs();

    FakeProjectHost opened;
    opened.canvas = CanvasState{};
    opened.lastLoaded[ProjectObjectKind::Shape] = "9";
    ProjectSession openedSession;
    ProjectCommands openCommands(opened, openedSession);
    dialogs.answers << project("round.bar");
    messages.clear();
    openCommands.RibbonOpenProject();

    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(opened.texts, host.texts);
    EXPECT_EQ(opened.barcodes, host.barcodes);
    EXPECT_EQ(opened.images, host.images);
    EXPECT_EQ(opened.shapes, host.shapes);
    EXPECT_EQ(opened.lines, host.lines);
    EXPECT_EQ(opened.geometry, host.geometry);
    EXPECT_EQ(opened.edits[SettingsEdit::HorizontalGap], "2,5");
    EXPECT_EQ(opened.fieldList, host.fieldList);
    EXPECT_EQ(opened.gridHeader, host.fieldList);
    EXPECT_EQ(opened.canvas.grid, true);
    EXPECT_EQ(opened.lastCorners, 20);
    EXPECT_EQ(openedSession.projectFileName, "round.bar");
    EXPECT_EQ(opened.tabCaption, "round");
    EXPECT_EQ(opened.projectLoadedFlag, "1");
    EXPECT_EQ(opened.lastLoaded[ProjectObjectKind::Text], "5");
    EXPECT_EQ(opened.lastLoaded[ProjectObjectKind::Picture], "4");
    EXPECT_EQ(opened.lastLoaded[ProjectObjectKind::Shape], "1");
    // The last barcode is current; pictures are not selected.
    ASSERT_TRUE(opened.current);
    EXPECT_EQ(*opened.current, std::make_pair(ProjectObjectKind::Barcode, 3));
    EXPECT_TRUE(opened.surfaceEnabled);
    // Only the absolute path gives a picture; "Picture0" gives none.
    EXPECT_TRUE(opened.pictures.value(1).isNull());
    EXPECT_EQ(opened.pictures.value(4).size(), QSize(8, 4));
    EXPECT_EQ(opened.log.mid(opened.log.size() - 1), QStringList({"applyStatesAfterOpen"}));
    EXPECT_EQ(opened.paneButtonPattern(), "100011");
}

TEST_F(ProjectCommandsTest, OpenAppliesSettingsFieldByFieldThenObjects)
{
    fillDesign(host);
    session.projectFileName = "order.bar";
    commands.paneSaveProject();

    FakeProjectHost opened;
    ProjectSession s2;
    ProjectCommands c2(opened, s2);
    dialogs.answers << project("order.bar");
    c2.paneOpenProject();
    const QStringList expected = {
        "marker", "removeAllObjects", "clearFieldList", "resetDataGrid", "releaseGrips", "clearPropertyPanel",
        "tab order",
        "canvasHeight 3231,496", "canvasWidth 5952,756", "canvasTop 1200", "canvasLeft 1500,5", "canvasGrid 1",
        "radio1 20",
        "edit 0 5", "edit 1 2", "edit 2 57", "edit 3 105", "edit 4 6", "edit 5 0", "edit 6 0", "edit 7 0",
        "geometry 0 6", "geometry 1 0", "geometry 2 0", "geometry 3 0", "geometry 4 2", "geometry 5 5",
        "geometry 6 1050", "geometry 7 570",
        "surface 1", "projectLoadedFlag 1",
        "select 0 2", "createText 2", "select 0 5", "createText 5", "select 1 3", "createBarcode 3",
        "createImage 1", "createShape 1", "createLine 1", "surface 1"};
    EXPECT_EQ(opened.log, expected);
    // The pane form leaves the ribbon and the pane buttons alone.
    EXPECT_EQ(opened.paneButtonPattern(), "000000");
}

TEST_F(ProjectCommandsTest, SettingsFileWithThreeRecordsOpensWithTheThird)
{
    writeFile(objectFile("000", "three.bar"), "");
    writeFile(objectFile("001", "three.bar"), "");
    writeFile(objectFile("002", "three.bar"), "");
    writeFile(objectFile("003", "three.bar"), "");
    writeFile(objectFile("004", "three.bar"), "");
    writeFile(objectFile("005", "three.bar"), "");
    QByteArray settings;
    for (const char *alto : {"30", "40", "21,2"}) {
        settings += "\"1\",\"100\",\"100\",\"0\",\"0\",\"False\",\"10\",\"13\",\"5\",\"";
        settings += alto;
        settings += "\",\"38\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"5\",\"13\",\"380\",\"";
        settings += QByteArray(alto).replace(",", "") + "0\"\r\n";
    }
    writeFile(project("three.bar"), settings);
    dialogs.answers << project("three.bar");
    commands.RibbonOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(host.log.filter("edit 2 ").size(), 3); // every record applied with its reactions
    EXPECT_EQ(host.edits[SettingsEdit::LabelHeight], "21,2");
    EXPECT_EQ(host.geometry[SettingsGeometry::LabelHeight], "2120");
    EXPECT_EQ(host.geometry[SettingsGeometry::RowCount], "13");
    EXPECT_FLOAT_EQ(host.canvas.height, static_cast<float>(21.2 * FakeProjectHost::twipsPerMillimetre));
    EXPECT_FALSE(host.canvas.grid);

    // Saving it again leaves a settings file of one record.
    commands.RibbonSaveProject();
    EXPECT_EQ(readAll(project("three.bar")).count("\r\n"), 1);
}

TEST_F(ProjectCommandsTest, OpenCancelledChangesNothing)
{
    fillDesign(host);
    host.tabCaption = "shop";
    const auto texts = host.texts;
    commands.RibbonOpenProject();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(dialogs.requests[0].filter, "project files (*.bar)|*.bar|All Archives (*.*)|*.*");
    EXPECT_EQ(dialogs.requests[0].initialFolder, projectFolder());
    EXPECT_EQ(host.texts, texts);
    EXPECT_EQ(host.tabCaption, "shop");
    EXPECT_FALSE(host.log.contains("removeAllObjects"));
    EXPECT_FALSE(host.log.contains("applyStatesAfterOpen"));
    // The close notice has only OK.
    EXPECT_EQ(messages.entries[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(session.baseFolder, defaultBaseFolder());
}

TEST_F(ProjectCommandsTest, OpeningAFileThatIsNoProjectFileChangesNothing)
{
    // A readable project saved under its name, then copied under names that are no project's.
    FakeProjectHost source;
    fillDesign(source);
    ProjectSession sourceSession;
    ProjectCommands sourceCommands(source, sourceSession);
    sourceSession.projectFileName = "shop.bar";
    sourceCommands.paneSaveProject();
    for (const QString name : {"shop.ods", "shop.bar.txt", ".bar"}) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(project(name));
        ASSERT_TRUE(QFile::copy(project("shop.bar"), project(name)));
        fillDesign(host);
        host.tabCaption = "mine";
        const auto texts = host.texts;
        messages.clear();
        dialogs.answers << project(name);
        commands.RibbonOpenProject();
        ASSERT_EQ(messages.entries.size(), 2); // the close notice, then the refusal
        EXPECT_TRUE(messages.entries[1].text.contains("is not a project file (*.bar)"))
            << messages.entries[1].text.toStdString();
        EXPECT_EQ(host.texts, texts);
        EXPECT_EQ(host.tabCaption, "mine");
        EXPECT_FALSE(host.log.contains("applyStatesAfterOpen"));
        host.texts.clear();
        host.barcodes.clear();
        host.images.clear();
        host.shapes.clear();
        host.lines.clear();
    }
    // Upper-case names, as the older Windows program may have left them, still open.
    QFile::remove(project("SHOP.BAR"));
    for (const auto &folder : QStringList{"", "000/", "001/", "002/", "003/", "004/", "005/"})
        ASSERT_TRUE(QFile::copy(project(folder + "shop.bar"), project(folder + "SHOP.BAR")));
    messages.clear();
    dialogs.answers << project("SHOP.BAR");
    commands.RibbonOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(host.tabCaption, "SHOP");
}

TEST_F(ProjectCommandsTest, SettingsFileInAnotherFolderTakesTheObjectsOfTheProjectFolder)
{
    fillDesign(host);
    session.projectFileName = "Shop.bar";
    commands.paneSaveProject();
    const QString temp = homePath() + "/Temp";
    QDir().mkpath(temp);
    ASSERT_TRUE(QFile::copy(project("Shop.bar"), temp + "/Shop.bar"));

    FakeProjectHost opened;
    ProjectSession s2;
    ProjectCommands c2(opened, s2);
    dialogs.answers << temp + "/Shop.bar";
    c2.paneOpenProject();
    EXPECT_EQ(s2.projectFileName, "Shop.bar");
    EXPECT_EQ(opened.tabCaption, "Shop");
    EXPECT_EQ(opened.texts, host.texts);
}

TEST_F(ProjectCommandsTest, ProjectNameDropsOnlyAFinalBar)
{
    EXPECT_EQ(projectNameOf("shelf.bar"), "shelf");
    EXPECT_EQ(projectNameOf("my.barcodes.bar"), "my.barcodes");
    EXPECT_EQ(projectNameOf("Shop.bar.bar"), "Shop.bar");
    EXPECT_EQ(projectNameOf("SHELF.BAR"), "SHELF");
    EXPECT_EQ(projectNameOf("notes"), "notes");
}

TEST_F(ProjectCommandsTest, DamagedProjectsLeaveTheDesignAsItWas)
{
    // A good project to damage one file at a time.
    FakeProjectHost source;
    fillDesign(source);
    ProjectSession sourceSession;
    ProjectCommands sourceCommands(source, sourceSession);
    sourceSession.projectFileName = "bad.bar";
    sourceCommands.paneSaveProject();
    const auto good = snapshot(documentsRoot());

    struct Case {
        const char *what;
        QString file;
        QByteArray bytes; // empty with remove = true: the file is deleted
        bool remove;
        QString expectedPart;
    };
    const QString text = objectFile("005", "bad.bar");
    const QString settings = project("bad.bar");
    const Case cases[] = {
        {"settings file missing", settings, {}, true, "is missing"},
        {"object file missing", objectFile("002", "bad.bar"), {}, true, "is missing"},
        {"field list missing", objectFile("004", "bad.bar"), {}, true, "is missing"},
        {"short settings record", settings, "\"1\",\"100\",\"100\"\r\n", false, "in line 1"},
        {"short object record", text, good.value(text) + "\"1\",\"9\",\"0\"\r\n", false, "in line 3"},
        {"number that does not convert", objectFile("003", "bad.bar"), "\"1\",\"1\",\"zero\",\"360\",\"0\",\"200\"\r\n",
         false, "field 2 (\"zero\") is not a number"},
        {"canvas size not a number", settings,
         QByteArray(good.value(settings)).replace("\"3231,496\"", "\"big\""), false, "is not a number"},
        {"index out of range", objectFile("002", "bad.bar"),
         "\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"1\",\"0\",\"1\",\"1\",\"0\",\"0\"\r\n", false,
         "object index"},
        {"index above 32767", objectFile("003", "bad.bar"), "\"1\",\"40000\",\"0\",\"0\",\"0\",\"0\"\r\n", false,
         "object index"},
        {"index used twice", objectFile("003", "bad.bar"),
         "\"1\",\"1\",\"0\",\"0\",\"0\",\"0\"\r\n\"1\",\"1\",\"5\",\"5\",\"5\",\"5\"\r\n", false,
         "in line 2 (the object index 1 is used twice)"},
        {"quote that does not close", objectFile("000", "bad.bar"), "\"1\",\"3\r\n", false, "does not close"},
        {"flag that is no flag", text, QByteArray(good.value(text)).replace("\"True\"", "\"Si\""), false,
         "True or False"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Restore the good files, then damage one.
        for (auto it = good.begin(); it != good.end(); ++it)
            writeFile(it.key(), it.value());
        if (c.remove)
            QFile::remove(c.file);
        else
            writeFile(c.file, c.bytes);

        FakeProjectHost h;
        LabelRecord mine;
        mine.caption = "keep me";
        h.texts.push_back(mine);
        h.tabCaption = "current";
        ProjectSession s;
        s.projectFileName = "current.bar";
        ProjectCommands cmds(h, s);
        const auto canvasBefore = h.canvas;
        const auto editsBefore = h.edits;
        dialogs.answers << settings;
        messages.clear();
        cmds.RibbonOpenProject();

        // One notice (the design has a text object) and one failure message.
        ASSERT_EQ(messages.entries.size(), 2) << messages.texts().join("; ").toStdString();
        const QString msg = messages.entries[1].text;
        EXPECT_EQ(messages.entries[1].title, "Lintavo");
        EXPECT_TRUE(msg.startsWith("The project could not be opened")) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QDir::toNativeSeparators(c.file))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(c.expectedPart)) << msg.toStdString();
        EXPECT_EQ(h.texts.size(), 1u);
        EXPECT_EQ(h.texts[0].caption, "keep me");
        EXPECT_EQ(h.tabCaption, "current");
        EXPECT_EQ(s.projectFileName, "current.bar");
        EXPECT_EQ(h.edits, editsBefore);
        EXPECT_EQ(h.canvas.height, canvasBefore.height);
        EXPECT_FALSE(h.log.contains("applyStatesAfterOpen"));
        EXPECT_FALSE(h.log.contains("removeAllObjects"));
    }
}

TEST_F(ProjectCommandsTest, FilesOfTheOlderWindowsProgramOpen)
{
    copyTree(QStringLiteral(LINTAVO_FIXTURES) + "/project/windows/project", projectFolder());
    dialogs.answers << project("tienda.bar");
    commands.RibbonOpenProject();
    ASSERT_TRUE(messages.entries.isEmpty()) << messages.texts().join("; ").toStdString();

    EXPECT_EQ(host.tabCaption, "tienda");
    EXPECT_TRUE(host.canvas.grid); // "Verdadero"
    EXPECT_EQ(host.geometry[SettingsGeometry::LabelHeight], "570");
    ASSERT_EQ(host.texts.size(), 2u);
    const LabelRecord &t = host.texts[0];
    EXPECT_EQ(t.index, 2);
    EXPECT_FLOAT_EQ(t.left, 240.5f);
    EXPECT_DOUBLE_EQ(t.fontSize, 8.25);
    EXPECT_TRUE(t.fontBold);
    EXPECT_FALSE(t.fontItalic);
    EXPECT_TRUE(t.fontUnderline); // "VERDADERO"
    EXPECT_EQ(t.caption, QString::fromUtf8("Año €uro, señal"));
    EXPECT_EQ(t.calcSheetField, QString::fromUtf8("Descripción"));
    ASSERT_EQ(host.barcodes.size(), 1u);
    EXPECT_TRUE(host.barcodes[0].barHRDisplay);
    EXPECT_EQ(host.barcodes[0].calcSheetField, QString::fromUtf8("Código"));
    EXPECT_EQ(host.barcodes[0].barHeight, 600);
    ASSERT_EQ(host.images.size(), 1u);
    EXPECT_TRUE(host.pictures.value(1).isNull());
    ASSERT_EQ(host.shapes.size(), 1u);
    EXPECT_EQ(host.shapes[0].backColor, -2147483643);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_FLOAT_EQ(host.lines[0].x2, 360);
    EXPECT_FLOAT_EQ(host.lines[0].y2, 200);
    EXPECT_EQ(host.fieldList,
              QStringList({QString::fromUtf8("Código"), QString::fromUtf8("Descripción"), "Text(5)"}));
    EXPECT_EQ(host.gridColumns, 4);

    // Saved again, the project is in our form: UTF-8 and "True".
    commands.RibbonSaveProject();
    const QByteArray texts = readAll(objectFile("005", "tienda.bar"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Año €uro, señal").toUtf8()));
    EXPECT_TRUE(texts.contains("\"True\",\"False\",\"True\""));
}

TEST_F(ProjectCommandsTest, PictureObjectsNamingOneFileShareItsPixelsAndATooLargeOneSaysSo)
{
    // Twenty objects naming one photo decoded it twenty times (2 GB for 5000 x 5000).
    QImage photo(1500, 1000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(homePath() + "/photo.png"));
    // A picture whose file says 9000 x 9000 pixels: refused before it is decoded.
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    ASSERT_TRUE(huge.save(homePath() + "/huge.png"));
    for (int i = 1; i <= 20; ++i) {
        ImageRecord p;
        p.index = std::int16_t(i);
        p.picturePath = homePath() + (i <= 18 ? "/photo.png" : "/huge.png");
        host.images.push_back(p);
    }
    LineRecord l;
    host.lines.push_back(l);
    session.projectFileName = "photos.bar";
    commands.paneSaveProject();

    FakeProjectHost opened;
    ProjectSession s;
    ProjectCommands cmds(opened, s);
    dialogs.answers << project("photos.bar");
    messages.clear();
    cmds.RibbonOpenProject();
    ASSERT_EQ(opened.images.size(), 20u);
    const QImage &first = opened.pictures[1];
    ASSERT_EQ(first.size(), QSize(1500, 1000));
    for (int i = 2; i <= 18; ++i)
        EXPECT_EQ(opened.pictures[i].constBits(), first.constBits()) << i;
    EXPECT_TRUE(opened.pictures[19].isNull());
    EXPECT_TRUE(opened.pictures[20].isNull());
    // One message for the file, not one per object.
    ASSERT_EQ(messages.entries.size(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.entries[0].text,
              QStringLiteral("The picture \"%1/huge.png\" is too large: 9000 x 9000 pixels, and a picture may have at "
                             "most 64 million pixels. The picture object shows no picture.")
                  .arg(homePath()));

    // A changed file is read again.
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(homePath() + "/photo.png", "PNG", 0));
    const PictureRead again = readPicture(homePath() + "/photo.png");
    ASSERT_EQ(again.status, PictureRead::Read);
    EXPECT_EQ(again.image.pixelColor(0, 0), QColor(Qt::red));
    const PictureRead tooLarge = readPicture(homePath() + "/huge.png");
    EXPECT_EQ(tooLarge.status, PictureRead::TooLarge);
    EXPECT_EQ(tooLarge.size, QSize(9000, 9000));
}

TEST_F(ProjectCommandsTest, PicturesPastTheBudgetAreNamedInOneMessage)
{
    // Twenty picture objects naming twenty different files took gigabytes once decoded,
    // and under a memory limit some went missing without a word.
    constexpr qint64 pictureBytes = 256 * 256 * 4;
    struct Budget {
        Budget() { setDecodedPictureBudget(4 * pictureBytes); } // room for four
        ~Budget() { setDecodedPictureBudget(defaultDecodedPictureBudget); }
    } budget;
    QStringList paths;
    for (int i = 1; i <= 20; ++i) {
        QImage copy(256, 256, QImage::Format_RGB32);
        copy.fill(QColor(i * 12, 0, 0));
        paths << homePath() + QStringLiteral("/copy%1.png").arg(i);
        ASSERT_TRUE(copy.save(paths.last()));
        ImageRecord p;
        p.index = std::int16_t(i);
        p.picturePath = paths.last();
        host.images.push_back(p);
    }
    host.lines.push_back(LineRecord{});
    session.projectFileName = "copies.bar";
    commands.paneSaveProject();

    FakeProjectHost opened;
    ProjectSession s;
    ProjectCommands cmds(opened, s);
    dialogs.answers << project("copies.bar");
    messages.clear();
    cmds.RibbonOpenProject();
    ASSERT_EQ(opened.images.size(), 20u);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(opened.pictures[i].isNull(), i > 4) << i;
    ASSERT_EQ(messages.entries.size(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.entries[0].text,
              QStringLiteral("The pictures \"%1\", \"%2\", \"%3\" and 13 others were not loaded: decoded, the pictures "
                             "in use would take more than 1 MB. Their picture objects show no picture.")
                  .arg(paths[4], paths[5], paths[6]));
}

TEST_F(ProjectCommandsTest, UnreadablePictureOnlyLeavesThatPictureEmpty)
{
    writeFile(homePath() + "/broken.png", "not a picture");
    EXPECT_TRUE(ProjectCommands::loadRecordPicture(homePath() + "/broken.png").isNull());
    EXPECT_TRUE(ProjectCommands::loadRecordPicture(homePath() + "/missing.png").isNull());
    EXPECT_TRUE(ProjectCommands::loadRecordPicture("C:\\pictures\\logo.png").isNull());
    EXPECT_TRUE(ProjectCommands::loadRecordPicture("logo.png").isNull());

    ImageRecord p;
    p.picturePath = homePath() + "/broken.png";
    host.images.push_back(p);
    LineRecord l;
    host.lines.push_back(l);
    session.projectFileName = "pic.bar";
    commands.paneSaveProject();
    FakeProjectHost opened;
    ProjectSession s2;
    ProjectCommands c2(opened, s2);
    dialogs.answers << project("pic.bar");
    messages.clear();
    c2.paneOpenProject();
    EXPECT_TRUE(messages.entries.isEmpty());
    ASSERT_EQ(opened.images.size(), 1u);
    EXPECT_EQ(opened.images[0].picturePath, p.picturePath);
    EXPECT_TRUE(opened.pictures.value(1).isNull());
    EXPECT_EQ(opened.lines.size(), 1u);
}

// ---- state tables ----------------------------------------------------------------------

TEST_F(ProjectCommandsTest, PaneButtonsAndRibbonCallsAfterEachCommand)
{
    // Pattern: load, New, Open, Save, Save As, open document.
    session.projectFileName = "state.bar";
    LabelRecord t;
    host.texts.push_back(t);
    commands.paneSaveProject();
    EXPECT_EQ(host.paneButtonPattern(), "111011");

    host.log.clear();
    commands.RibbonSaveProject();
    EXPECT_EQ(host.paneButtonPattern(), "100011");
    EXPECT_EQ(host.log.mid(host.log.size() - 2), QStringList({"applyStatesAfterSave", "showCalc"}));

    dialogs.answers << project("state2.bar");
    commands.paneSaveProjectAs();
    EXPECT_EQ(host.paneButtonPattern(), "111011");

    host.log.clear();
    dialogs.answers << project("state3.bar");
    commands.RibbonSaveProjectAs();
    EXPECT_EQ(host.paneButtonPattern(), "100001");
    EXPECT_EQ(host.log.last(), "applyStatesAfterSaveAs");

    // Ribbon Open of a design with text objects.
    host.paneButtons[PaneButton::New] = true;
    host.log.clear();
    dialogs.answers << project("state3.bar");
    commands.RibbonOpenProject();
    EXPECT_EQ(host.paneButtonPattern(), "100011");
    EXPECT_TRUE(host.log.contains("zoom 110"));
    EXPECT_EQ(host.log.last(), "applyStatesAfterOpen");

    // Ribbon Open of a design without text objects leaves New, Open and Save alone.
    host.texts.clear();
    host.paneButtons[PaneButton::New] = true;
    host.paneButtons[PaneButton::Save] = true;
    host.paneButtons[PaneButton::SaveAs] = false;
    host.log.clear();
    dialogs.answers << project("state3.bar");
    commands.RibbonOpenProject();
    EXPECT_EQ(host.paneButtonPattern(), "110111");
    EXPECT_FALSE(host.log.contains("zoom 110"));

    // Pane Open leaves the buttons as they are.
    host.paneButtons[PaneButton::Save] = false;
    const QString before = host.paneButtonPattern();
    dialogs.answers << project("state3.bar");
    commands.paneOpenProject();
    EXPECT_EQ(host.paneButtonPattern(), before);

    // New in either form.
    dialogs.answers << project("state4.bar");
    commands.paneNewProject();
    EXPECT_EQ(host.paneButtonPattern(), "100001");
    host.paneButtons[PaneButton::Save] = true;
    dialogs.answers << project("state5.bar");
    commands.RibbonNewProject();
    EXPECT_EQ(host.paneButtonPattern(), "100001");
}
