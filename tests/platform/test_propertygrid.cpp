/*
 * Builds PropertyGrid trees of categories and typed rows and checks the text each row shows.
 * Commits change a row only when its value differs, and then raise rowValueChanged followed by
 * rowEdited. Dialog-backed rows go through whatever setPropertyGridDialogs installed, and the
 * palette colours reach the tree. Colours are passed as BGR values and shown as #RRGGBB text.
 */
#include "platform/propertygrid.h"

#include <QApplication>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records both grid signals as title=text lines in the order they arrive, so tests can compare the
// whole sequence at once.
struct Notifications {
    QStringList log;
    void attach(PropertyGrid &grid)
    {
        QObject::connect(&grid, &PropertyGrid::rowValueChanged, &grid,
                         [this](PropertyGridRow *row) { log << "changed:" + row->title() + "=" + row->text(); });
        QObject::connect(&grid, &PropertyGrid::rowEdited, &grid,
                         [this](PropertyGridRow *row) { log << "edited:" + row->title() + "=" + row->text(); });
    }
};

// Stands in for the grid's dialogs. Each chooser returns the optional set on the fake, and an
// empty optional acts as a cancelled dialog.
class FakeDialogs : public PropertyGridDialogs
{
public:
    std::optional<quint32> colour;
    std::optional<FontChoice> font;
    std::optional<QString> path;
    std::optional<quint32> chooseColour(QWidget *, quint32) override { return colour; }
    std::optional<FontChoice> chooseFont(QWidget *, const QFont &, std::optional<quint32>) override { return font; }
    std::optional<QString> choosePictureFile(QWidget *, const QString &) override { return path; }
};

} // namespace

