// The project commands on the real main window, reached through the command dispatcher.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/mainlabel.h"
#include "design/toolpane.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/commandbars.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "printing/printjob.h"
#include "printing/printwindow.h"
#include "storage/datadocument_support.h"
#include "storage/datadocumentods.h"
#include "storage/datagrid.h"
#include "storage/fileswitch.h"
#include "storage/projectfileset.h"
#include "project/datapane.h"
#include "storage/projectsession.h"
#include "app/projectcontroller.h"
#include "support/decode.h"
#include "support/temphome.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

namespace {

// Screenshots go to $LINTAVO_SHOTS when it is set.
} // namespace

class ProjectMainWindowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        RecordingMessageService quiet;
        ensureDocumentsFolders(quiet);
    }
    ScopedScriptedFileDialogs dialogs;
    RecordingLauncher launcher;
};

TEST_F(ProjectMainWindowTest, RibbonCommandsRunThroughTheDispatcher)
{
    MainWindow w;
    w.startUp();
    ProjectController *controller = installProjectCommands(w);
    ASSERT_TRUE(controller);
    EXPECT_EQ(w.workspace().session, &controller->session());
    CommandActionTable &actions = *w.actions();

    // New (1001): the tab shows the name, Save on, Save As and Printer off.
    dialogs.answers << projectFolder() + "/shelf.bar";
    w.dispatch(1001);
    EXPECT_EQ(w.tabStrip()->tabText(0), "shelf");
    EXPECT_TRUE(w.designSurfaceEnabled());
    EXPECT_TRUE(actions.isEnabled(1003));
    EXPECT_FALSE(actions.isEnabled(1004));
    EXPECT_FALSE(actions.isEnabled(1008));

    // Save (1003) of a design with one text object.
    ASSERT_TRUE(w.workspace().mainLabel->createText(1));
    w.dispatch(1003);
    EXPECT_EQ(messages.texts().last(), "The data was saved correctly");
    EXPECT_FALSE(actions.isEnabled(1003));
    QFile texts(projectFolder() + "/005/shelf.bar");
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    EXPECT_TRUE(texts.readAll().startsWith("\"1\",\"1\","));
    DataPane *calc = w.workspace().projectPane;
    ASSERT_TRUE(calc);
    EXPECT_FALSE(calc->saveButton->isEnabled());
    EXPECT_TRUE(calc->saveAsButton->isEnabled());

    // Open (1002) of the saved project: the text object comes back.
    w.workspace().mainLabel->createText(2);
    dialogs.answers << projectFolder() + "/shelf.bar";
    w.dispatch(1002);
    EXPECT_EQ(w.workspace().mainLabel->textIndexList, QStringList({"1"})) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(w.tabStrip()->tabText(0), "shelf");
    EXPECT_TRUE(actions.isEnabled(1004));
    EXPECT_FALSE(actions.isEnabled(1003));

    // Save As (1004) under another name.
    dialogs.answers << projectFolder() + "/other.bar";
    w.dispatch(1004);
    EXPECT_EQ(w.tabStrip()->tabText(0), "other");
    EXPECT_EQ(controller->session().projectFileName, "other.bar");
    EXPECT_FALSE(actions.isEnabled(1004));
    EXPECT_TRUE(QFile::exists(projectFolder() + "/005/other.bar"));
    EXPECT_EQ(calc->projectName(), "other");
}

TEST_F(ProjectMainWindowTest, TheCloseNoticeOfNewAndOpenShowsNoIcon)
{
    MainWindow w;
    w.startUp();
    installProjectCommands(w);
    dialogs.answers << projectFolder() + "/shelf.bar";
    w.dispatch(1001);
    ASSERT_TRUE(w.workspace().mainLabel->createText(1));
    w.dispatch(1003);

    for (int command : {1001, 1002}) {
        messages.clear();
        dialogs.answers << projectFolder() + "/shelf.bar";
        w.dispatch(command);
        ASSERT_FALSE(messages.entries.isEmpty()) << command;
        const RecordingMessageService::Entry &notice = messages.entries.first();
        EXPECT_EQ(notice.text, "You are about to close the project, do you agree?shelf") << command;
        EXPECT_EQ(notice.title, "Lintavo");
        EXPECT_EQ(notice.icon, MsgIcon::NoIcon) << command;
        ASSERT_TRUE(w.workspace().mainLabel->createText(1)); // New emptied the design
    }
}

