// The layout pane: its reactions keep the sheet geometry, size and centre the canvas and
// set the fit indicator; the start-up writes the default sheet through them.
#include "fakecanvas.h"
#include "fuzz/layouteditscript.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/editspin.h"
#include "platform/messageservice.h"
#include "support/temphome.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class LayoutPaneTest : public TempHomeTest
{
protected:
    SheetGeometry geometry;
    FakeCanvas canvas;
    LayoutPane form{geometry};

    void SetUp() override
    {
        TempHomeTest::SetUp();
        form.setCanvas(&canvas);
    }
    void start()
    {
        form.writeStartSheet();
        canvas.log.clear();
    }
    QString spinLimitText(double v) { return SheetGeometry::text(v); }
};

} // namespace

TEST_F(LayoutPaneTest, StartGeometryIsTheDefaultSheetInFull)
{
    form.writeStartSheet();
    struct Field {
        const QString &value;
        const char *expected;
    };
    const Field fields[] = {
        {geometry.sheetHeight, "2970"}, {geometry.sheetWidth, "2100"},   {geometry.rowCount, "5"},
        {geometry.columnCount, "2"},    {geometry.labelHeight, "570"},   {geometry.labelWidth, "1050"},
        {geometry.blockHeight, "2850"}, {geometry.blockWidth, "2100"},   {geometry.freeHeight, "120"},
        {geometry.freeWidth, "0"},      {geometry.topMargin, "6"},       {geometry.leftMargin, "0"},
        {geometry.horizontalGap, "0"},  {geometry.verticalGap, "0"},     {geometry.freeHeightAfterGaps, "120"},
        {geometry.freeWidthAfterGaps, "0"},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.value, QString::fromUtf8(f.expected)) << f.expected;
    EXPECT_EQ(form.topMarginLimit(), 12);
    EXPECT_EQ(form.leftMarginLimit(), 0);

    const std::pair<const char *, const char *> edits[] = {
        {"Filas", "5"},    {"columnas", "2"},  {"Alto", "57"},       {"Ancho", "105"},
        {"superior", "6"}, {"Izquierdo", "0"}, {"horizontal", "0"}, {"vertical", "0"},
    };
    for (const auto &[name, text] : edits)
        EXPECT_EQ(form.edit(QString::fromUtf8(name))->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(form.rowCountSpinner()->value(), 5);
    EXPECT_EQ(form.columnCountSpinner()->value(), 2);

    EXPECT_EQ(canvas.height, 3231.49609375f);
    EXPECT_EQ(canvas.width, 5952.755859375f);
    EXPECT_TRUE(form.fits());
    // Captions as the pane was designed; the start-up does not write them.
    EXPECT_EQ(form.labelCount(), QStringLiteral("10"));
    EXPECT_EQ(form.sheetReference(), QStringLiteral("01278"));
    EXPECT_EQ(form.labelSizeCaption(), QStringLiteral("57 mm    x  105 mm"));
    // The pane waits behind its picture until a sheet is chosen.
    EXPECT_TRUE(form.isDesignPendingMarkerShown());
    EXPECT_TRUE(form.panelFrame()->isHidden());
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(LayoutPaneTest, LabelHeightReaction)
{
    struct Case {
        const char *rows, *alto;
        const char *labelHeight, *block, *free, *margin;
        double limit;
        float canvasHeight;
        bool fits;
    };
    const Case cases[] = {
        {"5", "57", "570", "2850", "120", "6", 12, 3231.49609375f, true},
        {"13", "21,2", "212", "2756", "214", "10,7", 21.4, 1201.8897705078125f, true},
        {"13", "25", "250", "3250", "-280", "-14", -28, static_cast<float>(25 * twipsPerMillimetre), false},
    };
    for (const Case &c : cases) {
        start();
        form.rowCountEdit()->setText(QString::fromUtf8(c.rows));
        form.labelHeightEdit()->setText(QString()); // an empty text changes nothing
        form.labelHeightEdit()->setText(QString::fromUtf8(c.alto));
        EXPECT_EQ(geometry.labelHeight, QString::fromUtf8(c.labelHeight)) << c.alto;
        EXPECT_EQ(geometry.blockHeight, QString::fromUtf8(c.block)) << c.alto;
        EXPECT_EQ(geometry.freeHeight, QString::fromUtf8(c.free)) << c.alto;
        EXPECT_EQ(form.topMarginEdit()->text(), QString::fromUtf8(c.margin)) << c.alto;
        EXPECT_EQ(geometry.topMargin, QString::fromUtf8(c.margin)) << c.alto;
        EXPECT_DOUBLE_EQ(form.topMarginLimit(), c.limit) << c.alto;
        EXPECT_EQ(canvas.height, c.canvasHeight) << c.alto;
        EXPECT_EQ(form.fits(), c.fits) << c.alto;
        // Resized first, then centred: Top before Left.
        EXPECT_EQ(canvas.log.mid(canvas.log.size() - 3),
                  (QStringList{QStringLiteral("height"), QStringLiteral("top"), QStringLiteral("left")}));
        EXPECT_EQ(canvas.top, static_cast<float>((canvas.innerHeight - canvas.height) / 2.0));
    }
}

TEST_F(LayoutPaneTest, LabelWidthReaction)
{
    start();
    form.labelWidthEdit()->setText(QStringLiteral("105"));
    EXPECT_EQ(geometry.labelWidth, QStringLiteral("1050"));
    EXPECT_EQ(geometry.blockWidth, QStringLiteral("2100"));
    EXPECT_EQ(geometry.freeWidth, QStringLiteral("0"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("0"));
    EXPECT_EQ(form.leftMarginLimit(), 0);
    EXPECT_TRUE(form.fits()); // a margin of 0 fits

    form.columnCountEdit()->setText(QStringLiteral("3"));
    form.labelWidthEdit()->setText(QStringLiteral("38"));
    EXPECT_EQ(geometry.blockWidth, QStringLiteral("1140"));
    EXPECT_EQ(geometry.freeWidth, QStringLiteral("960"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("48"));
    EXPECT_EQ(canvas.width, 2154.330810546875f);
    EXPECT_EQ(canvas.left, static_cast<float>((canvas.innerWidth - 2154.330810546875) / 2.0));

    // A label wider than the container overhangs both edges equally.
    canvas.innerWidth = 4000;
    form.labelWidthEdit()->setText(QStringLiteral("100"));
    EXPECT_LT(canvas.left, 0);
    EXPECT_FLOAT_EQ(canvas.left + canvas.width, canvas.innerWidth - canvas.left);
}

TEST_F(LayoutPaneTest, SpinnerRouteReadsTheEditAndRunsBothReactions)
{
    start();
    QTest::mouseClick(form.labelHeightSpinner()->upButton(), Qt::LeftButton);
    EXPECT_EQ(form.labelHeightEdit()->text(), QStringLiteral("58"));
    EXPECT_EQ(geometry.labelHeight, QStringLiteral("580"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("3,5")); // (2970 - 5 x 580) / 20
    EXPECT_EQ(canvas.height, SheetGeometry::canvasSideTwips(58));
}

TEST_F(LayoutPaneTest, TypedTopMarginIsReplacedAtTheNextHeightChange)
{
    start();
    form.topMarginEdit()->setText(QStringLiteral("9"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("9"));
    form.labelHeightEdit()->setText(QStringLiteral("56"));
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("8,5"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("8,5"));
}

TEST_F(LayoutPaneTest, TheLightJudgesTheWholeSheetTypedOrStepped)
{
    // The light reads the sheet the print lays down: the top margin and every row with its
    // gap, the left margin and every column with its gap, against 297 x 210 mm.
    enum class Route { Typed, Stepped };
    for (Route route : {Route::Typed, Route::Stepped}) {
        SCOPED_TRACE(route == Route::Typed ? "typed" : "stepped");
        // A count typed into its edit, or stepped up to by its spinner's button.
        auto count = [&](FlatEdit *edit, UpDown *spinner, int n) {
            if (route == Route::Typed) {
                edit->setText(QString::number(n));
            } else {
                spinner->setValue(n - 1);
                QTest::mouseClick(spinner->upButton(), Qt::LeftButton);
            }
        };
        auto rows = [&](int n) { count(form.rowCountEdit(), form.rowCountSpinner(), n); };
        auto columns = [&](int n) { count(form.columnCountEdit(), form.columnCountSpinner(), n); };
        start();
        form.rowCountEdit()->setText(QStringLiteral("13"));
        form.labelHeightEdit()->setText(QStringLiteral("21,2"));
        ASSERT_TRUE(form.fits()); // 10,7 + 13 x 21,2 = 286,3 mm

        // 14 rows below the same top margin end at 307,5 mm: red, also while the margins
        // are both 0 or more. Nothing else is recomputed until the height changes.
        rows(14);
        EXPECT_EQ(geometry.rowCount, QStringLiteral("14"));
        EXPECT_FALSE(form.fits());
        EXPECT_FALSE(form.greenLight()->isVisibleTo(form.panelFrame()));
        EXPECT_TRUE(form.redLight()->isVisibleTo(form.panelFrame()));
        EXPECT_EQ(geometry.blockHeight, QStringLiteral("2756"));
        EXPECT_EQ(geometry.topMargin, QStringLiteral("10,7"));
        // Up to the paper's top edge they fit: 0 + 14 x 21,2 = 296,8 mm.
        form.topMarginEdit()->setText(QStringLiteral("0"));
        EXPECT_TRUE(form.fits());
        rows(13);
        EXPECT_TRUE(form.fits());

        // Across: 2 x 105 mm from a left margin of 0 is the page's width exactly.
        form.labelWidthEdit()->setText(QStringLiteral("105"));
        columns(2);
        EXPECT_EQ(geometry.columnCount, QStringLiteral("2"));
        EXPECT_TRUE(form.fits());
        columns(3);
        EXPECT_EQ(geometry.columnCount, QStringLiteral("3"));
        EXPECT_FALSE(form.fits());
        EXPECT_EQ(geometry.blockWidth, QStringLiteral("2100"));

        // No row: nothing would print, the light is red.
        columns(1);
        EXPECT_TRUE(form.fits());
        rows(0);
        EXPECT_EQ(geometry.rowCount, QStringLiteral("0"));
        EXPECT_FALSE(form.fits());
    }
}

TEST_F(LayoutPaneTest, MarginRuleReadsTheEdits)
{
    start();
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"0", "0", true}, {"0", "-0,5", false}, {"6", "0", true}, {"-1", "3", false}};
    for (const auto &[top, left, fits] : cases) {
        form.topMarginEdit()->setText(QString::fromUtf8(top));
        form.leftMarginEdit()->setText(QString::fromUtf8(left));
        EXPECT_EQ(form.fits(), fits) << top << " " << left;
    }
}

TEST_F(LayoutPaneTest, GapReactions)
{
    // Typed or stepped, a vertical gap takes effect at once and centres the rows with it.
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "stepped");
        start();
        if (typed)
            form.verticalGapEdit()->setText(QStringLiteral("1"));
        else
            form.verticalGapSpinner()->setValue(1);
        EXPECT_EQ(geometry.verticalGap, QStringLiteral("1"));
        EXPECT_EQ(geometry.freeHeightAfterGaps, QStringLiteral("80"));
        EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("4"));
        EXPECT_EQ(geometry.topMargin, QStringLiteral("4"));
        EXPECT_TRUE(form.fits());
        EXPECT_EQ(geometry.freeHeight, QStringLiteral("120")); // unchanged
        EXPECT_EQ(form.topMarginLimit(), 12);
    }
    // A gap that takes the rows past the page: 6 mm between five rows of 57 mm.
    form.verticalGapEdit()->setText(QStringLiteral("6"));
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("-6"));
    EXPECT_FALSE(form.fits());
    form.verticalGapEdit()->setText(QStringLiteral("1"));
    EXPECT_TRUE(form.fits());

    // Horizontal gap typed: takes effect at once.
    form.horizontalGapEdit()->setText(QStringLiteral("1"));
    EXPECT_EQ(geometry.horizontalGap, QStringLiteral("1"));
    EXPECT_EQ(geometry.freeWidthAfterGaps, QStringLiteral("-10"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("-0,5"));
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("-0,5"));
    EXPECT_FALSE(form.fits());

    // A click on the top-margin spinner keeps the indicator red (the left margin is negative).
    QTest::mouseClick(form.topMarginSpinner()->upButton(), Qt::LeftButton);
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("5"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("5"));
    EXPECT_FALSE(form.fits());

    // One column and no gap: the centred margin freeWidth / 20.
    form.horizontalGapEdit()->setText(QStringLiteral("0"));
    form.columnCountEdit()->setText(QStringLiteral("1"));
    form.labelWidthEdit()->setText(QStringLiteral("100"));
    form.horizontalGapEdit()->setText(QStringLiteral("3"));
    EXPECT_EQ(geometry.freeWidthAfterGaps, geometry.freeWidth);
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("55"));
}

