// What a print puts on paper and into files: exact places, nothing of the canvas, files that
// are whole or absent, and pages drawn only when they are looked at.
#include "design/textobjectwidget.h"
#include "printing/pageview.h"
#include "printing/pdffile.h"
#include "printing/printfixture.h"
#include "printing/printwindow.h"
#include "support/temphome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// A device that keeps nothing and counts what is drawn on it.
class CountingEngine : public QPaintEngine
{
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPath(const QPainterPath &) override { ++paths; }
    void drawLines(const QLineF *, int n) override { lines += n; }
    void drawRects(const QRectF *, int n) override { rects += n; }
    void drawPolygon(const QPointF *, int n, PolygonDrawMode) override { points += n; }
    void drawPoints(const QPointF *, int n) override { points += n; }
    void drawTextItem(const QPointF &, const QTextItem &) override { ++texts; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++images; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++images; }
    Type type() const override { return QPaintEngine::User; }
    int paths = 0, lines = 0, rects = 0, points = 0, texts = 0, images = 0;
    QList<int> all() const { return {paths, lines, rects, points, texts, images}; }
};

class CountingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable CountingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2480;
        case PdmHeight: return 3508;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 32;
        }
    }
};

void designBarcodeAndText(PrintFixture &f)
{
    ASSERT_TRUE(f.designBarcode());
    ASSERT_TRUE(f.label.createText(1));
    f.label.updateText(1, [](TextObject &t) { t.Left = 300; t.Top = 2300; t.Width = 3000; t.Height = 400; });
}

