/*
 * Drives GripControl against a shown canvas with one child object. Attaching puts eight grips on
 * an overlay widget around the control, a drag on a grip resizes the control, and a press on the
 * control moves it. These changes raise controlMoved or controlResized, while the Delete key or
 * the delete mark raises deleteRequested. The fixture makes the canvas 400 by 300 and places the
 * object at (100, 80, 60, 40), and the expected rectangles are worked from those numbers. The
 * mask, keep-inside, delete-mark and drag-writer options are checked for when they take effect and
 * what they clamp.
 */
#include "platform/gripcontrol.h"
#include "support/grippoint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A canvas that counts the presses and releases it receives, like the design canvas whose
// release makes a click that drops the grips.
class CountingCanvas : public QWidget
{
public:
    // These counts let a test tell whether the grips consumed a press or release or passed it on
    // to the canvas.
    int presses = 0;
    int releases = 0;
    // Runs inside the press handler, so a test can attach the grips while the canvas is still
    // handling that press.
    std::function<void(QMouseEvent *)> onPress;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        if (onPress)
            onPress(e);
    }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// An object that attaches the grips to itself on a left press, as text objects do.
class PressAttachingObject : public QWidget
{
public:
    PressAttachingObject(GripControl *grips, QWidget *parent) : QWidget(parent), m_grips(grips) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Attaching during the object's own press makes the grips join a gesture already under
        // way.
        if (e->button() == Qt::LeftButton)
            m_grips->attachControl(this, 1, 1);
    }

private:
    GripControl *m_grips;
};

struct GripFixture : ::testing::Test {
    CountingCanvas canvas;
    GripControl grips;
    QWidget *object = nullptr;

    // The object is placed in canvas coordinates, and the test waits until the canvas is exposed,
    // because the grips and QTest events work on a shown window.
    void SetUp() override
    {
        canvas.resize(400, 300);
        object = new QWidget(&canvas);
        object->setGeometry(100, 80, 60, 40);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    // Sends a press, one move and a release to the overlay in its own coordinates. Points taken
    // from gripRect are used directly as overlay points.
    void dragOverlay(const QPoint &from, const QPoint &to)
    {
        QWidget *ov = grips.overlay();
        QTest::mousePress(ov, Qt::LeftButton, {}, from);
        QTest::mouseMove(ov, to);
        QTest::mouseRelease(ov, Qt::LeftButton, {}, to);
    }
};

} // namespace

TEST_F(GripFixture, AttachShowsEightGripsAroundTheControl)
{
    EXPECT_EQ(grips.objectName(), "sizer1");
    EXPECT_EQ(grips.attachControl(object), 0);
    ASSERT_NE(grips.overlay(), nullptr);
    EXPECT_TRUE(grips.overlay()->isVisible());
    EXPECT_EQ(grips.attachedControl(), object);
    for (int g = 0; g < GripControl::GripCount; ++g)
        EXPECT_TRUE(grips.isGripShown(GripControl::Grip(g))) << g;
    // Grips are 7 by 7, and the frame lies 3 pixels outside the control. The control's first pixel
    // (100, 80) puts TopLeft over (97, 77), and its last pixel (159, 119) puts BottomRight over
    // (162, 122).
    EXPECT_TRUE(grips.gripRect(GripControl::TopLeft).contains(QPoint(97, 77)));
    EXPECT_TRUE(grips.gripRect(GripControl::BottomRight).contains(QPoint(162, 122)));
    // attachControl returns 0 on success and -1 for a null control.
    EXPECT_EQ(grips.attachControl(nullptr), -1);

    grips.releaseControls();
    EXPECT_FALSE(grips.overlay()->isVisible());
    EXPECT_EQ(grips.attachedControl(), nullptr);
    grips.releaseControls(); // harmless with nothing attached
}

