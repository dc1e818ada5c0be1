/*
 * Checks, with GoogleTest, how edits made in an inspector grid row are written back onto text,
 * barcode, image, shape and line objects. Each test builds a RowEdit, passes it to one of the
 * applyXRow functions, and checks both the object and the returned WriteResult. The WriteResult's
 * changed flag, message and optional resetRowTo say whether the edit was taken and, when it was
 * refused, why and what the row should show again. Choice rows are matched through matchChoice,
 * numbers are read with a comma as decimal separator, and whole-number fields round half to even.
 * Picture loading uses real files in a QTemporaryDir and a decoded-picture budget that one test
 * lowers and then restores.
 */
#include "inspector/panelrows.h"
#include "inspector/rowwriteback.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets only id, value and notification; itemType, font fields and colour stay at their RowEdit
// defaults, unlike the font and picture tests, which set itemType explicitly.
RowEdit textEdit(int id, const QString &text, GridNotification n = GridNotification::ValueChanged)
{
    RowEdit e;
    e.id = id;
    e.value = text;
    e.notification = n;
    return e;
}

} // namespace

// Matching is exact, so case and a trailing space matter: "3-dot" and "3-Dot " find nothing. A
// bare "3" is reported as ShownOnly with number 0 rather than as a match, and the name alone
// ("Dash") or empty text matches nothing.
TEST(ChoiceMatch, ExactCaseAndShownTexts)
{
    struct Case { const char *text; ChoiceOutcome outcome; int number; };
    const Case cases[] = {
        {"2-Dash", ChoiceOutcome::Matched, 2},       {"6-Inside Solid", ChoiceOutcome::Matched, 6},
        {"3-dot", ChoiceOutcome::NoMatch, 0},        {"3-Dot ", ChoiceOutcome::NoMatch, 0},
        {"3", ChoiceOutcome::ShownOnly, 0},          {"", ChoiceOutcome::NoMatch, 0},
        {"Dash", ChoiceOutcome::NoMatch, 0},
    };
    for (const Case &c : cases) {
        const ChoiceMatch m = matchChoice(QString::fromLatin1(c.text), borderStyleChoices());
        EXPECT_EQ(m.outcome, c.outcome) << c.text;
        EXPECT_EQ(m.number, c.number) << c.text;
    }
}

// Refused cases show the TextObject defaults: Top stays 120, Width 495, Alignment 1 and Direction
// 3, and changed is false. "120,5" gives 120.5, while "12.5" is refused like "abc" and the
// 40-digit number. Bare choice numbers such as "3" for alignment and "2" for direction leave the
// value alone. Id -1 and the unknown id 700 leave the whole object equal to a default one.
TEST(TextWriteBack, RowsAndTheirNoMatchRules)
{
    using namespace panelid;
    struct Case { int id; const char *text; std::function<bool(const TextObject &)> check; bool changed; };
    const Case cases[] = {
        {TextTop, "120,5", [](const TextObject &o) { return o.Top == 120.5f; }, true},
        {TextLeft, "-30", [](const TextObject &o) { return o.Left == -30.f; }, true},
        {TextHeight, "300", [](const TextObject &o) { return o.Height == 300.f; }, true},
        {TextWidth, "700,25", [](const TextObject &o) { return o.Width == 700.25f; }, true},
        {TextAlignment, "0", [](const TextObject &o) { return o.Alignment == 0; }, true},
        {TextAlignment, "2", [](const TextObject &o) { return o.Alignment == 2; }, true},
        {TextAlignment, "3", [](const TextObject &o) { return o.Alignment == 1; }, false},
        {TextAlignment, "left", [](const TextObject &o) { return o.Alignment == 1; }, false},
        {TextDirection, "2-180", [](const TextObject &o) { return o.Direction == 2; }, true},
        {TextDirection, "0-Up", [](const TextObject &o) { return o.Direction == 0; }, true},
        {TextDirection, "3", [](const TextObject &o) { return o.Direction == 3; }, false},
        {TextDirection, "2", [](const TextObject &o) { return o.Direction == 3; }, false},
        {TextDirection, "2-180 ", [](const TextObject &o) { return o.Direction == 0; }, true},
        {TextCaption, "Hello", [](const TextObject &o) { return o.Caption == "Hello"; }, true},
        {TextCalcSheetField, "Price", [](const TextObject &o) { return o.calcSheetField == "Price"; }, true},
        {-1, "Text(9)", [](const TextObject &o) { return o == TextObject{}; }, false},
        {TextTop, "12.5", [](const TextObject &o) { return o.Top == 120.f; }, false},
        {TextTop, "abc", [](const TextObject &o) { return o.Top == 120.f; }, false},
        {TextWidth, "-5", [](const TextObject &o) { return o.Width == 495.f; }, false},
        {TextTop, "1000000000000000000000000000000000000000", [](const TextObject &o) { return o.Top == 120.f; }, false},
        {700, "5", [](const TextObject &o) { return o == TextObject{}; }, false},
    };
    for (const Case &c : cases) {
        TextObject o;
        // A fresh default TextObject per case keeps the cases independent, so each check compares
        // against the defaults only.
        const WriteResult r = applyTextRow(o, textEdit(c.id, QString::fromLatin1(c.text)));
        EXPECT_TRUE(c.check(o)) << c.id << " " << c.text;
        EXPECT_EQ(r.changed, c.changed) << c.id << " " << c.text;
    }
}

