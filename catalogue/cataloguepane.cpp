/*
 * Builds the sheet catalogue pane: a green panel with a property-panel frame on top and a
 * catalogue group below it, which holds a search box, a data sheet button and a three-column list
 * of sheet references. Picking a row, by click or activation, queues a choice. The choice writes
 * the reference into the search box and, when a layout is attached, applies that catalogue entry
 * or restores the default sheet. Pressing Enter in the search box highlights matching rows and
 * keeps the one-based row number in a hidden box, and editing the text clears that highlight.
 * Hidden list widgets and text boxes hold index snapshots, applied scale factors and the
 * highlighted row for other code to read and write.
 */
#include "catalogue/cataloguepane.h"

#include "catalogue/datasheet.h"
#include "catalogue/sheetapplier.h"
#include "catalogue/sheetcatalogue.h"
#include "catalogue/sheetpreview.h"
#include "platform/accessibility.h"
#include "platform/messageservice.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Pixel sizes are written in twips and converted here.
constexpr int kTwipsPerPixel = 15;
// Integer division truncates: 120 twips give 8 px, 1455 give 97 and 1600 give 106 (not 106.67).
int px(int twips)
{
    return twips / kTwipsPerPixel;
}

const QColor kPaneColour(0xC0, 0xFF, 0xC0);      // 0x00C0FFC0
const QColor kHighlightColour(0xC0, 0xFF, 0xC0); // the row the search found
const QColor kTitleColour(0x00, 0x80, 0x00);     // 0x00008000

// Sorting is off, so a snapshot's items keep the order in which setIndexSnapshot added them.
QListWidget *hiddenList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSortingEnabled(false);
    list->hide();
    return list;
}

// The catalogue list is never narrower than its columns with the frame and the scroll bar:
// every column shows whole, and a pane narrower than that scrolls as a whole.
class SheetListView : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    // header()->length() is the sum of the column widths set in fillList: 60 + 106 + 86 = 252 px.
    // Both frame edges and the scroll bar's width are added to that, and the base hint wins only
    // if it is wider.
    QSize minimumSizeHint() const override
    {
        QSize size = QTreeWidget::minimumSizeHint();
        const int columns = header()->length();
        size.setWidth(std::max(size.width(), columns + 2 * frameWidth() + verticalScrollBar()->sizeHint().width()));
        return size;
    }
};

// Each hidden box starts at "0", so highlightedRow reads 0 (no row) and each scale text reads "0"
// until it is set.
QLineEdit *hiddenBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->hide();
    return box;
}

} // namespace

// m_openUrl is the opener that openReferenceDataSheet calls; a false return counts as a failed
// open.
CataloguePane::CataloguePane(QWidget *parent)
    : QWidget(parent), m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_siteAddress(defaultDataSheetSiteAddress())
{
    // buildControls must run before fillList, which fills sheetList, and tagAccessibility runs
    // once every child widget exists.
    setObjectName(QStringLiteral("Form6"));
    buildControls();
    fillList();
    tagAccessibility(this);
}

CataloguePane::~CataloguePane() = default;

