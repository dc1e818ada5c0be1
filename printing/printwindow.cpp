#include "printing/printwindow.h"

#include "design/objectwidgets.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"
#include "platform/printdialog.h"
#include "printing/emblem.h"
#include "printing/pageselection.h"
#include "printing/pageview.h"
#include "printing/pdfpagebox.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
// The page display's place in the window, twips; resizing the window leaves it there.
constexpr int kDisplayLeft = 600, kDisplayTop = 0, kDisplayWidth = 19455, kDisplayHeight = 10095;
constexpr int kIconTwips = 480;

QRect designedDisplay()
{
    return QRect(twipsToPixels(kDisplayLeft), twipsToPixels(kDisplayTop), twipsToPixels(kDisplayWidth),
                 twipsToPixels(kDisplayHeight));
}
} // namespace

PrintWindow::PrintWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *display = new QWidget(this);
    m_display = display;
    display->setObjectName(QStringLiteral("frDisplay"));
    display->setGeometry(designedDisplay());
    auto *col = new QVBoxLayout(display);
    col->setContentsMargins(0, 4, 0, 0);
    auto *bar = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("Print..."), display);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto *pdf = new QPushButton(QStringLiteral("Save as PDF..."), display);
    pdf->setObjectName(QStringLiteral("PdfButton"));
    auto *previous = new QPushButton(QStringLiteral("<"), display);
    previous->setObjectName(QStringLiteral("PreviousPageButton"));
    previous->setAccessibleName(QStringLiteral("Previous page"));
    auto *next = new QPushButton(QStringLiteral(">"), display);
    next->setObjectName(QStringLiteral("NextPageButton"));
    next->setAccessibleName(QStringLiteral("Next page"));
    m_pageNumber = new QLabel(display);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    auto *fit = new QPushButton(QStringLiteral("Page width"), display);
    fit->setObjectName(QStringLiteral("FitButton"));
    fit->setCheckable(true);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), display);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    for (QWidget *w : {static_cast<QWidget *>(print), static_cast<QWidget *>(pdf), static_cast<QWidget *>(previous),
                       static_cast<QWidget *>(m_pageNumber), static_cast<QWidget *>(next), static_cast<QWidget *>(fit)})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(closeButton);
    col->addLayout(bar);
    m_view = new PageView(display);
    col->addWidget(m_view, 1);

    // Our emblem, small, down the left and right edges and along part of the bottom edge.
    const QPixmap icon = emblemIcon(twipsToPixels(kIconTwips));
    const int side = icon.width();
    auto placeIcon = [&](int x, int y) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1"));
        image->setPixmap(icon);
        image->setGeometry(x, y, side, side);
    };
    const int down = twipsToPixels(kDisplayHeight) / side; // icons down one edge
    for (int i = 0; i < 20; ++i) {
        const int y = (i % down) * side;
        placeIcon(twipsToPixels(kDisplayLeft) - side - 4 - (i / down) * side, y);
    }
    for (int i = 0; i < 20; ++i)
        placeIcon(twipsToPixels(kDisplayLeft + kDisplayWidth) + 4 + (i / down) * side, (i % down) * side);
    for (int i = 0; i < 10; ++i)
        placeIcon(twipsToPixels(kDisplayLeft) + i * side, twipsToPixels(kDisplayHeight) + 4);

    connect(print, &QPushButton::clicked, this, &PrintWindow::printWithDialog);
    connect(pdf, &QPushButton::clicked, this, &PrintWindow::saveAsPdf);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(previous, &QPushButton::clicked, this, [this] { m_view->showPage(m_view->currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { m_view->showPage(m_view->currentPage() + 1); });
    connect(fit, &QPushButton::toggled, this,
            [this](bool width) { m_view->setFit(width ? PageView::Fit::PageWidth : PageView::Fit::WholePage); });
    connect(m_view, &PageView::currentPageChanged, this, &PrintWindow::showPageNumber);
    showPageNumber(0);
}

PrintWindow::~PrintWindow() = default;

void PrintWindow::setDocument(PrintDocument document)
{
    m_document = std::move(document);
    m_view->setDocument(&m_document);
    showPageNumber(0);
}

void PrintWindow::showPageNumber(int page)
{
    const int pages = m_document.pageCount();
    m_pageNumber->setText(pages ? QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages) : QString());
}

