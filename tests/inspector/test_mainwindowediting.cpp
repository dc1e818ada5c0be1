// A user's editing road in the real main window, with mouse and key events: New, tool
// buttons, a press that picks and drags an object, a grip resize, rows edited through the
// panel's own editors and dialogs, and the Delete key on whatever has the focus.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "inspector/propertypanel.h"
#include "platform/documentsfolders.h"
#include "platform/filedialog.h"
#include "platform/fontdialog.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "support/decode.h"
#include "support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

// Relative luminance of an sRGB colour. Each channel from 0 to 1 is linearised: a plain division
// below 0.03928 and the 2.4 power curve above it. The channels are then weighted so that green
// counts most and blue least, which puts black at 0 and white at 1.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio of two colours: the lighter luminance over the darker, each raised by 0.05. Equal
// colours give 1, and black on white gives (1 + 0.05) / (0 + 0.05) = 21; the order of the
// arguments does not matter.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Dialog hooks for the property grid. Colour and picture requests are always declined, and every
// font request is answered with whatever font holds. The calls are counted so a test can tell how
// often the Font row opened its dialog.
class FakeGridDialogs : public PropertyGridDialogs
{
public:
    int fontCalls = 0;
    // Empty means the dialog was cancelled; a test fills it before the gesture that opens the
    // dialog.
    std::optional<FontChoice> font;
    std::optional<quint32> chooseColour(QWidget *, quint32) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(QWidget *, const QFont &, std::optional<quint32>) override
    {
        ++fontCalls;
        return font;
    }
    std::optional<QString> choosePictureFile(QWidget *, const QString &) override { return std::nullopt; }
};

// Builds the whole main window in a temporary home and opens a project in it. The window owns the
// canvas, grips and panel, so the accessors below read them through it each time.
class MainWindowEditing : public TempHomeTest
{
protected:
    std::unique_ptr<MainWindow> w;
    // Holds scripted answers for file dialogs; SetUp queues the project path the window asks for.
    ScopedScriptedFileDialogs dialogs;
    FakeGridDialogs gridDialogs;

    // Order matters here. The temporary home and documents folders come first. The grid's dialog
    // hook goes in before the window is built, so its panel uses the fake. The window must be
    // shown and active before synthetic mouse and key events reach it.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        setPropertyGridDialogs(&gridDialogs);
        w = std::make_unique<MainWindow>();
        w->startUp();
        w->resize(1400, 900);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The answer must be queued before the dispatch, because the command asks the file dialog
        // for the project path during the call.
        dialogs.answers << documentsRoot() + "/project/editing.bar";
        w->dispatch(1001);
        ASSERT_TRUE(w->designSurfaceEnabled());
        // Messages from start-up and opening are dropped, so each test's final check sees only its
        // own.
        messages.clear();
    }
    void TearDown() override
    {
        // The window is destroyed while the fake dialogs are still installed. The hook is then
        // cleared before gridDialogs, a fixture member, goes away with the fixture.
        w.reset();
        setPropertyGridDialogs(nullptr);
        TempHomeTest::TearDown();
    }

    Workspace &ws() { return w->workspace(); }
    MainLabel &label() { return *ws().mainLabel; }
    DesignCanvas *canvas() { return ws().canvas; }
    GripControl *grips() { return ws().grips; }
    PropertyGrid *grid() { return ws().propertyPanel->grid(); }
    void clickTool(int index) { QTest::mouseClick(ws().toolPane->toolButton(index), Qt::LeftButton); }
    // Title of the first category, which names the kind of object on show; empty when the grid has
    // no category, as after a deletion.
    QString category() { return grid()->categories().empty() ? QString() : grid()->categories().front()->title(); }
    QString shown(const char *title)
    {
        PropertyGridRow *row = grid()->findItem(QString::fromLatin1(title));
        // A missing row yields a marker no real value equals, so a comparison fails instead of the
        // test crashing.
        return row ? row->text() : QStringLiteral("<no row>");
    }
    // A viewport point in the named row's value column: 8 pixels past the start of column 1, at
    // the row's vertical centre. The row must exist.
    QPoint valueCell(const char *title)
    {
        PropertyGridRow *row = grid()->findItem(QString::fromLatin1(title));
        const QRect r = grid()->visualItemRect(row->treeItem());
        return QPoint(grid()->header()->sectionPosition(1) + 8, r.center().y());
    }
    // A press on `from` (a point of `widget`), a move and a release: one gesture.
    void drag(QWidget *widget, QPoint from, QPoint by)
    {
        // The press goes to the widget in its own coordinates. The target is mapped into canvas
        // coordinates because the moves and the release go to the canvas. From (5,5) on a widget
        // at canvas (0,0), with by (100,60), the moves land at (55,35) and (105,65).
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        const QPoint to = widget->mapTo(canvas(), from) + by;
        // A halfway move comes first so the gesture carries two move events, not one jump; by / 2
        // rounds each coordinate toward zero.
        QTest::mouseMove(canvas(), to - by / 2);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
    // What a user's key press reaches: the widget that has the focus.
    void pressKeyOnFocus(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        // ASSERT_NE only returns from this helper: the failure is recorded and the calling test
        // carries on.
        ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
        QTest::keyClick(focus, key);
    }
};

} // namespace