TEST_F(LayoutPaneTest, AMarginDerivedInAnyOrderCentresTheBlockThatPrints)
{
    // Whatever was typed or stepped before (the counts, the sizes, the gaps), the margin a
    // size or a gap derives centres the block the print lays down: rows x height and the
    // gaps between the rows in force, and the same across.
    form.onCatalogueRowChosen();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto typed = [&](std::initializer_list<std::pair<const char *, const char *>> fields) {
        for (const auto &[name, text] : fields) {
            FlatEdit *e = form.edit(QString::fromLatin1(name));
            e->setFocus();
            e->selectWholeText();
            QTest::keyClicks(e, QString::fromLatin1(text)); // key by key, as the user types
            QTest::keyClick(e, Qt::Key_Tab);
        }
    };
    auto stepped = [&](UpDown *spinner, int clicks) {
        for (int i = 0; i < std::abs(clicks); ++i)
            QTest::mouseClick(clicks > 0 ? spinner->upButton() : spinner->downButton(), Qt::LeftButton);
    };
    const auto sheet01283 = std::initializer_list<std::pair<const char *, const char *>>{
        {"Filas", "13"}, {"columnas", "5"}, {"Alto", "21,2"}, {"Ancho", "38"}};
    struct Case {
        const char *road;
        std::function<void()> enter;
        const char *top, *left;
    };
    const Case cases[] = {
        {"13 x 5 of 21,2 x 38, Width 90, then Column 2, then X 10",
         [&] { typed(sheet01283); typed({{"Ancho", "90"}, {"columnas", "2"}, {"horizontal", "10"}}); }, "10,7", "10"},
        {"Rows 1, Column 1, Height 50, Width 60, then Column 3, then X 2",
         [&] { typed({{"Filas", "1"}, {"columnas", "1"}, {"Alto", "50"}, {"Ancho", "60"}, {"columnas", "3"}, {"horizontal", "2"}}); }, "123,5", "13"},
        {"5 rows: Y 5, then Height 50", [&] { typed({{"vertical", "5"}, {"Alto", "50"}}); }, "13,5", "0"},
        {"5 rows: Height 50, then Y 5", [&] { typed({{"Alto", "50"}, {"vertical", "5"}}); }, "13,5", "0"},
        {"Rows stepped from 5 down to 3, then Y stepped up to 5",
         [&] { stepped(form.rowCountSpinner(), -2); stepped(form.verticalGapSpinner(), 5); }, "58", "0"},
        {"Y stepped to 5, Rows stepped down to 3, then Height stepped to 58 and back to 57",
         [&] { stepped(form.verticalGapSpinner(), 5); stepped(form.rowCountSpinner(), -2); stepped(form.labelHeightSpinner(), 1);
               stepped(form.labelHeightSpinner(), -1); }, "58", "0"},
        {"X 5, Column 3 typed after it, then Width 60", [&] { typed({{"horizontal", "5"}, {"columnas", "3"}, {"Ancho", "60"}}); }, "6", "10"},
        {"Y 3, Rows 4 typed after it, then Y stepped to 4",
         [&] { typed({{"vertical", "3"}, {"Filas", "4"}}); stepped(form.verticalGapSpinner(), 1); }, "28,5", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        start();
        c.enter();
        EXPECT_EQ(form.topMarginEdit()->text(), QString::fromLatin1(c.top));
        EXPECT_EQ(form.leftMarginEdit()->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(geometry.topMargin, QString::fromLatin1(c.top));
        EXPECT_EQ(geometry.leftMargin, QString::fromLatin1(c.left));
        // As much of the page before the first label as after the last, both ways.
        auto n = [](const QString &t) { return SheetGeometry::number(t).value(); };
        const double rows = n(geometry.rowCount), columns = n(geometry.columnCount);
        EXPECT_NEAR(2 * n(geometry.topMargin) * 10 + rows * n(geometry.labelHeight) + (rows - 1) * n(geometry.verticalGap) * 10, 2970, 1e-9);
        EXPECT_NEAR(2 * n(geometry.leftMargin) * 10 + columns * n(geometry.labelWidth) + (columns - 1) * n(geometry.horizontalGap) * 10, 2100, 1e-9);
        EXPECT_TRUE(form.fits());
        // The margin spinners step within the space the labels leave.
        EXPECT_DOUBLE_EQ(form.topMarginLimit(), (2970 - rows * n(geometry.labelHeight)) / 10);
    }
}

TEST_F(LayoutPaneTest, TopMarginSpinnerStoresAWholeNumber)
{
    start();
    QTest::mouseClick(form.topMarginSpinner()->downButton(), Qt::LeftButton);
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("5"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("5"));
    QTest::mouseClick(form.topMarginSpinner()->upButton(), Qt::LeftButton);
    QTest::mouseClick(form.topMarginSpinner()->upButton(), Qt::LeftButton);
    EXPECT_EQ(geometry.topMargin, QStringLiteral("7"));
    // A typed margin with a fraction is stored as typed; the spinner route stores its
    // whole value.
    form.topMarginEdit()->setText(QStringLiteral("6,6"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("6,6"));
    form.topMarginSpinner()->setValue(form.topMarginSpinner()->value());
    EXPECT_EQ(geometry.topMargin, QStringLiteral("7"));
}

TEST_F(LayoutPaneTest, ALeftMarginTypedOrSteppedIsTheOneThePrintUses)
{
    start();
    form.columnCountEdit()->setText(QStringLiteral("1"));
    form.leftMarginEdit()->setText(QStringLiteral("12"));
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("12"));
    EXPECT_TRUE(form.fits()); // 12 + 105 mm
    form.leftMarginEdit()->setText(QStringLiteral("-2"));
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("-2"));
    EXPECT_FALSE(form.fits());
    form.leftMarginEdit()->setText(QStringLiteral("106"));
    EXPECT_FALSE(form.fits()); // ends at 211 mm
    form.leftMarginEdit()->setText(QStringLiteral("105"));
    EXPECT_TRUE(form.fits());

    // Its spinner writes the edit, and the edit's number is the margin.
    form.setLeftMarginLimit(10);
    form.leftMarginSpinner()->setValue(3);
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("3"));
    QTest::mouseClick(form.leftMarginSpinner()->upButton(), Qt::LeftButton);
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("4"));
    EXPECT_TRUE(form.fits());

    // A recomputing reaction centres it again, in the edit and in the sheet.
    form.labelWidthEdit()->setText(QStringLiteral("100"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("55"));
    EXPECT_EQ(geometry.leftMargin, QStringLiteral("55"));
}

