/*
 * Sends every message box through one replaceable service. messageService() returns the service
 * installed with setMessageService, or else a BoxMessageService built on the first call.
 * BoxMessageService maps the enums onto a modal QMessageBox. RecordingMessageService stores each
 * call and answers from its queue.
 */
#include "platform/messageservice.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageService *g_override = nullptr;
}

MessageService &messageService()
{
    static BoxMessageService boxes;
    return g_override ? *g_override : boxes;
}

void setMessageService(MessageService *service)
{
    // The pointer is not owned, so it must be set back to nullptr before that service is
    // destroyed; ScopedRecordingMessages does this in its destructor.
    g_override = service;
}

MsgAnswer BoxMessageService::show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons)
{
    // The active window may be null, and then the box has no parent.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    // Reached when exec returns none of Cancel, Yes or No. An OkCancel box closed with no button
    // clicked counts as Cancel, and every other case counts as Ok.
    default: return buttons == MsgButtons::OkCancel && box.clickedButton() == nullptr ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
}

MsgAnswer RecordingMessageService::show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons)
{
    entries.append({title, text, icon, buttons});
    // Queued answers are used in order, one per call, whatever buttons were asked for.
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With an empty queue, YesNo gets Yes, while Ok and OkCancel get Ok.
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QStringList RecordingMessageService::texts() const
{
    QStringList out;
    for (const auto &e : entries)
        out << e.text;
    return out;
}
