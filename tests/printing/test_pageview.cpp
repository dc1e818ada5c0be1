// The print window as a user uses it: its buttons move through the pages and change the fit,
// every page shows its labels where the sheet has them, and the window keeps its controls in
// sight on a small screen.
#include "printing/pageview.h"
#include "printing/printfixture.h"
#include "printing/printwindow.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr double kTwipsPerMm = 1440 / 25.4;
// A black 10 mm square 20 mm from the label's left and 12 mm from its top; the first label of
// the default sheet lies at the page's left edge, 6 mm down.
constexpr double kSquareLeftMm = 20, kSquareTopMm = 6 + 12, kSquareMm = 10;

void designSquareAndText(MainLabel &label)
{
    ShapeObject *square = label.createShape(1);
    square->Left = float(20 * kTwipsPerMm);
    square->Top = float(12 * kTwipsPerMm);
    square->Width = square->Height = float(kSquareMm * kTwipsPerMm);
    square->FillStyle = 0;
    square->FillColor = 0;
    square->BorderStyle = 0;
    label.notifyChanged(ObjectKind::Shape, 1);
    // A text bound to the records, far from the square, so that every page looks different.
    ASSERT_TRUE(label.createText(1));
    label.updateText(1, [](TextObject &t) { t.Left = 3500; t.Top = 1800; t.Width = 2000; t.Height = 400; });
}

QRect boundsOf(const QImage &image, const QRect &area, const std::function<bool(int grey)> &take)
{
    QRect found;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (take(qGray(image.pixel(x, y))))
                found |= QRect(x, y, 1, 1);
    return found;
}

// The first page in sight. Its top margin is white paper from edge to edge; its shadow, a
// dark grey of its own on the grey ground, runs down its right side three pixels lower.
QRect firstPageInSight(const QImage &image)
{
    const QRgb shadow = qRgb(0x50, 0x50, 0x50);
    int top = 0, left = -1, right = -1;
    for (; top < image.height() && left < 0; ++top)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, top)) >= 250) {
                if (left < 0)
                    left = x;
                right = x;
            }
    if (left < 0 || right + 2 >= image.width())
        return {};
    --top;
    int bottom = top + 3;
    while (bottom + 1 < image.height() && image.pixel(right + 2, bottom + 1) == shadow)
        ++bottom;
    // A shadow down to the view's bottom edge: the page goes on below it.
    return QRect(QPoint(left, top), QPoint(right, bottom + 1 == image.height() ? bottom : bottom - 3));
}

struct Shown {
    QImage image;
    QRect page;   // the white of the page in sight, viewport pixels
    QRect square; // the square, viewport pixels
    QRectF expectedSquare;
};

// What the view shows now: the page in sight and the square of its first label.
Shown shown(PageView *view)
{
    view->viewport()->repaint();
    Shown s;
    s.image = view->viewport()->grab().toImage();
    s.page = firstPageInSight(s.image);
    const double pixelsPerMm = s.page.width() / 210.0;
    s.expectedSquare = QRectF(s.page.left() + kSquareLeftMm * pixelsPerMm, s.page.top() + kSquareTopMm * pixelsPerMm,
                              kSquareMm * pixelsPerMm, kSquareMm * pixelsPerMm);
    s.square = boundsOf(s.image, s.expectedSquare.toAlignedRect().adjusted(-6, -6, 6, 6),
                        [](int grey) { return grey < 128; });
    return s;
}

void expectSquareInPlace(const Shown &s, const char *fit)
{
    ASSERT_FALSE(s.square.isEmpty()) << fit;
    EXPECT_NEAR(s.square.left(), s.expectedSquare.left(), 1.0) << fit;
    EXPECT_NEAR(s.square.top(), s.expectedSquare.top(), 1.0) << fit;
    EXPECT_NEAR(s.square.right() + 1, s.expectedSquare.right(), 1.0) << fit;
    EXPECT_NEAR(s.square.bottom() + 1, s.expectedSquare.bottom(), 1.0) << fit;
}

