#pragma once
// Every ribbon and backstage command arrives here as its number.
#include "app/printchecks.h"

#include <functional>

class MessageService;

namespace CommandIds {
constexpr int New = 1001;
constexpr int Open = 1002;
constexpr int Save = 1003;
constexpr int SaveAs = 1004;
constexpr int Printer = 1008;
constexpr int Grid = 1009;
constexpr int Label = 1010;
constexpr int LabelColorTab = 1000;
constexpr int Exit = 299;
constexpr int FirstPalette = 300; // 300 … 304: the five palettes of the main window
} // namespace CommandIds

// What the dispatcher calls; a missing handler is skipped.
struct CommandHandlers {
    std::function<void()> newProject;
    std::function<void()> openProject;
    std::function<void()> saveProject;
    std::function<void()> saveProjectAs;
    std::function<PrintCheckInput()> printCheckInput;
    std::function<void()> showLoadingNotice;
    std::function<void()> startPrintJob;
    std::function<void()> toggleCanvasGrid;
    std::function<void()> toggleCanvasCorners;
    std::function<void(int)> applyPalette; // 1 … 5
    std::function<void()> exitProgram;
};

// Runs the command of `id`. A command that fails shows one "Lintavo" message and the
// program goes on; numbers without a command do nothing.
void dispatchCommand(int id, const CommandHandlers &handlers, MessageService &messages);
