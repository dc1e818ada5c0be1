/*
 * Drives the property panel directly, with a real MainLabel, PropertyGrid and GripControl and a
 * widget canvas that mirrors the label's objects. Presses and clicks enter through the panel's
 * handler methods, and canvasMouseDown takes points in twips. Edits go through the grid's commit
 * and dialog methods. The checks read back the label's objects, the grips' attached widget and
 * mask, and the rows on show. The panel finds each object's widget through the lookup SetUp hands
 * it. FakeDialogs answers the grid's dialog requests in the tests that install it, and each of
 * those removes it again before it goes out of scope.
 */
#include "design/mainlabel.h"
#include "design/objectfactory.h"
#include "inspector/propertypanel.h"
#include "layout/objectrescaler.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "platform/numberformat.h"
#include "support/temphome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <map>

namespace {

// A canvas that shows each object of the label as a plain widget at its rectangle
// (15 twips to the pixel), following the label's signals like the design canvas does.
class FakeCanvas : public QWidget
{
public:
    // The label's signals keep one widget per object in step: added and changed objects are placed
    // again, and removed ones are deleted.
    explicit FakeCanvas(MainLabel &label) : m_label(label)
    {
        resize(600, 400);
        QObject::connect(&label, &MainLabel::objectAdded, this, [this](ObjectKind k, int i) { sync(k, i); });
        QObject::connect(&label, &MainLabel::objectChanged, this, [this](ObjectKind k, int i) { sync(k, i); });
        QObject::connect(&label, &MainLabel::objectRemoved, this, [this](ObjectKind k, int i) {
            // A key with no widget is harmless here: operator[] inserts a null pointer, deleting
            // null does nothing, and erase then drops the entry.
            delete m_widgets[{int(k), i}];
            m_widgets.erase({int(k), i});
        });
    }
    // Null when the object has no widget, as after its removal or for index 0.
    QWidget *widget(ObjectKind kind, int index) const
    {
        auto it = m_widgets.find({int(kind), index});
        return it == m_widgets.end() ? nullptr : it->second;
    }

private:
    // Places the object's widget at its rectangle at 15 twips a pixel. A 495 by 255 twip text at
    // the origin becomes a 33 by 17 pixel widget at (0,0). Index 0 and objects without a rectangle
    // get no widget.
    void sync(ObjectKind kind, int index)
    {
        const auto box = m_label.objectRectTwips(kind, index);
        if (index == 0 || !box)
            return;
        QWidget *&w = m_widgets[{int(kind), index}];
        if (!w) {
            w = new QWidget(this);
            w->show();
        }
        // normalized turns a rectangle with a negative width or height into a positive one. Each
        // side then gets at least 1 pixel, so a flat line still has a widget with some area.
        const QRectF r = box->normalized();
        w->setGeometry(qRound(r.left() / 15), qRound(r.top() / 15), std::max(1, qRound(r.width() / 15)),
                       std::max(1, qRound(r.height() / 15)));
    }
    MainLabel &m_label;
    // Keyed by the kind as an int and the index, so objects of different kinds that share an index
    // stay apart.
    std::map<std::pair<int, int>, QWidget *> m_widgets;
};

// Answers a test sets beforehand: path for the picture-file dialog and font for the font dialog.
// Empty means cancelled, and colour requests are always declined.
class FakeDialogs : public PropertyGridDialogs
{
public:
    std::optional<QString> path;
    std::optional<FontChoice> font;
    std::optional<quint32> chooseColour(QWidget *, quint32) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(QWidget *, const QFont &, std::optional<quint32>) override { return font; }
    std::optional<QString> choosePictureFile(QWidget *, const QString &) override { return path; }
};

class PanelTest : public TempHomeTest
{
protected:
    // Member order matters: the label is built before the canvas and panel that bind it, and the
    // grid and grips before the panel that takes their addresses.
    MainLabel label;
    FakeCanvas canvas{label};
    PropertyGrid grid;
    GripControl grips;
    PropertyPanel panel{label, &grid, &grips};

    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The panel asks the canvas for the widget to attach the grips to.
        panel.setWidgetLookup([this](ObjectKind k, int i) { return canvas.widget(k, i); });
        canvas.show();
    }

    QWidget *w(ObjectKind kind, int index) { return canvas.widget(kind, index); }
    QString category() const { return grid.categories().empty() ? QString() : grid.categories().front()->title(); }
    QString shown(const QString &title) const
    {
        PropertyGridRow *row = grid.findItem(title);
        return row ? row->text() : QStringLiteral("<no row>");
    }
    QStringList titles() const
    {
        QStringList out;
        if (!grid.categories().empty())
            for (const auto &row : grid.categories().front()->rows())
                out << row->title();
        return out;
    }
    // Creates objects until the given index exists (indices run from 1 with no gaps).
    void make(int count, int (*creator)(MainLabel &, GripControl *))
    {
        // The creator runs count times, and each call adds the next index of its kind; the
        // returned index is not used.
        for (int i = 0; i < count; ++i)
            creator(label, &grips);
    }
    // The road a typed text takes: the row is found by its title exactly as shown, then committed.
    void edit(const QString &title, const QString &text) { grid.commitText(grid.findItem(title), text); }
    // Canvas point (twips) at the centre of an object.
    QPointF centre(ObjectKind kind, int index) { return label.objectRectTwips(kind, index)->center(); }
    void pressCanvas(ObjectKind kind, int index, int button = 1)
    {
        // Centre of the object in twips, sent through the canvas handler with button 1 unless
        // given. The hit test decides what gets picked.
        const QPointF c = centre(kind, index);
        panel.canvasMouseDown(button, 0, float(c.x()), float(c.y()));
    }
};

} // namespace

