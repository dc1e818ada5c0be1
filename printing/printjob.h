#pragma once
// One print request, from the checked command to the print window, and the canvas's way
// back to its design look afterwards.
#include "printing/printcomposition.h"

#include <QObject>
#include <QPointer>
#include <functional>

class Form7;
class Form9;
class SheetGeometry;
class Stretch;
class QWidget;
struct Workspace;

// The sheet geometry as numbers; a text that is not a number counts as 0.
PrintLayout printLayoutFrom(const SheetGeometry &geometry);

// The canvas after a print: empty picture, light grey, corner size 20.
void limpiar(Stretch &canvas);

class PrintJob : public QObject
{
    Q_OBJECT
public:
    PrintJob(Workspace &workspace, QWidget *windowParent, QObject *parent = nullptr);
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

    Form7 *printWindow() const;
    Form9 *loadingNotice() const;

private:
    void compose(Form7 &window, int sheets);

    Workspace &m_ws;
    QWidget *m_windowParent;
    QPointer<Form7> m_window;
    QPointer<Form9> m_notice;
};