TEST_F(LayoutPaneTest, TextsThatAreNotNumbersChangeNothing)
{
    start();
    const SheetGeometry before = geometry;
    const float h = canvas.height, w = canvas.width;
    const bool fits = form.fits();
    for (FlatEdit *e : {form.rowCountEdit(), form.columnCountEdit(), form.labelHeightEdit(), form.labelWidthEdit(), form.topMarginEdit(), form.leftMarginEdit(),
                        form.horizontalGapEdit(), form.verticalGapEdit()}) {
        const QString keep = e->text();
        for (const char *bad : {"", "-", ",", "abc", "1.5", "5x"}) {
            e->setText(QString::fromUtf8(bad));
            // the spinner routes too
            if (e == form.verticalGapEdit())
                form.VerticalGapChanged();
            if (e == form.rowCountEdit())
                form.RowCountChanged(LayoutPane::Route::Spinner);
            if (e == form.columnCountEdit())
                form.ColumnCountChanged(LayoutPane::Route::Spinner);
            if (e == form.labelHeightEdit() || e == form.labelWidthEdit()) {
                form.LabelHeightChanged();
                form.LabelWidthChanged();
            }
        }
        e->setText(keep);
    }
    // After putting every text back, the reactions of the restored texts ran again: the
    // geometry is what it was, and nothing ever held a text that is not a number.
    for (auto [a, b] : {std::pair{&geometry.rowCount, &before.rowCount}, {&geometry.columnCount, &before.columnCount},
                        {&geometry.labelHeight, &before.labelHeight}, {&geometry.labelWidth, &before.labelWidth},
                        {&geometry.topMargin, &before.topMargin}, {&geometry.leftMargin, &before.leftMargin},
                        {&geometry.horizontalGap, &before.horizontalGap}, {&geometry.verticalGap, &before.verticalGap}})
        EXPECT_EQ(*a, *b);
    EXPECT_EQ(canvas.height, h);
    EXPECT_EQ(canvas.width, w);
    EXPECT_EQ(form.fits(), fits);

    // While a text is not a number, the fields keep their numbers.
    form.labelHeightEdit()->setText(QStringLiteral("-"));
    form.topMarginEdit()->setText(QStringLiteral(","));
    form.horizontalGapEdit()->setText(QStringLiteral("abc"));
    EXPECT_EQ(geometry.labelHeight, QStringLiteral("570"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("6"));
    EXPECT_EQ(geometry.horizontalGap, QStringLiteral("0"));
    EXPECT_EQ(canvas.height, h);
}

TEST_F(LayoutPaneTest, NumbersTooLargeForTheirFiguresChangeNothing)
{
    // 10^308 is still a number, but ten times it, or a gap of it between two labels, is not:
    // the figures derived from it would overflow and be kept as "0".
    start();
    const SheetGeometry before = geometry;
    const float h = canvas.height, w = canvas.width;
    const QString huge = QStringLiteral("1") + QString(308, QLatin1Char('0'));

    form.labelHeightEdit()->setText(huge);
    form.labelWidthEdit()->setText(huge);
    form.horizontalGapEdit()->setText(huge);
    form.verticalGapEdit()->setText(huge);
    form.VerticalGapChanged();
    for (auto [a, b] : {std::pair{&geometry.labelHeight, &before.labelHeight}, {&geometry.labelWidth, &before.labelWidth},
                        {&geometry.blockHeight, &before.blockHeight}, {&geometry.blockWidth, &before.blockWidth},
                        {&geometry.freeHeight, &before.freeHeight}, {&geometry.freeWidth, &before.freeWidth},
                        {&geometry.topMargin, &before.topMargin}, {&geometry.leftMargin, &before.leftMargin},
                        {&geometry.freeWidthAfterGaps, &before.freeWidthAfterGaps},
                        {&geometry.freeHeightAfterGaps, &before.freeHeightAfterGaps}})
        EXPECT_EQ(*a, *b);
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("6"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(form.topMarginLimit(), 12);
    EXPECT_EQ(canvas.height, h);
    EXPECT_EQ(canvas.width, w);

    // A column count typed so large that no spinner holds it is not taken: a gap centres the
    // two columns the sheet still has.
    form.horizontalGapEdit()->setText(QStringLiteral("0"));
    form.columnCountEdit()->setText(huge);
    EXPECT_EQ(geometry.columnCount, QStringLiteral("2"));
    form.horizontalGapEdit()->setText(QStringLiteral("1"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("-0,5"));
    // One the sheet holds (as a damaged project could store it) makes a block that
    // overflows: the gap changes nothing, and the left margin is not set to 0.
    form.horizontalGapEdit()->setText(QStringLiteral("0"));
    geometry.columnCount = huge;
    form.horizontalGapEdit()->setText(QStringLiteral("1"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(geometry.freeWidthAfterGaps, QStringLiteral("0"));
    EXPECT_NE(geometry.horizontalGap, QStringLiteral("1"));
}

TEST_F(LayoutPaneTest, ATypedSideBeyondAMetreIsToldAndLeftAsTheSideInForce)
{
    // The canvas holds the label at its real size, with a dot every 100 twips: a side of
    // 99999999999 mm used to take all the memory there is. Typed digit by digit, the sides on
    // the way are taken as they come; the text that goes beyond a metre is told once and
    // waits in the edit, and leaving the edit shows the side the sheet has, which is what a
    // project then saves.
    for (FlatEdit *edit : {form.labelHeightEdit(), form.labelWidthEdit()}) {
        const bool height = edit == form.labelHeightEdit();
        SCOPED_TRACE(height ? "height" : "width");
        start();
        edit->setText(QStringLiteral("150"));
        messages.clear();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("5000"));
        ASSERT_EQ(messages.entries.size(), 1);
        EXPECT_EQ(messages.entries[0].title, QStringLiteral("Lintavo"));
        EXPECT_EQ(messages.entries[0].text, LayoutPane::labelTooLargeText());
        EXPECT_TRUE(messages.entries[0].text.contains(QStringLiteral("1000 mm")));
        EXPECT_EQ(edit->text(), QStringLiteral("5000"));
        EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, QStringLiteral("5000"));
        EXPECT_EQ(height ? canvas.height : canvas.width, SheetGeometry::canvasSideTwips(500));
        // The margin of that side is the one the 500 mm label centres, in the edit and the sheet.
        FlatEdit *margin = height ? form.topMarginEdit() : form.leftMarginEdit();
        const QString centred = height ? QStringLiteral("-1101,5") : QStringLiteral("-395"); // (2970 - 5 x 5000) / 20, (2100 - 2 x 5000) / 20
        EXPECT_EQ(margin->text(), centred);
        EXPECT_EQ(height ? geometry.topMargin : geometry.leftMargin, centred);
        EXPECT_FALSE(form.fits());

        // Further digits extend the refused text: nothing is taken, nothing told again.
        messages.clear();
        QTest::keyClicks(edit, QStringLiteral("000"));
        EXPECT_EQ(edit->text(), QStringLiteral("5000000"));
        EXPECT_TRUE(messages.entries.isEmpty());
        EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, QStringLiteral("5000"));
        form.settleTypedTexts();
        EXPECT_EQ(edit->text(), QStringLiteral("500"));
        EXPECT_TRUE(messages.entries.isEmpty());

        // Emptied and typed anew, a side too large is told again.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("2000"));
        EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, QStringLiteral("2000"));
        EXPECT_EQ(messages.entries.size(), 1);
        form.settleTypedTexts();
        EXPECT_EQ(edit->text(), QStringLiteral("200"));

        // Pasted over the side at once, a side too large leaves the sheet as it was.
        edit->setText(QStringLiteral("150"));
        messages.clear();
        edit->selectAll();
        edit->insert(QStringLiteral("99999999999"));
        EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, QStringLiteral("1500"));
        EXPECT_EQ(height ? canvas.height : canvas.width, SheetGeometry::canvasSideTwips(150));
        EXPECT_EQ(messages.entries.size(), 1);
        form.settleTypedTexts();
        EXPECT_EQ(edit->text(), QStringLiteral("150"));
    }

    // A metre is still a label.
    messages.clear();
    form.labelHeightEdit()->setText(QStringLiteral("1000"));
    EXPECT_EQ(geometry.labelHeight, QStringLiteral("10000"));
    EXPECT_EQ(canvas.height, SheetGeometry::canvasSideTwips(1000));
    EXPECT_TRUE(messages.entries.isEmpty());
    // A side the program writes (a project's stored text) stays as written and is told once;
    // after a side that fits, a side too large is told again.
    for (const char *tooLarge : {"1000,5", "1" "000000000000000000000000000000"})
        form.labelHeightEdit()->setText(QString::fromLatin1(tooLarge));
    EXPECT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(form.labelHeightEdit()->text(), QStringLiteral("1" "000000000000000000000000000000"));
    EXPECT_EQ(geometry.labelHeight, QStringLiteral("10000"));
    EXPECT_EQ(canvas.height, SheetGeometry::canvasSideTwips(1000));
    form.labelHeightEdit()->setText(QStringLiteral("57"));
    form.labelHeightEdit()->setText(QStringLiteral("2000"));
    EXPECT_EQ(messages.entries.size(), 2);
}

