/*
 * Exercises the label's object store, where each kind keeps its objects beside a hidden template
 * that is no object of the design. A string list of indices in creation order is what walks and
 * index queries read. Creation copies the template, lists the index and then signals. Removal
 * drops the entry but keeps the order of the rest, and clearing empties every kind while the
 * templates stay. It also checks geometry in twips: placing an object in a box, moving single
 * edges, and pulling an object that lies wholly off the label back onto it.
 */
#include "design/mainlabel.h"

#include <QDir>
#include <QRectF>
#include <array>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(MainLabel, EmptyDesignHasOnlyHiddenTemplates)
{
    MainLabel label;
    for (ObjectKind kind : allObjectKinds) {
        EXPECT_TRUE(label.indexList(kind).isEmpty());
        EXPECT_TRUE(label.indicesInOrder(kind).isEmpty());
        EXPECT_FALSE(label.hasObject(kind, 0)) << "the template is no object of the design";
    }
    EXPECT_FALSE(label.textTemplate().Visible);
    EXPECT_FALSE(label.lineTemplate().Visible);
    EXPECT_FALSE(label.currentObject().has_value());
    // Both walks add to one counter, so any call of either callback fails the test.
    int visited = 0;
    label.forEachText([&](int, TextObject &) { ++visited; });
    label.forEachLine([&](int, LineObject &) { ++visited; });
    EXPECT_EQ(visited, 0);
}

TEST(MainLabel, TemplatesHoldTheirStartSettings)
{
    MainLabel label;
    const TextObject &t = label.textTemplate();
    EXPECT_EQ(t.Left, 120);
    EXPECT_EQ(t.Top, 120);
    EXPECT_EQ(t.Width, 495);
    EXPECT_EQ(t.Height, 255);
    EXPECT_EQ(t.Caption, "label");
    EXPECT_EQ(t.Direction, 3);
    EXPECT_EQ(t.Alignment, 1);
    EXPECT_EQ(t.font.name, "Segoe UI");
    EXPECT_DOUBLE_EQ(t.font.size, 8.25);
    // The tag records the starting geometry and font as text, with the font size written with a
    // comma as decimal mark; the comparison holds only for that exact form.
    EXPECT_EQ(t.scaleTag, ";OrigLeft=120;OrigTop=120;OrigWidth=495;OrigHeight=255;OrigFontName=Segoe UI;OrigFontSize=8,25;");

    const BarcodeObject &b = label.barcodeTemplate();
    EXPECT_EQ(b.Width, 1875);
    EXPECT_EQ(b.Height, 1560);
    EXPECT_EQ(b.barMessage, "123456");
    EXPECT_EQ(b.barSymbology, 0);
    EXPECT_EQ(b.barHeight, 800);
    EXPECT_EQ(b.barNarrowWidth, 10);
    EXPECT_EQ(b.barMessageFont.name, "Arial");
    EXPECT_TRUE(b.barHRDisplay);
    EXPECT_EQ(b.BackColor, 0x0000C000u);
    EXPECT_EQ(b.BackStyle, 0);

    const ImageObject &i = label.imageTemplate();
    EXPECT_EQ(i.Width, 735);
    EXPECT_EQ(i.Height, 495);
    EXPECT_EQ(i.BorderStyle, 1);
    EXPECT_TRUE(i.stretchToFit);
    EXPECT_TRUE(i.picture.isNull());
    // The image template's picturePath holds a scale tag, not a file path, and its picture starts
    // empty.
    EXPECT_EQ(i.picturePath, ";OrigLeft=0;OrigTop=0;OrigWidth=735;OrigHeight=495;");

    const ShapeObject &s = label.shapeTemplate();
    EXPECT_EQ(s.Width, 855);
    EXPECT_EQ(s.Height, 615);
    EXPECT_EQ(s.BackColor, systemWindowColour);
    EXPECT_EQ(s.BorderColor, systemWindowTextColour);
    EXPECT_EQ(s.FillStyle, 1);
    // Unlike the text tag, the shape's tag begins with 0 before the first semicolon.
    EXPECT_EQ(s.scaleTag, "0;OrigLeft=0;OrigTop=0;OrigWidth=855;OrigHeight=615;");

    const LineObject &l = label.lineTemplate();
    EXPECT_EQ(l.X2, 240);
    EXPECT_EQ(l.Y2, 720);
    // The line template keeps its scale tag in lineGripMode; LineGripModes below shows such a
    // string is no grip mode.
    EXPECT_EQ(l.lineGripMode, ";OrigX1=0;OrigY1=0;OrigX2=240;OrigY2=720;");
}

