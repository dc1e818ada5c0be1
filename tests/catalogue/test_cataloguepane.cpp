/*
 * Exercises the catalogue pane by itself, mostly wired to a FakeLayout that appends each call it
 * receives to a shared log and keeps the geometry and factors written to it. The pane's creation,
 * its named child widgets, its index snapshot lists and its narrowest width are checked first.
 * Clicks on the list go through the list's viewport, and the choice they start runs only once
 * queued events are processed, so tests call settle before checking. Further tests cover search
 * highlighting, selecting the search text on focus, building and opening the data-sheet address,
 * drawing the sheet preview, and reading the site address from the settings.
 */
#include "catalogue/cataloguepane.h"
#include "catalogue/datasheet.h"
#include "catalogue/sheetpreview.h"
#include "fakelayout.h"
#include "support/temphome.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Returns the three column texts of one top-level row; the row must exist, since the item is used
// without a check.
QStringList rowTexts(const QTreeWidget *list, int row)
{
    const QTreeWidgetItem *item = list->topLevelItem(row);
    return {item->text(0), item->text(1), item->text(2)};
}

// The pane wired to the recording stand-in of the layout pane and canvas.
struct PaneBench {
    // Declared before form and layout: members are built in declaration order, and FakeLayout is
    // handed both &log and &form.
    QStringList log;
    CataloguePane form;
    FakeLayout layout{&log, &form};

    // The pane reaches the layout only through this port; without it a choice changes nothing but
    // the search box, as the invalid-reference test shows.
    PaneBench() { form.setLayoutPort(&layout); }

