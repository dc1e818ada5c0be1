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

} // namespace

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