TEST_F(LayoutPaneTest, ARefusedTypedSideLeavesTheMarginsAsTheSideInForceLeftThem)
{
    // Nothing is derived from a refused side, nor from the side in force shown again once the
    // edit is left: a margin typed after the side stays.
    start();
    form.topMarginEdit()->setText(QStringLiteral("9"));
    form.leftMarginEdit()->setText(QStringLiteral("2"));
    const SheetGeometry before = geometry;
    const float top = canvas.top, left = canvas.left;
    messages.clear();
    for (FlatEdit *edit : {form.labelHeightEdit(), form.labelWidthEdit()}) {
        edit->selectAll();
        edit->insert(QStringLiteral("5000"));
    }
    EXPECT_EQ(messages.entries.size(), 2);
    form.settleTypedTexts();
    EXPECT_EQ(form.labelHeightEdit()->text(), QStringLiteral("57"));
    EXPECT_EQ(form.labelWidthEdit()->text(), QStringLiteral("105"));
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("9"));
    EXPECT_EQ(form.leftMarginEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(geometry.topMargin, before.topMargin);
    EXPECT_EQ(geometry.leftMargin, before.leftMargin);
    EXPECT_EQ(geometry.freeHeight, before.freeHeight);
    EXPECT_EQ(form.topMarginLimit(), 12);
    EXPECT_EQ(canvas.top, top);
    EXPECT_EQ(canvas.left, left);
    EXPECT_FALSE(form.fits()); // 2 + 2 x 105 mm is wider than the page, before and after
    EXPECT_EQ(messages.entries.size(), 2);
}

