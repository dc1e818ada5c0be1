// The catalogue and the layout pane inside the real main window, driven by the mouse and
// the keyboard as a user drives them: a sheet picked in "Properties" gives the canvas its
// label size and scales the design, "01278" brings both back, and the layout pane's
// edits resize and recentre the canvas as they are typed into.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "app/form1.h"
#include "app/workspace.h"
#include "catalogue/form6.h"
#include "design/form3.h"
#include "design/mainlabel.h"
#include "design/stretch.h"
#include "layout/designzoom.h"
#include "layout/form2.h"
#include "layout/sheetgeometry.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "support/temphome.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr float kTwipsPerPixel = 15.0f;

void shot(QWidget &w, const char *name)
{
    const QByteArray dir = qgetenv("LINTAVO_SHOTS");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// The main window after start-up and New, the layout pane in front.
class MainWindowCatalogue : public TempHomeTest
{
protected:
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<Form1> window;
    Workspace *ws = nullptr;
    Form6 *props = nullptr;
    Form2 *layout = nullptr;
    Stretch *canvas = nullptr;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        window = std::make_unique<Form1>();
        window->startUp();
        window->resize(1400, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ws = &window->workspace();
        props = ws->cataloguePane;
        layout = ws->layoutPane;
        canvas = ws->canvas;
        ASSERT_TRUE(props && layout && canvas);
        dialogs.answers << documentsRoot() + "/project/shop.bar";
        window->dispatch(1001);
        ASSERT_TRUE(window->designSurfaceEnabled());
        window->dockPane(3)->raise();
        QApplication::processEvents();
        messages.clear();
    }

    QTreeWidgetItem *row(const QString &reference) const
    {
        const auto items = props->List1->findItems(reference, Qt::MatchExactly, 0);
        return items.size() == 1 ? items.first() : nullptr;
    }
    QPoint rowCentre(const QString &reference) const
    {
        QTreeWidgetItem *item = row(reference);
        if (!item)
            return {};
        props->List1->scrollToItem(item);
        return props->List1->visualItemRect(item).center();
    }
    // What a mouse click on a row brings.
    void clickRow(const QString &reference)
    {
        const QPoint at = rowCentre(reference);
        ASSERT_FALSE(at.isNull()) << reference.toStdString();
        QTest::mouseClick(props->List1->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // What a double click on a row brings, in the order the window system delivers it:
    // press and release (the first click, handled before the second arrives), then the
    // double-click event in place of the second press, and its release.
    void doubleClickRow(const QString &reference)
    {
        const QPoint at = rowCentre(reference);
        ASSERT_FALSE(at.isNull()) << reference.toStdString();
        QWidget *viewport = props->List1->viewport();
        const QPointF local(at);
        const QPointF global(viewport->mapToGlobal(at));
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QApplication::processEvents();
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QApplication::processEvents();
    }
    // The canvas's place inside "Picture1", which centres it.
    float centredTop() const
    {
        return (float(ws->canvasContainer->contentsRect().height()) * kTwipsPerPixel - canvas->Height()) / 2.0f;
    }
    float centredLeft() const
    {
        return (float(ws->canvasContainer->contentsRect().width()) * kTwipsPerPixel - canvas->Width()) / 2.0f;
    }
};

} // namespace

TEST_F(MainWindowCatalogue, DoubleClickingARowChoosesItOnce)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->optTools_Click(4); // a shape
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });

    // "01283" is the first row: after the first click it holds "01278", which the second
    // click of the same double click must not choose.
    doubleClickRow(QStringLiteral("01283"));
    EXPECT_TRUE(props->catalogueCollapsed());
    EXPECT_EQ(props->KivontaTextBox1->text(), QStringLiteral("01283"));
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("13"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(38));
    EXPECT_EQ(label.shapeObject(1)->Left, 2100.0f * canvas->ScaleFactorWidth());
    EXPECT_NEAR(canvas->ScaleFactorWidth(), 38 / 105.0, 0.01);

    // And the row "01278" that brings the default back holds "01283" once the list is
    // refilled: the double click restores and stops there.
    doubleClickRow(QStringLiteral("01278"));
    EXPECT_FALSE(props->catalogueCollapsed());
    EXPECT_EQ(props->List1->topLevelItemCount(), 35);
    EXPECT_EQ(props->KivontaTextBox1->text(), QStringLiteral("01278"));
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("5"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(105));
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Width, 1500, 0.5);
}
