/*
 * A print preview window: a bar with Print and PDF buttons above a QPrintPreviewWidget. Preview,
 * print dialog and PDF export all end in m_document.print, given either the window's QPrinter or a
 * QPdfWriter. The window owns the printer and lends it to the preview widget. Closing does not
 * delete the window; onClosed is called after each close.
 */
#include "printing/form7.h"

#include "platform/messageservice.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

Form7::Form7(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Full page puts the drawing's origin at the paper's corner instead of inside the margins.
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
    col->addLayout(bar);
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frDisplay"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new QPrintPreviewWidget(m_printer, frame);
    m_preview->setObjectName(QStringLiteral("AllBox1"));
    frameLayout->addWidget(m_preview);
    col->addWidget(frame, 1);
    // The preview asks for its pages here whenever it rebuilds, for instance on refresh().
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) { m_document.print(*printer); });
    connect(print, &QPushButton::clicked, this, &Form7::printWithDialog);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
        // A cancelled file dialog gives an empty path: nothing is written and no message shown.
        if (!path.isEmpty() && !exportPdf(path))
            messageService().info(QStringLiteral("The PDF file could not be written."));
    });
}

Form7::~Form7()
{
    delete m_printer;
}

void Form7::refresh()
{
    // Rebuilds the preview, which emits paintRequested again.
    m_preview->updatePreview();
}

void Form7::printWithDialog()
{
    // The dialog writes its choices onto the shared printer, so they stay for the next print and
    // the preview.
    QPrintDialog dialog(m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_document.print(*m_printer);
}

bool Form7::exportPdf(const QString &path)
{
    QPdfWriter writer(path);
    // 1200 dots per inch, independent of the printer's resolution.
    writer.setResolution(1200);
    writer.setTitle(QStringLiteral("Lintavo"));
    // False when the document could not be printed; the PDF button then shows a message.
    return m_document.print(writer);
}

void Form7::closeEvent(QCloseEvent *event)
{
    // Accepted so the window closes; onClosed may be empty.
    event->accept();
    if (onClosed)
        onClosed();
}