TEST(MainLabel, CreateCopiesTemplateAndListsTheIndexAfterTheObjectExists)
{
    MainLabel label;
    // Changing the template first shows that createText copies the template's current state rather
    // than fixed start values.
    label.textTemplate().Caption = QStringLiteral("changed");
    QStringList listAtSignal;
    bool objectThereAtSignal = false;
    // The slot reads the list and the object while the signal is delivered, so it proves both are
    // in place before objectAdded is emitted.
    QObject::connect(&label, &MainLabel::objectAdded, [&](ObjectKind kind, int index) {
        listAtSignal = label.indexList(kind);
        objectThereAtSignal = label.hasObject(kind, index);
    });
    TextObject *t = label.createText(4);
    ASSERT_NE(t, nullptr);
    // The template is hidden, but the copy made from it is visible.
    EXPECT_TRUE(t->Visible);
    EXPECT_EQ(t->Caption, "changed");
    EXPECT_EQ(listAtSignal, QStringList{"4"});
    EXPECT_TRUE(objectThereAtSignal);

    // Taken, zero and out-of-range indices are refused and leave the list alone.
    EXPECT_EQ(label.createText(4), nullptr);
    EXPECT_EQ(label.createText(0), nullptr);
    EXPECT_EQ(label.createText(32768), nullptr);
    EXPECT_EQ(label.textIndexList, QStringList{"4"});
    // 32767 is the highest index accepted; 32768 is refused.
    EXPECT_NE(label.createText(32767), nullptr);
}

TEST(MainLabel, DeletionKeepsListOrderAndWalksSkipMissingObjects)
{
    MainLabel label;
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(label.createObject(ObjectKind::Shape, i));
    QSignalSpy removed(&label, &MainLabel::objectRemoved);
    EXPECT_TRUE(label.removeObject(ObjectKind::Shape, 2));
    EXPECT_EQ(removed.count(), 1);
    // Removing 2 drops only its entry, and 1 and 3 keep their relative order.
    EXPECT_EQ(label.shapeIndexList, (QStringList{"1", "3"}));
    EXPECT_EQ(label.indicesInOrder(ObjectKind::Shape), (QList<int>{1, 3}));

    // A list broken from outside (an entry without its object, text after the number)
    // never makes a walk touch a missing object.
    label.shapeIndexList = QStringList{"1", "9", "3 ", "x"};
    QList<int> visited;
    label.forEachShape([&](int index, ShapeObject &) { visited.append(index); });
    EXPECT_EQ(visited, (QList<int>{1, 3}));
}

TEST(MainLabel, KindsCountSeparatelyAndClearEmptiesEverything)
{
    MainLabel label;
    // Index 1 is taken by three kinds at once, since each kind has its own index space.
    ASSERT_TRUE(label.createText(1));
    ASSERT_TRUE(label.createBarcode(1));
    ASSERT_TRUE(label.createLine(1));
    // Selecting before clearing shows that clearDesign leaves the selection as it was.
    label.selectObject(ObjectKind::Line, 1);
    QSignalSpy cleared(&label, &MainLabel::designCleared);
    label.clearDesign();
    EXPECT_EQ(cleared.count(), 1);
    for (ObjectKind kind : allObjectKinds) {
        EXPECT_TRUE(label.indexList(kind).isEmpty());
        EXPECT_FALSE(label.hasObject(kind, 1));
    }
    EXPECT_EQ(label.textObjects.size(), 1u) << "the template stays";
    // The selection still names the removed line; readers check it exists.
    ASSERT_TRUE(label.currentObject().has_value());
    EXPECT_FALSE(label.hasObject(label.currentObject()->kind, label.currentObject()->index));
}

TEST(MainLabel, EditsNotifyTheCanvas)
{
    MainLabel label;
    ASSERT_TRUE(label.createLine(2));
    QSignalSpy changed(&label, &MainLabel::objectChanged);
    EXPECT_TRUE(label.updateLine(2, [](LineObject &l) { l.X2 = 1000; }));
    EXPECT_FALSE(label.updateLine(3, [](LineObject &) {}));
    ASSERT_EQ(changed.count(), 1);
    // The second argument of objectChanged carries the index.
    EXPECT_EQ(changed.at(0).at(1).toInt(), 2);

    // A line moved into a box keeps its direction (here: from bottom left to top right).
    label.updateLine(2, [](LineObject &l) { l.X1 = 0; l.Y1 = 500; l.X2 = 300; l.Y2 = 0; });
    // The box spans x 100..700 and y 100..1100. The first end was bottom left, so it becomes
    // (100,1100), and the second end, top right, becomes (700,100).
    ASSERT_TRUE(label.setObjectRectTwips(ObjectKind::Line, 2, QRectF(100, 100, 600, 1000)));
    const LineObject *l = label.lineObject(2);
    EXPECT_EQ(l->X1, 100);
    EXPECT_EQ(l->Y1, 1100);
    EXPECT_EQ(l->X2, 700);
    EXPECT_EQ(l->Y2, 100);
}

