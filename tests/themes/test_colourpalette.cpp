/*
 * Checks that paletteApply puts each palette colour on the pane controls it writes, that the
 * backstage colour and help pages react to their buttons as designed, and that OLE colour values
 * keep red in the low byte. Panes are built from plain widgets named as the palette code looks
 * them up, and colours are read back through backColour and foreColour. Messages and opened
 * documents are captured by recorders that stay installed only for one test's lifetime.
 */
#include "platform/documentlauncher.h"
#include "platform/olecolor.h"
#include "project/datapane.h"
#include "themes/colourpalette.h"

#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// A stand-in for the properties pane with the controls a palette writes.
struct PropertiesPane {
    QWidget form;
    QLabel *title = new QLabel(&form);
    QPushButton *search = new QPushButton(&form);
    QTreeWidget *list = new QTreeWidget(&form);
    QWidget *frame1 = new QWidget(&form);
    QWidget *frame2 = new QWidget(&form);
    PropertiesPane()
    {
        // These are the names paletteApply looks up in the properties pane; a control with any
        // other name would be left uncoloured.
        title->setObjectName("Label1");
        search->setObjectName("PushButton1");
        list->setObjectName("List1");
        frame1->setObjectName("Frame1");
        frame2->setObjectName("Frame2");
    }
};
} // namespace

TEST(ColourPalette, EachTargetEndsWithItsPaletteField)
{
    DataPane calc;
    PropertiesPane props;
    QWidget tools, layout;
    QColor canvas, grips;
    // Every pane pointer and callback is set, so each branch of paletteApply that writes through a
    // target runs; the grid callback gives the data pane's grid the pane colour for cells and the
    // accent for the rest.
    PaletteTargets t;
    t.projectPane = &calc;
    t.propertiesPane = &props.form;
    t.toolPane = &tools;
    t.layoutPane = &layout;
    t.setCanvasColour = [&](const QColor &c) { canvas = c; };
    t.setGripColour = [&](const QColor &c) { grips = c; };
    t.setGridColours = [&](const QColor &pane, const QColor &accent) { calc.setGridColours({pane, accent, accent, accent}); };

    // Palettes 1 to 5 are all the main window has, and each check compares against the palette
    // just applied.
    for (int n = 1; n <= 5; ++n) {
        const ColourPalette &p = mainWindowPalette(n);
        paletteApply(p, t);
        paletteApply(p, t); // twice is the same as once
        EXPECT_EQ(canvas, oleToColor(p.canvasColour)) << n;
        EXPECT_EQ(grips, oleToColor(p.gripColour)) << n;
        EXPECT_EQ(backColour(&layout), oleToColor(p.paneColour)) << n;
        EXPECT_EQ(backColour(&tools), oleToColor(p.paneColour)) << n;
        EXPECT_EQ(backColour(calc.newButton), oleToColor(p.accentColour)) << n;
        EXPECT_EQ(backColour(calc.helpButton), oleToColor(p.accentColour)) << n;
        EXPECT_EQ(backColour(calc.loadButtonBox), oleToColor(p.markerColour)) << n;
        EXPECT_EQ(foreColour(calc.sheetSelectorCaption), oleToColor(p.titleTextColour)) << n;
        EXPECT_EQ(calc.gridColours().cells, oleToColor(p.paneColour)) << n;
        EXPECT_EQ(calc.gridColours().lines, oleToColor(p.accentColour)) << n;
        EXPECT_EQ(backColour(props.title), oleToColor(p.accentColour)) << n;
        EXPECT_EQ(foreColour(props.title), oleToColor(p.titleTextColour)) << n;
        EXPECT_EQ(backColour(props.search), oleToColor(p.searchButtonColour)) << n;
        // listTextColour is dereferenced without a check because all five main window palettes
        // carry one.
        EXPECT_EQ(foreColour(props.list), oleToColor(*p.listTextColour)) << n;
        EXPECT_EQ(backColour(props.frame1), oleToColor(p.paneColour)) << n;
    }
}