TEST_F(MainWindowEditing, PickDragResizeEditAndDeleteATextObject)
{
    // Tool 1 adds a text object, so the text list holds just its index.
    clickTool(1);
    ASSERT_EQ(label().textIndexList, QStringList{"1"});
    EXPECT_EQ(grips()->attachedControl(), nullptr) << "a new object carries no grips";
    QWidget *text = canvas()->objectWidget(ObjectKind::Text, 1);
    ASSERT_NE(text, nullptr);

    // One press, move and release both picks the text and moves it. At 15 twips a pixel, 100 and
    // 60 pixels give Left 1500 and Top 900, so the new text starts at the origin.
    drag(text, QPoint(5, 5), QPoint(100, 60));
    EXPECT_EQ(grips()->attachedControl(), text);
    EXPECT_EQ(category(), "Text Object");
    EXPECT_EQ(label().textObject(1)->Left, 1500.f);
    EXPECT_EQ(label().textObject(1)->Top, 900.f);
    EXPECT_EQ(shown("Left"), "1500");

    // The bottom-right grip is pressed on the overlay and pulled 40 by 20 pixels. That adds 40 ×
    // 15 = 600 twips of width and 20 × 15 = 300 of height to the new text's 495 by 255.
    const QPoint corner = grips()->gripRect(GripControl::BottomRight).center();
    QTest::mousePress(grips()->overlay(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas(), corner + QPoint(40, 20));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, corner + QPoint(40, 20));
    EXPECT_EQ(label().textObject(1)->Width, 495.f + 600.f);
    EXPECT_EQ(label().textObject(1)->Height, 255.f + 300.f);
    EXPECT_EQ(shown("Width"), "1095");

    // The caption through the row's own line editor.
    grid()->setCurrentItem(grid()->findItem("Text")->treeItem(), 1);
    grid()->editItem(grid()->findItem("Text")->treeItem(), 1);
    auto *edit = grid()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Fresh eggs"));
    QTest::keyClick(edit, Qt::Key_Return);
    // QTRY keeps running the event loop for up to a second, since the commit after Return may land
    // only once queued events have run.
    QTRY_COMPARE_WITH_TIMEOUT(label().textObject(1)->Caption, QStringLiteral("Fresh eggs"), 1000);

    // The direction shows a bare "3", which is none of its choices: opening the drop-down and
    // leaving it must not turn it into the first choice.
    grid()->editItem(grid()->findItem("Direction")->treeItem(), 1);
    auto *box = grid()->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "3");
    QTest::keyClick(box, Qt::Key_Return);
    // A short wait gives any queued commit from closing the box time to land before the value is
    // read.
    QTest::qWait(20);
    EXPECT_EQ(label().textObject(1)->Direction, 3);
    grid()->editItem(grid()->findItem("Direction")->treeItem(), 1);
    box = grid()->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    // The choice is found by its text; Return commits it, and the object stores the number 2.
    box->setCurrentIndex(box->findText(QStringLiteral("2-180")));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(label().textObject(1)->Direction, 2, 1000);

    // A double click on the Font row opens the font dialog, once.
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(14);
    chosen.setUnderline(true);
    gridDialogs.font = PropertyGridDialogs::FontChoice{chosen, std::nullopt};
    // The single click selects the Font row, so the double click acts on that row. fontCalls then
    // shows one dialog for the pair of clicks.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, valueCell("Font"));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, valueCell("Font"));
    EXPECT_EQ(gridDialogs.fontCalls, 1);
    EXPECT_EQ(label().textObject(1)->font.name, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(label().textObject(1)->font.size, 14.0);
    EXPECT_TRUE(label().textObject(1)->font.underline);

    // The focus is in the panel now; the user presses the object again and hits Delete.
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(5, 5));
    pressKeyOnFocus(Qt::Key_Delete);
    // The removal reaches the label's lists, the canvas widget, the grips and the panel rows
    // alike.
    EXPECT_FALSE(label().hasObject(ObjectKind::Text, 1));
    EXPECT_TRUE(label().textIndexList.isEmpty());
    EXPECT_EQ(canvas()->objectWidget(ObjectKind::Text, 1), nullptr);
    EXPECT_EQ(grips()->attachedControl(), nullptr);
    EXPECT_EQ(grid()->rowCount(), 0);
    // The list is empty only if no step of the whole road raised a message; the joined texts
    // explain a failure.
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(MainWindowEditing, ANewSymbologyAndMessageAreDrawnAndScan)
{
    // Tool 2 adds barcode 1.
    clickTool(2);
    ASSERT_EQ(label().barcodeIndexList, QStringList{"1"});
    QWidget *barcode = canvas()->objectWidget(ObjectKind::Barcode, 1);
    ASSERT_NE(barcode, nullptr);
    // Barcodes take no press of their own: the canvas's hit test picks them, and the same
    // gesture moves them.
    drag(canvas(), barcode->geometry().center(), QPoint(150, 45));
    EXPECT_EQ(category(), "Barcode Object");
    EXPECT_EQ(grips()->attachedControl(), barcode);
    EXPECT_EQ(label().barcodeObject(1)->Left, 2250.f);

    // Each row goes through commitText, which reports whether the text was taken. The narrow-width
    // title is in lower case, as the panel rebuilt after a move titles the bar rows.
    for (const auto &[title, text] : {std::pair{"BarcodeType", "BarQRCODE"}, std::pair{"Caption", "LINTAVO-42"},
                                      std::pair{"barNarrowWidth", "30"}}) {
        PropertyGridRow *row = grid()->findItem(QString::fromLatin1(title));
        ASSERT_NE(row, nullptr) << title;
        EXPECT_TRUE(grid()->commitText(row, QString::fromLatin1(text))) << title;
    }
    EXPECT_EQ(label().barcodeObject(1)->barMessage, "LINTAVO-42");
    // Pending paints run before the grab, so the shot shows the new symbology and message.
    QApplication::processEvents();
    const QImage shot = canvas()->grab(barcode->geometry()).toImage();
    // The pixels are read back as a QR code, so the drawing itself is checked and not only the
    // stored message.
    EXPECT_EQ(decode(shot, ZXing::BarcodeFormat::QRCode), "LINTAVO-42");

    // There has been no press since the commits; Delete goes to whatever kept the focus and still
    // removes the barcode.
    pressKeyOnFocus(Qt::Key_Delete);
    EXPECT_TRUE(label().barcodeIndexList.isEmpty());
    EXPECT_EQ(grid()->rowCount(), 0);
}