TEST(MainLabel, UnreadablePictureLeavesThePictureEmpty)
{
    ImageObject image;
    // Loading fails but still records the path it tried, leaving the picture empty.
    EXPECT_FALSE(loadObjectPicture(image, QStringLiteral("/nonexistent/picture.png")));
    EXPECT_TRUE(image.picture.isNull());
    EXPECT_EQ(image.picturePath, "/nonexistent/picture.png");
    // A directory is not a readable picture either.
    EXPECT_FALSE(loadObjectPicture(image, QDir::tempPath()));
    EXPECT_TRUE(image.picture.isNull());
}

TEST(MainLabel, LineGripModes)
{
    // Only the three mode names give a mask. Any other string, such as the template's scale tag,
    // gives no value.
    EXPECT_EQ(gripMaskForLineMode("normal"), 0);
    EXPECT_EQ(gripMaskForLineMode("horizontal"), 3);
    EXPECT_EQ(gripMaskForLineMode("vertical"), 12);
    EXPECT_FALSE(gripMaskForLineMode(";OrigX1=0;OrigY1=0;OrigX2=240;OrigY2=720;").has_value());
}

TEST(MainLabel, EdgeMovesChangeOnlyTheEdgesThatMove)
{
    MainLabel label;
    ASSERT_NE(label.createShape(1), nullptr);
    ASSERT_NE(label.createLine(1), nullptr);
    struct Case {
        const char *what;
        ObjectKind kind;
        QRectF start;                      // a shape's box, or a line from top-left to bottom-right
        double left, top, right, bottom;   // what each edge moves
        QRectF expected;
    };
    // A left edge pushed 1500 to the right stops at the right edge, 2000, giving width 0. A bottom
    // moved up 900 stops at the top, giving height 0. The line cases start as QRectF(300, 750,
    // 1500, 0), so their ends are (300,750) and (1800,750). A right move of -3000 stops the second
    // end at x 300, and a left move of -30 moves only the first end to 270, widening the box to
    // 1530.
    const Case cases[] = {
        {"a move keeps a size of no whole pixels", ObjectKind::Shape, {1000, 700, 1000, 700}, 150, 150, 150, 150, {1150, 850, 1000, 700}},
        {"the right edge alone", ObjectKind::Shape, {1000, 700, 1000, 700}, 0, 0, 45, 0, {1000, 700, 1045, 700}},
        {"the left edge stops at the right one", ObjectKind::Shape, {1000, 700, 1000, 700}, 1500, 0, 0, 0, {2000, 700, 0, 700}},
        {"the bottom edge stops at the top one", ObjectKind::Shape, {1000, 700, 1000, 700}, 0, 0, 0, -900, {1000, 700, 1000, 0}},
        {"a line keeps its length", ObjectKind::Line, {300, 750, 1500, 0}, 150, 150, 150, 150, {450, 900, 1500, 0}},
        {"a line's left end alone", ObjectKind::Line, {300, 750, 1500, 0}, -30, 0, 0, 0, {270, 750, 1530, 0}},
        {"a line's ends meet and do not cross", ObjectKind::Line, {300, 750, 1500, 0}, 0, 0, -3000, 0, {300, 750, 0, 0}},
    };
    for (const Case &c : cases) {
        // The start rectangle is written straight into the object; for a line, left and top become
        // its first end and right and bottom its second.
        if (c.kind == ObjectKind::Shape)
            label.updateShape(1, [&](ShapeObject &o) {
                o.Left = float(c.start.left()); o.Top = float(c.start.top());
                o.Width = float(c.start.width()); o.Height = float(c.start.height());
            });
        else
            label.updateLine(1, [&](LineObject &o) {
                o.X1 = float(c.start.left()); o.Y1 = float(c.start.top());
                o.X2 = float(c.start.right()); o.Y2 = float(c.start.bottom());
            });
        ASSERT_TRUE(label.moveObjectEdgesTwips(c.kind, 1, c.left, c.top, c.right, c.bottom));
        // objectRectTwips gives a line's box from its two ends, so a level line has height 0.
        EXPECT_EQ(*label.objectRectTwips(c.kind, 1), c.expected) << c.what;
    }
    // A line drawn from its bottom-right end keeps that order: the right edge moves its first end.
    label.updateLine(1, [](LineObject &o) { o.X1 = 1800; o.Y1 = 750; o.X2 = 300; o.Y2 = 0; });
    // The first end (1800,750) is the right and lower one, so the right move of 30 and bottom move
    // of 15 go to it, giving (1830,765). The second end stays.
    label.moveObjectEdgesTwips(ObjectKind::Line, 1, 0, 0, 30, 15);
    const LineObject &l = *label.lineObject(1);
    EXPECT_EQ((std::array{l.X1, l.Y1, l.X2, l.Y2}), (std::array{1830.f, 765.f, 300.f, 0.f}));
    EXPECT_FALSE(label.moveObjectEdgesTwips(ObjectKind::Shape, 2, 15, 0, 15, 0)) << "no such shape";
}