TEST(ColourPalette, BlueLeavesThePropertiesPaneBackgroundAndAPaletteWithoutListColourKeepsTheList)
{
    PropertiesPane props;
    PaletteTargets t;
    t.propertiesPane = &props.form;
    // Green then blue: blue keeps the properties pane background, so the form still shows green's
    // pane colour 0xC0FFC0 while its Frame2 child takes blue's 0xFFFFC0.
    paletteApply(mainWindowPalette(1), t);
    paletteApply(mainWindowPalette(2), t);
    EXPECT_EQ(backColour(&props.form), oleToColor(0xC0FFC0));
    EXPECT_EQ(backColour(props.frame2), oleToColor(0xFFFFC0));

    // Orange with its list colour removed must leave the list at blue's 0xFF8080, so an absent
    // listTextColour skips the list rather than clearing it.
    ColourPalette noList = mainWindowPalette(3);
    noList.listTextColour.reset();
    paletteApply(noList, t);
    EXPECT_EQ(foreColour(props.list), oleToColor(0xFF8080)); // still the blue palette's
}

// 0x0000FF read as an OLE colour is pure red and 0xFF0000 pure blue; converting back packs 0x22,
// 0x74, 0x47 as blue, green, red from the high byte down.
TEST(ColourPalette, OleColoursAreRedInTheLowByte)
{
    EXPECT_EQ(oleToColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(oleToColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorToOle(QColor(0x22, 0x74, 0x47)), 0x477422u);
}

#include "themes/backstagepages.h"
#include "platform/messageservice.h"

#include <QLabel>
#include <QFile>
#include <QPushButton>
#include <QTest>

TEST(LabelColorPage, AButtonAppliesItsPaletteAndThePreviewClosesTheView)
{
    PageBackstageInfo page;
    std::optional<ColourPalette> applied;
    int closes = 0;
    page.applyPalette = [&](const ColourPalette &p) { applied = p; };
    page.closeBackstage = [&] { ++closes; };
    // PushButton6 is the sixth palette; its pane palette has canvas 0x8080FF and no list colour.
    page.findChild<QAbstractButton *>("PushButton6")->click(); // red
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->canvasColour, 0x8080FFu);
    EXPECT_FALSE(applied->listTextColour.has_value());
    page.findChild<QAbstractButton *>("PushButton1")->click(); // green equals the start palette
    EXPECT_EQ(applied->paneColour, mainWindowPalette(1).paneColour);
    EXPECT_EQ(applied->listTextColour, mainWindowPalette(1).listTextColour);
    // The green picture set in the constructor must have loaded, otherwise there is nothing to
    // click on.
    EXPECT_FALSE(page.preview()->pixmap().isNull());
    // mouseClick sends a press and then a release, and the page's event filter turns the release
    // into exactly one close.
    QTest::mouseClick(page.preview(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    // The yellow description has no space after its first full stop, and the expected text matches
    // it exactly.
    EXPECT_EQ(page.findChild<QLabel *>("Label3")->text(), "Change the color of the label.Yellow color theme");
}

TEST(HelpPage, ContactUsShowsFourMessagesInOrderAndAboutTwo)
{
    // Collects the messages sent while it is in scope, so entries hold exactly what the page sent.
    ScopedRecordingMessages messages;
    PageBackstageHelp page;
    page.findChild<QAbstractButton *>("btnContactUs")->click();
    ASSERT_EQ(messages.entries.size(), 4);
    EXPECT_TRUE(messages.entries[0].text.contains("We will try to help you as quickly as possible"));
    EXPECT_TRUE(messages.entries[1].text.startsWith("- - - - [:-)  "));
    EXPECT_TRUE(messages.entries[1].text.endsWith("  (-:] - - - -"));
    EXPECT_EQ(messages.entries[2].text, "- - We look forward to your questions or suggestions - -");
    for (const auto &e : messages.entries)
        EXPECT_EQ(e.title, "Lintavo");
    // Cleared so the About check counts only its own two messages.
    messages.clear();
    page.findChild<QAbstractButton *>("PushButton1")->click();
    ASSERT_EQ(messages.entries.size(), 2);
    EXPECT_EQ(messages.entries[1].text, "thanks for trying :] Lintavo Open [:");
}

TEST(HelpPage, ShowsTheWebsiteCaptionTheCirclesAndTheRing)
{
    PageBackstageHelp page;
    page.resize(page.minimumSize());
    auto *website = page.findChild<QLabel *>("Label4");
    ASSERT_NE(website, nullptr);
    EXPECT_EQ(website->text(), "Website:");
    // The expected rect divides each twip value by 15, which is the conversion the page's twipRect
    // must give here.
    EXPECT_EQ(website->geometry(), QRect(7200 / 15, 6960 / 15, 1695 / 15, 375 / 15));
    auto *address = page.findChild<QLabel *>("Label6");
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(address->text().isEmpty());

    const QImage shot = page.grab().toImage();
    // Maps a twip point to the grabbed image's pixel at 15 twips per pixel.
    auto at = [&](int xTwips, int yTwips) { return QColor(shot.pixel(xTwips / 15, yTwips / 15)); };
    // The large circle, free of buttons and emblems here, in its light violet.
    EXPECT_EQ(at(5000, 6000), oleToColor(0xFFC0CC));
    // The small top circle is white; the emblem over its centre is element 7, hub filled blue.
    EXPECT_EQ(at(9367, 1200), QColor(Qt::white));
    // Element 7's corner 9120, 480 plus half its 480-twip side gives 9360, 720, the middle of its
    // hub; the white sample at 9367, 1200 lies below the emblem's lower edge at 960.
    const QColor hub = at(9360, 720);
    EXPECT_GT(hub.blue(), 150);
    EXPECT_LT(hub.red(), 60);
    // An emblem of the ring (element 14) over the page's own background.
    const QPoint e14(3480, 3480);
    // Together, these two checks show that something other than the page background and the large
    // circle is drawn at the emblem's middle.
    EXPECT_NE(at(e14.x() + 240, e14.y() + 240), oleToColor(0xFFFFC0));
    EXPECT_NE(at(e14.x() + 240, e14.y() + 240), oleToColor(0xFFC0CC));
}

#include "storage/datadocument.h"
#include "project/datapane.h"

namespace {
// Installs itself as the document launcher for its lifetime, records each path instead of opening
// it, and always reports success.
struct OpenedFiles : DocumentLauncher {
    QStringList opened;
    OpenedFiles() { setDocumentLauncher(this); }
    // Unregistering means later tests do not reach a destroyed launcher.
    ~OpenedFiles() override { setDocumentLauncher(nullptr); }
    bool spreadsheetProgramAvailable() override { return true; }
    bool openLocalFile(const QString &path) override
    {
        opened << path;
        return true;
    }
};
} // namespace

TEST(HelpPage, HelpHereAndInTheCalcPaneOpenTheSameGuide)
{
    ScopedRecordingMessages messages;
    OpenedFiles files;
    PageBackstageHelp page;
    DataPane calc;
    // The page's Help button and the data pane's help button are pressed in turn, and both must
    // resolve to the same user-guide path.
    page.findChild<QAbstractButton *>("btnHelp")->click();
    calc.helpButton->click();
    ASSERT_EQ(files.opened.size(), 2);
    EXPECT_EQ(files.opened[0], files.opened[1]);
    EXPECT_TRUE(files.opened[0].endsWith("user-guide.html"));
    page.findChild<QAbstractButton *>("btnGettingStarted")->click();
    ASSERT_EQ(files.opened.size(), 3);
    EXPECT_TRUE(files.opened[2].endsWith("quickstart.html"));
    // The quick-start file must really exist on disk, since this launcher only records paths.
    EXPECT_TRUE(QFile::exists(files.opened[2]));
    // Every open reported success, so no message is expected.
    EXPECT_TRUE(messages.entries.isEmpty());
}
