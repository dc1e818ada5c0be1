/*
 * Tests that drive a print job through a PrintFixture and check the document it builds, the print
 * window it opens and the loading notice around it. Each test sets records, sheet geometry or
 * design objects on the fixture, sometimes shows the notice first, then calls startPrintJob and
 * reads sheetsToPrint and the pages of the window's document. Page places are in tenths of a
 * millimetre, and paintPage takes a factor of dots per tenth of a millimetre, so 300 / 254 paints
 * at 300 dpi. Barcodes are read back from painted pages or from PDF pages rasterised by pdftoppm.
 * The last test calls printLayoutFrom and composePage directly, without a job.
 */
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/filedialog.h"
#include "platform/gripcontrol.h"
#include "platform/olecolor.h"
#include "printing/printwindow.h"
#include "printing/loadingnotice.h"
#include "printing/pageview.h"
#include "printing/printjob.h"
#include "storage/datagrid.h"
#include "support/decode.h"
#include "support/temphome.h"
#include "printing/printfixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>


using PrintJobTest = TempHomeTest;

TEST_F(PrintJobTest, FewerRecordsThanOneSheetPrintOneSheet)
{
    // The print checks refuse fewer records than one sheet of the layout in force; a job
    // started with them all the same prints one sheet, the rest repeating the last record.
    PrintFixture f;
    f.records(9);
    f.job.showLoadingNotice();
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "1");
    // layoutShown stays at zero, so the job printed without turning to the layout pane.
    EXPECT_EQ(f.layoutShown, 0);
    ASSERT_NE(f.job.printWindow(), nullptr);
    const PrintDocument &doc = f.job.printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 1);
    const PageContent page = doc.page(0);
    // Ten label slots on the one page show that the fixture's layout holds ten labels per sheet.
    ASSERT_EQ(page.labels.size(), 10);
    // Slots 9 and 10 (indexes 8 and 9) both carry record 9: the slot past the last record repeats
    // it.
    EXPECT_EQ(page.labels[8].record, 9);
    EXPECT_EQ(page.labels[9].record, 9);
}

TEST_F(PrintJobTest, ALayoutWithoutLabelsPrintsNothingAndTheNoticeGoes)
{
    PrintFixture f;
    f.records(9);
    // Zero columns leaves no slot on a sheet: sheetsToPrint still reads "1", the layout pane is
    // shown once and no print window opens.
    f.geometry.columnCount = "0";
    f.job.showLoadingNotice();
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "1");
    EXPECT_EQ(f.layoutShown, 1);
    EXPECT_EQ(f.job.printWindow(), nullptr);
    EXPECT_FALSE(f.job.loadingNotice()->isVisible());

    // A failure on the way out takes the notice with it too.
    f.job.showLayoutPane = [] { throw std::runtime_error("the layout pane is gone"); };
    f.job.showLoadingNotice();
    EXPECT_THROW(f.job.startPrintJob(), std::runtime_error);
    EXPECT_FALSE(f.job.loadingNotice()->isVisible());
    // Without a data grid the job returns without throwing, and the notice is still taken down.
    f.job.sources.dataGrid = nullptr;
    f.job.showLoadingNotice();
    f.job.startPrintJob();
    EXPECT_FALSE(f.job.loadingNotice()->isVisible());
}

TEST_F(PrintJobTest, TheLoadingNoticeIsPaintedBeforeThePrintStarts)
{
    PrintFixture f;
    f.records(10);
    f.job.showLoadingNotice();
    ASSERT_NE(f.job.loadingNotice(), nullptr);
    // A paint count above zero right after showLoadingNotice shows the notice was painted at once,
    // not left to a later event.
    EXPECT_GT(f.job.loadingNotice()->paintCount(), 0);
}