// A refusal carries a sentence naming the rejected text and the property. resetRowTo holds the
// value the row should show again, here the untouched Top of 120.
TEST(TextWriteBack, RefusedNumbersSayWhyAndPutTheRowBack)
{
    TextObject o;
    const WriteResult r = applyTextRow(o, textEdit(panelid::TextTop, QStringLiteral("abc")));
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.message, "\"abc\" is not a number. Top keeps its value.");
    ASSERT_TRUE(r.resetRowTo.has_value());
    EXPECT_EQ(r.resetRowTo->toFloat(), 120.f);
}

TEST(TextWriteBack, FontRowWritesAllPartsRoundedHalfToEvenAndTheColour)
{
    struct Case { double size; double expected; };
    // Sizes become whole points, rounded half to even: 8.5 goes down to 8 and 9.5 up to 10, 10.5
    // down to 10 and 11.5 up to 12, while 8.25 simply rounds to 8.
    const Case cases[] = {{8.25, 8}, {8.5, 8}, {9.5, 10}, {10.5, 10}, {11.5, 12}};
    for (const Case &c : cases) {
        TextObject o;
        RowEdit e;
        e.itemType = PanelRowFont;
        e.fontName = QStringLiteral("DejaVu Serif");
        e.fontSize = c.size;
        e.fontBold = true;
        e.fontStrikethrough = true;
        e.fontUnderline = true;
        // The colour goes into ForeColor as the same number, 0x0000FF in and 0x0000FF out.
        e.colourBgr = 0x0000FF;
        applyTextRow(o, e);
        EXPECT_EQ(o.font.size, c.expected) << c.size;
        EXPECT_TRUE(o.font.bold);
        EXPECT_TRUE(o.font.strikethrough);
        EXPECT_FALSE(o.font.italic);
        EXPECT_TRUE(o.font.underline) << "underline is written too";
        EXPECT_EQ(o.font.name, "DejaVu Serif");
        EXPECT_EQ(o.ForeColor, 0x0000FFu);
    }
}

// Names are case-sensitive: "ExtBar39" gives 4 but "extbar39" gives 0, and "CODABAR" gives 1.
// "Codabar", the number "12" and names such as "BarCODEONE" leave the starting 7 in place, while
// empty text gives 0.
TEST(BarcodeWriteBack, SymbologyNames)
{
    struct Case { const char *text; int expected; };
    const Case cases[] = {
        {"ExtBar39", 4}, {"extbar39", 0}, {"CODABAR", 1}, {"Bar93", 5}, {"BarHIBEAN128", 16}, {"Bar39", 3},
        {"BarMICROPDF417", 27}, {"Codabar", 7}, {"BarCODEONE", 7}, {"BarDOTCODEA", 7}, {"12", 7}, {"", 0},
    };
    for (const Case &c : cases) {
        BarcodeObject o;
        o.barSymbology = 7; // stays where the text changes nothing
        applyBarcodeRow(o, textEdit(panelid::BarSymbology, QString::fromLatin1(c.text)));
        EXPECT_EQ(o.barSymbology, c.expected) << c.text;
    }
    // Every list entry gives the symbology it names.
    for (const QString &name : symbologyChoices()) {
        BarcodeObject o;
        applyBarcodeRow(o, textEdit(panelid::BarSymbology, name));
        // Round trip through symbologyName with PanelRoad::Press: each listed name must come back
        // as written, with "CODABAR" exempt from the comparison.
        EXPECT_EQ(symbologyName(o.barSymbology, PanelRoad::Press) == name || name == "CODABAR", true) << name.toStdString();
    }
}

