/*
 * Routes a command number to its handler. Each handler runs so that a thrown exception becomes one
 * information message instead of leaving dispatchCommand. Printer first asks for check input and
 * may refuse with a message before anything runs.
 */
#include "app/commanddispatcher.h"

#include "platform/messageservice.h"

#include <exception>

namespace {
// A failing command must not end the program: report it once and carry on.
void guarded(const std::function<void()> &step, MessageService &messages)
{
    // An unset handler is skipped silently.
    if (!step)
        return;
    try {
        step();
    } catch (const std::exception &e) {
        messages.info(QStringLiteral("The command could not be completed: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        messages.info(QStringLiteral("The command could not be completed."));
    }
}
} // namespace

void dispatchCommand(int id, const CommandHandlers &h, MessageService &messages)
{
    switch (id) {
    case CommandIds::New: guarded(h.newProject, messages); break;
    case CommandIds::Open: guarded(h.openProject, messages); break;
    case CommandIds::Save: guarded(h.saveProject, messages); break;
    case CommandIds::SaveAs: guarded(h.saveProjectAs, messages); break;
    case CommandIds::Printer: {
        // Without a provider, the checks run on a default-built input.
        const PrintCheckInput input = h.printCheckInput ? h.printCheckInput() : PrintCheckInput{};
        // A refusal text stops the command before the notice or the print job runs.
        if (const auto refusal = checkPrintRequest(input)) {
            messages.info(*refusal);
            return;
        }
        // The notice is only a courtesy: the print still starts if it cannot be shown.
        guarded(h.showLoadingNotice, messages);
        guarded(h.startPrintJob, messages);
        break;
    }
    case CommandIds::Grid: guarded(h.toggleCanvasGrid, messages); break;
    case CommandIds::Label: guarded(h.toggleCanvasCorners, messages); break;
    case CommandIds::Exit: guarded(h.exitProgram, messages); break;
    default:
        // Ids 300 to 304 map to palettes 1 to 5; for example, 302 gives 3. Other numbers fall
        // through and do nothing.
        if (id >= CommandIds::FirstPalette && id < CommandIds::FirstPalette + 5 && h.applyPalette) {
            const int n = id - CommandIds::FirstPalette + 1;
            guarded([&] { h.applyPalette(n); }, messages);
        }
        break;
    }
}