TEST_F(PrintJobTest, RecordsFillThePagesWhichScanAndTheDesignKeepsItsTexts)
{
    PrintFixture f;
    ASSERT_TRUE(f.designBarcode());
    ASSERT_TRUE(f.label.createText(1));
    f.records(12);
    f.job.startPrintJob();
    // Twelve records at ten per sheet need two sheets, since 12 / 10 rounds up to 2.
    EXPECT_EQ(f.job.sheetsToPrint, "2");
    ASSERT_NE(f.job.printWindow(), nullptr);
    const PrintDocument &doc = f.job.printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 2);
    // The job ran the palette once and turned the canvas grid back on after printing.
    EXPECT_EQ(f.paletteRuns, 1);
    EXPECT_TRUE(f.canvas->Grid());
    // The design's own texts are back.
    EXPECT_EQ(f.label.barcodeObject(1)->barMessage, "123456");
    EXPECT_EQ(f.label.textObject(1)->Caption, "label");

    // Page 1 at 300 dpi: the label in column 2, row 1 carries record 6.
    const double k = 300 / 254.0;
    QImage page(int(2100 * k), int(2970 * k), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    doc.paintPage(p, 0, k);
    p.end();
    // Each slot is 1050 x 570 tenths of a millimetre, starting 6 mm down. Record 6 in column 2 of
    // row 1 shows the records run down column 1 (records 1 to 5) before filling column 2.
    const QImage label6 = page.copy(QRect(int(1050 * k), int(60 * k), int(1050 * k), int(570 * k)));
    EXPECT_EQ(decode(label6, ZXing::BarcodeFormat::Code128), "CODE-6");
    const QImage label1 = page.copy(QRect(0, int(60 * k), int(1050 * k), int(570 * k)));
    EXPECT_EQ(decode(label1, ZXing::BarcodeFormat::Code128), "CODE-1");

    // The same document as a PDF, rasterised as a printer would: page 2 ends with record 12.
    const QString pdf = homePath() + "/labels.pdf";
    ASSERT_TRUE(f.job.printWindow()->exportPdf(pdf));
    // The skip comes only after the painted page was checked, because the PDF half needs the
    // external pdftoppm.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QProcess::execute("pdftoppm", {"-r", "300", "-f", "2", "-l", "2", "-png", pdf, homePath() + "/page"});
    const QImage page2(homePath() + "/page-2.png");
    ASSERT_FALSE(page2.isNull());
    // The scale is taken from the raster's own width, not assumed to be exactly 300 dpi.
    const double k2 = page2.width() / 2100.0;
    // The bottom slot of column 2 starts at 60 + 4 × 570 = 2340 and is page 2's tenth slot. Page 2
    // holds only records 11 and 12, so this slot repeats record 12.
    const QImage last = page2.copy(QRect(int(1050 * k2), int(2340 * k2), int(1050 * k2), int(570 * k2)));
    EXPECT_EQ(decode(last, ZXing::BarcodeFormat::Code128), "CODE-12");
    const QImage first = page2.copy(QRect(0, int(60 * k2), int(1050 * k2), int(570 * k2)));
    EXPECT_EQ(decode(first, ZXing::BarcodeFormat::Code128), "CODE-11");
}

TEST_F(PrintJobTest, APrintWhileTheWindowIsOpenShowsTheRecordsAndDesignOfNow)
{
    PrintFixture f;
    ASSERT_TRUE(f.label.createText(1));
    f.records(10);
    f.job.startPrintJob();
    ASSERT_NE(f.job.printWindow(), nullptr);
    PrintWindow *first = f.job.printWindow();
    EXPECT_EQ(first->document().pageCount(), 1);
    // Setting the current page lets the test check that a second print leaves the view on the page
    // it was showing.
    first->pageView()->showPage(0);

    f.records(30);
    ASSERT_TRUE(f.label.createText(2));
    f.job.showLoadingNotice();
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "3");
    EXPECT_EQ(f.job.printWindow(), first) << "the open window takes the new pages";
    const PrintDocument &doc = first->document();
    EXPECT_EQ(doc.pageCount(), 3);
    // Two items show that the document took the design as it stood at the second start, with text
    // 2 added.
    EXPECT_EQ(doc.label().items().size(), 2u);
    // Thirty records fill three sheets of ten exactly, so the last slot carries record 30 itself,
    // not a repeat.
    EXPECT_EQ(doc.page(2).labels.last().record, 30);
    EXPECT_EQ(first->pageView()->currentPage(), 0);
    // The notice shown before the second job stays visible while the window is still open.
    EXPECT_TRUE(f.job.loadingNotice()->isVisible()) << "behind the window, until it closes";
}