namespace {

// Records every message and whether the project folder was locked while it was shown: a
// lock of its own, tried at once, fails while anyone holds the folder.
class LockProbingMessages : public RecordingMessageService
{
public:
    QStringList underLock;
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        SwitchLock probe;
        FileSwitchError why;
        if (!probe.acquire(projectFolder(), &why))
            underLock << text;
        return RecordingMessageService::show(title, text, icon, buttons);
    }
};

} // namespace

// The project folder's lock covers the file work only: no message of New, Open, Save or
// Save As, in either form, is shown while it is held, nor the one that says no office
// suite can show a new data document, so that no other copy of the program waits on a
// message the user leaves up.
TEST_F(ProjectMainWindowTest, NoMessageIsShownWhileTheProjectFolderIsLocked)
{
    LockProbingMessages probe;
    setMessageService(&probe);
    setSwitchLockWaitForTesting(0);
    launcher.available = false;
    {
        MainWindow w;
        w.startUp();
        installProjectCommands(w);
        Workspace &ws = w.workspace();
        const QString desktop = homePath() + "/Desktop";
        QDir().mkpath(desktop);
        QDir(projectFolder()).removeRecursively();

        dialogs.answers << projectFolder() + "/shelf.bar";
        w.dispatch(1001); // the project folder made again
        ASSERT_TRUE(ws.mainLabel->createText(1));
        w.dispatch(1003); // a new data document, and no office suite
        dialogs.answers << desktop + "/other.bar";
        w.dispatch(1004); // another one, and where the project went
        dialogs.answers << projectFolder() + "/shelf.bar";
        w.dispatch(1004); // the replace question
        dialogs.answers << projectFolder() + "/shelf.bar";
        w.dispatch(1002); // the close notice
        dialogs.answers << projectFolder() + "/other.bar";
        emit ws.projectPane->openRequested();
        dialogs.answers << projectFolder() + "/third.bar";
        emit ws.projectPane->saveAsRequested();
        emit ws.projectPane->saveRequested();
        dialogs.answers << desktop + "/shelf.bar";
        emit ws.projectPane->newRequested(); // notice, replace question, where it went
        QFile damaged(projectFolder() + "/005/third.bar");
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("\"1\",\"x");
        damaged.close();
        dialogs.answers << projectFolder() + "/third.bar";
        w.dispatch(1002); // damaged
    }
    setSwitchLockWaitForTesting(-1);
    setMessageService(&messages);
    const QStringList shown = probe.texts();
    EXPECT_EQ(shown.filter("No program that opens spreadsheets").size(), 3) << shown.join(" | ").toStdString();
    EXPECT_EQ(shown.filter("already exists").size(), 2);
    EXPECT_EQ(shown.filter("could not be opened").size(), 1);
    EXPECT_GE(shown.filter("The data was saved correctly").size(), 4);
    EXPECT_TRUE(probe.underLock.isEmpty()) << probe.underLock.join(" | ").toStdString();
}