TEST_F(PanelTest, RoadsOfSelection)
{
    make(2, createTextObject);
    make(3, createPictureObject);
    make(4, createBarcodeObject);
    // Picture 3 and barcode 4 are moved apart from the texts, so each canvas press below lands on
    // one object.
    label.updateImage(3, [](ImageObject &o) { o.Left = 3000; o.Top = 3000; });
    label.updateBarcode(4, [](BarcodeObject &o) { o.Left = 6000; o.Top = 0; });

    // Each road runs against the state the earlier ones left, so the table's order matters. The
    // grip widgets are looked up when the table is built, which works because every object already
    // exists.
    struct Road { const char *name; std::function<void()> run; ObjectRef current; QWidget *grips; QString category; };
    const std::vector<Road> roads = {
        {"text click", [&] { panel.textClick(2); }, {ObjectKind::Text, 2}, nullptr, ""},
        {"text right press", [&] { panel.textMouseDown(1, 2, 0, 0, 0); }, {ObjectKind::Text, 2}, nullptr, ""},
        {"text left press", [&] { panel.textMouseDown(2, 1, 0, 0, 0); }, {ObjectKind::Text, 2}, w(ObjectKind::Text, 2), "Text Object"},
        {"picture right press", [&] { panel.imageMouseDown(3, 2, 0, 0, 0); }, {ObjectKind::Picture, 3}, w(ObjectKind::Text, 2), "Image Object"},
        {"barcode double click", [&] { panel.barcodeDblClick(4); }, {ObjectKind::Barcode, 4}, w(ObjectKind::Text, 2), "Image Object"},
        {"picture left press", [&] { panel.imageMouseDown(3, 1, 0, 0, 0); }, {ObjectKind::Picture, 3}, w(ObjectKind::Picture, 3), "Image Object"},
        {"canvas press on barcode", [&] { pressCanvas(ObjectKind::Barcode, 4); }, {ObjectKind::Barcode, 4}, w(ObjectKind::Barcode, 4), "Barcode Object"},
        {"canvas press on nothing", [&] { panel.canvasMouseDown(1, 0, 8900, 5900); }, {ObjectKind::Barcode, 4}, w(ObjectKind::Barcode, 4), "Barcode Object"},
        {"canvas click", [&] { panel.canvasClick(); }, {ObjectKind::Barcode, 4}, nullptr, "Barcode Object"},
    };
    // In order: the text click and the right press on text 1 leave text 2 current, with no grips
    // or rows. The left press on text 2 attaches grips and builds its panel. The right press on
    // the picture and the double click on barcode 4 move the current object but leave the grips on
    // text 2. A press on empty canvas keeps everything. The canvas click drops the grips but keeps
    // the rows.
    for (const Road &r : roads) {
        r.run();
        ASSERT_TRUE(label.currentObject().has_value()) << r.name;
        EXPECT_EQ(*label.currentObject(), r.current) << r.name;
        EXPECT_EQ(grips.attachedControl(), r.grips) << r.name;
        EXPECT_EQ(category(), r.category) << r.name;
    }
    // The grip options set along the roads are still in place after the last one.
    EXPECT_EQ(grips.gripTextOption(), "Del");
    EXPECT_TRUE(label.gripOptions.gripBoolOption);
}

TEST_F(PanelTest, HitTestTriesBarcodesThenShapesThenLinesInListOrder)
{
    // Both shapes, the line and the barcode start at the origin. The barcode and shape 2 then move
    // to 3000, 3000, where they overlap.
    make(2, createShapeObject);  // both at 0,0: they overlap
    createLineObject(label); // from 0,0 to 360,200
    createBarcodeObject(label);
    label.updateBarcode(1, [](BarcodeObject &o) { o.Left = 3000; o.Top = 3000; });
    label.updateShape(2, [](ShapeObject &o) { o.Left = 3000; o.Top = 3000; });
    // The list puts shape 1 before shape 2.
    label.shapeIndexList = QStringList{"1", "2"};

    struct Case { QPointF at; int button; ObjectRef expected; QString category; };
    const Case cases[] = {
        {{3100, 3100}, 1, {ObjectKind::Barcode, 1}, "Barcode Object"}, // barcode over shape 2
        {{100, 100}, 1, {ObjectKind::Shape, 1}, "Shape Object"},       // shape 1 over the line
        {{100, 100}, 2, {ObjectKind::Shape, 1}, "Shape Object"},       // any button
        {{100, 100}, 4, {ObjectKind::Shape, 1}, "Shape Object"},
    };
    for (const Case &c : cases) {
        // The selection is cleared before each press, so the current object can only come from the
        // hit test.
        label.clearSelection();
        panel.canvasMouseDown(c.button, 0, float(c.at.x()), float(c.at.y()));
        ASSERT_TRUE(label.currentObject().has_value());
        EXPECT_EQ(*label.currentObject(), c.expected) << c.at.x() << " button " << c.button;
        EXPECT_EQ(category(), c.category);
        // The grips go to the widget of whatever was hit.
        EXPECT_EQ(grips.attachedControl(), w(c.expected.kind, c.expected.index));
    }
    // Overlapping shapes: the one first in the list wins.
    label.updateShape(2, [](ShapeObject &o) { o.Left = 0; o.Top = 0; });
    label.shapeIndexList = QStringList{"2", "1"};
    pressCanvas(ObjectKind::Shape, 1);
    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Shape, 2}));
    EXPECT_EQ(shown("Name"), "Shape(2)");
}

TEST_F(PanelTest, LineGripModeSetsTheMaskBeforeAttaching)
{
    createLineObject(label);
    struct Case { const char *mode; int expected; };
    // The line's mode text is turned into a grip mask before the grips attach; the expected masks
    // are read off attachedMask.
    const Case cases[] = {{"vertical", 12}, {"horizontal", 3}, {"normal", 0}, {";OrigX1=0;", 0}};
    // Starting from 7 shows that each known mode replaces the mask. The last case follows normal,
    // which left 0, so it cannot tell keeping from clearing; the check after the loop settles
    // that.
    label.gripOptions.gripMask = 7;
    for (const Case &c : cases) {
        label.updateLine(1, [&](LineObject &o) { o.lineGripMode = QString::fromLatin1(c.mode); });
        pressCanvas(ObjectKind::Line, 1);
        EXPECT_EQ(grips.attachedMask(), c.expected) << c.mode;
        EXPECT_EQ(category(), "Line Object");
    }
    // The line still holds the last, unknown mode, so a mask of 12 set by hand survives the press.
    label.gripOptions.gripMask = 12;
    pressCanvas(ObjectKind::Line, 1);
    EXPECT_EQ(grips.attachedMask(), 12) << "an unknown mode leaves the mask as it was";
}