TEST_F(PrintJobTest, AnObjectReachingPastTheLabelPrintsOnlyOnTheLabel)
{
    PrintFixture f;
    ASSERT_TRUE(f.label.createText(1));
    f.label.updateText(1, [](TextObject &t) {
        t.Left = 4500;
        t.Width = 6000; // reaches far past the 5953-twip canvas
        t.Caption = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
        t.Alignment = 0;
    });
    ASSERT_TRUE(f.label.createBarcode(1));
    f.label.updateBarcode(1, [](BarcodeObject &b) { b.Left = 5000; b.Top = 1500; b.Width = 3000; });
    f.geometry.columnCount = "1"; // one column: the page right of the label stays empty
    f.records(5);
    f.job.startPrintJob();
    ASSERT_NE(f.job.printWindow(), nullptr);
    // 150 dpi is enough here: the test looks for ink outside the label, not for a readable
    // barcode.
    const double k = 150 / 254.0;
    QImage page(int(2100 * k), int(2970 * k), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        f.job.printWindow()->document().paintPage(p, 0, k);
    }
    // With one column the label ends at 1050 tenths of a millimetre; one pixel of slack allows for
    // rounding at the edge.
    const int labelRight = int(1050 * k) + 1;
    int inside = 0;
    // Rows from 7 mm to 290 mm are scanned; any dark pixel right of the label fails the test at
    // once.
    for (int y = int(70 * k); y < int(2900 * k); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 100) {
                if (x <= labelRight)
                    ++inside;
                else
                    FAIL() << "drawn past the label at " << x << "," << y;
            }
    EXPECT_GT(inside, 0);
}

TEST_F(PrintJobTest, AFractionalRowCountNeverDropsRecords)
{
    // A project file edited by hand may carry "2,5" rows: the pages hold 2 rows of 2 labels,
    // so 10 records need 3 pages, and the last page still carries record 10.
    PrintFixture f;
    f.geometry.rowCount = "2,5";
    f.records(10);
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "3");
    ASSERT_NE(f.job.printWindow(), nullptr);
    const PrintDocument &doc = f.job.printWindow()->document();
    ASSERT_EQ(doc.pageCount(), 3);
    int labels = 0;
    for (int p = 0; p < doc.pageCount(); ++p)
        labels += int(doc.page(p).labels.size());
    EXPECT_EQ(labels, 12);
    // The two spare slots on page 3 repeat record 10, which is why it is still the last label.
    EXPECT_EQ(doc.page(2).labels.last().record, 10);
}

TEST_F(PrintJobTest, TheNoticeAndThePrintWindowLookAsDesigned)
{
    LoadingNotice notice;
    struct Caption { const char *name; const char *text; int points; std::uint32_t colour; QRect place; };
    // Places in pixels: the twips of the design over 15.
    const Caption captions[] = {
        {"Label1", "LOADING DATA...", 72, 0xFFFF80, QRect(-64, 128, 1217, 169)},
        {"Label2", " Showing Print Form !!!", 48, 0xFFFF00, QRect(80, 264, 1217, 249)},
        {"Label3", "please...", 72, 0xC0C000, QRect(-344, 344, 1145, 169)},
        {"Label4", "a few seconds", 48, 0x808000, QRect(0, 456, 1217, 249)},
    };
    for (const Caption &c : captions) {
        auto *label = notice.findChild<QLabel *>(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->font().pointSize(), c.points) << c.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), oleToColor(c.colour)) << c.name;
        EXPECT_EQ(label->geometry(), c.place) << c.name;
        // Only horizontal centring is checked; other alignment flags may be set as well.
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << c.name;
    }
    // The emblem behind them is dark blue, drawn in full.
    notice.resize(1400, 1200);
    const QImage shot = notice.grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            blue += c.blue() > 90 && c.red() < 60 && c.green() < 70;
        }
    EXPECT_GT(blue, 5000);

    PrintWindow window;
    EXPECT_EQ(window.windowTitle(), "Print Preview");
    EXPECT_TRUE(window.autoFillBackground());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    auto *display = window.findChild<QWidget *>("frDisplay");
    ASSERT_NE(display, nullptr);
    window.resize(1500, 900);
    // The display frame keeps its designed place and size when the window grows; it does not
    // stretch.
    EXPECT_EQ(display->geometry(), QRect(40, 0, 1297, 673)) << "resizing the window leaves it in place";
    const QList<QLabel *> emblems = window.findChildren<QLabel *>("Image1");
    // Fifty 32 x 32 emblems each carry a pixmap and stay clear of the display, lying to its left,
    // to its right or below it; the three counts add up to fifty.
    ASSERT_EQ(emblems.size(), 50);
    int left = 0, right = 0, bottom = 0;
    for (const QLabel *emblem : emblems) {
        EXPECT_EQ(emblem->size(), QSize(32, 32));
        ASSERT_FALSE(emblem->pixmap().isNull());
        EXPECT_FALSE(emblem->geometry().intersects(display->geometry()));
        left += emblem->x() < display->x();
        right += emblem->x() >= display->geometry().right();
        bottom += emblem->y() >= display->geometry().bottom();
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(left + right + bottom, 50);
}