// Whole-number rows round half to even, so 100.5 gives 100 and 101.5 gives 102. Against the
// starting border 2 and orientation 180, a bare "3" keeps border 2 and "45" keeps 180, while
// "Solid" and empty orientation text give 0. Id -1 leaves the default message "123456".
TEST(BarcodeWriteBack, RowsWithTheirTablesAndConversions)
{
    using namespace panelid;
    struct Case { int id; QVariant value; std::function<bool(const BarcodeObject &)> check; };
    const Case cases[] = {
        {BarTop, QStringLiteral("100,5"), [](const BarcodeObject &o) { return o.Top == 100.5f; }},
        {BarLeft, QStringLiteral("7"), [](const BarcodeObject &o) { return o.Left == 7.f; }},
        {BarHeightTwips, QStringLiteral("1000"), [](const BarcodeObject &o) { return o.Height == 1000.f; }},
        {BarWidthTwips, QStringLiteral("2000"), [](const BarcodeObject &o) { return o.Width == 2000.f; }},
        {BarBorder, QStringLiteral("3-SSolidLines"), [](const BarcodeObject &o) { return o.barBorder == 3; }},
        {BarBorder, QStringLiteral("3"), [](const BarcodeObject &o) { return o.barBorder == 2; }},
        {BarBorder, QStringLiteral("Solid"), [](const BarcodeObject &o) { return o.barBorder == 0; }},
        {BarBarHeight, QStringLiteral("100,5"), [](const BarcodeObject &o) { return o.barHeight == 100; }},
        {BarBarHeight, QStringLiteral("101,5"), [](const BarcodeObject &o) { return o.barHeight == 102; }},
        {BarBarHeight, QStringLiteral("-20"), [](const BarcodeObject &o) { return o.barHeight == -20; }},
        {BarBarHeight, QStringLiteral("40000"), [](const BarcodeObject &o) { return o.barHeight == 800; }},
        {BarNarrowWidth, QStringLiteral("7,49"), [](const BarcodeObject &o) { return o.barNarrowWidth == 7; }},
        {BarNarrowWidth, QStringLiteral("32767,6"), [](const BarcodeObject &o) { return o.barNarrowWidth == 10; }},
        {BarOrientation, QStringLiteral("90"), [](const BarcodeObject &o) { return o.barOrientation == 90; }},
        {BarOrientation, QStringLiteral("270"), [](const BarcodeObject &o) { return o.barOrientation == 270; }},
        {BarOrientation, QStringLiteral("45"), [](const BarcodeObject &o) { return o.barOrientation == 180; }},
        {BarOrientation, QStringLiteral(""), [](const BarcodeObject &o) { return o.barOrientation == 0; }},
        {BarCaption, QStringLiteral(""), [](const BarcodeObject &o) { return o.barMessage.isEmpty(); }},
        {BarBackColor, QVariant(quint32(0x00FF00)), [](const BarcodeObject &o) { return o.BackColor == 0x00FF00u; }},
        {BarHRDisplay, QVariant(false), [](const BarcodeObject &o) { return !o.barHRDisplay; }},
        {BarBackStyle, QStringLiteral("1"), [](const BarcodeObject &o) { return o.BackStyle == 1; }},
        {BarBackStyle, QStringLiteral("2"), [](const BarcodeObject &o) { return o.BackStyle == 0; }},
        {BarBackStyle, QStringLiteral(""), [](const BarcodeObject &o) { return o.BackStyle == 0; }},
        {BarCalcSheetField, QStringLiteral("Price"), [](const BarcodeObject &o) { return o.calcSheetField == "Price"; }},
        {-1, QStringLiteral("Barcode(1)"), [](const BarcodeObject &o) { return o.barMessage == "123456"; }},
    };
    for (const Case &c : cases) {
        // Running every case under both notifications checks that these rows give the same result
        // whichever one arrives, unlike the font row tested below.
        for (GridNotification n : {GridNotification::ValueChanged, GridNotification::Edited}) {
            BarcodeObject o;
            // Non-default starting values let a kept value be told apart from a reset to 0.
            o.barBorder = 2;
            o.barOrientation = 180;
            RowEdit e;
            e.id = c.id;
            e.value = c.value;
            e.notification = n;
            applyBarcodeRow(o, e);
            // Applying each edit twice means every expectation must also hold for a repeated,
            // identical edit.
            applyBarcodeRow(o, e); // a second notification of the same edit changes nothing more
            EXPECT_TRUE(c.check(o)) << c.id << " " << c.value.toString().toStdString();
        }
    }
}

