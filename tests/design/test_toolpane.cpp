/*
 * Drives the tool pane's buttons with mouse clicks against a real canvas and label. It checks the
 * captions and layout, and that a disabled frame ignores clicks. It checks that buttons 1 to 5
 * each add one object, and that buttons 6 and 7 switch off the canvas grid and corner radius.
 */
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"

#include <QButtonGroup>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(ToolPane, ButtonsCreateObjectsAndToggleTheCanvas)
{
    MainLabel label;
    DesignCanvas canvas;
    canvas.setSize(5953, 3231);
    canvas.setMainLabel(&label);
    canvas.setRadio(20);
    canvas.setGrid(true);
    ToolPane form(&label, &canvas, nullptr);
    form.show();

    const char *captions[] = {"Pointer", "Text", "Barcode", " Image", "Shape", "Line", " Grid", "Label"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form.toolButton(i)->text(), captions[i]);
    EXPECT_EQ(form.buttonFrame->objectName(), "Frame1");
    EXPECT_EQ(form.toolButton(7)->geometry(), QRect(8, 248, 97, 33));

    // A disabled frame (no project yet): the buttons do nothing.
    form.buttonFrame->setEnabled(false);
    // With the frame disabled, the Text click adds nothing, so no text index appears.
    QTest::mouseClick(form.toolButton(1), Qt::LeftButton);
    EXPECT_TRUE(label.textIndexList.isEmpty());
    form.buttonFrame->setEnabled(true);

    QTest::mouseClick(form.toolButton(0), Qt::LeftButton);
    EXPECT_FALSE(label.currentObject().has_value());
    for (int i = 1; i <= 5; ++i)
        QTest::mouseClick(form.toolButton(i), Qt::LeftButton);
    // Each object button was clicked once, so every kind holds exactly the index "1". The Line
    // click came last, so the line is current.
    for (ObjectKind kind : allObjectKinds)
        EXPECT_EQ(label.indexList(kind), QStringList{"1"});
    EXPECT_EQ(label.imageObject(1)->Left, 50);
    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Line, 1}));
    EXPECT_NE(canvas.objectWidget(ObjectKind::Picture, 1), nullptr);

    QTest::mouseClick(form.toolButton(6), Qt::LeftButton);
    EXPECT_FALSE(canvas.Grid());
    QTest::mouseClick(form.toolButton(7), Qt::LeftButton);
    EXPECT_EQ(canvas.radio(), 0);
    // An index past the eight buttons leaves the radius at 0.
    form.runTool(9); // outside the buttons: nothing
    EXPECT_EQ(canvas.radio(), 0);
}
