#include "printing/printjob.h"

#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/gripcontrol.h"
#include "platform/printpreview.h"
#include "printing/printwindow.h"
#include "printing/loadingnotice.h"
#include "storage/datagrid.h"

#include <QGuiApplication>
#include <QPicture>
#include <QScreen>

namespace {
double num(const QString &text)
{
    return SheetGeometry::number(text).value_or(0.0);
}
} // namespace

PrintLayout printLayoutFrom(const SheetGeometry &g)
{
    PrintLayout l;
    const double rows = num(g.rowCount);
    const double cols = num(g.columnCount);
    l.rowCount = rows > 0 && rows < 100000 ? int(rows) : 0;
    l.columnCount = cols > 0 && cols < 100000 ? int(cols) : 0;
    l.labelHeight = num(g.labelHeight);
    l.labelWidth = num(g.labelWidth);
    l.blockHeight = num(g.blockHeight);
    l.blockWidth = num(g.blockWidth);
    l.topMargin = num(g.topMargin);
    l.leftMargin = num(g.leftMargin);
    l.horizontalGap = num(g.horizontalGap);
    l.verticalGap = num(g.verticalGap);
    return l;
}

void resetCanvasAfterPrint(DesignCanvas &canvas)
{
    canvas.setPicture(QImage());
    canvas.setBackColor(0xE0E0E0);
    canvas.Radio1(20);
    canvas.setPicture(QImage());
}

PrintJob::PrintJob(QWidget *windowParent, QObject *parent) : QObject(parent), m_windowParent(windowParent)
{
}

PrintJob::~PrintJob()
{
    delete m_window;
    delete m_notice;
}

PrintWindow *PrintJob::printWindow() const
{
    return m_window;
}

LoadingNotice *PrintJob::loadingNotice() const
{
    return m_notice;
}

void PrintJob::showLoadingNotice()
{
    if (!m_notice)
        m_notice = new LoadingNotice(m_windowParent);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_notice->setGeometry(screen->availableGeometry());
    m_notice->showMaximized();
}

void PrintJob::closeLoadingNotice()
{
    if (m_notice)
        m_notice->close();
}

void PrintJob::startPrintJob()
{
    DesignCanvas *canvas = sources.canvas;
    if (!canvas || !sources.geometry || !sources.dataGrid || !sources.mainLabel) {
        closeLoadingNotice();
        return;
    }
    // Each label is captured on a white ground, without grips.
    canvas->setBackColor(0xFFFFFF);
    canvas->setPicture(QImage());
    if (sources.grips)
        sources.grips->releaseControls();

    const int dataRows = sources.dataGrid->rowCount();
    const PrintLayout layout = printLayoutFrom(*sources.geometry);
    // The labels that one page really holds: the composition lays whole rows and columns, so a
    // fractional count in the layout must not make the sheets hold more records than they print.
    const double labelsPerSheet = double(layout.rowCount) * double(layout.columnCount);
    // The header row is not a record: a full sheet of records is one sheet, not two.
    const std::optional<int> sheets = sheetsForRecords(dataRows - 1, labelsPerSheet);
    if (!sheets || layout.rowCount == 0 || layout.columnCount == 0) {
        sheetsToPrint = QStringLiteral("1");
        if (showLayoutPane)
            showLayoutPane();
        closeLoadingNotice();
        return;
    }
    sheetsToPrint = QString::number(*sheets);

    if (!m_window) {
        m_window = new PrintWindow(m_windowParent);
        m_window->onClosed = [this] {
            closeLoadingNotice();
            // The next print composes a new document.
            if (m_window)
                m_window->deleteLater();
        };
        compose(*m_window, *sheets);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_window->setGeometry(screen->availableGeometry());
        m_window->showMaximized();
        m_window->refresh();
    } else {
        // A print window still open keeps the document it shows.
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }

    resetCanvasAfterPrint(*canvas);
    if (applyStartPalette)
        applyStartPalette();
    canvas->setGrid(true);
}

void PrintJob::compose(PrintWindow &window, int sheets)
{
    MainLabel &label = *sources.mainLabel;
    DesignCanvas &canvas = *sources.canvas;
    const DataGrid &grid = *sources.dataGrid;

    // Printing fills the design with each record in turn; the design's own texts come back
    // afterwards, so that printing never changes what a later save stores.
    std::map<ObjectIndex, QString> captions;
    std::map<ObjectIndex, QString> messages;
    for (const auto &[index, object] : label.textObjects)
        captions[index] = object.Caption;
    for (const auto &[index, object] : label.barcodeObjects)
        messages[index] = object.barMessage;

    PrintRecords records;
    records.rowCount = grid.rowCount();
    records.cell = [&grid](int row, int column) { return grid.cell(row, column); };
    composePrintDocument(window.document(), printLayoutFrom(*sources.geometry), sheets, label, records,
                         [&canvas](QList<LabelLayer> &layers) {
                             layers = canvas.renderToLayers();
                             return QRectF(layers.first().vectors.boundingRect());
                         });

    for (const auto &[index, caption] : captions)
        if (index != 0)
            label.updateText(index, [&](TextObject &t) { t.Caption = caption; });
    for (const auto &[index, message] : messages)
        if (index != 0)
            label.updateBarcode(index, [&](BarcodeObject &b) { b.barMessage = message; });
}
