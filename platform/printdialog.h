#pragma once
// The system's print dialog goes through one service, so that tests can answer it as a user
// would: choose pages, copies, an orientation or a file, then accept or cancel.
#include <functional>

class QPrinter;
class QWidget;

struct PrintDialogRequest {
    int pageCount = 0; // the dialog offers pages 1 to pageCount only
};

class PrintDialogService
{
public:
    virtual ~PrintDialogService() = default;
    // Shows the dialog on `printer`, which takes the user's choices; false when cancelled.
    virtual bool run(QPrinter &printer, const PrintDialogRequest &request, QWidget *parent) = 0;
};

// The service in force: the system's dialog unless a test installed its own.
PrintDialogService &printDialogService();
// Installs a service (not owned); nullptr goes back to the system's dialog.
void setPrintDialogService(PrintDialogService *service);

class QtPrintDialogService : public PrintDialogService
{
public:
    bool run(QPrinter &printer, const PrintDialogRequest &request, QWidget *parent) override;
};

// Answers with a function that makes the user's choices on the printer (cancel without one),
// for the lifetime of the object.
class ScopedScriptedPrintDialog : public PrintDialogService
{
public:
    ScopedScriptedPrintDialog() { setPrintDialogService(this); }
    ~ScopedScriptedPrintDialog() override { setPrintDialogService(nullptr); }
    std::function<bool(QPrinter &printer, const PrintDialogRequest &request)> answer;
    int runs = 0;
    bool run(QPrinter &printer, const PrintDialogRequest &request, QWidget *) override
    {
        ++runs;
        return answer && answer(printer, request);
    }
};