TEST(MainLabel, AnObjectWhollyOffTheLabelIsBroughtBackToTheNearestEdge)
{
    // A label of 5953 x 3231 twips; a shape of 855 x 615, a line 600 across and 300 down.
    constexpr double w = 5953, h = 3231;
    struct Case {
        const char *what;
        ObjectKind kind;
        QPointF at;       // the shape's top-left corner, or the line's first (top-left) end
        bool moves;
        QPointF expected;
    };
    // A shape off the right edge gets left 5953 - 855 = 5098 and keeps its top. A shape whose
    // right side is exactly at x 0 (-855 + 855) still counts as wholly off. A line is held 15
    // twips inside the far edges, at 5953 - 15 - 600 = 5338. Objects partly on the label are not
    // moved.
    const Case cases[] = {
        {"off the right edge", ObjectKind::Shape, {7905, 900}, true, {w - 855, 900}},
        {"off the left edge", ObjectKind::Shape, {-2000, 900}, true, {0, 900}},
        {"above the top edge", ObjectKind::Shape, {300, -615}, true, {300, 0}},
        {"below and right", ObjectKind::Shape, {9000, 5000}, true, {w - 855, h - 615}},
        {"touching the left edge from outside", ObjectKind::Shape, {-855, 900}, true, {0, 900}},
        {"partly on the label", ObjectKind::Shape, {5900, 3000}, false, {5900, 3000}},
        {"wholly on the label", ObjectKind::Shape, {300, 300}, false, {300, 300}},
        {"a line off the right edge, its far end on the last pixel", ObjectKind::Line, {8000, 300}, true, {w - 15 - 600, 300}},
        {"a line below the label", ObjectKind::Line, {300, 4000}, true, {300, h - 15 - 300}},
        {"a line partly on the label", ObjectKind::Line, {5800, 300}, false, {5800, 300}},
    };
    for (const Case &c : cases) {
        MainLabel label;
        if (c.kind == ObjectKind::Shape) {
            label.createShape(1);
            label.updateShape(1, [&](ShapeObject &o) { o.Left = float(c.at.x()); o.Top = float(c.at.y()); o.Width = 855; o.Height = 615; });
        } else {
            label.createLine(1);
            label.updateLine(1, [&](LineObject &o) {
                o.X1 = float(c.at.x()); o.Y1 = float(c.at.y()); o.X2 = float(c.at.x() + 600); o.Y2 = float(c.at.y() + 300);
            });
        }
        // The size is read before the call; bringOntoLabel only shifts the object, so the expected
        // rectangle reuses it.
        const QSizeF size = label.objectRectTwips(c.kind, 1)->size();
        EXPECT_EQ(label.bringOntoLabel(c.kind, 1, w, h), c.moves) << c.what;
        EXPECT_EQ(*label.objectRectTwips(c.kind, 1), QRectF(c.expected, size)) << c.what;
    }
    // Larger than the label: to the top-left edge.
    MainLabel label;
    label.createShape(1);
    label.updateShape(1, [](ShapeObject &o) { o.Left = 7000; o.Top = 4000; o.Width = 8000; o.Height = 300; });
    EXPECT_TRUE(label.bringOntoLabel(ObjectKind::Shape, 1, w, h));
    // 8000 is wider than the label's 5953, so left goes to 0. The top of 4000 is below the label
    // and comes to 3231 - 300 = 2931.
    EXPECT_EQ(*label.objectRectTwips(ObjectKind::Shape, 1), QRectF(0, h - 300, 8000, 300));
}