TEST_F(LayoutPaneTest, TheLabelSizeSpinnersStepFromTheSizeOnShowWithinTheSizesTheEditsAccept)
{
    struct Case {
        const char *typed;
        int direction; // +1 the up button, -1 the down button
        int clicks;
        const char *shown;
    };
    const Case cases[] = {
        {"150", +1, 1, "151"},  {"101", +1, 1, "102"},  {"999", +1, 1, "1000"}, {"999", +1, 3, "1000"},
        {"57,4", +1, 1, "58"},  {"150", -1, 1, "149"},  {"2", -1, 1, "1"},      {"2", -1, 4, "1"},
        // From a fraction, the next whole millimetre in the step's direction.
        {"63,5", +1, 1, "64"},  {"63,5", -1, 1, "63"},  {"62,5", -1, 1, "62"},  {"38,1", +1, 1, "39"},
        {"38,1", -1, 1, "38"},  {"999,9", +1, 1, "1000"}, {"1,5", -1, 1, "1"},
    };
    for (UpDown *spinner : {form.labelHeightSpinner(), form.labelWidthSpinner()}) {
        const bool height = spinner == form.labelHeightSpinner();
        for (const Case &c : cases) {
            start();
            messages.clear();
            spinner->buddy()->setText(QString::fromLatin1(c.typed));
            for (int i = 0; i < c.clicks; ++i)
                QTest::mouseClick(c.direction > 0 ? spinner->upButton() : spinner->downButton(), Qt::LeftButton);
            const std::string what = std::string(height ? "height " : "width ") + c.typed + (c.direction > 0 ? " up" : " down");
            EXPECT_EQ(spinner->buddy()->text().toStdString(), c.shown) << what;
            const QString tenths = QString::number(QString::fromLatin1(c.shown).toInt() * 10);
            EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, tenths) << what;
            const float side = SheetGeometry::canvasSideTwips(QString::fromLatin1(c.shown).toDouble());
            EXPECT_EQ(height ? canvas.height : canvas.width, side) << what;
            EXPECT_TRUE(messages.entries.isEmpty()) << what;
        }
    }
}

TEST_F(LayoutPaneTest, ASpinnerOfAnEmptiedEditStepsFromWhatThePaneHas)
{
    struct Case {
        const char *edit;
        const char *spinner;
        const char *shown; // what the edit showed before it was emptied
        int direction;
        const char *after;
        QString SheetGeometry::*field;
        const char *stored;
    };
    const Case cases[] = {
        {"Alto", "KivontaSpin4", "150", +1, "151", &SheetGeometry::labelHeight, "1510"},
        {"Ancho", "KivontaSpin5", "150", -1, "149", &SheetGeometry::labelWidth, "1490"},
        {"Filas", "KivontaSpin2", "7", +1, "8", &SheetGeometry::rowCount, "8"},
        {"columnas", "KivontaSpin3", "3", -1, "2", &SheetGeometry::columnCount, "2"},
        {"superior", "KivontaSpin6", "9", +1, "10", &SheetGeometry::topMargin, "10"},
        {"Izquierdo", "KivontaSpin7", "-3", -1, "-4", &SheetGeometry::leftMargin, "-4"},
        {"horizontal", "KivontaSpin8", "2", +1, "3", &SheetGeometry::horizontalGap, "3"},
        {"vertical", "KivontaSpin9", "2", +1, "3", &SheetGeometry::verticalGap, "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        start();
        FlatEdit *edit = form.edit(QString::fromLatin1(c.edit));
        UpDown *spinner = form.spinner(QString::fromLatin1(c.spinner));
        ASSERT_EQ(spinner->buddy(), edit);
        edit->setText(QString::fromLatin1(c.shown));
        edit->clear();
        QTest::mouseClick(c.direction > 0 ? spinner->upButton() : spinner->downButton(), Qt::LeftButton);
        EXPECT_EQ(edit->text().toStdString(), c.after);
        EXPECT_EQ((geometry.*c.field).toStdString(), c.stored);
    }

    // The size a label keeps while its edit is empty is the sheet's, whoever gave it: here
    // a project that stored the side but no text for the edit.
    start();
    form.labelHeightEdit()->clear();
    geometry.labelHeight = QStringLiteral("1500");
    QTest::mouseClick(form.labelHeightSpinner()->upButton(), Qt::LeftButton);
    EXPECT_EQ(form.labelHeightEdit()->text(), QStringLiteral("151"));
    EXPECT_EQ(canvas.height, SheetGeometry::canvasSideTwips(151));
    // The top margin and the light follow the new side: (2970 - 5 x 1510) / 20.
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("-229"));
    EXPECT_EQ(geometry.topMargin, QStringLiteral("-229"));
    EXPECT_EQ(form.topMarginLimit(), -458);
    EXPECT_FALSE(form.fits());
    // Back down to a side that fits, the light turns green again.
    form.labelHeightEdit()->clear();
    geometry.labelHeight = QStringLiteral("570,5");
    QTest::mouseClick(form.labelHeightSpinner()->downButton(), Qt::LeftButton);
    EXPECT_EQ(form.labelHeightEdit()->text(), QStringLiteral("57"));
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("6"));
    EXPECT_TRUE(form.fits());
}

