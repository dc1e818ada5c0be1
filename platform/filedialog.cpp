/*
 * Routes the program's file dialogs through one replaceable service: fileDialogService hands out a
 * QFileDialog-backed instance unless setFileDialogService installed another one. Callers fill a
 * FileDialogRequest, whose pipe-separated filter qtFilterEntries turns into Qt name filters. The
 * scripted service records each request and replies from its answer queue, so tests can drive the
 * dialogs without any window.
 */
#include "platform/filedialog.h"

#include <QApplication>
#include <QFileDialog>

namespace {
// Not owned; null means the built-in QFileDialog service is used.
FileDialogService *g_override = nullptr;
}

FileDialogService &fileDialogService()
{
    static QtFileDialogService dialogs;
    return g_override ? *g_override : dialogs;
}

void setFileDialogService(FileDialogService *service)
{
    g_override = service;
}

QStringList qtFilterEntries(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read two at a time and an odd trailing part is dropped: "a (*.x)|*.x|b|*.*" splits
    // into four parts and gives "a (*.x)" unchanged and "b (*.*)"; an empty filter splits into one
    // part and gives no entries.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        // Qt takes the patterns from the last parentheses of the caption.
        if (!caption.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            caption += QStringLiteral(" (") + pattern + QLatin1Char(')');
        entries.append(caption);
    }
    return entries;
}

QString QtFileDialogService::run(const FileDialogRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder);
    dialog.setNameFilters(qtFilterEntries(request.filter));
    if (request.mode == FileDialogRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The program asks its own question before it replaces a project.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancel and an accepted dialog with no file both come back as an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ScriptedFileDialogs::run(const FileDialogRequest &request)
{
    requests.append(request);
    // The request is recorded before answering, also when the queue is empty and the answer is a
    // cancel.
    if (answers.isEmpty())
        return {};
    return answers.takeFirst();
}
