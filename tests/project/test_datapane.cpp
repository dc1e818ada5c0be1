/*
 * Tests the data pane in a temporary home folder where messages and launches are recorded. They
 * cover the controls' names, tips, colours and start states, the help button, the project buttons'
 * signals, and the grid view mirroring the DataGrid. They also cover loading sheets from a data
 * document into the grid and the sheet selector. The load tests copy a fixture document to the
 * project's data document path and read the project name through a lambda, so a test can switch to
 * a project without a document. Selector choices are simulated by emitting activated.
 */
#include "storage/datadocument_support.h"
#include "platform/documentsfolders.h"
#include "storage/datadocument.h"
#include "project/datagridmodel.h"
#include "project/datapane.h"
#include "support/temphome.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// One project-pane button: its object name, its tooltip and whether it is enabled right after
// construction.
struct ButtonCase {
    const char *name;
    const char *tip;
    bool enabledAtStart;
};

// Only the load, open-document and help buttons start enabled.
const ButtonCase buttonCases[] = {
    {"PushButton1", "Load Sheet OpenOffice", true}, {"PushButton2", "New", false},
    {"PushButton3", "Open", false},                 {"PushButton4", "Save", false},
    {"PushButton6", "Save AS...", false},           {"PushButton5", "Open OpenOffice", true},
    {"PushButton7", "Help", true},
};

class DataPaneTest : public TempHomeTest
{
protected:
    // The help tests read the launches from opened and make them fail through opens.
    RecordingLauncher launcher;
};

TEST_F(DataPaneTest, ControlsHaveTheirNamesTipsAndStartState)
{
    DataPane pane;
    EXPECT_EQ(pane.objectName(), "Form4");
    for (const auto &bc : buttonCases) {
        auto *b = pane.findChild<QPushButton *>(QLatin1String(bc.name));
        ASSERT_NE(b, nullptr) << bc.name;
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(bc.tip)) << bc.name;
        EXPECT_EQ(b->isEnabled(), bc.enabledAtStart) << bc.name;
    }
    EXPECT_EQ(pane.findChild<QLabel *>("Label1")->text(), "Selection Sheets OpenOffice");
    ASSERT_NE(pane.findChild<QComboBox *>("cmbequipo"), nullptr);
    ASSERT_NE(pane.findChild<QProgressBar *>("ProgressBar1"), nullptr);
    ASSERT_NE(pane.findChild<QTableView *>("Grid1"), nullptr);
    ASSERT_NE(pane.findChild<QFrame *>("Frame3"), nullptr);
    ASSERT_NE(pane.findChild<QWidget *>("Ampliador11Holder"), nullptr);
    // The selector and its load button sit in sheetFrame, so disabling it disables both.
    EXPECT_EQ(pane.sheetSelector->parentWidget(), pane.sheetFrame);
    EXPECT_EQ(pane.loadSheetButton->parentWidget(), pane.sheetFrame);
    EXPECT_EQ(pane.sheetSelector->count(), 0);
    // A fresh grid is 1 by 1, the corner cell alone.
    EXPECT_EQ(pane.dataGrid().rowCount(), 1);
    EXPECT_EQ(pane.dataGrid().columnCount(), 1);
    EXPECT_EQ(pane.progressBar->value(), 0);
    EXPECT_EQ(pane.palette().color(QPalette::Window), QColor(192, 192, 255));
    EXPECT_EQ(pane.loadButtonBox->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(pane.recordsView->palette().color(QPalette::Base), QColor(128, 255, 128));
    EXPECT_EQ(pane.gridColours().cells, QColor(192, 255, 192));
    const QFontMetrics fm(pane.sheetSelectorCaption->font());
    // The caption's text has to fit its width at the pane's font.
    EXPECT_LE(fm.horizontalAdvance(pane.sheetSelectorCaption->text()), pane.sheetSelectorCaption->width());
}