TEST_F(PanelTest, PanelsOfEachKindTitlesIdsAndValues)
{
    createTextObject(label);
    createBarcodeObject(label);
    createPictureObject(label);
    createShapeObject(label);
    createLineObject(label);
    // Shape and barcode move apart and get non-default styles, so their shown choice texts can be
    // checked. Canvas presses are used only for barcodes, shapes and lines; the text and the
    // picture go through their own handlers.
    label.updateShape(1, [](ShapeObject &o) { o.BorderStyle = 6; o.FillStyle = 1; o.BackStyle = 0; o.Left = 3000; });
    label.updateBarcode(1, [](BarcodeObject &o) { o.barSymbology = 1; o.barBorder = 3; o.Left = 6000; });

    // ids holds each row's id in order, with -1 for the rows that have none, here Name and Font.
    // values pairs a row title with the text it must show.
    struct Case { std::function<void()> pick; const char *category; QStringList titles; QList<int> ids; QList<std::pair<const char *, const char *>> values; };
    const Case cases[] = {
        {[&] { panel.textMouseDown(1, 1, 0, 0, 0); }, "Text Object",
         {"Name", "Top", "Left", "Height", "Width", "Alignment", "Direction", "Font", "Text", "Calc Sheet Field"},
         {-1, 502, 503, 504, 505, 500, 509, -1, 507, 508},
         {{"Name", "Text(1)"}, {"Direction", "3"}, {"Alignment", "1"}, {"Calc Sheet Field", "Text(1)"}}},
        {[&] { pressCanvas(ObjectKind::Barcode, 1); }, "Barcode Object",
         {"Name", "Top", "Left", "Height", "Width", "Font", "BarcodeType", "Caption", "MessageDisplay", "BarHeight",
          "BarNarrowWidth", "BackColor", "BackStyle", "Orientation", "BorderStyle", "Calc Sheet Field"},
         {-1, 700, 701, 702, 703, -1, 705, 706, 710, 707, 704, 709, 727, 729, 711, 728},
         {{"BarcodeType", "Codabar"}, {"BorderStyle", "3"}, {"BarHeight", "800"}, {"MessageDisplay", "True"}, {"Left", "6000"}}},
        {[&] { panel.imageMouseDown(1, 2, 0, 0, 0); }, "Image Object",
         {"Name", "Top", "Left", "Height", "Width", "BorderStyle", "Picture", "Stretch", "Cacl Sheet Field"},
         {-1, 802, 803, 804, 805, 801, 809, 810, 808},
         {{"Name", "Image(1)"}, {"BorderStyle", "1-Fixed Single"}, {"Left", "50"}, {"Cacl Sheet Field", "Image(1)"}}},
        {[&] { pressCanvas(ObjectKind::Shape, 1); }, "Shape Object",
         {"Name", "Top", "Left", "Height", "Width", "Shape", "BackStyle", "BackColor", "BorderStyle", "BorderWidth",
          "BorderColor", "FillStyle", "FillColor"},
         {-1, 1107, 1108, 1109, 1110, 1111, 1101, 1100, 1103, 1105, 1102, 1104, 1106},
         {{"Shape", "0"}, {"BorderStyle", "6-Inside Solid"}, {"FillStyle", "1-Transparent"}, {"BackStyle", "0-Transparent"}}},
        {[&] { pressCanvas(ObjectKind::Line, 1); }, "Line Object",
         {"Name", "BorderColor", "BorderStyle", "BorderWidth", "X1", "X2", "Y1", "Y2"},
         {-1, 2100, 2102, 2103, 2104, 2105, 2106, 2107},
         {{"X1", "0"}, {"X2", "360"}, {"Y1", "0"}, {"Y2", "200"}, {"BorderWidth", "1"}, {"Name", "Line(1)"}}},
    };
    // Each pick must leave a single expanded category, with titles and ids in exactly the listed
    // order.
    for (const Case &c : cases) {
        c.pick();
        ASSERT_EQ(grid.categories().size(), 1u);
        EXPECT_EQ(category(), c.category);
        EXPECT_TRUE(grid.categories().front()->isExpanded());
        EXPECT_EQ(titles(), c.titles) << c.category;
        QList<int> ids;
        for (const auto &row : grid.categories().front()->rows())
            ids << row->id();
        EXPECT_EQ(ids, c.ids) << c.category;
        for (const auto &[title, text] : c.values)
            EXPECT_EQ(shown(QString::fromLatin1(title)).toStdString(), text) << c.category << " " << title;
    }
}

