#pragma once
#include "platform/printpreview.h"

#include <QWidget>
#include <functional>

class QPrintPreviewWidget;
class QPrinter;

// The print window: shows the composed pages and prints them (to a printer or a PDF).
class PrintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PrintWindow(QWidget *parent = nullptr);
    ~PrintWindow() override;

    PreviewDocument &document() { return m_document; }
    // Shows the document's pages again after it was composed.
    void refresh();
    QPrintPreviewWidget *preview() const { return m_preview; }

    // Runs when the window closes (the loading notice goes with it).
    std::function<void()> onClosed;

    // Prints through the system's print dialog.
    void printWithDialog();
    // "Save as PDF...": asks for a file (".pdf" added when missing, Yes/No before replacing
    // an existing file) and writes the pages there.
    void saveAsPdf();
    // Writes the pages to a PDF file; false when it could not be written.
    bool exportPdf(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PreviewDocument m_document;
    QPrintPreviewWidget *m_preview = nullptr;
    QPrinter *m_printer = nullptr;
};
