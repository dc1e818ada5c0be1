#pragma once
// A fresh home, the real main window started and shown, and a new project "bench" made: what
// the benchmarks of whole user actions start from.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/messageservice.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <memory>


struct QuietLauncher : DocumentLauncher {
    QuietLauncher() { setDocumentLauncher(this); }
    ~QuietLauncher() override { setDocumentLauncher(nullptr); }
    bool spreadsheetProgramAvailable() override { return true; }
    bool openLocalFile(const QString &) override { return true; }
};

// A fresh home, the main window started and shown, and a new project "bench" made.
struct BenchWindow {
    QTemporaryDir home;
    RecordingMessageService messages;
    ScriptedFileDialogs dialogs;
    QuietLauncher launcher;
    std::unique_ptr<MainWindow> window;

    BenchWindow()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        setMessageService(&messages);
        setFileDialogService(&dialogs);
        ensureDocumentsFolders(messages);
        window = std::make_unique<MainWindow>();
        window->startUp();
        window->resize(1400, 900);
        window->show();
        dialogs.answers << projectFile();
        window->dispatch(1001);
        QApplication::processEvents();
    }
    ~BenchWindow()
    {
        window.reset();
        setFileDialogService(nullptr);
        setMessageService(nullptr);
    }
    QString projectFile() const { return documentsRoot() + QStringLiteral("/project/bench.bar"); }
    Workspace &ws() { return window->workspace(); }
};

// Runs the benchmarks inside a QApplication, offscreen when there is no display.
inline int runBenchmarksInApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