TEST_F(GripFixture, ResizeThroughEachGrip)
{
    struct Case { GripControl::Grip grip; QRect expected; };
    const QPoint d(10, 6);
    // Each grip moves only its own edges by d = (10, 6). TopLeft turns (100, 80, 60, 40) into
    // (110, 86, 50, 34), while Right only widens the control to 70.
    const Case cases[] = {
        {GripControl::TopLeft, QRect(110, 86, 50, 34)},    {GripControl::Top, QRect(100, 86, 60, 34)},
        {GripControl::TopRight, QRect(100, 86, 70, 34)},   {GripControl::Right, QRect(100, 80, 70, 40)},
        {GripControl::BottomRight, QRect(100, 80, 70, 46)}, {GripControl::Bottom, QRect(100, 80, 60, 46)},
        {GripControl::BottomLeft, QRect(110, 80, 50, 46)}, {GripControl::Left, QRect(110, 80, 50, 40)},
    };
    for (const Case &c : cases) {
        object->setGeometry(100, 80, 60, 40);
        grips.attachControl(object);
        QSignalSpy moved(&grips, &GripControl::controlMoved);
        QSignalSpy resized(&grips, &GripControl::controlResized);
        const QPoint from = grips.gripRect(c.grip).center();
        dragOverlay(from, from + d);
        EXPECT_EQ(object->geometry(), c.expected) << c.grip;
        EXPECT_EQ(resized.count(), 1) << c.grip;
        // controlMoved is expected only from grips that shift the top-left corner, that is those
        // on the top or left side. controlResized comes once for each drag.
        EXPECT_EQ(moved.count(), c.expected.topLeft() != QPoint(100, 80) ? 1 : 0) << c.grip;
        EXPECT_EQ(grips.frameRect(), c.expected.adjusted(-3, -3, 3, 3)) << "grips follow the control";
    }
}

TEST_F(GripFixture, CrowdedGripsAreTakenWhereTheyShowAndNoneIsUnderTheDeleteMark)
{
    // A control of 2 x 2 pixels: its eight grips of 7 x 7 pixels overlap, the middle of one
    // under the next. Each one drawn is taken where it shows, and a press on any pixel of any
    // grip never deletes.
    grips.setGripTextOption(QStringLiteral("Del"));
    const QRect start(200, 150, 2, 2);
    const QPoint d(1, 1);
    struct Case { GripControl::Grip grip; QRect expected; };
    // With d = (1, 1), a top or left edge moving inward leaves 1 pixel, so TopLeft turns (200,
    // 150, 2, 2) into (201, 151, 1, 1).
    const Case cases[] = {
        {GripControl::TopLeft, QRect(201, 151, 1, 1)},    {GripControl::Top, QRect(200, 151, 2, 1)},
        {GripControl::TopRight, QRect(200, 151, 3, 1)},   {GripControl::Right, QRect(200, 150, 3, 2)},
        {GripControl::BottomRight, QRect(200, 150, 3, 3)}, {GripControl::Bottom, QRect(200, 150, 2, 3)},
        {GripControl::BottomLeft, QRect(201, 150, 1, 3)}, {GripControl::Left, QRect(201, 150, 1, 2)},
    };
    object->setGeometry(start);
    grips.attachControl(object);
    int shown = 0;
    for (const Case &c : cases) {
        object->setGeometry(start);
        if (!grips.isGripShown(c.grip))
            continue;
        ++shown;
        // The drag starts at the point shownPointOf gives for this grip, which is checked to lie
        // inside its rect.
        const QPoint at = shownPointOf(grips, c.grip);
        ASSERT_TRUE(grips.gripRect(c.grip).contains(at)) << c.grip;
        dragOverlay(at, at + d);
        EXPECT_EQ(object->geometry(), c.expected) << c.grip;
    }
    // Even on a 2 by 2 control, none of the eight grips is hidden.
    EXPECT_EQ(shown, GripControl::GripCount);

    QSignalSpy deletes(&grips, &GripControl::deleteRequested);
    object->setGeometry(start);
    // No grip rectangle may touch the delete mark, so a press on a grip is never read as a delete.
    for (const QRect &r : grips.gripRects())
        EXPECT_FALSE(grips.deleteMarkRect().intersects(r));
    clickEveryGripPixel(grips);
    EXPECT_EQ(deletes.count(), 0);
    EXPECT_EQ(object->geometry(), start);
}

