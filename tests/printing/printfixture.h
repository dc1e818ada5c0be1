#pragma once
// A print job over a plain window: the default sheet (5 rows x 2 columns of 105 x 57 mm
// labels), a design canvas of that label, a data grid of records "CODE-n" / "Record n".
#include "design/designcanvas.h"
#include "design/mainlabel.h"
#include "layout/sheetgeometry.h"
#include "platform/gripcontrol.h"
#include "printing/printjob.h"
#include "storage/datagrid.h"

#include <QWidget>

struct PrintFixture {
    QWidget window;
    MainLabel label;
    DesignCanvas *canvas = nullptr;
    SheetGeometry geometry;
    DataGrid grid;
    GripControl grips;
    PrintJob job{&window};
    int paletteRuns = 0;
    int layoutShown = 0;

    PrintFixture()
    {
        canvas = new DesignCanvas(&window);
        canvas->setMainLabel(&label);
        canvas->setSize(5952.756f, 3231.496f); // 105 x 57 mm
        geometry.rowCount = "5";
        geometry.columnCount = "2";
        geometry.labelHeight = "570";
        geometry.labelWidth = "1050";
        geometry.blockHeight = "2850";
        geometry.blockWidth = "2100";
        geometry.topMargin = "6";
        geometry.leftMargin = "0";
        job.sources.mainLabel = &label;
        job.sources.canvas = canvas;
        job.sources.geometry = &geometry;
        job.sources.dataGrid = &grid;
        job.sources.grips = &grips;
        job.applyStartPalette = [this] { ++paletteRuns; };
        job.showLayoutPane = [this] { ++layoutShown; };
    }
    // A Code 128 barcode bound to the records' first column, 45 mm wide near the label's corner.
    bool designBarcode()
    {
        if (!label.createBarcode(1))
            return false;
        label.updateBarcode(1, [](BarcodeObject &b) {
            b.barSymbology = 6; // Code 128
            b.Left = 300; b.Top = 300; b.Width = 4500; b.Height = 1800;
            b.barNarrowWidth = 15; b.barHeight = 500;
        });
        return true;
    }
    void records(int n)
    {
        grid.resize(n + 1, 3);
        grid.setCell(0, 1, "Barcode(1)");
        grid.setCell(0, 2, "Text(1)");
        for (int r = 1; r <= n; ++r) {
            grid.setCell(r, 0, QString::number(r));
            grid.setCell(r, 1, QStringLiteral("CODE-%1").arg(r));
            grid.setCell(r, 2, QStringLiteral("Record %1").arg(r));
        }
    }
};