    // Clicks as a user does: the reference must match exactly one row in column 0, the row is
    // scrolled into view so its rectangle lies on the viewport, and the click lands at its centre.
    // The ASSERT returns from this helper only, not from the test.
    void click(const QString &reference)
    {
        const auto items = form.sheetList->findItems(reference, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << reference.toStdString();
        form.sheetList->scrollToItem(items.first());
        const QRect r = form.sheetList->visualItemRect(items.first());
        QTest::mouseClick(form.sheetList->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Runs queued events, so a choice the pane deferred from a click is applied before the checks.
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST(CataloguePane, CreationFillsTheListWithTheListedSheets)
{
    CataloguePane form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Form6"));
    ASSERT_EQ(form.sheetList->columnCount(), 3);
    EXPECT_EQ(form.sheetList->headerItem()->text(0), QStringLiteral("Ref"));
    EXPECT_EQ(form.sheetList->headerItem()->text(1), QStringLiteral("Dimens. Labels"));
    EXPECT_EQ(form.sheetList->headerItem()->text(2), QStringLiteral("Num. Labels"));
    ASSERT_EQ(form.sheetList->topLevelItemCount(), 35);
    // Rows keep catalogue order: 01283 first, 02414 at index 27, 02420 last at index 34.
    EXPECT_EQ(rowTexts(form.sheetList, 0), (QStringList{"01283", "38 x 21,2", "65"}));
    EXPECT_EQ(rowTexts(form.sheetList, 27), (QStringList{"02414", "63,5 x38,1", "21"}));
    EXPECT_EQ(rowTexts(form.sheetList, 34), (QStringList{"02420", "99,1 x 67,7", "8"}));
    // The default sheet 01278 is not a row of the full list; it comes back only as the single row
    // of the collapsed list.
    EXPECT_TRUE(form.sheetList->findItems(QStringLiteral("01278"), Qt::MatchExactly, 0).isEmpty());
    EXPECT_FALSE(form.catalogueCollapsed());
    // At start the search box names the default sheet, and the factor and highlight boxes hold
    // "0".
    EXPECT_EQ(form.searchBox->text(), QStringLiteral("01278"));
    EXPECT_EQ(form.appliedHeightFactorBox->text(), QStringLiteral("0"));
    EXPECT_EQ(form.appliedWidthFactorBox->text(), QStringLiteral("0"));
    EXPECT_EQ(form.highlightedRowBox->text(), QStringLiteral("0"));
    EXPECT_EQ(form.dataSheetButton->text(), QStringLiteral("..."));
    EXPECT_EQ(form.catalogueBox->title(), QStringLiteral("Ref. Etiquetas"));
    EXPECT_EQ(form.searchCaption->text(), QStringLiteral("Sheet APLI Ref"));
    // Found by name, as the main window and the rescaler find them.
    for (const char *name : {"Frame1", "Frame2", "Frame3", "Label1", "KivontaTextBox1", "PushButton1", "List1", "Text3",
                             "Text4", "Text5", "Lis1", "List2", "List3", "List5", "List6", "Image2"})
        EXPECT_NE(form.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // Each of the five snapshot lists starts empty and unsorted, so its items stay in the order
    // they are written.
    for (QListWidget *l : {form.textIndexSnapshot, form.barcodeIndexSnapshot, form.pictureIndexSnapshot, form.shapeIndexSnapshot, form.lineIndexSnapshot}) {
        EXPECT_EQ(l->count(), 0);
        EXPECT_FALSE(l->isSortingEnabled());
    }
    // A second snapshot for the same kind replaces the first: only "2" is left of {"3", "1"} then
    // {"2"}.
    form.setIndexSnapshot(1, {QStringLiteral("3"), QStringLiteral("1")});
    form.setIndexSnapshot(1, {QStringLiteral("2")});
    EXPECT_EQ(form.barcodeIndexSnapshot->count(), 1);
    EXPECT_EQ(form.barcodeIndexSnapshot->item(0)->text(), QStringLiteral("2"));
    // Kinds 0 to 4 map to the text through line lists; 5 is outside and gives nullptr.
    EXPECT_EQ(form.indexSnapshotList(0), form.textIndexSnapshot);
    EXPECT_EQ(form.indexSnapshotList(4), form.lineIndexSnapshot);
    EXPECT_EQ(form.indexSnapshotList(5), nullptr);
    // Once shown, only the list part is visible; the preview, the factor boxes and the snapshot
    // lists stay hidden.
    form.show();
    EXPECT_FALSE(form.previewFrame->isVisible());
    EXPECT_FALSE(form.appliedHeightFactorBox->isVisible());
    EXPECT_FALSE(form.textIndexSnapshot->isVisible());
    EXPECT_TRUE(form.sheetList->isVisible());

    // The property panel is reparented into propertyPanelFrame and can then be found by its object
    // name under the pane.
    auto *grid = new QLabel(QStringLiteral("grid"));
    grid->setObjectName(QStringLiteral("PropertyGrid1"));
    form.setPropertyPanel(grid);
    EXPECT_EQ(grid->parentWidget(), form.propertyPanelFrame);
    EXPECT_EQ(form.findChild<QWidget *>(QStringLiteral("PropertyGrid1")), grid);
}

// At the minimum width hint, the search row and the list must lie inside the pane with no column
// cut off.
TEST(CataloguePane, AtItsNarrowestThePaneShowsTheSearchRowAndEveryColumnOfTheListWhole)
{
    CataloguePane pane;
    pane.resize(pane.minimumSizeHint().width(), 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QApplication::processEvents();
    // Makes sure the resize took effect, so the checks below really run at the narrowest width.
    ASSERT_EQ(pane.width(), pane.minimumSizeHint().width());
    EXPECT_LE(pane.sheetList->header()->length(), pane.sheetList->viewport()->width());
    for (QWidget *part : std::initializer_list<QWidget *>{pane.searchCaption, pane.searchBox, pane.dataSheetButton, pane.sheetList})
        EXPECT_TRUE(pane.rect().contains(QRect(part->mapTo(&pane, QPoint(0, 0)), part->size()))) << part->objectName().toStdString();
    // The caption's contents must be at least as wide as its text in its own font, so the caption
    // is not clipped.
    EXPECT_GE(pane.searchCaption->contentsRect().width(),
              QFontMetrics(pane.searchCaption->font()).horizontalAdvance(pane.searchCaption->text()));
}

// Three rounds of apply then restore; each round must end where it started.
TEST(CataloguePane, ChoosingRowsAppliesAndRestoresAgainAndAgain)
{
    PaneBench b;
    b.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.form));
    // One object at left 1000 and top 300; after each round it must be back there within 0.01.
    b.layout.objects = {{1000, 300, 500, 400, 10}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        b.log.clear();
        b.click(QStringLiteral("01283"));
        // Checked before settle: right after the click the list still has 35 rows, because the
        // choice runs later.
        EXPECT_EQ(b.form.sheetList->topLevelItemCount(), 35) << "the choice waits until the click has returned";
        b.settle();
        // Collapsed to one row that shows the default sheet with its size and label count.
        ASSERT_EQ(b.form.sheetList->topLevelItemCount(), 1);
        EXPECT_EQ(rowTexts(b.form.sheetList, 0), (QStringList{"01278", "105 x 57", "10"}));
        EXPECT_TRUE(b.form.catalogueCollapsed());
        EXPECT_EQ(b.form.searchBox->text(), QStringLiteral("01283"));
        // The first four calls come in this order, before the geometry is written.
        EXPECT_EQ(b.log.mid(0, 4), (QStringList{"marker hidden", "not-fit picture hidden", "panel shown", "gap frame shown"}));
        // Exactly one rescale pass for the applied sheet.
        EXPECT_EQ(b.log.filter(QStringLiteral("rescale")).size(), 1);
        EXPECT_EQ(b.layout.geo[GeometryField::sheetReference], QStringLiteral("01283"));
        EXPECT_EQ(b.form.appliedWidthFactorBox->text(), numfmt::formatSingle(b.layout.factorW));
        EXPECT_EQ(b.form.appliedHeightFactorBox->text(), numfmt::formatSingle(b.layout.factorH));
        // The preview picture's name is "e" followed by the sheet reference.
        EXPECT_EQ(b.form.sheetPreview->property("sheetPreviewPicture").toString(), QStringLiteral("e01283"));

        b.log.clear();
        b.click(QStringLiteral("01278"));
        b.settle();
        EXPECT_EQ(b.form.sheetList->topLevelItemCount(), 35);
        EXPECT_EQ(b.form.sheetList->columnCount(), 3);
        EXPECT_EQ(rowTexts(b.form.sheetList, 0), (QStringList{"01283", "38 x 21,2", "65"}));
        EXPECT_EQ(b.form.searchBox->text(), QStringLiteral("01278"));
        EXPECT_EQ(b.layout.geo[GeometryField::sheetReference], QStringLiteral("01278"));
        EXPECT_TRUE(b.log.contains(QStringLiteral("rescale by applied scale")));
        EXPECT_EQ(b.form.sheetPreview->property("sheetPreviewPicture").toString(), QStringLiteral("e01278"));
        EXPECT_NEAR(b.layout.objects[0].left, 1000, 0.01);
        EXPECT_NEAR(b.layout.objects[0].top, 300, 0.01);
    }
}

// Three picks of the same row before the deferred choice runs must apply it only once.
TEST(CataloguePane, ARowPickedTwiceBeforeTheChoiceRunsIsAppliedOnce)
{
    PaneBench b;
    b.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.form));
    b.click(QStringLiteral("02414"));
    b.click(QStringLiteral("02414")); // a second pick queued behind the first
    auto *item = b.form.sheetList->findItems(QStringLiteral("02414"), Qt::MatchExactly, 0).first();
    // Activation from the keyboard goes through the same deferred choice.
    emit b.form.sheetList->itemActivated(item, 0); // and the keyboard's
    b.settle();
    // A single canvas rescale shows that the repeated picks were merged into one.
    EXPECT_EQ(b.log.filter(QStringLiteral("rescale by canvas")).size(), 1);
    EXPECT_TRUE(b.form.catalogueCollapsed());
    EXPECT_EQ(b.layout.geo[GeometryField::leftMargin], QStringLiteral("7"));
}

// "1283" is not in the catalogue: only the four marker and panel calls are logged, and the list is
// not collapsed.
TEST(CataloguePane, AReferenceThatIsNoSheetOnlyMovesTheMarkersAndTheSearchBox)
{
    PaneBench b;
    b.form.catalogueRowChosen(QStringLiteral("1283"));
    EXPECT_EQ(b.log, (QStringList{"marker hidden", "not-fit picture hidden", "panel shown", "gap frame shown"}));
    EXPECT_EQ(b.form.searchBox->text(), QStringLiteral("1283"));
    EXPECT_EQ(b.form.sheetList->topLevelItemCount(), 35);

    CataloguePane alone; // no layout pane wired yet: nothing but the search box changes
    alone.catalogueRowChosen(QStringLiteral("01283"));
    EXPECT_EQ(alone.searchBox->text(), QStringLiteral("01283"));
    EXPECT_EQ(alone.sheetList->topLevelItemCount(), 35);
}

TEST(CataloguePane, SearchHighlightsTheRowOfATypedReference)
{
    PaneBench b;
    b.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.form));
    // The highlight colour is compared exactly.
    const QColor green(0xC0, 0xFF, 0xC0);
    // Rows are counted from 1 here, as highlightedRow reports them.
    auto background = [&](int row) { return b.form.sheetList->topLevelItem(row - 1)->background(0); };