void CataloguePane::buildControls()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPaneColour);
    setPalette(pal);

    auto *outer = new QVBoxLayout(this);
    // 8 px margins on the left, right and bottom, and 7 px between the two boxes.
    outer->setContentsMargins(px(120), 0, px(120), px(120));
    outer->setSpacing(px(105));

    propertyPanelFrame = new QFrame(this);
    propertyPanelFrame->setObjectName(QStringLiteral("Frame1"));
    propertyPanelFrame->setFrameShape(QFrame::NoFrame);
    propertyPanelFrame->setMinimumHeight(px(1500));
    m_propertyPanelLayout = new QVBoxLayout(propertyPanelFrame);
    m_propertyPanelLayout->setContentsMargins(px(120), px(240), px(120), 0);
    // When there is extra height, the stretch factors share it between this frame and the
    // catalogue box in the ratio 4095 : 3255.
    outer->addWidget(propertyPanelFrame, 4095);

    // The rescaler's scratch copies of the object index lists live with the property panel.
    textIndexSnapshot = hiddenList(propertyPanelFrame, "Lis1");
    barcodeIndexSnapshot = hiddenList(propertyPanelFrame, "List2");
    pictureIndexSnapshot = hiddenList(propertyPanelFrame, "List3");
    shapeIndexSnapshot = hiddenList(propertyPanelFrame, "List5");
    lineIndexSnapshot = hiddenList(propertyPanelFrame, "List6");

    catalogueBox = new QGroupBox(QStringLiteral("Ref. Etiquetas"), this);
    catalogueBox->setObjectName(QStringLiteral("Frame2"));
    catalogueBox->setFlat(true);
    catalogueBox->setMinimumHeight(px(3255));
    outer->addWidget(catalogueBox, 3255);

    auto *catalogue = new QVBoxLayout(catalogueBox);
    catalogue->setContentsMargins(px(120), px(240), px(120), 0);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(0);
    searchCaption = new QLabel(QStringLiteral("Sheet APLI Ref"), catalogueBox);
    searchCaption->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("Viner Hand ITC"));
    titleFont.setPointSizeF(11.25);
    titleFont.setBold(true);
    searchCaption->setFont(titleFont);
    QPalette titlePal = searchCaption->palette();
    titlePal.setColor(QPalette::WindowText, kTitleColour);
    searchCaption->setPalette(titlePal);
    searchRow->addWidget(searchCaption, 1);

    // The box opens with "01278". The event filter catches its focus-in so that the whole text
    // gets selected.
    searchBox = new QLineEdit(QStringLiteral("01278"), catalogueBox);
    searchBox->setObjectName(QStringLiteral("KivontaTextBox1"));
    searchBox->setFixedSize(px(1455), px(375));
    searchBox->setAccessibleName(QStringLiteral("Sheet APLI Ref"));
    searchBox->installEventFilter(this);
    searchRow->addWidget(searchBox);

    dataSheetButton = new QPushButton(QStringLiteral("..."), catalogueBox);
    dataSheetButton->setObjectName(QStringLiteral("PushButton1"));
    // 270 twips truncate to 18 px, and 4 px are added, so the button is 22 px wide and 25 px tall.
    dataSheetButton->setFixedSize(px(270) + 4, px(375));
    dataSheetButton->setToolTip(QStringLiteral("Data sheet of the reference"));
    searchRow->addWidget(dataSheetButton);
    catalogue->addLayout(searchRow);

    sheetList = new SheetListView(catalogueBox);
    sheetList->setObjectName(QStringLiteral("List1"));
    sheetList->setRootIsDecorated(false);
    sheetList->setUniformRowHeights(true);
    sheetList->setSelectionMode(QAbstractItemView::SingleSelection);
    sheetList->setMinimumHeight(px(2295));
    sheetList->setAccessibleName(QStringLiteral("Sheet references"));
    // Mouse events reach the viewport, not the tree itself, so the double-click filter has to sit
    // on the viewport.
    sheetList->viewport()->installEventFilter(this);
    catalogue->addWidget(sheetList, 1);

    appliedHeightFactorBox = hiddenBox(catalogueBox, "Text3");
    appliedWidthFactorBox = hiddenBox(catalogueBox, "Text4");
    highlightedRowBox = hiddenBox(catalogueBox, "Text5");

    // The preview frame is a child of the pane, but it is not placed in the outer layout, and it
    // starts hidden.
    previewFrame = new QFrame(this);
    previewFrame->setObjectName(QStringLiteral("Frame3"));
    auto *viewer = new QVBoxLayout(previewFrame);
    viewer->setContentsMargins(0, 0, 0, 0);
    sheetPreview = new QLabel(previewFrame);
    sheetPreview->setObjectName(QStringLiteral("Image2"));
    sheetPreview->setAlignment(Qt::AlignCenter);
    viewer->addWidget(sheetPreview);
    previewFrame->hide();

    // Clicks and activations both go through rowPicked, which defers the choice.
    connect(sheetList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { rowPicked(item); });
    connect(sheetList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item, int) { rowPicked(item); });
    connect(searchBox, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    // 13 is the Enter code that searchKeyPressed waits for.
    connect(searchBox, &QLineEdit::returnPressed, this, [this] { searchKeyPressed(13); });
    connect(dataSheetButton, &QPushButton::clicked, this, [this] { openReferenceDataSheet(); });
}