TEST_F(LayoutPaneTest, TheCountMarginAndGapSpinnersStepFromAFractionToTheNextWholeNumber)
{
    struct Case {
        const char *spinner;
        const char *shown;
        int direction;
        const char *after;
        QString SheetGeometry::*field;
        const char *stored;
        const char *topMargin; // the top margin the pane then shows
        bool fits;
    };
    const Case cases[] = {
        {"KivontaSpin2", "5,5", +1, "6", &SheetGeometry::rowCount, "6", "6", false}, // 6 x 570 > 2900
        {"KivontaSpin3", "1,5", -1, "1", &SheetGeometry::columnCount, "1", "6", true},
        {"KivontaSpin6", "5,5", +1, "6", &SheetGeometry::topMargin, "6", "6", true},
        {"KivontaSpin6", "-0,5", +1, "0", &SheetGeometry::topMargin, "0", "0", true},
        {"KivontaSpin6", "0,5", -1, "0", &SheetGeometry::topMargin, "0", "0", true},
        {"KivontaSpin7", "-1,5", +1, "-1", &SheetGeometry::leftMargin, "-1", "6", false},
        {"KivontaSpin8", "1,5", +1, "2", &SheetGeometry::horizontalGap, "2", "6", false}, // left margin -1
        {"KivontaSpin9", "1,5", -1, "1", &SheetGeometry::verticalGap, "1", "4", true}, // (120 - 4 x 10) / 20
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.spinner) + " from " + c.shown);
        start();
        UpDown *spinner = form.spinner(QString::fromLatin1(c.spinner));
        spinner->buddy()->setText(QString::fromLatin1(c.shown));
        QTest::mouseClick(c.direction > 0 ? spinner->upButton() : spinner->downButton(), Qt::LeftButton);
        EXPECT_EQ(spinner->buddy()->text().toStdString(), c.after);
        EXPECT_EQ((geometry.*c.field).toStdString(), c.stored);
        EXPECT_EQ(form.topMarginEdit()->text().toStdString(), c.topMargin);
        EXPECT_EQ(form.fits(), c.fits);
    }
}

TEST_F(LayoutPaneTest, ALabelSideBelowAMillimetreIsRefusedAndTold)
{
    start();
    for (FlatEdit *edit : {form.labelHeightEdit(), form.labelWidthEdit()}) {
        const bool height = edit == form.labelHeightEdit();
        const float side = height ? canvas.height : canvas.width;
        const QString tenths = height ? geometry.labelHeight : geometry.labelWidth;
        const QString shown = edit->text();
        // Typed: told, and the sheet keeps its side; left, the edit shows it again.
        for (const char *typed : {"-5", "0"}) {
            messages.clear();
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(typed));
            ASSERT_EQ(messages.entries.size(), 1) << typed;
            EXPECT_EQ(messages.entries[0].text, LayoutPane::labelTooSmallText());
            EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, tenths) << typed;
            EXPECT_EQ(height ? canvas.height : canvas.width, side) << typed;
            form.settleTypedTexts();
            EXPECT_EQ(edit->text(), shown) << typed;
        }
        // Written by the program: it stays, told once until a side that fits comes.
        edit->clear();
        messages.clear();
        for (const char *written : {"0,5", "0", "-3"})
            edit->setText(QString::fromLatin1(written));
        EXPECT_EQ(edit->text(), QStringLiteral("-3"));
        EXPECT_EQ(messages.entries.size(), 1);
        EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, tenths);
        messages.clear();
        edit->setText(shown);
        EXPECT_TRUE(messages.entries.isEmpty());
    }
    EXPECT_TRUE(LayoutPane::labelTooSmallText().contains(QStringLiteral("1 mm")));
}

// Edit scripts saved from the layout fuzz target (fuzz/layouteditscript.h says how they read).
QByteArray layoutScript(const char *name)
{
    QFile f(QStringLiteral(LINTAVO_FIXTURES "/hostile/layout_edits/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(LayoutPaneTest, TheTopMarginSpinnerStopsAtTheEndOfTheWholeNumbers)
{
    // 3000000 rows of -1000 mm labels gave a margin limit of three billion; at a top margin
    // of 2147483647 the up button once converted 2147483648 to an int. Such a label is
    // refused now, and the saved script leaves the default sheet's limit.
    start();
    messages.clear();
    const auto steps = layoutscript::decode(layoutScript("top-margin-spinner-past-int.bin"));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[3].action, layoutscript::Action::StepUp);
    EXPECT_EQ(layoutscript::spinnerOf(form, steps[3].control), form.topMarginSpinner());
    layoutscript::run(form, steps);
    EXPECT_TRUE(messages.texts().contains(LayoutPane::labelTooSmallText())) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(form.topMarginLimit(), 12);
    EXPECT_LE(form.topMarginSpinner()->value(), 12);

    // A limit beyond the whole numbers still stops the steps at their end.
    form.setTopMarginLimit(3e9);
    form.topMarginEdit()->setText(QStringLiteral("2147483647"));
    form.topMarginSpinner()->stepBy(1);
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("2147483647"));
    EXPECT_EQ(form.topMarginSpinner()->value(), 2147483647);

    // Down from the bottom of the range with a limit below it stops there too.
    form.topMarginSpinner()->setMinimum(-1e12);
    form.topMarginEdit()->setText(QStringLiteral("-2147483648"));
    form.topMarginSpinner()->stepBy(-1);
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("-2147483648"));
}

TEST_F(LayoutPaneTest, ALabelHeightNearTheLargestNumberIsToldTooLarge)
{
    // 1.8e307 mm typed into "Alto": its derived figures do not read back as numbers.
    start();
    messages.clear();
    const SheetGeometry before = geometry;
    const auto steps = layoutscript::decode(layoutScript("alto-309-digits.bin"));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(layoutscript::editOf(form, steps[0].control), form.labelHeightEdit());
    EXPECT_EQ(steps[0].text.size(), 308);
    layoutscript::run(form, steps);
    EXPECT_EQ(geometry.labelHeight, before.labelHeight);
    EXPECT_EQ(geometry.freeHeight, before.freeHeight);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].text, LayoutPane::labelTooLargeText());
}

TEST_F(LayoutPaneTest, EmptyHeightChangesNothingOnBothRoutes)
{
    start();
    form.labelHeightEdit()->setText(QString());
    form.labelHeightSpinner()->valueChanged(0);
    EXPECT_EQ(geometry.labelHeight, QStringLiteral("570"));
    EXPECT_EQ(canvas.height, 3231.49609375f);
    EXPECT_TRUE(canvas.log.isEmpty());
}

