// The main window as it stands on the screen: its normal size, the area between the panes,
// the panes' title bars and the status bar's lock indicators.
#include "app/mainwindow.h"
#include "design/designcanvas.h"
#include "platform/documentsfolders.h"
#include "platform/windowsystem.h"
#include "support/temphome.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

namespace {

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
        setLockKeyReader({});
        TempHomeTest::TearDown();
    }
};

QList<QMenu *> visibleMenus()
{
    QList<QMenu *> menus;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            menus << menu;
    return menus;
}

} // namespace

TEST_F(MainWindowLook, OpensMaximisedAndRestoresTo11640By8940TwipsCentred)
{
    MainWindow w;
    w.startUp();
    w.showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.isMaximized());

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    w.showNormal();
    QApplication::processEvents();
    const QRect normal = w.geometry();
    EXPECT_EQ(normal.size(), QSize(776, 596)); // 11640 x 8940 twips at 15 twips a pixel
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
        QApplication::sendEvent(pane, &event);
        QApplication::processEvents();
        const QList<QMenu *> menus = visibleMenus();
        EXPECT_TRUE(menus.isEmpty()) << pane->windowTitle().toStdString();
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
    for (const QSize size : {QSize(1400, 900), QSize(1000, 700), QSize(1300, 760)}) {
        w.resize(size);
        QApplication::processEvents();
        const QRect inner = area->contentsRect();
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        // Picture1 takes what the ribbon, the status bar and the panes leave free.
        EXPECT_EQ(area->geometry(), w.centralWidget()->geometry()) << at;
        EXPECT_EQ(canvas->Left(), (float(inner.width()) * 15 - canvas->Width()) / 2.0f) << at;
        EXPECT_EQ(canvas->Top(), (float(inner.height()) * 15 - canvas->Height()) / 2.0f) << at;
        EXPECT_EQ(w.tabStrip()->width(), area->width()) << at;
        EXPECT_EQ(area->tabHolder()->width(), area->width()) << at;
        EXPECT_EQ(w.tabStrip()->geometry().topLeft(), QPoint(0, 0)) << at;
    }
}

TEST_F(MainWindowLook, LockIndicatorsShowTheKeyboardAtStartAndWhenTheWindowIsActivatedAgain)
{
    LockKeyStates keyboard{true, true, false};
    setLockKeyReader([&keyboard] { return std::optional<LockKeyStates>(keyboard); });
    MainWindow w;
    w.startUp();
    auto indicator = [&](int id) { return w.statusBar()->findChild<QLabel *>(QStringLiteral("StatusIndicator%1").arg(id)); };
    auto shown = [&] { return LockKeyStates{indicator(59137)->isEnabled(), indicator(59138)->isEnabled(), indicator(59139)->isEnabled()}; };
    ASSERT_TRUE(indicator(59137) && indicator(59138) && indicator(59139));
    EXPECT_EQ(shown(), keyboard);

    // Changed in another program: shown once the window is active again.
    keyboard = {false, true, true};
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(shown(), keyboard);

    // A lock key in our window reads the state again.
    keyboard = {true, true, true};
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(&w, &caps);
    EXPECT_EQ(shown(), keyboard);

    // Where the state cannot be read the indicators stay off, whatever keys are pressed.
    setLockKeyReader([] { return std::optional<LockKeyStates>(); });
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(shown(), LockKeyStates{});
    QApplication::sendEvent(&w, &caps);
    EXPECT_EQ(shown(), LockKeyStates{});
}
