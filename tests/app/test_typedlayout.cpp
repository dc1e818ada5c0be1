// A layout typed over a catalogue sheet in the running main window: its rows and columns are
// the sheet that prints, so the print checks count its labels.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "app/commanddispatcher.h"
#include "app/mainwindow.h"
#include "app/printchecks.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/designcanvas.h"
#include "design/mainlabel.h"
#include "design/toolpane.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "printing/printjob.h"
#include "printing/printwindow.h"
#include "project/datapane.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "support/temphome.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QTest>

namespace {

struct QuietLauncher : DocumentLauncher {
    QuietLauncher() { setDocumentLauncher(this); }
    ~QuietLauncher() override { setDocumentLauncher(nullptr); }
    bool spreadsheetProgramAvailable() override { return true; }
    bool openLocalFile(const QString &) override { return true; }
};

void shot(QWidget &w, const char *name)
{
    const QByteArray dir = qgetenv("LINTAVO_SHOTS");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// The main window after start-up, New and Save of the project "typed", the layout pane in front.
class TypedLayout : public TempHomeTest
{
protected:
    QuietLauncher launcher;
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    Workspace *ws = nullptr;
    LayoutPane *layout = nullptr;
    const QString projectFile = QStringLiteral("/project/typed.bar");

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        window = std::make_unique<MainWindow>();
        window->startUp();
        window->resize(1400, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ws = &window->workspace();
        layout = ws->layoutPane;
        dialogs.answers << documentsRoot() + projectFile;
        window->dispatch(CommandIds::New);
        ASSERT_TRUE(window->designSurfaceEnabled());
        window->dispatch(CommandIds::Save);
        window->dockPane(3)->raise();
        QApplication::processEvents();
        messages.clear();
    }

    // The project's data document with `count` records, loaded into the grid.
    void loadRecords(int count)
    {
        const QString ods = dataDocumentPath(QStringLiteral("typed"));
        QFile::remove(ods);
        std::vector<QStringList> rows{{"Barcode(1)", "Text(1)"}};
        for (int r = 1; r <= count; ++r)
            rows.push_back({QStringLiteral("T-%1").arg(r), QStringLiteral("Shop")});
        ASSERT_EQ(writeOds(ods, {OdsSheet{"Sheet1", rows}, OdsSheet{"Sheet2", {}}, OdsSheet{"Sheet3", {}}}), OdsWriteStatus::Written);
        ASSERT_TRUE(ws->projectPane->loadSheet(0));
        ASSERT_EQ(ws->dataGrid->rowCount(), count + 1);
    }

    // Clicks into an edit of the layout pane (which selects its text) and types over it.
    void type(FlatEdit *edit, const char *text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
        edit->selectWholeText();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        ASSERT_EQ(edit->text(), QString::fromLatin1(text)) << edit->objectName().toStdString();
    }
    void typeLayout(const char *rows, const char *columns, const char *heightMm, const char *widthMm)
    {
        type(layout->rowCountEdit(), rows);
        type(layout->columnCountEdit(), columns);
        type(layout->labelHeightEdit(), heightMm);
        type(layout->labelWidthEdit(), widthMm);
    }

    // Closes the print window, which goes, and brings the main window back in front.
    void closePrintWindow()
    {
        if (PrintWindow *pw = window->printJob()->printWindow())
            pw->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TypedLayout, ThePrintCountsTheLabelsOfTheTypedRowsAndColumns)
{
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01283")); // 13 x 5 = 65 labels
    QApplication::processEvents();
    typeLayout("1", "1", "100", "100");
    ASSERT_EQ(ws->geometry->rowCount, QStringLiteral("1"));
    ASSERT_EQ(ws->geometry->columnCount, QStringLiteral("1"));

    // One label a sheet: every record, from the first, prints on a page of its own.
    for (int records : {1, 2, 64}) {
        SCOPED_TRACE(records);
        loadRecords(records);
        messages.clear();
        window->dispatch(CommandIds::Printer);
        EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
        ASSERT_NE(window->printJob()->printWindow(), nullptr);
        const PrintDocument &doc = window->printJob()->printWindow()->document();
        ASSERT_EQ(doc.pageCount(), records);
        EXPECT_EQ(doc.page(0).labels.size(), 1);
        EXPECT_EQ(doc.page(records - 1).labels.front().record, records);
        if (records == 1)
            shot(*window->printJob()->printWindow(), "typed-01-one-record-on-1x1");
        closePrintWindow();
    }

    // Rows typed to 14 over the sheet's 5 columns: 70 labels, so 66 records are fewer than
    // one sheet, as any print of fewer records than its sheet.
    typeLayout("14", "5", "21,2", "38");
    loadRecords(66);
    messages.clear();
    window->dispatch(CommandIds::Printer);
    EXPECT_EQ(messages.texts(), QStringList{kFewerRecordsMessage});
    EXPECT_EQ(window->printJob()->printWindow(), nullptr);

    loadRecords(70);
    messages.clear();
    window->dispatch(CommandIds::Printer);
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_NE(window->printJob()->printWindow(), nullptr);
    const PrintDocument &doc = window->printJob()->printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page(0).labels.size(), 70);
    closePrintWindow();
}