// One RowEdit is reused throughout. On ValueChanged, the size comes from fontSize rounded half to
// even and the name is written, but bold is not applied and the existing italic survives. On
// Edited, the size is the exact 8.25, bold is set, italic, underline and strikethrough end false,
// and colourBgr is written into barColor.
TEST(BarcodeWriteBack, FontRowOnEachNotification)
{
    QFont rowFont(QStringLiteral("DejaVu Serif"));
    rowFont.setPointSizeF(8.25);
    rowFont.setBold(true);
    rowFont.setUnderline(true);
    rowFont.setStrikeOut(true);
    RowEdit e;
    e.itemType = PanelRowFont;
    e.font = rowFont;
    e.fontName = QStringLiteral("DejaVu Serif");
    e.fontBold = true;

    struct Case { double size; double valueChangedSize; };
    // Each pass starts from an object with italic set and a known bar colour, so the expectations
    // can tell kept values from written ones.
    for (const Case c : {Case{8.25, 8}, Case{10.5, 10}, Case{11.5, 12}}) {
        BarcodeObject o;
        o.barMessageFont.italic = true;
        o.barColor = 0x123456;
        e.fontSize = c.size;
        e.notification = GridNotification::ValueChanged;
        // Clearing colourBgr on each pass means every ValueChanged case runs with no colour, which
        // the barColor expectation relies on.
        e.colourBgr.reset();
        applyBarcodeRow(o, e);
        EXPECT_EQ(o.barMessageFont.size, c.valueChangedSize);
        EXPECT_EQ(o.barMessageFont.name, "DejaVu Serif");
        EXPECT_FALSE(o.barMessageFont.bold) << "bold is not applied on this notification";
        EXPECT_TRUE(o.barMessageFont.italic);
        EXPECT_EQ(o.barColor, 0x123456u) << "no colour in the row keeps the bars' colour";
    }

    BarcodeObject o;
    o.barColor = 0x123456;
    // At this point e still holds fontSize 11.5 from the last loop pass. The 8.25 expected below
    // therefore shows that the Edited size comes from the QFont in e.font, not from fontSize.
    e.notification = GridNotification::Edited;
    e.colourBgr = 0x0000FF;
    applyBarcodeRow(o, e);
    EXPECT_EQ(o.barMessageFont.size, 8.25);
    EXPECT_TRUE(o.barMessageFont.bold);
    EXPECT_FALSE(o.barMessageFont.italic);
    EXPECT_FALSE(o.barMessageFont.underline);
    EXPECT_FALSE(o.barMessageFont.strikethrough);
    EXPECT_EQ(o.barColor, 0x0000FFu);
}

