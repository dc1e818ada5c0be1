// Bad input through the real main window: figures typed where they make no sense, damaged
// files, commands in an unexpected order. The program tells the user, loses nothing and
// goes on.
#include "platform/documentlauncher.h"
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/objectfactory.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "inspector/propertypanel.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "printing/printwindow.h"
#include "printing/printjob.h"
#include "storage/datadocument.h"
#include "storage/datadocumentods.h"
#include "project/datapane.h"
#include "support/temphome.h"
#include "fuzz/projectset.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A named pipe with a watcher that notices when someone sits blocked opening it for
// reading (a writer's non-blocking open succeeds only then) and lets them go.
class WatchedPipe
{
public:
    explicit WatchedPipe(const QString &path) : m_path(QFile::encodeName(path))
    {
        created = ::mkfifo(m_path.constData(), 0600) == 0;
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    readerWasBlocked = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~WatchedPipe()
    {
        m_stop = true;
        m_thread.join();
    }
    bool created = false;
    std::atomic<bool> readerWasBlocked{false};

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class Robustness : public TempHomeTest
{
protected:
    QuietLauncher launcher;
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<MainWindow> w;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        w = std::make_unique<MainWindow>();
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
    // The quoted fields of a project's settings file, as they split at the quotes: field k
    // lies between quotes 2k and 2k + 1 (rows 15, columns 17, height 19, width 21).
    QList<QByteArray> settingsFields(const QString &name) const
    {
        QFile file(projectPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().split('"') : QList<QByteArray>();
    }
    void writeSettingsFields(const QString &name, const QList<QByteArray> &fields) const
    {
        QFile file(projectPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(fields.join('"') + "\r\n");
    }
};

} // namespace

TEST_F(Robustness, AHugeLabelTypedInTheLayoutPaneIsRefusedAndTheDesignStillSavesAndOpens)
{
    // Typed on to 99999999999 mm in both sides, the canvas's dot grid once took all memory
    // and the system ended the program.
    newProject("huge");
    for (int tool : {1, 2, 4, 5})
        ws().toolPane->runTool(tool);
    const float height = ws().canvas->Height(), width = ws().canvas->Width();
    typeInto(ws().layoutPane->labelHeightEdit(), QStringLiteral("99999999999"));
    typeInto(ws().layoutPane->labelWidthEdit(), QStringLiteral("99999999999"));
    // The fourth digit of each side is refused and told, and the digits after it extend the
    // refused text: each side is the 999 mm of its first three digits, as the edits show.
    ASSERT_EQ(messages.entries.size(), 2) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.entries[1].text, LayoutPane::labelTooLargeText());
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("9990"));
    ws().layoutPane->settleTypedTexts(); // as any command does
    EXPECT_EQ(ws().layoutPane->labelHeightEdit()->text(), QStringLiteral("999"));
    EXPECT_LE(ws().canvas->Height(), DesignCanvas::maxSideTwips);
    EXPECT_LE(ws().canvas->Width(), DesignCanvas::maxSideTwips);
    EXPECT_NE(ws().canvas->Height(), height);
    EXPECT_NE(ws().canvas->Width(), width);

    // A size that fits, then save and open: the design comes back.
    typeInto(ws().layoutPane->labelHeightEdit(), QStringLiteral("30"));
    typeInto(ws().layoutPane->labelWidthEdit(), QStringLiteral("60"));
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

TEST_F(Robustness, ASideTypedTooLargeIsNeitherShownNorSavedAndTheProjectOpensAsSaved)
{
    newProject("toolarge");
    LayoutPane &pane = *ws().layoutPane;
    typeInto(pane.labelHeightEdit(), QStringLiteral("150"));
    messages.clear();
    typeInto(pane.labelHeightEdit(), QStringLiteral("5000"));
    EXPECT_EQ(messages.texts(), QStringList{LayoutPane::labelTooLargeText()});
    // The fourth digit is undone: the edit shows the 500 mm the label has.
    EXPECT_EQ(pane.labelHeightEdit()->text(), QStringLiteral("500"));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("5000"));
    EXPECT_EQ(ws().canvas->Height(), SheetGeometry::canvasSideTwips(500));
    EXPECT_EQ(pane.topMarginEdit()->text(), QStringLiteral("-1101,5")); // (2970 - 5 x 5000) / 20
    EXPECT_EQ(ws().geometry->topMargin, QStringLiteral("-1101,5"));

    messages.clear();
    w->dispatch(1003);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    typeInto(pane.labelHeightEdit(), QStringLiteral("57"));
    ASSERT_EQ(ws().geometry->labelHeight, QStringLiteral("570"));

    messages.clear();
    dialogs.answers << projectPath("toolarge");
    w->dispatch(1002);
    EXPECT_FALSE(messages.texts().contains(LayoutPane::labelTooLargeText())) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pane.labelHeightEdit()->text(), QStringLiteral("500"));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("5000"));
    EXPECT_EQ(ws().canvas->Height(), SheetGeometry::canvasSideTwips(500));
    EXPECT_EQ(pane.topMarginEdit()->text(), QStringLiteral("-1101,5"));
    EXPECT_EQ(ws().geometry->topMargin, QStringLiteral("-1101,5"));

    // Earlier versions left the refused 5000 in the edit and saved it beside the 500 mm
    // label. Such a file opens with the edit showing the label it has, without a message,
    // and its next save stores that.
    QList<QByteArray> fields = settingsFields("toolarge");
    ASSERT_EQ(fields.value(19), QByteArray("500"));
    fields[19] = "5000";
    writeSettingsFields("toolarge", fields);
    typeInto(pane.labelHeightEdit(), QStringLiteral("57"));
    messages.clear();
    dialogs.answers << projectPath("toolarge");
    w->dispatch(1002);
    EXPECT_FALSE(messages.texts().contains(LayoutPane::labelTooLargeText())) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pane.labelHeightEdit()->text(), QStringLiteral("500"));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("5000"));
    EXPECT_EQ(ws().canvas->Height(), SheetGeometry::canvasSideTwips(500));
    EXPECT_EQ(pane.topMarginEdit()->text(), QStringLiteral("-1101,5"));
    w->dispatch(1003);
    EXPECT_EQ(settingsFields("toolarge").value(19), QByteArray("500"));
}

