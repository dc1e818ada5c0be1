// Every palette, chosen on the Label Color page or applied by the main window, must reach the
// property panel and the data grid as the user sees them, not only their palette objects.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/olecolor.h"
#include "platform/propertygrid.h"
#include "project/datapane.h"
#include "support/temphome.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

namespace {
// What the user sees in an empty corner of a view.
QColor shownColour(QAbstractScrollArea *view)
{
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    return image.pixelColor(image.width() - 4, image.height() - 4);
}

QColor gridLineColour(QTableView *grid)
{
    QStyleOptionViewItem option;
    option.initFrom(grid);
    return QColor::fromRgba(QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid)));
}

struct PaneColours {
    int button;
    std::uint32_t pane, accent; // BBGGRR
};
} // namespace

using PalettePanes = TempHomeTest;

TEST_F(PalettePanes, EveryLabelColorButtonRecoloursPropertyPanelAndDataGrid)
{
    MainWindow w;
    w.startUp();
    w.resize(1400, 900);
    w.show();
    QWidget *page = w.pageBackstageInfo();
    ASSERT_NE(page, nullptr);
    PropertyGrid *properties = w.workspace().propertyPanel->grid();
    auto *grid = w.workspace().projectPane->findChild<QTableView *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);

    // Start palette first, then each button in an order where every colour differs from the last.
    EXPECT_EQ(shownColour(properties), oleToColor(0xC0FFC0));
    EXPECT_EQ(shownColour(grid), oleToColor(0x80FF80));
    const PaneColours cases[] = {
        {2, 0xC0FFFF, 0x80FFFF}, {3, 0xFFC0FF, 0xFF80FF}, {5, 0xFFC0C0, 0xFF8080},
        {6, 0xC0C0FF, 0x8080FF}, {4, 0xFFFFFF, 0x80000004}, {1, 0xC0FFC0, 0x80FF80},
    };
    for (const PaneColours &c : cases) {
        auto *button = page->findChild<QPushButton *>(QStringLiteral("PushButton%1").arg(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        EXPECT_EQ(shownColour(properties), oleToColor(c.pane)) << "button " << c.button;
        EXPECT_EQ(shownColour(grid), oleToColor(c.accent)) << "button " << c.button;
        EXPECT_EQ(gridLineColour(grid), oleToColor(c.accent)) << "button " << c.button;
    }
}

TEST_F(PalettePanes, MainWindowPalettesReachThePanelAndGridAfterTheStartPalette)
{
    MainWindow w;
    w.startUp();
    w.resize(1400, 900);
    w.show();
    PropertyGrid *properties = w.workspace().propertyPanel->grid();
    auto *grid = w.workspace().projectPane->findChild<QTableView *>(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    const PaneColours cases[] = {{301, 0xFFFFC0, 0xFFFF80}, {302, 0xC0E0FF, 0x80C0FF}, {300, 0xC0FFC0, 0x80FF80}};
    for (const PaneColours &c : cases) {
        w.dispatch(c.button);
        EXPECT_EQ(shownColour(properties), oleToColor(c.pane)) << "command " << c.button;
        EXPECT_EQ(shownColour(grid), oleToColor(c.accent)) << "command " << c.button;
    }
}
