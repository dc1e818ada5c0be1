#include "printing/printwindow.h"

#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

PrintWindow::PrintWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setFullPage(true);
    m_printer->setDocName(QStringLiteral("Lintavo"));

    auto *col = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto *pdf = new QPushButton(QStringLiteral("Save as PDF..."), this);
    pdf->setObjectName(QStringLiteral("PdfButton"));
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addStretch(1);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    bar->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    col->addLayout(bar);
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frDisplay"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new QPrintPreviewWidget(m_printer, frame);
    m_preview->setObjectName(QStringLiteral("AllBox1"));
    frameLayout->addWidget(m_preview);
    col->addWidget(frame, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) { m_document.print(*printer); });
    connect(print, &QPushButton::clicked, this, &PrintWindow::printWithDialog);
    connect(pdf, &QPushButton::clicked, this, &PrintWindow::saveAsPdf);
}

PrintWindow::~PrintWindow()
{
    delete m_printer;
}

void PrintWindow::refresh()
{
    m_preview->updatePreview();
}

void PrintWindow::printWithDialog()
{
    QPrintDialog dialog(m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_document.print(*m_printer);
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
    if (!exportPdf(path))
        messageService().info(QStringLiteral("The PDF file could not be written."));
}

bool PrintWindow::exportPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(QStringLiteral("Lintavo"));
    return m_document.print(writer);
}

void PrintWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (onClosed)
        onClosed();
}