PrintProgress PrintWindow::progressDialog(const QString &text, int pages, std::unique_ptr<QProgressDialog> &dialog)
{
    dialog = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, pages, this);
    dialog->setWindowTitle(QStringLiteral("Lintavo"));
    // Nothing else may run meanwhile: a new print would replace the pages being written.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(500);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    QProgressDialog *d = dialog.get();
    return [d](int done, int) {
        d->setValue(done);
        return !d->wasCanceled();
    };
}

void PrintWindow::printWithDialog()
{
    // A new printer each time: a range, copies or an orientation chosen for the last print
    // must not come back unseen.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Lintavo"));
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    // Every page is printed; a range, when chosen, starts from the whole document. (Qt 6.4's
    // dialog also refuses a typed list of pages while the printer holds no range at all.)
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, std::max(1, m_document.pageCount()));
    if (!printDialogService().run(printer, PrintDialogRequest{m_document.pageCount()}, this))
        return;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        m_printerName = printer.printerName();
    const QList<int> pages = pagesToPrint(printer, m_document.pageCount(), m_view->currentPage());
    if (pages.isEmpty()) { // odd or even pages of a range that holds none
        messageService().info(QStringLiteral("None of the pages chosen is in the print."));
        return;
    }
    std::unique_ptr<QProgressDialog> progress;
    const PrintOutcome outcome = m_document.print(
        printer, pages, progressDialog(QStringLiteral("Sending the pages to the printer..."), int(pages.size()), progress));
    progress.reset();
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (outcome == PrintOutcome::NotStarted || (outcome == PrintOutcome::Printed && !file.isEmpty() && !mendA4PageBoxes(file)))
        messageService().info(QStringLiteral("The pages could not be sent to the printer."));
}

void PrintWindow::saveAsPdf()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Save as PDF");
    request.initialFolder = documentsRoot();
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    QString path = fileDialogService().run(request);
    if (path.isEmpty())
        return;
    // A name typed without the extension (or with another one) still gives a PDF file that
    // the desktop opens as one.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // The save dialogs leave the question to the program; an existing file is not replaced silently.
    if (QFileInfo::exists(path)
        && messageService().ask(QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                                    .arg(QFileInfo(path).fileName()),
                                MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    bool cancelled = false;
    std::unique_ptr<QProgressDialog> dialog;
    PrintProgress progress = progressDialog(QStringLiteral("Writing the PDF file..."), m_document.pageCount(), dialog);
    const bool written = exportPdf(path, [&](int done, int pages) {
        cancelled = !progress(done, pages);
        return !cancelled;
    });
    dialog.reset();
    if (!written && !cancelled)
        messageService().info(QStringLiteral("The PDF file could not be written."));
}

bool PrintWindow::exportPdf(const QString &path, const PrintProgress &progress)
{
    // The pages go to a temporary file beside the chosen one, which takes its name only once
    // the last page is in: a stopped or failed writing leaves no half-written PDF behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::unique_ptr<QProgressDialog> dialog;
    const PrintProgress report
        = progress ? progress : progressDialog(QStringLiteral("Writing the PDF file..."), m_document.pageCount(), dialog);
    PrintOutcome outcome;
    A4PageBoxWriter boxes(&file);
    boxes.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    {
        QPdfWriter writer(&boxes);
        writer.setResolution(1200);
        writer.setTitle(QStringLiteral("Lintavo"));
        writer.setCreator(QStringLiteral("Lintavo Open"));
        outcome = m_document.print(writer, report);
    }
    if (outcome != PrintOutcome::Printed || !boxes.finish()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void PrintWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The display keeps its place and size where the window has room for them; in a smaller
    // window it ends at the window's edges, so that its buttons and scroll bar stay in sight.
    m_display->setGeometry(designedDisplay().intersected(rect()));
}

void PrintWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (onClosed)
        onClosed();
}