// Save As pointed at another folder keeps the project in the project folder and says so;
// the empty file that earlier versions left in that folder opens with the layout saved
// under its name, and the next Save keeps that layout.
TEST_F(ProjectMainWindowTest, ASaveAsIntoAnotherFolderKeepsTheSavedLayout)
{
    const QString desktop = homePath() + "/Desktop";
    QDir().mkpath(desktop);
    {
        MainWindow w;
        w.startUp();
        installProjectCommands(w);
        w.resize(1400, 900);
        w.show();
        Workspace &ws = w.workspace();
        dialogs.answers << projectFolder() + "/lay2.bar";
        w.dispatch(1001);
        LayoutPane &layout = *ws.layoutPane;
        layout.rowCountEdit()->setText("5");
        layout.columnCountEdit()->setText("3");
        layout.labelHeightEdit()->setText("30");
        layout.labelWidthEdit()->setText("50,5");
        ASSERT_EQ(ws.geometry->rowCount, "5");
        ASSERT_EQ(ws.geometry->labelWidth, "505");
        ws.toolPane->runTool(1);
        ASSERT_EQ(ws.mainLabel->textIndexList, QStringList{"1"});

        messages.clear();
        dialogs.answers << desktop + "/lay2.bar";
        w.dispatch(1004);
        EXPECT_EQ(messages.texts(),
                  QStringList{"The data was saved correctly\nThe project \"lay2\" was saved in the project folder \""
                              + QDir::toNativeSeparators(projectFolder()) + "\", where projects are kept; nothing was "
                              "written in \"" + QDir::toNativeSeparators(desktop) + "\"."});
        EXPECT_TRUE(QDir(desktop).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        shot(w, "saveas-elsewhere");
    }

    // What an earlier version's Save As left there: an empty file of that name.
    QFile stub(desktop + "/lay2.bar");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.close();
    MainWindow w;
    w.startUp();
    installProjectCommands(w);
    w.resize(1400, 900);
    w.show();
    Workspace &ws = w.workspace();
    messages.clear();
    dialogs.answers << desktop + "/lay2.bar";
    w.dispatch(1002);
    EXPECT_EQ(messages.texts(),
              QStringList{"The file \"" + QDir::toNativeSeparators(desktop + "/lay2.bar") + "\" holds no label layout, "
                          "so the project \"lay2\" was opened from the project folder \""
                          + QDir::toNativeSeparators(projectFolder()) + "\", where its layout was saved."});
    EXPECT_EQ(ws.layoutPane->rowCountEdit()->text(), "5");
    EXPECT_EQ(ws.layoutPane->columnCountEdit()->text(), "3");
    EXPECT_EQ(ws.layoutPane->labelHeightEdit()->text(), "30");
    EXPECT_EQ(ws.layoutPane->labelWidthEdit()->text(), "50,5");
    EXPECT_EQ(ws.geometry->rowCount, "5");
    EXPECT_EQ(ws.geometry->columnCount, "3");
    EXPECT_EQ(ws.geometry->labelHeight, "300");
    EXPECT_EQ(ws.geometry->labelWidth, "505");
    EXPECT_EQ(ws.mainLabel->textIndexList, QStringList{"1"});
    shot(w, "opened-from-stub");

    messages.clear();
    w.dispatch(1003);
    EXPECT_EQ(messages.texts(), QStringList{"The data was saved correctly"});
    ProjectContent saved;
    ProjectFileError error;
    ASSERT_TRUE(ProjectFileSet::inProjectFolder(documentsRoot(), "lay2.bar").read(saved, &error));
    ASSERT_EQ(saved.settings.size(), 1u);
    EXPECT_EQ(saved.settings[0].filas, "5");
    EXPECT_EQ(saved.settings[0].columnas, "3");
    EXPECT_EQ(saved.settings[0].alto, "30");
    EXPECT_EQ(saved.settings[0].ancho, "50,5");
    EXPECT_EQ(saved.settings[0].labelWidth, "505");
}

// After Open and Load Sheet, a Save As cancelled or declined and a New cancelled or
// declined leave the records and their columns, the design, the tab and the session: the
// next Load Sheet and Print fill every label.
TEST_F(ProjectMainWindowTest, ACancelledOrDeclinedSaveAsOrNewKeepsTheRecordColumns)
{
    MainWindow w;
    w.startUp();
    ProjectController *controller = installProjectCommands(w);
    w.resize(1400, 900);
    w.show();
    Workspace &ws = w.workspace();
    dialogs.answers << projectFolder() + "/shop.bar";
    w.dispatch(1001);
    ws.toolPane->runTool(2); // a barcode
    ws.toolPane->runTool(1); // two texts
    ws.toolPane->runTool(1);
    ws.mainLabel->updateBarcode(1, [](BarcodeObject &b) {
        b.barSymbology = 6;
        b.Width = 3900;
        b.Height = 1900;
        b.barNarrowWidth = 15;
        b.barHeight = 600;
    });
    w.dispatch(1003);
    // Another project of the program, whose name a declined Save As or New picks.
    ProjectFileError error;
    ASSERT_TRUE(ProjectFileSet::inProjectFolder(documentsRoot(), "taken.bar").createEmpty(&error));

    // The records the user typed: 100 of them.
    const QString ods = dataDocumentPath("shop");
    ASSERT_TRUE(QFile::remove(ods));
    std::vector<QStringList> rows{{"Barcode(1)", "Text(1)", "Text(2)"}};
    for (int r = 1; r <= 100; ++r)
        rows.push_back({QStringLiteral("SHOP-%1").arg(r), "Shop", QStringLiteral("%1,00 EUR").arg(r)});
    ASSERT_EQ(writeOds(ods, {OdsSheet{"Sheet1", rows}, OdsSheet{"Sheet2", {}}, OdsSheet{"Sheet3", {}}}),
              OdsWriteStatus::Written);
    dialogs.answers << projectFolder() + "/shop.bar";
    w.dispatch(1002);
    ASSERT_TRUE(ws.projectPane->loadSheet(0));
    const DataGrid loaded = *ws.dataGrid;
    ASSERT_EQ(loaded.rowCount(), 101);
    ASSERT_EQ(loaded.columnCount(), 4);
    const QStringList fields = ws.projectPane->fieldList().names;
    ASSERT_EQ(fields, (QStringList{"Barcode(1)", "Text(1)", "Text(2)"}));
    const ProjectSession session = controller->session();
    const QStringList texts = ws.mainLabel->textIndexList;

    struct Case {
        const char *what;
        int command;
        QStringList dialogAnswers;
        QList<MsgAnswer> messageAnswers;
    };
    const Case cases[] = {
        {"Save As cancelled", 1004, {}, {}},
        {"Save As declined", 1004, {projectFolder() + "/taken.bar"}, {MsgAnswer::No}},
        {"New cancelled", 1001, {}, {MsgAnswer::Ok}},
        {"New declined", 1001, {projectFolder() + "/taken.bar"}, {MsgAnswer::Ok, MsgAnswer::No}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.answers = c.dialogAnswers;
        messages.answers = c.messageAnswers;
        w.dispatch(c.command);
        EXPECT_EQ(ws.dataGrid->rowCount(), 101);
        EXPECT_EQ(ws.dataGrid->columnCount(), 4);
        EXPECT_EQ(ws.dataGrid->cell(100, 3), "100,00 EUR");
        EXPECT_EQ(ws.projectPane->fieldList().names, fields);
        EXPECT_EQ(w.tabStrip()->tabText(0), "shop");
        EXPECT_EQ(controller->session().projectFileName, session.projectFileName);
        EXPECT_EQ(controller->session().projectName, session.projectName);
        EXPECT_EQ(ws.mainLabel->textIndexList, texts);
        EXPECT_EQ(ws.mainLabel->barcodeIndexList, QStringList{"1"});
        EXPECT_EQ(ws.projectPane->projectName(), "shop");
    }
    shot(w, "records-after-cancel");

    // Load Sheet again: the records with all their columns, as before.
    ASSERT_TRUE(ws.projectPane->loadSheet(0));
    EXPECT_EQ(ws.dataGrid->rowCount(), 101);
    EXPECT_EQ(ws.dataGrid->columnCount(), 4);
    for (int row = 0; row < 101; ++row)
        for (int column = 1; column < 4; ++column)
            ASSERT_EQ(ws.dataGrid->cell(row, column), loaded.cell(row, column)) << row << " " << column;

    // Printed, the first label carries the first record.
    ws.cataloguePane->catalogueRowChosen("01283"); // 65 labels of 38 x 21,2 mm
    QApplication::processEvents();
    messages.clear();
    w.dispatch(1008);
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_NE(w.printJob()->printWindow(), nullptr);
    const PrintDocument &doc = w.printJob()->printWindow()->document();
    const double k = 600 / 254.0;
    QImage page(int(2100 * k), int(2970 * k), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        doc.paintPage(p, 0, k);
    }
    const PageContent first = doc.page(0);
    ASSERT_FALSE(first.labels.isEmpty());
    const PlacedLabel &label = first.labels.first();
    EXPECT_EQ(label.record, 1);
    const QRect r(int(label.rectTenthMm.x() * k), int(label.rectTenthMm.y() * k), int(label.rectTenthMm.width() * k),
                  int(label.rectTenthMm.height() * k));
    EXPECT_EQ(decode(page.copy(r), ZXing::BarcodeFormat::Code128), "SHOP-1");
    shot(*w.printJob()->printWindow(), "print-after-cancel");
}