TEST(ColourWriteBack, NumbersRoundHalfToEvenLikeEveryWholeNumberField)
{
    // A colour is a 32-bit whole number: a fraction goes to the nearest one, a half to the even one.
    struct Case { double value; quint32 expected; };
    const Case cases[] = {{254.5, 254}, {255.5, 256}, {255.4, 255}, {255.6, 256}, {-0.5, 0}, {-1, 0xFFFFFFFFu}};
    for (const Case &c : cases) {
        for (int id : {panelid::BarBackColor, panelid::ShapeFillColor, panelid::LineBorderColor}) {
            RowEdit e;
            e.id = id;
            e.value = c.value;
            BarcodeObject b;
            ShapeObject s;
            LineObject l;
            // got starts at 0x123456, so a branch that assigned nothing would show up as a
            // mismatch.
            OleColour got = 0x123456;
            if (id == panelid::BarBackColor) {
                applyBarcodeRow(b, e);
                got = b.BackColor;
            } else if (id == panelid::ShapeFillColor) {
                applyShapeRow(s, e);
                got = s.FillColor;
            } else {
                applyLineRow(l, e);
                got = l.BorderColor;
            }
            EXPECT_EQ(got, c.expected) << id << " " << c.value;
        }
    }
    // Beyond 32 bits once rounded: the old colour stays.
    BarcodeObject b;
    RowEdit e;
    e.id = panelid::BarBackColor;
    // 4294967295.5 rounds half to even to 4294967296, one past the largest 32-bit value, so the
    // edit is refused and BackColor keeps its default.
    e.value = 4294967295.5;
    const WriteResult r = applyBarcodeRow(b, e);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(b.BackColor, BarcodeObject{}.BackColor);
}

// The table shows exact, case-sensitive choice matching ("1-fixed single" gives 0). It also shows
// a refused Width of -1 keeping the default 735, and a value on the ImagePicture id without the
// picture item type leaving no picture. The second half writes a valid 8×4 BMP and a file holding
// plain text, and names a file that does not exist; only the valid one loads.
TEST(ImageWriteBack, RowsAndPictureLoading)
{
    using namespace panelid;
    struct Case { int id; QVariant value; std::function<bool(const ImageObject &)> check; };
    const Case cases[] = {
        {ImageBorderStyle, QStringLiteral("0-None"), [](const ImageObject &o) { return o.BorderStyle == 0; }},
        {ImageBorderStyle, QStringLiteral("1-Fixed Single"), [](const ImageObject &o) { return o.BorderStyle == 1; }},
        {ImageBorderStyle, QStringLiteral("1-fixed single"), [](const ImageObject &o) { return o.BorderStyle == 0; }},
        {ImageBorderStyle, QStringLiteral("1"), [](const ImageObject &o) { return o.BorderStyle == 1; }},
        {ImageTop, QStringLiteral("15"), [](const ImageObject &o) { return o.Top == 15.f; }},
        {ImageWidth, QStringLiteral("-1"), [](const ImageObject &o) { return o.Width == 735.f; }},
        {ImageStretchToFit, QVariant(false), [](const ImageObject &o) { return !o.stretchToFit; }},
        {ImageCalcSheetField, QStringLiteral("Photo"), [](const ImageObject &o) { return o.calcSheetField == "Photo"; }},
        {ImagePicture, QStringLiteral("x"), [](const ImageObject &o) { return o.picture.isNull(); }},
    };
    for (const Case &c : cases) {
        ImageObject o;
        RowEdit e;
        e.id = c.id;
        e.value = c.value;
        applyImageRow(o, e);
        EXPECT_TRUE(c.check(o)) << c.id << " " << c.value.toString().toStdString();
    }

    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("logo.bmp"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(good));
    const QString bad = dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    // Picture rows take the path from filePath when itemType is PanelRowPicture. A success stores
    // both the decoded image and its path.
    ImageObject o;
    RowEdit e;
    e.itemType = PanelRowPicture;
    e.id = ImagePicture;
    e.filePath = good;
    EXPECT_TRUE(applyImageRow(o, e).changed);
    EXPECT_EQ(o.picture.size(), QSize(8, 4));
    EXPECT_EQ(o.picturePath, good);

    // A file that fails to decode and one that does not exist are both refused with a message
    // naming the path, and the earlier picture and path stay.
    for (const QString &path : {bad, dir.filePath(QStringLiteral("missing.bmp"))}) {
        e.filePath = path;
        const WriteResult r = applyImageRow(o, e);
        EXPECT_FALSE(r.changed);
        EXPECT_TRUE(r.message.contains(path)) << r.message.toStdString();
        EXPECT_EQ(o.picture.size(), QSize(8, 4)) << "the old picture stays";
        EXPECT_EQ(o.picturePath, good);
    }

    // A picture beyond the pixel limit is not decoded, and the message says why.
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    // A one-bit 9000×9000 image has 81,000,000 pixels, past the pixel limit, so the write-back
    // refuses it without decoding.
    QImage mono(9000, 9000, QImage::Format_Mono);
    mono.fill(0);
    ASSERT_TRUE(mono.save(huge));
    e.filePath = huge;
    const WriteResult tooLarge = applyImageRow(o, e);
    EXPECT_FALSE(tooLarge.changed);
    // The message is pictureTooLargeText for this path and size, followed by the sentence saying
    // the object keeps its picture.
    EXPECT_EQ(tooLarge.message, pictureTooLargeText(huge, QSize(9000, 9000)) + " The picture object keeps its picture.");
    EXPECT_TRUE(tooLarge.message.contains("is too large")) << tooLarge.message.toStdString();
    EXPECT_EQ(o.picturePath, good);

    // An empty filePath clears the picture: it counts as a change and empties both the image and
    // the path.
    e.filePath.clear();
    EXPECT_TRUE(applyImageRow(o, e).changed);
    EXPECT_TRUE(o.picture.isNull());
    EXPECT_TRUE(o.picturePath.isEmpty());
}