void CataloguePane::fillList()
{
    sheetList->setColumnCount(3);
    sheetList->setHeaderLabels({QStringLiteral("Ref"), QStringLiteral("Dimens. Labels"), QStringLiteral("Num. Labels")});
    // With no stretching, the columns keep their set widths. updateGeometry makes the layout ask
    // for minimumSizeHint again, now that the header length has changed.
    sheetList->header()->setStretchLastSection(false);
    sheetList->setColumnWidth(0, px(900));
    sheetList->setColumnWidth(1, px(1600));
    sheetList->setColumnWidth(2, px(1300));
    sheetList->updateGeometry();
    fillListedRows();
}

void CataloguePane::setPropertyPanel(QWidget *grid)
{
    // A null grid is ignored. Otherwise the grid is moved into the property frame and added below
    // anything already placed there.
    if (!grid)
        return;
    grid->setParent(propertyPanelFrame);
    m_propertyPanelLayout->addWidget(grid);
}

void CataloguePane::addRow(const SheetCatalogueEntry &entry)
{
    auto *item = new QTreeWidgetItem(sheetList);
    item->setText(0, entry.referenceText());
    item->setText(1, entry.listSizeString());
    item->setText(2, entry.labelCountText());
}

void CataloguePane::fillListedRows()
{
    for (const SheetCatalogueEntry &entry : SheetCatalogue::listedEntries())
        addRow(entry);
}

QListWidget *CataloguePane::indexSnapshotList(int kind) const
{
    // Kinds 0 to 4 are text, barcode, picture, shape and line. Any other kind gives nullptr, and
    // setIndexSnapshot then does nothing.
    QListWidget *lists[] = {textIndexSnapshot, barcodeIndexSnapshot, pictureIndexSnapshot, shapeIndexSnapshot, lineIndexSnapshot};
    return kind >= 0 && kind < 5 ? lists[kind] : nullptr;
}

void CataloguePane::setIndexSnapshot(int kind, const QStringList &indices)
{
    if (QListWidget *list = indexSnapshotList(kind)) {
        list->clear();
        list->addItems(indices);
    }
}

bool CataloguePane::catalogueCollapsed() const
{
    // Exactly one row is the state that collapseToDefaultRow leaves. A full list that has only one
    // entry would also read as collapsed.
    return sheetList->topLevelItemCount() == 1;
}

int CataloguePane::highlightedRow() const
{
    // Text that is not a number reads as 0, the same as no row.
    return highlightedRowBox->text().toInt();
}

bool CataloguePane::listHoldsReference(const QString &reference) const
{
    // This is an exact match on the reference column, top to bottom.
    for (int i = 0; i < sheetList->topLevelItemCount(); ++i) {
        if (sheetList->topLevelItem(i)->text(0) == reference)
            return true;
    }
    return false;
}

// The list's own signal must not see its rows removed under it: the choice runs once the
// signal has returned, and only if the picked row is still in the list (a second click
// queued behind the first finds the list already changed and is dropped).
void CataloguePane::rowPicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The text is copied now, because the item may already be deleted when the queued call runs.
    const QString reference = item->text(0);
    QMetaObject::invokeMethod(
        this,
        [this, reference] {
            if (listHoldsReference(reference))
                catalogueRowChosen(reference);
        },
        Qt::QueuedConnection);
}

void CataloguePane::catalogueRowChosen(const QString &reference)
{
    // A call that comes in while a choice is running returns at once. m_choosing is cleared only
    // at the end of the choice.
    if (m_choosing)
        return; // a choice is under way; one sheet at a time
    m_choosing = true;
    // These panel changes happen even when the reference turns out to be unknown.
    if (m_layout) {
        m_layout->hideDesignPendingMarker();
        m_layout->hideNotFitPicture();
        m_layout->showLayoutPanel();
        m_layout->showGapFrame();
    }
    searchBox->setText(reference);

    // The lookup uses the box's text as it reads after setText, not the argument.
    const QString chosen = searchBox->text();
    // For an unknown reference, or when no layout is attached, nothing is applied.
    if (const SheetCatalogueEntry *entry = SheetCatalogue::findEntry(chosen); entry && m_layout) {
        // The default sheet is recognised by address, so it must be the very entry that findEntry
        // returned.
        if (entry == &SheetCatalogue::defaultSheet())
            applyDefaultSheet();
        else
            applySheetReference();
    }
    m_choosing = false;
}