TEST_F(DataPaneTest, AfterStartUpOnlyHelpIsUsable)
{
    DataPane pane;
    pane.show();
    // What the start-up does after creating the pane.
    pane.setProjectPaneButtons(false, false, false, false, false, false);
    // Disabling the frame also disables the selector and the load button inside it.
    pane.sheetFrame->setEnabled(false);
    for (QPushButton *b : {pane.loadSheetButton, pane.newButton, pane.openButton, pane.saveButton, pane.openDocumentButton,
                           pane.saveAsButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(pane.sheetSelector->isEnabled());
    EXPECT_TRUE(pane.helpButton->isEnabled());

    // Help works before any project exists: the guide is handed to the desktop.
    QTest::mouseClick(pane.helpButton, Qt::LeftButton);
    // Help makes exactly one launch, of the guide file.
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(launcher.opened.first().endsWith("user-guide.html"));
    QFile guide(launcher.opened.first());
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    // The guide handed over is a real file, and it names the product.
    EXPECT_TRUE(guide.readAll().contains("Lintavo Open"));
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(DataPaneTest, HelpWithoutBrowserSaysWhereTheGuideIs)
{
    DataPane pane;
    // When the launcher fails to open, help shows one message that names the guide file.
    launcher.opens = false;
    pane.onHelpButton();
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries.first().title, "Lintavo");
    EXPECT_TRUE(messages.entries.first().text.contains("user-guide.html"));
}

TEST_F(DataPaneTest, ProjectButtonsEmitTheirRequests)
{
    DataPane pane;
    pane.show();
    // Clicks on disabled buttons emit nothing, so all six are turned on first.
    pane.setProjectPaneButtons(true, true, true, true, true, true);
    QSignalSpy news(&pane, &DataPane::newRequested), opens(&pane, &DataPane::openRequested),
        saves(&pane, &DataPane::saveRequested), saveAs(&pane, &DataPane::saveAsRequested);
    QTest::mouseClick(pane.newButton, Qt::LeftButton);
    QTest::mouseClick(pane.openButton, Qt::LeftButton);
    QTest::mouseClick(pane.saveButton, Qt::LeftButton);
    QTest::mouseClick(pane.saveAsButton, Qt::LeftButton);
    EXPECT_EQ(news.count(), 1);
    EXPECT_EQ(opens.count(), 1);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(saveAs.count(), 1);
}

TEST_F(DataPaneTest, OpenDocumentWithoutDocumentSetsButtonsAndSaysSo)
{
    DataPane pane;
    // The temporary home holds no data document for "Shop", so the open reports the missing file
    // and nothing is launched.
    pane.setProjectNameSource([] { return QStringLiteral("Shop"); });
    pane.setProjectPaneButtons(false, false, false, true, false, true);
    pane.onOpenDocumentButton();
    // The call turns load, New, Open and Save As on and Save and open-document off, the reverse of
    // the pattern set before it.
    EXPECT_TRUE(pane.loadSheetButton->isEnabled());
    EXPECT_TRUE(pane.newButton->isEnabled());
    EXPECT_TRUE(pane.openButton->isEnabled());
    EXPECT_TRUE(pane.saveAsButton->isEnabled());
    EXPECT_FALSE(pane.saveButton->isEnabled());
    EXPECT_FALSE(pane.openDocumentButton->isEnabled());
    EXPECT_EQ(messages.texts(), QStringList{"The file not exist...!!!!!"});
    EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(DataPaneTest, GridViewFollowsTheDataGrid)
{
    DataPane pane;
    DataGrid &grid = pane.dataGrid();
    pane.fieldList().names = {"Code", "Name"};
    grid.setHeader(pane.fieldList());
    // Grid rows include the header: three rows are two records, so the model shows two rows.
    // Column 0 is dropped, so two names give two model columns.
    grid.setRowCount(3);
    grid.setCell(1, 1, "A1");
    grid.setCell(2, 2, "B2");
    // Fills column 0 with record numbers, which the model shows as vertical headers: model row 1
    // is grid row 2, labelled "2".
    grid.numberRecords();
    QAbstractItemModel *model = pane.recordsView->model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), "2");
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "A1");
    EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 192));
    // The model reads the grid live, so a changed cell shows without any reset.
    grid.setCell(1, 1, "changed");
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "changed");
    // A 1 by 1 grid leaves the model with no rows and no columns.
    grid.resize(1, 1); // what New does
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
}

class DataPaneLoadTest : public DataPaneTest
{
protected:
    void SetUp() override
    {
        DataPaneTest::SetUp();
        QDir().mkpath(calcFolder());
        // Puts the fixture at the data document path of "Shop", the name the pane is given below.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LINTAVO_FIXTURES "/datadocument-calc-written.ods"), dataDocumentPath("Shop")));
        // Captures this, so a test can change projectName and the pane reads the new name on its
        // next load.
        pane.setProjectNameSource([this] { return projectName; });
        pane.fieldList().names = {"Code", "Name", "Price"};
        pane.dataGrid().setHeader(pane.fieldList()); // as a save or an open leaves it
        pane.show();
    }
    QString projectName = QStringLiteral("Shop");
    DataPane pane;
};

