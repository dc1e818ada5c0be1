// Bad input through the real main window: figures typed where they make no sense, damaged
// files, commands in an unexpected order. The program tells the user, loses nothing and
// goes on.
#include "app/form1.h"
#include "app/workspace.h"
#include "catalogue/form6.h"
#include "design/form3.h"
#include "design/mainlabel.h"
#include "design/stretch.h"
#include "layout/form2.h"
#include "layout/sheetgeometry.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "project/datadocument.h"
#include "support/temphome.h"

#include <QApplication>
#include <QTest>

namespace {

struct QuietLauncher : DocumentLauncher {
    QStringList opened;
    QuietLauncher() { setDocumentLauncher(this); }
    ~QuietLauncher() override { setDocumentLauncher(nullptr); }
    bool spreadsheetProgramAvailable() override { return true; }
    bool openLocalFile(const QString &path) override
    {
        opened << path;
        return true;
    }
};

class Robustness : public TempHomeTest
{
protected:
    QuietLauncher launcher;
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<Form1> w;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        w = std::make_unique<Form1>();
        w->startUp();
        w->resize(1400, 900);
        w->show();
        messages.clear();
    }
    void TearDown() override
    {
        w.reset();
        TempHomeTest::TearDown();
    }
    Workspace &ws() { return w->workspace(); }
    QString projectPath(const QString &name) const { return documentsRoot() + "/project/" + name + ".bar"; }
    void newProject(const QString &name)
    {
        dialogs.answers << projectPath(name);
        w->dispatch(1001);
        ASSERT_TRUE(w->designSurfaceEnabled());
        messages.clear();
    }
    // What a user does in an edit: select all, type, Enter.
    void typeInto(FlatEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(Robustness, AHugeLabelTypedInTheLayoutPaneIsRefusedAndTheDesignStillSavesAndOpens)
{
    // Typed on to 99999999999 mm in both sides, the canvas's dot grid once took all memory
    // and the system ended the program.
    newProject("huge");
    for (int tool : {1, 2, 4, 5})
        ws().toolPane->optTools_Click(tool);
    const float height = ws().canvas->Height(), width = ws().canvas->Width();
    typeInto(ws().layoutPane->Alto(), QStringLiteral("99999999999"));
    typeInto(ws().layoutPane->Ancho(), QStringLiteral("99999999999"));
    ASSERT_EQ(messages.entries.size(), 2) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.entries[1].text, Form2::labelTooLargeText());
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("9990"));
    EXPECT_LE(ws().canvas->Height(), Stretch::maxSideTwips);
    EXPECT_LE(ws().canvas->Width(), Stretch::maxSideTwips);
    EXPECT_NE(ws().canvas->Height(), height);
    EXPECT_NE(ws().canvas->Width(), width);

    // A size that fits, then save and open: the design comes back.
    typeInto(ws().layoutPane->Alto(), QStringLiteral("30"));
    typeInto(ws().layoutPane->Ancho(), QStringLiteral("60"));
    messages.clear();
    w->dispatch(1003);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    dialogs.answers << projectPath("huge");
    w->dispatch(1002);
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("300"));
    EXPECT_EQ(ws().geometry->labelWidth, QStringLiteral("600"));
    EXPECT_EQ(ws().mainLabel->textIndexList, QStringList{"1"});
    EXPECT_EQ(ws().mainLabel->barcodeIndexList, QStringList{"1"});
}