// The budget is 64*64*4 = 16384 bytes, one 64×64 RGB32 picture. Once first is loaded, second does
// not fit and is refused, and the object keeps the blue first picture.
TEST(ImageWriteBack, APicturePastTheBudgetIsRefusedAndTheObjectKeepsItsOwn)
{
    using namespace panelid;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.png"));
    const QString second = dir.filePath(QStringLiteral("second.png"));
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(first));
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(second));
    // The budget is shared state set through a free function. The guard's destructor restores
    // defaultDecodedPictureBudget, even when an ASSERT leaves the test early, so later tests run
    // with the default.
    struct Budget {
        Budget() { setDecodedPictureBudget(64 * 64 * 4); } // one picture of the two
        ~Budget() { setDecodedPictureBudget(defaultDecodedPictureBudget); }
    } budget;

    ImageObject o;
    RowEdit e;
    e.itemType = PanelRowPicture;
    e.id = ImagePicture;
    e.filePath = first;
    ASSERT_TRUE(applyImageRow(o, e).changed);
    e.filePath = second;
    // The message is picturesOverBudgetText for the one refused path plus the sentence about
    // keeping the picture. A blue pixel at (0,0) shows that the first image is still the one held.
    const WriteResult refused = applyImageRow(o, e);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(refused.message, picturesOverBudgetText({second}) + " The picture object keeps its picture.");
    EXPECT_EQ(o.picturePath, first);
    EXPECT_EQ(o.picture.pixelColor(0, 0), QColor(Qt::blue));
}

// Starting from "123", the first length equals maxBarcodeMessageCharacters and is accepted. The
// next two lengths are refused with a message giving the length and the limit of 8000.
TEST(BarcodeWriteBack, AMessageLongerThanAnyBarcodeHoldsIsRefused)
{
    using namespace panelid;
    BarcodeObject o;
    o.barMessage = QStringLiteral("123");
    RowEdit e;
    e.id = BarCaption;
    for (const int length : {maxBarcodeMessageCharacters, maxBarcodeMessageCharacters + 1, 1000000}) {
        e.value = QString(length, u'7');
        const WriteResult r = applyBarcodeRow(o, e);
        const bool fits = length <= maxBarcodeMessageCharacters;
        EXPECT_EQ(r.changed, fits) << length;
        // After the accepted first pass, the refused lengths must leave the stored size at the
        // maximum, not at the 3 characters it started with.
        EXPECT_EQ(o.barMessage.size(), fits ? length : maxBarcodeMessageCharacters) << length;
        EXPECT_EQ(r.message.isEmpty(), fits) << length;
        if (!fits)
            EXPECT_EQ(r.message, QStringLiteral("The barcode message is %1 characters long; a barcode holds at most 8000. "
                                                "The barcode keeps its message.")
                                     .arg(length));
    }
}