TEST_F(DataPaneLoadTest, LoadButtonReadsTheFirstSheetAndSetsTheButtons)
{
    pane.setProjectPaneButtons(true, true, true, true, true, false);
    QSignalSpy loaded(&pane, &DataPane::sheetLoaded);
    QTest::mouseClick(pane.loadSheetButton, Qt::LeftButton);
    EXPECT_TRUE(messages.entries.isEmpty());
    ASSERT_EQ(loaded.count(), 1);
    const DataGrid &grid = pane.dataGrid();
    // Seven rows are the header and six records; four columns are the number column and the three
    // fields.
    ASSERT_EQ(grid.rowCount(), 7);
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.cell(0, 1), "Code");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(6, 0), "6");
    // The value keeps its leading zeros.
    EXPECT_EQ(grid.cell(1, 1), "000123");
    EXPECT_EQ(pane.recordsView->model()->rowCount(), 6);
    EXPECT_EQ(pane.recordsView->model()->headerData(2, Qt::Horizontal).toString(), "Price");
    // Load and open-document on; New, Open, Save, Save As off.
    EXPECT_TRUE(pane.loadSheetButton->isEnabled());
    EXPECT_TRUE(pane.openDocumentButton->isEnabled());
    EXPECT_FALSE(pane.newButton->isEnabled());
    EXPECT_FALSE(pane.openButton->isEnabled());
    EXPECT_FALSE(pane.saveButton->isEnabled());
    EXPECT_FALSE(pane.saveAsButton->isEnabled());
    // The selector lists every sheet and shows the one read; the bar rests at 0.
    ASSERT_EQ(pane.sheetSelector->count(), 4);
    EXPECT_EQ(pane.sheetSelector->itemText(3), "Fourth");
    EXPECT_EQ(pane.sheetSelector->currentText(), "Products");
    EXPECT_EQ(pane.progressBar->value(), 0);
}

TEST_F(DataPaneLoadTest, ChoosingASheetLoadsItOnce)
{
    // A first load fills the selector, so there is a second sheet to choose.
    pane.onLoadSheetButton();
    QSignalSpy loaded(&pane, &DataPane::sheetLoaded);
    // Sets a pattern the load button would not leave, to show that a load from the selector keeps
    // it.
    pane.setProjectPaneButtons(false, true, false, false, false, false);
    // A user's choice, as the combo box reports it.
    pane.sheetSelector->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the choice is emitted by hand.
    emit pane.sheetSelector->activated(1);
    ASSERT_EQ(loaded.count(), 1);
    // sheetLoaded carries the index of the sheet read, here 1.
    EXPECT_EQ(loaded.first().first().toInt(), 1);
    // The second sheet holds two records, so three rows with the header, which still comes from
    // the field list.
    EXPECT_EQ(pane.dataGrid().rowCount(), 3);
    EXPECT_EQ(pane.dataGrid().cell(1, 1), "s2-a");
    EXPECT_EQ(pane.dataGrid().cell(0, 1), "Code");
    EXPECT_EQ(pane.sheetSelector->currentText(), "Second sheet");
    // A load from the selector leaves the buttons as they were.
    EXPECT_FALSE(pane.loadSheetButton->isEnabled());
    EXPECT_TRUE(pane.newButton->isEnabled());

    // The fourth entry starts nothing; the load's own refill of the selector neither.
    emit pane.sheetSelector->activated(3);
    // An index of -1 loads nothing, so the count stays at 1.
    pane.onSheetChosen(-1);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(pane.dataGrid().cell(1, 1), "s2-a");
}

TEST_F(DataPaneLoadTest, EveryLoadNumbersItsRecords)
{
    // From the selector, the load button, and the selector again onto a shorter sheet: column 0
    // always holds 1 … R for the records shown, never numbers left from another sheet.
    pane.onSheetChosen(0);
    ASSERT_EQ(pane.dataGrid().rowCount(), 7);
    EXPECT_EQ(pane.dataGrid().cell(1, 1), "000123");
    for (int r = 1; r < 7; ++r)
        EXPECT_EQ(pane.dataGrid().cell(r, 0), QString::number(r)) << r;

    pane.onLoadSheetButton();
    for (int r = 1; r < 7; ++r)
        EXPECT_EQ(pane.dataGrid().cell(r, 0), QString::number(r)) << r;

    // Going from six records to two leaves three rows, with rows 1 and 2 numbered afresh and
    // nothing of the longer sheet kept.
    pane.onSheetChosen(1);
    ASSERT_EQ(pane.dataGrid().rowCount(), 3);
    EXPECT_EQ(pane.dataGrid().cell(1, 1), "s2-a");
    EXPECT_EQ(pane.dataGrid().cell(1, 0), "1");
    EXPECT_EQ(pane.dataGrid().cell(2, 0), "2");
}

