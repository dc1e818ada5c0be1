/*
 * Tests the main window's start-up in a temporary home folder: the messages from creating the
 * documents folders and the first state of commands, ribbon, backstage and panes. It also covers
 * how the project commands switch command states, which inputs run New, and the reuse of backstage
 * pages and style files. Each test builds its own MainWindow and calls startUp before checking
 * anything. Most tests create the folders first so that startUp finds them and logs nothing.
 */
#include "app/commandstates.h"
#include "app/mainwindow.h"
#include "platform/commandbars.h"
#include "platform/documentsfolders.h"
#include "support/temphome.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/designcanvas.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "project/datapane.h"
#include "themes/colourpalette.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include <QAction>
#include <QDockWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using MainWindowStart = TempHomeTest;

// With no folders yet, startUp reports one message per entry of documentsFolderTable, in the
// table's order, and does not show the window itself.
TEST_F(MainWindowStart, FirstStartCreatesTheFoldersBeforeTheWindowShows)
{
    MainWindow w;
    w.startUp();
    QStringList expected;
    for (const auto &f : documentsFolderTable())
        expected << f.message;
    EXPECT_EQ(messages.texts(), expected);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowStart, StartStateOfCommandsPanesAndTab)
{
    // Creating the folders beforehand and clearing the log means any message from startUp fails
    // the check below.
    ensureDocumentsFolders(messages);
    messages.clear();
    MainWindow w;
    w.startUp();
    EXPECT_TRUE(messages.entries.isEmpty());

    EXPECT_EQ(w.windowTitle(), "Lintavo Open");
    EXPECT_EQ(w.tabStrip()->tabText(0), "Lintavo Open");
    EXPECT_EQ(w.statusText(), "Ready");
    EXPECT_EQ(w.visualTheme(), 12);

    auto *actions = w.actions();
    // The ids come back in this order, and only New and Open start enabled.
    EXPECT_EQ(actions->ids(), (QList<int>{1001, 1002, 1003, 1004, 1008, 1009, 1010}));
    const std::pair<int, const char *> captions[] = {{1001, "&New"}, {1002, "&Open"}, {1003, "&Save"}, {1004, "&Save As"},
                                                     {1008, "&Printer"}, {1009, "&Grid"}, {1010, "&Label"}};
    for (const auto &[id, caption] : captions)
        EXPECT_EQ(actions->action(id)->text(), caption);
    for (int id : {1001, 1002})
        EXPECT_TRUE(actions->isEnabled(id)) << id;
    for (int id : {1003, 1004, 1008, 1009, 1010})
        EXPECT_FALSE(actions->isEnabled(id)) << id;

    // Ribbon: one tab, two groups; buttons follow their actions.
    RibbonBar *ribbon = w.ribbon();
    // Buttons follow their actions: the Label group's first button is off like its command, while
    // the first Files button is on.
    EXPECT_EQ(ribbon->tabCaptions(), QStringList{"&HOME"});
    ASSERT_EQ(ribbon->groups().size(), 2);
    EXPECT_EQ(ribbon->groups()[0]->caption(), "&Files");
    EXPECT_EQ(ribbon->groups()[1]->caption(), "&Label");
    EXPECT_EQ(ribbon->groups()[0]->buttons().size(), 4);
    EXPECT_EQ(ribbon->groups()[1]->buttons().size(), 3);
    EXPECT_FALSE(ribbon->groups()[1]->buttons()[0]->isEnabled());
    EXPECT_TRUE(ribbon->groups()[0]->buttons()[0]->isEnabled());

    // Backstage: New, Open, separator, the two tabs, separator, EXIT App.
    EXPECT_EQ(w.backstage()->items(), (QStringList{"command:1001:New", "command:1002:Open", "separator", "tab:1000:Label Color",
                                                   "tab:1001:Help", "separator", "command:299:EXIT App"}));
    // The backstage items read as their kind, followed by id and caption for commands and tabs.
    EXPECT_EQ(w.backstage()->styleNumber(), 1);

    // Panes: Tools left; Calc and Dimensions Labels tabbed at the bottom; Help and Properties right.
    const std::pair<int, const char *> titles[] = {{1, "Tools"}, {2, "Calc"}, {3, "Dimensions Labels"}, {4, "Help"}, {5, "Properties"}};
    // Pane ids 1 to 5 carry these titles; panes 2 and 3, and 4 and 5, share a dock area as tabs.
    for (const auto &[id, title] : titles)
        EXPECT_EQ(w.dockPane(id)->windowTitle(), title);
    EXPECT_EQ(w.dockWidgetArea(w.dockPane(1)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w.dockWidgetArea(w.dockPane(2)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(w.dockWidgetArea(w.dockPane(3)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(w.dockWidgetArea(w.dockPane(4)), Qt::RightDockWidgetArea);
    EXPECT_EQ(w.dockWidgetArea(w.dockPane(5)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(w.tabifiedDockWidgets(w.dockPane(2)).contains(w.dockPane(3)));
    EXPECT_TRUE(w.tabifiedDockWidgets(w.dockPane(4)).contains(w.dockPane(5)));

    // The design surface waits for New or Open: canvas, tool buttons, layout panel, sheet
    // selector, property grid and catalogue list take no input.
    EXPECT_FALSE(w.designSurfaceEnabled());
    // The surface is off but shows that it is waiting, and each frame below is off with it.
    EXPECT_TRUE(w.designPendingShown());
    Workspace &ws = w.workspace();
    EXPECT_FALSE(ws.toolPane->buttonFrame->isEnabled());
    EXPECT_FALSE(ws.layoutPane->panelFrame()->isEnabled());
    EXPECT_FALSE(ws.projectPane->sheetFrame->isEnabled());
    EXPECT_FALSE(ws.cataloguePane->propertyPanelFrame->isEnabled());
    EXPECT_FALSE(ws.cataloguePane->catalogueBox->isEnabled());
    // Every project pane button but Help is off.
    for (QPushButton *b : {ws.projectPane->loadSheetButton, ws.projectPane->newButton, ws.projectPane->openButton,
                           ws.projectPane->saveButton, ws.projectPane->openDocumentButton, ws.projectPane->saveAsButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(ws.projectPane->helpButton->isEnabled());
    // The canvas is the default label, 105 x 57 mm, with its dot grid; the start geometry is the default sheet's.
    EXPECT_FLOAT_EQ(ws.canvas->Height(), 3231.496f);
    EXPECT_FLOAT_EQ(ws.canvas->Width(), 5952.756f);
    EXPECT_TRUE(ws.canvas->Grid());
    const SheetGeometry &g = *ws.geometry;
    // The geometry fields are strings: 5 rows of 570 give the block height 2850, and 2 columns of
    // 1050 give the block width 2100.
    EXPECT_EQ(QStringList({g.rowCount, g.columnCount, g.labelHeight, g.labelWidth, g.blockHeight, g.blockWidth, g.freeHeight,
                           g.freeWidth, g.topMargin, g.leftMargin, g.horizontalGap, g.verticalGap}),
              QStringList({"5", "2", "570", "1050", "2850", "2100", "120", "0", "6", "0", "0", "0"}));
    // Ten labels is the 5 rows times 2 columns above.
    EXPECT_EQ(ws.layoutPane->labelCount(), "10");
    EXPECT_EQ(ws.layoutPane->sheetReference(), "01278");
    // Start palette on the panes and the grips.
    EXPECT_EQ(backColour(ws.toolPane), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(ws.cataloguePane->sheetList->topLevelItemCount(), 35);
}

TEST_F(MainWindowStart, ButonTableAfterEachProjectCommand)
{
    ensureDocumentsFolders(messages);
    MainWindow w;
    w.startUp();
    auto *a = w.actions();
    // Collects the enabled state of each command in kStateColumns order, so each check below
    // compares the whole row at once.
    auto states = [&] {
        QList<bool> s;
        for (int id : kStateColumns)
            s << a->isEnabled(id);
        return s;
    };
    // The calls run in sequence on one window, so each row also shows what a command leaves
    // unchanged from the one before.
    w.applyStatesAfterNew();
    EXPECT_EQ(states(), (QList<bool>{true, true, true, false, false, true, true}));
    // After Open the third column goes off and the fourth and fifth come on.
    w.applyStatesAfterOpen();
    EXPECT_EQ(states(), (QList<bool>{true, true, false, true, true, true, true}));
    w.applyStatesAfterSave(); // Save As keeps what it had (on after applyStatesAfterOpen)
    EXPECT_EQ(states(), (QList<bool>{true, true, false, true, true, true, true}));
    w.applyStatesAfterSaveAs();
    EXPECT_EQ(states(), (QList<bool>{true, true, false, false, true, true, true}));
    w.applyStatesAfterSave(); // ... and off after applyStatesAfterSaveAs
    EXPECT_EQ(states(), (QList<bool>{true, true, false, false, true, true, true}));
}

TEST_F(MainWindowStart, KeyBindingsAndTheHelpTabStartNoCommand)
{
    ensureDocumentsFolders(messages);
    MainWindow w;
    w.startUp();
    int newRuns = 0;
    // Counts runs of New, so each input below can be checked for starting it.
    w.handlers().newProject = [&] { ++newRuns; };
    w.show();
    // Ctrl with each letter; the count must still be 0 after all of them.
    for (char key : {'N', 'O', 'S', 'X', 'C', 'V'})
        QTest::keyClick(&w, Qt::Key(key), Qt::ControlModifier);
    EXPECT_EQ(newRuns, 0);

    BackstageView *view = w.backstage();
    view->open();
    // Backstage buttons are found by object name, tabs as BackstageTab plus caption and commands
    // as BackstageCommand plus id.
    auto *helpTab = view->findChild<QAbstractButton *>("BackstageTabHelp");
    ASSERT_NE(helpTab, nullptr);
    helpTab->click();
    EXPECT_EQ(newRuns, 0);
    // A tab only switches the page shown, here to the help page the window keeps.
    EXPECT_EQ(view->currentPage(), w.pageBackstageHelp());

    // The backstage command New does run New.
    auto *newCommand = view->findChild<QAbstractButton *>("BackstageCommand1001");
    ASSERT_NE(newCommand, nullptr);
    newCommand->click();
    EXPECT_EQ(newRuns, 1);
    // Running a command also closes the backstage.
    EXPECT_FALSE(view->isVisible());
}

TEST_F(MainWindowStart, BuildingTheBackstageAgainReusesItsPages)
{
    ensureDocumentsFolders(messages);
    MainWindow w;
    w.startUp();
    QWidget *info = w.pageBackstageInfo();
    QWidget *help = w.pageBackstageHelp();
    // Building again must keep the existing page widgets rather than add new ones, so the pointers
    // match and only one page of that name exists.
    w.CreateBackstageView();
    EXPECT_EQ(w.pageBackstageInfo(), info);
    EXPECT_EQ(w.pageBackstageHelp(), help);
    EXPECT_EQ(w.findChildren<QWidget *>("pageBackstageInfo").size(), 1);
    // A theme other than 12 gives the backstage the theme 6.
    w.setVisualTheme(3);
    w.UpdateBackstageTheme();
    EXPECT_EQ(w.backstage()->theme(), 6);
}

TEST_F(MainWindowStart, MissingStyleFilesAreSkipped)
{
    ensureDocumentsFolders(messages);
    messages.clear();
    MainWindow w;
    w.startUp();
    const QString sheet = w.styleSheet();
    // A path that cannot be read leaves the theme number, the style sheet and the log as they
    // were.
    w.ApplyCommandBarsTheme(12, QStringLiteral(":/styles/no-such-style.qss"));
    EXPECT_EQ(w.visualTheme(), 12);
    EXPECT_EQ(w.styleSheet(), sheet);
    EXPECT_TRUE(messages.entries.isEmpty());
}