TEST_F(PanelTest, ChoiceListsOfTheBarcodePanel)
{
    createBarcodeObject(label);
    struct Case { int symbology; const char *press; const char *refresh; };
    // Each case gives the BarcodeType text after a canvas press and after a rebuild, and the two
    // roads differ. 28 shows nothing on a press but BarCODEONE after a rebuild; 30 and -1 show
    // nothing on either.
    const Case cases[] = {{4, "ExtBar39", "ExtBar39"}, {1, "Codabar", "Codabar"}, {5, "Bar93", "Bar93"},
                          {28, "", "BarCODEONE"}, {29, "", "BarDOTCODEA"}, {30, "", ""}, {-1, "", ""}};
    for (const Case &c : cases) {
        label.updateBarcode(1, [&](BarcodeObject &o) { o.barSymbology = c.symbology; });
        pressCanvas(ObjectKind::Barcode, 1);
        EXPECT_EQ(shown("BarcodeType").toStdString(), c.press) << c.symbology;
        EXPECT_EQ(shown("BarHeight"), "800");
        // This rebuild is the one a grip move asks for, and it is given the barcode's widget.
        panel.refreshObjectPanel(w(ObjectKind::Barcode, 1));
        EXPECT_EQ(shown("BarcodeType").toStdString(), c.refresh) << c.symbology;
        EXPECT_EQ(shown("barHeight"), "800") << "the rebuild titles the bar rows in lower case";
        EXPECT_NE(grid.findItem("barNarrowWidth"), nullptr);
    }
    PropertyGridRow *type = grid.findItem("BarcodeType");
    // After the loop the rows come from the last rebuild. Its type choices equal symbologyChoices,
    // 27 of them. Bar93, which a press shows for 5, is not among them.
    ASSERT_EQ(type->choices().size(), 27);
    EXPECT_EQ(type->choices().at(1), "CODABAR");
    EXPECT_EQ(type->choices().at(3), "ExtBar39");
    EXPECT_EQ(type->choices().at(4), "Bar39");
    EXPECT_FALSE(type->choices().contains("Bar93"));
    EXPECT_EQ(type->choices(), symbologyChoices());
    EXPECT_TRUE(type->choiceOption());
    EXPECT_FALSE(grid.findItem("BackStyle")->choiceOption()) << "the only choice row without the option";
    EXPECT_TRUE(grid.findItem("Orientation")->choiceOption());
    EXPECT_EQ(grid.findItem("BorderStyle")->choices().front(), "0-None");
    EXPECT_EQ(grid.findItem("BorderStyle")->choices().back(), "4-DSolidLines");
}

TEST_F(PanelTest, EditsGoToTheObjectThePanelWasBuiltFor)
{
    make(2, createTextObject);
    make(3, createBarcodeObject);
    panel.textMouseDown(2, 1, 0, 0, 0);
    // The double click makes barcode 3 current without rebuilding the rows, so the rows on show
    // and the current object now differ.
    panel.barcodeDblClick(3); // barcode 3 current, the text rows stay

    // The comma is read as the decimal separator: 300,5 becomes 300.5 in text 2, and the barcode
    // is untouched.
    edit("Top", "300,5");
    EXPECT_EQ(label.textObject(2)->Top, 300.5f);
    EXPECT_EQ(label.barcodeObject(3)->Top, 0.f);

    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(12);
    grid.commitFont(grid.findItem("Font"), f, std::nullopt);
    EXPECT_EQ(label.textObject(2)->font.name, "DejaVu Serif");
    // The barcode's message font keeps its own name.
    EXPECT_EQ(label.barcodeObject(3)->barMessageFont.name, "Arial");

    // A new shape made by the tool palette does not take the edits of the rows on show.
    createShapeObject(label);
    edit("Left", "45");
    EXPECT_EQ(label.textObject(2)->Left, 45.f);
    EXPECT_EQ(label.shapeObject(1)->Left, 0.f);

    // Once the object is gone the rows change nothing.
    label.removeObject(ObjectKind::Text, 2);
    edit("Text", "gone");
    EXPECT_FALSE(label.hasObject(ObjectKind::Text, 2));
    EXPECT_EQ(label.textObject(1)->Caption, "label");
}

TEST_F(PanelTest, GripMoveRebuildsThePanelOfTheMovedObject)
{
    make(2, createTextObject);
    canvas.show();
    // The canvas must be exposed before mouse events reach its child widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    panel.textMouseDown(2, 1, 0, 0, 0);
    // The new shape becomes current, but the grips stay on text 2, so the move below starts from
    // grips on an object that is not current.
    createShapeObject(label); // shape 1 current, grips still on text 2
    ASSERT_EQ(grips.attachedControl(), w(ObjectKind::Text, 2));
    const float top = label.textObject(2)->Top, left = label.textObject(2)->Left;

    QWidget *text = w(ObjectKind::Text, 2);
    // The press lands on the gripped text, and the move and release on the canvas, 10 by 4 pixels.
    // At 15 twips a pixel that is 150 and 60 twips.
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(2, 2));
    const QPoint start = text->mapTo(&canvas, QPoint(2, 2));
    QTest::mouseMove(&canvas, start + QPoint(10, 4));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start + QPoint(10, 4));

    EXPECT_EQ(label.textObject(2)->Left, left + 150);
    EXPECT_EQ(label.textObject(2)->Top, top + 60);
    EXPECT_EQ(category(), "Text Object") << "the moved object's panel, not the new shape's";
    EXPECT_EQ(shown("Name"), "Text(2)");
    // The Left row shows the moved value as numfmt writes a single.
    EXPECT_EQ(shown("Left").toStdString(), numfmt::formatSingle(left + 150).toStdString());
    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Text, 2}));
}

