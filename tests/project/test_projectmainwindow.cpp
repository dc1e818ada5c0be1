// The project commands on the real main window, reached through the command dispatcher.
#include "app/mainwindow.h"
#include "design/mainlabel.h"
#include "platform/commandbars.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "storage/datadocument_support.h"
#include "project/datapane.h"
#include "storage/projectsession.h"
#include "app/projectcontroller.h"
#include "support/temphome.h"

#include <QFile>
#include <QPushButton>
#include <QTabBar>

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