TEST_F(GripFixture, AGripWhollyUnderTheGripsDrawnAfterItIsNotShown)
{
    // A parent of 7 x 7 pixels keeps all eight grips on one place: the grip drawn last
    // covers the others whole, and those are neither drawn nor taken.
    canvas.resize(7, 7);
    // In a 7 by 7 parent, every grip rect is held inside (0, 0, 7, 7), so the grips pile onto the
    // same pixels.
    object->setGeometry(2, 2, 3, 3);
    grips.attachControl(object);
    const auto rects = grips.gripRects();
    int hidden = 0;
    for (int g = 0; g < GripControl::GripCount; ++g) {
        const auto grip = GripControl::Grip(g);
        // A grip counts as shown exactly when its rect is non-empty.
        EXPECT_EQ(grips.isGripShown(grip), !rects[size_t(g)].isEmpty());
        if (!grips.isGripShown(grip)) {
            ++hidden;
            continue;
        }
        // A shown grip must keep some area that no grip of a higher index covers.
        QRegion own(rects[size_t(g)]);
        for (int after = g + 1; after < GripControl::GripCount; ++after)
            own -= rects[size_t(after)];
        EXPECT_FALSE(own.isEmpty()) << g;
        EXPECT_TRUE(QRect(0, 0, 7, 7).contains(rects[size_t(g)])) << g;
    }
    EXPECT_EQ(hidden, GripControl::GripCount - 1);
    EXPECT_TRUE(grips.isGripShown(GripControl::Left));
    // A press anywhere on it takes the grip on show: a drag of the Left grip.
    const QRect before = object->geometry();
    // Going from (1, 1) to (2, 1) drags the Left grip, which moves the left edge in by 1 and
    // leaves the right edge where it was.
    dragOverlay(QPoint(1, 1), QPoint(2, 1));
    EXPECT_EQ(object->geometry(), before.adjusted(1, 0, 0, 0));
    EXPECT_TRUE(grips.deleteMarkRect().isEmpty());
}

TEST_F(GripFixture, ResizeNeverTurnsTheControlInsideOut)
{
    grips.attachControl(object);
    const QPoint from = grips.gripRect(GripControl::Right).center();
    dragOverlay(from, from - QPoint(200, 0));
    // Dragging 200 pixels left would give a negative width. Instead the width stops at 1 and the
    // left edge stays at 100.
    EXPECT_EQ(object->geometry(), QRect(100, 80, 1, 40));
}

TEST_F(GripFixture, PressOnTheAttachedControlDragsIt)
{
    grips.attachControl(object);
    QSignalSpy moved(&grips, &GripControl::controlMoved);
    QSignalSpy resized(&grips, &GripControl::controlResized);
    // The press at (5, 5) on the object is (105, 85) on the canvas. The moves and the release go
    // to the canvas, and the object follows the offset from the press.
    QTest::mousePress(object, Qt::LeftButton, {}, QPoint(5, 5));
    // Later events go to the canvas: the object moves under the pointer meanwhile.
    QTest::mouseMove(&canvas, QPoint(125, 95));
    QTest::mouseMove(&canvas, QPoint(135, 100));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(135, 100));
    // The offset is (135, 100) minus (105, 85), which is (30, 15), so the object goes from (100,
    // 80) to (130, 95).
    EXPECT_EQ(object->geometry(), QRect(130, 95, 60, 40));
    // Two moves give a single controlMoved, whose argument is the moved widget.
    EXPECT_EQ(moved.count(), 1);
    ASSERT_EQ(moved.at(0).at(0).value<QWidget *>(), object);
    EXPECT_EQ(resized.count(), 0);
}

