#include "printing/printjob.h"

#include "design/designcanvas.h"
#include "design/labelrenderer.h"
#include "design/mainlabel.h"
#include "layout/sheetgeometry.h"
#include "platform/gripcontrol.h"
#include "printing/loadingnotice.h"
#include "printing/printdocument.h"
#include "printing/printwindow.h"
#include "storage/datagrid.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <memory>

namespace {
double num(const QString &text)
{
    return SheetGeometry::number(text).value_or(0.0);
}
} // namespace

PrintLayout printLayoutFrom(const SheetGeometry &g)
{
    PrintLayout l;
    l.rowCount = printedCount(g.rowCount);
    l.columnCount = printedCount(g.columnCount);
    l.labelHeight = num(g.labelHeight);
    l.labelWidth = num(g.labelWidth);
    // The block the labels print as, rows and columns as they are counted: the geometry's
    // own block figures follow a label size typed, not the rows or columns typed after it,
    // and a frame drawn from them would enclose labels that are not there or leave some out.
    l.blockHeight = l.rowCount * l.labelHeight;
    l.blockWidth = l.columnCount * l.labelWidth;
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

PrintJob::PrintJob(QWidget *windowParent, QObject *parent) : QObject(parent), m_windowParent(windowParent) {}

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
    // The work that follows keeps the event loop away: let the window system show the notice
    // and paint it now, or a long print leaves a frozen window on the screen instead.
    const int painted = m_notice->paintCount();
    QElapsedTimer waited;
    waited.start();
    while (m_notice && m_notice->paintCount() == painted && waited.elapsed() < 1000) {
        if (QWindow *window = m_notice->windowHandle(); window && window->isExposed())
            m_notice->repaint();
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
}

void PrintJob::closeLoadingNotice()
{
    if (m_notice)
        m_notice->close();
}

void PrintJob::startPrintJob()
{
    bool windowShown = false;
    const auto noticeGoes = qScopeGuard([&] {
        if (!windowShown)
            closeLoadingNotice();
    });
    DesignCanvas *canvas = sources.canvas;
    if (!canvas || !sources.geometry || !sources.dataGrid || !sources.mainLabel)
        return;
    if (sources.grips)
        sources.grips->releaseControls();

    const PrintLayout layout = printLayoutFrom(*sources.geometry);
    // The header row is not a record: a full sheet of records is one sheet, not two.
    const std::optional<int> sheets = sheetsForRecords(sources.dataGrid->rowCount() - 1, layout.labelsPerSheet());
    if (!sheets) {
        // A layout without labels: nothing to print.
        sheetsToPrint = QStringLiteral("1");
        if (showLayoutPane)
            showLayoutPane();
        return;
    }
    sheetsToPrint = QString::number(*sheets);

    // The print keeps its own copy of the records and of the design: both may change while
    // its pages are being looked at.
    auto grid = std::make_shared<const DataGrid>(*sources.dataGrid);
    PrintRecords records{grid->rowCount(), [grid](int row, int column) { return grid->cell(row, column); }};
    PrintDocument document(layout, *sheets, LabelSnapshot(*sources.mainLabel, QSizeF(canvas->Width(), canvas->Height())),
                           std::move(records));

    const bool opening = !m_window;
    if (opening) {
        m_window = new PrintWindow(m_windowParent);
        m_window->onClosed = [this] {
            closeLoadingNotice();
            // The next print opens a new window.
            if (m_window)
                m_window->deleteLater();
        };
    }
    m_window->setDocument(std::move(document));
    if (opening) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_window->setGeometry(screen->availableGeometry());
        m_window->showMaximized();
    } else {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    windowShown = true;

    resetCanvasAfterPrint(*canvas);
    if (applyStartPalette)
        applyStartPalette();
    canvas->setGrid(true);
}