TEST_F(PanelTest, RebuildShowsTheObjectsOwnValuesAgainAndTheSecondPictureOrder)
{
    createTextObject(label);
    createPictureObject(label);
    panel.textMouseDown(1, 1, 0, 0, 0);
    // A text that is no direction sets 0.
    edit("Direction", "no such direction");
    EXPECT_EQ(label.textObject(1)->Direction, 0);
    label.updateText(1, [](TextObject &o) { o.calcSheetField.clear(); });
    // With the field emptied, the rebuild shows the object's own name, Text(1). The fresh press
    // further down shows Label(1) for the same empty field.
    panel.refreshObjectPanel(w(ObjectKind::Text, 1));
    EXPECT_EQ(shown("Direction"), "0");
    EXPECT_EQ(shown("Calc Sheet Field"), "Text(1)");
    label.updateText(1, [](TextObject &o) { o.calcSheetField.clear(); });
    panel.textMouseDown(1, 1, 0, 0, 0);
    EXPECT_EQ(shown("Calc Sheet Field"), "Label(1)");

    panel.imageMouseDown(1, 1, 0, 0, 0);
    edit("BorderStyle", "0-None");
    EXPECT_EQ(label.imageObject(1)->BorderStyle, 0);
    label.updateImage(1, [](ImageObject &o) { o.calcSheetField.clear(); });
    panel.refreshObjectPanel(w(ObjectKind::Picture, 1));
    // A rebuilt picture panel has another row order than a press gives. BorderStyle and Picture
    // come right after Name, and the last row is titled Calc Sheet Field.
    EXPECT_EQ(titles(), (QStringList{"Name", "BorderStyle", "Picture", "Top", "Left", "Height", "Width", "Stretch", "Calc Sheet Field"}));
    // After 0-None was taken, the rebuilt row still shows 1-Fixed Single.
    EXPECT_EQ(shown("BorderStyle"), "1-Fixed Single");
    EXPECT_EQ(shown("Calc Sheet Field"), "Image(1)");
    // The shown frame text, committed unchanged, leaves the frameless picture frameless.
    edit("BorderStyle", "1-Fixed Single");
    EXPECT_EQ(label.imageObject(1)->BorderStyle, 0);
}

TEST_F(PanelTest, UnchangedTextsAndShownNamesChangeNothing)
{
    createTextObject(label);
    createBarcodeObject(label);
    label.updateBarcode(1, [](BarcodeObject &o) { o.barSymbology = 1; o.Left = 6000; });
    panel.textMouseDown(1, 1, 0, 0, 0);
    // Counted from here: commits that leave each value as it was must send no objectChanged.
    QSignalSpy changes(&label, &MainLabel::objectChanged);
    edit("Direction", "3");
    // The Top text, committed back exactly as shown, parses to the value already held.
    edit("Top", shown("Top"));
    EXPECT_EQ(label.textObject(1)->Direction, 3);
    EXPECT_EQ(changes.count(), 0);

    pressCanvas(ObjectKind::Barcode, 1);
    changes.clear();
    // Codabar is a shown name, but the choice list spells it CODABAR, so it is refused and 1
    // stays. Bar39 is a choice and sets 3, after which Codabar still changes nothing.
    edit("BarcodeType", "Codabar");
    EXPECT_EQ(label.barcodeObject(1)->barSymbology, 1);
    edit("BarcodeType", "Bar39");
    edit("BarcodeType", "Codabar");
    EXPECT_EQ(label.barcodeObject(1)->barSymbology, 3) << "a shown name that is no choice changes nothing";
    edit("BarcodeType", "extbar39");
    EXPECT_EQ(label.barcodeObject(1)->barSymbology, 0);
}

TEST_F(PanelTest, RangeMessageRefusesWidthsBelowOne)
{
    createShapeObject(label);
    createLineObject(label);
    // The shape starts at width 3 and moves to 6000, so presses on the shape and the line land
    // apart.
    label.updateShape(1, [](ShapeObject &o) { o.BorderWidth = 3; o.Left = 6000; });
    // The row ends showing the width the object has: the one it kept, or the whole number it took.
    struct Case { ObjectKind kind; const char *text; int width; bool message; const char *row; };
    // 2,5 giving 2 and 3,5 giving 4 agree with halves rounding to the even whole number. 0 and -2
    // are refused with a message, and the width stays.
    const Case cases[] = {
        {ObjectKind::Shape, "0", 3, true, "3"}, {ObjectKind::Shape, "-2", 3, true, "3"},
        {ObjectKind::Shape, "1", 1, false, "1"}, {ObjectKind::Shape, "2,5", 2, false, "2"},
        {ObjectKind::Line, "0", 1, true, "1"},   {ObjectKind::Line, "3,5", 4, false, "4"},
    };
    for (const Case &c : cases) {
        messages.clear();
        pressCanvas(c.kind, 1);
        // The spy is made after the press, so it counts only this edit's notifications.
        QSignalSpy edited(&grid, &PropertyGrid::rowEdited);
        edit("BorderWidth", QString::fromLatin1(c.text));
        const int width = c.kind == ObjectKind::Shape ? label.shapeObject(1)->BorderWidth : label.lineObject(1)->BorderWidth;
        EXPECT_EQ(width, c.width) << c.text;
        if (c.message) {
            ASSERT_EQ(messages.entries.size(), 1) << c.text;
            EXPECT_EQ(messages.entries.at(0).title, "Lintavo");
            EXPECT_EQ(messages.entries.at(0).text, "You cannot enter a numeric value lower than 1");
            EXPECT_EQ(messages.entries.at(0).icon, MsgIcon::Information);
            EXPECT_EQ(edited.count(), 0) << "the refused edit ends with the first notification";
        } else {
            EXPECT_TRUE(messages.entries.isEmpty()) << c.text;
        }
        EXPECT_EQ(shown("BorderWidth").toStdString(), c.row) << c.text;
        // The shape goes back to 3, so each shape case starts from the same width. The line keeps
        // what it took: its 3,5 case starts from 1.
        if (c.kind == ObjectKind::Shape)
            label.updateShape(1, [](ShapeObject &o) { o.BorderWidth = 3; });
    }
}

TEST_F(PanelTest, NumbersThatDoNotConvertLeaveTheOldValueWithOneMessage)
{
    createShapeObject(label);
    pressCanvas(ObjectKind::Shape, 1);
    // ten does not convert. Top stays 0, one message names the text and the row, and the row shows
    // 0 again.
    edit("Top", "ten");
    EXPECT_EQ(label.shapeObject(1)->Top, 0.f);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries.at(0).text, "\"ten\" is not a number. Top keeps its value.");
    EXPECT_EQ(shown("Top"), "0");
    messages.clear();
    // A negative width is refused with just one message, and the shape keeps its width of 855.
    edit("Width", "-10");
    EXPECT_EQ(label.shapeObject(1)->Width, 855.f);
    EXPECT_EQ(messages.entries.size(), 1);
}