TEST_F(GripFixture, ThePressThatAttachesKeepsDraggingAndItsReleaseIsNoCanvasClick)
{
    // The canvas hit test attaches the grips during its own press handling.
    canvas.onPress = [&](QMouseEvent *) { grips.attachControl(object, 0, 0); };
    QSignalSpy moved(&grips, &GripControl::controlMoved);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(110, 90));
    QTest::mouseMove(&canvas, QPoint(150, 100));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(150, 100));
    // Attaching inside the press still starts a drag. The offset is (150, 100) minus (110, 90),
    // which is (40, 10), taking the object to (140, 90).
    EXPECT_EQ(object->geometry(), QRect(140, 90, 60, 40));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(canvas.presses, 1);
    EXPECT_EQ(canvas.releases, 0) << "the gesture's release must not reach the canvas";

    // A press on empty ground with no drag in progress reaches the canvas as usual.
    canvas.onPress = nullptr;
    // With no gesture under way, a click on empty ground passes through: the canvas gets its
    // release and the object stays put.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(canvas.releases, 1);
    EXPECT_EQ(object->geometry(), QRect(140, 90, 60, 40));
}

TEST_F(GripFixture, AnObjectThatAttachesOnItsOwnPressMovesInTheSameGesture)
{
    auto *text = new PressAttachingObject(&grips, &canvas);
    text->setGeometry(20, 20, 50, 20);
    text->show();
    // The grips are attached during this press, and the move that follows in the same gesture
    // already drags the object.
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(grips.attachedControl(), text);
    QTest::mouseMove(text, QPoint(14, 24));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(14, 24));
    // The moves are given in the object's coordinates. The offset is (14, 24) minus (4, 4), which
    // is (10, 20), taking the object from (20, 20) to (30, 40).
    EXPECT_EQ(text->geometry(), QRect(30, 40, 50, 20));

    // A click without movement moves nothing and reports nothing.
    QSignalSpy moved(&grips, &GripControl::controlMoved);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(text->geometry(), QRect(30, 40, 50, 20));
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(GripFixture, MaskHidesGripsFromTheNextAttachOn)
{
    struct Case { int mask; QList<GripControl::Grip> shown; };
    // Mask 3 keeps only Left and Right, mask 12 only Top and Bottom, and mask 0 all eight.
    const Case cases[] = {
        {0, {GripControl::TopLeft, GripControl::Top, GripControl::TopRight, GripControl::Right, GripControl::BottomRight,
             GripControl::Bottom, GripControl::BottomLeft, GripControl::Left}},
        {3, {GripControl::Left, GripControl::Right}},
        {12, {GripControl::Top, GripControl::Bottom}},
    };
    for (const Case &c : cases) {
        grips.releaseControls();
        grips.setGripMask(c.mask);
        grips.attachControl(object);
        // attachedMask reports the mask used by the current attachment, not the one set last.
        EXPECT_EQ(grips.attachedMask(), c.mask);
        for (int g = 0; g < GripControl::GripCount; ++g) {
            const auto grip = GripControl::Grip(g);
            EXPECT_EQ(grips.isGripShown(grip), c.shown.contains(grip)) << "mask " << c.mask << " grip " << g;
        }
    }
    // Setting the mask while grips are shown keeps the shown ones until the next attachment.
    grips.setGripMask(0);
    EXPECT_EQ(grips.attachedMask(), 12);
    EXPECT_FALSE(grips.isGripShown(GripControl::Left));

    // A hidden grip cannot be used: pressing where it would be moves the control instead.
    grips.releaseControls();
    grips.setGripMask(3);
    grips.attachControl(object);
    const QRect before = object->geometry();
    // The press point (97, 77) is the corner of the frame, 3 pixels out from the control's (100,
    // 80). Only the size is checked afterwards.
    const QPoint corner = before.topLeft() - QPoint(3, 3);
    dragOverlay(corner, corner + QPoint(5, 5));
    EXPECT_EQ(object->size(), before.size());
}