TEST_F(Robustness, ALayoutTextThatIsNoNumberIsNeverSavedAndAnOldOneOpensAsTheSizeInForce)
{
    newProject("typed");
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    LayoutPane &pane = *ws().layoutPane;
    // Enter leaves the edit: it shows the side the label took from the text's first number.
    typeInto(pane.labelHeightEdit(), QStringLiteral("1 000"));
    EXPECT_EQ(pane.labelHeightEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("10"));
    typeInto(pane.rowCountEdit(), QStringLiteral("1 2"));
    EXPECT_EQ(pane.rowCountEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(ws().geometry->rowCount, QStringLiteral("1"));
    // Save by its shortcut while the edit still has the focus saves the side in force.
    FlatEdit *width = pane.labelWidthEdit();
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("2 10"));
    ASSERT_EQ(width->text(), QStringLiteral("2 10"));
    messages.clear();
    w->dispatch(1003);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(width->text(), QStringLiteral("2"));
    EXPECT_EQ(ws().geometry->labelWidth, QStringLiteral("20"));

    QList<QByteArray> fields = settingsFields("typed");
    EXPECT_EQ(fields.value(15), QByteArray("1"));
    EXPECT_EQ(fields.value(19), QByteArray("1"));
    EXPECT_EQ(fields.value(21), QByteArray("2"));

    // Earlier versions saved "1 000" beside the 1 mm label: such a file opens with the edit
    // showing the label it has, and the spinner steps on from there.
    fields[19] = "1 000";
    fields[21] = "";
    writeSettingsFields("typed", fields);
    typeInto(pane.labelHeightEdit(), QStringLiteral("57"));
    typeInto(pane.labelWidthEdit(), QStringLiteral("105"));
    messages.clear();
    dialogs.answers << projectPath("typed");
    w->dispatch(1002);
    EXPECT_EQ(pane.labelHeightEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(pane.labelWidthEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("10"));
    EXPECT_EQ(ws().geometry->labelWidth, QStringLiteral("20"));
    pane.labelHeightSpinner()->stepBy(1);
    EXPECT_EQ(pane.labelHeightEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("20"));
}

TEST_F(Robustness, AnOpenedProjectsFieldsShowItsOwnFiguresWhereItStoredATextThatIsNoNumber)
{
    // Earlier versions saved such texts as typed beside the sheet they really had (1 row, a
    // top margin of 1 mm, a gap of 2 mm between columns).
    newProject("old");
    w->dispatch(1003);
    QList<QByteArray> fields = settingsFields("old");
    ASSERT_EQ(fields.size(), 47);
    fields[15] = "1 2";  // rows
    fields[23] = "1 5";  // top margin
    fields[27] = "2 10"; // gap between columns
    fields[41] = "1";    // the sheet's rows
    fields[31] = "1";    // its top margin
    fields[33] = "2";    // its gap between columns
    writeSettingsFields("old", fields);

    // Another project, in which other figures are typed.
    newProject("other");
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    LayoutPane &pane = *ws().layoutPane;
    typeInto(pane.rowCountEdit(), QStringLiteral("3"));
    typeInto(pane.topMarginEdit(), QStringLiteral("20"));
    typeInto(pane.horizontalGapEdit(), QStringLiteral("4"));
    ASSERT_EQ(ws().geometry->rowCount, QStringLiteral("3"));

    auto expectTheOldFigures = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(pane.rowCountEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(pane.topMarginEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(pane.horizontalGapEdit()->text(), QStringLiteral("2"));
        EXPECT_EQ(ws().geometry->rowCount, QStringLiteral("1"));
        EXPECT_EQ(ws().geometry->topMargin, QStringLiteral("1"));
        EXPECT_EQ(ws().geometry->horizontalGap, QStringLiteral("2"));
    };
    dialogs.answers << projectPath("old");
    w->dispatch(1002);
    expectTheOldFigures("opened");
    // A command settles the pane: nothing of the other project comes back.
    w->dispatch(1009);
    expectTheOldFigures("after a command");

    // Save As stores the figures the sheet has, and they open as such.
    dialogs.answers << projectPath("copy");
    w->dispatch(1004);
    fields = settingsFields("copy");
    EXPECT_EQ(fields.value(15), QByteArray("1"));
    EXPECT_EQ(fields.value(23), QByteArray("1"));
    EXPECT_EQ(fields.value(27), QByteArray("2"));
    EXPECT_EQ(fields.value(41), QByteArray("1"));
    typeInto(pane.rowCountEdit(), QStringLiteral("3"));
    dialogs.answers << projectPath("copy");
    w->dispatch(1002);
    expectTheOldFigures("the copy opened");
}

TEST_F(Robustness, APicturePathThatIsAPipeADeviceOrAFolderLeavesThePictureEmptyWithoutWaiting)
{
    // A named pipe as a picture once blocked the program for good: the open waits for a
    // writer that never comes.
    WatchedPipe pipe(homePath() + "/picture.png");
    ASSERT_TRUE(pipe.created);
    QDir().mkpath(homePath() + "/folder.png");
    const QString picture = homePath() + "/readable.png";
    QImage readable(8, 4, QImage::Format_RGB32);
    readable.fill(Qt::darkGreen);
    ASSERT_TRUE(readable.save(picture));
    newProject("pictures");
    ws().toolPane->runTool(3);
    w->dispatch(1003);
    const QString imageFile = documentsRoot() + "/project/001/pictures.bar";
    QFile file(imageFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    for (const QString &path : {homePath() + "/picture.png", QStringLiteral("/dev/zero"), homePath() + "/folder.png"}) {
        SCOPED_TRACE(path.toStdString());
        // The picture path is the eighth field of the picture record.
        QList<QByteArray> fields = saved.trimmed().split('"');
        ASSERT_GE(fields.size(), 17);
        fields[15] = path.toUtf8();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(fields.join('"') + "\r\n");
        file.close();

        dialogs.answers << projectPath("pictures");
        w->dispatch(1002);
        ASSERT_EQ(ws().mainLabel->imageIndexList, QStringList{"1"});
        const ImageObject *image = ws().mainLabel->imageObject(1);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->picture.isNull());
        EXPECT_EQ(image->picturePath, path);

        // The same path chosen for the Picture row of an object showing a picture: one
        // message, the object keeps its picture.
        ws().propertyPanel->imageMouseDown(1, 1, 0, 10, 10);
        PropertyGridRow *row = ws().propertyPanel->grid()->findItem("Picture");
        ASSERT_NE(row, nullptr);
        const QString cannotRead =
            QStringLiteral("The picture \"%1\" cannot be read. The picture object keeps its picture.").arg(path);
        // Chosen again for the object that names it already: told once, not twice.
        messages.clear();
        ws().propertyPanel->grid()->commitPicture(row, path);
        EXPECT_EQ(messages.texts(), QStringList{cannotRead});
        ws().propertyPanel->grid()->commitPicture(row, picture);
        ASSERT_EQ(image->picture.size(), QSize(8, 4));
        messages.clear();
        ws().propertyPanel->grid()->commitPicture(row, path);
        EXPECT_EQ(messages.texts(), QStringList{cannotRead});
        EXPECT_EQ(image->picture.size(), QSize(8, 4));
        EXPECT_EQ(image->picturePath, picture);
    }
    EXPECT_FALSE(pipe.readerWasBlocked) << "the program opened the pipe and waited for a writer";
}

TEST_F(Robustness, PrintingManyRecordsWithAPictureKeepsThePicturesPixelsOnce)
{
    // Each label once carried its own copy of the picture: 4 MB a label for a 1000-pixel
    // photo, so a few thousand records took all the memory there is.
    newProject("photo");
    for (int tool : {2, 1, 3})
        ws().toolPane->runTool(tool);
    QImage photo(300, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ws().mainLabel->imageObjects.at(1).picture = photo;
    ws().mainLabel->notifyChanged(ObjectKind::Picture, 1);
    w->dispatch(1003);
    const QString ods = dataDocumentPath(QStringLiteral("photo"));
    ASSERT_TRUE(QFile::remove(ods));
    std::vector<QStringList> rows{{"Barcode(1)", "Text(1)"}};
    for (int r = 1; r <= 130; ++r)
        rows.push_back({QStringLiteral("L-%1").arg(r), QStringLiteral("Shop")});
    ASSERT_EQ(writeOds(ods, {OdsSheet{"Sheet1", rows}, OdsSheet{"Sheet2", {}}, OdsSheet{"Sheet3", {}}}), OdsWriteStatus::Written);
    ASSERT_TRUE(ws().projectPane->loadSheet(0));
    ws().cataloguePane->catalogueRowChosen("01283");
    QApplication::processEvents();
    messages.clear();

    w->dispatch(1008);
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_NE(w->printJob()->printWindow(), nullptr);
    const PrintDocument &doc = w->printJob()->printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 2);
    int labels = 0;
    for (int p = 0; p < doc.pageCount(); ++p)
        labels += int(doc.page(p).labels.size());
    EXPECT_EQ(labels, 130);
    // Every label draws the one picture the design holds: its pixels are kept once.
    int pictures = 0;
    for (const LabelSnapshot::Item &item : doc.label().items())
        if (item.kind == ObjectKind::Picture) {
            ++pictures;
            EXPECT_EQ(doc.label().image(item).picture.cacheKey(), photo.cacheKey());
        }
    EXPECT_EQ(pictures, 1);
    // And it reaches the page.
    const double k = 96 / 254.0;
    QImage page(int(2100 * k), int(2970 * k), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        doc.paintPage(painter, 1, k);
    }
    int cyan = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            cyan += QColor(page.pixel(x, y)) == QColor(Qt::darkCyan);
    EXPECT_GT(cyan, 65 * 4);
}

TEST_F(Robustness, AProjectWhoseStoredCanvasSizeIsHugeOpensWithItsLabelSize)
{
    // The stored canvas size is set first (once it took all memory), then the label size
    // from the layout edits gives the canvas its size again.
    newProject("canvas");
    ws().toolPane->runTool(1);
    w->dispatch(1003);
    const float height = ws().canvas->Height(), width = ws().canvas->Width();
    QFile file(projectPath("canvas"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> fields = file.readAll().trimmed().split('"');
    file.close();
    ASSERT_GE(fields.size(), 6);
    fields[3] = QByteArray(32, '9'); // canvas height and width, twips
    fields[5] = QByteArray(32, '9');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(fields.join('"') + "\r\n");
    file.close();

    dialogs.answers << projectPath("canvas");
    w->dispatch(1002);
    QApplication::processEvents();
    EXPECT_EQ(ws().canvas->Height(), height);
    EXPECT_EQ(ws().canvas->Width(), width);
    EXPECT_EQ(ws().mainLabel->textIndexList, QStringList{"1"});
}

TEST_F(Robustness, AProjectWithALabelSideBelowAMillimetreIsRefusedOnOpen)
{
    // Saved once with a height of -5 mm, it opened as a canvas of no size.
    newProject("flat");
    ws().toolPane->runTool(1);
    w->dispatch(1003);
    QFile file(projectPath("flat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> fields = file.readAll().trimmed().split('"');
    file.close();
    ASSERT_GE(fields.size(), 46);
    ASSERT_EQ(fields[19], "57"); // field 9, the typed height (mm)
    fields[19] = "-5";
    fields[45] = "-50"; // field 22, the stored height (tenths of a millimetre)
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(fields.join('"') + "\r\n");
    file.close();

    ws().toolPane->runTool(4);
    const float height = ws().canvas->Height();
    messages.clear();
    dialogs.answers << projectPath("flat");
    w->dispatch(1002);
    QApplication::processEvents();
    ASSERT_FALSE(messages.entries.isEmpty());
    EXPECT_EQ(messages.entries.last().text,
              QStringLiteral("The project could not be opened: the file \"%1\" is damaged in line 1 (field 9 (\"-5\") is a "
                             "label side below 1 mm). Nothing was changed.")
                  .arg(QDir::toNativeSeparators(file.fileName())));
    EXPECT_EQ(ws().canvas->Height(), height);
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("570"));
    EXPECT_EQ(ws().mainLabel->textIndexList, QStringList{"1"});
    EXPECT_EQ(ws().mainLabel->shapeIndexList, QStringList{"1"}) << "the design stays as it was";
}

TEST_F(Robustness, ALabelHoldsAtMostTenThousandObjectsMadeOrOpened)
{
    // With about 30000 objects on the canvas, painting it overflowed the stack: a project of
    // 32767 texts (the most its file allows) ended the program as soon as it was shown.
    newProject("crowded");
    ws().toolPane->runTool(2);
    for (int i = 1; i < maxObjectsOnLabel; ++i)
        ws().mainLabel->createText(i);
    ASSERT_EQ(ws().mainLabel->totalObjectCount(), maxObjectsOnLabel);
    messages.clear();
    for (int tool : {1, 2, 3, 4, 5})
        ws().toolPane->runTool(tool);
    EXPECT_EQ(ws().mainLabel->totalObjectCount(), maxObjectsOnLabel);
    EXPECT_EQ(messages.texts(), QStringList(5, labelFullText()));
    // Removing one makes room for one.
    ws().mainLabel->removeObject(ObjectKind::Text, 1);
    ws().toolPane->runTool(5);
    EXPECT_EQ(ws().mainLabel->lineIndexList, QStringList{"1"});

    // A text file of 32767 records is refused whole: the design stays as it is.
    newProject("small");
    ws().toolPane->runTool(1);
    w->dispatch(1003);
    QFile file(documentsRoot() + "/project/005/small.bar");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray record = file.readAll().trimmed();
    file.close();
    const QByteArray afterIndex = record.mid(record.indexOf(',', record.indexOf(',') + 1));
    QByteArray many;
    for (int i = 1; i <= maxObjectIndex; ++i)
        many += "\"1\",\"" + QByteArray::number(i) + "\"" + afterIndex + "\r\n";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(many);
    file.close();
    ws().toolPane->runTool(4);
    messages.clear();
    dialogs.answers << projectPath("small");
    w->dispatch(1002);
    QApplication::processEvents();
    ASSERT_FALSE(messages.entries.isEmpty());
    EXPECT_EQ(messages.entries.last().text, QStringLiteral("The project could not be opened: it holds 32767 objects, more "
                                                       "than the 10000 one label can hold. Nothing was changed."));
    EXPECT_EQ(ws().mainLabel->textIndexList, QStringList{"1"});
    EXPECT_EQ(ws().mainLabel->shapeIndexList, QStringList{"1"});
}

TEST_F(Robustness, AProjectFileOfFiftyMegabytesIsRefusedWithoutReadingItWhole)
{
    // 50 MB of line ends made a list of 52 million empty lines: 1.5 GB for one file.
    newProject("fifty");
    ws().toolPane->runTool(1);
    w->dispatch(1003);
    QFile file(documentsRoot() + "/project/005/fifty.bar");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(QByteArray(50 * 1024 * 1024, '\n')), 50 * 1024 * 1024);
    file.close();
    ws().toolPane->runTool(4);
    messages.clear();
    dialogs.answers << projectPath("fifty");
    w->dispatch(1002);
    ASSERT_FALSE(messages.entries.isEmpty());
    EXPECT_EQ(messages.entries.last().text,
              QStringLiteral("The project could not be opened: the file \"%1\" is damaged (it is larger than 16 MB, more "
                             "than any project file holds). Nothing was changed.")
                  .arg(QDir::toNativeSeparators(file.fileName())));
    EXPECT_EQ(ws().mainLabel->textIndexList, QStringList{"1"});
    EXPECT_EQ(ws().mainLabel->shapeIndexList, QStringList{"1"});
}

TEST_F(Robustness, AValueOfAHundredThousandCharactersIsQuotedByItsStartInTheMessage)
{
    // The whole pasted text in the box made it taller than any screen, its OK button out of reach.
    newProject("pasted");
    ws().toolPane->runTool(1);
    ws().propertyPanel->textMouseDown(1, 1, 0, 0, 0);
    PropertyGridRow *row = ws().propertyPanel->grid()->findItem("Top");
    ASSERT_NE(row, nullptr);
    const float top = ws().mainLabel->textObject(1)->Top;
    messages.clear();
    ws().propertyPanel->grid()->commitText(row, QString(40, QLatin1Char('7')) + QString(100000, QLatin1Char('x')));
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].text,
              QStringLiteral("\"%1\u2026\" is not a number. Top keeps its value.").arg(QString(40, QLatin1Char('7'))));
    EXPECT_EQ(ws().mainLabel->textObject(1)->Top, top);
}

TEST_F(Robustness, ProjectsSavedByTheFuzzerOpenWholeOrNotAtAll)
{
    // Sets of seven files (fuzz/projectset.h) that once opened and then saved a project
    // that never opened again, or reached an empty optional in the layout pane.
    auto openSet = [&](const char *fixture) {
        QFile f(QStringLiteral(LINTAVO_FIXTURES "/hostile/project_open/") + QLatin1String(fixture));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const ProjectFileSet set = ProjectFileSet::inProjectFolder(documentsRoot(), "hostile.bar");
        EXPECT_TRUE(projectset::writeTo(set, projectset::split(f.readAll())));
        messages.clear();
        dialogs.answers << set.settingsPath();
        w->dispatch(1002);
        QApplication::processEvents();
    };

    newProject("mine");
    ws().toolPane->runTool(1);
    for (const char *fixture : {"font-size-tiny.txt", "font-size-huge.txt"}) {
        SCOPED_TRACE(fixture);
        openSet(fixture);
        ASSERT_EQ(messages.entries.size(), 2) << messages.texts().join(" | ").toStdString(); // the close notice first
        EXPECT_TRUE(messages.entries[1].text.startsWith("The project could not be opened"));
        EXPECT_TRUE(messages.entries[1].text.contains("is not a font size from 1 to 32767 points"));
        EXPECT_EQ(ws().mainLabel->textIndexList, QStringList{"1"}) << "the design stays as it was";
    }

    // A label height of 1.8e307 mm beside the 57 mm the geometry holds: the edit shows the
    // 57 mm the label has, the rest of the project opens, and it saves and opens again.
    openSet("alto-309-digits.txt");
    EXPECT_FALSE(messages.texts().contains(LayoutPane::labelTooLargeText())) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(ws().mainLabel->textIndexList, (QStringList{"2", "5"}));
    EXPECT_EQ(ws().geometry->labelHeight, QStringLiteral("570"));
    EXPECT_EQ(ws().layoutPane->labelHeightEdit()->text(), QStringLiteral("57"));
    messages.clear();
    w->dispatch(1003);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    messages.clear();
    dialogs.answers << projectPath("hostile");
    w->dispatch(1002);
    EXPECT_FALSE(messages.texts().join(" ").contains("could not be opened")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(ws().mainLabel->textIndexList, (QStringList{"2", "5"}));
}
