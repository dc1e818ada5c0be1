// The main window as it stands on the screen: its normal size, the area between the panes,
// the panes' title bars and the status bar's lock indicators.
#include "app/mainwindow.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "platform/commandbars.h"
#include "project/datapane.h"
#include "design/designcanvas.h"
#include "platform/documentsfolders.h"
#include "platform/windowsystem.h"
#include "support/temphome.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// Each test starts with the documents folders present and an empty log, so any message comes from
// the window under test.
class MainWindowLook : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        messages.clear();
    }
    void TearDown() override
    {
        // Clears any lock key reader a test installed, whose lambda can refer to that test's local
        // state after it ends.
        setLockKeyReader({});
        TempHomeTest::TearDown();
    }
};

// Menus open as top-level popups, so the search runs over the top-level widgets and keeps those on
// screen.
QList<QMenu *> visibleMenus()
{
    QList<QMenu *> menus;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            menus << menu;
    return menus;
}

// Whether all of a widget lies in what its pane's scroll area shows.
bool showsWhole(const QWidget *widget, const QScrollArea *area)
{
    // The widget's top-left corner mapped into the viewport, with its own size. contains is true
    // only if the whole rectangle lies inside, so a part cut off at the pane's edge fails.
    const QRect placed(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return area->viewport()->rect().contains(placed);
}

QScrollArea *paneArea(const MainWindow &w, int id)
{
    // Null when the pane's widget is not a scroll area.
    return qobject_cast<QScrollArea *>(w.dockPane(id)->widget());
}

} // namespace