TEST_F(GripFixture, DeleteKeyAndDeleteMarkRequestDeletionOfTheAttachedControl)
{
    QSignalSpy deletes(&grips, &GripControl::deleteRequested);
    grips.attachControl(object);
    EXPECT_TRUE(grips.deleteMarkRect().isEmpty()) << "no mark without the Del option";
    // The Delete key on the overlay emits deleteRequested with the attached control and a qint16
    // argument of 0.
    QTest::keyClick(grips.overlay(), Qt::Key_Delete);
    ASSERT_EQ(deletes.count(), 1);
    EXPECT_EQ(deletes.at(0).at(0).value<QWidget *>(), object);
    EXPECT_EQ(deletes.at(0).at(1).value<qint16>(), 0);

    grips.setGripTextOption(QStringLiteral("Del"));
    const QRect mark = grips.deleteMarkRect();
    ASSERT_FALSE(mark.isEmpty());
    // Once the Del option is set, the mark gets a rectangle, and a click at its centre requests
    // deletion again.
    QTest::mouseClick(grips.overlay(), Qt::LeftButton, {}, mark.center());
    EXPECT_EQ(deletes.count(), 2);

    grips.releaseControls();
    QTest::keyClick(grips.overlay(), Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 2) << "nothing to delete without grips";
}

TEST_F(GripFixture, KeepInsideOptionHoldsTheControlInItsParent)
{
    grips.setGripBoolOption(true);
    grips.attachControl(object);
    QTest::mousePress(object, Qt::LeftButton, {}, QPoint(5, 5));
    // With keep-inside on, a drag from (5, 5) to (-500, -500) stops at the parent's origin, and
    // the size stays the same.
    QTest::mouseMove(object, QPoint(-500, -500));
    QTest::mouseRelease(object, Qt::LeftButton, {}, QPoint(-500, -500));
    EXPECT_EQ(object->geometry(), QRect(0, 0, 60, 40));

    grips.releaseControls();
    grips.setGripBoolOption(false);
    grips.attachControl(object);
    QTest::mousePress(object, Qt::LeftButton, {}, QPoint(5, 5));
    // With the option off, the offset (-20, 0) is applied as it is, leaving the object partly
    // outside at x = -20.
    QTest::mouseMove(object, QPoint(-15, 5));
    QTest::mouseRelease(object, Qt::LeftButton, {}, QPoint(-15, 5));
    EXPECT_EQ(object->geometry(), QRect(-20, 0, 60, 40));
}

TEST_F(GripFixture, KeepInsideStopsOnlyTheDraggedEdgesAndLetsABoxMarginOverhang)
{
    grips.setGripBoolOption(true);
    // Partly outside on the left: the right grip stops at the right edge (the parent is 400
    // pixels wide) and leaves the left edge where it was.
    object->setGeometry(-20, 80, 60, 40);
    grips.attachControl(object);
    const QPoint right = grips.gripRect(GripControl::Right).center();
    dragOverlay(right, right + QPoint(500, 0));
    // The right edge stops at pixel 399 of the 400-wide parent, so with the left edge at -20 the
    // width becomes 420.
    EXPECT_EQ(object->geometry(), QRect(-20, 80, 420, 40));
    const QPoint bottom = grips.gripRect(GripControl::Bottom).center();
    dragOverlay(bottom, bottom + QPoint(0, 500));
    // The bottom edge stops at pixel 299, so with the top at 80 the height becomes 220.
    EXPECT_EQ(object->geometry(), QRect(-20, 80, 420, 220));

    // A box that holds a margin of 3 pixels around what it shows may stick out by that much.
    struct Margined : QWidget, GripHitTarget {
        using QWidget::QWidget;
        bool gripHitTestTwips(double, double) const override { return true; }
        int gripBoxMarginPixels() const override { return 3; }
    };
    // Margined always reports a hit, and its 3-pixel box margin is how far the keep-inside clamp
    // lets it overhang.
    auto *line = new Margined(&canvas);
    line->setGeometry(100, 100, 30, 20);
    line->show();
    grips.attachControl(line);
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(line, QPoint(-500, -500));
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(-500, -500));
    // Dragged far up and to the left, the box stops 3 pixels past the origin, at (-3, -3).
    EXPECT_EQ(line->geometry(), QRect(-3, -3, 30, 20));
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(line, QPoint(1000, 1000));
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(1000, 1000));
    // Dragged far down and to the right, the box stops with its far edges 3 pixels past 400 by
    // 300, which puts its top-left at (373, 283).
    EXPECT_EQ(line->geometry(), QRect(400 + 3 - 30, 300 + 3 - 20, 30, 20));
}