    // The start text names no listed row.
    QTest::keyClick(b.form.searchBox, Qt::Key_Return);
    // Enter on the start text "01278" finds no row of the full list, so the highlight number stays
    // 0.
    EXPECT_EQ(b.form.highlightedRow(), 0);

    b.form.searchBox->clear();
    QTest::keyClicks(b.form.searchBox, QStringLiteral("01277"));
    QTest::keyClick(b.form.searchBox, Qt::Key_Return);
    // 01277 is row 23: the number is stored and shown, the row is painted, the text is selected,
    // and nothing is applied.
    EXPECT_EQ(b.form.highlightedRow(), 23);
    EXPECT_EQ(b.form.highlightedRowBox->text(), QStringLiteral("23"));
    EXPECT_EQ(background(23).color(), green);
    EXPECT_EQ(b.form.searchBox->selectedText(), QStringLiteral("01277"));
    EXPECT_TRUE(b.log.isEmpty()) << "the search applies nothing";
    EXPECT_EQ(b.form.sheetList->topLevelItemCount(), 35);

    QTest::keyClick(b.form.searchBox, Qt::Key_End);
    // Any edit clears the paint but keeps the stored row number.
    QTest::keyClick(b.form.searchBox, Qt::Key_Backspace); // any change repaints the row
    EXPECT_EQ(background(23).style(), Qt::NoBrush);
    EXPECT_EQ(b.form.highlightedRow(), 23);