TEST_F(MainWindowLook, OpensMaximisedAndRestoresTo11640By8940TwipsCentred)
{
    MainWindow w;
    w.startUp();
    w.showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // showAtStart maximises the window; showNormal then gives the restored geometry checked below.
    EXPECT_TRUE(w.isMaximized());

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    w.showNormal();
    QApplication::processEvents();
    const QRect normal = w.geometry();
    EXPECT_EQ(normal.size(), QSize(776, 596)); // 11640 x 8940 twips at 15 twips a pixel
    // Allows 1 pixel either way, since halving an odd difference between the two sizes rounds.
    EXPECT_LE(std::abs(normal.center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(normal.center().y() - available.center().y()), 1);
}

TEST_F(MainWindowLook, ARightClickOnAPaneTitleBarOpensNoMenu)
{
    MainWindow w;
    w.startUp();
    w.resize(1200, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int id = 1; id <= 5; ++id) {
        QDockWidget *pane = w.dockPane(id);
        if (!pane->isVisible() || pane->visibleRegion().isEmpty())
            continue; // a pane behind another of its group shows no title bar
        // The title bar is the strip above the pane's window.
        const QPoint title(pane->width() / 2, std::max(1, pane->widget()->geometry().top() / 2));
        QContextMenuEvent event(QContextMenuEvent::Mouse, title, pane->mapToGlobal(title));
        // Sent straight to the dock widget; processing events lets any popup it opens appear
        // before the check.
        QApplication::sendEvent(pane, &event);
        QApplication::processEvents();
        const QList<QMenu *> menus = visibleMenus();
        EXPECT_TRUE(menus.isEmpty()) << pane->windowTitle().toStdString();
        // Closing every menu found keeps it from counting against the next pane.
        for (QMenu *menu : menus)
            menu->close();
    }
}

TEST_F(MainWindowLook, TheCanvasStaysCentredAndTheTabStripSpansTheAreaAsTheWindowResizes)
{
    MainWindow w;
    w.startUp();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    CanvasArea *area = w.canvasArea();
    DesignCanvas *canvas = w.workspace().canvas;
    // Three sizes, larger then smaller then in between, check that centring follows each resize.
    for (const QSize size : {QSize(1400, 900), QSize(1000, 700), QSize(1300, 760)}) {
        w.resize(size);
        QApplication::processEvents();
        const QRect inner = area->contentsRect();
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        // Picture1 takes what the ribbon, the status bar and the panes leave free.
        EXPECT_EQ(area->geometry(), w.centralWidget()->geometry()) << at;
        // Canvas positions are in twips, 15 to a pixel. An inner width of 1000 gives 15000, so
        // with the width 5952.756 the left edge sits at 4523.622.
        EXPECT_EQ(canvas->Left(), (float(inner.width()) * 15 - canvas->Width()) / 2.0f) << at;
        EXPECT_EQ(canvas->Top(), (float(inner.height()) * 15 - canvas->Height()) / 2.0f) << at;
        // The tab strip and its holder both stretch to the area's width, with the strip at the
        // area's top-left.
        EXPECT_EQ(w.tabStrip()->width(), area->width()) << at;
        EXPECT_EQ(area->tabHolder()->width(), area->width()) << at;
        EXPECT_EQ(w.tabStrip()->geometry().topLeft(), QPoint(0, 0)) << at;
    }
}

TEST_F(MainWindowLook, LockIndicatorsShowTheKeyboardAtStartAndWhenTheWindowIsActivatedAgain)
{
    LockKeyStates keyboard{true, true, false};
    // The reader returns the current value of keyboard, so the test changes what the window reads
    // by assigning to that variable.
    setLockKeyReader([&keyboard] { return std::optional<LockKeyStates>(keyboard); });
    MainWindow w;
    w.startUp();
    auto indicator = [&](int id) { return w.statusBar()->findChild<QLabel *>(QStringLiteral("StatusIndicator%1").arg(id)); };
    // Each indicator's enabled state stands for one field of LockKeyStates, in the order of the
    // three ids.
    auto shown = [&] { return LockKeyStates{indicator(59137)->isEnabled(), indicator(59138)->isEnabled(), indicator(59139)->isEnabled()}; };
    ASSERT_TRUE(indicator(59137) && indicator(59138) && indicator(59139));
    EXPECT_EQ(shown(), keyboard);

    // Changed in another program: shown once the window is active again.
    keyboard = {false, true, true};
    QEvent activate(QEvent::WindowActivate);
    // Activation alone makes the window read the keyboard again.
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(shown(), keyboard);

    // A lock key in our window reads the state again.
    keyboard = {true, true, true};
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    // A Caps Lock press sent straight to the window, with no real key change behind it.
    QApplication::sendEvent(&w, &caps);
    EXPECT_EQ(shown(), keyboard);

    // Where the state cannot be read the indicators stay off, whatever keys are pressed.
    setLockKeyReader([] { return std::optional<LockKeyStates>(); });
    QApplication::sendEvent(&w, &activate);
    // LockKeyStates{} has every lock off.
    EXPECT_EQ(shown(), LockKeyStates{});
    QApplication::sendEvent(&w, &caps);
    EXPECT_EQ(shown(), LockKeyStates{});
}

TEST_F(MainWindowLook, TheLabelColorPagesTextsStandWhereAndAsLargeAsDesigned)
{
    MainWindow w;
    w.startUp();
    QWidget *page = w.pageBackstageInfo();
    ASSERT_NE(page, nullptr);
    struct Text {
        const char *name;
        int left, top, width, height; // twips
        double points;
        bool bold;
    };
    // Places and sizes are in twips, and the check divides them by 15 with integer division. So
    // Label1 at 7800, 1920 with size 2535 by 375 must stand at 520, 128 with size 169 by 25
    // pixels.
    const Text texts[] = {
        {"Label1", 7800, 1920, 2535, 375, 9.75, true},    {"Label4", 1920, 3600, 2535, 375, 9.75, true},
        {"Label7", 1920, 6000, 2535, 375, 9.75, true},    {"Label5", 7800, 7560, 2535, 375, 9.75, true},
        {"Label9", 13680, 6000, 2535, 375, 9.75, true},   {"Label11", 13680, 3600, 2535, 375, 9.75, true},
        {"Label2", 7800, 2280, 3855, 255, 8.25, false},   {"Label3", 1920, 3960, 3855, 255, 8.25, false},
        {"Label6", 1920, 6360, 3975, 255, 8.25, false},   {"Label8", 7800, 7920, 3855, 255, 8.25, false},
        {"Label10", 13680, 6360, 3735, 255, 8.25, false}, {"Label12", 13680, 3960, 3735, 255, 8.25, false},
        {"label16", 240, 360, 3855, 495, 15.75, true},    {"Label13", 13440, 360, 3975, 495, 14.25, true},
        {"Label14", 13560, 8880, 3975, 495, 15.75, true}, {"Label15", 240, 8880, 3975, 495, 14.25, true},
    };
    for (const Text &t : texts) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(t.name));
        ASSERT_NE(label, nullptr) << t.name;
        EXPECT_EQ(label->geometry(), QRect(t.left / 15, t.top / 15, t.width / 15, t.height / 15)) << t.name;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), t.points) << t.name;
        EXPECT_EQ(label->font().bold(), t.bold) << t.name;
        // The whole text shows in its box, at its size.
        const QFontMetrics metrics(label->font());
        // The text's advance must fit the label's width and the font's ascent its height.
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << t.name;
        EXPECT_LE(metrics.ascent(), label->height()) << t.name;
    }
}

