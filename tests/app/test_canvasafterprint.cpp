// A print ends with the canvas in its design look, whatever the user had set before: the start
// palette and the dot grid, in the running main window and as the user sees them.
#include "app/commanddispatcher.h"
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/designcanvas.h"
#include "design/toolpane.h"
#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/gripcontrol.h"
#include "platform/olecolor.h"
#include "printing/printjob.h"
#include "printing/printwindow.h"
#include "project/datapane.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "support/temphome.h"
#include "themes/colourpalette.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <cstdint>

namespace {
// The canvas as it is on screen: the colours of its dot grid's points and of the ground
// between them (three pixels right and down of each point, half-way to the next).
struct ShownSurface {
    QSet<QRgb> dots, ground;
};

ShownSurface shownSurface(DesignCanvas &canvas)
{
    QApplication::processEvents();
    const QImage image = canvas.grab().toImage();
    const QPoint border(canvas.BorderStyle() == 1 ? 1 : 0, canvas.BorderStyle() == 1 ? 1 : 0);
    // Away from the rounded corners and from the objects' own widgets (a new design has none).
    const QRect inside = image.rect().adjusted(20, 20, -20, -20);
    ShownSurface shown;
    for (const QPoint &p : canvas.drawnPoints())
        if (inside.contains(p + border))
            shown.dots.insert(image.pixel(p + border) & 0xFFFFFF);
    for (int y = inside.top(); y < inside.bottom(); y += 7)
        for (int x = inside.left(); x < inside.right(); x += 7) {
            const QPoint p(x, y);
            if (!canvas.drawnPoints().contains(p - border))
                shown.ground.insert(image.pixel(p) & 0xFFFFFF);
        }
    return shown;
}

QRgb rgbOf(std::uint32_t ole)
{
    return oleToColor(ole).rgb() & 0xFFFFFF;
}
} // namespace

using CanvasAfterPrint = TempHomeTest;

TEST_F(CanvasAfterPrint, APrintBringsBackTheStartPaletteAndTheDotGrid)
{
    ensureDocumentsFolders(messages);
    QuietLauncher launcher;
    ScopedScriptedFileDialogs dialogs;
    MainWindow w;
    w.startUp();
    w.resize(1400, 900);
    w.show();
    Workspace &ws = w.workspace();

    // A project with 70 records (a sheet holds 65) and a sheet from the catalogue: ready to print.
    dialogs.answers << documentsRoot() + "/project/colours.bar";
    w.dispatch(CommandIds::New);
    ASSERT_TRUE(w.designSurfaceEnabled());
    w.dispatch(CommandIds::Save);
    const QString ods = dataDocumentPath("colours");
    ASSERT_TRUE(QFile::remove(ods));
    std::vector<QStringList> rows{{"Barcode(1)", "Text(1)"}};
    for (int r = 1; r <= 70; ++r)
        rows.push_back({QStringLiteral("C-%1").arg(r), QStringLiteral("Shop")});
    ASSERT_EQ(writeOds(ods, {OdsSheet{"Sheet1", rows}, OdsSheet{"Sheet2", {}}, OdsSheet{"Sheet3", {}}}), OdsWriteStatus::Written);
    ASSERT_TRUE(ws.projectPane->loadSheet(0));
    ws.cataloguePane->catalogueRowChosen("01283");

    // The user picks another palette and switches the grid off. Each palette but the start one
    // gives the canvas and the grips other colours, so the print has something to undo.
    const ColourPalette &start = mainWindowPalette(1);
    for (int other = 2; other <= 5; ++other) {
        SCOPED_TRACE(other);
        const ColourPalette &before = mainWindowPalette(other);
        ASSERT_NE(before.canvasColour, start.canvasColour);
        ASSERT_NE(before.gripColour, start.gripColour);
        w.dispatch(CommandIds::FirstPalette + other - 1);
        if (ws.canvas->Grid())
            w.dispatch(CommandIds::Grid);
        ASSERT_FALSE(ws.canvas->Grid());
        const ShownSurface set = shownSurface(*ws.canvas);
        ASSERT_EQ(set.ground, QSet<QRgb>{rgbOf(before.canvasColour)});
        ASSERT_TRUE(set.dots.isEmpty());
        ASSERT_EQ(ws.grips->gripColour(), before.gripColour);

        messages.clear();
        w.dispatch(CommandIds::Printer);
        ASSERT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
        ASSERT_NE(w.printJob()->printWindow(), nullptr);

        // The canvas shows the start palette's ground with white dots on it, and the panes and
        // grips have the start palette too.
        EXPECT_TRUE(ws.canvas->Grid());
        EXPECT_GT(ws.canvas->drawnPoints().size(), 100);
        const ShownSurface after = shownSurface(*ws.canvas);
        EXPECT_EQ(after.ground, QSet<QRgb>{rgbOf(start.canvasColour)});
        EXPECT_EQ(after.dots, QSet<QRgb>{0xFFFFFF});
        EXPECT_EQ(ws.canvas->BackColor(), start.canvasColour);
        EXPECT_EQ(ws.grips->gripColour(), start.gripColour);
        EXPECT_EQ(backColour(ws.toolPane), oleToColor(start.paneColour));
        w.printJob()->printWindow()->close();
        QApplication::processEvents();
    }
}