    // Only an exact match counts: a leading or trailing space or a partial reference paints
    // nothing and leaves the stored number at 23.
    for (const char *miss : {" 01277", "01277 ", "1277", "012"}) {
        b.form.searchBox->setText(QString::fromLatin1(miss));
        // 13 is the carriage-return key code, the same Enter the search box reacts to.
        b.form.searchKeyPressed(13);
        EXPECT_EQ(b.form.highlightedRow(), 23) << miss;
        for (int i = 1; i <= 35; ++i)
            EXPECT_EQ(background(i).style(), Qt::NoBrush) << miss << " row " << i;
    }
    b.form.searchKeyPressed('A'); // any other key does nothing
    EXPECT_EQ(b.form.highlightedRow(), 23);

    // Highlight, then choose another row: the highlight goes, the list collapses unpainted.
    b.form.searchBox->setText(QStringLiteral("02420"));
    // 02420 is the last row, 35.
    b.form.searchKeyPressed(13);
    EXPECT_EQ(b.form.highlightedRow(), 35);
    // Choosing a sheet clears the highlight before the list collapses.
    b.form.catalogueRowChosen(QStringLiteral("01283"));
    ASSERT_TRUE(b.form.catalogueCollapsed());
    EXPECT_EQ(background(1).style(), Qt::NoBrush);

    // Collapsed: Enter on "01278" paints the one row and typing leaves it painted.
    b.form.searchBox->setText(QStringLiteral("01278"));
    // Collapsed, the only row is 01278, so Enter on it highlights row 1.
    b.form.searchKeyPressed(13);
    EXPECT_EQ(b.form.highlightedRow(), 1);
    EXPECT_EQ(background(1).color(), green);
    // While collapsed, an edit leaves the paint in place, unlike the full list at 829.
    b.form.searchBox->setText(QStringLiteral("0127"));
    EXPECT_EQ(background(1).color(), green);
    // Restoring the default refills the list with all 35 rows unpainted.
    b.form.catalogueRowChosen(QStringLiteral("01278"));
    for (int i = 1; i <= 35; ++i)
        EXPECT_EQ(background(i).style(), Qt::NoBrush);
}