TEST_F(DataPaneLoadTest, MissingDocumentLeavesGridAndSelectorAlone)
{
    pane.onLoadSheetButton();
    const int rows = pane.dataGrid().rowCount();
    // No document exists under this name, so the load must fail before it touches the grid, the
    // selector or the bar.
    projectName = QStringLiteral("Not saved yet");
    messages.clear();
    pane.onLoadSheetButton();
    EXPECT_EQ(messages.texts(), QStringList{"The file not exist...!!!!!"});
    EXPECT_EQ(pane.dataGrid().rowCount(), rows);
    EXPECT_EQ(pane.dataGrid().cell(1, 1), "000123");
    EXPECT_EQ(pane.sheetSelector->count(), 4);
    EXPECT_EQ(pane.progressBar->value(), 0);
}

} // namespace

namespace {

TEST_F(DataPaneTest, TheSelectorShowsALongSheetNameByItsStartAndStillLoadsIt)
{
    QDir().mkpath(calcFolder());
    const QString longName(1000, u'n');
    OdsSheet first{QStringLiteral("Short"), {{"Code"}, {"s1"}}};
    OdsSheet second{longName, {{"Code"}, {"long-1"}, {"long-2"}}};
    ASSERT_EQ(writeOds(dataDocumentPath("Names"), {first, second}), OdsWriteStatus::Written);
    DataPane pane;
    pane.setProjectNameSource([] { return QStringLiteral("Names"); });
    pane.fieldList().names = {"Code"};
    // loadSheet(0) returns true on success and fills the selector with every sheet name.
    ASSERT_TRUE(pane.loadSheet(0));

    ASSERT_EQ(pane.sheetSelector->count(), 2);
    EXPECT_EQ(pane.sheetSelector->itemText(0), "Short");
    // The shown text is the first 40 characters followed by an ellipsis; the item data keeps the
    // full name.
    EXPECT_EQ(pane.sheetSelector->itemText(1), QString(40, u'n') + QChar(0x2026));
    EXPECT_EQ(pane.sheetSelector->itemData(1).toString(), longName);

    // Choosing the cut entry loads that sheet.
    pane.sheetSelector->setCurrentIndex(1);
    // The shown text matches no sheet, so the load has to work from the full name in the item
    // data.
    emit pane.sheetSelector->activated(1);
    EXPECT_TRUE(messages.entries.isEmpty());
    ASSERT_EQ(pane.dataGrid().rowCount(), 3);
    EXPECT_EQ(pane.dataGrid().cell(2, 1), "long-2");
    EXPECT_EQ(pane.sheetSelector->currentIndex(), 1);
    EXPECT_EQ(pane.sheetSelector->currentData().toString(), longName);
}

TEST_F(DataPaneTest, TheSelectorTakesEverySheetNameInOneStep)
{
    // A million empty sheets took seconds, half of them spent adding names to the selector
    // one at a time; the reader now stops at its sheet limit, and the names that load go
    // into the selector's list together.
    QDir().mkpath(calcFolder());
    QByteArray sheets = "<table:table table:name=\"S1\"><table:table-row><table:table-cell><text:p>Code</text:p>"
                        "</table:table-cell></table:table-row></table:table>";
    // Takes the count from the reader's default limit, so the document holds exactly as many
    // sheets as the reader reads.
    const int count = OdsReadLimits{}.maxSheets;
    // Only S1 has a header row; the other sheets are empty tables.
    for (int i = 2; i <= count; ++i)
        sheets += "<table:table table:name=\"S" + QByteArray::number(i) + "\"/>";
    ASSERT_TRUE(writeOdsContent(dataDocumentPath("Sheets"), contentAround(sheets)));
    DataPane pane;
    pane.setProjectNameSource([] { return QStringLiteral("Sheets"); });
    pane.fieldList().names = {"Code"};
    // A single rowsInserted signal means all the names went in as one insert.
    QSignalSpy inserted(pane.sheetSelector->model(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(pane.loadSheet(0));
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(pane.sheetSelector->count(), count);
    EXPECT_EQ(pane.sheetSelector->itemText(count - 1), QStringLiteral("S%1").arg(count));
    EXPECT_EQ(pane.sheetSelector->itemData(count - 1).toString(), QStringLiteral("S%1").arg(count));
    EXPECT_EQ(pane.sheetSelector->currentText(), "S1");
    // A second load fills it again, in one step again.
    inserted.clear();
    // A second load of the same document must again insert all names in one step and leave the
    // same count.
    ASSERT_TRUE(pane.loadSheet(0));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(pane.sheetSelector->count(), count);
}

} // namespace
