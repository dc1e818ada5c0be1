#pragma once
// One print request, from the checked command to the print window, and the canvas's way
// back to its design look afterwards.
#include "printing/printcomposition.h"

#include <QObject>
#include <QPointer>
#include <functional>

class DataGrid;
class DesignCanvas;
class GripControl;
class LoadingNotice;
class MainLabel;
class PrintWindow;
class SheetGeometry;
class QWidget;

// What a print reads and, for the time of the print, changes. None is owned; a print
// with one of them missing does nothing.
struct PrintSources {
    MainLabel *mainLabel = nullptr;
    DesignCanvas *canvas = nullptr;
    GripControl *grips = nullptr;
    const SheetGeometry *geometry = nullptr;
    const DataGrid *dataGrid = nullptr;
};

// The sheet geometry as numbers; a text that is not a number counts as 0.
PrintLayout printLayoutFrom(const SheetGeometry &geometry);

// The canvas after a print: empty picture, light grey, corner size 20.
void resetCanvasAfterPrint(DesignCanvas &canvas);

class PrintJob : public QObject
{
    Q_OBJECT
public:
    explicit PrintJob(QWidget *windowParent, QObject *parent = nullptr);
    ~PrintJob() override;

    PrintSources sources;

    // Number of sheets of the last request, as text ("0" until the first).
    QString sheetsToPrint = QStringLiteral("0");

    // The main window's start palette and the way to bring the layout pane to the front.
    std::function<void()> applyStartPalette;
    std::function<void()> showLayoutPane;

    // Shows the loading notice and returns once it has been painted, so that it is on the
    // screen while the print is being prepared.
    void showLoadingNotice();
    void closeLoadingNotice();
    // Starts printing once the print checks passed: the pages of the records and the design
    // of now go into the print window (a window already open takes them in place of its own).
    // The loading notice goes on every road out of here, but for the one that leaves the
    // print window open: it stays behind the window and closes with it.
    void startPrintJob();

    PrintWindow *printWindow() const;
    LoadingNotice *loadingNotice() const;

private:
    QWidget *m_windowParent;
    QPointer<PrintWindow> m_window;
    QPointer<LoadingNotice> m_notice;
};