// The bounding box of the dark pixels (grey below half), empty when there are none.
QRect inkBox(const QImage &image)
{
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

using PrintOutputTest = TempHomeTest;

TEST_F(PrintOutputTest, TheCanvasGridLeavesNoTraceOnPaper)
{
    PrintFixture f;
    designBarcodeAndText(f);
    f.records(25);
    struct Output {
        qint64 pdfBytes;
        QList<int> drawn;
    };
    auto printWithGrid = [&](bool grid) {
        f.canvas->setGrid(grid);
        f.job.startPrintJob();
        f.canvas->setGrid(grid); // the print switches it back on
        const PrintDocument &doc = f.job.printWindow()->document();
        CountingDevice device;
        {
            QPainter painter(&device);
            for (int p = 0; p < doc.pageCount(); ++p)
                doc.paintPage(painter, p, 300 / 254.0);
        }
        const QString pdf = homePath() + QStringLiteral("/grid-%1.pdf").arg(grid);
        EXPECT_TRUE(f.job.printWindow()->exportPdf(pdf));
        return Output{QFileInfo(pdf).size(), device.engine.all()};
    };
    const Output on = printWithGrid(true);
    ASSERT_TRUE(f.canvas->drawnPoints().size() > 100) << "the grid is there on the canvas";
    const Output off = printWithGrid(false);
    EXPECT_EQ(on.drawn, off.drawn);
    EXPECT_EQ(on.drawn[3], 0) << "no points";
    EXPECT_EQ(on.pdfBytes, off.pdfBytes);
    EXPECT_LT(on.pdfBytes, 60000) << "three pages of ten labels";
}

TEST_F(PrintOutputTest, AnObjectOffTheScreensPixelsLandsWhereTheDesignPutsIt)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // A 1,2 mm black square at 1237 x 613 twips: neither lies on a whole screen pixel.
    PrintFixture f;
    ShapeObject *square = f.label.createShape(1);
    square->Left = 1237; square->Top = 613;
    square->Width = square->Height = 68.03f; // 1,2 mm
    square->FillStyle = 0; square->FillColor = 0; square->BorderStyle = 0;
    f.label.notifyChanged(ObjectKind::Shape, 1);
    f.records(3);
    f.job.startPrintJob();
    const QString pdf = homePath() + "/square.pdf";
    ASSERT_TRUE(f.job.printWindow()->exportPdf(pdf));

    // The first label sits at (0, 6 mm); the square's corner is at 1237 and 613 twips of it.
    const double twipsPerMm = 1440 / 25.4;
    const double left = 1237 / twipsPerMm, top = 6 + 613 / twipsPerMm;
    const int dpi = 2400;
    const double dotsPerMm = dpi / 25.4;
    const int x0 = int((left - 1) * dotsPerMm), y0 = int((top - 1) * dotsPerMm);
    QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-x", QString::number(x0), "-y",
                                   QString::number(y0), "-W", "400", "-H", "400", "-gray", "-png", pdf,
                                   homePath() + "/crop"});
    const QImage crop(homePath() + "/crop-1.png");
    ASSERT_FALSE(crop.isNull());
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    for (int y = 0; y < crop.height(); ++y)
        for (int x = 0; x < crop.width(); ++x)
            if (qGray(crop.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the square is on the page";
    const double tolerance = 0.05; // mm
    EXPECT_NEAR((x0 + minX) / dotsPerMm, left, tolerance);
    EXPECT_NEAR((y0 + minY) / dotsPerMm, top, tolerance);
    EXPECT_NEAR((maxX - minX + 1) / dotsPerMm, 1.2, tolerance);
    EXPECT_NEAR((maxY - minY + 1) / dotsPerMm, 1.2, tolerance);
}

TEST_F(PrintOutputTest, TextOnPaperKeepsItsPointSize)
{
    // A caption of capitals, in a box with room to spare, on every label of the sheet. Pages
    // on screen are drawn at 96 dpi, where a font's size needs no care; a printer's or a PDF's
    // resolution is many times that, and a point must stay 1/72 inch there. 10 pt is 13,33
    // pixels of 1/96 inch, between two whole ones, which the font engine would round to.
    for (const double points : {10.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        PrintFixture f;
        const FontSpec spec{QStringLiteral("DejaVu Sans"), points};
        const QString caption = QStringLiteral("HHHH");
        ASSERT_TRUE(f.label.createText(1));
        f.label.updateText(1, [&](TextObject &t) {
            t.Left = 600; t.Top = 600; t.Width = 3600; t.Height = 1200;
            t.Direction = 3; t.Alignment = 0;
            t.font = spec;
            t.Caption = caption;
        });
        f.grid.resize(2, 2); // one record, whose only column fills the text
        f.grid.setCell(0, 1, QStringLiteral("Text(1)"));
        f.grid.setCell(1, 0, QStringLiteral("1"));
        f.grid.setCell(1, 1, caption);
        f.job.startPrintJob();
        ASSERT_NE(f.job.printWindow(), nullptr);
        const PrintDocument &doc = f.job.printWindow()->document();
        const QString pdf = homePath() + QStringLiteral("/text-%1.pdf").arg(points);
        ASSERT_TRUE(f.job.printWindow()->exportPdf(pdf));

        // The ink of the caption as the font's own outlines give it, in ems of the font's size.
        QFont large = TextObjectWidget::toQFont(spec);
        large.setPixelSize(2000);
        const QSizeF inkEms = QFontMetricsF(large).tightBoundingRect(caption).size() / 2000.0;
        ASSERT_GT(inkEms.height(), 0.5) << "capitals stand at least half the font's size";

        // The first label's inside, 1 mm clear of its edges (the frame around the block), in mm.
        const QRectF labelInside(1, 7, 103, 55);
        for (int dpi : {300, 600}) {
            const double dotsPerMm = dpi / 25.4;
            const QRect area = QRectF(labelInside.topLeft() * dotsPerMm, labelInside.size() * dotsPerMm).toRect();
            const QSizeF expected = inkEms * (spec.size * dpi / 72.0); // an em is the size in points

            // A printer's page: a device whose own resolution is `dpi`.
            QImage printed(area.size(), QImage::Format_RGB32);
            printed.setDotsPerMeterX(qRound(dpi / 0.0254));
            printed.setDotsPerMeterY(qRound(dpi / 0.0254));
            ASSERT_EQ(printed.logicalDpiY(), dpi);
            printed.fill(Qt::white);
            {
                QPainter painter(&printed);
                painter.translate(-area.topLeft());
                doc.paintPage(painter, 0, dpi / 254.0);
            }
            // The PDF as a printer at `dpi` prints it.
            std::vector<std::pair<const char *, QImage>> pages{{"printer", printed}};
            if (canRasterisePdf()) {
                pages.emplace_back("PDF", rasterisePdfPage(pdf, 1, dpi, homePath(), area));
                ASSERT_EQ(pages.back().second.size(), area.size());
            }

            for (const auto &[road, page] : pages) {
                const QRect ink = inkBox(page);
                ASSERT_FALSE(ink.isEmpty()) << road << " at " << dpi << " dpi";
                EXPECT_NEAR(ink.height(), expected.height(), 0.02 * expected.height()) << road << " at " << dpi << " dpi";
                EXPECT_NEAR(ink.width(), expected.width(), 0.02 * expected.width()) << road << " at " << dpi << " dpi";
            }
        }
    }
    if (!canRasterisePdf())
        GTEST_SKIP() << "pdftoppm is not installed: the printer's pages were measured, the PDF's were not";
}

TEST_F(PrintOutputTest, TurnedTextPrintsWhereTheCanvasShowsIt)
{
    // Texts reading up and down at two sizes, and a horizontal and an upside-down one, on one
    // label. Each is placed by whole canvas pixels and by offsets of 3 and 2 canvas pixels
    // across its line; on paper the font is drawn many times larger than on screen, and the
    // same pixels must still be the canvas's, not the magnified font's.
    struct Text {
        const char *what;
        int direction, alignment;
        double points;
        float left, top, width, height; // twips, whole canvas pixels
    };
    const Text texts[] = {
        {"8,25 pt reading up", 0, 0, 8.25, 150, 150, 450, 2700},
        {"8,25 pt reading down", 1, 0, 8.25, 750, 150, 450, 2700},
        {"36 pt reading up", 0, 0, 36, 1350, 150, 1125, 2700},
        {"36 pt reading down", 1, 2, 36, 2625, 150, 1125, 2700},
        {"12 pt horizontal", 3, 2, 12, 3900, 150, 1950, 450},
        {"12 pt upside down", 2, 1, 12, 3900, 900, 1950, 450},
    };
    const QString caption = QStringLiteral("HHHH");
    PrintFixture f;
    f.canvas->setGrid(false);
    int index = 0;
    for (const Text &t : texts) {
        ASSERT_TRUE(f.label.createText(++index));
        f.label.updateText(index, [&](TextObject &o) {
            o.Left = t.left; o.Top = t.top; o.Width = t.width; o.Height = t.height;
            o.Direction = t.direction; o.Alignment = t.alignment;
            o.font = FontSpec{QStringLiteral("DejaVu Sans"), t.points};
            o.Caption = caption;
        });
    }
    f.grid.resize(2, index + 1); // one record, which fills every text with the same caption
    f.grid.setCell(1, 0, QStringLiteral("1"));
    for (int column = 1; column <= index; ++column) {
        f.grid.setCell(0, column, QStringLiteral("Text(%1)").arg(column));
        f.grid.setCell(1, column, caption);
    }

    // Where the canvas shows each text's ink, in mm from the text's own top left corner.
    const double mmPerPixel = 25.4 / 96;
    std::vector<QRectF> onCanvas;
    for (int i = 1; i <= index; ++i) {
        TextObjectWidget *widget = f.canvas->textWidget(i);
        ASSERT_NE(widget, nullptr);
        const Text &t = texts[i - 1];
        ASSERT_EQ(widget->geometry(), QRect(int(t.left / 15), int(t.top / 15), int(t.width / 15), int(t.height / 15)))
            << t.what;
        QImage shown(widget->size(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        widget->render(&shown);
        const QRect ink = inkBox(shown);
        ASSERT_FALSE(ink.isEmpty()) << t.what;
        onCanvas.push_back(QRectF(QPointF(ink.topLeft()) * mmPerPixel, QSizeF(ink.size()) * mmPerPixel));
    }

    f.job.startPrintJob();
    ASSERT_NE(f.job.printWindow(), nullptr);
    const PrintDocument &doc = f.job.printWindow()->document();
    const QString pdf = homePath() + QStringLiteral("/turned.pdf");
    ASSERT_TRUE(f.job.printWindow()->exportPdf(pdf));

    const double twipsPerMm = 1440 / 25.4;
    const int dpi = 1200;
    const double dotsPerMm = dpi / 25.4;
    for (int i = 1; i <= index; ++i) {
        const Text &t = texts[i - 1];
        // The text's box on the first label, which lies at (0, 6 mm), and 1 mm round it.
        const QPointF corner(t.left / twipsPerMm, 6 + t.top / twipsPerMm);
        const QRectF around = QRectF(corner, QSizeF(t.width, t.height) / twipsPerMm).adjusted(-1, -1, 1, 1);
        const QRect area = QRectF(around.topLeft() * dotsPerMm, around.size() * dotsPerMm).toRect();

        QImage printed(area.size(), QImage::Format_RGB32);
        printed.setDotsPerMeterX(qRound(dpi / 0.0254));
        printed.setDotsPerMeterY(qRound(dpi / 0.0254));
        printed.fill(Qt::white);
        {
            QPainter painter(&printed);
            painter.translate(-area.topLeft());
            doc.paintPage(painter, 0, dpi / 254.0);
        }
        std::vector<std::pair<const char *, QImage>> pages{{"printer", printed}};
        if (canRasterisePdf())
            pages.emplace_back("PDF", rasterisePdfPage(pdf, 1, dpi, homePath(), area));

        // The caption's ink at its exact size: along its line and across it, mm.
        QFont large = TextObjectWidget::toQFont(FontSpec{QStringLiteral("DejaVu Sans"), t.points});
        large.setPixelSize(2000);
        const QSizeF inkEms = QFontMetricsF(large).tightBoundingRect(caption).size() / 2000.0;
        const QSizeF exact = inkEms * (t.points * 25.4 / 72); // an em is the size in points
        const bool turned = t.direction == 0 || t.direction == 1;

        const QRectF canvas = onCanvas[std::size_t(i - 1)];
        for (const auto &[road, page] : pages) {
            const QRect ink = inkBox(page);
            ASSERT_FALSE(ink.isEmpty()) << t.what << " " << road;
            const QRectF paper((area.x() + ink.x()) / dotsPerMm - corner.x(), (area.y() + ink.y()) / dotsPerMm - corner.y(),
                               ink.width() / dotsPerMm, ink.height() / dotsPerMm);
            const std::string where = std::string(t.what) + " on the " + road;
            // The screen's glyphs are hinted to whole pixels; the rest must be the same place.
            EXPECT_NEAR(paper.center().x(), canvas.center().x(), 0.25) << where;
            EXPECT_NEAR(paper.center().y(), canvas.center().y(), 0.25) << where;
            const QSizeF printed = turned ? paper.size().transposed() : paper.size();
            EXPECT_NEAR(printed.width(), exact.width(), 0.02 * exact.width()) << where << ": its length";
            EXPECT_NEAR(printed.height(), exact.height(), 0.02 * exact.height()) << where << ": its height";
        }
    }
    if (!canRasterisePdf())
        GTEST_SKIP() << "pdftoppm is not installed: the printer's pages were measured, the PDF's were not";
}

TEST_F(PrintOutputTest, AStoppedPdfLeavesNoFileAndAnOldOneAsItWas)
{
    PrintFixture f;
    designBarcodeAndText(f);
    f.records(60); // 6 pages
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    const QString folder = homePath() + "/out";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/labels.pdf";
    QList<int> told;
    auto stopAfter = [&told](int pages) {
        return [&told, pages](int done, int all) {
            told << done;
            EXPECT_EQ(all, 6);
            return done < pages;
        };
    };
    EXPECT_FALSE(window->exportPdf(path, stopAfter(2)));
    EXPECT_EQ(told, (QList<int>{1, 2}));
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();

    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file");
    }
    EXPECT_FALSE(window->exportPdf(path, stopAfter(3)));
    EXPECT_EQ(filesIn(folder), QStringList{"labels.pdf"});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older file");
    kept.close();

    told.clear();
    EXPECT_TRUE(window->exportPdf(path, stopAfter(100)));
    EXPECT_EQ(told.size(), 6);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(5), "%PDF-");
}

TEST_F(PrintOutputTest, ThePrintWindowDrawsOnlyThePagesOnShow)
{
    PrintFixture f;
    designBarcodeAndText(f);
    f.records(3000); // 300 pages
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    PageView *view = window->pageView();
    EXPECT_EQ(view->pageCount(), 300);
    EXPECT_GE(view->pagesDrawn(), 1) << "the first page shows at once";
    EXPECT_LE(view->pagesDrawn(), 2);

    view->showPage(249);
    view->viewport()->repaint();
    EXPECT_EQ(view->currentPage(), 249);
    EXPECT_LE(view->pagesDrawn(), 5);
    auto *number = window->findChild<QLabel *>("PageNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "Page 250 of 300");
}