QPushButton *button(QWidget *window, const char *name)
{
    auto *b = window->findChild<QPushButton *>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
}

} // namespace

using PageViewTest = TempHomeTest;

TEST_F(PageViewTest, TheButtonsTurnThePagesAndChangeTheFitAndLabelsStayInPlace)
{
    PrintFixture f;
    designSquareAndText(f.label);
    f.records(25); // 3 pages
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    window->showNormal();
    window->resize(1400, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    PageView *view = window->pageView();
    auto *number = window->findChild<QLabel *>("PageNumber");
    ASSERT_NE(number, nullptr);
    QPushButton *next = button(window, "NextPageButton"), *previous = button(window, "PreviousPageButton"),
                *fit = button(window, "FitButton");
    ASSERT_TRUE(next && previous && fit);

    // Whole page: the first page stands whole in the view, filling its height.
    const Shown first = shown(view);
    const QSize area = view->viewport()->size();
    EXPECT_EQ(number->text(), "Page 1 of 3");
    EXPECT_GT(first.page.top(), 0);
    EXPECT_LT(first.page.bottom(), area.height() - 1);
    EXPECT_GT(first.page.height(), 0.9 * area.height()) << "the page is drawn at the size the view has room for";
    EXPECT_NEAR(double(first.page.height()) / first.page.width(), 297.0 / 210.0, 0.01);
    expectSquareInPlace(first, "whole page");

    // ">" and "<" move one page each way, and the page shown changes with the number.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(number->text(), "Page 2 of 3");
    EXPECT_EQ(view->currentPage(), 1);
    const Shown second = shown(view);
    EXPECT_NE(second.image, first.image) << "the records of the second sheet";
    expectSquareInPlace(second, "page 2");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(number->text(), "Page 3 of 3");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(number->text(), "Page 3 of 3") << "the last page stays";
    QTest::mouseClick(previous, Qt::LeftButton);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(number->text(), "Page 1 of 3");
    EXPECT_EQ(shown(view).image, first.image);

    // "Page width": the page fills the view's width and runs past its bottom; again, back.
    QTest::mouseClick(fit, Qt::LeftButton);
    const Shown wide = shown(view);
    EXPECT_GT(wide.page.width(), 0.9 * area.width());
    EXPECT_GT(wide.page.width(), first.page.width() * 1.2);
    EXPECT_EQ(wide.page.bottom(), area.height() - 1) << "the page goes on below the view";
    expectSquareInPlace(wide, "page width");
    EXPECT_EQ(number->text(), "Page 1 of 3");
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(shown(view).image, first.image);
}

TEST_F(PageViewTest, OnASmallScreenEveryControlOfThePrintWindowStaysInsideIt)
{
    PrintFixture f;
    f.records(25);
    f.job.startPrintJob();
    PrintWindow *window = f.job.printWindow();
    ASSERT_NE(window, nullptr);
    auto *display = window->findChild<QWidget *>("frDisplay");
    ASSERT_NE(display, nullptr);
    window->showNormal();
    const QRect designed(40, 0, 1297, 673);
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 1024), QSize(1024, 768)}) {
        window->resize(screen);
        QApplication::processEvents();
        if (screen.width() >= designed.right() + 1)
            EXPECT_EQ(display->geometry(), designed) << "where the window has room, the display keeps its place";
        QList<QWidget *> controls;
        for (QAbstractButton *b : display->findChildren<QAbstractButton *>())
            controls << b;
        controls << display->findChild<QLabel *>("PageNumber") << window->pageView()->verticalScrollBar()
                 << window->pageView()->viewport();
        ASSERT_GE(controls.size(), 9);
        for (QWidget *w : controls) {
            ASSERT_NE(w, nullptr);
            const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(window->rect().contains(inWindow))
                << screen.width() << "x" << screen.height() << ": " << w->objectName().toStdString() << " at "
                << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x" << inWindow.height();
            EXPECT_GT(inWindow.width(), 0) << w->objectName().toStdString();
        }
    }
}