TEST_F(PanelTest, DeletionRemovesTheObjectUnderTheGrips)
{
    make(3, createBarcodeObject);
    // Left 2000, 4000 and 6000 put the three barcodes apart, so the press picks barcode 2 alone.
    for (int i = 1; i <= 3; ++i)
        label.updateBarcode(i, [i](BarcodeObject &o) { o.Left = float(i * 2000); });
    QSignalSpy removed(&label, &MainLabel::objectRemoved);
    pressCanvas(ObjectKind::Barcode, 2);
    ASSERT_EQ(category(), "Barcode Object");
    // Delete is sent to the grips' overlay, and it removes the object the grips hold.
    QTest::keyClick(grips.overlay(), Qt::Key_Delete);
    EXPECT_FALSE(label.hasObject(ObjectKind::Barcode, 2));
    EXPECT_EQ(label.barcodeIndexList, (QStringList{"1", "3"}));
    EXPECT_EQ(grips.attachedControl(), nullptr);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.topLevelItemCount(), 0);
    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Barcode, 2})) << "the selection is left as it was";
    EXPECT_EQ(removed.count(), 1);

    // A second request finds no grips and changes nothing; the free index is given again.
    grips.requestDelete();
    EXPECT_EQ(removed.count(), 1);
    // The freed index 2 goes to the next barcode, which is appended after 3 in the list, not put
    // back in its old place.
    EXPECT_EQ(createBarcodeObject(label), 2);
    EXPECT_EQ(label.barcodeIndexList, (QStringList{"1", "3", "2"}));
}

TEST_F(PanelTest, DeletionTakesTheGrippedObjectNotANewerCurrentOne)
{
    make(2, createTextObject);
    panel.textMouseDown(2, 1, 0, 0, 0);
    // Shape 1 becomes current while the grips stay on text 2.
    createShapeObject(label); // shape 1 is current now
    QWidget *text2 = w(ObjectKind::Text, 2);
    // With 1 as the argument, the text and its 10 rows stay.
    panel.gripDeleteRequested(text2, 1);
    EXPECT_TRUE(label.hasObject(ObjectKind::Text, 2)) << "a text object is deleted only with argument 0";
    EXPECT_EQ(grid.rowCount(), 10);
    // With 0 the gripped text goes, not the current shape, and the rows empty.
    panel.gripDeleteRequested(text2, 0);
    EXPECT_FALSE(label.hasObject(ObjectKind::Text, 2));
    EXPECT_TRUE(label.hasObject(ObjectKind::Shape, 1));
    EXPECT_EQ(label.textIndexList, (QStringList{"1"}));
    EXPECT_EQ(grid.rowCount(), 0);

    // Each kind, deleted through its grips.
    createPictureObject(label);
    createLineObject(label);
    // The line moves to 6000, 3000, so a canvas press on it is not taken by shape 1 at the origin,
    // which the hit test tries before lines.
    label.updateLine(1, [](LineObject &o) { o.X1 = 6000; o.X2 = 6600; o.Y1 = 3000; o.Y2 = 3300; });
    // The picture is picked through its own handler and then removed through the grips.
    panel.imageMouseDown(1, 1, 0, 0, 0);
    grips.requestDelete();
    EXPECT_TRUE(label.imageIndexList.isEmpty());
    pressCanvas(ObjectKind::Line, 1);
    grips.requestDelete();
    EXPECT_TRUE(label.lineIndexList.isEmpty());
    pressCanvas(ObjectKind::Shape, 1);
    grips.requestDelete();
    EXPECT_TRUE(label.shapeIndexList.isEmpty());
    EXPECT_EQ(grips.attachedControl(), nullptr);
}

TEST_F(PanelTest, PictureChosenThroughTheDialogIsLoaded)
{
    FakeDialogs dialogs;
    setPropertyGridDialogs(&dialogs);
    createPictureObject(label);
    panel.imageMouseDown(1, 1, 0, 0, 0);
    // A readable 6 by 3 bitmap and a file of garbage with a picture name, both in the temporary
    // home.
    const QString good = homePath() + "/logo.bmp";
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    const QString bad = homePath() + "/not-a-picture.bmp";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();

    // The dialog answers the good path: the picture loads, its path is stored, and no message
    // appears.
    dialogs.path = good;
    grid.editWithDialog(grid.findItem("Picture"));
    EXPECT_EQ(label.imageObject(1)->picture.size(), QSize(6, 3));
    EXPECT_EQ(label.imageObject(1)->picturePath, good);
    EXPECT_TRUE(messages.entries.isEmpty());

    // A file that does not read leaves the picture and the path as they were, and gives one
    // message naming the file.
    dialogs.path = bad;
    grid.editWithDialog(grid.findItem("Picture"));
    EXPECT_EQ(label.imageObject(1)->picture.size(), QSize(6, 3));
    EXPECT_EQ(label.imageObject(1)->picturePath, good);
    ASSERT_EQ(messages.entries.size(), 1) << "one message for one refused file";
    EXPECT_TRUE(messages.entries.at(0).text.contains("not-a-picture.bmp"));
    EXPECT_EQ(shown("Picture"), "logo.bmp") << "the row names the picture the object still shows";

    // Pressed again, the row names the object's file as it did when the file was chosen; given
    // a file that does not read, it goes on naming the object's own file, not "(None)".
    label.updateImage(1, [](ImageObject &o) { o.Left = 3000; });
    // A fresh press rebuilds the rows from the object. The dialog still answers the bad path, and
    // the row goes on naming logo.bmp.
    panel.imageMouseDown(1, 1, 0, 0, 0);
    ASSERT_EQ(shown("Picture"), "logo.bmp");
    messages.clear();
    grid.editWithDialog(grid.findItem("Picture"));
    EXPECT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(shown("Picture"), "logo.bmp");

    // The rebuild after a grip move names it too; a picture object without a picture shows "(None)".
    panel.refreshObjectPanel(w(ObjectKind::Picture, 1));
    EXPECT_EQ(shown("Picture"), "logo.bmp");
    // Picture 2 has never had a file, so its row shows (None).
    createPictureObject(label);
    panel.imageMouseDown(2, 1, 0, 0, 0);
    EXPECT_EQ(shown("Picture"), "(None)");
    // The hook is cleared before the local dialogs go out of scope.
    setPropertyGridDialogs(nullptr);
}

