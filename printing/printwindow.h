#pragma once
// The print window: shows the pages of a print and sends them to a printer or a PDF file.
#include "printing/printdocument.h"

#include <QWidget>
#include <functional>

class PageView;
class QLabel;

class PrintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PrintWindow(QWidget *parent = nullptr);
    ~PrintWindow() override;

    // Shows a print's pages from the first; a document already on show is replaced.
    void setDocument(PrintDocument document);
    const PrintDocument &document() const { return m_document; }
    PageView *pageView() const { return m_view; }

    // Runs when the window closes (the loading notice goes with it).
    std::function<void()> onClosed;

    // Prints through the system's print dialog, with a progress dialog that can stop it: the
    // pages the user chose, on A4 portrait. Each time the dialog opens on every page, one
    // copy, A4 portrait; only the printer chosen last stays.
    void printWithDialog();
    // "Save as PDF...": asks for a file (".pdf" added when missing, Yes/No before replacing
    // an existing file) and writes the pages there.
    void saveAsPdf();
    // Writes the pages to a PDF file, each page drawn once. `progress` hears every page and
    // may stop the writing; without one a progress dialog with a Cancel button shows when
    // the writing takes long. False when the file could not be written or the writing was
    // stopped: then nothing is left under `path` (a file already there stays as it was).
    bool exportPdf(const QString &path, const PrintProgress &progress = {});

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PrintProgress progressDialog(const QString &text, int pages, std::unique_ptr<class QProgressDialog> &dialog);
    void showPageNumber(int page);

    PrintDocument m_document;
    QWidget *m_display = nullptr; // the page display: the buttons and the pages
    PageView *m_view = nullptr;
    QLabel *m_pageNumber = nullptr;
    QString m_printerName; // the printer chosen last
};
