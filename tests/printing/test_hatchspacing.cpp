// A hatched shape on paper: its lines lie as far apart, in millimetres, as the canvas shows
// them, on every device that draws a page (a printer's raster, the printer's PDF, the PDF
// writer, the print window's page view at both fits).
#include "printing/pageview.h"
#include "printing/pdffile.h"
#include "printing/printfixture.h"
#include "printing/printwindow.h"
#include "support/temphome.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

constexpr double kTwipsPerMm = 1440 / 25.4;
// The oval: 84,7 x 47,6 mm, 7,9 mm from the label's left and 4 mm from its top.
constexpr double kLeftTwips = 450, kTopTwips = 225, kWidthTwips = 4800, kHeightTwips = 2700;
// The first label of the default sheet lies at the page's left edge, 6 mm down.
constexpr double kLabelTopOnPageMm = 6;

// Where a picture shows the label: the pixel of the label's top left corner and pixels per mm.
struct Placement {
    QPointF originPx;
    double pxPerMm;
};

// How far apart the ink repeats along `count` samples taken one `step` apart (pixels) from
// `start`: the smallest lag, past the line's own width, at which the ink's autocorrelation comes
// near its highest. None when the ink does not repeat.
std::optional<double> inkPeriodPx(const QImage &image, QPointF start, QPointF step, int count)
{
    std::vector<double> ink;
    for (int i = 0; i < count; ++i) {
        const QPoint p = (start + step * i).toPoint();
        if (!image.rect().contains(p))
            return std::nullopt;
        ink.push_back(255.0 - qGray(image.pixel(p)));
    }
    const double mean = std::accumulate(ink.begin(), ink.end(), 0.0) / count;
    for (double &v : ink)
        v -= mean;
    const int maxLag = count / 2;
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = 0; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int i = 0; i + lag < count; ++i)
            sum += ink[i] * ink[i + lag];
        r[lag] = sum / (count - lag);
    }
    if (r[0] <= 0)
        return std::nullopt;
    int firstBelowZero = 1;
    while (firstBelowZero <= maxLag && r[firstBelowZero] >= 0)
        ++firstBelowZero;
    if (firstBelowZero > maxLag)
        return std::nullopt;
    const double highest = *std::max_element(r.begin() + firstBelowZero, r.begin() + maxLag + 1);
    if (highest < 0.3 * r[0])
        return std::nullopt;
    for (int lag = firstBelowZero; lag <= maxLag; ++lag)
        if (r[lag] >= 0.5 * highest && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double bend = r[lag - 1] - 2 * r[lag] + r[lag + 1];
            return lag + (bend < 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / bend : 0.0);
        }
    return std::nullopt;
}

// The hatch's spacing in mm across the middle of the oval, along rows (`across`) or columns,
// as the median over a few scans at different heights (or places).
std::optional<double> spacingMm(const QImage &image, const Placement &at, bool across)
{
    const double cx = (kLeftTwips + kWidthTwips / 2) / kTwipsPerMm;
    const double cy = (kTopTwips + kHeightTwips / 2) / kTwipsPerMm;
    const double halfRun = (across ? kWidthTwips : kHeightTwips) / kTwipsPerMm / 4;
    std::vector<double> found;
    for (const double shift : {-4.1, -2.3, -0.6, 1.1, 2.9}) {
        const QPointF startMm = across ? QPointF(cx - halfRun, cy + shift) : QPointF(cx + shift * 2, cy - halfRun);
        const QPointF start = at.originPx + startMm * at.pxPerMm;
        const int count = int(2 * halfRun * at.pxPerMm);
        if (const auto period = inkPeriodPx(image, start, across ? QPointF(1, 0) : QPointF(0, 1), count))
            found.push_back(*period / at.pxPerMm);
    }
    if (found.size() < 3)
        return std::nullopt;
    std::sort(found.begin(), found.end());
    return found[found.size() / 2];
}

// The part of the first label's page around the oval, in pixels of a page at `dpi`.
QRect ovalAreaOnPage(int dpi)
{
    const double dotsPerMm = dpi / 25.4;
    const QRectF mm(kLeftTwips / kTwipsPerMm - 1, kLabelTopOnPageMm + kTopTwips / kTwipsPerMm - 1,
                    kWidthTwips / kTwipsPerMm + 2, kHeightTwips / kTwipsPerMm + 2);
    return QRectF(mm.topLeft() * dotsPerMm, mm.size() * dotsPerMm).toAlignedRect();
}

struct Picture {
    std::string device;
    QImage image;
    Placement at;
};

// The page as a PDF file shows it to a printer at `dpi`: only the oval's part of it.
Picture pdfPicture(const std::string &device, const QString &pdf, int dpi, const QString &scratch)
{
    const QRect area = ovalAreaOnPage(dpi);
    const double dotsPerMm = dpi / 25.4;
    return {device, rasterisePdfPage(pdf, 1, dpi, scratch, area),
            {QPointF(-area.left(), kLabelTopOnPageMm * dotsPerMm - area.top()), dotsPerMm}};
}

