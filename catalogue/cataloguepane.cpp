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
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips)
{
    return twips / kTwipsPerPixel;
}

const QColor kPaneColour(0xC0, 0xFF, 0xC0);      // 0x00C0FFC0
const QColor kHighlightColour(0xC0, 0xFF, 0xC0); // the row the search found
const QColor kTitleColour(0x00, 0x80, 0x00);     // 0x00008000

QListWidget *hiddenList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSortingEnabled(false);
    list->hide();
    return list;
}

QLineEdit *hiddenBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->hide();
    return box;
}

} // namespace

CataloguePane::CataloguePane(QWidget *parent)
    : QWidget(parent), m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_siteAddress(defaultDataSheetSiteAddress())
{
    setObjectName(QStringLiteral("Form6"));
    buildControls();
    formLoad();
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
    outer->setContentsMargins(px(120), 0, px(120), px(120));
    outer->setSpacing(px(105));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setMinimumHeight(px(1500));
    m_frame1Layout = new QVBoxLayout(Frame1);
    m_frame1Layout->setContentsMargins(px(120), px(240), px(120), 0);
    outer->addWidget(Frame1, 4095);

    // The rescaler's scratch copies of the object index lists live with the property panel.
    Lis1 = hiddenList(Frame1, "Lis1");
    List2 = hiddenList(Frame1, "List2");
    List3 = hiddenList(Frame1, "List3");
    List5 = hiddenList(Frame1, "List5");
    List6 = hiddenList(Frame1, "List6");

    Frame2 = new QGroupBox(QStringLiteral("Ref. Etiquetas"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFlat(true);
    Frame2->setMinimumHeight(px(3255));
    outer->addWidget(Frame2, 3255);

    auto *catalogue = new QVBoxLayout(Frame2);
    catalogue->setContentsMargins(px(120), px(240), px(120), 0);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(0);
    Label1 = new QLabel(QStringLiteral("Sheet APLI Ref"), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("Viner Hand ITC"));
    titleFont.setPointSizeF(11.25);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette titlePal = Label1->palette();
    titlePal.setColor(QPalette::WindowText, kTitleColour);
    Label1->setPalette(titlePal);
    searchRow->addWidget(Label1, 1);

    KivontaTextBox1 = new QLineEdit(QStringLiteral("01278"), Frame2);
    KivontaTextBox1->setObjectName(QStringLiteral("KivontaTextBox1"));
    KivontaTextBox1->setFixedSize(px(1455), px(375));
    KivontaTextBox1->setAccessibleName(QStringLiteral("Sheet APLI Ref"));
    KivontaTextBox1->installEventFilter(this);
    searchRow->addWidget(KivontaTextBox1);

    PushButton1 = new QPushButton(QStringLiteral("..."), Frame2);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setFixedSize(px(270) + 4, px(375));
    PushButton1->setToolTip(QStringLiteral("Data sheet of the reference"));
    searchRow->addWidget(PushButton1);
    catalogue->addLayout(searchRow);

    List1 = new QTreeWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setRootIsDecorated(false);
    List1->setUniformRowHeights(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setMinimumHeight(px(2295));
    List1->setAccessibleName(QStringLiteral("Sheet references"));
    List1->viewport()->installEventFilter(this);
    catalogue->addWidget(List1, 1);

    Text3 = hiddenBox(Frame2, "Text3");
    Text4 = hiddenBox(Frame2, "Text4");
    Text5 = hiddenBox(Frame2, "Text5");

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *viewer = new QVBoxLayout(Frame3);
    viewer->setContentsMargins(0, 0, 0, 0);
    Image2 = new QLabel(Frame3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    viewer->addWidget(Image2);
    Frame3->hide();

    connect(List1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { rowPicked(item); });
    connect(List1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item, int) { rowPicked(item); });
    connect(KivontaTextBox1, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    connect(KivontaTextBox1, &QLineEdit::returnPressed, this, [this] { searchKeyPressed(13); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { openReferenceDataSheet(); });
}

void CataloguePane::formLoad()
{
    List1->setColumnCount(3);
    List1->setHeaderLabels({QStringLiteral("Ref"), QStringLiteral("Dimens. Labels"), QStringLiteral("Num. Labels")});
    List1->header()->setStretchLastSection(false);
    List1->setColumnWidth(0, px(900));
    List1->setColumnWidth(1, px(1600));
    List1->setColumnWidth(2, px(1300));
    fillListedRows();
}

void CataloguePane::setPropertyPanel(QWidget *grid)
{
    if (!grid)
        return;
    grid->setParent(Frame1);
    m_frame1Layout->addWidget(grid);
}

void CataloguePane::addRow(const SheetCatalogueEntry &entry)
{
    auto *item = new QTreeWidgetItem(List1);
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
    QListWidget *lists[] = {Lis1, List2, List3, List5, List6};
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
    return List1->topLevelItemCount() == 1;
}

int CataloguePane::highlightedRow() const
{
    return Text5->text().toInt();
}

bool CataloguePane::listHoldsReference(const QString &reference) const
{
    for (int i = 0; i < List1->topLevelItemCount(); ++i) {
        if (List1->topLevelItem(i)->text(0) == reference)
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
    if (m_choosing)
        return; // a choice is under way; one sheet at a time
    m_choosing = true;
    if (m_layout) {
        m_layout->hideDesignPendingMarker();
        m_layout->hideNotFitPicture();
        m_layout->showLayoutPanel();
        m_layout->showGapFrame();
    }
    KivontaTextBox1->setText(reference);

    const QString chosen = KivontaTextBox1->text();
    if (const SheetCatalogueEntry *entry = SheetCatalogue::findEntry(chosen); entry && m_layout) {
        if (entry == &SheetCatalogue::defaultSheet())
            applyDefaultSheet();
        else
            applySheetReference();
    }
    m_choosing = false;
}

void CataloguePane::applySheetReference()
{
    const SheetCatalogueEntry *entry = SheetCatalogue::findEntry(KivontaTextBox1->text());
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
    const int row = highlightedRow();
    if (row > 0 && row <= List1->topLevelItemCount()) {
        QTreeWidgetItem *item = List1->topLevelItem(row - 1);
        for (int c = 0; c < List1->columnCount(); ++c)
            item->setBackground(c, QBrush()); // the list's own background again
    }
}

void CataloguePane::searchFocused()
{
    KivontaTextBox1->setSelection(0, int(KivontaTextBox1->text().size()));
}

void CataloguePane::searchKeyPressed(int keyAscii)
{
    if (keyAscii != 13)
        return;
    searchFocused();
    const QString text = KivontaTextBox1->text();
    const int count = List1->topLevelItemCount();
    for (int i = 1; i <= count; ++i) {
        QTreeWidgetItem *item = List1->topLevelItem(i - 1);
        if (item->text(0) != text)
            continue;
        Text5->setText(QString::number(i));
        for (int c = 0; c < List1->columnCount(); ++c)
            item->setBackground(c, kHighlightColour);
        List1->scrollToItem(item);
    }
}

void CataloguePane::openReferenceDataSheet()
{
    const QUrl url = dataSheetUrl(m_siteAddress, KivontaTextBox1->text());
    if (!url.isValid() || !m_openUrl || !m_openUrl(url))
        messageService().info(QStringLiteral("The data sheet could not be opened in the web browser:\n")
                              + url.toString(QUrl::FullyEncoded));
}

void CataloguePane::loadSheetPreviewPicture(const SheetCatalogueEntry &entry)
{
    Image2->setPixmap(QPixmap::fromImage(drawSheetPreview(entry)));
    Image2->setProperty("sheetPreviewPicture", QString::fromUtf16(entry.sheetPreviewPicture));
}

void CataloguePane::loadDefaultSheetPreviewPicture()
{
    loadSheetPreviewPicture(SheetCatalogue::defaultSheet());
}

QString CataloguePane::searchText() const
{
    return KivontaTextBox1->text();
}

QString CataloguePane::appliedScaleText(ScaleAxis axis) const
{
    return (axis == ScaleAxis::Width ? Text4 : Text3)->text();
}

void CataloguePane::setAppliedScaleText(ScaleAxis axis, const QString &text)
{
    (axis == ScaleAxis::Width ? Text4 : Text3)->setText(text);
}

void CataloguePane::collapseToDefaultRow()
{
    List1->clear();
    addRow(SheetCatalogue::defaultSheet());
}

void CataloguePane::refillFullList()
{
    List1->clear();
    fillListedRows();
}

void CataloguePane::showSheetPreview(const SheetCatalogueEntry &entry)
{
    loadSheetPreviewPicture(entry);
}

bool CataloguePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == KivontaTextBox1 && event->type() == QEvent::FocusIn) {
        // After the mouse press that gave the focus has placed the cursor.
        QTimer::singleShot(0, this, [this] { searchFocused(); });
    }
    // A click on a row chooses it, and a choice replaces the list's rows. The second click
    // of a double click would land on whatever row now lies under the mouse (after
    // "01283" is applied, "01278"; after "01278" restores, "01283") and choose that too.
    // A double click is one pick: its first click has chosen the row already.
    if (List1 && watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QWidget::eventFilter(watched, event);
}