TEST_F(MainWindowEditing, PanelTitlesSelectionAndGripsStandOutInTheStartPalette)
{
    // Tool 4 adds a shape, and a click near the canvas's top-left corner picks it.
    clickTool(4);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(25, 20));
    ASSERT_EQ(category(), "Shape Object");
    QTreeWidgetItem *band = grid()->categories().front()->treeItem();
    // 3.0 is the least contrast ratio accepted, both for the category band's title and for a
    // selected row.
    EXPECT_GE(contrast(band->foreground(0).color(), band->background(0).color()), 3.0)
        << "the category title must be readable on its band";
    EXPECT_GE(contrast(grid()->palette().color(QPalette::HighlightedText), grid()->palette().color(QPalette::Highlight)), 3.0)
        << "a selected row must stay readable";

    // The grips are squares of the grip colour, not a picture squeezed into a few pixels.
    const QImage overlay = grips()->overlay()->grab().toImage();
    const QColor gripColour(int(grips()->gripColour() & 0xFF), int((grips()->gripColour() >> 8) & 0xFF),
                            int((grips()->gripColour() >> 16) & 0xFF));
    // The centre pixel of each of the three grips must be exactly that colour.
    for (GripControl::Grip g : {GripControl::BottomRight, GripControl::Bottom, GripControl::Right})
        EXPECT_EQ(QColor(overlay.pixel(grips()->gripRect(g).center())), gripColour) << int(g);
}