TEST_F(LayoutPaneTest, EnterCycleAndPeriodRefusal)
{
    start();
    form.onCatalogueRowChosen();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const QStringList order{"Alto", "Ancho", "superior", "Izquierdo", "horizontal", "vertical", "Filas", "columnas"};
    for (int i = 0; i < order.size(); ++i) {
        FlatEdit *from = form.edit(order[i]);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        FlatEdit *to = form.edit(order[(i + 1) % order.size()]);
        EXPECT_TRUE(to->hasFocus()) << order[i].toStdString();
        EXPECT_EQ(to->selectedText(), to->text()) << order[i].toStdString();
    }
    // Eight Enters come back to where they started.
    form.labelWidthEdit()->setFocus();
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form.labelWidthEdit()->hasFocus());

    // A period is refused in each of the eight edits and told once until the edit is left;
    // it stays in the text, which the sheet waits out, so that the digits after it are no
    // number of their own. Left, the edit shows the number in force; a comma is taken.
    for (const QString &name : order) {
        start();
        FlatEdit *e = form.edit(name);
        e->setFocus();
        e->setText(QStringLiteral("2"));
        const SheetGeometry before = geometry;
        e->end(false);
        messages.clear();
        QTest::keyClicks(e, QStringLiteral(".5."));
        EXPECT_EQ(e->text(), QStringLiteral("2.5.")) << name.toStdString();
        EXPECT_TRUE(e->hasFocus());
        ASSERT_EQ(messages.entries.size(), 1);
        EXPECT_EQ(messages.entries[0].text, QStringLiteral("Use a comma instead of a period"));
        EXPECT_EQ(messages.entries[0].title, QStringLiteral("Lintavo"));
        EXPECT_EQ(messages.entries[0].icon, MsgIcon::Information);
        for (auto field : {&SheetGeometry::rowCount, &SheetGeometry::columnCount, &SheetGeometry::labelHeight,
                           &SheetGeometry::labelWidth, &SheetGeometry::topMargin, &SheetGeometry::horizontalGap})
            EXPECT_EQ(geometry.*field, before.*field) << name.toStdString();
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(e->text(), QStringLiteral("2")) << name.toStdString();
        // Entered again, a period is told again.
        e->setFocus();
        e->end(false);
        QTest::keyClick(e, '.');
        EXPECT_EQ(messages.entries.size(), 2);
        QTest::keyClick(e, Qt::Key_Backspace);
        messages.clear();
        QTest::keyClicks(e, QStringLiteral(",5"));
        EXPECT_EQ(e->text(), QStringLiteral("2,5"));
        EXPECT_TRUE(messages.entries.isEmpty());
    }
}

TEST_F(LayoutPaneTest, AnEditLeftWithoutANumberShowsTheNumberInForce)
{
    // "1 000" as many locales write a thousand, a second comma, a blank between digits: the
    // sheet follows the number the text begins as and waits out the rest. However the user
    // leaves the edit, it then shows the number in force, never the text no reaction took.
    form.onCatalogueRowChosen();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Case {
        const char *edit, *typed, *shown;
        QString SheetGeometry::*field; // what the sheet holds then, in its own unit
        double inForce;
    };
    const Case cases[] = {
        {"Alto", "1 000", "1", &SheetGeometry::labelHeight, 10},
        {"Alto", "6,3,5", "6,3", &SheetGeometry::labelHeight, 63},
        {"Alto", "", "57", &SheetGeometry::labelHeight, 570},
        {"Ancho", "2 10", "2", &SheetGeometry::labelWidth, 20},
        {"Filas", "1 2", "1", &SheetGeometry::rowCount, 1},
        {"columnas", "3x", "3", &SheetGeometry::columnCount, 3},
        {"superior", "4 5", "4", &SheetGeometry::topMargin, 4},
        {"horizontal", "1 1", "1", &SheetGeometry::horizontalGap, 1},
        {"Izquierdo", "2 2", "2", &SheetGeometry::leftMargin, 2},
        {"vertical", "3,3,3", "3,3", &SheetGeometry::verticalGap, 3.3},
    };
    enum class Leave { Tab, Enter, Click, Command };
    for (const Case &c : cases) {
        for (Leave leave : {Leave::Tab, Leave::Enter, Leave::Click, Leave::Command}) {
            SCOPED_TRACE(std::string(c.edit) + " \"" + c.typed + "\" left by " + std::to_string(int(leave)));
            start();
            FlatEdit *e = form.edit(QString::fromLatin1(c.edit));
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, QString::fromUtf8(c.typed));
            ASSERT_EQ(e->text(), QString::fromUtf8(c.typed));
            const SheetGeometry typed = geometry;
            const bool fits = form.fits();
            const float top = canvas.top, left = canvas.left;
            FlatEdit *elsewhere = form.edit(e == form.rowCountEdit() ? QStringLiteral("columnas") : QStringLiteral("Filas"));
            switch (leave) {
            case Leave::Tab: QTest::keyClick(e, Qt::Key_Tab); break;
            case Leave::Enter: QTest::keyClick(e, Qt::Key_Return); break;
            case Leave::Click: QTest::mouseClick(elsewhere, Qt::LeftButton); break;
            case Leave::Command: form.settleTypedTexts(); break;
            }
            if (leave != Leave::Command)
                EXPECT_FALSE(e->hasFocus());
            EXPECT_EQ(e->text(), QString::fromLatin1(c.shown));
            if (c.field)
                EXPECT_EQ(SheetGeometry::number(geometry.*c.field), c.inForce);
            // Putting the number in force back derives nothing again.
            for (auto field : {&SheetGeometry::rowCount, &SheetGeometry::columnCount, &SheetGeometry::labelHeight,
                               &SheetGeometry::labelWidth, &SheetGeometry::topMargin, &SheetGeometry::leftMargin,
                               &SheetGeometry::horizontalGap, &SheetGeometry::verticalGap, &SheetGeometry::freeWidthAfterGaps})
                EXPECT_EQ(geometry.*field, typed.*field);
            EXPECT_EQ(form.fits(), fits);
            EXPECT_EQ(canvas.top, top);
            EXPECT_EQ(canvas.left, left);
        }
    }
    // An edit that holds a number is left as it is, margins typed after a side included.
    start();
    form.labelHeightEdit()->setText(QStringLiteral("57,0"));
    form.topMarginEdit()->setText(QStringLiteral("2,5"));
    form.settleTypedTexts();
    EXPECT_EQ(form.labelHeightEdit()->text(), QStringLiteral("57,0"));
    EXPECT_EQ(form.topMarginEdit()->text(), QStringLiteral("2,5"));
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(LayoutPaneTest, ASideRefusedOnTheWayEndsAsTheSideInForceOrTheSideTyped)
{
    // Typed key by key over the side in force (57, selected), every message answered: the
    // sheet ends with the side it had or the side typed where that is allowed, never a side
    // made of the keys that came after a refusal.
    form.onCatalogueRowChosen();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        const char *keys;
        const char *shown; // once the edit is left
        const char *tenths;
        int told;
    };
    const Case cases[] = {
        {"0", "57", "570", 1},
        {"0,25", "57", "570", 1},   // 0,25 mm is too small, however it is reached
        {"0,05", "57", "570", 1},
        {"0,75", "57", "570", 1},
        {"0,0001", "57", "570", 1},
        {"57.5", "57", "570", 1},   // the period refused: 57 mm, as typed before it
        {"0.25", "57", "570", 2},   // too small, and the period
        {"0080", "0080", "800", 1}, // refused until it reads 8, then 80 mm
        {"1,5", "1,5", "15", 0},
        {"05000", "500", "5000", 2}, // too small, then 5, 50 and 500 mm, then too large
    };
    for (FlatEdit *edit : {form.labelHeightEdit(), form.labelWidthEdit()}) {
        const bool height = edit == form.labelHeightEdit();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(height ? "height " : "width ") + c.keys);
            start();
            edit->setText(QStringLiteral("57"));
            edit->setFocus();
            edit->selectWholeText();
            messages.clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.keys));
            EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, QString::fromLatin1(c.tenths));
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(height ? geometry.labelHeight : geometry.labelWidth, QString::fromLatin1(c.tenths));
            EXPECT_EQ(height ? canvas.height : canvas.width,
                      SheetGeometry::canvasSideTwips(*SheetGeometry::number(QString::fromLatin1(c.tenths)) / 10));
            EXPECT_EQ(messages.entries.size(), c.told);
            for (const auto &m : messages.entries)
                EXPECT_TRUE(m.text == LayoutPane::labelTooSmallText() || m.text == LayoutPane::labelTooLargeText()
                            || m.text == LayoutPane::periodRefusedText());
        }
    }
}