// The object starts with Shape 2 and BorderWidth 3. A bare "3" keeps the shape, names matching no
// choice give 0, and lowercase "1-opaque" does not match. BorderWidth rounds half to even (2.5 to
// 2, 3.5 to 4) and refuses 0, -4 and 70000 with a message, keeping 3. A non-number Height keeps
// the default 615 and also produces a message.
TEST(ShapeWriteBack, RowsAndTheLowerBound)
{
    using namespace panelid;
    struct Case { int id; QVariant value; std::function<bool(const ShapeObject &)> check; bool message; };
    const Case cases[] = {
        {ShapeShape, QStringLiteral("4-Rounded Rectangle"), [](const ShapeObject &o) { return o.Shape == 4; }, false},
        {ShapeShape, QStringLiteral("3"), [](const ShapeObject &o) { return o.Shape == 2; }, false},
        {ShapeShape, QStringLiteral("Circle"), [](const ShapeObject &o) { return o.Shape == 0; }, false},
        {ShapeBackStyle, QStringLiteral("1-opaque"), [](const ShapeObject &o) { return o.BackStyle == 0; }, false},
        {ShapeBackStyle, QStringLiteral("1-Opaque"), [](const ShapeObject &o) { return o.BackStyle == 1; }, false},
        {ShapeBorderStyle, QStringLiteral("6-Inside Solid"), [](const ShapeObject &o) { return o.BorderStyle == 6; }, false},
        {ShapeFillStyle, QStringLiteral("7-Diagonal Cross"), [](const ShapeObject &o) { return o.FillStyle == 7; }, false},
        {ShapeFillStyle, QStringLiteral("Cross"), [](const ShapeObject &o) { return o.FillStyle == 0; }, false},
        {ShapeBorderWidth, QStringLiteral("2,5"), [](const ShapeObject &o) { return o.BorderWidth == 2; }, false},
        {ShapeBorderWidth, QStringLiteral("3,5"), [](const ShapeObject &o) { return o.BorderWidth == 4; }, false},
        {ShapeBorderWidth, QStringLiteral("1"), [](const ShapeObject &o) { return o.BorderWidth == 1; }, false},
        {ShapeBorderWidth, QStringLiteral("0"), [](const ShapeObject &o) { return o.BorderWidth == 3; }, true},
        {ShapeBorderWidth, QStringLiteral("-4"), [](const ShapeObject &o) { return o.BorderWidth == 3; }, true},
        {ShapeBorderWidth, QStringLiteral("70000"), [](const ShapeObject &o) { return o.BorderWidth == 3; }, true},
        {ShapeBackColor, QVariant(quint32(0xFF)), [](const ShapeObject &o) { return o.BackColor == 0xFFu; }, false},
        {ShapeBorderColor, QVariant(quint32(0xFF00)), [](const ShapeObject &o) { return o.BorderColor == 0xFF00u; }, false},
        {ShapeFillColor, QVariant(quint32(0xFF0000)), [](const ShapeObject &o) { return o.FillColor == 0xFF0000u; }, false},
        {ShapeTop, QStringLiteral("10,5"), [](const ShapeObject &o) { return o.Top == 10.5f; }, false},
        {ShapeHeight, QStringLiteral("x"), [](const ShapeObject &o) { return o.Height == 615.f; }, true},
    };
    for (const Case &c : cases) {
        ShapeObject o;
        o.Shape = 2;
        o.BorderWidth = 3;
        RowEdit e;
        e.id = c.id;
        e.value = c.value;
        const WriteResult r = applyShapeRow(o, e);
        EXPECT_TRUE(c.check(o)) << c.id << " " << c.value.toString().toStdString();
        EXPECT_EQ(!r.message.isEmpty(), c.message) << c.id << " " << c.value.toString().toStdString();
    }
    // On a default shape, the lower-bound refusal gives a fixed message and resets the row to 1,
    // the smallest accepted width.
    ShapeObject o;
    RowEdit e;
    e.id = ShapeBorderWidth;
    e.value = QStringLiteral("0");
    const WriteResult r = applyShapeRow(o, e);
    EXPECT_EQ(r.message, "You cannot enter a numeric value lower than 1");
    ASSERT_TRUE(r.resetRowTo.has_value());
    EXPECT_EQ(r.resetRowTo->toInt(), 1);
}