TEST_F(MainWindowEditing, AnEditLeftOpenLandsInItsObjectWhenTheUserPressesAnother)
{
    clickTool(1);
    QWidget *first = canvas()->objectWidget(ObjectKind::Text, 1);
    // The first text moves 300 twips right and 1500 down, so the two texts lie apart and each can
    // be pressed on its own.
    drag(first, QPoint(5, 5), QPoint(20, 100));
    clickTool(1);
    QWidget *second = canvas()->objectWidget(ObjectKind::Text, 2);
    ASSERT_NE(second, nullptr);
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(shown("Name"), "Text(2)");

    // A new caption typed and a direction picked, neither confirmed with Return: the user
    // goes straight on to press the other object.
    grid()->setCurrentItem(grid()->findItem("Text")->treeItem(), 1);
    grid()->editItem(grid()->findItem("Text")->treeItem(), 1);
    auto *edit = grid()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // The editor keeps the focus while the text changes, as when a user types, and nothing
    // confirms it.
    edit->setFocus();
    edit->setText(QStringLiteral("Net 500 g"));
    // Pressing the first text closes the open editor. Its text lands in text 2, the object the
    // panel was built for, and the panel then shows text 1.
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label().textObject(2)->Caption, "Net 500 g");
    EXPECT_EQ(label().textObject(1)->Caption, "label") << "the edit must not reach the object pressed next";
    EXPECT_EQ(shown("Name"), "Text(1)");

    grid()->editItem(grid()->findItem("Direction")->treeItem(), 1);
    auto *box = grid()->findChild<QComboBox *>();
    ASSERT_NE(box, nullptr);
    // 0-Up is picked but not confirmed, with text 1's panel on show.
    box->setCurrentIndex(box->findText(QStringLiteral("0-Up")));
    // A right press on a picture selects it without taking the focus from the editor.
    clickTool(3);
    QWidget *picture = canvas()->objectWidget(ObjectKind::Picture, 1);
    ASSERT_NE(picture, nullptr);
    // The right press selects the picture, so the category changes. The pending direction goes to
    // text 1, and text 2 keeps its 3.
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(category(), "Image Object");
    EXPECT_EQ(label().textObject(1)->Direction, 0);
    EXPECT_EQ(label().textObject(2)->Direction, 3);
    // Text 2 is checked again after a pause, so a queued commit cannot slip through unseen.
    QTest::qWait(20);
    EXPECT_EQ(label().textObject(2)->Direction, 3) << "no late commit reaches another object";
}