void CataloguePane::applySheetReference()
{
    const SheetCatalogueEntry *entry = SheetCatalogue::findEntry(searchBox->text());
    // The lookup runs again, so a direct call with the default sheet or with an unknown text does
    // nothing.
    if (!entry || entry == &SheetCatalogue::defaultSheet() || !m_layout)
        return;
    applySheetEntry(*entry, *m_layout, *this);
}

void CataloguePane::applyDefaultSheet()
{
    if (m_layout)
        restoreDefaultSheet(*m_layout, *this);
}

void CataloguePane::searchTextChanged()
{
    if (catalogueCollapsed())
        return;
    // The stored row is one-based: 0 means none, and a row past the current row count is ignored.
    const int row = highlightedRow();
    if (row > 0 && row <= sheetList->topLevelItemCount()) {
        QTreeWidgetItem *item = sheetList->topLevelItem(row - 1);
        for (int c = 0; c < sheetList->columnCount(); ++c)
            item->setBackground(c, QBrush()); // the list's own background again
    }
}

void CataloguePane::searchFocused()
{
    searchBox->setSelection(0, int(searchBox->text().size()));
}

void CataloguePane::searchKeyPressed(int keyAscii)
{
    if (keyAscii != 13)
        return;
    searchFocused();
    const QString text = searchBox->text();
    const int count = sheetList->topLevelItemCount();
    // The loop does not stop at a match. Every matching row is highlighted, and both the stored
    // row number and the scroll position end on the last match.
    for (int i = 1; i <= count; ++i) {
        QTreeWidgetItem *item = sheetList->topLevelItem(i - 1);
        if (item->text(0) != text)
            continue;
        highlightedRowBox->setText(QString::number(i));
        for (int c = 0; c < sheetList->columnCount(); ++c)
            item->setBackground(c, kHighlightColour);
        sheetList->scrollToItem(item);
    }
}

void CataloguePane::openReferenceDataSheet()
{
    const QUrl url = dataSheetUrl(m_siteAddress, searchBox->text());
    // A message with the encoded URL is shown in three cases: the URL is invalid, there is no
    // opener, or the opener reports failure.
    if (!url.isValid() || !m_openUrl || !m_openUrl(url))
        messageService().info(QStringLiteral("The data sheet could not be opened in the web browser:\n")
                              + url.toString(QUrl::FullyEncoded));
}

void CataloguePane::loadSheetPreviewPicture(const SheetCatalogueEntry &entry)
{
    sheetPreview->setPixmap(QPixmap::fromImage(drawSheetPreview(entry)));
    // The entry's picture name is kept as a widget property next to the drawn pixmap.
    sheetPreview->setProperty("sheetPreviewPicture", QString::fromUtf16(entry.sheetPreviewPicture));
}

void CataloguePane::loadDefaultSheetPreviewPicture()
{
    loadSheetPreviewPicture(SheetCatalogue::defaultSheet());
}

QString CataloguePane::searchText() const
{
    return searchBox->text();
}

QString CataloguePane::appliedScaleText(ScaleAxis axis) const
{
    // Any axis other than Width reads the height box.
    return (axis == ScaleAxis::Width ? appliedWidthFactorBox : appliedHeightFactorBox)->text();
}

void CataloguePane::setAppliedScaleText(ScaleAxis axis, const QString &text)
{
    (axis == ScaleAxis::Width ? appliedWidthFactorBox : appliedHeightFactorBox)->setText(text);
}

void CataloguePane::collapseToDefaultRow()
{
    // clear deletes every row, so items that rowPicked saw earlier are gone, and its queued check
    // fails for references that are no longer listed.
    sheetList->clear();
    addRow(SheetCatalogue::defaultSheet());
}

void CataloguePane::refillFullList()
{
    sheetList->clear();
    fillListedRows();
}

void CataloguePane::showSheetPreview(const SheetCatalogueEntry &entry)
{
    loadSheetPreviewPicture(entry);
}

bool CataloguePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == searchBox && event->type() == QEvent::FocusIn) {
        // After the mouse press that gave the focus has placed the cursor.
        QTimer::singleShot(0, this, [this] { searchFocused(); });
    }
    // A click on a row chooses it, and a choice replaces the list's rows. The second click
    // of a double click would land on whatever row now lies under the mouse (after
    // "01283" is applied, "01278"; after "01278" restores, "01283") and choose that too.
    // A double click is one pick: its first click has chosen the row already.
    if (sheetList && watched == sheetList->viewport() && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QWidget::eventFilter(watched, event);
}
