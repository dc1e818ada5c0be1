#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/filedialog.h"
#include "platform/gripcontrol.h"
#include "platform/olecolor.h"
#include "printing/printwindow.h"
#include "printing/loadingnotice.h"
#include "printing/printjob.h"
#include "storage/datagrid.h"
#include "support/decode.h"
#include "support/temphome.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

namespace {
struct PrintFixture {
    QWidget window;
    MainLabel label;
    DesignCanvas *canvas = nullptr;
    SheetGeometry geometry;
    DataGrid grid;
    GripControl grips;
    PrintJob job{&window};
    int paletteRuns = 0;
    int layoutShown = 0;

    PrintFixture()
    {
        canvas = new DesignCanvas(&window);
        canvas->setMainLabel(&label);
        canvas->setSize(5952.756f, 3231.496f); // 105 x 57 mm
        geometry.rowCount = "5";
        geometry.columnCount = "2";
        geometry.labelHeight = "570";
        geometry.labelWidth = "1050";
        geometry.blockHeight = "2850";
        geometry.blockWidth = "2100";
        geometry.topMargin = "6";
        geometry.leftMargin = "0";
        job.sources.mainLabel = &label;
        job.sources.canvas = canvas;
        job.sources.geometry = &geometry;
        job.sources.dataGrid = &grid;
        job.sources.grips = &grips;
        job.applyStartPalette = [this] { ++paletteRuns; };
        job.showLayoutPane = [this] { ++layoutShown; };
    }
    void records(int n)
    {
        grid.resize(n + 1, 3);
        grid.setCell(0, 1, "Barcode(1)");
        grid.setCell(0, 2, "Text(1)");
        for (int r = 1; r <= n; ++r) {
            grid.setCell(r, 0, QString::number(r));
            grid.setCell(r, 1, QStringLiteral("CODE-%1").arg(r));
            grid.setCell(r, 2, QStringLiteral("Record %1").arg(r));
        }
    }
};
} // namespace

using PrintJobTest = TempHomeTest;

TEST_F(PrintJobTest, LessThanOneSheetOfRecordsPrintsNothingAndShowsTheLayout)
{
    PrintFixture f;
    f.records(9);
    f.job.showLoadingNotice();
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "1");
    EXPECT_EQ(f.layoutShown, 1);
    EXPECT_EQ(f.job.printWindow(), nullptr);
    EXPECT_FALSE(f.job.loadingNotice()->isVisible());
}

TEST_F(PrintJobTest, RecordsFillThePagesWhichScanAndTheDesignKeepsItsTexts)
{
    PrintFixture f;
    ASSERT_TRUE(f.label.createBarcode(1));
    f.label.updateBarcode(1, [](BarcodeObject &b) {
        b.barSymbology = 6; // Code 128
        b.Left = 300;
        b.Top = 300;
        b.Width = 4500;
        b.Height = 1800;
        b.barNarrowWidth = 15;
        b.barHeight = 500;
    });
    ASSERT_TRUE(f.label.createText(1));
    f.records(12);
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "2");
    ASSERT_NE(f.job.printWindow(), nullptr);
    const PreviewDocument &doc = f.job.printWindow()->document();
    ASSERT_EQ(doc.pages().size(), 2);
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
    const QImage label6 = page.copy(QRect(int(1050 * k), int(60 * k), int(1050 * k), int(570 * k)));
    EXPECT_EQ(decode(label6, ZXing::BarcodeFormat::Code128), "CODE-6");
    const QImage label1 = page.copy(QRect(0, int(60 * k), int(1050 * k), int(570 * k)));
    EXPECT_EQ(decode(label1, ZXing::BarcodeFormat::Code128), "CODE-1");

    // The same document as a PDF, rasterised as a printer would: page 2 ends with record 12.
    const QString pdf = homePath() + "/labels.pdf";
    ASSERT_TRUE(f.job.printWindow()->exportPdf(pdf));
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QProcess::execute("pdftoppm", {"-r", "300", "-f", "2", "-l", "2", "-png", pdf, homePath() + "/page"});
    const QImage page2(homePath() + "/page-2.png");
    ASSERT_FALSE(page2.isNull());
    const double k2 = page2.width() / 2100.0;
    const QImage last = page2.copy(QRect(int(1050 * k2), int(2340 * k2), int(1050 * k2), int(570 * k2)));
    EXPECT_EQ(decode(last, ZXing::BarcodeFormat::Code128), "CODE-12");
    const QImage first = page2.copy(QRect(0, int(60 * k2), int(1050 * k2), int(570 * k2)));
    EXPECT_EQ(decode(first, ZXing::BarcodeFormat::Code128), "CODE-11");
}

TEST_F(PrintJobTest, AnOpenPrintWindowIsShownAgainWithoutComposing)
{
    PrintFixture f;
    f.records(10);
    f.job.startPrintJob();
    ASSERT_NE(f.job.printWindow(), nullptr);
    PrintWindow *first = f.job.printWindow();
    EXPECT_EQ(first->document().pages().size(), 1);
    f.records(30);
    f.job.startPrintJob();
    EXPECT_EQ(f.job.sheetsToPrint, "3");
    EXPECT_EQ(f.job.printWindow(), first);
    EXPECT_EQ(first->document().pages().size(), 1);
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
    QPicture picture = f.canvas->renderToPicture();
    QImage image(f.canvas->width() * 3, f.canvas->height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawPicture(0, 0, picture);
    }
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (x < f.canvas->width())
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
    const auto &pages = f.job.printWindow()->document().pages();
    ASSERT_EQ(pages.size(), 3);
    int labels = 0;
    for (const auto &page : pages)
        for (const auto &item : page)
            labels += item.kind == PreviewDocument::Item::Picture;
    EXPECT_EQ(labels, 12);
}

TEST_F(PrintJobTest, TheNoticeAndThePrintWindowLookAsDesigned)
{
    LoadingNotice notice;
    struct Caption { const char *name; const char *text; int points; std::uint32_t colour; };
    const Caption captions[] = {
        {"Label1", "LOADING DATA...", 72, 0xFFFF80},
        {"Label2", " Showing Print Form !!!", 48, 0xFFFF00},
        {"Label3", "please...", 72, 0xC0C000},
        {"Label4", "a few seconds", 48, 0x808000},
    };
    for (const Caption &c : captions) {
        auto *label = notice.findChild<QLabel *>(c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->font().pointSize(), c.points) << c.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), oleToColor(c.colour)) << c.name;
    }
    PrintWindow window;
    EXPECT_EQ(window.windowTitle(), "Print Preview");
    EXPECT_TRUE(window.autoFillBackground());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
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
    const QString typed = homePath() + "/labels"; // typed without the extension
    const QString written = typed + ".pdf";
    auto startsAsPdf = [&] {
        QFile file(written);
        return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    };

    // Cancelled: nothing is written.
    button->click();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs.requests[0].title, "Save as PDF");
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "pdf");
    EXPECT_FALSE(QFile::exists(written));

    dialogs.answers << typed;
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
    f.job.printWindow()->findChild<QPushButton *>("CloseButton")->click();
    EXPECT_FALSE(f.job.loadingNotice()->isVisible());
}