// The object starts with BorderStyle 4 and BorderWidth 5, so refused edits show as unchanged:
// widths 0 and 32768 are refused, and a bare "3" keeps style 4. "3-dot" and "3-Dot " give 0, and
// the unknown id 2101 changes nothing.
TEST(LineWriteBack, RowsAndRefusedWidths)
{
    using namespace panelid;
    struct Case { int id; QVariant value; std::function<bool(const LineObject &)> check; };
    const Case cases[] = {
        {LineBorderStyle, QStringLiteral("6-Inside Solid"), [](const LineObject &o) { return o.BorderStyle == 6; }},
        {LineBorderStyle, QStringLiteral("0-Transparent"), [](const LineObject &o) { return o.BorderStyle == 0; }},
        {LineBorderStyle, QStringLiteral("3-dot"), [](const LineObject &o) { return o.BorderStyle == 0; }},
        {LineBorderStyle, QStringLiteral("3-Dot "), [](const LineObject &o) { return o.BorderStyle == 0; }},
        {LineBorderStyle, QStringLiteral("3"), [](const LineObject &o) { return o.BorderStyle == 4; }},
        {LineBorderWidth, QStringLiteral("2,5"), [](const LineObject &o) { return o.BorderWidth == 2; }},
        {LineBorderWidth, QStringLiteral("3,5"), [](const LineObject &o) { return o.BorderWidth == 4; }},
        {LineBorderWidth, QStringLiteral("0"), [](const LineObject &o) { return o.BorderWidth == 5; }},
        {LineBorderWidth, QStringLiteral("32768"), [](const LineObject &o) { return o.BorderWidth == 5; }},
        {LineX1, QStringLiteral("10,5"), [](const LineObject &o) { return o.X1 == 10.5f; }},
        {LineX2, QStringLiteral("20"), [](const LineObject &o) { return o.X2 == 20.f; }},
        {LineY1, QStringLiteral("30"), [](const LineObject &o) { return o.Y1 == 30.f; }},
        {LineY2, QStringLiteral("-40"), [](const LineObject &o) { return o.Y2 == -40.f; }},
        {LineBorderColor, QVariant(quint32(0xFF)), [](const LineObject &o) { return o.BorderColor == 0xFFu; }},
        {2101, QStringLiteral("1"), [](const LineObject &o) { return o.BorderWidth == 5; }},
    };
    for (const Case &c : cases) {
        LineObject o;
        o.BorderStyle = 4;
        o.BorderWidth = 5;
        RowEdit e;
        e.id = c.id;
        e.value = c.value;
        applyLineRow(o, e);
        EXPECT_TRUE(c.check(o)) << c.id << " " << c.value.toString().toStdString();
    }
}

// resetRowTo names what the object actually shows after a refused file. That is empty text for an
// object that has never held a picture, and the loaded file's path once one is shown.
TEST(ImageWriteBack, ARefusedFileLeavesTheRowNamingWhatTheObjectShows)
{
    using namespace panelid;
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("broken.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(good));

    ImageObject fresh; // no picture yet: its path still holds the template's scale tag
    ASSERT_TRUE(fresh.picturePath.startsWith(QLatin1String(";OrigLeft=")));
    RowEdit e;
    e.itemType = PanelRowPicture;
    e.id = ImagePicture;
    e.filePath = bad;
    WriteResult r = applyImageRow(fresh, e);
    ASSERT_TRUE(r.resetRowTo.has_value());
    EXPECT_EQ(r.resetRowTo->toString(), QString()) << "no file: the row shows (None)";

    // Loading good first makes the object show a picture, so the later refusal must reset the row
    // to good's path.
    ImageObject shown;
    e.filePath = good;
    ASSERT_TRUE(applyImageRow(shown, e).changed);
    e.filePath = bad;
    r = applyImageRow(shown, e);
    ASSERT_TRUE(r.resetRowTo.has_value());
    EXPECT_EQ(r.resetRowTo->toString(), good);
}