// The page view as it shows the first page with `fit`, the page found by its white.
Picture pageViewPicture(const PrintDocument &document, PageView::Fit fit)
{
    PageView view;
    view.resize(900, 700);
    view.setFit(fit);
    view.setDocument(&document);
    view.show();
    QApplication::processEvents();
    const QImage shown = view.viewport()->grab().toImage();
    QRect page;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) >= 250)
                page |= QRect(x, y, 1, 1);
    const double pxPerMm = view.pageSizePixels().width() / 210.0;
    const std::string name = fit == PageView::Fit::WholePage ? "page view, whole page" : "page view, page width";
    return {name, shown, {QPointF(page.left(), page.top() + kLabelTopOnPageMm * pxPerMm), pxPerMm}};
}

} // namespace

using HatchSpacingTest = TempHomeTest;

TEST_F(HatchSpacingTest, EveryHatchPrintsAsFarApartAsTheCanvasShowsIt)
{
    const char *names[] = {"", "", "horizontal", "vertical", "upward diagonal", "downward diagonal", "cross",
                           "diagonal cross"};
    for (int fillStyle = 2; fillStyle <= 7; ++fillStyle) {
        SCOPED_TRACE(names[fillStyle]);
        PrintFixture f;
        ShapeObject *oval = f.label.createShape(1);
        oval->Shape = 2;
        oval->Left = float(kLeftTwips);
        oval->Top = float(kTopTwips);
        oval->Width = float(kWidthTwips);
        oval->Height = float(kHeightTwips);
        oval->BackStyle = 0;
        oval->BorderStyle = 1;
        oval->FillStyle = fillStyle;
        oval->FillColor = 0;
        f.label.notifyChanged(ObjectKind::Shape, 1);
        f.records(3);

        // The canvas: 15 twips a pixel, the label's corner at the canvas's.
        const Picture canvas{"canvas", f.canvas->grab().toImage(), {QPointF(0, 0), kTwipsPerMm / 15}};

        f.job.startPrintJob();
        ASSERT_NE(f.job.printWindow(), nullptr);
        const PrintDocument &doc = f.job.printWindow()->document();

        std::vector<Picture> pictures;
        {
            // A printer's raster page at 1200 dpi.
            const int dpi = 1200;
            const QRect area = ovalAreaOnPage(dpi);
            QImage page(area.size(), QImage::Format_RGB32);
            page.setDotsPerMeterX(qRound(dpi / 0.0254));
            page.setDotsPerMeterY(qRound(dpi / 0.0254));
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                painter.translate(-area.topLeft());
                doc.paintPage(painter, 0, dpi / 254.0);
            }
            pictures.push_back({"1200 dpi raster", page,
                                {QPointF(-area.left(), kLabelTopOnPageMm * dpi / 25.4 - area.top()), dpi / 25.4}});
        }
        if (canRasterisePdf()) {
            // What the print dialog's printer is given (Qt's high resolution, 1200 dpi), and
            // "Save as PDF...", each as a printer at 300 dpi prints it.
            const QString printed = homePath() + QStringLiteral("/printer-%1.pdf").arg(fillStyle);
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                ASSERT_EQ(printer.resolution(), 1200);
                ASSERT_EQ(doc.print(printer, QList<int>{0}), PrintOutcome::Printed);
            }
            pictures.push_back(pdfPicture("printer", printed, 300, homePath()));
            const QString saved = homePath() + QStringLiteral("/saved-%1.pdf").arg(fillStyle);
            ASSERT_TRUE(f.job.printWindow()->exportPdf(saved));
            pictures.push_back(pdfPicture("PDF writer", saved, 300, homePath()));
        }
        pictures.push_back(pageViewPicture(doc, PageView::Fit::WholePage));
        pictures.push_back(pageViewPicture(doc, PageView::Fit::PageWidth));

        // Rows cross every hatch but the horizontal one, columns every hatch but the vertical.
        for (const bool across : {true, false}) {
            if ((across && fillStyle == 2) || (!across && fillStyle == 3))
                continue;
            const auto expected = spacingMm(canvas.image, canvas.at, across);
            ASSERT_TRUE(expected.has_value()) << (across ? "rows" : "columns") << " of the canvas";
            EXPECT_NEAR(*expected, 8 * 25.4 / 96, 0.1) << "the canvas keeps its look";
            for (const Picture &p : pictures) {
                ASSERT_FALSE(p.image.isNull()) << p.device;
                const auto spacing = spacingMm(p.image, p.at, across);
                ASSERT_TRUE(spacing.has_value()) << p.device << ", " << (across ? "rows" : "columns");
                if (qEnvironmentVariableIsSet("LINTAVO_FIGURES"))
                    std::printf("%s %s %s: %.3f mm, canvas %.3f mm\n", names[fillStyle], across ? "rows" : "columns",
                                p.device.c_str(), *spacing, *expected);
                EXPECT_NEAR(*spacing, *expected, 0.1 * *expected)
                    << p.device << ", " << (across ? "rows" : "columns") << ": " << *spacing << " mm against "
                    << *expected << " mm on the canvas";
            }
        }
    }
    if (!canRasterisePdf())
        GTEST_SKIP() << "pdftoppm is not installed: the raster and the page view were measured, the PDFs were not";
}