TEST_F(PanelTest, BarcodeFontEditThroughTheGridEndsWithTheEditedNotification)
{
    createBarcodeObject(label);
    // A non-default bar colour, so that keeping it can be checked.
    label.updateBarcode(1, [](BarcodeObject &o) { o.barColor = 0x00FF00; });
    pressCanvas(ObjectKind::Barcode, 1);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(9.25);
    f.setBold(true);
    // No colour comes with the font, so the bars keep theirs. The size 9.25 is kept as given,
    // where a text rounds to a whole size.
    grid.commitFont(grid.findItem("Font"), f, std::nullopt);
    const BarcodeObject &o = *label.barcodeObject(1);
    EXPECT_EQ(o.barMessageFont.name, "DejaVu Serif");
    EXPECT_EQ(o.barMessageFont.size, 9.25) << "rowEdited comes last and keeps the fraction";
    EXPECT_TRUE(o.barMessageFont.bold);
    EXPECT_EQ(o.barColor, 0x00FF00u) << "a font row without colour keeps the bars' colour";
    // A colour given with the font goes to the bars.
    grid.commitFont(grid.findItem("Font"), f, 0x0000FF);
    EXPECT_EQ(label.barcodeObject(1)->barColor, 0x0000FFu);
}

TEST_F(PanelTest, TheBarcodesFontRowShowsTheBarsColourWheneverItShowsTheBarcode)
{
    createBarcodeObject(label);
    createTextObject(label);
    // Colours pack red in the low byte. 0x800000 therefore has 0x80 in blue, and the row writes it
    // #000080; the dialog's 0x000080 is written #800000.
    label.updateBarcode(1, [](BarcodeObject &o) { o.barColor = 0x800000; }); // navy bars
    FakeDialogs dialogs;
    setPropertyGridDialogs(&dialogs);
    struct Road {
        const char *name;
        std::function<void()> run;
        QString font;
    };
    // The Font row's text: font name, size with a decimal comma, then the colour as #RRGGBB.
    const QString navy = QStringLiteral("Arial; 8,25; #000080");
    const std::vector<Road> roads = {
        {"canvas press", [&] { pressCanvas(ObjectKind::Barcode, 1); }, navy},
        {"rebuilt after a move", [&] { panel.refreshObjectPanel(w(ObjectKind::Barcode, 1)); }, navy},
        {"the font dialog, bars turned maroon", [&] {
             // The dialog returns a font and a colour, and editWithDialog writes both; the row
             // then shows the new bar colour.
             dialogs.font = PropertyGridDialogs::FontChoice{QFont(QStringLiteral("Arial")), 0x000080};
             dialogs.font->font.setPointSizeF(8.25);
             grid.editWithDialog(grid.findItem("Font"));
         }, QStringLiteral("Arial; 8,25; #800000")},
        {"the text, then the barcode again", [&] {
             // Picking the text and then the barcode builds the rows afresh, and they still carry
             // the bars' colour.
             panel.textMouseDown(1, 1, 0, 0, 0);
             pressCanvas(ObjectKind::Barcode, 1);
         }, QStringLiteral("Arial; 8,25; #800000")},
        {"rebuilt after a move again", [&] { panel.refreshObjectPanel(w(ObjectKind::Barcode, 1)); },
         QStringLiteral("Arial; 8,25; #800000")},
    };
    for (const Road &r : roads) {
        r.run();
        ASSERT_EQ(category(), "Barcode Object") << r.name;
        EXPECT_EQ(shown("Font"), r.font) << r.name;
    }
    EXPECT_EQ(label.barcodeObject(1)->barColor, 0x000080u) << "the bars took the dialog's colour";
    setPropertyGridDialogs(nullptr);
}

TEST_F(PanelTest, TextFontRowWritesUnderlineAndRoundsTheSize)
{
    createTextObject(label);
    panel.textMouseDown(1, 1, 0, 0, 0);
    PropertyGridRow *font = grid.findItem("Font");
    // A new text's colour is 0 and its size 8.25.
    EXPECT_EQ(font->color(), std::optional<quint32>(0));
    EXPECT_DOUBLE_EQ(font->fontSize(), 8.25);
    QFont f = font->font();
    f.setUnderline(true);
    f.setBold(true);
    // Underline and bold are kept, size 8.25 becomes the whole 8, and the colour given goes to
    // ForeColor.
    grid.commitFont(font, f, 0x0000FF);
    EXPECT_TRUE(label.textObject(1)->font.underline);
    EXPECT_TRUE(label.textObject(1)->font.bold);
    EXPECT_EQ(label.textObject(1)->font.size, 8);
    EXPECT_EQ(label.textObject(1)->ForeColor, 0x0000FFu);
    EXPECT_DOUBLE_EQ(font->fontSize(), 8) << "the row shows the whole size the text took";
    EXPECT_TRUE(font->fontUnderline());
}

