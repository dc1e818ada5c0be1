#pragma once
// What every fuzz target needs once: a QApplication on the offscreen platform, a home
// folder of its own (nothing reaches the user's documents), the program's folders and a
// message service that records instead of showing boxes.
#include "platform/documentsfolders.h"
#include "platform/messageservice.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Call at the start of every input: sets everything up the first time, then only empties
// the recorded messages.
inline RecordingMessageService &environment()
{
    static RecordingMessageService *messages = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
        auto *service = new RecordingMessageService;
        setMessageService(service);
        ensureDocumentsFolders(*service);
        return service;
    }();
    messages->clear();
    return *messages;
}

// A broken promise of the program: libFuzzer reports the input that led here.
[[noreturn]] inline void broken(const char *what)
{
    fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// The longest message a box may show: messages quote values and names by their first 40
// characters and paths by at most 160, so whatever the input, a message stays this short.
inline constexpr qsizetype maxMessageCharacters = 1024;

inline void checkMessageLength(const QString &text)
{
    if (text.size() > maxMessageCharacters)
        broken("a message longer than any the program writes");
}

inline void checkMessages(const RecordingMessageService &messages)
{
    for (const auto &entry : messages.entries)
        checkMessageLength(entry.text);
}

} // namespace fuzzsupport
