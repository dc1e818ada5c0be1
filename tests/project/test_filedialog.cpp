/*
 * Checks two parts of the file dialog layer: turning pipe-separated caption and pattern pairs into
 * Qt filter entries, and scripted dialogs that hand out queued paths in turn, record every
 * request, and return an empty string once none is left.
 */
#include "platform/filedialog.h"

#include <gtest/gtest.h>

TEST(FileDialog, PipeFiltersBecomeQtFilterEntries)
{
    struct Case {
        QString pipes;
        QStringList entries;
    };
    const Case cases[] = {
        {"barcode files (*.bar)|*.bar|All Archives (*.*)|*.*", {"barcode files (*.bar)", "All Archives (*.*)"}},
        // A caption that does not show its pattern gets it, so that the dialog filters by it.
        {"lintavo files(*.bar)|*.bar|Todos los Archivo (*.*)|*.*", {"lintavo files(*.bar)", "Todos los Archivo (*.*)"}},
        {"Pictures|*.png", {"Pictures (*.png)"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pipes.toStdString());
        EXPECT_EQ(qtFilterEntries(c.pipes), c.entries);
    }
}

TEST(FileDialog, ScriptedDialogsAnswerInTurnAndCancelWhenEmpty)
{
    ScopedScriptedFileDialogs dialogs;
    dialogs.answers << "/tmp/a.bar";
    FileDialogRequest request;
    request.title = "Create project";
    EXPECT_EQ(fileDialogService().run(request), "/tmp/a.bar");
    // The queue is now empty, so this run reads as a cancel.
    EXPECT_EQ(fileDialogService().run(request), QString());
    // The cancelled run is recorded too.
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[1].title, "Create project");
}
