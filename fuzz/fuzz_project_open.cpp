// A project's seven files (fuzz/projectset.h) opened as a set in the real main window,
// then saved and opened again: one message or a design, never a crash, messages of bounded
// length, decoded pictures within their budget, and a save that says "The data was saved
// correctly" always opens again.
#include "fuzzsupport.h"
#include "projectset.h"

#include "app/mainwindow.h"
#include "platform/documentlauncher.h"
#include "platform/filedialog.h"
#include "design/labelobjects.h"
#include "storage/datadocument.h"

#include <QFile>

namespace {

struct QuietLauncher : DocumentLauncher {
    bool spreadsheetProgramAvailable() override { return true; }
    bool openLocalFile(const QString &) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RecordingMessageService &messages = fuzzsupport::environment();
    static QuietLauncher launcher;
    static ScriptedFileDialogs dialogs;
    static MainWindow *window = [] {
        setDocumentLauncher(&launcher);
        setFileDialogService(&dialogs);
        // The budget works alike at any size; a small one keeps the pictures an input names
        // well inside the memory limit that measures the inputs.
        setDecodedPictureBudget(64LL * 1024 * 1024);
        auto *w = new MainWindow; // kept for the whole run: one start-up, many projects
        w->startUp();
        w->resize(1400, 900);
        return w;
    }();
    // The dialogs keep every request they were asked: over a run of hundreds of thousands
    // of inputs that alone would pass the memory limit.
    dialogs.answers.clear();
    dialogs.requests.clear();

    const QString name = QStringLiteral("fuzz.bar");
    const ProjectFileSet set = ProjectFileSet::inProjectFolder(documentsRoot(), name);
    if (!projectset::writeTo(set, projectset::split(fuzzsupport::bytes(data, size))))
        return 0;
    // The data document of an earlier input is not this project's.
    QFile::remove(dataDocumentPath(QStringLiteral("fuzz")));

    messages.clear();
    dialogs.answers << set.settingsPath();
    window->dispatch(1002); // Open
    fuzzsupport::checkMessages(messages);
    if (decodedPictureBytes() > decodedPictureBudget())
        fuzzsupport::broken("decoded pictures beyond their budget");
    const bool opened = !messages.texts().join(u'\n').contains(QStringLiteral("could not be opened"));
    if (!opened)
        return 0;

    messages.clear();
    window->dispatch(1003); // Save
    fuzzsupport::checkMessages(messages);
    if (!messages.texts().contains(QStringLiteral("The data was saved correctly")))
        return 0;

    messages.clear();
    dialogs.answers << set.settingsPath();
    window->dispatch(1002);
    if (messages.texts().join(u'\n').contains(QStringLiteral("could not be opened")))
        fuzzsupport::broken("a project saved \"correctly\" does not open again");
    return 0;
}