TEST(PropertyGrid, CategoriesAndTypedRowsShowTheirValues)
{
    PropertyGrid grid;
    EXPECT_EQ(grid.objectName(), "PropertyGrid1");
    auto *cat = grid.addCategory(QStringLiteral("Shape Object"));
    cat->setExpanded(true);
    EXPECT_TRUE(cat->isExpanded());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    struct Case { int type; const char *title; QVariant value; const char *text; };
    // The text depends on the row type. A float shows with a decimal comma and a boolean as True
    // or False. A colour row turns BGR 0x0000FF into #FF0000, a font lists family, size and style,
    // and an empty picture shows (None).
    const Case cases[] = {
        {PropertyRowPlain, "Name", QStringLiteral("Shape(4)"), "Shape(4)"},
        {PropertyRowPlain, "Top", QVariant(120.5f), "120,5"},
        {PropertyRowPlain, "BarHeight", QVariant::fromValue<qint16>(500), "500"},
        {PropertyRowPlain, "Direction", QVariant(qint32(3)), "3"},
        {PropertyRowBoolean, "Stretch", QVariant(true), "True"},
        {PropertyRowColour, "BackColor", QVariant(quint32(0x0000FF)), "#FF0000"},
        {PropertyRowFont, "Font", QVariant::fromValue(f), "DejaVu Sans; 8,25; Bold"},
        {PropertyRowPicture, "Picture", QVariant::fromValue(QPixmap()), "(None)"},
    };
    for (const Case &c : cases) {
        PropertyGridRow *row = cat->addItem(c.type, QString::fromLatin1(c.title), c.value);
        EXPECT_EQ(row->itemType(), c.type);
        EXPECT_EQ(row->text().toStdString(), c.text) << c.title;
        // Column 1 of the row's tree item carries the same text as text().
        EXPECT_EQ(row->treeItem()->text(1).toStdString(), c.text) << c.title;
        EXPECT_FALSE(row->hasId());
        // findItem searches by title across the whole grid, and an unknown title gives null.
        EXPECT_EQ(grid.findItem(QString::fromLatin1(c.title)), row);
    }
    EXPECT_EQ(grid.rowCount(), 8);
    EXPECT_EQ(grid.findItem(QStringLiteral("Missing")), nullptr);
    PropertyGridRow *font = grid.findItem(QStringLiteral("Font"));
    EXPECT_EQ(font->fontName(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(font->fontSize(), 8.25);
    EXPECT_TRUE(font->fontBold());
    EXPECT_FALSE(font->color().has_value()) << "a font row has no colour until one is given";

    // clearCategories removes every category along with its rows, so the counts drop to zero and
    // lookups fail.
    grid.clearCategories();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.topLevelItemCount(), 0);
    EXPECT_EQ(grid.findItem(QStringLiteral("Top")), nullptr);
}

TEST(PropertyGrid, ChoiceRowsAndIds)
{
    PropertyGrid grid;
    auto *cat = grid.addCategory(QStringLiteral("Line Object"));
    cat->addItem(PropertyRowPlain, QStringLiteral("BorderStyle"), QStringLiteral("4-Dash Dot"));
    PropertyGridRow *row = grid.findItem(QStringLiteral("BorderStyle"));
    // A choice style plus added choices make this a choice row. The id is separate, and hasId
    // turns true once an id is set.
    row->setChoiceStyle(5);
    for (const char *c : {"0-Transparent", "1-Solid"})
        row->addChoice(QString::fromLatin1(c));
    row->setChoiceOption(true);
    row->setId(2102);
    EXPECT_TRUE(row->isChoiceRow());
    EXPECT_EQ(row->choices(), (QStringList{"0-Transparent", "1-Solid"}));
    EXPECT_EQ(row->id(), 2102);
    EXPECT_TRUE(row->hasId());
}

TEST(PropertyGrid, CommitRaisesBothNotificationsInOrderOnlyWhenTheTextChanges)
{
    PropertyGrid grid;
    Notifications n;
    n.attach(grid);
    auto *cat = grid.addCategory(QStringLiteral("Text Object"));
    PropertyGridRow *direction = cat->addItem(PropertyRowPlain, QStringLiteral("Direction"), qint32(3));
    PropertyGridRow *stretch = cat->addItem(PropertyRowBoolean, QStringLiteral("Stretch"), true);
    PropertyGridRow *colour = cat->addItem(PropertyRowColour, QStringLiteral("BackColor"), quint32(255));

    struct Case { std::function<bool()> commit; QStringList expected; };
    // The Direction row built from qint32 3 shows 3, so committing 3 changes nothing. A new text
    // raises both signals once, and repeating it raises none. Booleans and colours follow the same
    // rule, and the text False commits into the boolean row.
    const Case cases[] = {
        {[&] { return grid.commitText(direction, QStringLiteral("3")); }, {}},
        {[&] { return grid.commitText(direction, QStringLiteral("2-180")); },
         {"changed:Direction=2-180", "edited:Direction=2-180"}},
        {[&] { return grid.commitText(direction, QStringLiteral("2-180")); }, {}},
        {[&] { return grid.commitBoolean(stretch, true); }, {}},
        {[&] { return grid.commitBoolean(stretch, false); }, {"changed:Stretch=False", "edited:Stretch=False"}},
        {[&] { return grid.commitBoolean(stretch, true); }, {"changed:Stretch=True", "edited:Stretch=True"}},
        {[&] { return grid.commitColour(colour, 255); }, {}},
        {[&] { return grid.commitColour(colour, 0x00FF00); }, {"changed:BackColor=#00FF00", "edited:BackColor=#00FF00"}},
        {[&] { return grid.commitText(stretch, QStringLiteral("False")); }, {"changed:Stretch=False", "edited:Stretch=False"}},
    };
    int i = 0;
    for (const Case &c : cases) {
        n.log.clear();
        // Each commit returns true exactly when it raised the notifications.
        EXPECT_EQ(c.commit(), !c.expected.isEmpty()) << i;
        EXPECT_EQ(n.log, c.expected) << i;
        ++i;
    }
    EXPECT_EQ(direction->value().toString(), "2-180");
    EXPECT_EQ(stretch->value().toBool(), false);
    EXPECT_EQ(colour->value().toUInt(), 0x00FF00u);

    // Values set from code raise nothing.
    n.log.clear();
    direction->setValue(QStringLiteral("1"));
    EXPECT_TRUE(n.log.isEmpty());
    EXPECT_EQ(direction->text(), "1");
}

TEST(PropertyGrid, FontRowKeepsItsPartsAndOptionalColour)
{
    PropertyGrid grid;
    Notifications n;
    n.attach(grid);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    PropertyGridRow *row = grid.addCategory(QStringLiteral("Text Object"))->addItem(PropertyRowFont, QStringLiteral("Font"), f);
    row->setColor(0x0000FF);
    row->setFontUnderline(true);
    EXPECT_TRUE(row->font().underline());

    // row->font() already carries the underline, so committing it back with no colour is no
    // change.
    EXPECT_FALSE(grid.commitFont(row, row->font(), std::nullopt)) << "same font, same colour";
    EXPECT_TRUE(n.log.isEmpty());

    QFont g = row->font();
    g.setStrikeOut(true);
    g.setPointSizeF(10.5);
    // The changed strike-out and size make the commit count. Both signals follow, and value()
    // holds the new font.
    EXPECT_TRUE(grid.commitFont(row, g, std::nullopt));
    EXPECT_EQ(n.log.size(), 2);
    EXPECT_TRUE(row->fontStrikethrough());
    EXPECT_DOUBLE_EQ(row->fontSize(), 10.5);
    EXPECT_EQ(row->color(), std::optional<quint32>(0x0000FF)) << "no colour chosen keeps the one it had";
    EXPECT_EQ(row->value().value<QFont>().strikeOut(), true);

    // Passing a colour replaces the kept one even though the font is the same.
    EXPECT_TRUE(grid.commitFont(row, g, 0x00FF00));
    EXPECT_EQ(row->color(), std::optional<quint32>(0x00FF00));
}

TEST(PropertyGrid, DialogRowsGoThroughTheReplaceableDialogs)
{
    FakeDialogs fake;
    // The dialogs are set globally before the grid is built and reset to null at the end, because
    // the fake lives on this test's stack.
    setPropertyGridDialogs(&fake);
    PropertyGrid grid;
    Notifications n;
    n.attach(grid);
    auto *cat = grid.addCategory(QStringLiteral("Image Object"));
    PropertyGridRow *picture = cat->addItem(PropertyRowPicture, QStringLiteral("Picture"), QVariant::fromValue(QPixmap()));
    PropertyGridRow *colour = cat->addItem(PropertyRowColour, QStringLiteral("BackColor"), quint32(0));

    // With no path set, the picture chooser returns nothing, so the row and the log stay
    // unchanged.
    grid.editWithDialog(picture); // cancelled
    EXPECT_TRUE(n.log.isEmpty());
    fake.path = QStringLiteral("/tmp/logo.bmp");
    grid.editWithDialog(picture);
    EXPECT_EQ(picture->filePath(), "/tmp/logo.bmp");
    // The row keeps the full path but shows only the file name.
    EXPECT_EQ(n.log, (QStringList{"changed:Picture=logo.bmp", "edited:Picture=logo.bmp"}));
    n.log.clear();
    grid.editWithDialog(picture); // the same file again
    EXPECT_TRUE(n.log.isEmpty());

    fake.colour = 0xABCDEF;
    // Activating column 1 of a colour row opens the colour chooser, and its result is committed
    // with both signals.
    emit grid.itemActivated(colour->treeItem(), 1);
    EXPECT_EQ(colour->value().toUInt(), 0xABCDEFu);
    EXPECT_EQ(n.log.size(), 2);
    setPropertyGridDialogs(nullptr);
}

TEST(PropertyGrid, PaletteColoursAndOptions)
{
    PropertyGrid grid;
    grid.addCategory(QStringLiteral("Barcode Object"));
    grid.setBackgroundColor(0x00FFFF); // yellow
    grid.setAccentColor1(0xFF0000);    // blue
    grid.setAccentColor2(0x0000FF);    // red
    EXPECT_EQ(grid.palette().color(QPalette::Base), QColor(255, 255, 0));
    // Accent 1 paints the category band and accent 2 its title text, each converted from BGR.
    EXPECT_EQ(grid.topLevelItem(0)->background(0).color(), QColor(0, 0, 255));
    EXPECT_EQ(grid.topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(grid.accentColor2(), 0x0000FFu);
    // The palettes give both accents one colour: the titles then take black or white.
    for (quint32 accent : {0x80FF80u, 0x402000u}) {
        grid.setAccentColor1(accent);
        grid.setAccentColor2(accent);
        const QColor band = grid.topLevelItem(0)->background(0).color();
        // The choice between black and white follows the band's lightness: black above 128, white
        // otherwise.
        const QColor expected = band.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white);
        EXPECT_EQ(grid.topLevelItem(0)->foreground(0).color(), expected) << accent;
        EXPECT_EQ(grid.palette().color(QPalette::HighlightedText), expected) << accent;
    }
    grid.setLoadOption(true);
    grid.setBuildOption(true);
    EXPECT_TRUE(grid.loadOption());
    EXPECT_TRUE(grid.buildOption());
}

TEST(PropertyGrid, InlineEditorCommitsAfterItCloses)
{
    PropertyGrid grid;
    Notifications n;
    n.attach(grid);
    auto *cat = grid.addCategory(QStringLiteral("Shape Object"));
    cat->setExpanded(true);
    PropertyGridRow *top = cat->addItem(PropertyRowPlain, QStringLiteral("Top"), 10.0f);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentItem(top->treeItem(), 1);
    // editItem on column 1 opens a QLineEdit holding the row's text, which is 10 for the float
    // 10.0.
    grid.editItem(top->treeItem(), 1);
    auto *edit = grid.findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "10");
    edit->setText(QStringLiteral("12,5"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The commit lands only after the editor closes, so the test waits up to a second for both
    // notifications.
    QTRY_COMPARE_WITH_TIMEOUT(n.log.size(), 2, 1000);
    EXPECT_EQ(top->value().toString(), "12,5");
    EXPECT_EQ(top->treeItem()->text(1), "12,5");
}

TEST(PropertyGrid, SelectedColourRowShowsItsOwnColour)
{
    PropertyGrid grid;
    grid.resize(320, 120);
    auto *cat = grid.addCategory(QStringLiteral("Shape Object"));
    PropertyGridRow *colour = cat->addItem(PropertyRowColour, QStringLiteral("BorderColor"), quint32(0x0000FF)); // red
    grid.show();
    grid.setCurrentItem(colour->treeItem());
    ASSERT_TRUE(colour->treeItem()->isSelected());
    // Pending paint and selection events are processed before the viewport is grabbed.
    QApplication::processEvents();
    const QRect cell = grid.visualItemRect(colour->treeItem());
    const QImage image = grid.viewport()->grab().toImage();
    // The swatch is the first thing in the value column; look for its fill on the row's middle line.
    int red = 0;
    // Counts pure red pixels along the row's middle line in the first 30 pixels of the value
    // column.
    for (int x = grid.columnViewportPosition(1); x < grid.columnViewportPosition(1) + 30; ++x)
        if (image.pixelColor(x, cell.center().y()) == QColor(255, 0, 0))
            ++red;
    EXPECT_GE(red, 6) << "the swatch of the selected row keeps the row's colour";
}
