#pragma once
// One place through which every message box of the program goes, so that tests can
// record what the user would have been shown and answer questions in their stead.
#include <QList>
#include <QString>

enum class MsgIcon { Information, Warning, Critical, Question, NoIcon };
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) = 0;

    // The program's usual box: title "Lintavo", information icon, one OK button.
    MsgAnswer info(const QString &text) { return show(QStringLiteral("Lintavo"), text, MsgIcon::Information, MsgButtons::Ok); }
    MsgAnswer ask(const QString &text, MsgButtons buttons)
    {
        return show(QStringLiteral("Lintavo"), text, MsgIcon::Question, buttons);
    }
};

// The service in force: a QMessageBox one unless a test installed its own.
MessageService &messageService();
// Installs a service (not owned); nullptr goes back to the QMessageBox one.
void setMessageService(MessageService *service);

class BoxMessageService : public MessageService
{
public:
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override;
};

// Keeps every message and answers from a queue (OK or Yes when the queue is empty).
class RecordingMessageService : public MessageService
{
public:
    struct Entry {
        QString title;
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
    };
    QList<Entry> entries;
    QList<MsgAnswer> answers;

    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override;
    QStringList texts() const;
    void clear() { entries.clear(); }
};

// Installs a recording service for the lifetime of the object.
class ScopedRecordingMessages : public RecordingMessageService
{
public:
    ScopedRecordingMessages() { setMessageService(this); }
    ~ScopedRecordingMessages() override { setMessageService(nullptr); }
};