TEST_F(LayoutPaneTest, AMessageAnsweredWithTheMouseIsNoLeavingTheEdit)
{
    // The OK of a message the edit's keys raised, pressed with the mouse: the user goes on
    // typing the text the message was about, which stays as typed.
    form.onCatalogueRowChosen();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    start();
    FlatEdit *height = form.labelHeightEdit();
    height->setFocus();
    height->selectWholeText();
    QTest::keyClicks(height, QStringLiteral("57."));
    QDialog message(&form);
    message.setModal(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), &message);
    message.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    message.hide();
    EXPECT_EQ(height->text(), QStringLiteral("57."));
    // A press anywhere in the pane's own window once the message is gone leaves the edit.
    QTest::mouseClick(form.greenLight(), Qt::LeftButton);
    EXPECT_EQ(height->text(), QStringLiteral("57"));
}

namespace {

// A message as a desktop shows it: a window of its own, which takes the activation from the
// pane while it is up. Once it is answered, the desktop gives the pane's window the
// activation back, or leaves no window active while the keys still reach the edit.
struct WindowedMessages : RecordingMessageService {
    QWidget *owner = nullptr;
    bool givenBack = true;
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        const MsgAnswer answer = RecordingMessageService::show(title, text, icon, buttons);
        QWidget box;
        box.show();
        QApplication::setActiveWindow(&box);
        box.hide();
        QApplication::setActiveWindow(givenBack ? owner : nullptr);
        return answer;
    }
};

} // namespace

TEST_F(LayoutPaneTest, ASideRefusedAndAnsweredShowsTheSizeInForceHoweverTheEditIsLeft)
{
    // Height 57, a refused side typed and its message answered, more keys after it: however
    // the user then leaves the edit, it shows the size the label has, also where the window
    // did not get the activation back and the focus moves without telling the edit.
    WindowedMessages windowed;
    windowed.owner = &form;
    setMessageService(&windowed);
    form.onCatalogueRowChosen();
    form.show();
    struct Entry {
        const char *refused, *after, *shown, *tenths;
    };
    const Entry entries[] = {
        {"0", ",25", "57", "570"},     // too small, then 0,25 mm
        {"2000", "5", "200", "2000"}, // 2, 20 and 200 mm taken, then too large
    };
    enum class Leave { Tab, Enter, RowsSpinner, RowsEdit, Elsewhere, Command };
    const char *leaveNames[] = {"Tab", "Enter", "the Rows spinner", "the Rows edit", "the light", "a command"};
    for (bool givenBack : {true, false}) {
        windowed.givenBack = givenBack;
        for (const Entry &entry : entries) {
            for (Leave leave : {Leave::Tab, Leave::Enter, Leave::RowsSpinner, Leave::RowsEdit, Leave::Elsewhere, Leave::Command}) {
                SCOPED_TRACE(std::string(entry.refused) + entry.after + " left by " + leaveNames[int(leave)]
                             + (givenBack ? ", window given back" : ", no window active"));
                start();
                QApplication::setActiveWindow(&form);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
                FlatEdit *height = form.labelHeightEdit();
                height->setFocus();
                height->selectWholeText();
                windowed.entries.clear();
                QTest::keyClicks(height, QString::fromLatin1(entry.refused));
                ASSERT_EQ(windowed.entries.size(), 1);
                EXPECT_EQ(QApplication::activeWindow() == &form, givenBack);
                QTest::keyClicks(height, QString::fromLatin1(entry.after));
                ASSERT_EQ(height->text(), QString::fromLatin1(entry.refused) + QString::fromLatin1(entry.after));
                switch (leave) {
                case Leave::Tab: QTest::keyClick(height, Qt::Key_Tab); break;
                case Leave::Enter: QTest::keyClick(height, Qt::Key_Return); break;
                case Leave::RowsSpinner: QTest::mouseClick(form.rowCountSpinner()->upButton(), Qt::LeftButton); break;
                case Leave::RowsEdit: QTest::mouseClick(form.rowCountEdit(), Qt::LeftButton); break;
                case Leave::Elsewhere: QTest::mouseClick(form.greenLight(), Qt::LeftButton); break;
                case Leave::Command: form.settleTypedTexts(); break;
                }
                EXPECT_EQ(height->text(), QString::fromLatin1(entry.shown));
                EXPECT_EQ(geometry.labelHeight, QString::fromLatin1(entry.tenths));
                if (leave != Leave::Command)
                    EXPECT_NE(form.focusWidget(), height); // the next keys go elsewhere
                EXPECT_EQ(windowed.entries.size(), 1);
            }
        }
    }
    setMessageService(&messages);
}

TEST_F(LayoutPaneTest, DesignPendingMarker)
{
    start();
    form.show();
    QTest::mouseClick(form.designPendingMarker(), Qt::LeftButton);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].text, LayoutPane::designPendingText());
    EXPECT_TRUE(messages.entries[0].text.startsWith(QStringLiteral(":] :]   Before changing the DIMENSIONS")));
    EXPECT_EQ(geometry.rowCount, QStringLiteral("5"));

    form.setFits(false);
    form.onCatalogueRowChosen();
    EXPECT_FALSE(form.isDesignPendingMarkerShown());
    EXPECT_TRUE(form.panelFrame()->isVisible());
    EXPECT_FALSE(form.redLight()->isVisible());

    // New/Open show it again, but the panel stays in front and editable.
    form.showDesignPendingMarker();
    EXPECT_TRUE(form.isDesignPendingMarkerShown());
    EXPECT_TRUE(form.panelFrame()->isVisible());
    EXPECT_EQ(form.childAt(form.panelFrame()->geometry().center()) != form.designPendingMarker(), true);
}
