#pragma once
// The program's open and save dialogs go through one service, so that tests can answer
// them. A request carries what the dialog shows; the answer is the chosen path, or an
// empty text when the user cancelled.
#include <QList>
#include <QString>
#include <QStringList>

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;         // empty: the dialog's own title
    QString initialFolder; // the folder the dialog starts in
    // Entries as "caption|pattern|caption|pattern…", e.g.
    // "barcode files (*.bar)|*.bar|All Archives (*.*)|*.*".
    QString filter;
    QString defaultSuffix; // added to a typed name without one (save dialogs), no dot
};

// "a (*.x)|*.x|b|*.*" as Qt filter entries: "a (*.x)", "b (*.*)". A caption that does not
// show its pattern gets it appended in parentheses so that the dialog filters by it.
QStringList qtFilterEntries(const QString &pipeFilter);

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // The chosen path (absolute, '/' separators), or an empty text when cancelled.
    virtual QString run(const FileDialogRequest &request) = 0;
};

// The service in force: a QFileDialog one unless a test installed its own.
FileDialogService &fileDialogService();
// Installs a service (not owned); nullptr goes back to the QFileDialog one.
void setFileDialogService(FileDialogService *service);

class QtFileDialogService : public FileDialogService
{
public:
    QString run(const FileDialogRequest &request) override;
};

// Keeps every request and answers from a queue (cancel when the queue is empty).
class ScriptedFileDialogs : public FileDialogService
{
public:
    QList<FileDialogRequest> requests;
    QStringList answers;
    QString run(const FileDialogRequest &request) override;
};

// Installs a scripted service for the lifetime of the object.
class ScopedScriptedFileDialogs : public ScriptedFileDialogs
{
public:
    ScopedScriptedFileDialogs() { setFileDialogService(this); }
    ~ScopedScriptedFileDialogs() override { setFileDialogService(nullptr); }
};