TEST_F(PanelTest, AfterAWriteBackTheRowShowsWhatTheObjectTook)
{
    createTextObject(label);
    createBarcodeObject(label);
    createShapeObject(label);
    // The barcode at 3000 and the shape at 6000 keep the canvas presses apart; the text is picked
    // by its own handler.
    label.updateBarcode(1, [](BarcodeObject &o) { o.Left = 3000; });
    label.updateShape(1, [](ShapeObject &o) { o.Left = 6000; });
    struct Case {
        ObjectKind kind;
        const char *row, *typed, *shown;
    };
    // Cases run in order on the same objects. The second BarNarrowWidth case starts from the 2 the
    // first one left. 1,5 and 2,5 both giving 2, and 800,5 giving 800, agree with halves rounding
    // to even.
    const Case cases[] = {
        // A name is no property: the row shows the object's name again.
        {ObjectKind::Text, "Name", "Foo", "Text(1)"},
        {ObjectKind::Shape, "Name", "Box", "Shape(1)"},
        // Whole-number fields show the whole number they took.
        {ObjectKind::Barcode, "BarNarrowWidth", "1,5", "2"},
        {ObjectKind::Barcode, "BarNarrowWidth", "2,5", "2"},
        {ObjectKind::Barcode, "BarHeight", "800,5", "800"},
        {ObjectKind::Shape, "BorderWidth", "2,5", "2"},
        // Twips are shown as the object holds them.
        {ObjectKind::Text, "Top", "120,50", "120,5"},
        // A choice text the object took stays; a text that is no choice gives way to the value.
        {ObjectKind::Shape, "Shape", "3-Circle", "3-Circle"},
        {ObjectKind::Text, "Direction", "sideways", "0"},
        {ObjectKind::Barcode, "BackStyle", "7", "0"},
    };
    for (const Case &c : cases) {
        // Texts are picked through textMouseDown, as throughout this file; canvas presses serve
        // barcodes and shapes.
        if (c.kind == ObjectKind::Text)
            panel.textMouseDown(1, 1, 0, 0, 0);
        else
            pressCanvas(c.kind, 1);
        edit(QString::fromLatin1(c.row), QString::fromLatin1(c.typed));
        EXPECT_EQ(shown(QString::fromLatin1(c.row)).toStdString(), c.shown) << c.row << " " << c.typed;
    }
    EXPECT_EQ(label.textObject(1)->calcSheetField, "Text(1)") << "the name edit changed nothing";
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 2);
    EXPECT_EQ(label.textObject(1)->Top, 120.5f);
    EXPECT_EQ(label.shapeObject(1)->Shape, 3);

    // A font size of 12,5 is kept as 12 by a text: the row says 12.
    panel.textMouseDown(1, 1, 0, 0, 0);
    PropertyGridRow *font = grid.findItem("Font");
    QFont f = font->font();
    f.setPointSizeF(12.5);
    grid.commitFont(font, f, std::nullopt);
    EXPECT_EQ(label.textObject(1)->font.size, 12);
    EXPECT_DOUBLE_EQ(grid.findItem("Font")->fontSize(), 12);
    EXPECT_FALSE(grid.findItem("Font")->text().contains("12,5")) << grid.findItem("Font")->text().toStdString();
}

TEST_F(PanelTest, TheRowsFollowChangesMadeElsewhereAndGoWithTheirObject)
{
    createBarcodeObject(label);
    createShapeObject(label);
    // The shape moves to 6000, so the press at the barcode's centre picks the barcode.
    label.updateShape(1, [](ShapeObject &o) { o.Left = 6000; });
    pressCanvas(ObjectKind::Barcode, 1);
    // 1875 is the barcode's width as created.
    ASSERT_EQ(shown("Width"), "1875");

    // A sheet chosen from the catalogue rescales the design under the rows on show.
    ObjectRescaler rescaler;
    rescaler.setMainLabel(&label);
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("0,3626667"), QStringLiteral("0,3721374"));
    const BarcodeObject &b = *label.barcodeObject(1);
    ASSERT_NE(b.Width, 1875.f);
    EXPECT_EQ(shown("Width").toStdString(), numfmt::formatSingle(b.Width).toStdString());
    EXPECT_EQ(shown("Height").toStdString(), numfmt::formatSingle(b.Height).toStdString());
    EXPECT_EQ(shown("BarHeight").toStdString(), QString::number(b.barHeight).toStdString());
    EXPECT_EQ(shown("BarNarrowWidth").toStdString(), QString::number(b.barNarrowWidth).toStdString());
    // Another object's change leaves the rows alone; the shown object's removal empties them.
    label.updateShape(1, [](ShapeObject &o) { o.Width = 100; });
    EXPECT_EQ(category(), "Barcode Object");
    label.removeObject(ObjectKind::Shape, 1);
    EXPECT_EQ(category(), "Barcode Object");
    label.removeObject(ObjectKind::Barcode, 1);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(panel.shownObject().has_value());
}

TEST_F(PanelTest, AfterARefusedPictureTheRowShowsWhatTheObjectShows)
{
    FakeDialogs dialogs;
    setPropertyGridDialogs(&dialogs);
    const QString bad = homePath() + "/not-a-picture.png";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    createPictureObject(label);
    panel.imageMouseDown(1, 1, 0, 0, 0);
    // The new picture has none, so the row shows (None).
    ASSERT_EQ(shown("Picture"), "(None)");
    dialogs.path = bad;
    // The refusal leaves (None) and an empty picture, with one message.
    grid.editWithDialog(grid.findItem("Picture"));
    EXPECT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(shown("Picture"), "(None)") << "not the object's scale tag";
    EXPECT_TRUE(label.imageObject(1)->picture.isNull());

    // A picture that comes or goes by another road shows in the row too.
    const QString good = homePath() + "/logo.png";
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(good));
    // The picture is set on the label directly, not through the grid, and the row follows with the
    // file name.
    label.updateImage(1, [&](ImageObject &o) { o.picture = image; o.picturePath = good; });
    EXPECT_EQ(shown("Picture"), "logo.png");
    panel.imageMouseDown(1, 1, 0, 0, 0); // rows built from the object with its picture
    // Emptying the picture the same way turns the row back to (None).
    label.updateImage(1, [](ImageObject &o) { o.picture = QImage(); o.picturePath.clear(); });
    EXPECT_EQ(shown("Picture"), "(None)");
    // The hook is cleared before the local dialogs go out of scope.
    setPropertyGridDialogs(nullptr);
}