TEST_F(GripFixture, HitTestTakesTwipsOfTheCanvas)
{
    struct Case { double x, y; int expected; };
    // The object covers pixels 100..159 x 80..119, that is twips 1500..2399 x 1200..1799.
    const Case cases[] = {{1500, 1200, 1}, {2399, 1799, 1}, {2400, 1500, 0}, {1499, 1500, 0}, {2000, 1900, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(grips.hitTestControl(object, c.x, c.y), c.expected) << c.x << "," << c.y;
    object->hide();
    EXPECT_EQ(grips.hitTestControl(object, 1600, 1300), 0) << "a hidden control is not hit";
    EXPECT_EQ(grips.hitTestControl(nullptr, 0, 0), 0);
}

TEST_F(GripFixture, DragWriterTakesTheWholeOffsetOfEachStepAndGripsFollowOutsideChanges)
{
    QList<GripDragStep> steps;
    // The writer takes over placing the control. Each step carries the offset since the press,
    // whether it is the first step of its drag, the grip (-1 for a move) and the keep-inside
    // option. Here the writer moves the object itself.
    grips.setDragWriter([&](const GripDragStep &step) {
        steps.append(step);
        step.control->move(QPoint(100, 80) + step.offset);
    });
    grips.setGripBoolOption(true);
    grips.attachControl(object);
    QTest::mousePress(object, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&canvas, QPoint(115, 85));
    QTest::mouseMove(&canvas, QPoint(105, 85)); // back to the press point
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(105, 85));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_TRUE(steps.at(0).first);
    EXPECT_FALSE(steps.at(1).first);
    EXPECT_EQ(steps.at(0).offset, QPoint(10, 0));
    EXPECT_EQ(steps.at(1).offset, QPoint(0, 0)) << "the offset is since the press, not since the step before";
    EXPECT_EQ(steps.at(0).grip, -1);
    EXPECT_TRUE(steps.at(0).keepInside);
    EXPECT_EQ(object->geometry(), QRect(100, 80, 60, 40));

    steps.clear();
    const QPoint right = grips.gripRect(GripControl::Right).center();
    // One move on the Right grip gives one step with offset (7, 3). This writer moves the control
    // instead of resizing it.
    dragOverlay(right, right + QPoint(7, 3));
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps.at(0).grip, GripControl::Right);
    EXPECT_TRUE(steps.at(0).first) << "every drag begins afresh";
    EXPECT_EQ(steps.at(0).offset, QPoint(7, 3));

    object->move(10, 10); // moved by someone else (a property edit)
    // After an outside move to (10, 10), the TopLeft grip lies over (7, 7), since the frame is
    // still 3 pixels out.
    EXPECT_TRUE(grips.gripRect(GripControl::TopLeft).contains(QPoint(7, 7)));
}

TEST_F(GripFixture, DestroyedControlLeavesNoGrips)
{
    grips.attachControl(object);
    // Deleting the attached widget detaches it: there is then no attached control, the overlay is
    // hidden and the grip rects are empty.
    delete object;
    object = nullptr;
    EXPECT_EQ(grips.attachedControl(), nullptr);
    EXPECT_FALSE(grips.overlay()->isVisible());
    EXPECT_TRUE(grips.gripRect(GripControl::Top).isEmpty());
}

TEST_F(GripFixture, ColourAndPictures)
{
    EXPECT_EQ(grips.gripColour(), 65280u);
    grips.setGripColour(0x123456);
    EXPECT_EQ(grips.gripColour(), 0x123456u);
    QPixmap small(7, 7);
    small.fill(Qt::red);
    // Pictures are set by index. With only the first one given, picture 0 holds a pixmap and
    // picture 1 stays null.
    grips.setGripPictures(small, QPixmap(), QPixmap());
    EXPECT_FALSE(grips.gripPicture(0).isNull());
    EXPECT_TRUE(grips.gripPicture(1).isNull());
    grips.attachControl(object);
    const QImage shot = grips.overlay()->grab().toImage();
    // A grab of the overlay shows the red first picture at the centre of the Bottom grip.
    EXPECT_EQ(QColor(shot.pixel(grips.gripRect(GripControl::Bottom).center())), QColor(Qt::red));
}
