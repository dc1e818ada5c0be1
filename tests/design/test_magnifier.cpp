/*
 * Checks the magnifier: where its source rectangle lands for a given cursor, control size, zoom
 * and screen, how zoom steps in and out, and how a zero or negative zoom is refused with a
 * message. The last test replaces the cursor, screen size and screen grab with lambdas. Each
 * timerTick can then be judged by the rectangles it asked to copy, while the widget is shown and
 * after it is hidden.
 */
#include "design/magnifier.h"

#include "support/temphome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(Magnifier, SourceRectangleStaysOnTheScreen)
{
    const QSize control(305, 121);
    const QSize screen(1920, 1080);
    // At zoom 2 the 305 x 121 control shows 152 x 60 screen pixels, each half rounded down.
    // Centred on (0,0) the rectangle would start at (-76,-30), so it is pushed to the screen's
    // top-left corner.
    EXPECT_EQ(Magnifier::sourceRect(QPoint(0, 0), control, 2, screen), QRect(0, 0, 152, 60));
    // Past the bottom right it is pushed back to 1920 - 152 = 1768 and 1080 - 60 = 1020.
    EXPECT_EQ(Magnifier::sourceRect(QPoint(1920, 1080), control, 2, screen), QRect(1768, 1020, 152, 60));
    EXPECT_EQ(Magnifier::sourceRect(QPoint(960, 540), control, 2, screen), QRect(884, 510, 152, 60));
    // A zoom that is not above 0 never divides by it.
    EXPECT_EQ(Magnifier::sourceRect(QPoint(500, 500), control, 0, screen).size(), control);
    EXPECT_EQ(Magnifier::sourceRect(QPoint(500, 500), control, -2, screen).size(), control);
}

TEST(Magnifier, ZoomSteps)
{
    Magnifier a;
    struct Step { float from; bool in; float to; };
    // Steps of 1 apply at and above a zoom of 2, and steps of 0.5 below that. Zooming out from 0.5
    // stays at 0.5, while 0.75 still goes down to 0.25.
    const Step steps[] = {{2, true, 3}, {0.5f, true, 1}, {2, false, 1}, {1, false, 0.5f}, {0.5f, false, 0.5f},
                          {0.75f, false, 0.25f}};
    for (const Step &s : steps) {
        a.setZoomValue(s.from);
        s.in ? a.ZoomIn() : a.ZoomOut();
        EXPECT_FLOAT_EQ(a.ZoomValue(), s.to) << s.from << (s.in ? " in" : " out");
    }
}

TEST(Magnifier, ZeroOrNegativeZoomIsRefused)
{
    ScopedRecordingMessages messages;
    Magnifier a;
    a.setZoomValue(0);
    EXPECT_FLOAT_EQ(a.ZoomValue(), 1);
    a.setZoomValue(-1);
    EXPECT_FLOAT_EQ(a.ZoomValue(), 1);
    ASSERT_EQ(messages.entries.size(), 2);
    EXPECT_EQ(messages.entries[0].title, " Error ");
    EXPECT_EQ(messages.entries[0].text, QString::fromUtf8("El factor de Zoom no puede ser menor o iguala 0. Se dejará en 1"));
    EXPECT_EQ(messages.entries[0].icon, MsgIcon::Critical);
    a.setZoomValue(0.3f);
    EXPECT_FLOAT_EQ(a.ZoomValue(), 0.3f);
    EXPECT_EQ(messages.entries.size(), 2);
}

TEST(Magnifier, TicksOnlyWhileShownAndCopiesOnlyWhenTheCursorMoves)
{
    // The three sources are swapped before showing, so ticks use a fixed screen and record each
    // copy.
    Magnifier *a = Magnifier::createForDataPane(nullptr);
    EXPECT_EQ(a->objectName(), "Ampliador11");
    EXPECT_FLOAT_EQ(a->ZoomValue(), 2);
    EXPECT_EQ(a->BorderStyle(), 0);
    QPoint cursor(100, 100);
    QList<QRect> grabs;
    a->cursorSource = [&] { return cursor; };
    a->screenSizeSource = [] { return QSize(1920, 1080); };
    a->screenGrabber = [&](const QRect &r) {
        grabs.append(r);
        QPixmap p(r.size());
        p.fill(Qt::red);
        return p;
    };
    EXPECT_FALSE(a->isTicking());
    a->show();
    EXPECT_TRUE(a->isTicking());

    QSignalSpy cursorValue(a, &Magnifier::CursorValue);
    a->timerTick();
    a->timerTick();
    EXPECT_EQ(cursorValue.count(), 2);
    EXPECT_EQ(grabs.size(), 1) << "a cursor that does not move is not copied again";
    // The cursor (100,100) minus half of 152 x 60 gives (24,70).
    EXPECT_EQ(grabs[0], QRect(24, 70, 152, 60));
    cursor = QPoint(0, 0);
    a->timerTick();
    EXPECT_EQ(grabs.size(), 2);
    EXPECT_FALSE(a->magnified().isNull());

    a->hide();
    EXPECT_FALSE(a->isTicking());
    EXPECT_TRUE(a->magnified().isNull()) << "the copy is let go while hidden";

    // A stored zoom of 0 is taken as it is, and drawing with it still works.
    a->readProperties(QVariantMap{{"zoomValue", 0.0f}, {"BorderStyle", 0}});
    a->show();
    cursor = QPoint(500, 500);
    a->timerTick();
    // With zoom 0 the source is the whole control, as in the first test.
    EXPECT_EQ(grabs.last().size(), QSize(305, 121));
    delete a;
}
