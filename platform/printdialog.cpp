/*
 * Routes the print dialog through a replaceable service. printDialogService() returns an installed
 * override, or else a QtPrintDialogService built on first use.
 */
#include "platform/printdialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
PrintDialogService *g_override = nullptr;
}

PrintDialogService &printDialogService()
{
    static QtPrintDialogService dialog;
    return g_override ? *g_override : dialog;
}

void setPrintDialogService(PrintDialogService *service)
{
    g_override = service;
}

bool QtPrintDialogService::run(QPrinter &printer, const PrintDialogRequest &request, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    // A page count below 1 still offers page 1, so the range is never empty.
    dialog.setMinMax(1, std::max(1, request.pageCount));
    return dialog.exec() == QDialog::Accepted;
}