TEST_F(MainWindowLook, TheHelpPagesPiecesLieInTheirOrderAndTheButtonsSecondLineIsGrey)
{
    MainWindow w;
    w.startUp();
    QWidget *page = w.pageBackstageHelp();
    ASSERT_NE(page, nullptr);

    // Topmost first, as designed; the four buttons lie above all of them.
    QStringList topmostFirst;
    // Image1_37 down to Image1_9 stand topmost of all the pieces.
    for (int element = 37; element >= 9; --element)
        topmostFirst << QStringLiteral("Image1_%1").arg(element);
    topmostFirst << "Label6" << "Label4" << "Shape3";
    for (int element : {8, 6, 5, 4, 3, 2, 1})
        topmostFirst << QStringLiteral("Image1_%1").arg(element);
    topmostFirst << "lblVersion" << "Label3" << "Image1_7" << "Shape1" << "Shape2" << "Image1_0";
    QStringList bottomToTop;
    // Qt keeps a widget's children in stacking order, bottom first, so this list is reversed
    // before the comparison.
    for (QObject *child : page->children())
        if (child->isWidgetType())
            bottomToTop << child->objectName();
    // The four buttons come after every piece, so they lie on top; their order among themselves is
    // not fixed, hence the sort.
    ASSERT_EQ(bottomToTop.size(), topmostFirst.size() + 4);
    QStringList pieces = bottomToTop.mid(0, topmostFirst.size());
    std::reverse(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, topmostFirst);
    QStringList buttons = bottomToTop.mid(topmostFirst.size());
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"PushButton1", "btnContactUs", "btnGettingStarted", "btnHelp"}));

    struct Text {
        const char *name;
        double points;
        bool bold, italic;
    };
    for (const Text &t : {Text{"Label3", 9.75, true, false}, Text{"lblVersion", 9, false, false}, Text{"Label4", 12, true, true},
                          Text{"Label6", 11.25, true, false}}) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(t.name));
        ASSERT_NE(label, nullptr) << t.name;
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), t.points) << t.name;
        EXPECT_EQ(label->font().bold(), t.bold) << t.name;
        EXPECT_EQ(label->font().italic(), t.italic) << t.name;
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()) << t.name;
    }

    // What the button shows: its title dark, its second line grey (0x6F6F6F).
    w.resize(1400, 900);
    w.show();
    w.backstage()->open();
    w.backstage()->selectTab(QStringLiteral("Help"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const char *name : {"btnHelp", "btnGettingStarted", "btnContactUs"}) {
        auto *button = page->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QImage shot = button->grab().toImage();
        // Finds the pixel of lowest lightness between two rows, starting from white.
        auto darkest = [&](int fromY, int toY) {
            QColor dark(Qt::white);
            for (int y = fromY; y < toY; ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (const QColor c(shot.pixel(x, y)); c.lightness() < dark.lightness())
                        dark = c;
            return dark;
        };
        // The title's line, then what lies below it (the grey line and its wrap), inside the frame.
        const int split = 3 + QFontMetrics(button->font()).height() + 2;
        // The title band stops one row short of split, and the grey band three rows short of the
        // bottom, keeping clear of the frame.
        const QColor title = darkest(3, split - 1), line = darkest(split, shot.height() - 3);
        EXPECT_LT(title.lightness(), 0x40) << name;
        // Each channel of the darkest pixel below the title may differ from 0x6F by up to 0x18.
        EXPECT_NEAR(line.red(), 0x6F, 0x18) << name;
        EXPECT_NEAR(line.green(), 0x6F, 0x18) << name;
        EXPECT_NEAR(line.blue(), 0x6F, 0x18) << name;
    }
}

TEST_F(MainWindowLook, TheRibbonsLabelGroupHasASeparatorBeforeEachButtonAndTheCalcCaptionIsUpright)
{
    MainWindow w;
    w.startUp();
    RibbonGroup *group = w.ribbon()->groups().at(1);
    ASSERT_EQ(group->caption(), "&Label");
    // The row of the group, left to right: a separator line before each of its three buttons.
    QList<QWidget *> row;
    // Every widget child except labels, in child order, which the check takes as left to right.
    for (QObject *child : group->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !qobject_cast<QLabel *>(widget))
            row << widget;
    QStringList kinds;
    for (QWidget *widget : row) {
        auto *frame = qobject_cast<QFrame *>(widget);
        // A vertical line frame counts as a separator; anything that is neither that nor a tool
        // button is other, and fails the row check.
        kinds << (frame && frame->frameShape() == QFrame::VLine ? "separator" : qobject_cast<QToolButton *>(widget) ? "button" : "other");
    }
    EXPECT_EQ(kinds, (QStringList{"separator", "button", "separator", "button", "separator", "button"}));

    // The caption belongs to the project pane, not the ribbon, though this test checks it too.
    QLabel *caption = w.workspace().projectPane->sheetSelectorCaption;
    EXPECT_EQ(caption->text(), "Selection Sheets OpenOffice");
    EXPECT_TRUE(caption->font().bold());
    EXPECT_FALSE(caption->font().italic());
}

TEST_F(MainWindowLook, MaximisedOnCommonScreensThePropertiesPaneShowsEverythingWholeBesideTheLabel)
{
    // The window as the start-up shows it on each screen, whose free area lies below a bar of
    // up to 30 pixels: without a window manager it takes that area whole, as maximised.
    for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768)}) {
        const std::string at = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        MainWindow w;
        w.startUp();
        // The free area: the whole screen less 30 pixels of height, placed at 0, 0.
        const QRect maximised(QPoint(0, 0), screen - QSize(0, 30));
        w.showAtStart(maximised, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << at;
        QApplication::processEvents();
        // The window must take exactly that size, or the checks below would not describe a
        // maximised window.
        ASSERT_EQ(w.size(), maximised.size()) << at;
        Workspace &ws = w.workspace();

        // The canvas area shows the whole label at 100 %.
        const QRect canvasRoom = w.canvasArea()->contentsRect();
        EXPECT_GE(canvasRoom.width(), ws.canvas->width()) << at;
        // The tab holder's height is taken off because it shares the area's contents with the
        // canvas.
        EXPECT_GE(canvasRoom.height() - w.canvasArea()->tabHolder()->height(), ws.canvas->height()) << at;

        // The pane does not scroll: its search row and list show whole, the list's columns too.
        ASSERT_TRUE(w.dockPane(5)->isVisible() && !w.dockPane(5)->visibleRegion().isEmpty()) << at;
        QScrollArea *area = paneArea(w, 5);
        // A scroll bar maximum of 0 means the pane does not scroll that way.
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << at;
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << at;
        CataloguePane *catalogue = ws.cataloguePane;
        PropertyGrid *grid = ws.propertyPanel->grid();
        for (QWidget *part : std::initializer_list<QWidget *>{catalogue->searchCaption, catalogue->searchBox,
                                                               catalogue->dataSheetButton, catalogue->sheetList, grid})
            EXPECT_TRUE(showsWhole(part, area)) << at << " " << part->objectName().toStdString();
        // The search caption's text must fit inside its contents without clipping.
        EXPECT_GE(catalogue->searchCaption->contentsRect().width(),
                  QFontMetrics(catalogue->searchCaption->font()).horizontalAdvance(catalogue->searchCaption->text()))
            << at;
        // A header no longer than the list's viewport means every column shows.
        EXPECT_LE(catalogue->sheetList->header()->length(), catalogue->sheetList->viewport()->width()) << at;

        // Each new object's rows, the longest panel included, show every title and value
        // whole without scrolling the grid.
        w.setDesignSurfaceEnabled(true);
        PropertyPanel *panel = ws.propertyPanel;
        // Each tool number paired with the panel that shows its properties.
        const std::pair<int, void (PropertyPanel::*)()> tools[] = {
            {1, &PropertyPanel::showTextPanel}, {2, &PropertyPanel::showBarcodePanel}, {3, &PropertyPanel::showImagePanel},
            {4, &PropertyPanel::showShapePanel}, {5, &PropertyPanel::showLinePanel},
        };
        for (const auto &[tool, show] : tools) {
            // After the tool and its panel run, the grid must hold one category with that object's
            // rows.
            ws.toolPane->runTool(tool);
            (panel->*show)();
            QApplication::processEvents();
            ASSERT_EQ(grid->topLevelItemCount(), 1) << at << " tool " << tool;
            const QTreeWidgetItem *category = grid->topLevelItem(0);
            ASSERT_GT(category->childCount(), 0) << at << " tool " << tool;
            for (int r = 0; r < category->childCount(); ++r) {
                for (int column : {0, 1}) {
                    const QModelIndex cell = grid->indexFromItem(category->child(r), column);
                    const QRect shown = grid->visualRect(cell);
                    const std::string what = at + " tool " + std::to_string(tool) + " " + category->child(r)->text(column).toStdString();
                    // Each cell, title then value, must be at least as wide as its size hint and
                    // lie inside the grid's viewport, so nothing is cut off or needs scrolling.
                    EXPECT_GE(shown.width(), grid->sizeHintForIndex(cell).width()) << what;
                    EXPECT_TRUE(grid->viewport()->rect().contains(shown)) << what;
                }
            }
        }
    }
}

TEST_F(MainWindowLook, OnAScreenTooNarrowForAllThePanesTheLabelKeepsItsRoomAndThePropertiesPaneScrolls)
{
    MainWindow w;
    w.startUp();
    // With no arguments, showAtStart uses the test platform's own screen.
    w.showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    // The test platform's screen is far narrower than the panes and the label together.
    ASSERT_LT(w.width(), 900);
    // The canvas keeps its full width, while Tools keeps at least 125 and Properties at least 200
    // pixels.
    EXPECT_GE(w.canvasArea()->contentsRect().width(), w.workspace().canvas->width());
    EXPECT_GE(w.dockPane(1)->width(), 125);
    EXPECT_GE(w.dockPane(5)->width(), 200);
    QScrollArea *area = paneArea(w, 5);
    // The properties pane takes the overflow as horizontal scrolling.
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    // Scrolled to its end, the pane shows its grid's right edge.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    PropertyGrid *grid = w.workspace().propertyPanel->grid();
    // Once scrolled to the end, the grid's right edge, mapped into the viewport, lies within the
    // viewport's width.
    EXPECT_LE(grid->mapTo(area->viewport(), QPoint(grid->width(), 0)).x(), area->viewport()->width());
}
