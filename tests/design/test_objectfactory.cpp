/*
 * Checks how new object indices are chosen and what each creator puts into the label.
 * pickNewObjectIndex reads a kind's index list and asks a callback which indices are in use. The
 * create functions use it on the label, build the object with some template values overridden, and
 * leave it as the current object.
 */
#include "design/mainlabel.h"
#include "design/objectfactory.h"

#include <gtest/gtest.h>

namespace {
struct IndexCase {
    const char *name;
    QStringList list;
    QList<int> inUse; // objects that exist
    int expected;
};
} // namespace

TEST(PickNewObjectIndex, RuleTable)
{
    // The case names trace the rule: a start candidate is raised past entries that take it. When
    // the candidate ends up taken, the smallest free index is chosen instead, so {3, 2} gives 1.
    const IndexCase cases[] = {
        {"empty list", {}, {}, 1},
        {"one after another", {"1", "2", "3"}, {1, 2, 3}, 4},
        {"first deleted: raised past 2 and 3", {"2", "3"}, {2, 3}, 4},
        {"only 2 left: 1 is free", {"2"}, {2}, 1},
        {"2 then 1: raised past 2 to 3", {"2", "1"}, {1, 2}, 3},
        {"3 then 2: 3 taken, smallest free", {"3", "2"}, {2, 3}, 1},
        {"gap kept: raised past 3 and 4", {"1", "3", "4"}, {1, 3, 4}, 5},
        {"candidate 2 free though later entries exist", {"5", "1"}, {1, 5}, 2},
    };
    for (const IndexCase &c : cases) {
        // The callback plays the label's existence check, so these cases need no MainLabel.
        const int got = pickNewObjectIndex(c.list, [&](int i) { return c.inUse.contains(i); });
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // Above the range: the smallest free index.
    EXPECT_EQ(pickNewObjectIndex(QStringList{"32767"}, [](int i) { return i == 32767; }), 1);
    // Nothing free at all.
    EXPECT_EQ(pickNewObjectIndex(QStringList{"1"}, [](int) { return true; }), 0);
}

TEST(ObjectFactory, DeletionSequencesFollowTheRule)
{
    MainLabel label;
    EXPECT_EQ(createTextObject(label), 1);
    EXPECT_EQ(createTextObject(label), 2);
    // Removing 1 leaves {"2"}, so 1 is free and reused; its new entry goes at the end of the list,
    // not into its old place.
    label.removeObject(ObjectKind::Text, 1);
    EXPECT_EQ(createTextObject(label), 1);
    EXPECT_EQ(label.textIndexList, (QStringList{"2", "1"}));
    // With {"2", "1"} the candidate is raised past 2 to 3.
    EXPECT_EQ(createTextObject(label), 3);
    EXPECT_EQ(label.textIndexList, (QStringList{"2", "1", "3"}));
    ASSERT_TRUE(label.currentObject().has_value());
    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Text, 3}));
}

TEST(ObjectFactory, StartValuesOfEachKind)
{
    MainLabel label;
    // Templates changed where the creators must override them.
    label.shapeTemplate().Shape = 3;
    label.lineTemplate().X2 = 999;
    label.lineTemplate().BorderWidth = 5;
    label.gripOptions.gripMask = 12;

    ASSERT_EQ(createTextObject(label), 1);
    const TextObject *t = label.textObject(1);
    // The text template starts at 120, 120, but the creator places the new text at 0, 0. It fills
    // calcSheetField from the kind and index.
    EXPECT_EQ(t->Left, 0);
    EXPECT_EQ(t->Top, 0);
    EXPECT_EQ(t->Width, 495);
    EXPECT_EQ(t->Height, 255);
    EXPECT_EQ(t->Caption, "label");
    EXPECT_EQ(t->calcSheetField, "Text(1)");
    EXPECT_TRUE(t->Visible);
    EXPECT_EQ(label.gripOptions.gripMask, 12) << "the text creator sets no grip option";

    ASSERT_EQ(createBarcodeObject(label), 1);
    const BarcodeObject *b = label.barcodeObject(1);
    EXPECT_EQ(b->Left, 0);
    EXPECT_EQ(b->Width, 1875);
    EXPECT_EQ(b->barMessage, "123456");
    EXPECT_EQ(b->calcSheetField, "Barcode(1)");
    // The barcode creator resets gripMask to 0, unlike the text creator.
    EXPECT_EQ(label.gripOptions.gripMask, 0);

    ASSERT_EQ(createPictureObject(label), 1);
    const ImageObject *i = label.imageObject(1);
    EXPECT_EQ(i->Left, 50);
    EXPECT_EQ(i->Top, 0);
    EXPECT_EQ(i->Width, 735);
    EXPECT_EQ(i->Height, 495);
    EXPECT_EQ(i->BorderStyle, 1);
    EXPECT_TRUE(i->picture.isNull());
    EXPECT_EQ(i->calcSheetField, "Image(1)");
    EXPECT_EQ(i->picturePath, label.imageTemplate().picturePath);

    ASSERT_EQ(createShapeObject(label), 1);
    // Shape is reset to 0 though the template holds 3.
    EXPECT_EQ(label.shapeObject(1)->Shape, 0);
    EXPECT_EQ(label.shapeObject(1)->Width, 855);

    label.gripOptions = {};
    ASSERT_EQ(createLineObject(label), 1);
    const LineObject *l = label.lineObject(1);
    EXPECT_EQ(l->X1, 0);
    EXPECT_EQ(l->Y1, 0);
    // The line creator writes its own ends and border width over the template's 999 and 5, and
    // sets lineGripMode to a real mode name.
    EXPECT_EQ(l->X2, 360);
    EXPECT_EQ(l->Y2, 200);
    EXPECT_EQ(l->BorderWidth, 1);
    EXPECT_EQ(l->lineGripMode, "normal");
    EXPECT_TRUE(label.gripOptions.gripBoolOption);
    EXPECT_EQ(label.gripOptions.gripMask, 0);

    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Line, 1}));
    // Each kind has exactly one object, index 1, as the index spaces are separate.
    for (ObjectKind kind : allObjectKinds)
        EXPECT_EQ(label.indexList(kind), QStringList{"1"});
}
