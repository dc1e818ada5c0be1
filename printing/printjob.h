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

    PrintSources sources;
    ~PrintJob() override;

    // Number of sheets of the last request, as text ("0" until the first).
    QString sheetsToPrint = QStringLiteral("0");

    // The main window's start palette and the way to bring the layout pane to the front.
    std::function<void()> applyStartPalette;
    std::function<void()> showLayoutPane;

    void showLoadingNotice();
    void closeLoadingNotice();
    // Starts printing once the print checks passed.
    void startPrintJob();

    PrintWindow *printWindow() const;
    LoadingNotice *loadingNotice() const;

private:
    void compose(PrintWindow &window, int sheets);

    QWidget *m_windowParent;
    QPointer<PrintWindow> m_window;
    QPointer<LoadingNotice> m_notice;
};