// Focus selects all the text, so the first typed character replaces it: "01283" becomes "9".
TEST(CataloguePane, FocusSelectsTheWholeSearchText)
{
    CataloguePane form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.searchBox->setText(QStringLiteral("01283"));
    form.searchBox->deselect();
    form.searchFocused();
    EXPECT_EQ(form.searchBox->selectedText(), QStringLiteral("01283"));
    QTest::keyClicks(form.searchBox, QStringLiteral("9"));
    EXPECT_EQ(form.searchBox->text(), QStringLiteral("9"));
}

// The address is the site, then "files/", then the reference encoded as a single path segment,
// then ".pdf".
TEST(CataloguePane, DataSheetAddressEncodesTheReferenceAsOneSegment)
{
    const QString site = QStringLiteral("https://labels.example/");
    const std::pair<const char *, const char *> cases[] = {
        {"01277", "https://labels.example/files/01277.pdf"},
        {"01278", "https://labels.example/files/01278.pdf"},
        {"", "https://labels.example/files/.pdf"},
        {"a b/c\"d?e#f", "https://labels.example/files/a%20b%2Fc%22d%3Fe%23f.pdf"},
        {"~x-y.z_", "https://labels.example/files/~x-y.z_.pdf"},
        {"\xc3\xb1&%", "https://labels.example/files/%C3%B1%26%25.pdf"},
        {"..", "https://labels.example/files/...pdf"},
    };
    // "/", "?", "#", quotes and spaces are percent-encoded, so the reference cannot add path
    // segments, a query or a fragment; "~-._" stay as typed, UTF-8 bytes become %XX escapes, and
    // ".." gives "...pdf" rather than a parent folder.
    for (const auto &[reference, address] : cases) {
        const QUrl url = dataSheetUrl(site, QString::fromUtf8(reference));
        EXPECT_TRUE(url.isValid()) << reference;
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), address) << reference;
        EXPECT_EQ(url.host(), QStringLiteral("labels.example"));
        EXPECT_TRUE(url.query().isEmpty());
        EXPECT_TRUE(url.fragment().isEmpty());
    }
    // A site given without a trailing slash still gets one before "files/".
    EXPECT_EQ(dataSheetUrl(QStringLiteral("https://labels.example"), QStringLiteral("1")).toString(),
              QStringLiteral("https://labels.example/files/1.pdf"));
    EXPECT_TRUE(defaultDataSheetSiteAddress().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(defaultDataSheetSiteAddress().endsWith(QLatin1Char('/')));
}

// Runs under a temporary home directory, so settings and the recorded messages stay inside each
// test.
class CataloguePaneDataSheet : public TempHomeTest {};

// The opener is injected; its return value tells the pane whether the browser started.
TEST_F(CataloguePaneDataSheet, TheButtonHandsOneAddressToTheBrowser)
{
    CataloguePane form;
    QList<QUrl> opened;
    bool browserStarts = true;
    form.setUrlOpener([&](const QUrl &url) {
        opened << url;
        return browserStarts;
    });
    form.setDataSheetSiteAddress(QStringLiteral("https://labels.example/"));
    form.searchBox->setText(QStringLiteral("01277"));
    QTest::mouseClick(form.dataSheetButton, Qt::LeftButton);
    // One address is opened, no message is recorded, and the search text and list are unchanged.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://labels.example/files/01277.pdf"));
    EXPECT_TRUE(messages.entries.isEmpty());
    EXPECT_EQ(form.searchBox->text(), QStringLiteral("01277"));
    EXPECT_EQ(form.sheetList->topLevelItemCount(), 35);

    // When the opener returns false, the pane reports one message titled "Lintavo" that contains
    // the encoded address.
    browserStarts = false;
    form.searchBox->setText(QStringLiteral("x y"));
    form.openReferenceDataSheet();
    ASSERT_EQ(opened.size(), 2);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].title, QStringLiteral("Lintavo"));
    EXPECT_TRUE(messages.entries[0].text.contains(QStringLiteral("files/x%20y.pdf")));
}