TEST_F(PrintJobTest, SaveAsPdfGivesAPdfFileAndAsksBeforeReplacingOne)
{
    PrintFixture f;
    f.records(10);
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    auto *button = window->findChild<QPushButton *>(QStringLiteral("PdfButton"));
    ASSERT_NE(button, nullptr);
    ScopedScriptedFileDialogs dialogs;
    // The path is typed without an extension; the save must add .pdf and write nothing under the
    // bare name.
    const QString typed = homePath() + "/labels"; // typed without the extension
    const QString written = typed + ".pdf";
    auto startsAsPdf = [&] {
        QFile file(written);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    };

    // Cancelled: nothing is written.
    button->click();
    // The single request, with its Save mode, title and pdf suffix, shows that the click opened
    // the dialog once even though no file was written.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs.requests[0].title, "Save as PDF");
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "pdf");
    EXPECT_FALSE(QFile::exists(written));

    dialogs.answers << typed;
    // Clearing the messages lets the next check prove that a new file is saved without a replace
    // prompt.
    messages.clear();
    button->click();
    EXPECT_TRUE(startsAsPdf()) << "the file carries the .pdf extension";
    EXPECT_FALSE(QFile::exists(typed));
    EXPECT_TRUE(messages.entries.isEmpty());

    // An existing file: No keeps it, Yes replaces it.
    {
        QFile old(written);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep");
    }
    dialogs.answers << written;
    // With No, the old four-byte file is kept, so it does not start with %PDF-.
    messages.answers << MsgAnswer::No;
    button->click();
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.entries[0].text, "The file \"labels.pdf\" already exists. Do you want to replace it?");
    EXPECT_FALSE(startsAsPdf());

    dialogs.answers << written;
    messages.answers << MsgAnswer::Yes;
    button->click();
    EXPECT_TRUE(startsAsPdf());
}

TEST_F(PrintJobTest, ThePrintWindowsCloseButtonTakesTheLoadingNoticeWithIt)
{
    PrintFixture f;
    f.records(10);
    f.job.showLoadingNotice();
    f.job.startPrintJob();
    ASSERT_NE(f.job.printWindow(), nullptr);
    EXPECT_TRUE(f.job.loadingNotice()->isVisible());
    // The close button hides the notice as well, which otherwise stays up behind the window.
    f.job.printWindow()->findChild<QPushButton *>("CloseButton")->click();
    EXPECT_FALSE(f.job.loadingNotice()->isVisible());
}

TEST(PrintLayoutFrom, TheFrameEnclosesTheLabelsThatPrintWhateverOrderTheyWereTypedIn)
{
    // A 1 x 1 layout of 50 x 60 mm, then 3 columns and 2 rows typed: the geometry's block is
    // still the first label's, the print's is the six labels'.
    SheetGeometry g;
    g.rowCount = QStringLiteral("2");
    g.columnCount = QStringLiteral("3");
    g.labelHeight = QStringLiteral("500");
    g.labelWidth = QStringLiteral("600");
    g.blockHeight = QStringLiteral("500");
    g.blockWidth = QStringLiteral("600");
    g.topMargin = QStringLiteral("10");
    g.leftMargin = QStringLiteral("10");
    const PageContent page = composePage(printLayoutFrom(g), 0, 7);
    ASSERT_TRUE(page.frameTenthMm.has_value());
    // Three columns of two rows give six slots, although the geometry's block is still the size of
    // one label.
    ASSERT_EQ(page.labels.size(), 6);
    QRect labels;
    for (const PlacedLabel &p : page.labels)
        labels |= p.rectTenthMm;
    EXPECT_EQ(page.frameTenthMm->topLeft(), labels.topLeft());
    // The frame runs from corner to corner: its far corner is where the last label ends.
    EXPECT_EQ(page.frameTenthMm->bottomRight(), labels.bottomRight() + QPoint(1, 1));
    // The margins typed as "10" come out as 100 tenths of a millimetre, so the far corner is 100 +
    // 3 × 600 = 1900 across and 100 + 2 × 500 = 1100 down.
    EXPECT_EQ(page.frameTenthMm->bottomRight(), QPoint(100 + 3 * 600, 100 + 2 * 500));
}