TEST_F(MainWindowEditing, AnOpenRowEditorShowsItsTextReadably)
{
    clickTool(1);
    QWidget *text = canvas()->objectWidget(ObjectKind::Text, 1);
    ASSERT_NE(text, nullptr);
    // A drag by nothing picks the text without moving it.
    drag(text, QPoint(5, 5), QPoint(0, 0));
    grid()->setCurrentItem(grid()->findItem("Text")->treeItem(), 1);
    grid()->editItem(grid()->findItem("Text")->treeItem(), 1);
    auto *edit = grid()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // Wide letters fill the editor, so there are text pixels to count.
    edit->setText(QStringLiteral("WWWWWW"));
    QApplication::processEvents();
    const QImage shot = edit->grab().toImage();
    // With LINTAVO_SHOTS set, the grid is saved as an image in that folder to look at; the check
    // does not use it.
    if (!qgetenv("LINTAVO_SHOTS").isEmpty())
        grid()->grab().save(QString::fromLocal8Bit(qgetenv("LINTAVO_SHOTS")) + "/row-editor.png");
    // Some of the editor's pixels are dark text on its light ground.
    int dark = 0;
    // A pixel counts as dark below grey level 90 of 255. More than 20 of them show that text is
    // drawn and stands out from the editor's ground.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 90)
                ++dark;
    EXPECT_GT(dark, 20);
}

// The program's own font dialog, not a stand-in: it chooses the colour too, which the Font
// row writes into a text's ForeColor and a barcode's barColor.
TEST_F(MainWindowEditing, TheFontRowsDialogChoosesTheTextsAndTheBarsColour)
{
    // No hook is installed, so the Font row opens the program's own font dialog, which the timer
    // below answers.
    setPropertyGridDialogs(nullptr);
    // Answers the dialog once it is open: Red, Bold, 12 points, struck through.
    auto answerFontDialog = [](bool *seen) {
        QTimer::singleShot(50, [seen] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<FontDialog *>(modal);
            if (!dialog) {
                // Closing any other modal widget ends the blocking call; seen stays false, and the
                // test fails on it.
                if (modal)
                    modal->close(); // another font dialog: the colour checks below then fail
                return;
            }
            *seen = true;
            auto *colour = dialog->findChild<QComboBox *>(QStringLiteral("FontColour"));
            colour->setCurrentIndex(colour->findText(QStringLiteral("Red")));
            auto *style = dialog->findChild<QComboBox *>(QStringLiteral("FontStyle"));
            style->setCurrentIndex(style->findText(QStringLiteral("Bold")));
            dialog->findChild<QComboBox *>(QStringLiteral("FontSize"))->setEditText(QStringLiteral("12"));
            dialog->findChild<QCheckBox *>(QStringLiteral("FontStrikethrough"))->setChecked(true);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    };

    clickTool(1);
    QWidget *text = canvas()->objectWidget(ObjectKind::Text, 1);
    ASSERT_NE(text, nullptr);
    // A press and release picks the text, so its panel and Font row are on show.
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(category(), "Text Object");
    bool seen = false;
    answerFontDialog(&seen);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, valueCell("Font"));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, valueCell("Font"));
    EXPECT_TRUE(seen);
    const TextObject &t = *label().textObject(1);
    // Red in the packed form, with red in the low byte, is 0x0000FF.
    EXPECT_EQ(t.ForeColor, 0x0000FFu);
    EXPECT_TRUE(t.font.bold);
    EXPECT_TRUE(t.font.strikethrough);
    EXPECT_DOUBLE_EQ(t.font.size, 12.0);
    EXPECT_EQ(t.font.name, "Segoe UI") << "a name the system lacks is kept";

    clickTool(2);
    QWidget *barcode = canvas()->objectWidget(ObjectKind::Barcode, 1);
    ASSERT_NE(barcode, nullptr);
    // Barcodes are picked through the canvas's hit test at the barcode's centre.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, barcode->geometry().center());
    ASSERT_EQ(category(), "Barcode Object");
    seen = false;
    answerFontDialog(&seen);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, valueCell("Font"));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, valueCell("Font"));
    EXPECT_TRUE(seen);
    const BarcodeObject &b = *label().barcodeObject(1);
    // The dialog's colour goes to the bars, and its weight and size go to the message font.
    EXPECT_EQ(b.barColor, 0x0000FFu);
    EXPECT_TRUE(b.barMessageFont.bold);
    EXPECT_DOUBLE_EQ(b.barMessageFont.size, 12.0);
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.texts().join(" | ").toStdString();
}