TEST(SheetPreview, LabelsStandWhereTheSheetPutsThem)
{
    // 594 pixels at 2 pixels a millimetre is 297 mm, so 210 mm comes out 420 pixels wide.
    const int heightPx = 594; // 2 pixels a millimetre
    // Converts millimetres to a pixel position by doubling them and truncating.
    auto pixel = [&](const QImage &img, double xMm, double yMm) { return img.pixelColor(int(xMm * 2), int(yMm * 2)); };
    const QColor label(0xe8, 0xf5, 0xe9);

    // 105 x 57 mm, top 6 mm: a label's middle, the top margin and the bottom margin.
    const QImage d = drawSheetPreview(SheetCatalogue::defaultSheet(), heightPx);
    EXPECT_EQ(d.width(), 420);
    // At 34 mm down, inside the first row, which runs from 6 mm to 63 mm.
    EXPECT_EQ(pixel(d, 52, 34), label);
    EXPECT_EQ(pixel(d, 150, 290), label);
    EXPECT_EQ(pixel(d, 52, 3), QColor(Qt::white));
    // Five rows of 57 mm from 6 mm end at 291 mm, so 294 mm is in the bottom margin.
    EXPECT_EQ(pixel(d, 150, 294), QColor(Qt::white));

    // 97 x 67,7 mm from 21 mm down: the last row ends 5,2 mm above the edge.
    const QImage s = drawSheetPreview(*SheetCatalogue::findEntry(u"01291"), heightPx);
    // The last row ends at 297 − 5,2 = 291,8 mm: 289 mm is on a label and 293,5 mm is below it.
    EXPECT_EQ(pixel(s, 50, 289), label);
    EXPECT_EQ(pixel(s, 50, 293.5), QColor(Qt::white));
    // 02418: a 2,65 mm gap between its two columns, centred.
    const QImage g = drawSheetPreview(*SheetCatalogue::findEntry(u"02418"), heightPx);
    // 105 mm, the middle of the width, falls in the gap, with labels on both sides of it.
    EXPECT_EQ(pixel(g, 105, 100), QColor(Qt::white));
    EXPECT_EQ(pixel(g, 100, 100), label);
    EXPECT_EQ(pixel(g, 110, 100), label);

    // The pane loads the default sheet's picture and tags it "e01278".
    CataloguePane form;
    form.loadDefaultSheetPreviewPicture();
    ASSERT_NE(form.sheetPreview->pixmap().isNull(), true);
    EXPECT_EQ(form.sheetPreview->property("sheetPreviewPicture").toString(), QStringLiteral("e01278"));
}

#include "support/temphome.h"

#include <QSettings>

using DataSheetSetting = TempHomeTest;

// A saved site address replaces the default only if it is an http or https address with no query
// or fragment.
TEST_F(DataSheetSetting, ASiteSettingIsUsedOnlyWhenItIsAPlainWebAddress)
{
    const QString fallback = defaultDataSheetSiteAddress();
    struct Case { const char *setting; QString expected; };
    // A path without a slash gets one appended; a query, a fragment, a file or script scheme, or
    // an empty value all fall back to the default.
    const Case cases[] = {
        {"https://labels.example/sheets", QStringLiteral("https://labels.example/sheets/")},
        {"http://labels.example/", QStringLiteral("http://labels.example/")},
        {"https://labels.example/?q=", fallback},
        {"https://labels.example/#top", fallback},
        {"file:///etc/", fallback},
        {"javascript:alert(1)", fallback},
        {"", fallback},
    };
    for (const Case &c : cases) {
        {
            // The block closes so this QSettings object is destroyed before
            // defaultDataSheetSiteAddress reads the value.
            QSettings settings(QStringLiteral("LintavoOpen"), QStringLiteral("LintavoOpen"));
            settings.setValue(QStringLiteral("catalogue/dataSheetSiteAddress"), QString::fromLatin1(c.setting));
        }
        EXPECT_EQ(defaultDataSheetSiteAddress(), c.expected) << c.setting;
    }
}
